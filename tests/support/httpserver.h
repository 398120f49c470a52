#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests and benchmarks: routes by
// path with a status, headers, a body, a redirect, a delay or no answer at
// all, HEAD refused with 405; it counts the requests of every path and the
// most requests it was answering at once, per host and in all.  It listens on
// one random port, or on several (each port is a host of its own to a
// client).  It runs in the thread that made it: wait with the event loop
// running (QTest::qWait, waitUntil).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace kalamo::test {

struct HttpRoute
{
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray location;    // a redirect target (sent as Location)
    int delayMs = 0;        // answer after this long
    bool never = false;     // accept the request and never answer
    bool refuseHead = false; // HEAD gets 405 Method Not Allowed
    bool noLength = false;  // no Content-Length: the body ends with the connection
    bool stall = false;     // announce twice the body's length, send the body, then wait forever
    bool endless = false;   // no Content-Length; the body (or 64 KiB of "x") is sent again and again
                            // for as long as the client reads
};

class HttpServer : public QObject
{
    Q_OBJECT
public:
    // Listens on `ports` random ports of 127.0.0.1 (at least one).
    explicit HttpServer(int ports = 1, QObject *parent = nullptr);
    ~HttpServer() override;

    bool isListening() const;
    quint16 port(int i = 0) const;
    int portCount() const { return int(m_servers.size()); }
    // http://127.0.0.1:<port i><path>
    QUrl url(const QString &path, int i = 0) const;

    // A route for a path (without the query); unknown paths answer 404.
    void route(const QString &path, const HttpRoute &r);
    void route(const QString &path, int status, const QByteArray &body = QByteArray());
    // Every path starting with `prefix` answers as `r` (longest prefix wins).
    void routePrefix(const QString &prefix, const HttpRoute &r);

    // Requests seen for a path ("HEAD", "GET": method per request, in order).
    QStringList methods(const QString &path) const { return m_methods.value(path); }
    int requestCount() const { return m_total; }
    int requestCount(const QString &path) const { return int(m_methods.value(path).size()); }
    // The user agent of the last request.
    QByteArray lastUserAgent() const { return m_userAgent; }
    // The most requests answered at once for one port, and over all ports.
    int maxConcurrent(int portIndex) const;
    int maxConcurrentTotal() const { return m_maxTotal; }
    int openConnections() const { return int(m_sockets.size()); }
    // Everything answered so far has left the server.
    bool allWritten() const;
    // Body bytes handed to the connections of a path so far.
    qint64 bytesSent(const QString &path) const { return m_sent.value(path); }
    void resetCounts();

private:
    struct Pending;
    void accept(QTcpServer *server, int portIndex);
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const QByteArray &method, const QString &path);
    void finishOne(QTcpSocket *socket);
    const HttpRoute *find(const QString &path) const;

    QList<QTcpServer *> m_servers;
    QHash<QString, HttpRoute> m_routes;
    QList<QPair<QString, HttpRoute>> m_prefixes;
    QHash<QString, QStringList> m_methods;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QTcpSocket *, int> m_portOf;
    QHash<QTcpSocket *, int> m_inFlight; // requests taken, not yet answered
    QList<QTcpSocket *> m_sockets;
    QList<int> m_current;
    QList<int> m_max;
    int m_currentTotal = 0;
    int m_maxTotal = 0;
    int m_total = 0;
    QByteArray m_userAgent;
    QHash<QString, qint64> m_sent;
};

} // namespace kalamo::test
