/*
 * Implements the file panel's rules: mask filtering by extension, the filter menu's masks, the
 * favourites lists, rename checks, replacing moves and copies, and moving items into the desktop
 * trash. Favourites keeps two lists where re-adding an entry moves it to the end, so each path
 * appears once. moveReplacing tries a single rename and falls back to copyReplacing plus removing
 * the source only when the rename fails across file systems. moveToTrash asks trashFolderFor for a
 * folder, which goes through usableTrash to create and check files/ and info/, then writes the
 * info record before renaming the item into files/.
 */
#include "varnel/safefile.h"
#include "tools/files/filerules.h"

#include "varnel/varnel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace kalamo {

namespace {

// The extension of a name: the text after its last dot ("" without one).
QString extensionOf(const QString &name)
{
    // Only the last dot counts: "a.tar.gz" gives "gz", and the mask "*.htm" gives "htm".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

bool maskAccepts(const QString &mask, const QString &fileName, bool isFolder)
{
    // Folders pass every mask so the user can still walk into them.
    if (mask.isEmpty() || mask == QLatin1String("*.*") || isFolder)
        return true;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A name without a dot has no extension to compare, so any mask other than the catch-all hides
    // it.
    if (dot < 0)
        return false;
    return extensionOf(fileName).compare(extensionOf(mask), Qt::CaseInsensitive) == 0;
}

const QStringList &fileFilterCaptions()
{
    static const QStringList captions{
        QStringLiteral("*.*"), QStringLiteral("HTM"), QStringLiteral("HTML"), QStringLiteral("PNG"),
        QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("GIF"), QStringLiteral("BMP"),
        QStringLiteral("ICO"), QStringLiteral("EMF"), QStringLiteral("WMF"), QStringLiteral("JS"),
        QStringLiteral("PHP"), QStringLiteral("PHP3"), QStringLiteral("PHTML"), QStringLiteral("INC"),
        QStringLiteral("CSS"), QStringLiteral("XML"), QStringLiteral("JAVA"), QStringLiteral("TXT")};
    return captions;
}

QString maskOfFilter(const QString &caption)
{
    if (caption == QLatin1String("*.*"))
        return caption;
    return QStringLiteral("*.") + caption.toLower();
}

// --- favourites ---

QString Favourites::withoutTrailingSeparator(const QString &path)
{
    QString p = path;
    // The size > 1 bound keeps a lone root: "/" stays "/", while "/srv/www//" becomes "/srv/www".
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return p;
}

void Favourites::setFolders(const QStringList &folders)
{
    m_folders.clear();
    // Empty strings are skipped and the rest go through addFolder, so separators are trimmed and
    // duplicates collapse to one entry.
    for (const QString &f : folders)
        if (!f.isEmpty())
            addFolder(f);
}

int Favourites::addFile(const QString &path, long caret)
{
    // Walks backwards so removeAt does not shift entries not yet checked; every earlier copy of
    // the path goes.
    for (int i = m_files.size() - 1; i >= 0; --i)
        if (m_files[i].file == path)
            m_files.removeAt(i);
    m_files.append(FavouriteFile{path, QString::number(caret)});
    return int(m_files.size()) - 1;
}

int Favourites::addFolder(const QString &path)
{
    const QString folder = withoutTrailingSeparator(path);
    // Removing then appending moves a re-added folder to the end instead of listing it twice; the
    // trimmed form is compared, so "/a/" and "/a" are one entry.
    m_folders.removeAll(folder);
    m_folders.append(folder);
    return int(m_folders.size()) - 1;
}

void Favourites::removeFile(int row)
{
    if (row >= 0 && row < m_files.size())
        m_files.removeAt(row);
}

void Favourites::removeFolder(int row)
{
    if (row >= 0 && row < m_folders.size())
        m_folders.removeAt(row);
}

int Favourites::rowAfterRemoval(int removed, int count)
{
    if (count <= 0)
        return -1;
    // Keeps the same row unless it was the last: removing row 4 of five leaves count 4 and selects
    // row 3; an emptied list gives -1.
    return qMin(removed, count - 1);
}

QString Favourites::folderCaption(const QString &folder, bool fullPath)
{
    if (fullPath)
        return folder;
    const int sep = qMax(folder.lastIndexOf(QLatin1Char('/')), folder.lastIndexOf(QLatin1Char('\\')));
    const QString last = folder.mid(sep + 1);
    return last.isEmpty() ? folder : last;
}

QString Favourites::fileCaption(const QString &file, bool fullPath)
{
    return fullPath ? file : QFileInfo(file).fileName();
}

// --- renaming and moving ---

RenameCheck checkRename(const QString &oldPath, const QString &newName)
{
    RenameCheck r;
    const QFileInfo old(oldPath);
    if (newName.isEmpty() || newName == old.fileName())
        return r;
    // A slash or ".." would take the file out of its folder; any other name is checked by
    // D_ErvenyesFajlNev as UTF-8.
    if (newName.contains(QLatin1Char('/')) || newName == QLatin1String("..")
        || !D_ErvenyesFajlNev(newName.toUtf8().constData())) {
        r.result = RenameCheck::Invalid;
        return r;
    }
    r.newPath = old.absoluteDir().filePath(newName);
    // A dangling symbolic link fails QFileInfo::exists but still occupies the name, so it also
    // counts as Exists.
    r.result = QFileInfo::exists(r.newPath) || QFileInfo(r.newPath).isSymLink() ? RenameCheck::Exists : RenameCheck::Ok;
    return r;
}

bool moveReplacing(const QString &source, const QString &target, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("A forrás nem létezik: %1").arg(source));
    // canonicalFilePath resolves links, so two paths to one file are refused; for a missing target
    // it is empty and cannot equal the existing source's.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return fail(QStringLiteral("A forrás és a cél ugyanaz az állomány."));
    // On one file system the rename replaces the target in one step.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    if (errno != EXDEV)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Across file systems: the whole copy first, then it takes the target's place.
    if (!copyReplacing(source, target, error))
        return false;
    if (!QFile::remove(source))
        return fail(QStringLiteral("A forrás nem törölhető: %1").arg(source));
    return true;
}

bool copyReplacing(const QString &source, const QString &target, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // Output goes through AtomicFile, which takes the target's name only on commit; every early
    // return skips commit and leaves the old target.
    AtomicFile out(target);
    if (!out.open())
        return fail(out.errorString());
    QByteArray buffer;
    while (!in.atEnd()) {
        // Reads 1 MiB chunks so a big file never sits whole in memory; an empty read is an error
        // only when the file reports one.
        buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFile::NoError)
            return fail(in.errorString());
        if (!out.write(buffer))
            return fail(out.errorString());
    }
    if (!out.commit())
        return fail(out.errorString());
    QFile::setPermissions(target, in.permissions());
    return true;
}

// --- the trash ---

namespace {

bool isOwnPrivateFolder(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isDir() && !fi.isSymLink() && fi.ownerId() == ::getuid();
}

// `folder` with files/ and info/ in it, made when missing; empty when that fails.
QString usableTrash(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute())
        return QString();
    const QFileInfo fi(folder);
    if (fi.exists() && (!fi.isDir() || fi.isSymLink()))
        return QString();
    if (!fi.exists()) {
        // The parent must be there already: no folders are made up on the way.
        if (!QFileInfo(fi.absolutePath()).isDir() || !QDir().mkdir(folder))
            return QString();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Both subfolders are made when missing, and each must be a real folder, not a link, owned by
    // this user.
    for (const char *sub : {"files", "info"}) {
        const QString p = folder + QLatin1Char('/') + QLatin1String(sub);
        if (!QFileInfo(p).isDir() && !QDir().mkdir(p))
            return QString();
        if (!isOwnPrivateFolder(p))
            return QString();
    }
    // The trash folder itself is checked last, so one that already existed must also pass the
    // owner test.
    return isOwnPrivateFolder(folder) ? folder : QString();
}

QString dataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QFileInfo(xdg).isAbsolute())
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

} // namespace

QString trashFolderFor(const QString &path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    const QStorageInfo source(QFileInfo(abs).absolutePath());
    const QStorageInfo home(dataHome());
    // The home trash is used when the item shares a volume with the data folder or the home
    // folder, or when either volume cannot be determined.
    if (!source.isValid() || !home.isValid() || source.rootPath() == home.rootPath()
        || QStorageInfo(QDir::homePath()).rootPath() == source.rootPath())
        return usableTrash(dataHome() + QStringLiteral("/Trash"));
    // Another volume: its shared trash ($top/.Trash/$uid, sticky) or its own ($top/.Trash-$uid).
    const QString top = source.rootPath();
    const QString uid = QString::number(::getuid());
    const QFileInfo shared(top + QStringLiteral("/.Trash"));
    struct stat st;
    // The shared .Trash counts only as a real folder with the sticky bit set; stat supplies the
    // mode bits QFileInfo does not show.
    if (shared.isDir() && !shared.isSymLink() && ::stat(QFile::encodeName(shared.filePath()).constData(), &st) == 0
        && (st.st_mode & S_ISVTX)) {
        const QString t = usableTrash(shared.filePath() + QLatin1Char('/') + uid);
        if (!t.isEmpty())
            return t;
    }
    return usableTrash(top + QStringLiteral("/.Trash-") + uid);
}

bool moveToTrash(const QString &path, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo fi(path);
    if (!fi.exists() && !fi.isSymLink())
        return fail(QStringLiteral("nem létezik"));
    const QString trash = trashFolderFor(path);
    if (trash.isEmpty())
        return fail(QStringLiteral("nincs használható Lomtár"));
    const QString abs = QDir::cleanPath(fi.absoluteFilePath());
    // A free name: the info file is made exclusively, so two moves never share one.
    const QString base = fi.fileName();
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1.%2").arg(base).arg(n);
        const QString info = trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
        const QString target = trash + QStringLiteral("/files/") + name;
        // A name taken in files/ is skipped, as is one whose info file already exists, since the
        // NewOnly open then fails.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        QFile f(info);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(abs, "/")
                                + "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n";
        const bool written = f.write(text) == text.size();
        f.close();
        // The info file is complete before the rename, so the item never sits in files/ without
        // its record.
        if (written && std::rename(QFile::encodeName(abs).constData(), QFile::encodeName(target).constData()) == 0)
            return true;
        const QString why = written ? QString::fromLocal8Bit(std::strerror(errno)) : f.errorString();
        // The unused info file is removed and no later name is tried: one failed rename ends the
        // move.
        QFile::remove(info);
        return fail(why);
    }
    return fail(QStringLiteral("nincs szabad név a Lomtárban"));
}

QString selectionExtension(const QString &typed)
{
    QString t = typed.trimmed();
    if (t.isEmpty())
        return QString();
    if (!t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('.'));
    return t.toLower();
}

bool hasSelectionExtension(const QString &fileName, const QString &extension)
{
    // Only fileName is lowered, so "INDEX.HTML" matches ".html"; the extension must already be
    // lower case, as selectionExtension makes it.
    return !extension.isEmpty() && fileName.toLower().endsWith(extension);
}

} // namespace kalamo
