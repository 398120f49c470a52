#pragma once
// The left panel of the main window: the folder tree ("Könyvtár"), the file
// list ("Állományok") and the favourites ("Kedvencek"), and the commands on
// the active document's file (copy, move, rename, delete, clipboard).  The
// rules it follows (mask, favourites, rename checks) are in filerules.h.
#include "core/actions.h"
#include "core/workspace.h"
#include "tools/files/filerules.h"

#include <QSortFilterProxyModel>
#include <QTabWidget>

#include <functional>

class QAction;
class QActionGroup;
class QComboBox;
class QFileSystemModel;
class QListView;
class QListWidget;
class QMenu;
class QStackedWidget;
class QTreeView;
class QAbstractItemView;
class QKeyEvent;
class QSplitter;
class QTimer;

namespace kalamo {

class DocumentManager;
class EditingHub;
class FilePreviewPane;

// The list's model between the file system and the views: the mask rule
// applied to the entries of the shown folder.
class MaskProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QString mask() const { return m_mask; }
    void setMask(const QString &mask);
    void setRootPath(const QString &path);

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override;

private:
    QString m_mask = QStringLiteral("*.*");
    QString m_root;
};

// Hands the key presses of a view to a function; true from it consumes the key.
class KeyPressFilter : public QObject
{
public:
    KeyPressFilter(QObject *parent, std::function<bool(QKeyEvent *)> handle)
        : QObject(parent)
        , m_handle(std::move(handle))
    {
    }
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    std::function<bool(QKeyEvent *)> m_handle;
};

const QList<ActionDef> &fileBrowserActionDefs();

class FilePanel : public QTabWidget
{
    Q_OBJECT
public:
    // The pages in tab order.
    enum Page { PageDirs = 0, PageFiles = 1, PageFavourites = 2 };

    FilePanel(DocumentManager &docs, EditingHub &editing, ActionTable &actions, QWidget *parent);
    void connectActions();

    // --- the file list ---
    QString listRoot() const { return m_root; }
    // Shows `folder` in the list (an existing folder; false otherwise).
    bool showFolder(const QString &folder);
    // The full path of the selected entry, or the root when none is selected.
    QString selectedPath() const;
    // Selects the entry of `path` in the list (once the folder is read).
    void selectInList(const QString &path);
    QAbstractItemView *fileList() const;
    QTreeView *folderTree() const { return m_tree; }
    // The filter menu's choice (index into fileFilterCaptions()) and the list's view (0..3).
    void chooseFilter(int index);
    int filterIndex() const { return m_filterIndex; }
    void chooseView(int index);
    int viewIndex() const { return m_viewIndex; }
    bool pinned() const;
    // Opens the entry as a document (a picture in the desktop's program);
    // false for a folder or a missing file.
    bool openEntry(const QString &path);

    // The folder the document tab shows: the active document's folder, or
    // the Projects folder without a file-backed document.
    QString previewFolder() const;
    // BalFrissit: re-reads the list when it shows the preview folder.
    void BalFrissit(bool follow = true);
    void refresh();

    // New file and new folder in the list's root (commands mi_newfile, mi_newdir).
    void newFile(const QString &folder, bool refreshAfter = true);
    void newFolder(const QString &folder);

    // --- the file preview pane under the list (mi_preview) ---
    FilePreviewPane *previewPane() const { return m_preview; }
    bool previewShown() const;
    // Shows or hides the pane at its remembered height.
    void setPreviewShown(bool on);
    // The pane's height: the current one while shown, else the remembered one.
    int previewHeight() const;
    // Previews the selected entry when it is an existing file and the pane is
    // on; a vanished file refreshes the list instead.
    void previewSelected();

    // --- favourites ---
    Favourites &favourites() { return m_favs; }
    // A file becomes a favourite file with the caret offset, a folder a favourite folder.
    bool addFavourite(const QString &path, long caret = 0);
    void rebuildFavourites();
    // Opens the favourite file or folder of the row (with the missing-entry question).
    void openFavouriteFile(int row);
    void openFavouriteFolder(int row);
    QListWidget *favouriteFiles() const { return m_favFiles; }
    QListWidget *favouriteFolders() const { return m_favFolders; }
    // The favourite folders menu (favourites of the folder page and the file manager).
    // `current` is the location the add item offers; `chosen` gets the chosen folder.
    void fillFavouritesMenu(QMenu *menu, const QString &current, const std::function<void(const QString &)> &chosen);

    // --- the active document's file ---
    void copyDocument(bool move);
    void renameDocument();
    void deleteDocument();
    void copyDocumentToClipboard();
    // Asks for the new name of `oldPath` (the rename box) and checks it; an
    // invalid name is reported here.
    static RenameCheck askRename(const QString &oldPath, const QString &tabCaption);
    // A file renamed elsewhere: its open document follows it.
    void documentRenamed(const QString &oldPath, const QString &newPath);

    // Section Left of the workspace (visibility, page, width, filters, view, pin).
    WorkspaceSection workspaceSection();
    // The values kept in the configuration file, at exit.
    void storeSettings() const;

signals:
    // A path for the status bar's third panel.
    void statusText(const QString &text);
    // The panel was shown or hidden through mi_leftbar.
    void shownChanged(bool shown);

private:
    QWidget *buildDirsPage();
    QWidget *buildFilesPage();
    QWidget *buildFavouritesPage();
    void setPanelVisible(bool on);
    void followActiveDocument();
    void applyTreeFilter();
    void listActivated(const QModelIndex &index);
    void updateListMenu();
    QString pathOf(const QModelIndex &proxyIndex) const;
    void afterDocumentPathChange(int tab, const QString &oldPath, const QString &newPath);
    QWidget *buildPreview(QWidget *page);
    void placePreview();

    DocumentManager &m_docs;
    EditingHub &m_editing;
    ActionTable &m_actions;
    Favourites m_favs;

    QComboBox *m_drive = nullptr;
    QFileSystemModel *m_treeModel = nullptr;
    QTreeView *m_tree = nullptr;
    QAction *m_filterDirs = nullptr;
    QAction *m_filterFiles = nullptr;
    QAction *m_filterHidden = nullptr;

    QFileSystemModel *m_listModel = nullptr;
    MaskProxy *m_proxy = nullptr;
    QStackedWidget *m_views = nullptr;
    QTreeView *m_details = nullptr;
    QListView *m_icons = nullptr;
    QMenu *m_filterMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_listMenu = nullptr;
    QActionGroup *m_filterGroup = nullptr;
    QActionGroup *m_viewGroup = nullptr;
    QString m_root;
    QString m_pendingSelect;
    int m_filterIndex = 0;
    int m_viewIndex = 3;
    int m_previewSize = 0; // the pane's remembered height (0: not yet chosen)
    QSplitter *m_previewSplit = nullptr;
    FilePreviewPane *m_preview = nullptr;
    QTimer *m_previewTimer = nullptr;
    bool m_previewHeightPending = false;

    QListWidget *m_favFiles = nullptr;
    QListWidget *m_favFolders = nullptr;
};

} // namespace kalamo
