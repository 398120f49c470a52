#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace kalamo {

// One running copy per user: the first copy owns a lock file and a local
// socket named after the user id and the executable's fingerprint; a later
// start connects to it, hands over its command-line files and ends once the
// running copy has acknowledged them.
//
// Wire format (client -> server): a frame of a 4-byte big-endian length and
// that many bytes: a 4-byte big-endian count, then per path a 4-byte
// big-endian length and the path's bytes as the file system has them (an
// absolute path; any byte but NUL allowed, "|" included).  A count of 0 asks
// only for activation.  The server answers the single byte '1' once it has
// taken the message; a malformed message is dropped without an answer.
//
// Hand-overs that arrive before the program is ready (before
// startDelivery()) are queued and delivered, in order, once it is.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        First,      // this copy owns the instance (see errorString() for a socket problem)
        HandedOver, // the running copy acknowledged; end this process
        NoAnswer,   // a running copy holds the lock but did not acknowledge in time
        Failed      // the lock could not be made at all (errorString() says why)
    };

    // How long a later start waits for the running copy's acknowledgement.
    static constexpr int kDefaultWaitMs = 60000;

    // The program's own instance: key from the user id and the fingerprint
    // of the running executable, socket in the user's runtime folder.
    explicit SingleInstance(QObject *parent = nullptr);
    // Explicit key and folder (tests).
    SingleInstance(const QString &key, const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();
    static QString defaultFolder();

    // A command-line argument as an absolute, clean path, in file-system
    // bytes: a relative name is taken against cwd.  Empty for an empty argument.
    static QByteArray absolutePath(const QByteArray &arg, const QByteArray &cwd);
    // The current folder in file-system bytes.
    static QByteArray currentDir();
    // True when the program can name this path (its bytes survive
    // QFile::decodeName / QFile::encodeName).
    static bool representable(const QByteArray &nativePath);

    // The request frame for these paths, and its reader (nothing when malformed).
    static QByteArray encodeRequest(const QList<QByteArray> &paths);
    static std::optional<QList<QByteArray>> decodeRequest(const QByteArray &body);

    // Full start-up rule, safe when copies start at the same moment.  While
    // another live copy holds the lock, its acknowledgement is awaited up to
    // waitMs; this copy never becomes a second first copy.  args are the
    // command-line files as given (relative to cwd).  As the first copy, the
    // own files are queued for delivery ahead of anything handed over.
    Outcome claim(const QList<QByteArray> &args, const QByteArray &cwd = currentDir(),
                  int waitMs = kDefaultWaitMs);

    // One hand-over attempt to a listening copy: true when it acknowledged.
    // paths must be absolute.
    bool tryHandOver(const QList<QByteArray> &paths, int timeoutMs = 3000);

    // Takes the lock, clears the socket path and listens.  False when another
    // copy holds the lock or the lock cannot be made; true with a non-empty
    // errorString() when the lock is held but the socket could not be made.
    bool listen();

    // From now on hand-overs are delivered as they arrive; those queued so
    // far are delivered at once.
    void startDelivery();
    bool isDelivering() const { return m_delivering; }

    // Hungarian text of the last problem (no answer, unusable socket path,
    // names that could not be handed over), empty when none.
    QString errorString() const { return m_error; }
    // The command-line names the program cannot represent (not handed over
    // and not queued), as file-system bytes.
    QList<QByteArray> unnamedPaths() const { return m_unnamed; }

    bool isListening() const;
    QString socketPath() const;
    QString lockPath() const;

signals:
    // A later start asked this copy to come to the front.
    void activateRequested();
    // A file to open: the own command-line file or one handed over; the
    // bare absolute path, exactly as given.
    void pathHandedOver(const QString &path);

private:
    enum class Lock { Taken, Held, Error };
    enum class Sent { Acknowledged, NotConnected, NoAcknowledgement };

    Lock takeLock();
    bool startServer();
    Sent sendOnce(const QByteArray &frame, const QDeadlineTimer &deadline);
    void onNewConnection();
    void onReadyRead(QLocalSocket *sock);
    void deliver();

    struct Delivery
    {
        bool activate = false;
        QStringList paths;
    };

    QString m_key;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_pending;
    QList<Delivery> m_queue;
    bool m_delivering = false;
    QString m_error;
    QList<QByteArray> m_unnamed;
};

} // namespace kalamo
