/*
 * Helpers for web-site folders, file templates and a file's read-only switch, with no panel state
 * of their own. childPath is the gate every name passes: createWebSite, templateNames and the
 * templates panel build paths only through it, so an entry never lies outside its folder. The
 * template readers read only a file's beginning through readOwnFileStart. withReadOnly computes
 * the new bits, and setReadOnlyFile applies them, checks the result and restores the old bits on
 * failure.
 */
#include "dialogs/panels/sitefiles.h"

#include "core/doccodec.h"
#include "core/messages.h"
#include "core/names.h"
#include "platform/programdir.h"
#include "varnel/safefile.h"
#include "varnel/varnel.h"

#include <QDesktopServices>
#include <QUrl>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kalamo {

namespace {
// Every write bit; turning read-only on clears all of them.
constexpr QFileDevice::Permissions kWriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
// The bits a file holds; the "user" ones are what the process may do.
QFileDevice::Permissions fileBits(QFileDevice::Permissions p)
{
    // The user bits are left out so that comparisons between wanted and actual permissions see
    // only what the file itself holds.
    return p & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}
}

// A replaceable global: the panels call it, and tests assign their own function before that.
std::function<void(const QString &)> showFolder = [](const QString &folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
};

QString projectsFolder()
{
    return ProgramDir::path() + QStringLiteral("Projects");
}

QString patternsFolder()
{
    return ProgramDir::path() + QStringLiteral("Patterns");
}

QString childPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !D_ErvenyesFajlNev(name.toUtf8().constData()))
        return {};
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // cleanPath folds "." and ".." parts, so a name that climbs out yields a parent other than
    // dir.
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + name);
    // The name is one entry of the folder, nothing above or below it.
    if (QFileInfo(path).absolutePath() != dir || QFileInfo(path).fileName() != name)
        return {};
    return path;
}

SiteResult createWebSite(const QString &projects, const QString &name)
{
    const QString path = childPath(projects, name);
    if (path.isEmpty())
        return SiteResult::InvalidName;
    // exists() follows links, so a dangling link reports false; the isSymLink test still treats
    // that name as taken.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return SiteResult::Exists;
    // mkpath creates the projects folder first when it is missing; Failed covers either step
    // failing.
    return QDir().mkpath(projects) && QDir(projects).mkdir(name) ? SiteResult::Created : SiteResult::Failed;
}

QStringList templateNames(const QString &patterns)
{
    const QStringList all = QDir(patterns).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
        QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString &n : all) {
        // Names childPath rejects are dropped, so every listed name can later be turned back into
        // a path with childPath.
        if (!childPath(patterns, n).isEmpty())
            names << n;
    }
    return names;
}

QString templatePreview(const QString &text)
{
    return text.left(kTemplatePreviewLength);
}

std::optional<QString> readTemplatePreview(const QString &path, QString *reason)
{
    std::optional<QByteArray> bytes = readOwnFileStart(path, kTemplatePreviewBytes, reason);
    if (!bytes)
        return std::nullopt;
    // A beginning cut inside a UTF-8 character would read as another
    // encoding: the cut character goes.
    if (bytes->size() == kTemplatePreviewBytes && !docIsValidUtf8(*bytes)) {
        // A UTF-8 character is at most four bytes, so at most three trailing bytes can belong to a
        // cut one. If the last character took three bytes and only two were read, cut 1 leaves its
        // lead byte and fails, and cut 2 succeeds and drops both. When no cut helps, the bytes
        // stay unchanged for decodeDocument.
        for (int cut = 1; cut <= 3 && cut < bytes->size(); ++cut)
            if (docIsValidUtf8(bytes->constData(), bytes->size() - cut)) {
                bytes->chop(cut);
                break;
            }
    }
    return templatePreview(QString::fromUtf8(decodeDocument(*bytes).editorBytes));
}

QString templateProblem(const QString &path)
{
    QString reason;
    OwnFileError error = OwnFileError::None;
    // Reading zero bytes only tests whether the file can be opened, without reading its contents.
    if (readOwnFileStart(path, 0, &reason, &error))
        return QString();
    return error == OwnFileError::Missing ? mes(MesNotFoundAt) + QStringLiteral("\r\n") + path : reason;
}

QFileDevice::Permissions withReadOnly(QFileDevice::Permissions old, bool readOnly)
{
    if (readOnly)
        return old & ~kWriteBits;
    // Only the owner's write bit is given back; group and other write bits keep whatever old had.
    return old | QFileDevice::WriteOwner | QFileDevice::WriteUser;
}

bool isReadOnlyFile(const QString &path)
{
    return !QFileInfo(path).permissions().testFlag(QFileDevice::WriteOwner);
}

bool setReadOnlyFile(const QString &path, bool readOnly)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return false;
    const QFileDevice::Permissions old = fileBits(fi.permissions());
    const QFileDevice::Permissions wanted = fileBits(withReadOnly(old, readOnly));
    if (wanted == old)
        return true;
    // The permissions are read back, because setPermissions succeeding does not prove the file now
    // holds exactly the wanted bits.
    if (QFile::setPermissions(path, wanted) && fileBits(QFileInfo(path).permissions()) == wanted)
        return true;
    QFile::setPermissions(path, old);
    return false;
}

} // namespace kalamo
