/*
 * Runs the find, replace, go-to and tips commands in one dialog that shows one of three panels at
 * a time. Each command closes a showing that is already open, prepares its panel through showPanel
 * and opens the window centred on the main window with the history boxes refilled. next,
 * replaceOne and replaceAll pass the search text and the flags built from the check boxes, the
 * direction and the scope to TextSearch on the host's active editor. Every close goes through
 * done, which writes the check boxes to the option table and gives the focus back to the editor.
 * The three histories live in this object and are written to and read from the workspace profile.
 */
#include "tools/find/findwindow.h"

#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/find/textsearch.h"
#include "tools/find/findhost.h"
#include "tools/find/tipspanel.h"
#include "core/messages.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kalamo {

using Sci = QsciScintillaBase;

namespace {

const char *const kCaption = "Szöveg keresése illetve cseréje";
// Requested sizes only; showPanel grows each one to the layout's minimum size hint.
const QSize kFindSize(387, 159);
const QSize kGotoSize(95, 61);

// An editable history box that never adds typed text as an item (NoInsert); its items come only
// from the history lists through refreshHistories.
QComboBox *historyBox(const char *name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(kSearchHistoryLimit);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(24);
    return box;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Return in a box presses no button; the event filter handles Return
    // itself.
    b->setAutoDefault(false);
    return b;
}

} // namespace

FindWindow::FindWindow(FindHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_host(host)
{
    setObjectName(QStringLiteral("TfrmKeres"));
    setWindowTitle(QString::fromUtf8(kCaption));
    // Application-modal, but the commands call show() and not exec(), so they return at once.
    setWindowModality(Qt::ApplicationModal);
    build();
    // Runs after build, because it sets the check boxes that build makes.
    loadOptions();
}

void FindWindow::build()
{
    // One panel shown at a time; a hidden one takes no room.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    // Keeps the dialog at least as large as the visible panel needs; hidden panels add nothing.
    outer->setSizeConstraint(QLayout::SetMinimumSize);

    // The find and replace panel.
    m_findPanel = new QWidget(this);
    m_findPanel->setObjectName(QStringLiteral("pCserel"));
    auto *grid = new QGridLayout(m_findPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    m_find = historyBox("cmb_find", m_findPanel);
    m_replace = historyBox("cmb_replace", m_findPanel);
    auto *findLabel = new QLabel(QStringLiteral("&Keresett szöveg:"), m_findPanel);
    findLabel->setBuddy(m_find);
    auto *replaceLabel = new QLabel(QStringLiteral("C&sere erre:"), m_findPanel);
    replaceLabel->setBuddy(m_replace);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);

    auto *options = new QVBoxLayout;
    m_case = new QCheckBox(QStringLiteral("Kis és NAGY betű különböző"), m_findPanel);
    m_case->setObjectName(QStringLiteral("chk_find1"));
    m_whole = new QCheckBox(QStringLiteral("Csak egész szavak jók"), m_findPanel);
    m_whole->setObjectName(QStringLiteral("chk_find2"));
    m_ask = new QCheckBox(QStringLiteral("\"Mindent cserél\" közben kérdés"), m_findPanel);
    m_ask->setObjectName(QStringLiteral("chk_find3"));
    m_regex = new QCheckBox(QStringLiteral("Reguláris kifejezés"), m_findPanel);
    m_regex->setObjectName(QStringLiteral("chk_regex"));
    for (QCheckBox *c : {m_case, m_whole, m_ask, m_regex})
        options->addWidget(c);
    options->addStretch();

    auto *direction = new QGroupBox(QStringLiteral("Irány"), m_findPanel);
    auto *dirLayout = new QVBoxLayout(direction);
    m_up = new QRadioButton(QStringLiteral("Fel"), direction);
    m_up->setObjectName(QStringLiteral("rb_up"));
    m_down = new QRadioButton(QStringLiteral("Le"), direction);
    m_down->setObjectName(QStringLiteral("chk_down"));
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);

    auto *scope = new QGroupBox(QStringLiteral("Hatókör"), m_findPanel);
    auto *scopeLayout = new QVBoxLayout(scope);
    const char *scopeNames[] = {"rb_scope0", "rb_scope1", "rb_scope2"};
    const QString scopeCaptions[] = {QStringLiteral("Aktuális helyről"), QStringLiteral("A fájl elejétől"),
                                     QStringLiteral("Kijelölt részben")};
    auto *scopeGroup = new QButtonGroup(scope);
    // Each button's id and array index equal its Scope value, so scope() and setScope can work
    // with the enum directly.
    for (int i = 0; i < 3; ++i) {
        m_scopes[i] = new QRadioButton(scopeCaptions[i], scope);
        m_scopes[i]->setObjectName(QString::fromLatin1(scopeNames[i]));
        scopeGroup->addButton(m_scopes[i], i);
        scopeLayout->addWidget(m_scopes[i]);
    }

    auto *middle = new QHBoxLayout;
    middle->addLayout(options);
    middle->addWidget(direction);
    middle->addWidget(scope);
    grid->addLayout(middle, 2, 0, 1, 2);

    auto *buttons = new QVBoxLayout;
    m_next = button("btn_next", QStringLiteral("&Következő"), m_findPanel);
    m_replaceOne = button("btn_replace", QStringLiteral("&Cserél"), m_findPanel);
    m_replaceAll = button("btn_replaceall", QStringLiteral("&Mindent"), m_findPanel);
    QPushButton *close = button("btncancel01", QStringLiteral("&Bezár"), m_findPanel);
    for (QPushButton *b : {m_next, m_replaceOne, m_replaceAll, close})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    connect(m_next, &QPushButton::clicked, this, &FindWindow::next);
    connect(m_replaceOne, &QPushButton::clicked, this, &FindWindow::replaceOne);
    connect(m_replaceAll, &QPushButton::clicked, this, &FindWindow::replaceAll);
    // Close goes through finish, so the options are saved as on any other close.
    connect(close, &QPushButton::clicked, this, &FindWindow::finish);
    outer->addWidget(m_findPanel);

    // The go-to panel.
    m_gotoPanel = new QWidget(this);
    m_gotoPanel->setObjectName(QStringLiteral("pUgras"));
    auto *gotoLayout = new QVBoxLayout(m_gotoPanel);
    gotoLayout->setContentsMargins(0, 0, 0, 0);
    m_goto = historyBox("cmb_goto", m_gotoPanel);
    m_goto->setMinimumContentsLength(10);
    auto *gotoLabel = new QLabel(QStringLiteral("&Sor és oszlop:"), m_gotoPanel);
    gotoLabel->setBuddy(m_goto);
    gotoLayout->addWidget(gotoLabel);
    m_goto->setToolTip(QStringLiteral("Oszlop és Sor szám, amire ugrunk. Pl:5 5 (5. sor 5. karaktere), "
                                      "vagy:2 (2.sor első karaktere)"));
    gotoLayout->addWidget(m_goto);
    auto *gotoButtons = new QHBoxLayout;
    QPushButton *ok = button("btnok", QStringLiteral("Rendben"), m_gotoPanel);
    QPushButton *cancel = button("btncancel", QStringLiteral("Mégse"), m_gotoPanel);
    gotoButtons->addWidget(ok);
    gotoButtons->addWidget(cancel);
    gotoLayout->addLayout(gotoButtons);
    connect(ok, &QPushButton::clicked, this, &FindWindow::gotoEntered);
    connect(cancel, &QPushButton::clicked, this, &FindWindow::finish);
    outer->addWidget(m_gotoPanel);
    m_gotoPanel->hide();

    // The tips panel.
    m_tipsPanel = new TipsPanel(this);
    connect(m_tipsPanel, &TipsPanel::closeRequested, this, &FindWindow::finish);
    outer->addWidget(m_tipsPanel);
    m_tipsPanel->hide();
    // The find panel is the one visible after building; the other two start hidden.
    m_current = m_findPanel;

    // The filter sits on the line edits, which receive the key presses, not on the boxes.
    for (QComboBox *box : {m_find, m_replace, m_goto})
        box->lineEdit()->installEventFilter(this);
}

void FindWindow::loadOptions()
{
    const OptionTable &o = Settings::instance().options();
    m_case->setChecked(o.OKB(OptFindCase));
    m_whole->setChecked(o.OKB(OptFindWhole));
    m_ask->setChecked(o.OKB(OptFindAll));
    (o.OKB(OptFindDown) ? m_down : m_up)->setChecked(true);
    m_regex->setChecked(o.OKB(OptFindRegex));
}

void FindWindow::saveOptions()
{
    OptionTable &o = Settings::instance().options();
    o.OBB(OptFindCase, m_case->isChecked());
    o.OBB(OptFindWhole, m_whole->isChecked());
    o.OBB(OptFindAll, m_ask->isChecked());
    o.OBB(OptFindDown, m_down->isChecked());
    o.OBB(OptFindRegex, m_regex->isChecked());
}

QsciScintilla *FindWindow::editor() const
{
    return m_host.editor();
}

bool FindWindow::replaceMode() const
{
    // Only replace() enables the replacement box and find() disables it, so its state marks the
    // mode.
    return m_replace->isEnabled();
}

FindWindow::Scope FindWindow::scope() const
{
    for (int i = 0; i < 3; ++i)
        if (m_scopes[i]->isChecked())
            return Scope(i);
    // Falls back to FromCaret when no scope button is checked.
    return FromCaret;
}

void FindWindow::setScope(Scope s)
{
    // s must be 0 to 2; it indexes the array unchecked.
    m_scopes[s]->setChecked(true);
}

QString FindWindow::searchText() const
{
    return m_find->currentText();
}

void FindWindow::setSearchText(const QString &t)
{
    m_find->setEditText(t);
}

QString FindWindow::replacementText() const
{
    return m_replace->currentText();
}

void FindWindow::setReplacementText(const QString &t)
{
    m_replace->setEditText(t);
}

QString FindWindow::gotoText() const
{
    return m_goto->currentText();
}

void FindWindow::setGotoText(const QString &t)
{
    m_goto->setEditText(t);
}

// Down adds no flag. Example: case checked, Up checked and scope WholeFile give SearchMatchCase |
// SearchBackwards | SearchWholeFile.
int FindWindow::flags() const
{
    int f = 0;
    if (m_case->isChecked())
        f |= SearchMatchCase;
    if (m_whole->isChecked())
        f |= SearchWholeWord;
    if (m_up->isChecked())
        f |= SearchBackwards;
    if (m_regex->isChecked())
        f |= SearchRegex;
    if (scope() == WholeFile)
        f |= SearchWholeFile;
    else if (scope() == InSelection)
        f |= SearchSelection;
    return f;
}

void FindWindow::showPanel(QWidget *panel, const QString &caption, const QSize &size)
{
    // The cast gives the list one element type.
    for (QWidget *p : {m_findPanel, m_gotoPanel, static_cast<QWidget *>(m_tipsPanel)})
        p->setVisible(p == panel);
    m_current = panel;
    setWindowTitle(caption);
    // Activating the layout first makes minimumSizeHint count only the newly visible panel, so the
    // go-to size of 95×61 grows to whatever that panel needs.
    layout()->activate();
    resize(size.expandedTo(minimumSizeHint()));
}

void FindWindow::refreshHistories()
{
    // The text is kept across clear(), which would otherwise empty the edit field.
    auto refill = [](QComboBox *box, const QStringList &items) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(items);
        box->setEditText(text);
    };
    refill(m_find, m_searchHistory);
    refill(m_replace, m_replaceHistory);
    refill(m_goto, m_gotoHistory);
}

void FindWindow::openModal()
{
    refreshHistories();
    // Centred on the main window each time.
    if (QWidget *main = m_host.mainWindow()) {
        const QRect g = main->frameGeometry();
        // Puts the dialog's centre on the centre of the main window's frame.
        move(g.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
    // Selecting the whole entry lets typing replace the previous text.
    QComboBox *first = m_current == m_gotoPanel ? m_goto : m_find;
    first->setFocus();
    first->lineEdit()->selectAll();
}

void FindWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only for the find panel: the In selection scope is enabled only when the editor has a
    // selection, and a checked In selection with nothing selected falls back to From caret.
    if (m_current == m_findPanel) {
        QsciScintilla *ed = editor();
        const bool selection = ed && ed->hasSelectedText();
        m_scopes[InSelection]->setEnabled(selection);
        if (!selection && scope() == InSelection)
            setScope(FromCaret);
    }
}

void FindWindow::find(bool fromMenu)
{
    Q_UNUSED(fromMenu);
    // Both are read before the host is asked to change tabs or views below.
    const QString picked = m_host.inspectorValue();
    const bool gridFocus = m_host.inspectorHasFocus();
    if (!picked.isEmpty())
        m_host.activateInspectedDocument();
    if (!editor()) {
        // A browser tab: its source is searched for the picked value.
        if (!picked.isEmpty())
            m_host.searchBrowserSource(picked);
        return;
    }
    QString inspector;
    // With the test view in front, the picked value becomes the search text whatever has the
    // focus.
    if (m_host.editorHidden()) {
        m_host.switchTestViewOff();
        inspector = picked;
    }
    if (gridFocus && !picked.isEmpty())
        inspector = picked;
    // A showing already open is closed first, so the panel is prepared afresh.
    if (isVisible())
        finish();
    // Checked again after the host calls above, since the window needs an editor.
    if (m_host.tabCount() == 0 || !editor())
        return;

    // Find mode: the replace controls are disabled, which replaceMode reads.
    m_replace->setEnabled(false);
    m_replaceOne->setEnabled(false);
    m_replaceAll->setEnabled(false);
    m_ask->setEnabled(false);
    showPanel(m_findPanel, QStringLiteral("Szöveg keresése"), kFindSize);
    setScope(FromCaret);
    // Scope order: From caret by default; a search text taken from the selection sets In
    // selection; an inspector value then sets From caret when the grid had the focus, else Whole
    // file.
    const QString text = inspector.isEmpty() ? editor()->selectedText() : inspector;
    if (!text.isEmpty()) {
        setSearchText(text);
        setScope(InSelection);
        if (!inspector.isEmpty())
            setScope(gridFocus ? FromCaret : WholeFile);
    }
    m_helpTopic = HelpFind;
    // An inspector value is searched at once, without showing the window.
    if (!inspector.isEmpty()) {
        next();
        return;
    }
    openModal();
}

void FindWindow::replace()
{
    if (m_host.editorHidden())
        m_host.switchTestViewOff();
    if (isVisible())
        finish();
    if (m_host.tabCount() == 0 || !editor())
        return;
    m_replace->setEnabled(true);
    m_replaceOne->setEnabled(true);
    m_replaceAll->setEnabled(true);
    m_ask->setEnabled(true);
    showPanel(m_findPanel, QStringLiteral("Szöveg cseréje"), kFindSize);
    setScope(FromCaret);
    const QString text = editor()->selectedText();
    if (!text.isEmpty()) {
        setSearchText(text);
        setScope(InSelection);
    }
    m_helpTopic = HelpFind;
    openModal();
}

void FindWindow::gotoLine()
{
    if (m_host.editorHidden())
        m_host.switchTestViewOff();
    if (isVisible())
        finish();
    // Go to needs only an editor, not a tab count.
    if (!editor())
        return;
    showPanel(m_gotoPanel, QStringLiteral("Ugrás megadott sorra"), kGotoSize);
    m_helpTopic = HelpGoto;
    openModal();
}

void FindWindow::showTips(bool atStartup)
{
    if (isVisible())
        finish();
    showPanel(m_tipsPanel, egy(EgyTipsCaption), QSize(428, 162));
    if (atStartup)
        m_tipsPanel->loadForStartup();
    else
        m_tipsPanel->load();
    m_helpTopic = HelpGeneral;
    if (QWidget *main = m_host.mainWindow()) {
        const QRect g = main->frameGeometry();
        move(g.center() - rect().center());
    }
    // At start-up the window is non-modal and shown without activation, so the editor keeps the
    // keyboard; the attribute is reset at once so later showings activate, and done restores the
    // modality.
    if (atStartup) {
        setWindowModality(Qt::NonModal);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        return;
    }
    show();
    raise();
    activateWindow();
    m_tipsPanel->nextButton()->setFocus();
}

bool FindWindow::tipsShown() const
{
    return isVisible() && m_current == m_tipsPanel;
}

void FindWindow::findMore()
{
    if (m_host.editorHidden())
        m_host.switchTestViewOff();
    // F3 without an earlier search text does nothing; the scope is forced to From caret so
    // repeated F3 moves on from the current match.
    if (searchText().isEmpty() || !editor())
        return;
    setScope(FromCaret);
    next();
}

void FindWindow::notFound()
{
    hide();
    MsgBox::info(QString::fromUtf8("A következő keresett szöveg (többször) nem található:") + QStringLiteral("\r\n\"")
                 + searchText() + QLatin1Char('"'));
    finish();
}

void FindWindow::next()
{
    QsciScintilla *ed = editor();
    const bool replacing = replaceMode();
    if (!replacing)
        hide();
    const QString text = searchText();
    // The search text goes to the top of its capped history; the replacement is added to its own
    // list.
    pushToTop(m_searchHistory, text, kSearchHistoryLimit);
    if (replacing)
        appendNew(m_replaceHistory, replacementText());
    refreshHistories();
    if (!ed)
        return finish();
    TextSearch search(ed);
    // A result of zero means nothing was found: a message, then the window closes, in either mode.
    if (search.run(text, QString(), flags()) == 0)
        return notFound();
    if (!replacing)
        finish();
}

void FindWindow::replaceOne()
{
    QsciScintilla *ed = editor();
    // Replaces only when text is selected, which a preceding Next leaves on a hit; the focus
    // returns to Next for the next step.
    if (ed && ed->hasSelectedText())
        TextSearch(ed).replaceSelection(searchText(), replacementText(), flags());
    m_next->setFocus();
}

void FindWindow::replaceAll()
{
    QsciScintilla *ed = editor();
    if (!ed)
        return finish();
    // The caret is restored at the end, clamped to the new length: caret 500 with a text shortened
    // to 480 lands at 480.
    const long caret = ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
    // Repainting stays off during the replacements and is turned on only while a question is
    // asked.
    ed->setUpdatesEnabled(false);
    if (QWidget *main = m_host.mainWindow()) {
        main->raise();
        main->activateWindow();
    }
    hide();
    const QString text = searchText();
    const QString with = replacementText();
    pushToTop(m_searchHistory, text, kSearchHistoryLimit);
    pushToTop(m_replaceHistory, with);
    refreshHistories();
    int f = flags();
    int count = 0;
    TextSearch search(ed);
    if (!m_ask->isChecked()) {
        count = search.replaceAll(text, with, f | SearchReplaceAll);
    } else {
        const bool inSelection = scope() == InSelection;
        // The selection end limits an In selection search; -1 means no selection.
        long end = ed->hasSelectedText() ? long(ed->SendScintilla(Sci::SCI_GETSELECTIONEND)) : -1;
        bool found = search.findNext(text, f);
        // After the first occurrence the search goes on from the caret.
        f &= ~(SearchSelection | SearchWholeFile);
        // Only with In selection scope: stops at the first match ending past the selection end.
        auto beyond = [&] { return inSelection && end >= 0 && search.lastEnd() > end; };
        while (found && !beyond()) {
            ed->setUpdatesEnabled(true);
            const long at = search.lastStart();
            // The question box is placed at the match: Scintilla's x and y for its start, mapped
            // from the viewport to the screen.
            QPoint p = ed->viewport()->mapToGlobal(
                QPoint(int(ed->SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0UL, at)),
                       int(ed->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, at))));
            if (const QScreen *screen = ed->screen())
                p.setX(qMin(p.x(), screen->geometry().right() - 270));
            p.setY(p.y() - 10);
            const MsgBox::Button answer = MsgBox::showAt(p, MsgBox::Question, replaceQuestion(with),
                                                         MsgBox::Buttons(MsgBox::Yes) | MsgBox::No | MsgBox::Cancel
                                                             | MsgBox::All);
            ed->setUpdatesEnabled(false);
            if (answer == MsgBox::Yes) {
                // The selection end shifts by the length change of each replacement: a 3-character
                // match replaced by 5 characters moves end by +2, so it still marks the same text.
                const long before = search.lastEnd() - search.lastStart();
                search.replaceSelection(text, with, f);
                ++count;
                if (end >= 0)
                    end += (search.lastEnd() - search.lastStart()) - before;
                found = search.findNext(text, f);
            } else if (answer == MsgBox::No) {
                found = search.findNext(text, f);
            } else if (answer == MsgBox::All) {
                // The rest: to the end of the selection with that scope,
                // otherwise onwards from this occurrence.
                if (inSelection && end >= 0) {
                    // Selects from the current match to the adjusted end, so the rest is replaced
                    // only inside the original selection.
                    ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(search.lastStart()), end);
                    count += search.replaceAll(text, with, f | SearchSelection | SearchReplaceAll);
                } else {
                    count += search.replaceAll(text, with, f | SearchReplaceAll);
                }
                break;
            } else {
                // Cancel stops; replacements already done stay.
                break;
            }
        }
    }
    const long length = ed->SendScintilla(Sci::SCI_GETLENGTH);
    ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(qMin(caret, length)));
    ed->setUpdatesEnabled(true);
    finish();
    // Reported after the window has closed.
    reportReplacements(count);
}

void FindWindow::reportReplacements(int count)
{
    // The count is reported only when that option is on.
    if (!Settings::instance().option(ByteInsertionBoxes))
        return;
    MsgBox::info(count > 0 ? QStringLiteral("%1 db csere történt.").arg(count) : QStringLiteral("Nem történt csere."));
}

void FindWindow::gotoEntered()
{
    const QString entry = gotoText();
    const GotoEntry g = parseGotoEntry(entry);
    // An invalid entry shows a message, empties the box and keeps the window open.
    if (!g.valid) {
        MsgBox::info(QString::fromUtf8("A következő mezőnek mindenféleképp érvényes értéket kell adnod:")
                     + QStringLiteral("\r\n") + QString::fromUtf8("Y X pozíció"));
        m_goto->setEditText(QString());
        m_goto->setFocus();
        return;
    }
    // Unlike the search history, an entry already present is not moved, and no limit is applied.
    if (!m_gotoHistory.contains(entry))
        m_gotoHistory.prepend(entry);
    refreshHistories();
    // The editor is taken before finish, which gives it the focus; then the caret moves.
    QsciScintilla *ed = editor();
    finish();
    if (!ed)
        return;
    ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(gotoPosition(ed, g.line, g.column)));
    ed->setFocus();
}

void FindWindow::finish()
{
    done(QDialog::Rejected);
}

void FindWindow::done(int r)
{
    // Guards against re-entry: a nested done while closing returns at once.
    if (m_closing)
        return;
    m_closing = true;
    saveOptions();
    // The tips panel stores its state only when it was the panel shown.
    if (m_current == m_tipsPanel)
        m_tipsPanel->store();
    QDialog::done(r);
    // A start-up showing of the tips did not block the program; the next one does.
    setWindowModality(Qt::ApplicationModal);
    if (QsciScintilla *ed = editor())
        ed->setFocus();
    m_closing = false;
}

bool FindWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Return in any history box acts as the panel's main button: Go to on the go-to panel,
        // Next otherwise; the key is consumed.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_current == m_gotoPanel)
                gotoEntered();
            else
                next();
            return true;
        }
        if (key == Qt::Key_F1) {
            // F1 sends the topic set by the last command.
            emit helpRequested(m_helpTopic);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void FindWindow::fill(const QString &attributes)
{
    // Attributes handed over while the window is open are held here, with flag 1, for slotFlag and
    // slotText to read.
    m_slotFlag = 1;
    m_slotText = attributes;
}

void FindWindow::bringToFront()
{
    raise();
    activateWindow();
}

WorkspaceSection FindWindow::workspaceSection()
{
    return WorkspaceSection{
        WorkspaceSlot::Search,
        [this](ProfileFile &f, const WorkspaceFlags &flags) {
            // Nothing is written unless the searched flag is set.
            if (!flags.searched)
                return;
            // Keys are the prefix and the index: F0, F1… and R0… in Search, G0… in Goto.
            auto write = [&f](const QString &section, const QString &prefix, const QStringList &list) {
                for (int i = 0; i < list.size(); ++i)
                    f.writeString(section, prefix + QString::number(i), list[i]);
            };
            write(QStringLiteral("Search"), QStringLiteral("F"), m_searchHistory);
            write(QStringLiteral("Search"), QStringLiteral("R"), m_replaceHistory);
            write(QStringLiteral("Goto"), QStringLiteral("G"), m_gotoHistory);
        },
        [this](const ProfileFile &f, const WorkspaceLoad &load) {
            if (!load.flags.searched)
                return;
            auto read = [&](const QString &section, const QString &prefix, QStringList &list) {
                // Reading stops at the first empty value, so a gap ends a list; the list is
                // cleared only when a first value exists and keep is false, so an empty section
                // leaves the history as it was.
                for (int i = 0;; ++i) {
                    const QString value = f.readString(section, prefix + QString::number(i));
                    if (value.isEmpty())
                        break;
                    if (i == 0 && !load.keep)
                        list.clear();
                    appendNew(list, value);
                }
            };
            read(QStringLiteral("Search"), QStringLiteral("F"), m_searchHistory);
            // Only the search history is cut back to the limit after loading.
            while (m_searchHistory.size() > kSearchHistoryLimit)
                m_searchHistory.removeLast();
            read(QStringLiteral("Search"), QStringLiteral("R"), m_replaceHistory);
            read(QStringLiteral("Goto"), QStringLiteral("G"), m_gotoHistory);
            refreshHistories();
        }};
}

} // namespace kalamo
