#pragma once
// The two-pane file manager ("Állománykezelő", the tab pcommander): two
// folders side by side with their history boxes; opening marked files,
// copying, moving and deleting between the panes (FileJob), new file,
// rename, select by type, pane sync and swap, the Projects folder and the
// favourite folders.
#include "core/actions.h"
#include "tools/commander/filejob.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QMenu;
class QPushButton;
class QToolBar;
class QTreeView;

namespace kalamo {

class DocumentManager;
class FilePanel;

const QList<ActionDef> &fileManagerActionDefs();

// One pane: the history box, its toolbar and the list.
class CommanderPane : public QWidget
{
    Q_OBJECT
public:
    CommanderPane(int number, QWidget *parent);
    int number() const { return m_number; }
    QString folder() const { return m_folder; }
    // Shows an existing folder; false (and nothing changes) otherwise.
    bool showFolder(const QString &folder, bool addToHistory = true);
    // The full paths of the marked entries, in list order.
    QStringList markedPaths() const;
    // Marks every file with the extension (see selectionExtension); an empty
    // one unmarks all.  Folders are never marked.  Returns the number marked.
    int markByType(const QString &extension);
    void markPaths(const QStringList &paths);
    // Selects the entry of `path` (once the folder is read).
    void selectPath(const QString &path);
    void refresh();
    QTreeView *list() const { return m_list; }
    QComboBox *history() const { return m_history; }
    QToolBar *toolbar() const { return m_bar; }
    void setActiveLook(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

signals:
    void entered(int number);
    void openRequested(int number);
    void deleteRequested(int number, bool permanent);
    void folderShown(const QString &folder);

private:
    int m_number;
    QString m_folder;
    QString m_pendingSelect;
    QComboBox *m_history = nullptr;
    QToolBar *m_bar = nullptr;
    QTreeView *m_list = nullptr;
    QFileSystemModel *m_model = nullptr;
};

class FileCommander : public QWidget
{
    Q_OBJECT
public:
    FileCommander(DocumentManager &docs, FilePanel &files, QWidget *parent = nullptr);

    CommanderPane *pane(int number) const { return number == 2 ? m_right : m_left; }
    int activePane() const { return m_active; }
    void setActivePane(int number);
    CommanderPane *other() const { return pane(m_active == 1 ? 2 : 1); }

    // Shows a folder in a pane; a missing one gives the message and changes nothing.
    bool showFolder(int number, const QString &folder);
    // Opens the marked files of the active pane as documents (with Shift: in the desktop's program).
    int openMarked(bool external = false);
    // Copies or moves the marked entries of the active pane into the other pane's folder.
    void transfer(FileJob::Mode mode);
    // Deletes the marked entries of the active pane: to the trash, or for good.
    void deleteMarked(bool permanent);
    // Renames the first marked entry of the active pane within its folder.
    void renameMarked();
    void newFile();
    void selectByType();
    void syncPanes();
    void swapPanes();
    void showProjects(int number);

    // The failures of the last operation, as reported (tests read them).
    QStringList lastFailures() const { return m_lastFailures; }

private:
    CommanderPane *buildPane(int number);

    DocumentManager &m_docs;
    FilePanel &m_files;
    CommanderPane *m_left = nullptr;
    CommanderPane *m_right = nullptr;
    int m_active = 1;
    QStringList m_lastFailures;
};

// The file manager's commands: creates the tab when first asked for and
// brings it forward afterwards.
class FileManagerCommands : public QObject
{
    Q_OBJECT
public:
    FileManagerCommands(DocumentManager &docs, FilePanel &files, ActionTable &actions, QObject *parent = nullptr);
    // Opens the file manager; `pane` 1 or 2 selects the active document there.
    FileCommander *open(int pane = 0);
    FileCommander *commander() const { return m_commander; }

private:
    DocumentManager &m_docs;
    FilePanel &m_files;
    QPointer<FileCommander> m_commander;
    QString m_folders[2];
};

} // namespace kalamo
