/*
 * Serves canned HTTP answers on loopback ports. Each QTcpServer hands new connections to accept(),
 * which records the socket's port and routes readyRead to readFrom(). readFrom() cuts the buffered
 * bytes into requests, counts them, and then drops, delays or passes each one to respond(), which
 * builds the answer from the matching route. The in-flight counts per socket, per port and in
 * total rise in readFrom(). They fall in finishOne() or when the connection closes, and the maxima
 * are taken as the counts rise.
 */
#include "tests/support/httpserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kalamo::test {

namespace {
// The reason phrase of the status line; a status not listed here gets the word "Status", so the
// line keeps its three parts.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    default: return "Status";
    }
}
} // namespace

HttpServer::HttpServer(int ports, QObject *parent)
    : QObject(parent)
{
    // qMax keeps one listener even for a count of zero or less. Port 0 lets the system pick a free
    // port. m_current and m_max get one slot per server, indexed by the captured i.
    for (int i = 0; i < qMax(1, ports); ++i) {
        auto *server = new QTcpServer(this);
        server->listen(QHostAddress::LocalHost, 0);
        connect(server, &QTcpServer::newConnection, this, [this, server, i] { accept(server, i); });
        m_servers.append(server);
        m_current.append(0);
        m_max.append(0);
    }
}

HttpServer::~HttpServer()
{
    // The sockets are detached from this object before the abort, so the disconnected handler from
    // accept() does not run while the server is being destroyed.
    for (QTcpSocket *s : std::as_const(m_sockets)) {
        s->disconnect(this);
        s->abort();
    }
}

bool HttpServer::isListening() const
{
    for (QTcpServer *s : m_servers)
        if (!s->isListening())
            return false;
    return true;
}

quint16 HttpServer::port(int i) const
{
    // value(i) gives null for an index out of range, so an unknown port index yields 0.
    return m_servers.value(i) ? m_servers[i]->serverPort() : 0;
}

QUrl HttpServer::url(const QString &path, int i) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port(i)).arg(path));
}

void HttpServer::route(const QString &path, const HttpRoute &r)
{
    // A second route for the same path replaces the first, and an exact route wins over every
    // prefix in find().
    m_routes.insert(path, r);
}

void HttpServer::route(const QString &path, int status, const QByteArray &body)
{
    HttpRoute r;
    r.status = status;
    r.body = body;
    route(path, r);
}

void HttpServer::routePrefix(const QString &prefix, const HttpRoute &r)
{
    // Prefixes keep their order and may repeat; of two equally long matches find() keeps the first
    // added, since only a strictly longer one replaces it.
    m_prefixes.append({prefix, r});
}

bool HttpServer::allWritten() const
{
    // Only open connections are checked; closed ones have already left m_sockets.
    for (QTcpSocket *s : m_sockets)
        if (s->bytesToWrite() > 0)
            return false;
    return true;
}

int HttpServer::maxConcurrent(int portIndex) const
{
    return m_max.value(portIndex);
}

void HttpServer::resetCounts()
{
    m_methods.clear();
    m_total = 0;
    // The maxima restart from the requests still in flight, not from zero, so later maxima include
    // those requests. m_sent and the last user agent are kept.
    m_maxTotal = m_currentTotal;
    for (int i = 0; i < m_max.size(); ++i)
        m_max[i] = m_current[i];
}

const HttpRoute *HttpServer::find(const QString &path) const
{
    auto it = m_routes.constFind(path);
    if (it != m_routes.constEnd())
        return &it.value();
    const HttpRoute *best = nullptr;
    qsizetype bestLength = -1;
    // Example: with prefixes "/a" and "/a/b", the path "/a/b/c" gets the route of "/a/b".
    for (const auto &p : m_prefixes)
        if (path.startsWith(p.first) && p.first.size() > bestLength) {
            best = &p.second;
            bestLength = p.first.size();
        }
    return best;
}

void HttpServer::accept(QTcpServer *server, int portIndex)
{
    // Drains every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket *s = server->nextPendingConnection()) {
        // Small answers go out at once (no wait for the client's delayed acknowledgement).
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_sockets.append(s);
        m_portOf.insert(s, portIndex);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { readFrom(s); });
        // Takes back the counts of requests the socket still held (delayed, never answered,
        // stalled or endless ones), then forgets the socket; deleteLater because this runs inside
        // the socket's own signal.
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // Requests still being answered end with their connection.
            const int open = m_inFlight.take(s);
            m_current[m_portOf.value(s)] -= open;
            m_currentTotal -= open;
            m_sockets.removeOne(s);
            m_buffers.remove(s);
            m_portOf.remove(s);
            s->deleteLater();
        });
    }
}

void HttpServer::readFrom(QTcpSocket *socket)
{
    // operator[] makes an empty buffer on the first read. The loop below handles several pipelined
    // requests that arrive in one read.
    QByteArray &buf = m_buffers[socket];
    buf += socket->readAll();
    for (;;) {
        // A request is handled only once its whole header is in the buffer; otherwise the next
        // readyRead adds more.
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buf.left(end);
        const QList<QByteArray> lines = head.split('\n');
        // The request line splits on spaces into method, target and version.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        qsizetype bodyLength = 0;
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            // A missing or unreadable Content-Length counts as no body, since toLongLong gives 0.
            if (name == "content-length")
                bodyLength = value.toLongLong();
            else if (name == "user-agent")
                m_userAgent = value;
        }
        // Example: the header ends at 40 and Content-Length is 10, so 54 bytes must be buffered
        // (40, 4 for the blank line, 10 of body).
        if (buf.size() < end + 4 + bodyLength)
            return;
        // The body is dropped unread; only the method and the path are used.
        buf.remove(0, end + 4 + bodyLength);
        const QByteArray method = first.value(0);
        QString path = QString::fromLatin1(first.value(1));
        const qsizetype query = path.indexOf(QLatin1Char('?'));
        if (query >= 0)
            path.truncate(query);
        // The request is counted and put in flight before its route is looked up, so
        // never-answered and delayed requests count too.
        m_methods[path].append(QString::fromLatin1(method));
        ++m_total;
        const int port = m_portOf.value(socket);
        ++m_inFlight[socket];
        m_maxTotal = qMax(m_maxTotal, ++m_currentTotal);
        m_max[port] = qMax(m_max[port], ++m_current[port]);
        const HttpRoute *r = find(path);
        // A never-answered request stays in flight until its connection closes.
        if (r && r->never)
            continue;
        if (r && r->delayMs > 0) {
            // The guard skips the answer when the connection is gone before the timer fires.
            QPointer<QTcpSocket> s(socket);
            QTimer::singleShot(r->delayMs, this, [this, s, method, path] {
                if (s)
                    respond(s, method, path);
            });
            continue;
        }
        respond(socket, method, path);
    }
}

void HttpServer::finishOne(QTcpSocket *socket)
{
    if (m_inFlight.value(socket) <= 0)
        return;
    --m_inFlight[socket];
    --m_current[m_portOf.value(socket)];
    --m_currentTotal;
}

void HttpServer::respond(QTcpSocket *socket, const QByteArray &method, const QString &path)
{
    HttpRoute r;
    // Without a route the answer is 404 with a short body.
    if (const HttpRoute *found = find(path))
        r = *found;
    else
        r.status = 404, r.body = "not found";
    const bool head = method == "HEAD";
    // A refused HEAD drops the whole route, including its body and headers, for a bare 405 that
    // carries Allow: GET.
    if (head && r.refuseHead) {
        r = HttpRoute();
        r.status = 405;
        r.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET")));
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason(r.status) + "\r\n";
    for (const auto &h : r.headers)
        out += h.first + ": " + h.second + "\r\n";
    if (!r.location.isEmpty())
        out += "Location: " + r.location + "\r\n";
    // Example of stall: a 10-byte body is announced as 20, so the client waits for 10 bytes that
    // never come.
    if (r.noLength || r.endless)
        out += "Connection: close\r\n";
    else
        out += "Content-Length: " + QByteArray::number(r.body.size() * (r.stall ? 2 : 1)) + "\r\n";
    out += "\r\n";
    if (r.endless && !head) {
        socket->write(out);
        // An empty body is replaced by 64 KiB of "x".
        const QByteArray chunk = r.body.isEmpty() ? QByteArray(64 * 1024, 'x') : r.body;
        QPointer<QTcpSocket> s(socket);
        const auto more = [this, s, chunk, path] {
            // Keep a little ahead of the client, never more.
            while (s && s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 4 * chunk.size()) {
                s->write(chunk);
                // Counts body bytes only; the header is not included.
                m_sent[path] += chunk.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, this, more);
        more();
        return;
    }
    if (!head)
        out += r.body;
    // A stalled answer is never finished and stays in flight until the connection closes.
    if (!r.stall)
        finishOne(socket);
    // A HEAD answer carries only the header, with the Content-Length the body would have.
    socket->write(out);
    // Without a length, closing the connection is what marks the end of the body.
    if (r.noLength)
        socket->disconnectFromHost();
}

} // namespace kalamo::test
