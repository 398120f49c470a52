/*
 * Manages script snippets through four stacked pages: an editor that writes a script file of the
 * chosen type, a test page with an embedded browser, a browser page listing a type's scripts, and
 * an options page. The browser page reads one type folder into m_all, filters it into m_visible by
 * category and fills the table. Selecting a row sets m_clicked, and inserting, editing and testing
 * all work from that path. m_filling is raised around every programmatic combo or checkbox change
 * so the change handlers skip it. m_returnPage records which page the test and options pages go
 * back to.
 */
#include "dialogs/scripts/scriptspanel.h"

#include "core/docfile.h"
#include "core/browser.h"
#include "core/checks.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/charpos.h"
#include "editing/insertion.h"
#include "editing/scripts/scriptinsert.h"
#include "platform/programdir.h"
#include "varnel/safefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

// Factory that hands the host a new panel bound to it, typed as the HostPanel base.
HostPanel *makeScriptsPanel(TfBeker &host)
{
    return new ScriptsPanel(host);
}

namespace {
// CR LF break used in message texts and when joining the lines of the test page.
const QString kBreak = QStringLiteral("\r\n");

// Current date in the Hungarian locale's short format, shown when a new script is started and
// stored as the date of a saved one.
QString today()
{
    return QLocale(QLocale::Hungarian, QLocale::Hungary).toString(QDate::currentDate(), QLocale::ShortFormat);
}

// Error box with the not-found message and the path on the next line.
void notFound(const QString &path)
{
    MsgBox::error(mes(MesNotFoundAt) + kBreak + path);
}

// A QLineEdit under parent that carries the given object name.
QLineEdit *lineField(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// Tab moves focus instead of inserting a tab character, and the height is fixed in pixels so the
// description fields stay small in the grid.
QPlainTextEdit *textField(const QString &name, QWidget *parent, int height)
{
    auto *e = new QPlainTextEdit(parent);
    e->setObjectName(name);
    e->setTabChangesFocus(true);
    e->setFixedHeight(height);
    return e;
}

// A test program's caption: its file name up to the first ".", first letter upper-case.
QString programCaption(const QString &path)
{
    // For example "/opt/web/firefox.bin" gives "firefox" and then "Firefox". A name starting with
    // "." gives an empty section, which the check below leaves empty.
    QString n = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    if (!n.isEmpty())
        n[0] = n[0].toUpper();
    return n;
}
} // namespace

// The order of addWidget fixes each page's index in the stack, and setPage and page() compare
// those indices against the page constants.
ScriptsPanel::ScriptsPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pscripts"))
{
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("ntbscripts"));
    m_pages->addWidget(buildEditorPage());
    m_pages->addWidget(buildTestPage());
    m_pages->addWidget(buildBrowserPage());
    m_pages->addWidget(buildOptionsPage());
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_pages);
    // The panel asks the host for a 600×440 size.
    setPanelSize(QSize(600, 440));
}

ScriptsPanel::~ScriptsPanel() = default;

// Both combos are editable, so a new type or category can be typed as well as picked from the
// list.
QWidget *ScriptsPanel::buildEditorPage()
{
    auto *page = new QWidget(this);
    m_editTypes = new QComboBox(page);
    m_editTypes->setObjectName(QStringLiteral("lst_scripttype"));
    m_editTypes->setEditable(true);
    m_editCategories = new QComboBox(page);
    m_editCategories->setObjectName(QStringLiteral("lst_scriptcategory"));
    m_editCategories->setEditable(true);
    // Unchecking the header group hides its name and source fields with their labels, but their
    // texts are still saved.
    m_header = new QGroupBox(QStringLiteral("Forráskód fejléce "), page);
    m_header->setCheckable(true);
    m_header->setChecked(true);
    m_name = lineField(QStringLiteral("edt_scriptname"), m_header);
    m_source = lineField(QStringLiteral("edt_scriptsource"), m_header);
    auto *hg = new QGridLayout(m_header);
    hg->addWidget(fieldLabel(QStringLiteral("lbl_scriptname"), QStringLiteral("&Név:"), m_name, m_header), 0, 0);
    hg->addWidget(m_name, 0, 1);
    hg->addWidget(fieldLabel(QStringLiteral("lbl_scriptsource"), QStringLiteral("Forrás:"), m_source, m_header), 0, 2);
    hg->addWidget(m_source, 0, 3);
    // findChildren finds the QLabels created inside m_header, which are the name and source
    // labels.
    connect(m_header, &QGroupBox::toggled, this, [this](bool on) {
        m_name->setVisible(on);
        m_source->setVisible(on);
        for (QLabel *lb : m_header->findChildren<QLabel *>())
            lb->setVisible(on);
    });
    m_titleEn = lineField(QStringLiteral("edt_scripttitleen"), page);
    m_version = lineField(QStringLiteral("edt_scriptversion"), page);
    // The default version, which startEditor also sets again for every new script.
    m_version->setText(QStringLiteral("1.0"));
    m_titleHu = lineField(QStringLiteral("edt_scripttitlehu"), page);
    m_browsers = lineField(QStringLiteral("edt_scriptbrowsers"), page);
    m_date = new QLabel(page);
    m_date->setObjectName(QStringLiteral("lbl_scriptdate"));
    m_descEn = textField(QStringLiteral("edt_scriptdescen"), page, 40);
    m_descHu = textField(QStringLiteral("edt_scriptdeschu"), page, 40);
    m_language = new QComboBox(page);
    // Index 1 (JavaScript) is what startEditor selects for a javascript type. changeType matches
    // these texts case-insensitively against the type, and loadTemplate lowercases the current one
    // to find its Patterns file.
    m_language->setObjectName(QStringLiteral("lst_scripthight"));
    m_language->addItems({QStringLiteral("Html"), QStringLiteral("JavaScript"), QStringLiteral("PHP"),
                          QStringLiteral("CSS"), QStringLiteral("Java"), QStringLiteral("XML"),
                          QStringLiteral("Szöveg")});
    m_code = new QPlainTextEdit(page);
    m_code->setObjectName(QStringLiteral("edt_scriptcode"));
    m_code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_code->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_code->setToolTip(QStringLiteral("A forráskód teljes szövege"));

    auto *g = new QGridLayout;
    // r is the grid row. It is post-incremented only after the right-hand pair, so each row holds
    // two label/field pairs.
    int r = 0;
    g->addWidget(fieldLabel(QStringLiteral("lbl_scripttype"), QStringLiteral("Forráskód-&típus:"), m_editTypes, page), r, 0);
    g->addWidget(m_editTypes, r, 1);
    g->addWidget(fieldLabel(QStringLiteral("lbl_scriptcategory"), QStringLiteral("&Kategória:"), m_editCategories, page), r, 2);
    g->addWidget(m_editCategories, r++, 3);
    // The header group spans all four grid columns.
    g->addWidget(m_header, r++, 0, 1, 4);
    g->addWidget(fieldLabel(QStringLiteral("lbl_scripttitleen"), QStringLiteral("&Cím (en):"), m_titleEn, page), r, 0);
    g->addWidget(m_titleEn, r, 1);
    g->addWidget(fieldLabel(QStringLiteral("lbl_scripttitlehu"), QStringLiteral("Cím (&hu):"), m_titleHu, page), r, 2);
    g->addWidget(m_titleHu, r++, 3);
    g->addWidget(fieldLabel(QStringLiteral("lbl_scriptdescen"), QStringLiteral("Bővebb leírás (en):"), m_descEn, page), r, 0);
    g->addWidget(m_descEn, r, 1);
    g->addWidget(fieldLabel(QStringLiteral("lbl_scriptdeschu"), QStringLiteral("Bővebb leírás (hu):"), m_descHu, page), r, 2);
    g->addWidget(m_descHu, r++, 3);
    g->addWidget(fieldLabel(QStringLiteral("lbl_scriptbrowsers"), QStringLiteral("Tesztelt &böngészők:"), m_browsers, page), r, 0);
    g->addWidget(m_browsers, r, 1);
    g->addWidget(fieldLabel(QStringLiteral("lbl_scriptversion"), QStringLiteral("&Verzió:"), m_version, page), r, 2);
    // The version field, a "Módosítva:" label and the date share column 3 in one horizontal box.
    auto *vd = new QHBoxLayout;
    vd->addWidget(m_version);
    vd->addWidget(new QLabel(QStringLiteral("Módosítva:"), page));
    vd->addWidget(m_date);
    g->addLayout(vd, r++, 3);
    g->addWidget(fieldLabel(QStringLiteral("lbl_scripthight"), QStringLiteral("&Nyelv:"), m_language, page), r, 0);
    g->addWidget(m_language, r++, 1);
    // Only the field columns stretch, so the labels keep their natural width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    auto *save = namedButton(QStringLiteral("btn_scriptsave"), page, QStringLiteral("Mentés (F2)"));
    save->setToolTip(QStringLiteral("A megadott fájlnévvel és tulajdonságokkal elmenti a forráskódot a Scripts alkönyvtárába"));
    auto *browse = namedButton(QStringLiteral("btn_scriptbrowse"), page, QStringLiteral("Tallózás"));
    auto *paste = namedButton(QStringLiteral("btn_scriptpaste"), page, QStringLiteral("Beillesztés"));
    m_loadTemplate = namedButton(QStringLiteral("btn_scripttemplate"), page, QStringLiteral("Sablon betöltése"));
    m_delete = namedButton(QStringLiteral("btn_scriptdelete"), page, QStringLiteral("Törlés"));
    m_delete->setToolTip(QStringLiteral("Elmentett forráskód törlése"));
    m_test0 = new QToolButton(page);
    m_test0->setObjectName(QStringLiteral("btn_scripttest0"));
    m_test0->setText(QStringLiteral("Tesztnézet (F9)"));
    auto *close = namedButton(QStringLiteral("btn_scriptclose0"), page, QStringLiteral("Bezárás"));
    auto *buttons = new QHBoxLayout;
    for (QWidget *b : std::initializer_list<QWidget *>{save, browse, paste, m_loadTemplate, m_delete, m_test0})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *v = new QVBoxLayout(page);
    v->addLayout(g);
    v->addWidget(m_code, 1);
    v->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    // The category combo is cleared under m_filling so its change handler does not overwrite
    // m_category or refilter. loadList(false) then refills the page without offering conversion of
    // foreign files.
    connect(browse, &QPushButton::clicked, this, [this] {
        setPage(BrowserPage);
        m_filling = true;
        m_categories->clear();
        m_filling = false;
        loadList(false);
    });
    connect(paste, &QPushButton::clicked, this, &ScriptsPanel::pasteIntoCode);
    connect(m_loadTemplate, &QPushButton::clicked, this, &ScriptsPanel::loadTemplate);
    connect(m_delete, &QPushButton::clicked, this, &ScriptsPanel::deleteScript);
    connect(close, &QPushButton::clicked, this, &ScriptsPanel::cancel);
    // A type typed or picked in the editor goes to changeType without the conversion offer. Fills
    // done by fillTypes are skipped through m_filling.
    connect(m_editTypes, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!m_filling)
            changeType(t, false);
    });
    return page;
}

// The browser holder stays empty until testInternal creates the browser on first use and adds it
// to this layout.
QWidget *ScriptsPanel::buildTestPage()
{
    auto *page = new QWidget(this);
    m_browserHolder = new QWidget(page);
    m_browserHolder->setObjectName(QStringLiteral("pnl_scriptbrowser"));
    auto *bl = new QVBoxLayout(m_browserHolder);
    bl->setContentsMargins(0, 0, 0, 0);
    auto *backButton = namedButton(QStringLiteral("btn_scriptback1"), page, QStringLiteral("vissza"));
    auto *v = new QVBoxLayout(page);
    v->addWidget(m_browserHolder, 1);
    addButtonRow(v, {backButton});
    connect(backButton, &QPushButton::clicked, this, &ScriptsPanel::back);
    return page;
}

QWidget *ScriptsPanel::buildBrowserPage()
{
    auto *page = new QWidget(this);
    m_types = new QComboBox(page);
    m_types->setObjectName(QStringLiteral("lst_scripttype2"));
    m_categories = new QComboBox(page);
    m_categories->setObjectName(QStringLiteral("lst_scriptcategory2"));
    // The column count, headers, widths and initial visibility all come from scriptColumns(), so
    // the table follows that list.
    m_list = new QTableWidget(0, scriptColumns().size(), page);
    m_list->setObjectName(QStringLiteral("sgscript"));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting is on for the user, and applyFilter turns it off while it fills rows.
    m_list->setSortingEnabled(true);
    m_list->verticalHeader()->hide();
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    QStringList headers;
    for (const ScriptColumn &c : scriptColumns())
        headers << c.header;
    m_list->setHorizontalHeaderLabels(headers);
    // Hidden columns keep their computed width for when the column menu shows them again.
    for (int i = 0; i < scriptColumns().size(); ++i) {
        m_list->setColumnWidth(i, columnWidth(i));
        m_list->setColumnHidden(i, !scriptColumns()[i].shown);
    }
    m_list->horizontalHeader()->moveSection(scriptHungarianTitleColumn, 0); // the interface's language first
    // The wait label takes the list's place, with the same stretch, while loadList runs.
    m_wait = new QLabel(QStringLiteral("Kis türelmet..."), page);
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->hide();
    m_descGroup = new QGroupBox(QStringLiteral("Teljes leírás"), page);
    m_descGroup->setCheckable(true);
    m_descGroup->setChecked(true);
    m_description = new QPlainTextEdit(m_descGroup);
    m_description->setObjectName(QStringLiteral("mem_scriptdescription"));
    m_description->setReadOnly(true);
    auto *dl = new QVBoxLayout(m_descGroup);
    dl->addWidget(m_description);
    // Because showDescription does nothing while the group is unchecked, turning the group back on
    // refreshes the text for the current selection.
    connect(m_descGroup, &QGroupBox::toggled, this, [this](bool on) {
        m_description->setVisible(on);
        if (on)
            showDescription();
    });

    m_insert = namedButton(QStringLiteral("btn_scriptinsert"), page, QStringLiteral("Beszúr"));
    m_edit = namedButton(QStringLiteral("btn_scriptedit"), page, QStringLiteral("Szerkesztés"));
    m_edit->setToolTip(QStringLiteral("A forráskód betöltése szerkesztésre"));
    m_test2 = new QToolButton(page);
    m_test2->setObjectName(QStringLiteral("btn_scripttest2"));
    m_test2->setText(QStringLiteral("Tesztnézet (F9)"));
    // One menu serves both test tool buttons. A click on the button itself runs the internal test,
    // and the arrow opens the menu.
    m_testMenu = new QMenu(this);
    m_testMenu->setObjectName(QStringLiteral("pm_scripttest"));
    for (QToolButton *t : {m_test0, m_test2}) {
        t->setPopupMode(QToolButton::MenuButtonPopup);
        t->setMenu(m_testMenu);
        connect(t, &QToolButton::clicked, this, &ScriptsPanel::testInternal);
    }
    // Before the menu opens, the test file is rewritten from the current selection or code, and
    // the menu is rebuilt so the tester list from the settings is current. The result of
    // prepareTestFile is not checked here, and testInProgram checks the file again.
    connect(m_testMenu, &QMenu::aboutToShow, this, [this] {
        prepareTestFile();
        fillTestMenu();
    });
    // A first fill so the menu has entries before it is ever shown.
    fillTestMenu();
    auto *actions = new QToolButton(page);
    actions->setObjectName(QStringLiteral("btn_scriptactions"));
    actions->setText(QStringLiteral("Műveletek"));
    actions->setPopupMode(QToolButton::InstantPopup);
    auto *am = new QMenu(actions);
    // The options page returns to the browser page, and the type and category lists are disabled
    // while it is open.
    am->addAction(QStringLiteral("Beállítások"), this, [this] {
        m_returnPage = BrowserPage;
        setListsEnabled(false);
        setPage(OptionsPage);
    });
    QAction *refresh = am->addAction(QStringLiteral("Frissítés a számítógépről"), this, [this] { loadList(false); });
    refresh->setStatusTip(QStringLiteral("Új forráskód keresése a program Scripts alkönyvtárában"));
    // Only the request flag is set here and the host closed. The panel downloads nothing itself.
    QAction *internet = am->addAction(QStringLiteral("Frissítés az Internetről"), this, [this] {
        m_downloadRequest = true;
        host().closeHost();
    });
    internet->setStatusTip(QStringLiteral("Az Interneten elérhető legújabb forráskód-gyűjtemény letöltése"));
    // Like the download request, this only sets a flag and closes the host.
    am->addAction(QStringLiteral("Forráskódok szabványosítása"), this, [this] {
        m_convertRequest = true;
        host().closeHost();
    });
    actions->setMenu(am);
    auto *close = namedButton(QStringLiteral("btn_scriptclose2"), page, QStringLiteral("Bezárás"));

    auto *top = new QHBoxLayout;
    top->addWidget(fieldLabel(QStringLiteral("lbl_scripttype2"), QStringLiteral("Forráskód-&típus:"), m_types, page));
    top->addWidget(m_types, 1);
    top->addWidget(fieldLabel(QStringLiteral("lbl_scriptcategory2"), QStringLiteral("&Kategória:"), m_categories, page));
    top->addWidget(m_categories, 1);
    auto *buttons = new QHBoxLayout;
    for (QWidget *b : std::initializer_list<QWidget *>{m_insert, m_edit, m_test2, actions})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *v = new QVBoxLayout(page);
    v->addLayout(top);
    v->addWidget(m_list, 3);
    v->addWidget(m_wait, 3);
    v->addWidget(m_descGroup, 2);
    v->addLayout(buttons);

    // Changing the type on the browser page passes offer = true, so foreign files found in the
    // folder lead to a conversion offer.
    connect(m_types, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!m_filling)
            changeType(t, true);
    });
    // A user-picked category is remembered in m_category, which loadList and prepare reselect
    // later, and the table is refiltered.
    connect(m_categories, &QComboBox::currentTextChanged, this, [this](const QString &c) {
        if (m_filling)
            return;
        m_category = c;
        applyFilter();
    });
    // The first argument of currentCellChanged is the new current row, or -1 when there is none.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row) { selectRow(row); });
    connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { insertScript(); });
    connect(m_list, &QTableWidget::customContextMenuRequested, this, &ScriptsPanel::columnMenu);
    connect(m_insert, &QPushButton::clicked, this, &ScriptsPanel::insertScript);
    connect(m_edit, &QPushButton::clicked, this, &ScriptsPanel::editScript);
    connect(close, &QPushButton::clicked, this, &ScriptsPanel::cancel);
    return page;
}

// Both checkboxes mirror options in the settings and are written back at once on each toggle.
QWidget *ScriptsPanel::buildOptionsPage()
{
    auto *page = new QWidget(this);
    m_pack = new QCheckBox(
        QStringLiteral("A forráskód tömörített beszúrása (Ajánlott tesztelni a kódot beszúrás után!)"), page);
    m_pack->setObjectName(QStringLiteral("chk_scriptpack"));
    m_align = new QCheckBox(
        QStringLiteral("A forráskód részeit (<head>, <body>) automatikusan helyezze el a dokumentumban"), page);
    m_align->setObjectName(QStringLiteral("chk_scriptalign"));
    auto *backButton = namedButton(QStringLiteral("btn_scriptback3"), page, QStringLiteral("vissza"));
    auto *v = new QVBoxLayout(page);
    v->addWidget(m_pack);
    v->addWidget(m_align);
    v->addStretch();
    addButtonRow(v, {backButton});
    // Skipped while m_filling is set, so prepare loading the options into the boxes does not write
    // them back and announce a change.
    const auto store = [this] {
        if (m_filling)
            return;
        OptionTable &o = Settings::instance().options();
        o.OBB(OptScriptPack, m_pack->isChecked());
        o.OBB(OptScriptAlign, m_align->isChecked());
        Settings::instance().announceChange();
    };
    connect(m_pack, &QCheckBox::toggled, this, store);
    connect(m_align, &QCheckBox::toggled, this, store);
    connect(backButton, &QPushButton::clicked, this, &ScriptsPanel::back);
    return page;
}

// Null until the first internal test creates the browser, and still null if makeBrowser returned
// none.
Browser *ScriptsPanel::testBrowser() const
{
    return m_browser;
}

int ScriptsPanel::page() const
{
    return m_pages->currentIndex();
}

void ScriptsPanel::setPage(int p)
{
    m_pages->setCurrentIndex(p);
}

// Resets every field for a new script. Clearing m_currentFile makes save treat the next save as a
// new file and ask before overwriting. The language becomes JavaScript for a javascript type (any
// case) and Html otherwise.
void ScriptsPanel::startEditor(const QString &code)
{
    m_name->clear();
    m_source->clear();
    m_titleEn->clear();
    m_titleHu->clear();
    m_descEn->clear();
    m_descHu->clear();
    m_browsers->clear();
    m_version->setText(QStringLiteral("1.0"));
    m_date->setText(today());
    m_code->setPlainText(code);
    m_currentFile.clear();
    m_language->setCurrentIndex(m_type.compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    setPage(EditorPage);
}

// Pending download or conversion requests are dropped before the browser page is shown again.
void ScriptsPanel::startBrowser()
{
    clearRequests();
    setPage(BrowserPage);
}

// Both type combos get the same list. m_type is kept if it is still listed, otherwise it becomes
// the first type, or an empty string when there are none. indexOf gives -1 for an empty m_type,
// and qMax turns that into index 0.
void ScriptsPanel::fillTypes()
{
    m_filling = true;
    const QStringList types = scriptTypes();
    for (QComboBox *box : {m_editTypes, m_types}) {
        box->clear();
        box->addItems(types);
    }
    if (m_type.isEmpty() || !types.contains(m_type))
        m_type = types.value(0);
    m_editTypes->setCurrentText(m_type);
    m_types->setCurrentIndex(qMax(0, int(types.indexOf(m_type))));
    m_filling = false;
}

// The category text the user has typed survives the refill, because it is read before clear() and
// set again afterwards.
void ScriptsPanel::fillEditorCategories()
{
    m_filling = true;
    const QString keep = m_editCategories->currentText();
    m_editCategories->clear();
    m_editCategories->addItems(scriptCategories(loadScriptList(scriptTypeFolder(m_type)).scripts, false));
    m_editCategories->setCurrentText(keep);
    m_filling = false;
}

// Runs on each showing. It sets the editor font, refills the types, loads the options and then
// prepares whichever page is current.
void ScriptsPanel::prepare()
{
    // The code editor writes in the document editors' font.
    const OptionTable &opts = Settings::instance().options();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The family is taken from the options only when it is not blank, and the size only when it is
    // positive. Otherwise the system fixed font's values stay.
    if (!opts.OKS(OptFontName).trimmed().isEmpty())
        font.setFamily(opts.OKS(OptFontName));
    if (opts.OKI(OptFontSize) > 0)
        font.setPointSize(opts.OKI(OptFontSize));
    m_code->setFont(font);
    fillTypes();
    // Deleting stays off until a script is saved or loaded for editing in this showing.
    m_delete->setEnabled(false);
    m_filling = true;
    m_pack->setChecked(Settings::instance().options().OKB(OptScriptPack));
    m_align->setChecked(Settings::instance().options().OKB(OptScriptAlign));
    m_filling = false;
    setListsEnabled(true);
    // On the browser page the list is reloaded. Otherwise the editor's categories are refreshed,
    // and the stored category is shown unless it is the all-categories entry. The template button
    // depends on whether Patterns/<type>.ptr exists. Focus goes to the type combo for empty code
    // and to the code otherwise.
    if (page() == BrowserPage) {
        loadList(false);
        m_list->setFocus();
    } else {
        fillEditorCategories();
        m_editCategories->setCurrentText(m_category == allCategoriesText() ? QString() : m_category);
        m_loadTemplate->setEnabled(QFileInfo::exists(ProgramDir::file(QStringLiteral("Patterns/") + m_type.toLower() +
                                                                      QStringLiteral(".ptr"))));
        (m_code->toPlainText().isEmpty() ? static_cast<QWidget *>(m_editTypes) : m_code)->setFocus();
    }
}

// On the browser page the type means a new listing. Elsewhere it retunes the editor's language,
// template button and categories.
void ScriptsPanel::changeType(const QString &type, bool offer)
{
    m_type = type;
    if (page() == BrowserPage) {
        loadList(offer);
        // loadList sets m_convertRequest when the user accepted the conversion offer, and the host
        // is then closed at once.
        if (m_convertRequest) {
            host().closeHost();
            return;
        }
        // A disabled category combo after loading means the folder held no scripts. Answering No
        // tries QDir::rmdir, which removes only an empty directory. On success the types are
        // refilled and the list reloaded.
        if (!m_categories->isEnabled() && !type.isEmpty()) {
            const QString q = fmt(QStringLiteral("Ebben a típusban jelenleg nincsen rögzített forráskód:%sEnnek "
                                                 "ellenére megtartod ezt a típust?"),
                                  {kBreak + type + kBreak + kBreak});
            if (MsgBox::show(MsgBox::Information, q, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) == MsgBox::No) {
                const QString folder = scriptTypeFolder(type);
                if (QDir().rmdir(folder)) {
                    fillTypes();
                    loadList(false);
                } else {
                    MsgBox::error(fmt(QStringLiteral("A könyvtár törlése nem sikerült.%sLehetséges okok:%s - Nincs "
                                                     "jogunk a törlési műveletre;%s - A könyvtár nem üres;%s - A "
                                                     "könyvtár nem létezik."),
                                      {kBreak + QLatin1Char('(') + folder + QLatin1Char(')') + kBreak + kBreak, kBreak,
                                       kBreak, kBreak}));
                }
            }
        }
        return;
    }
    // MatchFixedString compares without case, so a type "php" selects "PHP". A type with no
    // matching language leaves the current choice.
    const int lang = m_language->findText(type, Qt::MatchFixedString);
    if (lang >= 0)
        m_language->setCurrentIndex(lang);
    m_loadTemplate->setEnabled(
        QFileInfo::exists(ProgramDir::file(QStringLiteral("Patterns/") + type.toLower() + QStringLiteral(".ptr"))));
    fillEditorCategories();
    // The category text is cleared because the old one belonged to the previous type.
    m_editCategories->setCurrentText(QString());
}

// The table and both script lists are emptied first, so each early return leaves an empty list
// behind.
void ScriptsPanel::loadList(bool offer)
{
    m_list->hide();
    m_wait->show();
    m_all.clear();
    m_visible.clear();
    m_list->setRowCount(0);
    // With no type there is no folder to read, so the list stays empty and the categories stay
    // disabled.
    if (m_type.isEmpty()) {
        m_wait->hide();
        m_list->show();
        m_categories->setEnabled(false);
        return;
    }
    const QString folder = scriptTypeFolder(m_type);
    // mkpath makes sure a newly typed type has a folder to list.
    QDir().mkpath(folder);
    const ScriptListing listing = loadScriptList(folder);
    m_all = listing.scripts;
    // Accepting the offer stores the foreign files and the request flag and returns with an empty
    // list. The caller, changeType, then closes the host.
    if (offer && !listing.foreign.isEmpty()) {
        const QString q =
            fmt(QStringLiteral("A megadott helyen (\"%s\") %s db nem érvényes forráskód állományt (is) találtam.%sA program "
                               "lehetőséget biztosít más forráskódok szabványos használatára is. Ehhez azonban "
                               "konvertálás szükséges, amivel az idegen állományok érvényesíthetők a program "
                               "számára.%sSzeretnéd megnyitni a forráskód konvertáló ablakot az idegen állományokkal?"),
                {folder, QString::number(listing.foreign.size()), kBreak + kBreak, kBreak + kBreak});
        if (MsgBox::show(MsgBox::Information, q, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) == MsgBox::Yes) {
            m_convertRequest = true;
            m_foreign = listing.foreign;
            m_wait->hide();
            m_list->show();
            return;
        }
    }
    // The category combo is rebuilt under m_filling. The stored category is reselected without
    // regard to case, or index 0 if it is gone, and m_category is then set to the text actually
    // shown.
    m_description->clear();
    m_filling = true;
    m_categories->clear();
    const QStringList cats = scriptCategories(m_all, true);
    m_categories->addItems(cats);
    const bool any = !cats.isEmpty();
    m_categories->setEnabled(any);
    m_descGroup->setEnabled(any);
    if (any) {
        const int i = m_categories->findText(m_category, Qt::MatchFixedString);
        m_categories->setCurrentIndex(qMax(0, i));
        m_category = m_categories->currentText();
    } else {
        // The "Nincs" placeholder sits in a disabled combo. setListsEnabled looks for this exact
        // text so it does not enable the combo again.
        m_categories->addItem(QStringLiteral("Nincs"));
    }
    m_filling = false;
    // Insert, edit and test wait for selectRow to confirm a selected file.
    m_insert->setEnabled(false);
    m_edit->setEnabled(false);
    m_test2->setEnabled(false);
    applyFilter();
    m_wait->hide();
    m_list->show();
}

void ScriptsPanel::applyFilter()
{
    // A disabled combo means no category filter, passed as an empty string.
    m_visible = filterScripts(m_all, m_categories->isEnabled() ? m_categories->currentText() : QString());
    // Sorting is off while rows are filled, because with it on, setItem could reorder rows midway
    // and scatter the cells.
    m_list->setSortingEnabled(false);
    m_list->setRowCount(m_visible.size());
    for (int r = 0; r < m_visible.size(); ++r) {
        for (int c = 0; c < scriptColumns().size(); ++c) {
            auto *item = new QTableWidgetItem(scriptColumnText(m_visible[r], c));
            // The script's path travels with every cell, so sorting keeps it.
            item->setData(Qt::UserRole, m_visible[r].path);
            m_list->setItem(r, c, item);
        }
    }
    m_list->setSortingEnabled(true);
    // The fill drops the selection, so the clicked path is cleared with it.
    m_clicked.clear();
}

// Linear search of m_all by path. It returns null when nothing matches. The pointer stays valid
// only until m_all changes, and loadList clears it.
const ScriptInfo *ScriptsPanel::clickedScript() const
{
    for (const ScriptInfo &s : m_all)
        if (s.path == m_clicked)
            return &s;
    return nullptr;
}

QString ScriptsPanel::clickedPath() const
{
    return m_clicked;
}

// Builds the path from the type and the text in column 4. Row -1 or an empty cell gives no item
// and returns. For a missing file the error is shown and the buttons keep their previous state.
void ScriptsPanel::selectRow(int row)
{
    QTableWidgetItem *item = m_list->item(row, 4);
    if (!item)
        return;
    m_clicked = scriptFilePath(m_type, item->text());
    if (!QFileInfo::exists(m_clicked)) {
        notFound(m_clicked);
        return;
    }
    showDescription();
    m_insert->setEnabled(true);
    m_edit->setEnabled(true);
    m_test2->setEnabled(true);
}

// Empty text when no known script is clicked. The cursor goes to the start so the top of a long
// description shows.
void ScriptsPanel::showDescription()
{
    if (!m_descGroup->isChecked())
        return;
    const ScriptInfo *s = clickedScript();
    m_description->setPlainText(s ? scriptDescription(*s) : QString());
    m_description->moveCursor(QTextCursor::Start);
}

// For example, a header text 60 px wide needs 60 + 24 = 84, so a default width of 100 stays 100,
// while a default of 70 becomes 84.
int ScriptsPanel::columnWidth(int column) const
{
    // The default width, at least as wide as the header's text in this font.
    const ScriptColumn &c = scriptColumns()[column];
    return qMax(c.width, m_list->horizontalHeader()->fontMetrics().horizontalAdvance(c.header) + 24);
}

// Each column gets a checkable action reflecting its visibility. Showing a column again resets it
// to the computed width.
void ScriptsPanel::columnMenu(const QPoint &at)
{
    QMenu menu(this);
    for (int i = 0; i < scriptColumns().size(); ++i) {
        QAction *a = menu.addAction(scriptColumns()[i].header);
        a->setCheckable(true);
        a->setChecked(!m_list->isColumnHidden(i));
        connect(a, &QAction::toggled, this, [this, i](bool on) {
            m_list->setColumnHidden(i, !on);
            if (on)
                m_list->setColumnWidth(i, columnWidth(i));
        });
    }
    menu.exec(m_list->viewport()->mapToGlobal(at));
}

// Enabling restores the category combo only when scripts are loaded and the placeholder is not
// present. Disabling always turns it off.
void ScriptsPanel::setListsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_types, m_editTypes, m_editCategories})
        w->setEnabled(on);
    if (on)
        m_categories->setEnabled(!m_all.isEmpty() && m_categories->itemText(0) != QLatin1String("Nincs"));
    else
        m_categories->setEnabled(false);
}

// The host closes before the editor is touched. With no active document, the error comes after the
// panel has already closed.
void ScriptsPanel::insertScript()
{
    const QString path = clickedPath();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        notFound(path);
        return;
    }
    DocEditor *ed = host().documents().active();
    host().closeHost();
    if (!ed) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    // The code is joined with the target document's own line break, and packed with it when the
    // pack option is on.
    const QStringList lines = readScriptCode(path);
    const OptionTable &o = Settings::instance().options();
    const QString br = lineBreakOf(ed->eolMode());
    const QString code = o.OKB(OptScriptPack) ? packScript(lines, br) : lines.join(br);
    // Without automatic placement the whole code goes in as one block through insertTemplate.
    if (!o.OKB(OptScriptAlign)) {
        insertTemplate(ed, code, 0);
        return;
    }
    // Scintilla positions are UTF-8 byte offsets, while placeScriptParts works on QString indices.
    // For example, with "é" before the caret, byte 3 becomes index 2, because "é" takes two bytes.
    QString doc = ed->text();
    const long caretByte = ed->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const int caret = int(textBetween(ed, 0, caretByte).size());
    const ScriptPlacement p = placeScriptParts(doc, caret, code, br);
    // One undo action, so a single undo removes every inserted part.
    ed->beginUndoAction();
    // Each insertion is applied to doc right after it goes to Scintilla. Each position is
    // therefore converted against the text as it stands after the earlier insertions.
    for (const ScriptInsertion &i : p.insertions) {
        const QByteArray bytes = i.text.toUtf8();
        const long at = QStringView(doc).left(i.position).toUtf8().size();
        ed->SendScintilla(QsciScintilla::SCI_INSERTTEXT, at, bytes.constData());
        doc.insert(i.position, i.text);
    }
    ed->endUndoAction();
    // The final caret index is converted to bytes against the fully updated text.
    const long caretAt = QStringView(doc).left(p.caret).toUtf8().size();
    ed->SendScintilla(QsciScintilla::SCI_GOTOPOS, caretAt);
}

// A blank type combo falls back to m_type. The name, category and English title are checked
// together with the code by checkScriptSave.
bool ScriptsPanel::save()
{
    const QString type = m_editTypes->currentText().trimmed().isEmpty() ? m_type : m_editTypes->currentText().trimmed();
    const QString name = m_name->text().trimmed();
    const ScriptCheck check =
        checkScriptSave(type, m_editCategories->currentText().trimmed(), name, m_titleEn->text(), m_code->toPlainText());
    // The path is known only with a valid type and name.
    if (check.field == ScriptField::Type) {
        // A type error is reported before the path is built, because the path depends on the type.
        MsgBox::show(MsgBox::Question, check.message, MsgBox::Ok);
        m_editTypes->setFocus();
        return false;
    }
    const QString path = scriptFilePath(type, name);
    // The type folder is created if missing, so a new type gets its folder on the first save.
    if (!QDir().mkpath(scriptTypeFolder(type))) {
        MsgBox::error(mes(MesFailed));
        return false;
    }
    // Only a new script, with no current file, asks about an existing file. Any answer but No
    // keeps the file and cancels. No then needs a further Confirm before overwriting.
    if (m_currentFile.isEmpty() && !name.isEmpty() && QFileInfo::exists(path)) {
        const QString q = fmt(QStringLiteral("A megadott néven már létezik állomány!%sMeg kívánod tartani a meglévő "
                                             "állományt?%s(Ha igen, válassz másik állománynevet!)"),
                              {kBreak + QLatin1Char('(') + path + QLatin1Char(')') + kBreak + kBreak, QStringLiteral(" ")});
        if (MsgBox::show(MsgBox::Warning, q, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) != MsgBox::No)
            return false;
        if (!Confirm(QStringLiteral("A megadott fájlnévvel és tulajdonságokkal elmenti a forráskódot a Scripts "
                                    "alkönyvtárába")))
            return false;
    }
    // Other failures focus the offending field, and anything not listed here, for example the
    // code, focuses the code editor.
    if (!check.ok()) {
        MsgBox::show(MsgBox::Question, check.message, MsgBox::Ok);
        QWidget *focus = check.field == ScriptField::Category ? static_cast<QWidget *>(m_editCategories)
                         : check.field == ScriptField::Name   ? static_cast<QWidget *>(m_name)
                         : check.field == ScriptField::TitleEn ? static_cast<QWidget *>(m_titleEn)
                                                               : static_cast<QWidget *>(m_code);
        focus->setFocus();
        return false;
    }
    ScriptInfo s;
    s.source = m_source->text();
    s.version = m_version->text();
    s.browsers = m_browsers->text();
    s.category = m_editCategories->currentText().trimmed();
    s.date = today();
    s.type = type;
    s.titleEn = m_titleEn->text();
    // An empty description gives an empty list rather than one empty line. The code below is
    // always split, so it always has at least one line.
    const auto lines = [](const QPlainTextEdit *e) {
        const QString t = e->toPlainText();
        return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
    };
    s.descEn = lines(m_descEn);
    s.titleHu = m_titleHu->text();
    s.descHu = lines(m_descHu);
    s.code = m_code->toPlainText().split(QLatin1Char('\n'));
    QString error;
    if (!writeScriptFile(path, s, &error)) {
        MsgBox::error(mes(MesFailed) + kBreak + error);
        return false;
    }
    // The info box appears only for the first save of a new script. The progress message goes out
    // on every save.
    const QString done = QStringLiteral("A művelet sikeresen végrehajtódott.");
    if (m_currentFile.isEmpty())
        MsgBox::info(done);
    emit host().documents().progress(done);
    // From now on, saves overwrite this path without asking, and delete is possible.
    m_currentFile = path;
    m_type = type;
    m_category = s.category;
    m_date->setText(s.date);
    m_delete->setEnabled(true);
    m_code->document()->setModified(false);
    return true;
}

// Asks first only when the editor holds modified, non-empty code.
void ScriptsPanel::editScript()
{
    if (!m_code->toPlainText().isEmpty() && m_code->document()->isModified()
        && !Confirm(QStringLiteral("A forráskód betöltése szerkesztésre")))
        return;
    const QString path = clickedPath();
    if (!QFileInfo::exists(path)) {
        notFound(path);
        return;
    }
    const auto s = readScriptFile(path);
    if (!s) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    // The loaded text is marked unmodified, so a later edit or test load asks only after real
    // changes.
    m_code->setPlainText(s->code.join(QLatin1Char('\n')));
    m_code->moveCursor(QTextCursor::Start);
    m_code->document()->setModified(false);
    m_name->setText(s->name);
    m_source->setText(s->source);
    m_titleEn->setText(s->titleEn);
    m_version->setText(s->version);
    m_titleHu->setText(s->titleHu);
    m_descEn->setPlainText(s->descEn.join(QLatin1Char('\n')));
    m_descHu->setPlainText(s->descHu.join(QLatin1Char('\n')));
    m_browsers->setText(s->browsers);
    m_date->setText(s->date);
    m_currentFile = path;
    // The page switches before changeType, so changeType takes the editor branch (language,
    // template, categories) instead of reloading the list.
    setPage(EditorPage);
    // The combo is set under m_filling, so its handler does not call changeType a second time.
    m_filling = true;
    m_editTypes->setCurrentText(m_type);
    m_filling = false;
    changeType(m_type, false);
    // The category is set after changeType because changeType clears the category text.
    m_editCategories->setCurrentText(s->category);
    m_delete->setEnabled(true);
    m_code->setFocus();
}

// Only a script that is saved or loaded can be deleted. A successful removal closes the host.
void ScriptsPanel::deleteScript()
{
    if (m_currentFile.isEmpty() || !Confirm(QStringLiteral("Elmentett forráskód törlése"), true))
        return;
    if (!QFile::remove(m_currentFile)) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    m_currentFile.clear();
    host().closeHost();
}

// The active document's selection takes precedence over the clipboard. Empty text inserts nothing.
void ScriptsPanel::pasteIntoCode()
{
    DocEditor *ed = host().documents().active();
    QString text;
    if (ed && ed->hasSelectedText())
        text = ed->selectedText();
    else
        text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        m_code->insertPlainText(text);
}

// The template follows the language combo, not the type. Existing code is replaced only after a
// Confirm.
void ScriptsPanel::loadTemplate()
{
    if (!m_code->toPlainText().isEmpty() && !Confirm(QStringLiteral("Sablon betöltése")))
        return;
    QString reason;
    const std::optional<QByteArray> bytes = readOwnFile(
        ProgramDir::file(QStringLiteral("Patterns/") + m_language->currentText().toLower() + QStringLiteral(".ptr")),
        FileLimit::List, &reason);
    if (!bytes) {
        MsgBox::error(mes(MesFailed) + QStringLiteral("\r\n") + reason);
        return;
    }
    m_code->setPlainText(QString::fromUtf8(*bytes));
    m_code->moveCursor(QTextCursor::Start);
    m_code->setFocus();
}

// The previous test file is removed first. On the browser page the clicked script's code also
// replaces the editor text. A missing file is logged through EventsBe rather than shown in a box.
bool ScriptsPanel::prepareTestFile()
{
    if (m_testFile.isEmpty() == false)
        QFile::remove(m_testFile);
    QStringList lines;
    if (page() == BrowserPage) {
        const QString path = clickedPath();
        if (path.isEmpty()) {
            MsgBox::error(mes(MesFailed));
            return false;
        }
        if (!QFileInfo::exists(path)) {
            const QString text = mes(MesNotFoundAt) + kBreak + path;
            EventsBe(text, true);
            return false;
        }
        lines = readScriptCode(path);
        m_code->setPlainText(lines.join(QLatin1Char('\n')));
    } else {
        lines = m_code->toPlainText().split(QLatin1Char('\n'));
    }
    // The test page lives in a private folder of this run: never among the
    // scripts, where it would be listed as a foreign file.
    if (!m_testDir || !m_testDir->isValid())
        m_testDir = std::make_unique<QTemporaryDir>();
    m_testFile = m_testDir->filePath(QStringLiteral("scripttest.html"));
    // The text is UTF-8: the byte-order mark says so to the browser, which
    // would otherwise guess another encoding for an undeclared page.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + lines.join(kBreak).toUtf8();
    QString error;
    // On failure m_testFile is cleared, so testInProgram refuses to start a program.
    if (!writeFileAtomically(m_testFile, bytes, &error)) {
        MsgBox::error(error);
        m_testFile.clear();
        return false;
    }
    return true;
}

// On the browser page a disabled test button means no usable selection, so nothing happens.
// m_returnPage is taken before the switch so back() can return there.
void ScriptsPanel::testInternal()
{
    if (page() == BrowserPage && !m_test2->isEnabled())
        return;
    if (!prepareTestFile())
        return;
    m_returnPage = page();
    // The browser is created only once. If makeBrowser returns none, the test page still opens,
    // but empty.
    if (!m_browser) {
        m_browser = makeBrowser(m_browserHolder);
        if (m_browser)
            m_browserHolder->layout()->addWidget(m_browser);
    }
    setListsEnabled(false);
    setPage(TestPage);
    if (m_browser)
        m_browser->navigate(QUrl::fromLocalFile(m_testFile));
    // The keys (F9, Esc) stay with the dialog, not with the page.
    if (auto *backButton = findChild<QPushButton *>(QStringLiteral("btn_scriptback1")))
        backButton->setFocus();
}

// Testers shorter than 3 characters are skipped. Programs that are not executable are listed but
// disabled. The last entry starts every executable one in turn.
void ScriptsPanel::fillTestMenu()
{
    m_testMenu->clear();
    QAction *internal = m_testMenu->addAction(QStringLiteral("Belső megtekintő [F9]"));
    connect(internal, &QAction::triggered, this, &ScriptsPanel::testInternal);
    QStringList programs;
    for (const QString &p : Settings::instance().testers)
        if (p.size() >= 3)
            programs << p;
    if (programs.isEmpty())
        return;
    m_testMenu->addSeparator();
    for (const QString &p : programs) {
        QAction *a = m_testMenu->addAction(programCaption(p));
        a->setEnabled(QFileInfo(p).isExecutable());
        connect(a, &QAction::triggered, this, [this, p] { testInProgram(p); });
    }
    m_testMenu->addSeparator();
    m_testMenu->addAction(QStringLiteral("Megnyitás az összesben"), this, [this, programs] {
        for (const QString &p : programs)
            if (QFileInfo(p).isExecutable())
                testInProgram(p);
    });
}

// Fails with one error box when there is no test file, the file is missing, the program is not
// executable or it fails to start.
void ScriptsPanel::testInProgram(const QString &program)
{
    // The test file is one argument of the program, never a shell line.
    if (m_testFile.isEmpty() || !QFileInfo::exists(m_testFile) || !QFileInfo(program).isExecutable()
        || !QProcess::startDetached(program, {m_testFile}))
        MsgBox::error(mes(MesFailed));
}

// Stops any page still loading, goes back with the lists enabled and then resets the return page
// to the browser page.
void ScriptsPanel::back()
{
    if (m_browser)
        m_browser->stop();
    setPage(m_returnPage);
    setListsEnabled(true);
    (m_returnPage == EditorPage ? static_cast<QWidget *>(m_code) : m_list)->setFocus();
    m_returnPage = BrowserPage;
}

// Enter inserts only on the browser page, and enterRunsDefault limits it further to when the list
// has focus.
void ScriptsPanel::defaultAction()
{
    if (page() == BrowserPage)
        insertScript();
}

bool ScriptsPanel::enterRunsDefault(QWidget *focus) const
{
    return page() == BrowserPage && focus == m_list;
}

// F2 saves only on the editor page. F9 switches between testing and back and is consumed on every
// page, even where it does nothing. Other keys are left to the host.
bool ScriptsPanel::functionKey(int key)
{
    if (key == Qt::Key_F2 && page() == EditorPage) {
        save();
        return true;
    }
    if (key == Qt::Key_F9) {
        if (page() == TestPage)
            back();
        else if (page() == EditorPage || page() == BrowserPage)
            testInternal();
        return true;
    }
    return false;
}

// Stops the browser and deletes the test file. Closing on the test or options page returns to
// m_returnPage, so the next showing starts on the editor or browser page.
void ScriptsPanel::closed()
{
    if (m_browser)
        m_browser->stop();
    if (!m_testFile.isEmpty())
        QFile::remove(m_testFile);
    m_testFile.clear();
    if (page() == TestPage || page() == OptionsPage)
        setPage(m_returnPage);
}

} // namespace kalamo
