#pragma once
// Checking and fetching web targets over HTTP: many requests at once within
// fixed limits, each with a read time-out, redirects only to http and https,
// through the system proxy, with the program's name as user agent.  One
// abort ends every request at once.
#include <QByteArray>
#include <QHash>
#include <QList>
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
    QByteArray body;      // Fetch: the body
};

class LinkNet : public QObject
{
    Q_OBJECT
public:
    enum Kind {
        Check,      // HEAD (GET when HEAD is refused); exists when the answer is 2xx
        CheckSize,  // GET, the body counted (not kept)
        Fetch,      // GET, the body kept (up to kMaxFetch bytes)
        Download,   // GET into a file, kept only after a 200 answer without error
    };
    static constexpr int kMaxTotal = 8;
    static constexpr int kMaxPerHost = 2;
    static constexpr qint64 kMaxFetch = 32 * 1024 * 1024;
    static constexpr int kMaxRedirects = 10;

    explicit LinkNet(QObject *parent = nullptr);
    ~LinkNet() override;

    // The read time-out of every request (row 43, seconds).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // Limits (tests and the benchmark may lower them).
    void setLimits(int total, int perHost);

    // Queues a request; its result arrives in finished(id, ...).  A URL that
    // is not http or https fails at once (still through finished()).
    int start(Kind kind, const QUrl &url, const QString &file = QString());
    // Ends every request and forgets the queue; no finished() follows for
    // them, a download's partial file is removed.
    void abortAll();
    int pending() const { return int(m_queue.size() + m_running.size()); }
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
    };
    void pump();
    void launch(Job *job);
    void replyDone(Job *job);
    void complete(Job *job);
    static QString hostKey(const QUrl &url);

    QNetworkAccessManager *m_nam;
    int m_timeoutMs = 15000;
    int m_maxTotal = kMaxTotal;
    int m_maxPerHost = kMaxPerHost;
    int m_nextId = 1;
    QList<Job *> m_queue;
    QList<Job *> m_running;
    QHash<QString, int> m_perHost;
};

} // namespace kalamo

Q_DECLARE_METATYPE(kalamo::NetResult)
