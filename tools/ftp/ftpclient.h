#pragma once
// The FTP and SFTP client of the FTP window, on libcurl.  One worker thread
// does the protocol work, one operation after the other, over the one
// connection libcurl keeps alive between them; the window hears of progress
// and results through signals and never waits.
//
// FTP tries explicit TLS first (AUTH TLS) and checks the server's
// certificate; without TLS on the server's side it goes on unencrypted and
// the session log says so.  An "sftp://" address works over SSH: the host
// key is checked against Data/known_hosts, an unknown key is shown to the
// user, a changed one refused.  The password is held only for the session;
// the session log shows the PASS command without it.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QThread;

namespace kalamo {

class FtpWorker;

// "host", "host:port", "ftp://host[:port]", "sftp://host[:port]" (a path
// after the host is ignored).
struct FtpAddress
{
    bool valid = false;
    bool sftp = false;
    QString host;
    int port = 0; // 0: the protocol's own
    QString baseUrl() const; // "ftp://host:port" without a slash at the end
};
FtpAddress parseFtpAddress(const QString &text);
// A remote path as the part of a URL after the host: segments percent-encoded,
// for FTP absolute from the root ("/%2F" + path); `folder` adds a final "/".
QByteArray remoteUrlPath(bool sftp, const QString &path, bool folder);

struct FtpSite
{
    QString address;
    QString user;
    QString password;
    int timeoutMs = 5000;
    QString caFile;         // certificates trusted for TLS (empty: the system's)
    QString knownHostsFile; // SSH host keys
    QString privateKeyFile; // SSH key login (empty: the password)
};

class FtpClient : public QObject
{
    Q_OBJECT
public:
    enum class Op { Connect, List, Upload, Download, Delete, RemoveDir, MakeDir };
    struct Result
    {
        Op op = Op::Connect;
        bool ok = false;
        QString error;   // the user's text when !ok
        QString path;    // the remote path of the operation
        QByteArray data; // the raw listing
        qint64 bytes = 0; // bytes moved by a transfer
    };

    // The Hungarian text for a failed operation (a libcurl code): the
    // library's own words never; the server's reply line where the server
    // refused something; the local file's problem for a local failure.
    static QString errorTextFor(int code, const QString &host, const QString &reply, const QString &fileError);

    explicit FtpClient(QObject *parent = nullptr);
    ~FtpClient() override;

    // Each operation is queued; its end is one done().
    void connectTo(const FtpSite &site);
    void list(const QString &folder);
    void upload(const QString &localPath, const QString &remotePath);
    // `offset` > 0: resume, appending to the local file after its first
    // `offset` bytes; 0: a new file, written under a temporary name and put
    // in place when complete.
    void download(const QString &remotePath, const QString &localPath, qint64 offset);
    void remove(const QString &remotePath);
    void removeDir(const QString &remotePath);
    void makeDir(const QString &remotePath);
    // Ends the session (the worker closes the connection); the queue empties.
    void disconnectFrom();
    // Stops the running transfer.
    void abort();

    bool connected() const { return m_connected; }
    bool busy() const { return m_pending > 0; }
    bool sftp() const { return m_sftp; }
    bool tls() const { return m_tls; }
    // The folder the server put us in at login ("/" when it did not say).
    QString entryPath() const { return m_entryPath; }

    // Asked on this thread when an SSH host key is not known yet: true
    // trusts it and keeps it in the known-hosts file.
    std::function<bool(const QString &host, const QString &fingerprint)> hostKeyQuestion;

signals:
    void done(const kalamo::FtpClient::Result &result);
    void transferBegins(bool upload, qint64 total);
    void progress(qint64 done, qint64 total);
    // A line of the session log (commands and replies; no password).
    void logLine(const QString &line);

private:
    void post(std::function<void(FtpWorker &)> job);

    QThread *m_thread = nullptr;
    FtpWorker *m_worker = nullptr;
    int m_pending = 0;
    bool m_connected = false;
    bool m_sftp = false;
    bool m_tls = false;
    QString m_entryPath = QStringLiteral("/");
    friend class FtpWorker;
};

} // namespace kalamo

Q_DECLARE_METATYPE(kalamo::FtpClient::Result)
