/*
 * Provides careful reading and atomic writing of the program's own files, plus Hungarian error
 * texts. readOwnFile, readOwnFileStart and readOwnFileNative all go through readNative, which
 * checks the kind of entry before opening, opens it without blocking, checks again what was opened
 * and reads under a byte cap; each failure goes through refuse, which sets OwnFileError and the
 * text from ownFileReason. AtomicFile writes to a random hidden temporary file beside the target,
 * copies owner and mode, syncs it and renames it over the target; the calls go open, write,
 * commit, and cancel in the destructor removes any leftover temporary file. When the captured
 * errno is vague, writeFailureErrno looks at the file system for a likelier cause, and
 * writeFailureText turns that into a sentence.
 */
#include "varnel/safefile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// This file is also compiled into the service library (varnel): Qt Core and
// POSIX only.

namespace kalamo {

namespace {

// Closes on scope exit, so every early return in readNative releases the descriptor.
struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The single exit for read failures: fills whichever outputs were given and returns nullopt, so
// callers can write return refuse(...).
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

QString nonUtf8NameText(const QString &shownNames)
{
    return QStringLiteral("A program nem tudja megnyitni a következő állományt, mert a neve nem UTF-8 "
                          "kódolású (például régi, Latin-1 vagy Windows-1250 kódolású név), vagy túl hosszú: %1"
                          "\r\n\r\nAz ilyen nevű állományokat a program nem kezeli. Nevezd át őket UTF-8 névre, "
                          "például a konzolon: convmv -f latin1 -t utf8 --notest <állomány> (vagy egy "
                          "fájlkezelőben add meg újra a nevet), majd nyisd meg újra.")
        .arg(shownNames);
}

bool looksLikeNonUtf8Name(const QString &shown)
{
    // A name whose bytes failed to decode shows U+FFFD, either in the text or, as its UTF-8 bytes,
    // in the re-encoded name.
    return shown.contains(QChar::ReplacementCharacter)
        || QFile::encodeName(shown).contains("\xef\xbf\xbd");
}

QString systemErrorText(int e)
{
    // 0 gives an empty text so callers can leave out the cause; an unlisted code is shown with its
    // number.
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
    // An errno that already names a clear cause is kept. Otherwise the target is examined to find
    // one, and 0 means none was found.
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
    // Example: "a.ini" gives dir "." and name "a.ini", "/a.ini" gives "/", and "/x/y/a.ini" gives
    // "/x/y".
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : p.left(slash);
    const QByteArray name = slash < 0 ? p : p.mid(slash + 1);
    // PATH_MAX counts the terminating null, hence >=.
    if (p.size() >= PATH_MAX)
        return ENAMETOOLONG;
    long nameMax = ::pathconf(dir.constData(), _PC_NAME_MAX);
    // pathconf returns -1 for no limit or an error, and NAME_MAX is used then.
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    if (name.size() > nameMax)
        return ENAMETOOLONG;
    struct stat st {};
    const bool exists = ::stat(p.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return EISDIR;
    // A failing parent is reported only when it is missing or not a folder; other stat errors give
    // no cause.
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
    // Checked with the real user ID. The folder comes first because the temporary file is created
    // there, and only permission-type failures count as a cause.
    if (::access(dir.constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        return errno;
    if (exists && ::access(p.constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        return errno;
    return 0;
}

// Full sentences for the codes writeFailureErrno returns, plus ENOENT; other codes fall back to
// the short systemErrorText phrase, and 0 gives an empty text.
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
    // fallback is used only when no cause was found.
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
        // The size limit is reported in bytes next to the path.
        return QStringLiteral("A(z) %1 túl nagy (legfeljebb %2 bájtos lehet), ezért nem olvastam be.")
            .arg(path)
            .arg(limit);
    case OwnFileError::Unreadable:
        // The system error text is added in parentheses only when an errno was captured.
        if (errnoValue)
            return QStringLiteral("A(z) %1 nem olvasható (%2).").arg(path, systemErrorText(errnoValue));
        return QStringLiteral("A(z) %1 nem olvasható.").arg(path);
    }
    // Reached only for a value outside the listed kinds.
    return QString();
}

namespace {

// With whole set, the entire file must fit within limit or it is refused as TooLarge; without it,
// at most limit bytes from the start are returned, whatever the size.
std::optional<QByteArray> readNative(const QByteArray &nativePath, qint64 limit, bool whole, QString *reason,
                                     OwnFileError *error, LinkPolicy links)
{
    const QString shown = QFile::decodeName(nativePath);
    if (error)
        *error = OwnFileError::None;
    if (reason)
        reason->clear();
    // A C path cannot hold a null byte and would be cut short at it, so such a path is treated as
    // missing.
    if (nativePath.isEmpty() || nativePath.contains('\0'))
        return refuse(OwnFileError::Missing, shown, limit, 0, reason, error);
    const char *p = nativePath.constData();

    // The kind is checked before opening: opening a FIFO or a device has
    // effects of its own (it can wait for a writer, rewind a tape, ...).
    // "Nothing there": no such entry, or a file where a folder of the path should be.
    auto absent = [](int e) { return e == ENOENT || e == ENOTDIR; };
    struct stat st {};
    // lstat looks at the entry itself, so a link is seen before it is followed.
    if (::lstat(p, &st) != 0) {
        const int e = errno;
        return refuse(absent(e) ? OwnFileError::Missing : OwnFileError::Unreadable, shown, limit, e,
                      reason, error);
    }
    if (S_ISLNK(st.st_mode)) {
        if (links == LinkPolicy::Refuse)
            return refuse(OwnFileError::SymLink, shown, limit, 0, reason, error);
        // stat follows the link; ENOENT or ENOTDIR here means the link points at nothing.
        if (::stat(p, &st) != 0) {
            const int e = errno;
            return refuse(absent(e) ? OwnFileError::DanglingLink : OwnFileError::Unreadable, shown,
                          limit, e, reason, error);
        }
    }
    if (!S_ISREG(st.st_mode))
        return refuse(OwnFileError::NotRegular, shown, limit, 0, reason, error);
    // Checked before opening to avoid reading an oversized file, and checked again after opening
    // because the entry may have changed.
    if (whole && st.st_size > limit)
        return refuse(OwnFileError::TooLarge, shown, limit, 0, reason, error);

    // Between the check and the open the entry may be replaced: open without
    // blocking and look again at what was opened.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // If a link appeared after the lstat check, open fails with ELOOP, which is mapped to SymLink
    // below.
    if (links == LinkPolicy::Refuse)
        flags |= O_NOFOLLOW;
    // O_NONBLOCK makes open return at once even if a FIFO has taken the file's place; O_NOCTTY
    // stops a terminal from becoming the controlling one.
    Fd f{::open(p, flags)};
    if (f.fd < 0) {
        const int e = errno;
        if (e == ELOOP && links == LinkPolicy::Refuse)
            return refuse(OwnFileError::SymLink, shown, limit, 0, reason, error);
        return refuse(absent(e) ? OwnFileError::Missing : OwnFileError::Unreadable, shown, limit, e,
                      reason, error);
    }
    // fstat checks the object actually opened, not whatever the name points to now.
    if (::fstat(f.fd, &st) != 0) {
        const int e = errno;
        return refuse(OwnFileError::Unreadable, shown, limit, e, reason, error);
    }
    if (!S_ISREG(st.st_mode))
        return refuse(OwnFileError::NotRegular, shown, limit, 0, reason, error);
    if (whole && st.st_size > limit)
        return refuse(OwnFileError::TooLarge, shown, limit, 0, reason, error);

    // The file may still grow while it is read: never more than limit + 1
    // bytes (limit bytes for a beginning).
    const qint64 most = whole ? limit + 1 : limit;
    QByteArray bytes;
    // The reservation is capped at most, so a huge reported size cannot cause a huge allocation.
    bytes.reserve(qsizetype(qMin<qint64>(st.st_size, most)));
    char block[65536];
    for (;;) {
        const qint64 room = most - bytes.size();
        if (room <= 0)
            break;
        // Each read asks for at most room bytes. Example: with limit 100 and whole set, most is
        // 101; a file that grew to 150 bytes stops at 101 and is refused below, while a start read
        // returns exactly 100.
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

} // namespace

std::optional<QByteArray> readOwnFileNative(const QByteArray &nativePath, qint64 limit, QString *reason,
                                            OwnFileError *error, LinkPolicy links)
{
    return readNative(nativePath, limit, true, reason, error, links);
}

std::optional<QByteArray> readOwnFileStart(const QString &path, qint64 maxBytes, QString *reason,
                                           OwnFileError *error, LinkPolicy links)
{
    // A negative maxBytes is clamped to 0, so the checks still run but no bytes are read.
    return readNative(QFile::encodeName(path), qMax<qint64>(0, maxBytes), false, reason, error, links);
}

std::optional<QByteArray> readOwnFile(const QString &path, qint64 limit, QString *reason,
                                      OwnFileError *error, LinkPolicy links)
{
    return readOwnFileNative(QFile::encodeName(path), limit, reason, error, links);
}

AtomicFile::AtomicFile(const QString &target)
    : m_target(target)
    , m_nativeTarget(QFile::encodeName(target))
{
}

AtomicFile::~AtomicFile()
{
    // Without commit, the temporary file is removed and the target stays as it was.
    cancel();
}

bool AtomicFile::fail(int e)
{
    // Only the first error is kept, so later failures do not hide the original cause; cancel
    // always follows.
    if (!m_failed) {
        m_failed = true;
        m_error = e;
    }
    cancel();
    return false;
}

QString AtomicFile::errorString() const
{
    if (!m_failed)
        return QString();
    // m_written feeds the free-space check inside writeFailureReason.
    return writeFailureReason(m_target, m_written, m_error,
                              m_error ? systemErrorText(m_error)
                                      : QStringLiteral("Az állományt nem sikerült megírni."));
}

bool AtomicFile::open()
{
    // Once failed, the object stays failed; a second open on a live descriptor is a no-op.
    if (m_failed)
        return false;
    if (m_fd >= 0)
        return true;
    // A name ending in "/" names a folder, so it is refused before the disk is touched.
    if (m_nativeTarget.isEmpty() || m_nativeTarget.contains('\0') || m_nativeTarget.endsWith('/'))
        return fail(ENOENT);
    struct stat st {};
    // A symbolic link stays a link: the file it points to gets the content.
    if (::lstat(m_nativeTarget.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // realpath resolves the whole chain, so the temporary file and the rename land beside the
        // real file and the link itself remains; if realpath fails, the path stays as given.
        if (char *real = ::realpath(m_nativeTarget.constData(), nullptr)) {
            m_nativeTarget = real;
            ::free(real);
        }
    }
    const bool existed = ::stat(m_nativeTarget.constData(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode))
        return fail(EISDIR);
    const qsizetype slash = m_nativeTarget.lastIndexOf('/');
    // dir keeps its trailing slash, so dir + '.' + name needs no separator; an empty dir means the
    // current folder.
    const QByteArray dir = slash < 0 ? QByteArray() : m_nativeTarget.left(slash + 1);
    QByteArray name = slash < 0 ? m_nativeTarget : m_nativeTarget.mid(slash + 1);
    // The temporary name must fit the file system's name limit as well.
    if (name.size() > 200)
        name.truncate(200);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Example: "/x/y/a.ini" gives "/x/y/.a.ini.k3f9q0zb.tmp", a hidden name in the same
        // folder, so the later rename stays within one file system.
        QByteArray temp = dir + '.' + name + '.';
        for (int i = 0; i < 8; ++i)
            temp += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        temp += ".tmp";
        // O_EXCL with O_NOFOLLOW guarantees a new file rather than an existing file or link; the
        // umask trims the 0666 mode.
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                              0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temp = temp;
            break;
        }
        // A name collision tries again with a new name; any other error stops, and 100 collisions
        // end in EEXIST.
        if (errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);
    if (existed) {
        // Owner first: changing it may clear the set-id bits, which the mode
        // then puts back.  Not being allowed to give the file away is fine:
        // it becomes ours.
        if (::fchown(m_fd, st.st_uid, st.st_gid) != 0) {
        }
        // A file system without permission bits (a memory stick) refuses
        // this; the content still counts.
        if (::fchmod(m_fd, st.st_mode & 07777) != 0) {
        }
    }
    return true;
}

bool AtomicFile::write(const char *data, qint64 size)
{
    if (m_failed || m_fd < 0)
        return m_failed ? false : fail(EBADF);
    while (size > 0) {
        // At most 1 GiB per call; a partial write moves data forward and loops.
        const ssize_t n = ::write(m_fd, data, size_t(qMin<qint64>(size, qint64(1) << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        // A write of zero bytes is taken as a full disk, so the loop cannot spin forever.
        if (n == 0)
            return fail(ENOSPC);
        data += n;
        size -= n;
        m_written += n;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_failed)
        return false;
    // Commit without a write still opens, so an empty document yields an empty file.
    if (m_fd < 0 && !open())
        return false;
    // The content must be on the disk before the name points at it: a crash
    // after the rename must not leave an empty file.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    const int fd = m_fd;
    // m_fd is reset before close so cancel never closes it again; an EINTR from close counts as
    // closed.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    // A failed rename goes through fail and cancel, which removes the temporary file and leaves
    // the target untouched.
    if (::rename(m_temp.constData(), m_nativeTarget.constData()) != 0)
        return fail(errno);
    // The temporary name now belongs to the target, so cancel must not unlink it.
    m_temp.clear();
    // The rename itself is made durable with the folder (best effort: some
    // file systems cannot sync a folder).
    const qsizetype slash = m_nativeTarget.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : m_nativeTarget.left(slash);
    const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void AtomicFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

bool writeAtomically(const QString &target, const QByteArray &bytes, QString *reason)
{
    AtomicFile f(target);
    // Evaluation stops at the first failing step, and errorString then gives its cause.
    if (f.open() && f.write(bytes) && f.commit())
        return true;
    if (reason)
        *reason = f.errorString();
    return false;
}

} // namespace kalamo
