/*
 * The program's main window. FormCreate builds, in a fixed order, the action table, document
 * manager and recovery watch, then the central stack (start panel, document tabs, busy label), the
 * menus, the status bar and each command area. Later areas take references to earlier ones.
 * followDocuments keeps the tab widget in step with the DocumentManager's signals in both
 * directions, blocking tab signals so changes do not loop back. FormShow runs once, at the first
 * show, to read the old configuration, apply first-start defaults, open the start-up documents and
 * offer recovery. Closing goes through FormCloseQuery, which writes the settings and the start-up
 * workspace, then closes every document and lets the window close only when none remain.
 */
#include "app/mainwindow.h"

#include "app/appactions.h"
#include "app/doctabwidget.h"
#include "app/filecommands.h"
#include "app/highlightmenu.h"
#include "app/hintwindow.h"
#include "app/helpcommands.h"
#include "app/linkwiring.h"
#include "app/recoverydialog.h"
#include "app/splash.h"
#include "app/startup.h"
#include "app/toolbars.h"
#include "app/webtab.h"
#include "app/windowfindhost.h"
#include "app/workspaces.h"
#include "tools/clipboard/clipboardwindow.h"
#include "tools/colourpicker/colourpicker.h"
#include "tools/find/findcommands.h"
#include "tools/find/findwindow.h"
#include "tools/links/linkchecker.h"
#include "tools/ftp/ftpwindow.h"
#include "core/helptopics.h"
#include "core/startupmarks.h"
#include "core/actions.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/editordisplay.h"
#include "core/editorkeys.h"
#include "core/eventlog.h"
#include "core/format.h"
#include "core/legacycfg.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/owntempfiles.h"
#include "core/recoverywatch.h"
#include "core/refusedfiles.h"
#include "core/settings.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/documentcommands.h"
#include "dialogs/propertiesdialog.h"
#include "dialogs/templates/codetemplatearea.h"
#include "dialogs/wizards/wizardcommands.h"
#include "dialogs/scripts/scriptcommands.h"
#include "dialogs/options/optionscommands.h"
#include "dialogs/options/programsearch.h"
#include "dialogs/spell/spellcommands.h"
#include "editing/characters.h"
#include "editing/editinghub.h"
#include "platform/desktopentry.h"
#include "platform/programdir.h"
#include "tools/table/tablepanel.h"
#include "tools/preview/previewpaste.h"
#include "tools/preview/testview.h"
#include "tools/links/favouritelinks.h"
#include "tools/run/helpfulprogramspage.h"
#include "tools/run/runcommands.h"
#include "tools/run/runlogic.h"
#include "tools/files/filepanel.h"
#include "tools/commander/commander.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace kalamo {

namespace {
// Used both as the application name and as the start of the window title.
const char *const kAppTitle = "HTML-Kalamo";

// Gives the left panel the stored width (Left/Width) each time it is shown:
// the splitter decides its children's sizes, so the width goes through it.
class LeftPanelWidth : public QObject
{
public:
    // The filter is parented to the panel, so it is deleted with it.
    LeftPanelWidth(QSplitter *split, QWidget *panel)
        : QObject(panel)
        , m_split(split)
    {
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show) {
            // Never narrower than the panel's own minimum, 120 from buildCentre. A stored 80 gives
            // 120.
            const int width = qMax(Settings::instance().leftWidth, m_split->widget(0)->minimumWidth());
            // The centre gets the rest, at least 1. A splitter 1000 wide with a 5-pixel handle and
            // a width of 200 gives {200, 795}.
            m_split->setSizes({width, qMax(1, m_split->width() - width - m_split->handleWidth())});
        }
        // Returning false still lets the Show event reach the panel.
        return false;
    }

private:
    QSplitter *m_split;
};
} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // Static hooks that point into this window are cleared first, so nothing reaches it through
    // them during or after destruction.
    MsgBox::setParent(nullptr);
    ColourField::screenPicker = nullptr;
    if (m_editing)
        m_editing->core().setPreview(nullptr);
    // The tabs own the pages; the document manager only forgets them.
    delete m_docs;
    // m_docs is deleted here, before the QObject base deletes the remaining children, and the
    // action table after it.
    m_docs = nullptr;
    delete m_actions;
}

FtpWindow &TfrmMain::ftpWindow() const
{
    // The FTP window is made on first request by m_makeFtp, which FormCreate sets.
    if (!m_ftp)
        m_makeFtp();
    return *m_ftp;
}

QAction *TfrmMain::act(const QString &name) const
{
    return m_actions->act(name);
}

void TfrmMain::FormCreate()
{
    // The title is the application name, a blank and the build's KALAMO_VERSION.
    const QString title = QString::fromLatin1(kAppTitle) + QLatin1Char(' ') + QStringLiteral(KALAMO_VERSION);
    QApplication::setApplicationName(QString::fromLatin1(kAppTitle));
    setWindowTitle(title);
    new HintInstaller(this);
    // "//" is the window's own status hint. event() turns it into an empty panel 3, so moving onto
    // the bare window clears the hint.
    setStatusTip(QStringLiteral("//"));
    setAcceptDrops(true);
    MsgBox::setParent(this);

    // The commands of every area, in menu order.
    m_actions = new ActionTable(this);
    // buildMenus walks the definitions in this order, so the order of entries inside each menu
    // follows the order of these calls.
    m_actions->add(documentActionDefs());
    m_actions->add(fileActionDefs());
    m_actions->add(highlightActionDefs());
    m_actions->add(editingActionDefs());
    m_actions->add(dialogActionDefs());
    m_actions->add(documentPanelActionDefs());
    m_actions->add(wizardActionDefs());
    m_actions->add(codeTemplateActionDefs());
    m_actions->add(transformActionDefs());
    m_actions->add(tableActionDefs());
    m_actions->add(previewActionDefs());
    m_actions->add(runActionDefs());
    m_actions->add(helpfulProgramActionDefs());
    m_actions->add(favouriteLinkActionDefs());
    m_actions->add(findActionDefs());
    m_actions->add(scriptActionDefs());
    m_actions->add(linkActionDefs());
    m_actions->add(optionsActionDefs());
    m_actions->add(spellActionDefs());
    m_actions->add(fileBrowserActionDefs());
    m_actions->add(fileManagerActionDefs());
    m_actions->add(helpActionDefs());
    // Replace answers the key other editors use for it as well.
    m_actions->addKeyIfFree(QStringLiteral("mi_change"), QKeySequence(QStringLiteral("Ctrl+H")));

    startupMark("actions");
    m_display = new EditorDisplay(this);
    m_docs = new DocumentManager(*m_display, this);
    // The recovery watch needs the document manager, and buildStatusBar connects to it, so it is
    // made before both.
    m_recovery = new RecoveryWatch(*m_docs, ProgramDir::file(QString::fromLatin1(kRecoveryFolder)), this);
    startupMark("documents");
    // buildCentre reads action texts for the start panel, so it comes after the action table.
    buildCentre();
    startupMark("centre");
    buildMenus();
    startupMark("menus");
    buildStatusBar();

    // Each area connects its own commands.
    startupMark("status bar");
    // The insert list and abbreviations are loaded before the hub connects its commands.
    m_editing = new EditingHub(*m_docs, *m_actions, this);
    m_editing->loadInsertList();
    m_editing->loadAbbreviations();
    m_editing->connectActions();
    startupMark("editing hub");
    m_files = new FileCommands(*this);
    // Parented to the window, which the highlighter menu reaches through parent() to find pHigh
    // and the toolbars, so the menus are built before it.
    m_highlightMenu = new HighlightMenu(*m_actions, *m_display, *m_docs, this);
    m_web = new WebPages(*m_docs, *m_actions, this);
    connectDialogCommands(*m_actions, *m_docs, *m_editing, this);
    // The table builder sits below the documents.
    startupMark("dialog commands");
    // The table becomes the bottom splitter's second widget. With stretch 1 and 0, changes in
    // window height go to the documents.
    m_table = new TablePanel(*m_editing, *m_actions, m_bottomSplit);
    m_bottomSplit->addWidget(m_table);
    m_bottomSplit->setStretchFactor(0, 1);
    m_bottomSplit->setStretchFactor(1, 0);
    m_table->connectActions();
    // The test view and the browser menu; running pages in other programs.
    startupMark("table");
    // The temporary files of the views: what a former run left (a crash) goes now.
    m_tempFiles = std::make_unique<OwnTempFiles>(ProgramDir::file(QStringLiteral("Data/tempfiles.lst")));
    // Each leftover temporary file from an earlier run is removed and logged as an event.
    for (const QString &left : m_tempFiles->removeLeftovers())
        EventsBe(QStringLiteral("Egy korábbi futás ideiglenes állománya törölve: ") + left, false);
    // The test view needs the table and the temporary-file list, so it comes after both.
    m_testView = new TestView(*m_docs, *m_actions, m_table, m_tempFiles.get(), this);
    // Markup of the commands goes into a page in design mode; the commands
    // follow that mode (a browser tab's too).
    m_previewPaste = std::make_unique<TestViewPaste>(*m_testView, *m_docs);
    // The pointer is cleared in the destructor before the unique_ptr is released.
    m_editing->core().setPreview(m_previewPaste.get());
    connect(m_testView, &TestView::designModeChanged, this, [this](bool on) {
        // In design mode the HTML-level tools go through ToolFalse. Leaving it, PageChange sets
        // them up again for the active page.
        if (on) {
            ToolFalse(LevelHtml);
            updateStatus();
        } else {
            PageChange();
        }
    });
    m_run = new RunCommands(*m_docs, *m_actions, *m_testView, m_table, this);
    // The run menu is added only when the Tools menu exists.
    if (QMenu *tools = findChild<QMenu *>(QStringLiteral("mnuTools")))
        tools->addMenu(m_run->runMenu());
    // The link checker and its result panel, which the element inspector shares.
    startupMark("test view, run");
    // The result panel is added to the bottom splitter after the table.
    m_links = makeLinkChecker(*this, m_bottomSplit, &m_results);
    connect(m_table, &TablePanel::busy, this, [this](const QString &text) {
        // An empty busy text brings back the active document's identity, the same rule the result
        // panel follows.
        m_status[3]->setText(text.isEmpty() && m_docs->active() ? m_docs->active()->identity() : text);
        if (!text.isEmpty())
            m_status[3]->repaint();
    });
    // The bottom panel gets its stored height whenever it is shown.
    connect(m_table, &TablePanel::shownChanged, this, [this](bool shown) {
        if (!shown) {
            // Hiding stores the panel's current height, which the next show restores.
            Settings::instance().tableVSize = m_table->height();
            return;
        }
        const int h = qMax(Settings::instance().tableVSize, m_table->minimumHeight());
        // The documents get the rest. A split 600 high with a 5-pixel handle and a stored 150
        // gives {445, 150}.
        m_bottomSplit->setSizes({qMax(1, m_bottomSplit->height() - h - m_bottomSplit->handleWidth()), h});
    });
    for (const char *name : {"mnuDate", "mnuInsert"})
        if (QMenu *m = findChild<QMenu *>(QString::fromLatin1(name)))
            connect(m, &QMenu::aboutToShow, this, [this] { refreshDateCaptions(*m_actions); });
    startupMark("link checker");
    followDocuments();
    // localiseComponents walks every action and menu found as a child, so it runs after all of
    // them exist.
    localiseComponents();
    startupMark("follow, localise");
    m_toolbars = new Toolbars(*this, *m_actions);
    startupMark("toolbars");
    m_workspaces = new Workspaces(*this, *m_docs, *m_toolbars, *m_web, this);
    m_workspaces->connectActions(*m_actions);
    // The clipboard manager records from the start, shown or not.
    startupMark("workspaces");
    // The clipboard window is titled from its action's text and records from creation, before it
    // is ever shown.
    m_clipboard = new ClipboardWindow(*m_docs, *m_editing, act(QStringLiteral("mi_clipboard"))->text(), this);
    m_workspaces->sections().add(m_clipboard->workspaceSection());
    m_workspaces->sections().add(newPageWorkspaceSection(DialogArea::of(this)->host()));
    startupMark("clipboard");
    CodeTemplateArea *templates = nullptr;
    // connectCodeTemplates fills `templates`, which the next line uses.
    connectCodeTemplates(*m_actions, DialogArea::of(this)->host(), this, &templates);
    m_workspaces->sections().add(templates->workspaceSection());
    m_workspaces->sections().add(spellWorkspaceSection());
    // The options dialog's "Programok" page searches and runs through the run tools.
    startupMark("templates");
    ProgramSearch &search = ProgramSearch::instance();
    // The search folders come from PATH, read each time the options page asks.
    search.folders = [] { return browserSearchFolders(qEnvironmentVariable("PATH")); };
    search.names = [] { return knownBrowserNames(); };
    search.find = [](const QStringList &folders) { return findBrowsers(folders); };
    search.run = [](const QString &program) { return ExecuteFile(program, {}); };
    // The screen colour picker and the custom colours it shares with the colour dialog.
    startupMark("program search");
    m_colours = std::make_unique<CustomColours>();
    m_picker = new ColourPicker(*m_editing, *m_colours, this);
    // TBItem79 picks a screen colour into the document, then brings the main window back to the
    // front.
    connect(act(QStringLiteral("TBItem79")), &QAction::triggered, this, [this] {
        m_picker->pickIntoDocument();
        activateWindow();
    });
    // F1 in the tool windows: the picker's help section, the clipboard
    // manager's help topic (its page when the help pages are installed).
    connect(m_picker, &ColourPicker::helpRequested, this, [this](int section) {
        if (DialogArea *area = DialogArea::of(this))
            area->host().showHelpSection(section, m_picker->windowTitle());
    });
    // A tool window's help topic: its page in the help window.
    const auto helpTopic = [this](int topic, const QString &caption) {
        m_helpCommands->openHelpTopic(topic, caption);
    };
    connect(m_clipboard, &ClipboardWindow::helpRequested, this,
            [this, helpTopic](int topic) { helpTopic(topic, m_clipboard->windowTitle()); });
    // The right mouse button on a dialog's colour button: the picker in field mode.
    ColourField::screenPicker = [this](QLineEdit *field) { return m_picker->Szinlop(field); };
    m_workspaces->sections().add(WorkspaceSection{
        WorkspaceSlot::Colors,
        [this](ProfileFile &f, const WorkspaceFlags &flags) {
            // Colours are saved only when both the window-state flag and the colours flag are set.
            if (!flags.windowState || !flags.colours)
                return;
            const QStringList entries = m_colours->entries();
            // Each entry is written under its index as key, from 0, with the counter as Poz and
            // the add-to-custom choice as "1" or "0".
            for (int i = 0; i < entries.size(); ++i)
                f.writeString(QStringLiteral("Colors"), QString::number(i), entries[i]);
            f.writeString(QStringLiteral("Colors"), QStringLiteral("Poz"), QString::number(m_colours->counter()));
            f.writeString(QStringLiteral("Colors"), QStringLiteral("Add"),
                          m_picker->addToCustom() ? QStringLiteral("1") : QStringLiteral("0"));
        },
        [this](const ProfileFile &f, const WorkspaceLoad &load) {
            if (!load.flags.windowState || !load.flags.colours)
                return;
            QStringList entries;
            // Exactly kSlots entries are read, whatever was written. Missing keys give
            // readString's default.
            for (int i = 0; i < CustomColours::kSlots; ++i)
                entries << f.readString(QStringLiteral("Colors"), QString::number(i));
            m_colours->setEntries(entries);
            // A missing Poz gives 0, and a missing Add gives "0", so adding to the custom colours
            // stays off.
            m_colours->setCounter(f.readInt(QStringLiteral("Colors"), QStringLiteral("Poz"), 0));
            m_picker->setAddToCustom(f.readString(QStringLiteral("Colors"), QStringLiteral("Add"), QStringLiteral("0"))
                                     == QLatin1String("1"));
            applyToColourDialog(*m_colours);
        }});
    // The workspace panels of the dialog host and the toolbar's drop-down.
    if (DialogArea *area = DialogArea::of(this))
        m_workspaces->connectPanels(area->host(), *m_actions, [this] {
            // Resetting the workspace panels clears the custom colours and pushes the empty list
            // to the colour dialog.
            m_colours->setEntries(QStringList());
            applyToColourDialog(*m_colours);
        });
    m_workspaces->attachToolbarMenu(*m_actions);
    connect(act(QStringLiteral("mi_clipboard")), &QAction::triggered, this, [this] {
        if (!m_clipboard->isVisible()) {
            // Only a hidden window is centred over the main window. With main centre (800, 450)
            // and a 400 by 300 window, it moves to (600, 300).
            const QRect g = m_clipboard->frameGeometry();
            m_clipboard->move(geometry().center() - QPoint(g.width() / 2, g.height() / 2));
        }
        m_clipboard->show();
        m_clipboard->raise();
        activateWindow();
    });

    startupMark("picker");
    // The FTP window: made when first asked for, then kept.
    m_ftpServer = {FtpWindow::defaultServer(), QStringLiteral("anonymous")};
    m_makeFtp = [this, helpTopic] {
        m_ftp = new FtpWindow(*m_docs, const_cast<TfrmMain *>(this));
        // The window takes the server at creation. FormShow also updates a window that already
        // exists.
        m_ftp->setServer(m_ftpServer.first, m_ftpServer.second);
        connect(m_ftp, &FtpWindow::helpRequested, this,
                [this, helpTopic](int topic) { helpTopic(topic, m_ftp->windowTitle()); });
    };
    connect(act(QStringLiteral("mi_openftp")), &QAction::triggered, this, [this] {
        TfBeker::helpPage = FtpWindow::kHelpTopic;
        FtpWindow &ftp = ftpWindow();
        ftp.show();
        ftp.raise();
        ftp.activateWindow();
    });

    // Find and replace, go to, and the searches elsewhere.
    startupMark("ftp");
    // The host gets its inspector-grid hook before it moves into the member that FindCommands
    // refers to.
    auto findHost = std::make_unique<WindowFindHost>(*m_docs, *m_editing, this);
    findHost->inspectorGrid = [this] { return m_testView->inspectorGrid(); };
    m_findHost = std::move(findHost);
    m_find = new FindCommands(*m_findHost, this);
    m_find->connectActions(*m_actions);
    m_find->openAddress = [this](const QString &address) { m_web->OldaltNyit(address); };
    // Goes through openDroppedFiles, so a path that is not an existing file is skipped without a
    // message.
    m_find->openFile = [this](const QString &path) { openDroppedFiles({path}); };
    m_editing->core().setAttributeSlot(&m_find->window());
    m_workspaces->sections().add(m_find->window().workspaceSection());
    // The left panel: folder tree, file list, favourites; the file manager tab.
    startupMark("find");
    auto *leftLayout = new QVBoxLayout(pgBal);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    m_filePanel = new FilePanel(*m_docs, *m_editing, *m_actions, pgBal);
    leftLayout->addWidget(m_filePanel);
    m_filePanel->connectActions();
    m_workspaces->sections().add(m_filePanel->workspaceSection());
    // File panel messages replace status panel 3 as they come.
    connect(m_filePanel, &FilePanel::statusText, this, [this](const QString &text) { m_status[3]->setText(text); });
    startupMark("file panel");
    m_fileManager = new FileManagerCommands(*m_docs, *m_filePanel, *m_actions, this);
    // The "Hasznos" page: programs and web addresses kept at hand.
    auto *helpfulPage = new QSplitter(Qt::Vertical, m_filePanel);
    helpfulPage->setObjectName(QStringLiteral("tb_helpfuls"));
    m_helpful = new HelpfulProgramsPage(*m_docs, *m_actions, *m_run, helpfulPage);
    m_favouriteLinks = new FavouriteLinksList(*m_docs, *m_actions, helpfulPage);
    m_favouriteLinks->openAddress = [this](const QString &address) { m_web->OldaltNyit(address); };
    setFavouriteAdder([this](const QString &address) { m_favouriteLinks->mi_linknewExecute(address); });
    connect(m_favouriteLinks, &FavouriteLinksList::added, this,
            [this, helpfulPage] { m_filePanel->setCurrentWidget(helpfulPage); });
    m_filePanel->addTab(helpfulPage, QStringLiteral("Hasznos"));
    // The helpful page is brought forward when it was the stored left page.
    if (Settings::instance().leftPage == m_filePanel->indexOf(helpfulPage))
        m_filePanel->setCurrentWidget(helpfulPage);

    // Help, tips, feedback, the look-up box and the small web tools.
    startupMark("helpful page");
    m_helpCommands = new HelpCommands(*this);
    startupMark("help commands");

    // These folders under the program directory are made when missing.
    KonyvtarVizsgal(QStringLiteral("Data"));
    KonyvtarVizsgal(QStringLiteral("Patterns"));
    KonyvtarVizsgal(QStringLiteral("Projects"));
    // applySettings uses m_files, m_table and m_testView, so it runs after they are made.
    applySettings();
    // The option table's diagnostic view appears only when test.mod exists in the program
    // directory.
    if (QFile::exists(ProgramDir::file(QStringLiteral("test.mod"))))
        showOptionTableView();
    startupMark("settings applied");
}

void TfrmMain::followDocuments()
{
    DocumentManager &docs = *m_docs;
    // The tabs mirror the document manager's pages.
    connect(&docs, &DocumentManager::pageAdded, this, [this, &docs](int i) {
        // Blocking the tab widget keeps insertTab's currentChanged from going back into
        // DocumentManager::activate.
        QSignalBlocker block(Page);
        Page->insertTab(i, docs.page(i), docs.caption(i));
        if (DocEditor *ed = docs.editor(i)) {
            releaseActionKeys(ed, *m_actions);
            // The editor's context menu is the program's HTML pop-up, at the click's global
            // position.
            ed->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(ed, &QWidget::customContextMenuRequested, this,
                    [this, ed](const QPoint &p) { popHtmlPopup(ed->mapToGlobal(p)); });
        }
    });
    connect(&docs, &DocumentManager::pageRemoved, this, [this](int i) {
        QSignalBlocker block(Page);
        // Blocked for the same reason as insertion: the manager has already removed the page.
        Page->removeTab(i);
    });
    connect(&docs, &DocumentManager::captionChanged, this,
            [this, &docs](int i) { Page->setTabText(i, docs.caption(i)); });
    connect(&docs, &DocumentManager::activeChanged, this, [this](int i) {
        {
            // The flag and the blocker end with this inner block, so PageChange runs with signals
            // live and m_pageChanging back to its old value.
            const QScopedValueRollback<bool> changing(m_pageChanging, true);
            const QSignalBlocker block(Page);
            Page->setCurrentIndex(i);
            showDocumentsOrStart();
        }
        PageChange();
    });
    connect(&docs, &DocumentManager::activeStatusChanged, this, &TfrmMain::updateStatus);
    connect(&docs, &DocumentManager::formatChanged, this, [this](DocEditor *ed) {
        if (ed == m_docs->active())
            updateFormatPanel();
    });
    connect(&docs, &DocumentManager::progress, this, [this](const QString &text) {
        // Done: panel 3 shows the active document again, as the status has it.
        const bool done = text.isEmpty();
        // An empty text means done: panel 3 shows the active document's identity. Any other text
        // marks the status for refreshing.
        m_status[3]->setText(done && m_docs->active() ? m_docs->active()->identity() : text);
        if (!done)
            m_statusDirty = true;
        pHatter->setText(text);
    });
    // The user switches and drags tabs.
    connect(Page, &QTabWidget::currentChanged, &docs, &DocumentManager::activate);
    // Dragged tabs reorder the manager's pages so indices stay the same on both sides.
    connect(Page->tabBar(), &QTabBar::tabMoved, &docs, &DocumentManager::movePage);
    connect(m_display, &EditorDisplay::tabColoursChanged, this,
            [this] { Page->docTabBar()->setSelectedColours(m_display->tabBackground(), m_display->tabText()); });
    // Paste follows the clipboard and the focus.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmMain::updateStatus);
    connect(m_editing, &EditingHub::documentEditorFocused, this, &TfrmMain::updateStatus);
}

void TfrmMain::showOptionTableView()
{
    // Diagnostic view of the option table over the whole window; a double click hides it.
    const OptionTable &t = Settings::instance().options();
    // One row per option, with six text columns in the order listed below.
    auto *grid = new QTableWidget(t.rowCount(), 6, this);
    grid->setObjectName(QStringLiteral("sgopt"));
    for (int r = 0; r < t.rowCount(); ++r) {
        const OptionRow &row = t.row(r);
        const QString cells[] = {row.control, row.value, row.dflt, row.page, row.section, row.key};
        for (int c = 0; c < 6; ++c)
            grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    grid->setToolTip(QString::number(t.rowCount() - 1) + QStringLiteral(" db bellitas van eddig. Johet a ")
                     + QString::number(t.rowCount()) + QStringLiteral(". Duplakatt: elrejtes"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // After a double click showDocumentsOrStart no longer sees the view as visible, so the tabs or
    // the start panel come back.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid] {
        grid->hide();
        showDocumentsOrStart();
    });
    m_centre->addWidget(grid);
    m_centre->setCurrentWidget(grid);
    m_optionView = grid;
}

void TfrmMain::applySettings()
{
    Settings &s = Settings::instance();
    // Unreadable settings are reported, and start-up goes on with what Settings holds.
    if (!s.load())
        RefusedFiles::report(s.unreadableMessage());
    s.options().setWindow(OptionTable::Main, this);
    const WindowGeometry &g = s.window;
    move(g.left, g.top);
    resize(g.width, g.height);
    // Maximising is done in FormShow, after the window is on screen.
    m_startMaximised = g.maximised;
    m_files->UjranyitFrissit();
    m_table->setLayout(s.tableView, s.tableHSize, s.tablePage);
    m_testView->applySettings();
}

void TfrmMain::storeSettings()
{
    Settings &s = Settings::instance();
    // normalGeometry gives a maximised window's restored size. When it is not valid, the current
    // geometry is used.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    s.window.maximised = isMaximized();
    // A maximised window keeps the position and size stored from its last normal state.
    if (!s.window.maximised) {
        s.window.left = r.left();
        s.window.top = r.top();
        s.window.width = r.width();
        s.window.height = r.height();
    }
    // A hidden left panel or table keeps the sizes stored earlier.
    if (pgBal->isVisible())
        s.leftWidth = pgBal->width();
    m_filePanel->storeSettings();
    s.tableView = m_table->miniView() ? 1 : 0;
    s.tablePage = m_table->rememberedPage();
    if (m_table->isVisible()) {
        s.tableHSize = m_table->pagesWidth();
        s.tableVSize = m_table->height();
    }
}

void TfrmMain::buildCentre()
{
    m_split = new QSplitter(Qt::Horizontal, this);
    pgBal = new QWidget(m_split);
    pgBal->setObjectName(QStringLiteral("pgBal"));
    // This minimum is the floor LeftPanelWidth applies to the stored width.
    pgBal->setMinimumWidth(120);
    pgBal->hide();

    m_centre = new QStackedWidget(m_split);
    pelomenu = new QWidget(m_centre);
    pelomenu->setObjectName(QStringLiteral("pelomenu"));
    auto *lay = new QVBoxLayout(pelomenu);
    lay->addStretch();
    auto *head = new QLabel(QString::fromUtf8("Mit szeretnél tenni?"), pelomenu);
    head->setObjectName(QStringLiteral("lblStartHead"));
    head->setAlignment(Qt::AlignCenter);
    lay->addWidget(head);
    // The start panel's entries: new documents, open, the recent files
    // (lbl15, its drop-down is the file commands') and a browser tab (lbl17).
    const struct
    {
        const char *action;
        const char *name;
    } entries[] = {{"mi_newhtml", "btnStart_mi_newhtml"}, {"mi_newphp", "btnStart_mi_newphp"},
                   {"mi_newjs", "btnStart_mi_newjs"},     {"mi_newtxt", "btnStart_mi_newtxt"},
                   {"mi_open2", "btnStart_mi_open2"},     {nullptr, "lbl15"},
                   {"mi_openbrowser", "lbl17"}};
    for (const auto &entry : entries) {
        auto *b = new QPushButton(pelomenu);
        b->setObjectName(QString::fromLatin1(entry.name));
        b->setMinimumWidth(260);
        // lbl15 has no action and gets the reopen caption and hint instead.
        if (QAction *a = entry.action ? act(QString::fromLatin1(entry.action)) : nullptr) {
            b->setText(a->text().remove(QLatin1Char('&')));
            b->setToolTip(a->toolTip());
            // localiseComponents runs later and changes the action's text, which this connection
            // carries over to the button along with the icon.
            connect(a, &QAction::changed, b, [a, b] {
                b->setText(a->text().remove(QLatin1Char('&')));
                b->setIcon(a->icon());
            });
            connect(b, &QPushButton::clicked, a, &QAction::trigger);
        } else {
            b->setText(QString::fromUtf8("Újranyit"));
            b->setToolTip(words(WordsReopen));
        }
        lay->addWidget(b, 0, Qt::AlignHCenter);
    }
    lay->addStretch();

    Page = new DocTabWidget(m_centre);
    Page->setObjectName(QStringLiteral("Page"));
    pHatter = new QLabel(m_centre);
    pHatter->setObjectName(QStringLiteral("pHatter"));
    pHatter->setAlignment(Qt::AlignCenter);

    m_centre->addWidget(pelomenu);
    m_centre->addWidget(Page);
    m_centre->addWidget(pHatter);
    // The start panel shows until a document opens or the option view takes over.
    m_centre->setCurrentWidget(pelomenu);
    m_split->addWidget(pgBal);
    m_split->addWidget(m_centre);
    // The left panel keeps its width when the window's size changes; it
    // gets the stored width whenever it is shown.
    m_split->setStretchFactor(0, 0);
    // With stretch 0 and 255, changes in window width go to the centre.
    m_split->setStretchFactor(1, 255);
    pgBal->installEventFilter(new LeftPanelWidth(m_split, pgBal));
    // The bottom panel (pAlso) holds the table builder.
    m_bottomSplit = new QSplitter(Qt::Vertical, this);
    m_bottomSplit->setObjectName(QStringLiteral("pAlso"));
    // Neither the documents nor a bottom panel can be dragged down to zero height.
    m_bottomSplit->setChildrenCollapsible(false);
    // The documents stay at index 0, with the table and result panel added after them.
    m_bottomSplit->addWidget(m_split);
    setCentralWidget(m_bottomSplit);

    Page->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Page->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { popHtmlPopup(Page->tabBar()->mapToGlobal(p)); });
}

void TfrmMain::buildMenus()
{
    // Main menus and their entries come from the action table.
    QHash<QString, QMenu *> menus;
    QHash<QString, QMenu *> pendingSubmenus;
    for (const MenuDef &m : menuDefs()) {
        const QString path = QString::fromLatin1(m.name);
        // A name without '/' is a menu-bar menu. "a/b" becomes a submenu held back until its first
        // entry, with object name "b".
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        QMenu *menu = nullptr;
        if (slash < 0) {
            menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        } else {
            menu = new QMenu(QString::fromUtf8(m.caption), this);
            pendingSubmenus.insert(path, menu);
        }
        menu->setObjectName(path.mid(slash + 1));
        menus.insert(path, menu);
    }
    for (const ActionDef &d : m_actions->defs()) {
        QString path = QString::fromLatin1(d.menu);
        if (path.isEmpty())
            continue;
        // A leading '-' asks for a separator before the entry. "-a/b" puts one into submenu "a/b".
        const bool separator = path.startsWith(QLatin1Char('-'));
        if (separator)
            path.remove(0, 1);
        QMenu *menu = menus.value(path);
        // Entries naming an unknown menu are skipped.
        if (!menu)
            continue;
        // A submenu takes its place in its parent at its first entry.
        if (QMenu *sub = pendingSubmenus.take(path)) {
            const QString parent = path.section(QLatin1Char('/'), 0, -2);
            if (QMenu *pm = menus.value(parent))
                pm->addMenu(sub);
        }
        // A separator is not placed as the first item of a menu.
        if (separator && !menu->isEmpty())
            menu->addSeparator();
        menu->addAction(act(QString::fromLatin1(d.name)));
    }
    // Menus left without entries are hidden from their parent.
    for (QMenu *m : menus)
        if (m->isEmpty())
            m->menuAction()->setVisible(false);
    act(QStringLiteral("mi_tabvisible"))->setChecked(true);
}

QMenu *TfrmMain::createPopupMenu()
{
    // Before the toolbars exist this is null, and no context menu appears.
    return m_toolbars ? m_toolbars->createPopupMenu(this) : nullptr;
}

void TfrmMain::buildStatusBar()
{
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("Status2"));
    // Panels 0 to 2 get minimum widths. Panel 3 has none but takes the remaining width with
    // stretch 1.
    const int widths[] = {80, 90, 70, 0};
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(sb);
        m_status[i]->setObjectName(QStringLiteral("Status2_%1").arg(i));
        if (widths[i])
            m_status[i]->setMinimumWidth(widths[i]);
        sb->addWidget(m_status[i], i == 3 ? 1 : 0);
    }
    // Encoding and line-end style of the active document.
    m_formatPanel = new QLabel(sb);
    m_formatPanel->setObjectName(QStringLiteral("Status2_4"));
    sb->addPermanentWidget(m_formatPanel);
    // Unsaved work without its recovery file: said once, and kept in view
    // until the files can be written again.
    m_recoveryPanel = new QLabel(sb);
    m_recoveryPanel->setObjectName(QStringLiteral("RecoveryWarning"));
    m_recoveryPanel->setAccessibleName(QStringLiteral("Helyreállítás"));
    m_recoveryPanel->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    m_recoveryPanel->hide();
    sb->addPermanentWidget(m_recoveryPanel);
    connect(m_recovery, &RecoveryWatch::protectionChanged, this, [this](bool protecting, const QString &reason) {
        const QString text = QStringLiteral("A mentetlen munka nincs védve: ") + reason;
        // The bar shows the cause's first words ("Betelt a lemez"); the hint all of it.
        const qsizetype colon = reason.indexOf(QLatin1Char(':'));
        m_recoveryPanel->setText(protecting ? QString()
                                            : QStringLiteral("A mentetlen munka nincs védve: ")
                                                  + (colon > 0 ? reason.left(colon) : reason));
        m_recoveryPanel->setToolTip(protecting ? QString()
                                               : text + QStringLiteral("\nA helyreállító példányok mappája: ")
                                                     + QDir::toNativeSeparators(m_recovery->folder()));
        // Hidden again once protection is back, with its text and hint cleared.
        m_recoveryPanel->setVisible(!protecting);
    });
}

void TfrmMain::localiseComponents()
{
    // Captions that are numbers name a line of `words`; hints "e<N>" a line of `egy`.
    auto numeric = [](const QString &s, int *n) {
        bool ok = false;
        *n = s.toInt(&ok);
        // A first digit is required, so " 5", "+5" and "-3" are not numbers here, while "12" gives
        // 12.
        return ok && !s.isEmpty() && s.at(0).isDigit();
    };
    QList<QAction *> all = findChildren<QAction *>();
    // Menu actions are added so menu titles are localised too.
    for (QMenu *m : findChildren<QMenu *>())
        all.append(m->menuAction());
    for (QAction *a : all) {
        int n = 0;
        const QString hint = a->statusTip();
        // A hint such as "e12" becomes egy(12), as both the status tip and the tool tip.
        if (hint.startsWith(QLatin1Char('e')) && numeric(hint.mid(1), &n)) {
            a->setStatusTip(egy(n));
            a->setToolTip(egy(n));
        }
        if (numeric(a->text(), &n)) {
            // An index past the words table leaves the caption and reports the action by object
            // name, or by caption when it has none.
            if (n < Messages::table(Messages::Words).size())
                a->setText(words(n));
            else
                MsgBox::error(QStringLiteral("Tul nagy index a kovetkezonel (Nincs ennyi words sor, ami a "
                                             "Captionjaban szerepel):\r\n")
                              + (a->objectName().isEmpty() ? a->text() : a->objectName()));
        }
    }
}

void TfrmMain::showCentre(QWidget *w)
{
    m_centre->setCurrentWidget(w);
}

void TfrmMain::showDocumentsOrStart()
{
    // The option view stays while it is visible and no document is open.
    if (m_optionView && m_optionView->isVisible() && m_docs->count() == 0)
        showCentre(m_optionView);
    else
        showCentre(m_docs->count() ? static_cast<QWidget *>(Page) : pelomenu);
}

void TfrmMain::showBusy(const QString &text)
{
    pHatter->setText(text);
    showCentre(pHatter);
}

void TfrmMain::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // m_shown makes FormShow run only at the first show, not after later hide and show.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    startupMark("show");
    m_display->HighLighterfrissit();
    Settings &s = Settings::instance();
    QString legacyRefused;
    // Refused old files are reported, and any values read override the FTP defaults.
    const std::optional<LegacyConfig> legacy = readLegacyConfig(&legacyRefused);
    RefusedFiles::report(legacyRefused);
    if (legacy)
        pgBal->setProperty("fileTabTag", legacy->fileTabTag);
    m_ftpServer = {legacy ? legacy->ftpServer : FtpWindow::defaultServer(),
                   legacy ? legacy->ftpUser : QStringLiteral("anonymous")};
    if (m_ftp)
        m_ftp->setServer(m_ftpServer.first, m_ftpServer.second);
    // The first start is one without the old settings record and without the
    // configuration file: any later start keeps what was stored.
    if (!QFileInfo::exists(ProgramDir::file(QStringLiteral("Data/kalamo.cfg"))) && !s.configExisted()) {
        // First start: the defaults, and the program offered to the desktop's "Open with" lists.
        if (m_splash)
            m_splash->setGauge(0);
        s.applyFirstRun();
        statusBar()->show();
        // The left panel shows at the first start once it has pages to show.
        if (!pgBal->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
            act(QStringLiteral("mi_leftbar"))->setChecked(true);
        // A window of a sensible size for the screen, centred; later starts keep the stored one.
        if (!isMaximized())
            setGeometry(firstStartGeometry(screen()->availableGeometry()));
        s.setOption(ByteWebPagesInside, 1);
        s.setOption(ByteHideLeftForPreview, 0);
        // A failed desktop registration is logged as an event and the registered flag is set to 0.
        if (!DesktopEntry::registerProgram(true, QCoreApplication::applicationFilePath())) {
            EventsBe(fmt(mes(MesFirstRunFailed), {QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")}), true);
            s.setOption(ByteRegistered, 0);
        }
    }
    if (m_splash)
        m_splash->setGauge(100);
    // 0 reopens the last session's workspace, 1 to 3 open one new document of the given kind, and
    // any other value opens nothing.
    switch (s.options().OKI(OptStartMode)) {
    case 0:
        // The last session: its documents, toolbars and active tab.
        if (m_workspaces->LoadSpace(QString::fromLatin1(kStartupSpace), true) && m_workspaces->pendingActive() >= 0)
            m_docs->activate(m_workspaces->pendingActive());
        break;
    case 1: m_docs->UjBetolt(QString(), QLatin1Char('h')); break;
    case 2: m_docs->UjBetolt(QString(), QLatin1Char('p')); break;
    case 3: m_docs->UjBetolt(QString(), QLatin1Char(' ')); break;
    default: break;
    }
    // The stored maximised state is applied only now, after the documents are opened.
    if (m_startMaximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    // With no documents no activeChanged arrives, so the start panel and the commands are set up
    // here.
    if (m_docs->count() == 0) {
        showDocumentsOrStart();
        PageChange();
    }
    Focus();
    startupMark("shown");
    // The program's own files refused while starting, in one box once the
    // window is on the screen.
    QTimer::singleShot(0, this, [] { RefusedFiles::endStartup(); });
    QTimer::singleShot(0, this, &TfrmMain::offerRecovery);
}

void TfrmMain::offerRecovery()
{
    const QList<RecoveryFound> found = findLeftRecoveryFiles(m_recovery->folder());
    if (!found.isEmpty()) {
        const RecoveryChoice choice = RecoveryDialog::ask(found, this);
        // A positive result means documents were brought back, so the tabs are shown.
        if (settleRecovery(*m_docs, *m_recovery, found, choice) > 0)
            showDocumentsOrStart();
    }
    // The watch starts only after the left recovery files are settled, whatever the choice.
    m_recovery->start();
}

void TfrmMain::endBySignal(int signalNumber)
{
    // Once an end code is set, further signals change nothing.
    if (m_endCode)
        return;
    m_recovery->freeze();
    // 128 plus the signal number: SIGTERM, 15, gives 143.
    m_endCode = 128 + signalNumber;
    // Every running loop ends, a message box's included; code that goes on
    // after a box and opens another one meets the same end, and start-up
    // does not enter the main loop at all (endCode()).
    QCoreApplication::exit(*m_endCode);
    // Repeating the exit every 10 ms also ends event loops entered after the first exit, such as a
    // later message box's.
    auto *again = new QTimer(this);
    again->setInterval(10);
    connect(again, &QTimer::timeout, this, [this] { QCoreApplication::exit(*m_endCode); });
    again->start();
}

bool TfrmMain::event(QEvent *e)
{
    if (e->type() == QEvent::StatusTip) {
        // The long part of the hint goes to panel 3; an empty hint or the
        // window's own hint clears it.
        QString tip = static_cast<QStatusTipEvent *>(e)->tip();
        // Only the part after '|' goes to panel 3. A hint without '|' goes whole.
        const int bar = tip.indexOf(QLatin1Char('|'));
        if (bar >= 0)
            tip = tip.mid(bar + 1);
        // While a widget grabs the mouse, panel 3 keeps its text, but the status is still marked
        // for refreshing.
        if (QWidget::mouseGrabber() == nullptr)
            m_status[3]->setText(tip == QLatin1String("//") ? QString() : tip);
        m_statusDirty = true;
        // The event is consumed, so QMainWindow shows no status bar message of its own.
        return true;
    }
    return QMainWindow::event(e);
}

void TfrmMain::closeEvent(QCloseEvent *e)
{
    // A refused close leaves the window open, with the settings and workspace already written.
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    KonyvtarVizsgal(QStringLiteral("Data"));
    // An open FTP connection is ended without questions.
    if (m_ftp && m_ftp->connected())
        m_ftp->disconnectQuietly();
    e->accept();
}

bool TfrmMain::FormCloseQuery()
{
    // The current tab index is kept on the tab widget as its tag.
    Page->setProperty("tag", Page->currentIndex());
    KonyvtarVizsgal(QStringLiteral("Data"));
    // The settings are written whole, in one step: a failure leaves the old file.
    storeSettings();
    // Settings that could not be read were told at start: not overwritten, not reported again.
    Settings &s = Settings::instance();
    // A failed save is reported with the file's line and reason, unless the settings were
    // unreadable at start.
    if (!s.save() && !s.configUnreadable()) {
        const QString reason = s.lastErrorReason();
        MsgBox::error(fmt(egy(EgyExitSaveFailed), {QStringLiteral("\r\n") + Settings::exitReportLine() + QStringLiteral("\r\n"),
                                                   QStringLiteral("\r\n"), QStringLiteral("\r\n")})
                      + (reason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + reason));
    }
    // The start-up workspace: everything, written whole in one step.
    KonyvtarVizsgal(QStringLiteral("Spaces"));
    WorkspaceFlags all;
    ProfileFile startup;
    // The start-up workspace is written to the file that FormShow reads back in start mode 0.
    writeWorkspace(startup, m_workspaces->snapshot(), all, m_workspaces->sections());
    startup.setPath(m_workspaces->store().fileOf(QString::fromLatin1(kStartupSpace)));
    if (!startup.save())
        MsgBox::error(fmt(egy(EgyExitSaveFailed), {QStringLiteral("\r\n") + startup.path() + QStringLiteral("\r\n"),
                                                   QStringLiteral("\r\n"), QStringLiteral("\r\n")})
                      + (startup.writeReason().isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + startup.writeReason()));
    // A table kept in the table builder keeps the program open.
    if (!m_table->askSaveBeforeExit())
        return false;
    m_files->closeAll(false);
    // Any document still open after closeAll keeps the window open.
    return m_docs->count() == 0;
}

bool TfrmMain::KonyvtarVizsgal(const QString &name)
{
    const QString base = ProgramDir::path();
    // A name not starting with the program directory is taken relative to it, so "Data" becomes
    // the program path plus "Data".
    const QString path = name.startsWith(base) ? name : base + name;
    QDir d;
    if (!d.exists(path))
        d.mkpath(path);
    // The result is whether the folder exists afterwards, not whether mkpath succeeded.
    return d.exists(path);
}

bool TfrmMain::NewDir(const QString &path)
{
    if (QDir(path).exists())
        return true;
    // A full path is made with all its parents. Only when that fails is the user told, with the
    // path.
    if (QDir().mkpath(path))
        return true;
    MsgBox::info(mes(MesFolderMissing) + QStringLiteral("\r\n") + path);
    return false;
}

void TfrmMain::bringToFront()
{
    // A minimised window is restored first. requestActivate also asks the window system to focus
    // it.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    if (QWindow *w = windowHandle())
        w->requestActivate();
}

void TfrmMain::handOver(const QString &pathIn)
{
    if (pathIn.isEmpty())
        return;
    // The path is made absolute and cleaned, and a canonical path is used when one can be
    // resolved.
    const QString path = QDir::cleanPath(QFileInfo(pathIn).absoluteFilePath());
    const QFileInfo fi(path);
    if (fi.exists() && fi.isFile()) {
        const QString canonical = fi.canonicalFilePath();
        m_docs->UjBetolt(canonical.isEmpty() ? path : canonical);
    } else {
        // A missing argument or a folder is logged as an event, not opened.
        EventsBe(mes(MesArgumentNotFound) + QStringLiteral("\r\n") + path, true);
    }
}

void TfrmMain::openDroppedFiles(const QStringList &paths)
{
    for (const QString &p : paths) {
        const QFileInfo fi(p);
        // Folders and missing paths are skipped without a message.
        if (fi.exists() && fi.isFile())
            m_docs->UjBetolt(fi.absoluteFilePath());
    }
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *e)
{
    // Only drags that carry URLs are accepted.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *e)
{
    QStringList paths;
    // URLs that are not local files are dropped before opening.
    for (const QUrl &u : e->mimeData()->urls())
        if (u.isLocalFile())
            paths << u.toLocalFile();
    openDroppedFiles(paths);
    e->acceptProposedAction();
}

} // namespace kalamo
