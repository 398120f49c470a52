#include "varnel/safefile.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// This file is also compiled into the service library (varnel): Qt Core and
// POSIX only.

namespace kalamo {

namespace {

struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::optional<QByteArray> refuse(OwnFileError kind, const QString &shown, qint64 limit, int err,
                                 QString *reason, OwnFileError *error)
{
    if (error)
        *error = kind;
    if (reason)
        *reason = ownFileReason(kind, shown, limit, err);
    return std::nullopt;
}

} // namespace

QString systemErrorText(int e)
{
    switch (e) {
    case 0:
        return QString();
    case EACCES:
    case EPERM:
        return QStringLiteral("nincs hozzá jogosultság");
    case ENOENT:
        return QStringLiteral("nem található");
    case ENOTDIR:
        return QStringLiteral("az útvonal egy része nem könyvtár");
    case EISDIR:
        return QStringLiteral("könyvtár");
    case ELOOP:
        return QStringLiteral("túl sok egymásra mutató szimbolikus hivatkozás");
    case ENAMETOOLONG:
        return QStringLiteral("túl hosszú név");
    case ENOSPC:
        return QStringLiteral("betelt a lemez");
    case EDQUOT:
        return QStringLiteral("elfogyott a felhasználó lemezkvótája");
    case EROFS:
        return QStringLiteral("csak olvasható fájlrendszer");
    case EIO:
        return QStringLiteral("be- és kiviteli hiba");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("túl sok megnyitott állomány");
    case ENOMEM:
        return QStringLiteral("elfogyott a memória");
    default:
        return QStringLiteral("rendszerhiba %1").arg(e);
    }
}

int writeFailureErrno(const QString &path, qint64 bytes, int captured)
{
    switch (captured) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENAMETOOLONG:
    case EFBIG:
    case EIO:
    case ENOTDIR:
        return captured;
    default:
        break;
    }
    const QByteArray p = QFile::encodeName(path);
    if (p.isEmpty())
        return 0;
    const qsizetype slash = p.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : p.left(slash);
    const QByteArray name = slash < 0 ? p : p.mid(slash + 1);
    if (p.size() >= PATH_MAX)
        return ENAMETOOLONG;
    long nameMax = ::pathconf(dir.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (name.size() > nameMax)
        return ENAMETOOLONG;
    struct stat st {};
    const bool exists = ::stat(p.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return EISDIR;
    if (::stat(dir.constData(), &st) != 0)
        return errno == ENOTDIR || errno == ENOENT ? errno : 0;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    struct statvfs vfs {};
    if (::statvfs(dir.constData(), &vfs) == 0) {
        if (vfs.f_flag & ST_RDONLY)
            return EROFS;
        // The new content goes to a temporary file beside the old one.
        if (qint64(vfs.f_bavail) * qint64(vfs.f_frsize) < bytes)
            return ENOSPC;
    }
    if (::access(dir.constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        return errno;
    if (exists && ::access(p.constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        return errno;
    return 0;
}

QString writeFailureText(int e)
{
    switch (e) {
    case ENOSPC:
        return QStringLiteral("Betelt a lemez: nincs elég szabad hely az állomány számára.");
    case EDQUOT:
        return QStringLiteral("Elfogyott a lemezkvótád: a lemezre nem írhatsz több adatot.");
    case EROFS:
        return QStringLiteral("A lemez (fájlrendszer) csak olvasható, nem lehet rá írni.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Nincs jogod írni ebbe a mappába vagy ebbe az állományba (vagy a mappa, "
                              "illetve az állomány nem módosíthatóra van állítva).");
    case EISDIR:
        return QStringLiteral("Ezen a néven egy mappa létezik.");
    case ENAMETOOLONG:
        return QStringLiteral("Az állomány neve vagy elérési útja túl hosszú.");
    case EFBIG:
        return QStringLiteral("Az állomány túl nagy ehhez a fájlrendszerhez.");
    case EIO:
        return QStringLiteral("Be- és kiviteli hiba történt a lemezen.");
    case ENOTDIR:
        return QStringLiteral("Az elérési út egy része nem mappa, hanem állomány.");
    case ENOENT:
        return QStringLiteral("A mappa, amelybe az állomány kerülne, nem létezik.");
    default:
        return e ? systemErrorText(e) : QString();
    }
}

QString writeFailureReason(const QString &path, qint64 bytes, int captured, const QString &fallback)
{
    const int e = writeFailureErrno(path, bytes, captured);
    return e ? writeFailureText(e) : fallback;
}

QString ownFileReason(OwnFileError error, const QString &path, qint64 limit, int errnoValue)
{
    switch (error) {
    case OwnFileError::None:
        return QString();
    case OwnFileError::Missing:
        return QStringLiteral("A(z) %1 nem található.").arg(path);
    case OwnFileError::DanglingLink:
        return QStringLiteral("A(z) %1 nem létező állományra mutató szimbolikus hivatkozás, ezért nem "
                              "olvastam be.")
            .arg(path);
    case OwnFileError::SymLink:
        return QStringLiteral("A(z) %1 szimbolikus hivatkozás, ezért nem olvastam be.").arg(path);
    case OwnFileError::NotRegular:
        return QStringLiteral("A(z) %1 nem közönséges állomány, ezért nem olvastam be.").arg(path);
    case OwnFileError::TooLarge:
        return QStringLiteral("A(z) %1 túl nagy (legfeljebb %2 bájtos lehet), ezért nem olvastam be.")
            .arg(path)
            .arg(limit);
    case OwnFileError::Unreadable:
        if (errnoValue)
            return QStringLiteral("A(z) %1 nem olvasható (%2).").arg(path, systemErrorText(errnoValue));
        return QStringLiteral("A(z) %1 nem olvasható.").arg(path);
    }
    return QString();
}

std::optional<QByteArray> readOwnFileNative(const QByteArray &nativePath, qint64 limit, QString *reason,
                                            OwnFileError *error, LinkPolicy links)
{
    const QString shown = QFile::decodeName(nativePath);
    if (error)
        *error = OwnFileError::None;
    if (reason)
        reason->clear();
    if (nativePath.isEmpty() || nativePath.contains('\0'))
        return refuse(OwnFileError::Missing, shown, limit, 0, reason, error);
    const char *p = nativePath.constData();

    // The kind is checked before opening: opening a FIFO or a device has
    // effects of its own (it can wait for a writer, rewind a tape, ...).
    // "Nothing there": no such entry, or a file where a folder of the path should be.
    auto absent = [](int e) { return e == ENOENT || e == ENOTDIR; };
    struct stat st {};
    if (::lstat(p, &st) != 0) {
        const int e = errno;
        return refuse(absent(e) ? OwnFileError::Missing : OwnFileError::Unreadable, shown, limit, e,
                      reason, error);
    }
    if (S_ISLNK(st.st_mode)) {
        if (links == LinkPolicy::Refuse)
            return refuse(OwnFileError::SymLink, shown, limit, 0, reason, error);
        if (::stat(p, &st) != 0) {
            const int e = errno;
            return refuse(absent(e) ? OwnFileError::DanglingLink : OwnFileError::Unreadable, shown,
                          limit, e, reason, error);
        }
    }
    if (!S_ISREG(st.st_mode))
        return refuse(OwnFileError::NotRegular, shown, limit, 0, reason, error);
    if (st.st_size > limit)
        return refuse(OwnFileError::TooLarge, shown, limit, 0, reason, error);

    // Between the check and the open the entry may be replaced: open without
    // blocking and look again at what was opened.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == LinkPolicy::Refuse)
        flags |= O_NOFOLLOW;
    Fd f{::open(p, flags)};
    if (f.fd < 0) {
        const int e = errno;
        if (e == ELOOP && links == LinkPolicy::Refuse)
            return refuse(OwnFileError::SymLink, shown, limit, 0, reason, error);
        return refuse(absent(e) ? OwnFileError::Missing : OwnFileError::Unreadable, shown, limit, e,
                      reason, error);
    }
    if (::fstat(f.fd, &st) != 0) {
        const int e = errno;
        return refuse(OwnFileError::Unreadable, shown, limit, e, reason, error);
    }
    if (!S_ISREG(st.st_mode))
        return refuse(OwnFileError::NotRegular, shown, limit, 0, reason, error);
    if (st.st_size > limit)
        return refuse(OwnFileError::TooLarge, shown, limit, 0, reason, error);

    // The file may still grow while it is read: never more than limit + 1 bytes.
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size) + 1);
    char block[65536];
    for (;;) {
        const qint64 room = limit + 1 - bytes.size();
        if (room <= 0)
            break;
        const ssize_t got = ::read(f.fd, block, size_t(qMin<qint64>(room, qint64(sizeof block))));
        if (got > 0) {
            bytes.append(block, qsizetype(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            const int e = errno;
            return refuse(OwnFileError::Unreadable, shown, limit, e, reason, error);
        }
    }
    if (bytes.size() > limit)
        return refuse(OwnFileError::TooLarge, shown, limit, 0, reason, error);
    return bytes;
}

std::optional<QByteArray> readOwnFile(const QString &path, qint64 limit, QString *reason,
                                      OwnFileError *error, LinkPolicy links)
{
    return readOwnFileNative(QFile::encodeName(path), limit, reason, error, links);
}

} // namespace kalamo
