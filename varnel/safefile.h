#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

namespace kalamo {

// Upper sizes of the program's own files, by kind.  A file above its limit is
// not read at all.
namespace FileLimit {
constexpr qint64 Profile = 32 * 1024 * 1024; // config.ini, workspaces, kalamo.cfg, events.log
constexpr qint64 List = 8 * 1024 * 1024;     // abbreviation and insert lists, templates (.ptr)
constexpr qint64 Script = 4 * 1024 * 1024;   // Data/update.bat
constexpr qint64 Archive = 64 * 1024 * 1024; // skin archives
} // namespace FileLimit

enum class OwnFileError {
    None,
    Missing,     // nothing at the path (a missing own file usually means "use the defaults")
    DanglingLink,// a symbolic link whose target does not exist
    SymLink,     // a symbolic link where none is allowed
    NotRegular,  // a folder, FIFO, socket or device
    TooLarge,    // above the limit of its kind
    Unreadable   // open or read failed
};

enum class LinkPolicy {
    Follow, // a symbolic link to a regular file is read like the file
    Refuse  // a symbolic link is refused, whatever it points to
};

// Reads one of the program's own files whole.  Only a regular file is read;
// it is opened without blocking (a FIFO or a device in its place is refused
// before it is opened) and read only when it is at most `limit` bytes long.
// On refusal: nothing; *reason gets a Hungarian sentence naming the file and
// the cause, *error the kind of refusal (Missing for a path with nothing there).
std::optional<QByteArray> readOwnFile(const QString &path, qint64 limit, QString *reason = nullptr,
                                      OwnFileError *error = nullptr,
                                      LinkPolicy links = LinkPolicy::Follow);

// The same for a path given as the bytes of the file system (a name that is
// not valid UTF-8 is read under exactly those bytes).
std::optional<QByteArray> readOwnFileNative(const QByteArray &nativePath, qint64 limit,
                                            QString *reason = nullptr, OwnFileError *error = nullptr,
                                            LinkPolicy links = LinkPolicy::Follow);

// The beginning of such a file: at most `maxBytes` bytes, however long the
// file is (what a preview shows, the head of a list).  The same checks as
// readOwnFile, without the size refusal.
std::optional<QByteArray> readOwnFileStart(const QString &path, qint64 maxBytes, QString *reason = nullptr,
                                           OwnFileError *error = nullptr, LinkPolicy links = LinkPolicy::Follow);

// The Hungarian sentence for a refusal (empty for None).
QString ownFileReason(OwnFileError error, const QString &path, qint64 limit = 0, int errnoValue = 0);

// The Hungarian text for file names that are not valid UTF-8 (Latin-1 and
// other old encodings): such names are not supported, and how to rename them.
QString nonUtf8NameText(const QString &shownNames);
// Whether a name as Qt shows it came from bytes that are not valid UTF-8.
bool looksLikeNonUtf8Name(const QString &shown);

// A short Hungarian name of a system error (errno) for messages.
QString systemErrorText(int errnoValue);

// Why writing `bytes` bytes to `path` failed, as an errno value.  `captured`
// is errno taken right after the failing call: it is trusted when it names a
// cause the user can act on (no space, quota, read-only file system, no
// permission, a folder, a name too long, ...).  Otherwise the file system is
// looked at as it is now: a name too long, a folder at the path, a read-only
// file system, too little free space, no write permission.  0 when nothing
// explains it.
int writeFailureErrno(const QString &path, qint64 bytes, int captured);
// A Hungarian sentence for a write that failed with that errno (a short
// system text for errors without a sentence of their own).
QString writeFailureText(int errnoValue);
// writeFailureText(writeFailureErrno(...)), or `fallback` when nothing explains it.
QString writeFailureReason(const QString &path, qint64 bytes, int captured, const QString &fallback);

// A new content for the regular file at `target`, written under a temporary
// name beside it and put in its place only when every write, the flush to the
// disk (fsync) and the close succeeded.  Until then, and after any failure,
// the file at `target` stays as it was byte for byte; a failed or abandoned
// write removes its temporary file.  The first failure sticks: later writes
// and commit() fail too, so a writer streaming many blocks may check only
// commit().  An existing file's permission bits (and, where allowed, its
// owner) are kept; a new file gets 0666 less the umask.  When `target` is a
// symbolic link to a file, that file is written and the link stays.
class AtomicFile
{
public:
    explicit AtomicFile(const QString &target);
    ~AtomicFile(); // abandons an uncommitted write
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    bool commit();
    void cancel();

    bool isOpen() const { return m_fd >= 0; }
    qint64 written() const { return m_written; }
    // errno of the first failure (0 when none, or when no errno explains it).
    int error() const { return m_error; }
    // The Hungarian reason of the first failure (empty when none).
    QString errorString() const;
    QString target() const { return m_target; }

private:
    bool fail(int e);

    QString m_target;
    QByteArray m_nativeTarget;
    QByteArray m_temp;
    int m_fd = -1;
    qint64 m_written = 0;
    int m_error = 0;
    bool m_failed = false;
};

// Writes `bytes` as the whole new content of `target` through AtomicFile.  On
// failure: false, the old file untouched, the Hungarian reason in `reason`.
bool writeAtomically(const QString &target, const QByteArray &bytes, QString *reason = nullptr);

} // namespace kalamo
