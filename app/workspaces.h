#pragma once
// The workspaces of the main window: what a save takes from the window (the
// tabs, the toolbars, the active tab), what a load gives back to it, the
// start-up workspace written at exit and read at start-up, and the sections
// the tools register (sections()).
#include "core/workspace.h"

#include <QObject>

#include <functional>

class QMainWindow;
class QMenu;
class QToolBar;

namespace kalamo {

class ActionTable;
class DocumentManager;
class TfBeker;
struct WorkspaceResets;
class Toolbars;
class WebPages;

class Workspaces : public QObject
{
    Q_OBJECT
public:
    Workspaces(QMainWindow &window, DocumentManager &docs, Toolbars &toolbars, WebPages &web, QObject *parent);
    ~Workspaces() override;

    // Where the tools register their sections.
    WorkspaceSections &sections() { return m_sections; }
    WorkspaceStore &store() { return m_store; }
    // The name of the workspace last loaded or saved in this run ("Indítási
    // munkakörnyezet" for the start-up one), or empty.
    QString current() const { return m_current; }

    // The window's state as a save writes it.
    WorkspaceSnapshot snapshot() const;
    QList<ToolbarPlace> toolbarPlaces() const;
    // Puts the toolbars where a workspace had them: the default layout first,
    // then each named one on its dock in its order, floating ones pulled back
    // onto the screen, hidden ones hidden.
    void applyToolbarPlaces(const QMap<int, ToolbarPlace> &places);

    // SaveSpace: writes the workspace `name` (see WorkspaceStore::save); the
    // boxes tell what went wrong.  True when written.
    bool SaveSpace(const QString &name, const WorkspaceFlags &flags, const QString &oldName);
    // LoadSpace: reads the workspace `name`.  Unless at start-up, every
    // document is closed first; when the user keeps one open (cancels a save
    // question), nothing is loaded.  False when nothing was loaded.
    bool LoadSpace(const QString &name, bool atStartup, bool keep = false);
    // The workspace pop-up menu (pMunkaBe): refresh, the keep flag, then one
    // entry per workspace (the current one checked); a click loads it.
    // The caller owns the menu.
    QMenu *createPopupMenu(QWidget *parent);
    bool keepFlag() const { return m_keep; }
    // Fills the workspace pop-up menu anew (SpaceBeolvas).
    void fillPopupMenu(QMenu *menu);
    // The load and save commands.
    void connectActions(ActionTable &actions);
    // Asks for the name (the current one offered) and saves with every option.
    void askAndSave();
    // The save and load panels of the dialog host; the load and save commands
    // open them from now on.  `resetColours` gives the custom colours their
    // empty slots back ("Alapérték").
    void connectPanels(TfBeker &host, ActionTable &actions, std::function<void()> resetColours);
    void openSavePanel();
    void openLoadPanel();
    // "Alapérték" of the save panel.
    void resetToDefaults(const WorkspaceResets &r);
    // The workspace toolbar's load item gets its drop-down menu.
    void attachToolbarMenu(ActionTable &actions);

    // The active tab a start-up load asked for (-1: none).
    int pendingActive() const { return m_pendingActive; }

signals:
    // The current workspace name changed, or the list of workspaces.
    void listChanged();

private:
    QMainWindow &m_win;
    DocumentManager &m_docs;
    Toolbars &m_toolbars;
    WebPages &m_web;
    WorkspaceSections m_sections;
    WorkspaceStore m_store;
    QString m_current;
    int m_pendingActive = -1;
    bool m_keep = false;
    TfBeker *m_host = nullptr;
    std::function<void()> m_resetColours;
};

} // namespace kalamo
