/*
 * A five-page wizard that rewrites script files into the library's standard form. Page 0 collects
 * source paths and default properties; the read-only text box, one path per line, is the only
 * storage for the file list. Page 1 is a property table built from those files and defaults,
 * edited through a separate cell box. Page 2 picks the target and the type, page 3 shows progress
 * and page 4 offers follow-ups. next validates a page before moving on, and convert keeps only
 * failed files in both the list and the table, so a retry starts from them.
 */
#include "dialogs/scripts/scriptconvertpanel.h"

#include "core/checks.h"
#include "core/documentmanager.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/msgbox.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/scripts/scriptlibrary.h"
#include "platform/programdir.h"
#include "varnel/safefile.h"
#include "varnel/varnel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeScriptConvertPanel(TfBeker &host)
{
    return new ScriptConvertPanel(host);
}

namespace {
const QString kBreak = QStringLiteral("\r\n");
// These are the base captions of the six default boxes, indexed as in m_defaults. The constructor
// appends " *" to index 5, and askDefault rebuilds captions from these bases.
const char *const kDefaultLabels[6] = {"Név (egyedileg) *", "Módosítás (egyedileg)", "Verzió",
                                       "Tesztelt böngészők", "Forrás", "Kategória"};

QString statusHint()
{
    return QStringLiteral("Vezérlőgombok:  ENTER = Mentés  I  CTRL+ENTER = Soremelés (Csak a \"Bővebb leírás\"-okban "
                          "engedélyezett!)");
}
} // namespace

ScriptConvertPanel::ScriptConvertPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pScriptKonvert"))
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("ntbkonvert"));

    // Page 0: the files and the defaults.
    auto *p0 = new QWidget(m_pages);
    m_fileGroup = new QGroupBox(p0);
    m_files = new QPlainTextEdit(m_fileGroup);
    m_files->setObjectName(QStringLiteral("mem_konvertfiles"));
    m_files->setReadOnly(true);
    m_files->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *open = namedButton(QStringLiteral("btn_konvertopen"), m_fileGroup, QStringLiteral("Megnyitás"));
    open->setToolTip(QStringLiteral("Elem(ek) hozzáadása"));
    auto *remove = namedButton(QStringLiteral("btn_konvertremove"), m_fileGroup, QStringLiteral("Eltávolítás"));
    auto *fl = new QVBoxLayout(m_fileGroup);
    fl->addWidget(m_files);
    auto *fb = new QHBoxLayout;
    fb->addWidget(open);
    fb->addWidget(remove);
    fb->addStretch();
    fl->addLayout(fb);
    auto *defaults = new QGroupBox(QStringLiteral("Alapértékek megadása"), p0);
    defaults->setToolTip(QStringLiteral("Az összes elem az itt megadott tulajdonságokat kiinduló értékként felveszi. (* = "
                                        "Kötelezően megadandó lesz)"));
    auto *dg = new QGridLayout(defaults);
    // The boxes sit two to a row, at row i/2 and column i%2. The first two start checked and take
    // no value; the other four ask for a value when ticked.
    for (int i = 0; i < 6; ++i) {
        QString caption = QString::fromUtf8(kDefaultLabels[i]);
        if (i == 5)
            caption += QStringLiteral(" *");
        m_defaults[i] = new QCheckBox(caption, defaults);
        m_defaults[i]->setObjectName(QStringLiteral("chk_konvert%1").arg(i));
        m_defaults[i]->setChecked(i < 2);
        dg->addWidget(m_defaults[i], i / 2, i % 2);
        if (i >= 2)
            connect(m_defaults[i], &QCheckBox::clicked, this, [this, i](bool on) { askDefault(i, on); });
    }
    auto *v0 = new QVBoxLayout(p0);
    v0->addWidget(m_fileGroup, 1);
    v0->addWidget(defaults);
    connect(open, &QPushButton::clicked, this, [this] {
        FileChooserRequest r;
        r.multiple = true;
        r.title = QStringLiteral("Megnyitás");
        r.filters = {QStringLiteral("JavaScript (*.js)"), QStringLiteral("VBScript (*.vb)"), QStringLiteral("PHP (*.php)"),
                     QStringLiteral("Minden állomány (*)")};
        r.filterIndex = 4;
        // An empty optional, as when the chooser is cancelled, adds nothing.
        if (const auto c = chooseFiles(this, r))
            addFiles(c->files);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Removes every line equal to the one under the cursor. Because addFiles keeps paths
        // unique, this drops exactly that path.
        QTextCursor c = m_files->textCursor();
        c.select(QTextCursor::LineUnderCursor);
        QStringList lines = files();
        lines.removeAll(c.selectedText());
        m_files->setPlainText(lines.join(QLatin1Char('\n')));
        updateFileCaption();
    });

    // Page 1: the property table.
    auto *p1 = new QWidget(m_pages);
    m_table = new QTableWidget(0, ConvColumnCount, p1);
    m_table->setObjectName(QStringLiteral("sg_konvert"));
    m_table->setHorizontalHeaderLabels(convertHeaders());
    // Cells are never edited in place: typing and double clicks go to m_cell, and storeCell writes
    // the text back.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setStyleSheet(QStringLiteral("QTableWidget::item:selected { border: 1px solid black; }"));
    const QList<int> widths = convertColumnWidths();
    for (int c = 0; c < ConvColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_sourceView = new QPlainTextEdit(p1);
    m_sourceView->setReadOnly(true);
    m_sourceView->hide();
    m_cell = new QPlainTextEdit(p1);
    m_cell->setObjectName(QStringLiteral("edt_konvertcell"));
    // The cell box is three lines tall, and Tab moves the focus instead of inserting a tab.
    m_cell->setFixedHeight(m_cell->fontMetrics().lineSpacing() * 3);
    m_cell->setTabChangesFocus(true);
    m_cell->setToolTip(statusHint());
    m_viewSource = new QCheckBox(QStringLiteral("Az aktuális forrásfájl megtekintése"), p1);
    auto *v1 = new QVBoxLayout(p1);
    v1->addWidget(m_table, 1);
    v1->addWidget(m_sourceView, 1);
    v1->addWidget(m_cell);
    v1->addWidget(m_viewSource);
    // Key presses on the table and on the cell box are handled in eventFilter.
    m_table->installEventFilter(this);
    m_cell->installEventFilter(this);
    // Following the current cell keeps m_cell showing that cell's text; a cell with no item gives
    // empty text.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        QTableWidgetItem *it = m_table->item(row, col);
        m_cell->setPlainText(it ? it->text() : QString());
    });
    connect(m_table, &QTableWidget::cellDoubleClicked, this, [this] { openCellEditor(); });
    connect(m_viewSource, &QCheckBox::toggled, this, &ScriptConvertPanel::showSource);

    // Page 2: the target.
    auto *p2 = new QWidget(m_pages);
    auto *target = new QGroupBox(QStringLiteral("Konvertált állomány létrehozásának helye"), p2);
    // The library target is the default choice, and its caption is the native path of the library
    // folder.
    m_library = new QRadioButton(QDir::toNativeSeparators(scriptLibraryFolder()) + QLatin1Char('/'), target);
    m_library->setChecked(true);
    m_type = new QComboBox(target);
    m_type->setObjectName(QStringLiteral("lst_konverttype"));
    m_type->setEditable(true);
    m_beside = new QRadioButton(QStringLiteral("Oda, ahol a forrásfájl található"), target);
    m_remove = new QCheckBox(QStringLiteral("Forrásállományok eltávolítása"), target);
    m_remove->setToolTip(QStringLiteral("Eltávolítja a sikeresen konvertálásra került állományok eredeti, nem szabványos "
                                        "állapotát"));
    auto *tg = new QGridLayout(target);
    tg->addWidget(m_library, 0, 0);
    tg->addWidget(m_type, 0, 1);
    tg->addWidget(m_beside, 1, 0, 1, 2);
    tg->addWidget(m_remove, 2, 0, 1, 2);
    tg->setColumnStretch(1, 1);
    auto *v2 = new QVBoxLayout(p2);
    v2->addWidget(target);
    v2->addStretch();

    // Page 3: progress.
    auto *p3 = new QWidget(m_pages);
    m_gauge = new QProgressBar(p3);
    m_progress = new QLabel(p3);
    auto *v3 = new QVBoxLayout(p3);
    v3->addStretch();
    v3->addWidget(m_progress);
    v3->addWidget(m_gauge);
    v3->addStretch();

    // Page 4: finished.
    auto *p4 = new QWidget(m_pages);
    auto *doneLabel = new QLabel(QStringLiteral("A művelet befejeződött."), p4);
    auto *again = namedButton(QStringLiteral("btn_konvertagain"), p4, QStringLiteral("Másik konvertálás indítása"));
    auto *browse = namedButton(QStringLiteral("btn_konvertbrowse"), p4, QStringLiteral("Forráskód tallózó ablak megnyitása"));
    auto *folder = namedButton(QStringLiteral("btn_konvertfolder"), p4,
                               QStringLiteral("A program Scripts alkönyvtárának megnyitása a fájlkezelőben"));
    auto *v4 = new QVBoxLayout(p4);
    v4->addWidget(doneLabel);
    for (QWidget *b : std::initializer_list<QWidget *>{again, browse, folder})
        v4->addWidget(b);
    v4->addStretch();
    connect(again, &QPushButton::clicked, this, [this] {
        m_files->clear();
        updateFileCaption();
        setPage(0);
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        // This only sets a flag: openScriptConversion reads it after the host closes and then
        // opens the browser.
        m_browseRequest = true;
        this->host().closeHost();
    });
    connect(folder, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(scriptLibraryFolder())); });

    // The order in which pages are added matches the page numbers used by setPage, next and
    // convert.
    for (QWidget *p : {p0, p1, p2, p3, p4})
        m_pages->addWidget(p);
    m_back = namedButton(QStringLiteral("btn_konvertback"), this, QStringLiteral("Előző"));
    m_next = namedButton(QStringLiteral("btn_konvertnext"), this, QStringLiteral("Következő"));
    auto *close = namedButton(QStringLiteral("btn_konvertclose"), this, QStringLiteral("Bezárás"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(m_pages, 1);
    addButtonRow(v, {m_back, m_next, close});
    connect(m_next, &QPushButton::clicked, this, &ScriptConvertPanel::next);
    connect(m_back, &QPushButton::clicked, this, &ScriptConvertPanel::previous);
    connect(close, &QPushButton::clicked, this, &ScriptConvertPanel::cancel);
    updateFileCaption();
    setPanelSize(QSize(620, 440));
}

void ScriptConvertPanel::addFiles(const QStringList &add)
{
    // Appends non-empty paths that are not yet listed, keeping their order; duplicates inside add
    // are dropped too, because lines grows as the loop runs.
    QStringList lines = files();
    for (const QString &f : add)
        if (!f.isEmpty() && !lines.contains(f))
            lines << f;
    m_files->setPlainText(lines.join(QLatin1Char('\n')));
    updateFileCaption();
}

QStringList ScriptConvertPanel::files() const
{
    QStringList out;
    // Blank lines are skipped, so an empty box gives an empty list rather than one empty entry.
    for (const QString &l : m_files->toPlainText().split(QLatin1Char('\n')))
        if (!l.isEmpty())
            out << l;
    return out;
}

void ScriptConvertPanel::updateFileCaption()
{
    // The number of listed paths goes into the caption's %s.
    m_fileGroup->setTitle(fmt(QStringLiteral("Konvertálandó állományok (%s db)"), {QString::number(files().size())}));
}

void ScriptConvertPanel::start()
{
    // Clears a browse request left over from an earlier run; the file list is kept, so files
    // handed in before start remain.
    m_browseRequest = false;
    setPage(0);
}

void ScriptConvertPanel::prepare()
{
    m_next->setFocus();
}

int ScriptConvertPanel::page() const
{
    return m_pages->currentIndex();
}

void ScriptConvertPanel::setPage(int p)
{
    m_pages->setCurrentIndex(p);
    // The source switch is visible only on page 1 and is always unticked. Next reads "Végrehajtás"
    // on page 2, is hidden on page 4 and is disabled on page 3. Back is hidden on page 4 and
    // disabled on pages 0 and 3.
    m_viewSource->setVisible(p == 1);
    m_viewSource->setChecked(false);
    showSource(false);
    m_cell->clear();
    m_next->setText(p == 2 ? QStringLiteral("Végrehajtás") : QStringLiteral("Következő"));
    m_next->setVisible(p != 4);
    m_next->setEnabled(p != 3);
    m_back->setVisible(p != 4);
    m_back->setEnabled(p > 0 && p != 3);
}

void ScriptConvertPanel::askDefault(int box, bool checked)
{
    // Unticking keeps the current caption, so a value given earlier stays in its text.
    if (!checked)
        return;
    QCheckBox *b = m_defaults[box];
    QString value = defaultValueOf(b->text());
    // Cancelling, or giving an empty answer, leaves the box ticked with its old caption.
    if (!MsgBox::input(QStringLiteral("Tulajdonság"), QStringLiteral("Kérem a kívánt értéket:"), value) || value.isEmpty())
        return;
    // The value is folded into the caption, and rebuildTable reads it back with defaultValueOf, so
    // the caption is the only place the value is kept.
    b->setText(defaultCaption(QString::fromUtf8(kDefaultLabels[box]), value, box == 5));
}

void ScriptConvertPanel::rebuildTable()
{
    ConvertDefaults d;
    d.name = m_defaults[0]->isChecked();
    d.date = m_defaults[1]->isChecked();
    d.version = m_defaults[2]->isChecked();
    d.versionValue = defaultValueOf(m_defaults[2]->text());
    d.browsers = m_defaults[3]->isChecked();
    d.browsersValue = defaultValueOf(m_defaults[3]->text());
    d.source = m_defaults[4]->isChecked();
    d.sourceValue = defaultValueOf(m_defaults[4]->text());
    d.category = m_defaults[5]->isChecked();
    d.categoryValue = defaultValueOf(m_defaults[5]->text());
    // The table is rebuilt from scratch from the files and the defaults, so edits made earlier on
    // page 1 are lost.
    const QList<ConvertRow> rows = defaultConvertRows(files(), d);
    m_table->clearContents();
    m_table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < ConvColumnCount; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

QList<ConvertRow> ScriptConvertPanel::rows() const
{
    QList<ConvertRow> out;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        // A missing item reads as an empty string, so every row has ConvColumnCount entries.
        ConvertRow row(ConvColumnCount);
        for (int c = 0; c < ConvColumnCount; ++c)
            if (QTableWidgetItem *it = m_table->item(r, c))
                row[c] = it->text();
        out << row;
    }
    return out;
}

void ScriptConvertPanel::next()
{
    switch (page()) {
    case 0:
        // A false result from UresString keeps the wizard on page 0.
        if (!UresString(files().join(QLatin1Char('\n')), m_fileGroup->title(), 1))
            return;
        rebuildTable();
        setPage(1);
        m_table->setFocus();
        // Selecting the first cell lets Enter open its editor straight away.
        m_table->setCurrentCell(0, 0);
        return;
    case 1: {
        const ConvertCheck c = checkConvertRows(rows());
        if (!c.ok()) {
            // A name error is shown as a question only when its message does not start with "Az
            // adatnak" and the name cell is filled; anything else is an information box. In both
            // cases the faulty cell is selected and its editor opened.
            MsgBox::show(c.column == ConvName && !c.message.startsWith(QStringLiteral("Az adatnak")) &&
                                 !rows()[c.row][ConvName].isEmpty()
                             ? MsgBox::Question
                             : MsgBox::Information,
                         c.message, MsgBox::Ok);
            m_table->setCurrentCell(c.row, c.column);
            openCellEditor();
            return;
        }
        m_type->clear();
        m_type->addItems(scriptTypes());
        // The type list is refilled and preset to the first file's suffix, for example "js" for
        // a.js; because the combo is editable, another type can be typed.
        m_type->setCurrentText(QFileInfo(files().value(0)).suffix());
        setPage(2);
        return;
    }
    case 2:
        convert();
        return;
    default:
        return;
    }
}

void ScriptConvertPanel::previous()
{
    // Leaving page 1 asks first, because going forward from page 0 rebuilds the table; declining
    // stays on the page.
    if (page() == 1
        && MsgBox::question(QStringLiteral("Ha most visszalépsz erről az oldalról, akkor a megadott adatok elvesznek.") +
                            kBreak + QStringLiteral("Valóban végre kívánod hajtani a műveletet?")) != MsgBox::Yes)
        return;
    if (page() > 0)
        setPage(page() - 1);
}

void ScriptConvertPanel::convert()
{
    const QString type = m_type->currentText().trimmed();
    const bool library = m_library->isChecked();
    QString folder;
    if (library) {
        // The type is one folder inside the library.
        if (!D_ErvenyesFajlNev(type.toUtf8().constData())) {
            MsgBox::info(QStringLiteral("A következő könyvtár nem található, illetve nem hozható létre:") + kBreak + type);
            return;
        }
        folder = scriptTypeFolder(type);
        if (!QDir().mkpath(folder)) {
            MsgBox::info(QStringLiteral("A következő könyvtár nem található, illetve nem hozható létre:") + kBreak + folder);
            return;
        }
    }
    setPage(3);
    m_gauge->setValue(0);
    m_failedDeletes.clear();
    QStringList list = files();
    QList<ConvertRow> table = rows();
    int handled = 0;
    bool anyFailed = false;
    int i = 0;
    // A converted entry is removed from both list and table, so i stays put; a failure advances i
    // instead. This keeps list and table rows aligned, and only the failures are left at the end.
    while (i < list.size()) {
        // Progress is handled / (remaining + handled), where handled counts every attempt and
        // remaining shrinks only on success. For example, with 4 files and a first success it
        // reaches 1/(3+1)=25%, and a following failure gives 2/(3+2)=40%.
        m_gauge->setValue(qRound(100.0 * handled / qMax(1, int(list.size() + handled))));
        m_progress->setText(fmt(QStringLiteral("%s mentése folyamatban..."), {table[i][ConvName] + QStringLiteral(".cde")}));
        // Lets the label and the gauge repaint while user input stays excluded.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QString source = list[i];
        const QString target = library ? folder : QFileInfo(source).absolutePath();
        const ConvertResult r = convertScriptFile(source, target, type, table[i]);
        ++handled;
        if (r != ConvertResult::Converted) {
            anyFailed = true;
            ++i;
            continue;
        }
        // Converted: only now may the source go.
        if (m_remove->isChecked() && !QFile::remove(source))
            m_failedDeletes << source;
        list.removeAt(i);
        table.removeAt(i);
    }
    m_gauge->setValue(100);
    // The list box and the table are rewritten to hold only the failures; after a full success
    // both end up empty.
    m_files->setPlainText(list.join(QLatin1Char('\n')));
    updateFileCaption();
    m_table->clearContents();
    m_table->setRowCount(table.size());
    for (int r = 0; r < table.size(); ++r)
        for (int c = 0; c < ConvColumnCount; ++c)
            m_table->setItem(r, c, new QTableWidgetItem(table[r][c]));
    // Any failure returns to page 1 with the remaining rows, so they can be edited and run again.
    if (anyFailed) {
        setPage(1);
        MsgBox::info(QStringLiteral("Egy, vagy több állományon a művelet alkalmazása nem sikerült.") + kBreak + kBreak +
                     fmt(QStringLiteral("A listában azok az állományok maradtak, amik valamilyen okból nem kerültek "
                                        "konvertálásra.%sOk lehet például, ha nem létezik a forrásállomány, vagy ha az "
                                        "\"Állomány\" oszlopban megadott névvel már létezik fájl abban a könyvtárban, "
                                        "ahová a konvertálás készül, stb."),
                         {kBreak}));
        return;
    }
    setPage(4);
    // Failed deletions are reported only after a run with no conversion failures; after a failure
    // they stay in m_failedDeletes without a message.
    if (!m_failedDeletes.isEmpty())
        MsgBox::info(QStringLiteral("A következő állomány(ok) törlése nem sikerült:") + kBreak +
                     m_failedDeletes.join(kBreak));
}

void ScriptConvertPanel::openCellEditor(const QString &typed)
{
    // Typed text is appended to the cell's current text, so the key that started the entry is not
    // lost; the status line then shows the key help.
    if (!typed.isEmpty())
        m_cell->setPlainText(m_cell->toPlainText() + typed);
    m_cell->setFocus();
    m_cell->moveCursor(QTextCursor::End);
    emit host().documents().progress(statusHint());
}

void ScriptConvertPanel::storeCell()
{
    const QString text = m_cell->toPlainText();
    // With a selection, every selected cell gets the same text. Without one, only the current item
    // is set, and a cell with no item stays unchanged.
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    if (selected.isEmpty()) {
        if (QTableWidgetItem *it = m_table->currentItem())
            it->setText(text);
    }
    for (QTableWidgetItem *it : selected)
        it->setText(text);
    // The stored text is echoed on the status line, and focus goes back to the table.
    emit host().documents().progress(text);
    m_table->setFocus();
}

void ScriptConvertPanel::showSource(bool on)
{
    if (on) {
        // The current row picks the path, because table rows follow the file order; the read is
        // limited to 4*1024*1024 bytes, and the bytes are shown as UTF-8.
        const QString path = files().value(m_table->currentRow());
        QString reason;
        OwnFileError error = OwnFileError::None;
        const std::optional<QByteArray> bytes = readOwnFileStart(path, 4 * 1024 * 1024, &reason, &error);
        if (!bytes) {
            // A missing file gets its own message, and any other failure shows the reason given by
            // readOwnFileStart. Unticking the box then runs showSource with false, which brings
            // back the table.
            MsgBox::info(error == OwnFileError::Missing
                             ? QStringLiteral("Az állomány(ok) nem található(ak) a következő helyen:") + kBreak + path
                             : reason);
            m_viewSource->setChecked(false);
            return;
        }
        m_sourceView->setPlainText(QString::fromUtf8(*bytes));
    }
    // While on, the source view takes the table's place in the layout.
    m_sourceView->setVisible(on);
    m_table->setVisible(!on);
}

bool ScriptConvertPanel::enterRunsDefault(QWidget *focus) const
{
    // Returns false for every widget; Enter gets its own meaning in eventFilter instead.
    Q_UNUSED(focus)
    return false;
}

bool ScriptConvertPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return HostPanel::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == m_table) {
        if (enter) {
            openCellEditor();
            return true;
        }
        const QString t = k->text();
        // A single printable character starts a cell entry, except '!' through ')', which are left
        // to the table.
        if (t.size() == 1 && t.at(0).isPrint() && !(t.at(0) >= QLatin1Char('!') && t.at(0) <= QLatin1Char(')'))) {
            openCellEditor(t);
            return true;
        }
    } else if (watched == m_cell && enter) {
        // Ctrl+Enter adds a break only in a description column; every other Enter in the cell box
        // stores the cell.
        const int col = m_table->currentColumn();
        if ((k->modifiers() & Qt::ControlModifier) && (col == ConvDescEn || col == ConvDescHu)) {
            // Only the descriptions take line breaks.
            m_cell->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        storeCell();
        return true;
    }
    return HostPanel::eventFilter(watched, event);
}

} // namespace kalamo
