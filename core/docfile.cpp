#include "core/docfile.h"

#include "core/format.h"
#include "varnel/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kalamo {

namespace {

void setError(QString *error, const QString &path, const QString &reason, bool writing)
{
    if (!error)
        return;
    if (writing)
        *error = fmt(QStringLiteral("Az állományt nem sikerült menteni:\r\n%s\r\n\r\n%s\r\n\r\n"
                                    "A lemezen lévő állomány nem változott."),
                     {QDir::toNativeSeparators(path), reason});
    else
        *error = fmt(QStringLiteral("Az állományt nem sikerült beolvasni:\r\n%s\r\n\r\n%s"),
                     {QDir::toNativeSeparators(path), reason});
}

} // namespace

bool readWholeFile(const QString &path, QByteArray *out, QString *error)
{
    if (QFileInfo(path).isDir()) {
        setError(error, path, writeFailureText(EISDIR), false);
        return false;
    }
    // Only a regular file (or a link to one) is read, opened without
    // blocking: a FIFO or a device in its place would never end.
    QString reason;
    std::optional<QByteArray> data = readOwnFile(path, kMaxDocumentBytes, &reason);
    if (!data) {
        setError(error, path, reason, false);
        return false;
    }
    *out = std::move(*data);
    return true;
}

QString docWriteTarget(const QString &path, QString *error)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo fi(target);
        if (!fi.isSymLink())
            return target;
        target = fi.symLinkTarget();
        if (target.isEmpty())
            break;
    }
    setError(error, path, QStringLiteral("A szimbolikus hivatkozások láncának nincs vége."), true);
    return {};
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString target = docWriteTarget(path, error);
    if (target.isEmpty())
        return false;

    struct stat st {};
    const bool existed = ::stat(QFile::encodeName(target).constData(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        setError(error, path, writeFailureText(EISDIR), true);
        return false;
    }
    if (existed && !S_ISREG(st.st_mode)) {
        setError(error, path, QStringLiteral("Ez nem közönséges állomány."), true);
        return false;
    }
    if (existed && ::access(QFile::encodeName(target).constData(), W_OK) != 0) {
        setError(error, path,
                 errno == EROFS ? writeFailureText(EROFS) : QStringLiteral("Az állomány írásvédett."), true);
        return false;
    }

    // Every write, the flush to the disk and the close are checked; the new
    // content takes the old one's place only when all of them succeeded.
    AtomicFile f(target);
    if (f.open() && f.write(bytes) && f.commit())
        return true;
    setError(error, path, f.errorString(), true);
    return false;
}

} // namespace kalamo
