#pragma once
#include <QMainWindow>
#include <QPair>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;

namespace kalamo {

class ActionTable;
class DocTabWidget;
class DocumentManager;
class EditingHub;
class EditorDisplay;
class FileCommands;
class HighlightMenu;
class TablePanel;
class RecoveryWatch;
class OwnTempFiles;
class ClipboardWindow;
class ColourPicker;
class FtpWindow;
class CustomColours;
class Workspaces;
class TfrmLogo;
class Toolbars;
class WebPages;
class TestView;
class PreviewPaste;
class RunCommands;
class HelpfulProgramsPage;
class FavouriteLinksList;
class FindCommands;
class FindHost;
class LinkChecker;
class ResultPanel;
class FilePanel;
class FileManagerCommands;
class HelpCommands;

// The main window: menus, toolbars, the document tabs, the status bar and
// the start panel.  It shows the pages of the document manager as tabs and
// routes: documents, editing and tools are objects of their own, created
// here and handed what they need.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // The parts the window is built from.
    ActionTable &actions() const { return *m_actions; }
    QAction *act(const QString &name) const;
    DocumentManager &documents() const { return *m_docs; }
    EditorDisplay &display() const { return *m_display; }
    EditingHub &editing() const { return *m_editing; }
    FileCommands &fileCommands() const { return *m_files; }
    HighlightMenu &highlightMenu() const { return *m_highlightMenu; }
    WebPages &webPages() const { return *m_web; }
    TestView &testView() const { return *m_testView; }
    RunCommands &runCommands() const { return *m_run; }
    HelpfulProgramsPage &helpfulPrograms() const { return *m_helpful; }
    FavouriteLinksList &favouriteLinks() const { return *m_favouriteLinks; }
    Toolbars &toolbars() const { return *m_toolbars; }
    // The table builder, the bottom panel (pTablazat).
    TablePanel &tableBuilder() const { return *m_table; }
    RecoveryWatch &recovery() const { return *m_recovery; }
    Workspaces &workspaces() const { return *m_workspaces; }
    ClipboardWindow &clipboardWindow() const { return *m_clipboard; }
    ColourPicker &colourPicker() const { return *m_picker; }
    // Made on first use.
    FtpWindow &ftpWindow() const;
    FindCommands &findCommands() const { return *m_find; }
    CustomColours &customColours() const { return *m_colours; }
    // The link checker and the result panel below the documents.
    LinkChecker &linkChecker() const { return *m_links; }
    ResultPanel &resultPanel() const { return *m_results; }
    // The left panel's pages (folder tree, file list, favourites) and the file manager.
    FilePanel &filePanel() const { return *m_filePanel; }
    FileManagerCommands &fileManager() const { return *m_fileManager; }
    // Help, tips, feedback and the small web tools.
    HelpCommands &helpCommands() const { return *m_helpCommands; }
    // The pop-up menu of the menu bar and the toolbars (TBPopMenu).
    QMenu *createPopupMenu() override;

    // The centre: the start panel, the tabs, the background panel.
    DocTabWidget *tabs() const { return Page; }
    QWidget *startPanel() const { return pelomenu; }
    QLabel *backgroundPanel() const { return pHatter; }
    // Shows the tabs when a tab is open, else the start panel.
    void showDocumentsOrStart();
    // Shows the background panel with `text` (long work in progress).
    void showBusy(const QString &text);

    // The status bar: panels 0..3 and the encoding and line-end panel.
    QLabel *statusPanel(int i) const { return m_status[i]; }
    QLabel *formatPanel() const { return m_formatPanel; }
    // Shown while the recovery files cannot be written.
    QLabel *recoveryPanel() const { return m_recoveryPanel; }
    void updateStatus();
    void updateFormatPanel();

    // Command levels and the tab change.
    void ToolFalse(int level);
    void PageChange();
    // Gives the focus back to where insertion goes.
    void Focus();

    // The document pop-up menu as it applies now (caller owns it).
    QMenu *createPopHtml();
    void popHtmlPopup(const QPoint &globalPos);

    // Folders of the program directory.
    bool KonyvtarVizsgal(const QString &name);
    bool NewDir(const QString &path);

    // A file handed over by a second start or given on the command line (an
    // absolute path; the name may hold any character).
    void handOver(const QString &path);
    void openDroppedFiles(const QStringList &paths);
    void bringToFront();
    // A request to end arrived as a signal (SIGTERM, SIGHUP, SIGINT): the
    // unsaved work goes into its recovery files, and the program ends without
    // the closing questions; the next start offers to restore it.
    void endBySignal(int signalNumber);
    // The exit code once a signal asked the program to end.
    std::optional<int> endCode() const { return m_endCode; }
    // The splash that FormShow advances (none after start-up).
    void setSplash(TfrmLogo *s) { m_splash = s; }

signals:
    // The tab change handling ran (PageChange).
    void pageChanged();
    // The status bar was brought up to date.
    void statusUpdated();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void FormCreate();
    void applySettings();
    void showOptionTableView();
    void storeSettings();
    void FormShow();
    bool FormCloseQuery();
    void buildMenus();
    void buildCentre();
    void buildStatusBar();
    void followDocuments();
    void localiseComponents();
    void showCentre(QWidget *w);
    // The unsaved work a previous run left behind: offered once the window is up.
    void offerRecovery();

    ActionTable *m_actions = nullptr;
    EditorDisplay *m_display = nullptr;
    DocumentManager *m_docs = nullptr;
    EditingHub *m_editing = nullptr;
    FileCommands *m_files = nullptr;
    HighlightMenu *m_highlightMenu = nullptr;
    WebPages *m_web = nullptr;
    TestView *m_testView = nullptr;
    RunCommands *m_run = nullptr;
    HelpfulProgramsPage *m_helpful = nullptr;
    FavouriteLinksList *m_favouriteLinks = nullptr;
    Toolbars *m_toolbars = nullptr;
    TablePanel *m_table = nullptr;
    QSplitter *m_bottomSplit = nullptr;
    RecoveryWatch *m_recovery = nullptr;
    Workspaces *m_workspaces = nullptr;
    ClipboardWindow *m_clipboard = nullptr;
    ColourPicker *m_picker = nullptr;
    mutable FtpWindow *m_ftp = nullptr;
    std::function<void()> m_makeFtp;
    // The server and user the FTP window starts with (from the old settings record).
    QPair<QString, QString> m_ftpServer;
    std::unique_ptr<FindHost> m_findHost;
    std::unique_ptr<PreviewPaste> m_previewPaste;
    std::unique_ptr<OwnTempFiles> m_tempFiles;
    FindCommands *m_find = nullptr;
    FilePanel *m_filePanel = nullptr;
    FileManagerCommands *m_fileManager = nullptr;
    HelpCommands *m_helpCommands = nullptr;
    std::unique_ptr<CustomColours> m_colours;
    LinkChecker *m_links = nullptr;
    ResultPanel *m_results = nullptr;

    DocTabWidget *Page = nullptr;
    QStackedWidget *m_centre = nullptr;
    QWidget *pelomenu = nullptr;
    QLabel *pHatter = nullptr;
    QWidget *pgBal = nullptr;
    QSplitter *m_split = nullptr;
    QLabel *m_status[4] = {};
    QLabel *m_formatPanel = nullptr;
    QLabel *m_recoveryPanel = nullptr;
    std::optional<int> m_endCode;
    // What the status bar and the edit commands show now.
    struct StatusShown
    {
        const void *editor = nullptr;
        int column = 0, line = 0;
        bool modified = false, overwrite = false, readOnly = false, selection = false;
        bool undo = false, redo = false, paste = false;
        QString identity;
        bool operator==(const StatusShown &o) const;
    };
    std::optional<StatusShown> m_statusShown;
    bool m_statusDirty = true;
    bool m_pageChanging = false;
    TfrmLogo *m_splash = nullptr;
    QWidget *m_optionView = nullptr;
    bool m_shown = false;
    bool m_startMaximised = false;
};

} // namespace kalamo
