#include "platform/singleinstance.h"

#include "platform/fingerprint.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace kalamo {

namespace {
constexpr quint32 kMaxMessage = 64 * 1024;
constexpr int kServerReadTimeoutMs = 5000;

bool peerIsSameUser(QLocalSocket *sock)
{
    const qintptr fd = sock->socketDescriptor();
    if (fd < 0)
        return false;
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0
        || len != sizeof(cred))
        return false;
    return cred.uid == ::geteuid();
}
} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : SingleInstance(defaultKey(), defaultFolder(), parent)
{
}

SingleInstance::SingleInstance(const QString &key, const QString &folder, QObject *parent)
    : QObject(parent), m_key(key), m_folder(QDir::cleanPath(folder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
    if (m_lock)
        m_lock->unlock();
}

QString SingleInstance::defaultKey()
{
    return QStringLiteral("htmlkalamo-%1-%2")
        .arg(static_cast<qulonglong>(::geteuid()))
        .arg(fingerprintOfRunningProgram().toHex());
}

QString SingleInstance::defaultFolder()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

QString SingleInstance::socketPath() const
{
    return m_folder + QLatin1Char('/') + m_key;
}

QString SingleInstance::lockPath() const
{
    return m_folder + QLatin1Char('/') + m_key + QStringLiteral(".lock");
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

QString SingleInstance::handOverText(const QString &firstArg, const QString &cwd)
{
    if (firstArg.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(cwd).absoluteFilePath(firstArg)) + QLatin1Char('|');
}

bool SingleInstance::tryHandOver(const QString &firstArg, const QString &cwd, int timeoutMs)
{
    QLocalSocket sock;
    sock.connectToServer(socketPath());
    if (!sock.waitForConnected(timeoutMs))
        return false;
    // Hand the path only to a copy run by the same user.
    if (!peerIsSameUser(&sock)) {
        sock.abort();
        return false;
    }

    const QString text = handOverText(firstArg, cwd);
    const QByteArray body = text.isEmpty() ? QByteArray("A") : QByteArray("F") + text.toUtf8();
    if (static_cast<quint32>(body.size()) > kMaxMessage)
        return false;
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), frame.data());
    frame += body;
    sock.write(frame);
    if (!sock.waitForBytesWritten(timeoutMs))
        return false;
    while (sock.bytesAvailable() < 1) {
        if (!sock.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    if (sock.read(&answer, 1) != 1 || answer != '1')
        return false;
    sock.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    QDir().mkpath(m_folder);
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockPath());
        // Only a lock whose owner process is gone counts as stale.
        m_lock->setStaleLockTime(0);
    }
    if (!m_lock->isLocked() && !m_lock->tryLock(0))
        return false;

    // Holding the lock, any socket file left here belongs to a copy that
    // ended without cleaning up.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!m_server->listen(socketPath())) {
        delete m_server;
        m_server = nullptr;
        m_lock->unlock();
        return false;
    }
    return true;
}

SingleInstance::Outcome SingleInstance::claim(const QString &firstArg, const QString &cwd)
{
    // The lock decides who is first; a copy that loses the lock keeps
    // trying to reach the winner while it sets up its socket.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (tryHandOver(firstArg, cwd, 1000))
            return Outcome::HandedOver;
        if (listen())
            return Outcome::First;
        QThread::msleep(100);
    }
    return Outcome::Failed;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *sock = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(sock)) {
            sock->abort();
            sock->deleteLater();
            continue;
        }
        m_pending.insert(sock, QByteArray());
        connect(sock, &QLocalSocket::readyRead, this, [this, sock] { onReadyRead(sock); });
        connect(sock, &QLocalSocket::disconnected, this, [this, sock] {
            m_pending.remove(sock);
            sock->deleteLater();
        });
        // A peer that never completes its message is dropped.
        QTimer::singleShot(kServerReadTimeoutMs, sock, [this, sock] {
            if (m_pending.contains(sock)) {
                m_pending.remove(sock);
                sock->abort();
            }
        });
        if (sock->bytesAvailable() > 0)
            onReadyRead(sock);
    }
}

void SingleInstance::onReadyRead(QLocalSocket *sock)
{
    auto it = m_pending.find(sock);
    if (it == m_pending.end()) {
        sock->readAll();
        return;
    }
    QByteArray &buf = it.value();
    buf += sock->readAll();
    if (buf.size() < 4)
        return;
    const quint32 len = qFromBigEndian<quint32>(buf.constData());
    if (len == 0 || len > kMaxMessage) {
        m_pending.erase(it);
        sock->abort();
        return;
    }
    if (static_cast<quint32>(buf.size()) < 4 + len)
        return;
    const QByteArray body = buf.mid(4, len);
    m_pending.erase(it);

    const char kind = body.at(0);
    QString data;
    if (kind == 'F') {
        data = QString::fromUtf8(body.mid(1));
        if (!data.endsWith(QLatin1Char('|')) || data.size() < 2) {
            sock->abort();
            return;
        }
    } else if (kind != 'A' || body.size() != 1) {
        sock->abort();
        return;
    }

    sock->write("1", 1);
    sock->flush();
    sock->disconnectFromServer();

    emit activateRequested();
    if (kind == 'F')
        emit fileHandedOver(data);
}

} // namespace kalamo
