#pragma once
#include <QObject>
#include <QString>

class QMenu;

namespace kalamo {

class TfrmMain;

// The commands of the File and Edit menus that act on documents as a whole:
// new, open, save, save as, close, export, read-only, the edit commands of
// the active editor, the reopen menus, and the focus watch that asks about
// files changed by other programs.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    explicit FileCommands(TfrmMain &window);

    // The Open command.
    void mi_open2Execute();
    // Opens a path from a file list or a selected name (pictures go to the
    // picture editor).
    void openPath(const QString &path);
    // The file manager's "new file here" entries (tag 1 ".htm", 2 ".php", else no
    // default extension): asks for a name that does not exist in `folder`,
    // creates the file and opens it.  Empty when cancelled.
    QString newFileInFolder(const QString &folder, int tag);
    // Closes the active tab (Bezár); false when cancelled.
    bool closeActive();
    // Closes every tab (or every one but the active) with the busy panel shown.
    void closeAll(bool keepActive);

    // Recent files: rebuild both reopen menus; the click on one of their entries.
    void UjranyitFrissit();
    void UjranyitBetolt(const QString &entryCaption);
    QMenu *reopenMenu() const { return m_mireopen; }
    QMenu *reopenDropDown() const { return m_pReopen; }

private:
    void connectActions();
    void buildReopenMenus();

    TfrmMain &m_win;
    QString m_openDir;
    QMenu *m_mireopen = nullptr;
    QMenu *m_pReopen = nullptr;
};

} // namespace kalamo
