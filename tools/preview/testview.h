#pragma once
#include "core/actions.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QTableWidget;
class QTimer;

namespace kalamo {

class Browser;
struct ElementInfo;
class DocEditor;
class DocPage;
class DocumentManager;
class OwnTempFiles;
class ResultPanel;
class TablePanel;

// The preview commands.
const QList<ActionDef> &previewActionDefs();

// The test view (F9) of the active document tab and the table preview, the
// live preview, and the browser menu (pBongeszo) of every browser in a tab:
// loading captions, navigation, find, zoom, design-mode editing, source
// view, element properties, saving the page as a document.
class TestView : public QObject
{
    Q_OBJECT
public:
    // `tempFiles` lists the temporary files the views make (may be null).
    TestView(DocumentManager &docs, ActionTable &actions, TablePanel *table, OwnTempFiles *tempFiles,
             QObject *parent);
    // Takes the stored switches (the live view) after the settings were read.
    void applySettings();
    ~TestView() override;

    // mi_testExecute: switches the active tab's view on or off.
    void mi_testExecute();
    // Whether the tab of `page` shows its test view.
    bool inView(const DocPage *page) const;
    // Whether the tab of `page` shows the live view beside its editor.
    bool isLive(const DocPage *page) const;
    // Whether that view shows the table builder's table.
    bool showsTable(const DocPage *page) const;
    // The temporary file the view of `page` shows (empty when it shows the saved file).
    QString tempFile(const DocPage *page) const;
    QMenu *browserMenu() const { return pBongeszo; }
    // The element inspector's grid: the result panel's while the inspector
    // fills it (without a result panel, a small tool window of its own, made
    // when the mode is first switched on).
    QTableWidget *inspectorGrid() const;
    // The result panel the inspector shares with the link checker.
    void setResultPanel(ResultPanel *panel);
    // The browser shown on the active tab (test view or browser tab), or nullptr.
    Browser *activeBrowser() const;
    // The zoom level (percent) applied to every page that finishes loading.
    int zoomPercent() const { return m_zoom; }
    void setZoomPercent(int percent);
    // Reads the shown page back as HTML (live page or engine source).
    static void WB_GetHTMLCode(Browser *b, bool live, std::function<void(bool, const QString &)> done);
    // Replaces the document's text with `html` as one undoable step after the
    // user confirmed it; only for HTML documents.
    static bool takeOverPage(DocEditor *ed, const QString &html);
    // The file that shows the document of `page` by the creation method: the
    // saved file as it is, or the editor's text in the view's own temporary
    // file (asking to save or saving first when the method says so).  False
    // when the user declined or writing failed (the failure is reported).
    bool documentTarget(DocPage *page, DocEditor *ed, QString *target);
    // Writes the editor's text (or `ownBytes`, a ".htm" page) into the tab's
    // own temporary file, made unique in the preview folder.
    bool writePreview(DocPage *page, DocEditor *ed, const QByteArray *ownBytes, QString *target);

    // The active tab's browser shows an idle page in design mode.
    bool designModeActive() const;
    // Switches the active browser's design mode as "Szerkesztés" does.
    void setDesignMode(bool on);

signals:
    // A view finished loading (after the end-of-load work).
    void viewLoaded(DocPage *page, bool ok);
    // A browser went into design mode or left it; the window's commands follow.
    void designModeChanged(bool on);

private:
    void switchOn(DocPage *page, DocEditor *ed, bool live);
    void switchOff(DocPage *page);
    // Switches the view of `page` off, offering the edits of a page in
    // design mode to the document first.
    void leaveView(DocPage *page);
    // The live view follows its switch: on, the active document shows it
    // beside the editor; off, every live view gives way to its editor.
    void followLive();
    // The temporary file of a view is removed and no longer listed.
    void dropTemp(const QString &path);
    void tablePreview(DocPage *page, DocEditor *ed, bool on);
    void showBrowser(DocPage *page, Browser *b, const QUrl &url, const QString &hint);
    void watchBrowser(Browser *b);
    void loaded(Browser *b, bool ok);
    void liveRefresh(DocPage *page);
    void buildMenu();
    void popupMenu(Browser *b, const QPoint &globalPos);
    void exitView();
    void search(bool again);
    void toggleDesignMode(bool on);
    // The mode button of a browser tab shows the browser's mode.
    void showMode(Browser *b);
    void elementProperties();
    void copyElement(bool cut);
    void toggleSource(bool show);
    void savePage();
    QWidget *activeTabPage() const;
    // The document tab page (or browser tab) a browser lives on.
    QWidget *tabPageOf(QWidget *w) const;
    void setInspecting(bool on);
    void showElement(const ElementInfo &e);
    void fillInspectorPanel();

    DocumentManager &m_docs;
    ActionTable &m_actions;
    QPointer<TablePanel> m_table;
    OwnTempFiles *m_tempFiles = nullptr;
    QMenu *pBongeszo = nullptr;
    QTableWidget *m_grid = nullptr;
    QPointer<ResultPanel> m_results;
    bool m_inspecting = false;
    QHash<const DocPage *, QString> m_temp; // the temporary file of each view
    QHash<const DocPage *, QTimer *> m_liveTimers;
    int m_zoom = 100;
    QString m_lastSearch;
    // The left panel was hidden for a view and comes back when the view goes off.
    bool m_leftHiddenForView = false;
    void leftPanelForView(bool on);
};

} // namespace kalamo
