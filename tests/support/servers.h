#pragma once
// Real servers for the FTP tests, on 127.0.0.1 and a free port, each with a
// temporary root of its own: an FTP server (pyftpdlib, optionally with
// explicit TLS on a self-signed certificate made here) and an SSH server
// (OpenSSH's sshd with internal-sftp, its own host key and a test key pair).
// Both are stopped when the object goes.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kalamo::test {

class FtpTestServer
{
public:
    FtpTestServer() = default;
    ~FtpTestServer();
    // Starts the server on `root` with the account user/password; with
    // `tls` a self-signed certificate for 127.0.0.1 is made and offered;
    // `hostile` lists names that climb out of the folder ("../x", "a/b", ".")
    // besides a real "good.txt".  False with the reason in error().
    bool start(const QString &root, const QString &user, const QString &password, bool tls = false,
               bool hostile = false);
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // The certificate the server shows (trusted explicitly by a test).
    QString certificate() const { return m_cert; }
    QString error() const { return m_error; }
    // The transfers the server reported: "RETR /path bytes completed".
    QStringList transfers();
    // Bytes sent by the last reported RETR of a file whose path on the disk
    // ends in `path` ("/name"); -1 none.
    qint64 lastRetrBytes(const QString &path);

private:
    QProcess m_process;
    QTemporaryDir m_dir;
    QString m_cert;
    QString m_error;
    QByteArray m_out;
    int m_port = 0;
};

class SshTestServer
{
public:
    SshTestServer() = default;
    ~SshTestServer();
    // Starts sshd serving only SFTP with `root` as the start folder, to the
    // current user logging in with the key privateKey(). False with the
    // reason in error() when sshd cannot run here.
    bool start(const QString &root);
    int port() const { return m_port; }
    QString privateKey() const { return m_dir.filePath(QStringLiteral("client")); }
    QString user() const;
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QTemporaryDir m_dir;
    QString m_error;
    int m_port = 0;
};

} // namespace kalamo::test
