/*
 * Builds and runs the options dialog: a page list beside a stack of fourteen page widgets, one
 * preview editor moved between the colours and margin pages, and Alapértékek, Mentés and Mégse
 * buttons. On each showing, prepare reloads the option bytes and the lists that are not option
 * rows from Settings. save checks the fields with checkSave, then writes test programs, recent
 * files, option rows, option bytes and the desktop registration, sets the saved request and writes
 * settings to disk; cancel only closes. The list row is the stack index, and m_pageNumbers maps it
 * to the words-table number.
 */
#include "dialogs/options/optionspanel.h"

#include "core/documentmanager.h"
#include "core/editordisplay.h"
#include "core/highlightconfig.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/editinghub.h"
#include "platform/desktopentry.h"
#include "platform/programdir.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kalamo {

// Replaceable hook for the font dialog; the default returns nothing when the user cancels
// QFontDialog.
std::function<std::optional<QFont>(const QFont &, QWidget *)> OptionsPanel::fontChooser =
    [](const QFont &initial, QWidget *parent) -> std::optional<QFont> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return f;
};

OptionsPanel::OptionsPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pOptions"))
{
    auto *top = new QHBoxLayout;
    m_pages = new QListWidget(this);
    m_pages->setObjectName(QStringLiteral("lst_pages"));
    m_pages->setAccessibleName(QStringLiteral("Beállításcsoportok"));
    for (const OptionsPage &p : optionsPages()) {
        m_pages->addItem(optionsPageEntry(p));
        m_pageNumbers << p.number;
    }
    // Fixed to the widest caption plus 24 pixels, so the page group takes the rest of the width.
    m_pages->setFixedWidth(m_pages->sizeHintForColumn(0) + 24);
    top->addWidget(m_pages);

    // One preview editor shared by the colours and margin pages.
    m_preview = new QsciScintilla;
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setText(colourPreviewText());
    m_preview->setReadOnly(true);
    m_preview->setMinimumHeight(120);
    // The group is built without a parent and gets one only when pageChosen puts it into the
    // colours or margin page's layout.
    m_previewGroup = new QGroupBox;
    m_previewGroup->setObjectName(QStringLiteral("grp_preview"));
    auto *pl = new QVBoxLayout(m_previewGroup);
    pl->addWidget(m_preview);

    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("grp_page"));
    auto *gl = new QVBoxLayout(m_group);
    m_stack = new QStackedWidget(m_group);
    gl->addWidget(m_stack);
    // Must follow the optionsPages order, because pageChosen uses the list row directly as the
    // stack index.
    QWidget *pages[] = {makeGeneralPage(),   makeStartPage(),    makeNetworkPage(),   makeEditorPage(),
                        makeColoursPage(),   makeMarginPage(),   makeTagPage(),       makeTemplatesPage(),
                        makeSpellPage(),     makeSurfacePage(),  makeToolbarsPage(),  makeProgramsPage(),
                        makeComponentsPage(), makeFileManagerPage()};
    for (QWidget *p : pages)
        m_stack->addWidget(p);
    top->addWidget(m_group, 1);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    m_defaults = namedButton(QStringLiteral("btn_defaults"), this, QStringLiteral("Alapértékek"));
    auto *saveButton = namedButton(QStringLiteral("btnsave01"), this, QStringLiteral("Mentés"));
    auto *cancelButton = namedButton(QStringLiteral("btncancel01"), this, QStringLiteral("Mégse"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_defaults);
    row->addStretch();
    row->addWidget(saveButton);
    row->addWidget(cancelButton);
    outer->addLayout(row);
    connect(m_defaults, &QPushButton::clicked, this, &OptionsPanel::defaults);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    // Connected before row 0 is set, so that choosing row 0 runs pageChosen through the signal.
    connect(m_pages, &QListWidget::currentRowChanged, this, &OptionsPanel::pageChosen);
    m_pages->setCurrentRow(0);
    setPanelSize(QSize(760, 540));
}

EditorDisplay &OptionsPanel::display() const
{
    return host().documents().display();
}

int OptionsPanel::currentPage() const
{
    const int row = m_pages->currentRow();
    return row >= 0 && row < m_pageNumbers.size() ? m_pageNumbers[row] : -1;
}

void OptionsPanel::showPage(int number)
{
    const int row = int(m_pageNumbers.indexOf(number));
    if (row >= 0)
        m_pages->setCurrentRow(row);
}

void OptionsPanel::pageChosen(int row)
{
    if (row < 0 || row >= m_pageNumbers.size())
        return;
    m_stack->setCurrentIndex(row);
    m_group->setTitle(optionsGroupCaption(row));
    m_defaults->setToolTip(QStringLiteral("\"%1\" panel beállításainak alapértékekre állítása. I  Rögzítés: Mentés gomb")
                               .arg(optionsPages()[row].caption));
    // The colours and margin pages share the preview.
    const int number = m_pageNumbers[row];
    // Adding the group to the chosen page's layout reparents it, taking it off the other page. It
    // is enabled only on the colours page, where a click picks an attribute.
    QWidget *home = number == 88 ? m_previewHomeColours : number == 89 ? m_previewHomeMargin : nullptr;
    if (home) {
        home->layout()->addWidget(m_previewGroup);
        m_previewGroup->setTitle(number == 88 ? QStringLiteral("Előnézet (Elemkiválasztáshoz kattints egy szóra)")
                                              : QStringLiteral("Előnézet"));
        m_preview->setEnabled(number == 88);
        refreshPreview();
    }
}

void OptionsPanel::prepare()
{
    Settings &s = Settings::instance();
    // The lists that are no option rows.
    m_testers = TesterList(s.testers);
    // Rebuilt from Settings on every showing, so list edits from a cancelled showing are dropped;
    // the first entry is selected, or none when the list is empty.
    refreshTesters(m_testers.items().isEmpty() ? -1 : 0);
    m_recent->setPlainText(s.recentFiles.join(QLatin1Char('\n')));
    // Trimmed because save stores an empty field as a single blank.
    if (auto *picture = findChild<QLineEdit *>(QStringLiteral("edt_opt3")))
        picture->setText(s.picter.trimmed());
    // The colours group starts empty.
    m_attribute = -1;
    refreshAttributeGroup();
    // The option rows are loaded by the host (every showing); the option bytes here.
    loadBytes(false, -1);
    display().highlighters().configureEditor(m_preview, 0, false, true);
    refreshPreview();
    m_pages->setFocus();
}

void OptionsPanel::loadBytes(bool defaultsOnly, int page)
{
    Settings &s = Settings::instance();
    for (const ByteBinding &b : byteBindings()) {
        if (defaultsOnly && b.page != page)
            continue;
        const int value = defaultsOnly ? b.dflt : s.option(b.byte);
        QWidget *w = findChild<QWidget *>(QString::fromLatin1(b.control));
        // A missing control, or one of another type, is skipped, since qobject_cast of a null
        // pointer gives null.
        if (auto *c = qobject_cast<QCheckBox *>(w))
            c->setChecked(value != 0);
        else if (auto *cb = qobject_cast<QComboBox *>(w))
            cb->setCurrentIndex(qBound(0, value - b.offset, cb->count() - 1));
    }
}

void OptionsPanel::storeBytes()
{
    Settings &s = Settings::instance();
    for (const ByteBinding &b : byteBindings()) {
        QWidget *w = findChild<QWidget *>(QString::fromLatin1(b.control));
        if (auto *c = qobject_cast<QCheckBox *>(w))
            s.setOption(b.byte, c->isChecked() ? 1 : 0);
        else if (auto *cb = qobject_cast<QComboBox *>(w))
            s.setOption(b.byte, cb->currentIndex() + b.offset);
    }
}

void OptionsPanel::defaults()
{
    const int page = currentPage();
    // Resets the shown page's option rows and then its bytes; nothing is stored until Mentés, as
    // the tooltip says.
    Settings::instance().options().SetOpt(OptionTable::DefaultsToPage, page);
    loadBytes(true, page);
    refreshPreview();
}

bool OptionsPanel::save()
{
    Settings &s = Settings::instance();
    OptionTable &o = s.options();
    const auto text = [this](const char *name) {
        auto *e = findChild<QLineEdit *>(QString::fromLatin1(name));
        return e ? e->text() : QString();
    };
    SaveFields f;
    f.searchRunning = m_searching;
    f.tempName = text("edt_opt4");
    f.undoCount = text("edt_opt1");
    f.recentCount = text("edt_opt5");
    f.digitCount = text("edtopt1");
    const SaveCheck check = checkSave(f);
    if (check.kind != SaveCheck::Ok) {
        if (check.kind == SaveCheck::Error)
            MsgBox::error(check.message);
        else
            MsgBox::info(check.message);
        return false;
    }
    // Test programs: section Testers now, the run menu follows the change.
    QDir().mkpath(ProgramDir::file(QStringLiteral("Data")));
    s.testers = m_testers.items();
    // A failed tester write is reported and saving continues.
    if (!s.saveTesters())
        MsgBox::error(QStringLiteral("Nem sikerült a következő állomány(ok) mentése:") + QStringLiteral("\r\n") +
                      Settings::configPath());
    // Recent files: at most the count entered.
    const int count = *countValue(f.recentCount);
    s.recentFiles = recentFilesFromEditor(m_recent->toPlainText(), count);
    s.fileCount = count;
    m_recent->setPlainText(s.recentFiles.join(QLatin1Char('\n')));
    // Every bound control into the option table and the option bytes.
    const bool wasRegistered = o.OKB(OptShell);
    const bool wasDynamic = o.OKB(OptDynamic);
    o.SetOpt(OptionTable::ControlsToValues);
    storeBytes();
    EditingHub::followDynamicRow(wasDynamic);
    if (auto *picture = findChild<QLineEdit *>(QStringLiteral("edt_opt3")))
        s.picter = picture->text().isEmpty() ? QStringLiteral(" ") : picture->text();
    s.setOption(ByteGroupUndo, o.OKB(OptGroupUndo) ? 1 : 0);
    // The "Open with" entry follows its check box.
    const bool register_ = o.OKB(OptShell);
    // Registration runs only when the check box changed. On failure the row is set back to its old
    // value and pushed to the controls, so the dialog shows the real state.
    if (register_ != wasRegistered) {
        if (DesktopEntry::registerProgram(register_, QCoreApplication::applicationFilePath())) {
            s.setOption(ByteRegistered, register_ ? 1 : 0);
        } else {
            MsgBox::error(QStringLiteral("A művelet nem sikerült!") + QStringLiteral("\r\n") + DesktopEntry::path());
            o.OBB(OptShell, wasRegistered);
            o.SetOpt(OptionTable::ValuesToControls);
        }
    }
    // openOptions reads this once the modal loop returns.
    m_requests.saved = true;
    emit host().documents().recentFilesChanged();
    // The editors, the run menu and the other users follow.
    s.announceChange();
    // Confirmed options are on disk at once, not only at the program's end.
    if (!s.save())
        MsgBox::error(s.lastError());
    // True even when a disk write failed; false comes only from the checks.
    return true;
}

void OptionsPanel::cancel()
{
    // Nothing is stored here; only the search flag is reset before the host closes.
    if (m_searching)
        m_searching = false;
    host().closeHost();
}

bool OptionsPanel::enterRunsDefault(QWidget *focus) const
{
    if (focus == m_pages)
        return false;
    return HostPanel::enterRunsDefault(focus);
}

void OptionsPanel::closed()
{
    // Cleared however the dialog closes, so a later showing does not start with a search marked as
    // running.
    m_searching = false;
}

void OptionsPanel::chooseFont()
{
    auto *label = findChild<QLabel *>(QStringLiteral("lblopt1"));
    if (!label)
        return;
    if (std::optional<QFont> f = fontChooser(label->font(), this)) {
        label->setFont(*f);
        // The label shows the family and point size, for example "Monospace, 10"; a font sized in
        // pixels shows -1.
        label->setText(f->family() + QStringLiteral(", ") + QString::number(f->pointSize()));
    }
}

} // namespace kalamo
