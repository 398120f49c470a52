/*
 * Keeps one running copy per user and executable. claim takes a lock file; the copy that wins
 * listens on a local socket, and every later start sends its files there and waits for a one-byte
 * acknowledgement. Copies meet only when they share m_folder and m_key, from which both the lock
 * and socket paths are built. On the receiving side, onNewConnection accepts peers of the same
 * user, onReadyRead buffers each peer's bytes in m_pending until a whole frame arrives, and each
 * decoded request joins m_queue. deliver emits queued items in order, but only after
 * startDelivery.
 */
#include "platform/singleinstance.h"

#include "platform/fingerprint.h"
#include "varnel/safefile.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <climits>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace kalamo {

namespace {
// Limit on a frame's declared body length. It is checked as soon as the four length bytes arrive,
// before the rest of the frame is buffered.
constexpr quint32 kMaxMessage = 1024 * 1024;
// Caps both the count that decodeRequest accepts and the number of paths that claim sends, so a
// request is never rejected for its count.
constexpr quint32 kMaxPaths = 256;
constexpr quint32 kMaxPathBytes = PATH_MAX;
// A peer that has not completed its frame within this time is aborted by the timer set in
// onNewConnection.
constexpr int kServerReadTimeoutMs = 5000;
// Pause between two attempts to reach a copy that holds the lock but does
// not listen yet (it is between taking the lock and opening its socket).
constexpr int kRetryPauseMs = 20;

// Asks the kernel for the peer's credentials and accepts only a peer whose uid equals this
// process's effective uid. A missing descriptor, a failed call or a short reply counts as a
// different user.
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

// True when the peer has already closed its end: a later start that gave up
// waiting must not have its file opened after it reported failure.
bool peerHasGone(QLocalSocket *sock)
{
    const qintptr fd = sock->socketDescriptor();
    if (fd < 0 || sock->state() != QLocalSocket::ConnectedState)
        return true;
    char c;
    // Peeks one byte without consuming it and without blocking. A return of 0 means the peer shut
    // down its end. EAGAIN, EWOULDBLOCK or EINTR mean it is still there with nothing to read; any
    // other error counts as gone.
    const ssize_t n = ::recv(static_cast<int>(fd), &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Appends v as four big-endian bytes; for example, 14 becomes 00 00 00 0E.
void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian<quint32>(v, b);
    out.append(b, 4);
}

QString shownName(const QByteArray &nativePath)
{
    return QFile::decodeName(nativePath);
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
    // Example: effective uid 1000 gives "htmlkalamo-1000-" followed by 24 hex digits. Executables
    // whose bytes differ in size, sum or crc therefore use separate lock and socket names.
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

QByteArray SingleInstance::absolutePath(const QByteArray &arg, const QByteArray &cwd)
{
    if (arg.isEmpty())
        return QByteArray();
    // Example: cwd "/home/u" and arg "../x/./f" join to "/home/u/../x/./f", which cleans to
    // "/home/x/f". An arg starting with "/" ignores cwd.
    const QByteArray joined = arg.startsWith('/') ? arg : cwd + '/' + arg;
    // Latin-1 maps every byte to one character and back: the cleaning
    // (which only looks at "/" and ".") keeps every other byte as it was.
    return QDir::cleanPath(QString::fromLatin1(joined)).toLatin1();
}

QByteArray SingleInstance::currentDir()
{
    // The buffer holds PATH_MAX bytes plus a terminating NUL. If getcwd fails, Qt's current path
    // is encoded instead.
    QByteArray buf(PATH_MAX + 1, '\0');
    if (::getcwd(buf.data(), size_t(buf.size())))
        return QByteArray(buf.constData());
    return QFile::encodeName(QDir::currentPath());
}

bool SingleInstance::representable(const QByteArray &nativePath)
{
    // Passes only when decoding to QString and encoding back gives the identical bytes, so a
    // QString made from a passing path names the same file.
    return QFile::encodeName(QFile::decodeName(nativePath)) == nativePath;
}

QByteArray SingleInstance::encodeRequest(const QList<QByteArray> &paths)
{
    // Example: the single path "/a" gives the body 00000001 00000002 followed by "/a" (10 bytes).
    // The frame prefixes it with 0000000A, 14 bytes in all.
    QByteArray body;
    putU32(body, quint32(paths.size()));
    for (const QByteArray &p : paths) {
        putU32(body, quint32(p.size()));
        body += p;
    }
    QByteArray frame;
    putU32(frame, quint32(body.size()));
    return frame + body;
}

std::optional<QList<QByteArray>> SingleInstance::decodeRequest(const QByteArray &body)
{
    qsizetype at = 0;
    // Reads the next big-endian u32 and advances at. It returns false when fewer than four bytes
    // remain.
    auto u32 = [&](quint32 *v) {
        if (body.size() - at < 4)
            return false;
        *v = qFromBigEndian<quint32>(body.constData() + at);
        at += 4;
        return true;
    };
    quint32 count = 0;
    if (!u32(&count) || count > kMaxPaths)
        return std::nullopt;
    QList<QByteArray> paths;
    for (quint32 i = 0; i < count; ++i) {
        quint32 len = 0;
        // A length of zero, a length over PATH_MAX, or a length beyond the remaining bytes rejects
        // the whole request. Comparing in quint64 keeps a huge len from wrapping.
        if (!u32(&len) || len == 0 || len > kMaxPathBytes || quint64(body.size() - at) < len)
            return std::nullopt;
        const QByteArray p = body.mid(at, qsizetype(len));
        at += qsizetype(len);
        if (!p.startsWith('/') || p.contains('\0'))
            return std::nullopt;
        paths << p;
    }
    // Trailing bytes after the last path also make the request malformed.
    if (at != body.size())
        return std::nullopt;
    return paths;
}

SingleInstance::Lock SingleInstance::takeLock()
{
    // Calls made while the lock is already held succeed at once, without touching the file.
    if (m_lock && m_lock->isLocked())
        return Lock::Taken;
    QDir().mkpath(m_folder);
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(lockPath());
        // Only a lock whose owner process is gone counts as stale.
        m_lock->setStaleLockTime(0);
    }
    // A zero timeout makes this a single attempt; claim's loop does the waiting. LockFailedError
    // means another live process holds the lock; any other error means the lock file itself could
    // not be made.
    if (m_lock->tryLock(0))
        return Lock::Taken;
    if (m_lock->error() == QLockFile::LockFailedError)
        return Lock::Held;
    m_error = QStringLiteral("A program nem tudja létrehozni a zárolóállományát (%1), ezért nem tudja "
                             "ellenőrizni, hogy fut-e már egy példánya.")
                  .arg(lockPath());
    return Lock::Error;
}

bool SingleInstance::startServer()
{
    // Holding the lock, anything at the socket path was left by a copy that
    // ended without cleaning up, or does not belong there: clear it when it
    // is a socket, a file, a link or an empty folder.
    const QByteArray path = QFile::encodeName(socketPath());
    struct stat st {};
    // lstat does not follow links, so a link at the path is removed itself rather than its target.
    // rmdir removes only an empty folder, so a non-empty one becomes an error.
    if (::lstat(path.constData(), &st) == 0) {
        const bool cleared = S_ISDIR(st.st_mode) ? ::rmdir(path.constData()) == 0
                                                 : ::unlink(path.constData()) == 0;
        if (!cleared) {
            m_error = QStringLiteral("A(z) %1 helyén nem kommunikációs csatorna áll, és nem tudtam eltávolítani "
                                     "(%2). Amíg ott van, a később indított példányok nem tudják átadni "
                                     "az állományaikat.")
                          .arg(socketPath(), systemErrorText(errno));
            return false;
        }
    }
    m_server = new QLocalServer(this);
    // Restricts the socket file to this user. Each connection is still checked with
    // peerIsSameUser.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!m_server->listen(socketPath())) {
        m_error = QStringLiteral("A program nem tudta megnyitni a(z) %1 kommunikációs csatornát (%2); a később "
                                 "indított példányok nem tudják átadni az állományaikat.")
                      .arg(socketPath(), m_server->errorString());
        // The server is discarded so that isListening stays false and a later listen call tries
        // the socket again.
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    if (takeLock() != Lock::Taken)
        return false;
    // The lock stays ours even when the socket cannot be made: a second copy
    // must not start a window of its own beside this one.
    startServer();
    return true;
}

SingleInstance::Sent SingleInstance::sendOnce(const QByteArray &frame, const QDeadlineTimer &deadline)
{
    QLocalSocket sock;
    sock.connectToServer(socketPath());
    // Every wait gets the time left on the shared deadline, at least 1 ms. NotConnected also
    // covers a copy that holds the lock but is not listening yet.
    if (!sock.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
        return Sent::NotConnected;
    // Hand the paths only to a copy run by the same user.
    if (!peerIsSameUser(&sock)) {
        sock.abort();
        return Sent::NotConnected;
    }
    sock.write(frame);
    while (sock.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !sock.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))) {
            sock.abort();
            return Sent::NoAcknowledgement;
        }
    }
    while (sock.bytesAvailable() < 1) {
        if (deadline.hasExpired() || sock.state() != QLocalSocket::ConnectedState
            || !sock.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            // A byte that arrived together with the close or the timeout is still taken as the
            // answer.
            if (sock.bytesAvailable() >= 1)
                break;
            // Closed at once, so that a copy that reads it later sees nobody waits.
            sock.abort();
            return Sent::NoAcknowledgement;
        }
    }
    char answer = 0;
    if (sock.read(&answer, 1) != 1 || answer != '1') {
        sock.abort();
        return Sent::NoAcknowledgement;
    }
    sock.disconnectFromServer();
    return Sent::Acknowledged;
}

bool SingleInstance::tryHandOver(const QList<QByteArray> &paths, int timeoutMs)
{
    // One attempt with its own deadline. No lock is involved and no retry is made.
    return sendOnce(encodeRequest(paths), QDeadlineTimer(timeoutMs)) == Sent::Acknowledged;
}

SingleInstance::Outcome SingleInstance::claim(const QList<QByteArray> &args, const QByteArray &cwd, int waitMs)
{
    // Both are reset so that errorString and unnamedPaths describe only this call.
    m_error.clear();
    m_unnamed.clear();
    QList<QByteArray> paths;
    QStringList unnamedShown;
    for (const QByteArray &arg : args) {
        const QByteArray p = absolutePath(arg, cwd);
        if (p.isEmpty())
            continue;
        // Names that fail to round-trip or that exceed PATH_MAX are reported rather than sent,
        // since a single such name would make decodeRequest reject the whole request.
        if (!representable(p) || quint32(p.size()) > kMaxPathBytes) {
            m_unnamed << p;
            unnamedShown << shownName(p);
            continue;
        }
        paths << p;
    }
    // Paths beyond kMaxPaths are dropped, which keeps the request within the decoder's count
    // limit.
    if (paths.size() > qsizetype(kMaxPaths))
        paths.resize(kMaxPaths);
    const QString unnamedText = unnamedShown.isEmpty()
        ? QString()
        : nonUtf8NameText(unnamedShown.join(QStringLiteral(", ")));

    // The frame and the deadline are built once; every retry resends the same frame within the
    // same waitMs budget.
    const QByteArray frame = encodeRequest(paths);
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        switch (takeLock()) {
        case Lock::Taken: {
            // A socket failure does not stop this copy from being first. startServer leaves its
            // reason in m_error, and the lock stays owned.
            startServer();
            Delivery own;
            for (const QByteArray &p : std::as_const(paths))
                own.paths << QFile::decodeName(p);
            if (!own.paths.isEmpty())
                m_queue.prepend(own);
            if (!unnamedText.isEmpty())
                m_error = m_error.isEmpty() ? unnamedText : m_error + QStringLiteral("\r\n") + unnamedText;
            return Outcome::First;
        }
        case Lock::Error:
            return Outcome::Failed;
        case Lock::Held:
            break;
        }
        // A live copy holds the lock: it is the first copy, whatever state
        // its socket is in.  Hand over once; wait for its answer.
        if (sendOnce(frame, deadline) == Sent::Acknowledged) {
            m_error = unnamedText;
            return Outcome::HandedOver;
        }
        if (deadline.hasExpired()) {
            QString text = QStringLiteral("A program már fut, de a futó példány %1 másodperc alatt sem válaszolt, "
                                          "ezért ez az indítás nem nyit új ablakot.")
                               .arg(qMax(1, waitMs / 1000));
            if (!paths.isEmpty()) {
                QStringList shown;
                for (const QByteArray &p : std::as_const(paths))
                    shown << shownName(p);
                text += QStringLiteral("\r\nNem tudtam átadni: %1").arg(shown.join(QStringLiteral(", ")));
            }
            text += QStringLiteral("\r\nHa a futó példány nem válaszol, zárd be, majd indítsd el újra a programot.");
            if (!unnamedText.isEmpty())
                text += QStringLiteral("\r\n") + unnamedText;
            m_error = text;
            return Outcome::NoAnswer;
        }
        // A short pause keeps the loop from spinning while the holder opens its socket.
        QThread::msleep(kRetryPauseMs);
    }
}

void SingleInstance::startDelivery()
{
    m_delivering = true;
    deliver();
}

void SingleInstance::deliver()
{
    // A slot may start a nested event loop (a message box) in which more
    // hand-overs arrive: take the items one at a time.
    while (m_delivering && !m_queue.isEmpty()) {
        // Each item is removed before its signals are emitted, so a nested deliver call never
        // emits it again; the nested call drains later items, and this loop then ends.
        const Delivery d = m_queue.takeFirst();
        // Hand-overs set activate, so activation comes before their paths, and a request with zero
        // paths only activates.
        if (d.activate)
            emit activateRequested();
        for (const QString &p : d.paths)
            emit pathHandedOver(p);
    }
}

void SingleInstance::onNewConnection()
{
    // Drains every pending connection. A peer of another user is aborted and deleted without being
    // read.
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
        // Bytes may already be buffered before readyRead was connected, so they are read at once.
        if (sock->bytesAvailable() > 0)
            onReadyRead(sock);
    }
}

void SingleInstance::onReadyRead(QLocalSocket *sock)
{
    auto it = m_pending.find(sock);
    // Data from a socket that is no longer pending (answered, rejected or timed out) is read and
    // discarded.
    if (it == m_pending.end()) {
        sock->readAll();
        return;
    }
    QByteArray &buf = it.value();
    buf += sock->readAll();
    if (buf.size() < 4)
        return;
    const quint32 len = qFromBigEndian<quint32>(buf.constData());
    // The body needs at least the four count bytes. A declared length under 4 or over kMaxMessage
    // drops the peer before anything more is read.
    if (len < 4 || len > kMaxMessage) {
        m_pending.erase(it);
        sock->abort();
        return;
    }
    // Example: len 10 needs 14 buffered bytes. With only 12, the method returns and waits for the
    // next readyRead.
    if (quint64(buf.size()) < 4ull + len)
        return;
    const QByteArray body = buf.mid(4, qsizetype(len));
    const bool extra = quint64(buf.size()) > 4ull + len;
    m_pending.erase(it);

    const std::optional<QList<QByteArray>> paths = decodeRequest(body);
    // A peer that has already closed its end gave up waiting, so its files are neither
    // acknowledged nor opened.
    if (!paths || extra || peerHasGone(sock)) {
        sock->abort();
        return;
    }
    Delivery d;
    d.activate = true;
    for (const QByteArray &p : *paths) {
        // Paths that do not round-trip are dropped without notice, but the request is still
        // acknowledged.
        if (representable(p))
            d.paths << QFile::decodeName(p);
    }

    // The answer is sent and the socket closed before delivery, so the sender does not wait on
    // whatever the delivered signals start.
    sock->write("1", 1);
    sock->flush();
    sock->disconnectFromServer();

    m_queue.append(d);
    deliver();
}

} // namespace kalamo
