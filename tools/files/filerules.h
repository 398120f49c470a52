#pragma once
// The rules of the file browser panel and the file manager as plain code:
// which entries a list shows under a mask, the file-type filters, the
// favourites, and the checks before a file is renamed or moved.
#include "core/settings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kalamo {

// The list's mask rule: an empty mask or "*.*" shows everything; otherwise
// folders always, and a file only when its extension equals the mask's,
// compared without regard to case ("*.htm" does not show ".html").
bool maskAccepts(const QString &mask, const QString &fileName, bool isFolder);

// The entries of the file-type filter menu, in menu order ("*.*", "HTM", ...).
const QStringList &fileFilterCaptions();
// The mask of a filter entry: "*.*" stays, others "*." + the caption in lower case.
QString maskOfFilter(const QString &caption);

// The favourites: files with the caret offset they were added with, and folders.
class Favourites
{
public:
    const QList<FavouriteFile> &files() const { return m_files; }
    const QStringList &folders() const { return m_folders; }
    void setFiles(const QList<FavouriteFile> &files) { m_files = files; }
    void setFolders(const QStringList &folders);

    // A file already there is removed first: the path becomes the last entry
    // with the newer offset.  Returns its row.
    int addFile(const QString &path, long caret);
    // The trailing separators are removed; an equal entry is removed first.
    int addFolder(const QString &path);
    void removeFile(int row);
    void removeFolder(int row);

    // The row to select after removing `removed` from a list now `count` long.
    static int rowAfterRemoval(int removed, int count);
    // A folder as the list shows it: its last path part, or the whole path.
    static QString folderCaption(const QString &folder, bool fullPath);
    static QString fileCaption(const QString &file, bool fullPath);
    // A folder without its trailing separators ("/" stays "/").
    static QString withoutTrailingSeparator(const QString &path);

private:
    QList<FavouriteFile> m_files;
    QStringList m_folders;
};

// Renaming a file within its folder.
struct RenameCheck
{
    enum Result {
        Unchanged, // empty or the same name: nothing to do
        Invalid,   // not a valid file name (a separator would move the file elsewhere)
        Exists,    // a file of that name is already there
        Ok,
    };
    Result result = Unchanged;
    QString newPath;
};
RenameCheck checkRename(const QString &oldPath, const QString &newName);

// Moves `source` onto `target`, replacing a file there only after the source
// was carried over completely: one rename on the same file system, else a
// copy to a temporary name beside the target, renamed over it, and then the
// source removed.  A failure leaves both files as they were; false with the
// reason in `error`.
bool moveReplacing(const QString &source, const QString &target, QString *error = nullptr);

// Copies `source` onto `target` through a temporary file beside the target
// that takes the target's name only when complete.
bool copyReplacing(const QString &source, const QString &target, QString *error = nullptr);

// Moves a file or folder into the desktop's trash (the home trash for the
// home's file system, the volume's own trash folder for others).  When no
// trash folder can be had, nothing is moved and false is returned with the
// reason; the item is never deleted in its place.
bool moveToTrash(const QString &path, QString *error = nullptr);
// The trash folder (with files/ and info/) for an item, created when
// missing; empty when there is none.
QString trashFolderFor(const QString &path);

// The extension typed for "select by type": "" (unmark all) or "." + the
// text in lower case ("html", ".HTML" -> ".html").
QString selectionExtension(const QString &typed);
// Whether a file name has that extension (lower-case comparison).
bool hasSelectionExtension(const QString &fileName, const QString &extension);

} // namespace kalamo
