#pragma once
#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace kalamo {

// One running copy per user: the first copy owns a lock file and a local
// socket named after the user id and the executable's fingerprint; a later
// start connects to it, hands over its command-line file and ends.
//
// Wire format (client -> server): 4-byte big-endian length, then that many
// bytes of UTF-8: "A" (activate only) or "F" + path + "|".  The server
// answers with the single byte '1' once it has taken the message.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        First,      // this copy owns the instance and listens
        HandedOver, // a running copy took the argument; end this process
        Failed      // neither became first nor reached a running copy
    };

    // The program's own instance: key from the user id and the fingerprint
    // of the running executable, socket in the user's runtime folder.
    explicit SingleInstance(QObject *parent = nullptr);
    // Explicit key and folder (tests).
    SingleInstance(const QString &key, const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultKey();
    static QString defaultFolder();

    // The hand-over text: the argument made absolute against cwd and
    // cleaned, followed by "|"; empty for an empty argument.
    static QString handOverText(const QString &firstArg, const QString &cwd);

    // Second start: reach the first copy and give it the argument.  True
    // when the first copy acknowledged; false when no copy answered.
    bool tryHandOver(const QString &firstArg, const QString &cwd, int timeoutMs = 3000);

    // First start: take the lock, remove a stale socket file and listen.
    // False when another copy holds the lock or the socket cannot be made.
    bool listen();

    // Full start-up rule, safe when two copies start at the same moment:
    // hand over when a copy runs, else become the first copy.
    Outcome claim(const QString &firstArg, const QString &cwd);

    bool isListening() const;
    QString socketPath() const;
    QString lockPath() const;

signals:
    // A later start asked this copy to come to the front (always sent,
    // also before a file hand-over).
    void activateRequested();
    // A later start handed over a file: "path|".
    void fileHandedOver(const QString &dataWithBar);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *sock);

    QString m_key;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_pending;
};

} // namespace kalamo
