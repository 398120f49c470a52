#include "tools/files/filerules.h"

#include "varnel/varnel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kalamo {

namespace {

// The extension of a name: the text after its last dot ("" without one).
QString extensionOf(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

bool maskAccepts(const QString &mask, const QString &fileName, bool isFolder)
{
    if (mask.isEmpty() || mask == QLatin1String("*.*") || isFolder)
        return true;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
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
    while (p.size() > 1 && (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\'))))
        p.chop(1);
    return p;
}

void Favourites::setFolders(const QStringList &folders)
{
    m_folders.clear();
    for (const QString &f : folders)
        if (!f.isEmpty())
            addFolder(f);
}

int Favourites::addFile(const QString &path, long caret)
{
    for (int i = m_files.size() - 1; i >= 0; --i)
        if (m_files[i].file == path)
            m_files.removeAt(i);
    m_files.append(FavouriteFile{path, QString::number(caret)});
    return int(m_files.size()) - 1;
}

int Favourites::addFolder(const QString &path)
{
    const QString folder = withoutTrailingSeparator(path);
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
    if (newName.contains(QLatin1Char('/')) || newName == QLatin1String("..")
        || !D_ErvenyesFajlNev(newName.toUtf8().constData())) {
        r.result = RenameCheck::Invalid;
        return r;
    }
    r.newPath = old.absoluteDir().filePath(newName);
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
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(out.errorString());
    QByteArray buffer;
    while (!in.atEnd()) {
        buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFile::NoError)
            return fail(in.errorString());
        if (out.write(buffer) != buffer.size())
            return fail(out.errorString());
    }
    out.setDirectWriteFallback(false);
    if (!out.commit())
        return fail(out.errorString());
    QFile::setPermissions(target, in.permissions());
    return true;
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
    return !extension.isEmpty() && fileName.toLower().endsWith(extension);
}

} // namespace kalamo
