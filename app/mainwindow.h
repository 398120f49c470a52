#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QSplitter;

namespace kalamo {

struct ColourScheme;
class DocEditor;
class DocPage;
class HighlighterSet;
struct SchemeCopies;
class DocTabWidget;
class TfrmLogo;

// The main window: menus, document tabs, status bar and the start panel.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    QAction *act(const QString &name) const;
    QList<QAction *> allActions() const { return m_actions.values(); }

    // Documents.
    DocEditor *Html() const;
    DocEditor *HtmlP(int index) const;
    DocEditor *Html2() const;
    DocPage *pageAt(int index) const;
    int BevanToltve(const QString &name) const;
    QString HtmlUt() const;
    QString untitledName() const;
    int documentCount() const;
    DocTabWidget *tabs() const { return Page; }
    QString tabCaption(int index) const;

    // Opens `path` as a document, or creates a new one of `kind` when the
    // path is empty; `text` replaces the content when given.  Returns the tab.
    int UjBetolt(const QString &path, QChar kind, const QString &text = QString(), int caret = 0);

    void ToolFalse(int level);
    void PageChange();
    void updateStatus();
    void Focus();
    // Closes the active tab with the save question; false when cancelled.
    bool AblakBezar(bool partOfCloseAll);
    void closeAll(bool keepActive);
    // Saves the active document; false when nothing was saved.
    bool saveActive();
    bool saveActiveAs();
    // The document pop-up menu as it applies now (caller owns it).
    QMenu *createPopHtml();
    void popHtmlPopup(const QPoint &globalPos);

    // Folders of the program directory.
    bool KonyvtarVizsgal(const QString &name);
    bool NewDir(const QString &path);

    // A file handed over by a second start or given on the command line ("path|").
    void handOver(const QString &data);
    void openDroppedFiles(const QStringList &paths);
    void bringToFront();

    // The splash that FormShow advances (none after start-up).
    void setSplash(TfrmLogo *s) { m_splash = s; }

    QLabel *statusPanel(int i) const { return m_status[i]; }
    QWidget *startPanel() const { return pelomenu; }
    QLabel *backgroundPanel() const { return pHatter; }

    // --- opening and saving (docopen.cpp, docsave.cpp, fileactions.cpp, ...) ---
    // A highlighter index 0..6 forced on the next UjBetolt; -1 (default and
    // after each call): decided by the file's type.
    void setForcedHighlighter(int index) { m_forcedHighlighter = index; }
    // Creates a file on disk holding the skeleton of `kind` ("h", "p"; others empty).
    bool UjFile(const QString &path, QChar kind);
    // True when `path` may be created: it does not exist, or the user chose to overwrite it.
    bool Letrehoz(const QString &path);
    // The file a link points to, relative to the active document's folder.
    QString FajlFizikaihely(const QString &link) const;
    // Opens a path from a file list or a selected name (pictures go to the picture editor).
    void openPath(const QString &path);
    // The file manager's "new file here" entries (tag 1 ".htm", 2 ".php", else no
    // default extension): asks for a name that does not exist in `folder`,
    // creates the file and opens it.  Empty when cancelled.
    QString newFileInFolder(const QString &folder, int tag);
    // The Open command; the Save as and export commands.
    void mi_open2Execute();
    bool MentMaskent();
    bool exportActive(int tag);
    // Recent files: rebuild both reopen menus; the click on one of their entries.
    void UjranyitFrissit();
    void UjranyitBetolt(const QString &entryCaption);
    void addRecentFile(const QString &path);
    QMenu *reopenMenu() const { return m_mireopen; }
    QMenu *reopenDropDown() const { return m_pReopen; }
    // Outside changes: snapshot at focus loss, questions at focus return.
    void AppDeactivate();
    void AppActivate();
    // Opens a web address in a browser tab (or with the desktop when option byte 19 is 0).
    int OldaltNyit(QObject *sender, const QString &address, const QString &mode = QString());
    // Hooks run after saving the insert list or the current completion file.
    std::function<void()> onInsertListSaved;
    std::function<void()> onCompletionFileSaved;
    QLabel *formatPanel() const { return m_formatPanel; }
    void updateFormatPanel();

    // --- highlighting (highlightactions.cpp, highlightconfig.cpp) ---
    // Connects the other languages to the shared colour scheme (once).
    void HighLighterfrissit();
    // Applies the highlighter menu's tag to the active document; with
    // `choose` its highlighter is set again from the kind code.
    void HighLightErvenyesit(bool choose);
    // Display configuration of one editor (font, margin, undo limit, colours);
    // with `choose` also its highlighter by its kind code.
    void HtmlConfig(DocEditor *ed, bool choose);
    // Display configuration again for every open editor (after the options
    // dialog, colouring switch, colour changes).
    void HtmlConfigAll();
    // A highlighter menu entry (tag 0..6).
    void mihtmlClick(int tag);
    // The highlighter menu's tag: the current highlighter index (-1 = decide
    // from the file type when opening).
    int highlighterMenuTag() const { return m_highTag; }
    void setHighlighterMenuTag(int tag) { m_highTag = tag; }
    // Gives a new editor its highlighter before its text is loaded
    // (`index` 0..6, anything else: none yet).
    void prepareHighlighter(DocEditor *ed, int index);
    // The highlighters and the stored and working colour copies.
    HighlighterSet &highlighters() const;
    SchemeCopies &schemeCopies() const;
    // The working colours change (the options dialog's colour page): every
    // editor and the tab colours follow.
    void setWorkingScheme(const ColourScheme &scheme);
    // Closing the options dialog: the working colours become the stored ones
    // when accepted, else they return to the stored ones.
    void finishColourEditing(bool accepted);
    // Syntax colouring switch (option row 17).
    bool colouringOn() const;
    // Shows or hides the HTML-only commands and toolbars for highlighter `index`.
    void applyDynamicMenu(int index);

    // --- markup insertion and typing aids (editing/...) ---
    // Inserts text at the insertion target, wrapping a selection; the caret
    // ends `back` characters before the end of the text (CR LF counting two).
    void Beszur(const QString &text, int back);
    // The entry of dialogs and tools: chooses the destination, adds the
    // pending attributes, replaces a selection or calls Beszur.
    void KodBeszur(const QString &text, int back);
    QString KijeloltKod() const;
    // Selects `length` characters from character index `start` in the target.
    void KodKijelol(int start, int length);
    // The word-character test of the typing aids.
    static bool Zaro(QChar c, bool blankCounts);
    // Post-edits the selection of the insertion target (tag attribute editing).
    void UtolagSzerkesztes();
    // Post-edits the selected whole `name` tag of the document editor, or
    // runs the element command for `name` in insert mode.
    void TAGmodosit(const QString &name);
    // Tag attribute editing: element-command interface, colour chooser hook.
    class PostEditor *postEditor() const { return m_postEdit; }
    // Reloads list 1 (the insert list) or list 2 (the abbreviation list).
    void SynBetolt(int list);
    // The insertion core: targets, preview, attribute slot, pending attributes.
    class InsertionCore &insertion() const;
    class EditingHub *editing() const { return m_editing; }
    // Attaches the typing aids to a document editor (once).
    void attachTypingAids(DocEditor *ed);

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
    void FormClose();
    void buildMenus();
    void buildCentre();
    void buildStatusBar();
    void connectActions();
    // Each area of the program connects its own commands.
    void connectFileActions();
    void connectHighlightActions();
    void connectEditingActions();
    void localiseComponents();
    void showCentre(QWidget *w);
    void setupEditor(DocEditor *ed, int caret, QChar kind);
    DocEditor *targetEditor() const;
    void editorStatusChanged();
    void mi_readonlyExecute();
    void aWordWrapExecute();
    void mi_tabvisibleClick();
    void onCurrentChanging();

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_pendingSubmenus;
    DocTabWidget *Page = nullptr;
    QStackedWidget *m_centre = nullptr;
    QWidget *pelomenu = nullptr;
    QLabel *pHatter = nullptr;
    QWidget *pgBal = nullptr;
    QSplitter *m_split = nullptr;
    QLabel *m_status[4] = {};
    QString m_previousDoc;
    QString m_currentDoc;
    TfrmLogo *m_splash = nullptr;
    // --- state of opening and saving ---
    int m_forcedHighlighter = -1;
    QString m_openDir;
    QMenu *m_mireopen = nullptr;
    QMenu *m_pReopen = nullptr;
    QLabel *m_formatPanel = nullptr;
    class OutsideChangeWatch *m_watch = nullptr;
    int m_webTabCount = 0;
    bool m_checkingOutside = false;
    // Writes the editor to `path` (asking to lift a missing write permission);
    // then the bookkeeping of a saved document.
    bool writeDocumentFile(DocEditor *ed, const QString &path);
    void afterSave(DocEditor *ed);

    // --- state of highlighting ---
    int m_highTag = 0;
    class HighlightState *m_highlight = nullptr; // child object

    // --- state of markup insertion and typing aids ---
    class EditingHub *m_editing = nullptr; // child object
    class PostEditor *m_postEdit = nullptr; // child object

    bool m_shown = false;
    bool m_startMaximised = false;
    QStringList m_textList;
    QWidget *m_optionView = nullptr;
    QString m_undoLimit;
    QString m_ftpServer;
    QString m_ftpUser;
    bool m_closing = false;
};

} // namespace kalamo
