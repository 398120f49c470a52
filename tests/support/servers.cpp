/*
 * Starts real FTP and SSH servers as child processes for tests and stops them again. FtpTestServer
 * runs a Python script with python3, first making a self-signed certificate with openssl when TLS
 * is wanted. It reads standard output until the first line "ready <port>" and keeps any later
 * output in m_out, which transfers() scans for "transfer " lines and lastRetrBytes() parses.
 * SshTestServer makes a host key and a client key with ssh-keygen, takes a free port, writes an
 * sshd_config into its temporary folder and runs sshd until it logs "Server listening". Both
 * destructors end their process through stop().
 */
#include "tests/support/servers.h"
#include "tests/support/waiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

namespace kalamo::test {

namespace {

// Runs a helper program to its end; false with its output in `error`.
bool run(const QString &program, const QStringList &args, QString *error)
{
    QProcess p;
    // Merged channels let the single readAll() in the error path capture both stdout and stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // The checks short-circuit: a program that never starts skips the waits. A crash or a nonzero
    // exit code both count as failure.
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

// Sends terminate first so the child can exit on its own. Only if it is still running after 5 s is
// it killed, with one more wait so the kill completes.
void stop(QProcess &p)
{
    // Skips a process that was never started or has already ended, for example after start()
    // failed early.
    if (p.state() != QProcess::NotRunning) {
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
}

} // namespace

FtpTestServer::~FtpTestServer()
{
    stop(m_process);
}

bool FtpTestServer::start(const QString &root, const QString &user, const QString &password, bool tls, bool hostile)
{
    // KALAMO_SOURCE_DIR is a compile-time string joined to the literal, so the script is taken
    // from the source tree.
    QStringList args{QStringLiteral(KALAMO_SOURCE_DIR "/tests/support/ftpserver.py"), QStringLiteral("--root"), root,
                     QStringLiteral("--user"), user, QStringLiteral("--password"), password};
    if (hostile)
        args << QStringLiteral("--hostile");
    if (tls) {
        // Certificate and key go into m_dir and are deleted with the object. -nodes leaves the key
        // unencrypted so the server can load it without a passphrase. The IP subjectAltName makes
        // the certificate match a client that checks the host 127.0.0.1.
        m_cert = m_dir.filePath(QStringLiteral("cert.pem"));
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        if (!run(QStringLiteral("openssl"),
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                  QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), m_cert,
                  QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                  QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")},
                 &m_error))
            return false;
        args << QStringLiteral("--cert") << m_cert << QStringLiteral("--key") << key;
    }
    // Separate channels keep stderr out of the stdout lines that are parsed. Stderr is read only
    // for the error message.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    const bool ready = waitUntil(
        [this] {
            // Output may arrive in pieces, so it is accumulated until a whole line is present.
            m_out += m_process.readAllStandardOutput();
            // The wait also ends when the process exits, so a failing script is reported without
            // using up the whole 20 s.
            return m_out.contains('\n') || m_process.state() == QProcess::NotRunning;
        },
        20000);
    const qsizetype nl = m_out.indexOf('\n');
    // With no newline yet, first stays empty and fails the "ready " check below.
    const QByteArray first = nl < 0 ? QByteArray() : m_out.left(nl);
    if (!ready || !first.startsWith("ready ")) {
        m_error = QString::fromLocal8Bit(first + m_process.readAllStandardError());
        return false;
    }
    // For example, "ready 2121" gives mid(6) = "2121", so the port is 2121. Text that is not a
    // number gives 0, and start() returns false.
    m_port = first.mid(6).trimmed().toInt();
    // Drops the ready line so that transfers() sees only later output.
    m_out.remove(0, nl + 1);
    return m_port > 0;
}

QStringList FtpTestServer::transfers()
{
    // Lines are never removed from m_out, so every call returns all transfers reported so far,
    // earlier ones included.
    m_out += m_process.readAllStandardOutput();
    QStringList out;
    for (const QByteArray &line : m_out.split('\n')) {
        if (line.startsWith("transfer "))
            out << QString::fromUtf8(line.mid(9));
    }
    return out;
}

qint64 FtpTestServer::lastRetrBytes(const QString &path)
{
    qint64 bytes = -1;
    for (const QString &t : transfers()) {
        // Example: "RETR /tmp/x/my file.txt 12 completed" gives 5 parts. mid(1, 2) rejoins
        // "/tmp/x/my file.txt", which keeps spaces in paths, and parts[3] gives 12 bytes.
        const QStringList parts = t.split(QLatin1Char(' '));
        // The server names the file by its path on the disk.
        if (parts.size() >= 4 && parts[0] == QLatin1String("RETR")
            && parts.mid(1, parts.size() - 3).join(QLatin1Char(' ')).endsWith(path))
            bytes = parts[parts.size() - 2].toLongLong();
    }
    // Each match overwrites bytes, so the last matching RETR wins. It stays -1 when nothing
    // matches.
    return bytes;
}

SshTestServer::~SshTestServer()
{
    stop(m_process);
}

QString SshTestServer::user() const
{
    const QByteArray u = qgetenv("USER");
    // Falls back to "root" when USER is unset or empty.
    return u.isEmpty() ? QStringLiteral("root") : QString::fromLocal8Bit(u);
}

bool SshTestServer::start(const QString &root)
{
    const QString sshd = QStringLiteral("/usr/sbin/sshd");
    if (!QFileInfo(sshd).isExecutable()) {
        m_error = QStringLiteral("no /usr/sbin/sshd");
        return false;
    }
    const QString host = m_dir.filePath(QStringLiteral("hostkey"));
    // An empty -N means no passphrase. The first key is the server's host key and the second is
    // the client key at privateKey().
    if (!run(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                            QStringLiteral("-N"), QString(), QStringLiteral("-f"), host},
             &m_error)
        || !run(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                               QStringLiteral("-N"), QString(), QStringLiteral("-f"), privateKey()},
                &m_error))
        return false;
    // The client's public key becomes the authorized_keys file that the config names. The copy's
    // result is not checked.
    QFile::copy(privateKey() + QStringLiteral(".pub"), m_dir.filePath(QStringLiteral("authorized_keys")));
    // A free port: taken from the system and given back at once.
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            m_error = probe.errorString();
            return false;
        }
        // The probe stops listening at the end of this block, which frees the port for sshd.
        m_port = probe.serverPort();
    }
    const QString config = m_dir.filePath(QStringLiteral("sshd_config"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The first arg() fills %1 with the port; the five-argument arg() then fills %2 to %5 in
    // order. Only key logins are allowed. StrictModes is off so the temporary folder's permissions
    // are accepted, and ForceCommand starts every session in internal-sftp at root.
    f.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\nAuthorizedKeysFile %4\n"
                           "PasswordAuthentication no\nKbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
                           "PermitRootLogin prohibit-password\nStrictModes no\nUsePAM no\n"
                           "Subsystem sftp internal-sftp\nForceCommand internal-sftp -d %5\n")
                .arg(m_port)
                .arg(host, m_dir.filePath(QStringLiteral("sshd.pid")), m_dir.filePath(QStringLiteral("authorized_keys")),
                     root)
                .toUtf8());
    f.close();
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // -D keeps sshd in the foreground, so m_process is sshd itself and stop() reaches it. -e sends
    // its log to stderr, which is merged here so "Server listening" shows up in readAll().
    m_process.start(sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return false;
    }
    QByteArray out;
    const bool ready = waitUntil(
        [&] {
            out += m_process.readAll();
            return out.contains("Server listening") || m_process.state() == QProcess::NotRunning;
        },
        20000);
    // The state is checked again because the wait also ends when sshd exits.
    if (!ready || m_process.state() == QProcess::NotRunning) {
        m_error = QString::fromLocal8Bit(out);
        return false;
    }
    return true;
}

} // namespace kalamo::test
