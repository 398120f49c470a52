#pragma once
// Checking and fetching web targets over HTTP: many requests at once within
// fixed limits, each with a read time-out, redirects only to http and https,
// through the system proxy, with the program's name as user agent.  Bodies
// are never held beyond a cap: a check reads only the answer's head, a size
// comes from the Content-Length header or is counted as the body streams
// (up to a cap), a fetched page is capped, a download streams into its file
// (up to a cap).  Queued requests wait per host, and the hosts take turns,
// so starting the next request costs the same however long the queue is.
// One abort ends every request at once.
#include "tools/links/linklogic.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace kalamo {

struct NetResult
{
    bool ok = false;      // the target exists / the fetch or download succeeded
    qint64 size = -1;     // the body's length when it was read, else -1
    int status = 0;       // the last HTTP status, 0 without an answer
    QString error;        // why it failed (for messages)
    LinkFailure failure = LinkFailure::None;
    bool sizeCapped = false; // CheckSize: the body was counted up to the cap only
    QByteArray body;      // Fetch: the body
};

class LinkNet : public QObject
{
    Q_OBJECT
public:
    enum Kind {
        Check,      // HEAD (GET when HEAD is refused); exists when the answer is 2xx
        CheckSize,  // GET; the size from Content-Length, else the body counted (not kept)
        Fetch,      // GET, the body kept (up to kMaxFetch bytes)
        Download,   // GET into a file, kept only after a 200 answer without error
    };
    static constexpr int kMaxTotal = 8;
    static constexpr int kMaxPerHost = 2;
    static constexpr qint64 kMaxFetch = 32 * 1024 * 1024;
    static constexpr qint64 kMaxCount = 256 * 1024 * 1024;
    static constexpr qint64 kMaxDownload = qint64(4) * 1024 * 1024 * 1024;
    // What the network layer may hold of a body the program has not read yet.
    static constexpr qint64 kReadBuffer = 256 * 1024;
    static constexpr int kMaxRedirects = 10;

    explicit LinkNet(QObject *parent = nullptr);
    ~LinkNet() override;

    // The read time-out of every request (row 43, seconds).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // Limits (tests and the benchmark may lower them).
    void setLimits(int total, int perHost);
    // The caps of a counted size, a fetched body and a download.
    void setCaps(qint64 count, qint64 fetch, qint64 download);

    // Queues a request; its result arrives in finished(id, ...).  A URL that
    // is not http or https fails at once (still through finished()).
    int start(Kind kind, const QUrl &url, const QString &file = QString());
    // Ends every request and forgets the queue; no finished() follows for
    // them, a download's partial file is removed.
    void abortAll();
    int pending() const { return m_queued + int(m_invalid.size() + m_running.size()); }
    int running() const { return int(m_running.size()); }
    // The program's name as the user agent sends it.
    static QString userAgent();

signals:
    void finished(int id, const kalamo::NetResult &result);

private:
    struct Job
    {
        int id = 0;
        Kind kind = Check;
        QUrl url;
        QString file;
        QString host;
        bool head = false;
        int redirects = 0;
        QPointer<QNetworkReply> reply;
        std::unique_ptr<QSaveFile> out;
        NetResult result;
        bool refused = false;
        bool early = false; // ended by the program once the answer said enough
    };
    void schedulePump();
    void pump();
    void fail(Job *job);
    void hostReady(const QString &host);
    void readBody(Job *job, QNetworkReply *reply);
    void launch(Job *job);
    void replyDone(Job *job);
    void complete(Job *job);
    static QString hostKey(const QUrl &url);

    QNetworkAccessManager *m_nam;
    int m_timeoutMs = 15000;
    int m_maxTotal = kMaxTotal;
    int m_maxPerHost = kMaxPerHost;
    qint64 m_maxCount = kMaxCount;
    qint64 m_maxFetch = kMaxFetch;
    qint64 m_maxDownload = kMaxDownload;
    int m_nextId = 1;
    bool m_pumpScheduled = false;
    // Waiting requests per host; the hosts that may start one now, in turn.
    QHash<QString, QQueue<Job *>> m_queues;
    QQueue<QString> m_ready;
    QHash<QString, bool> m_isReady;
    int m_queued = 0;
    QQueue<Job *> m_invalid;
    QList<Job *> m_running;
    QHash<QString, int> m_perHost;
};

} // namespace kalamo

Q_DECLARE_METATYPE(kalamo::NetResult)
