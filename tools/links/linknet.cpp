/*
 * Runs HTTP checks, size counts, page fetches and file downloads through one
 * QNetworkAccessManager, within a total limit and a per-host limit. start() puts each job either
 * on the invalid queue or on its host's queue, and marks the host ready. pump() runs from the
 * event loop. It fails invalid jobs in batches, then starts jobs from ready hosts in turn for as
 * long as the total limit allows. launch() sends HEAD or GET, and readBody() consumes data as it
 * arrives according to the kind. replyDone() classifies the outcome, retries a refused HEAD as
 * GET, and commits or cancels a download; complete() then frees the host slot, emits finished()
 * and pumps again.
 */
#include "tools/links/linknet.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace kalamo {

namespace {
// Compares the scheme case-insensitively; both start() and the redirect handler depend on it.
bool httpScheme(const QUrl &url)
{
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

// Answers to HEAD that mean "ask with GET": the server does not do HEAD.
bool headRefused(int status)
{
    return status == 400 || status == 405 || status == 501;
}
} // namespace

LinkNet::LinkNet(QObject *parent)
    : QObject(parent)
    , m_nam(new QNetworkAccessManager(this))
{
    // Registering NetResult lets it travel through queued signal connections.
    qRegisterMetaType<NetResult>();
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

LinkNet::~LinkNet()
{
    abortAll();
}

void LinkNet::setLimits(int total, int perHost)
{
    // Both limits are clamped to at least 1; with a total of 0 the loop in pump() would never
    // start a job.
    m_maxTotal = qMax(1, total);
    m_maxPerHost = qMax(1, perHost);
}

void LinkNet::setCaps(qint64 count, qint64 fetch, qint64 download)
{
    // Each cap is at least one byte, so the cap + 1 arithmetic in readBody() stays positive.
    m_maxCount = qMax<qint64>(1, count);
    m_maxFetch = qMax<qint64>(1, fetch);
    m_maxDownload = qMax<qint64>(1, download);
}

QString LinkNet::userAgent()
{
    return QStringLiteral("htmlkalamo");
}

QString LinkNet::hostKey(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
           + QString::number(url.port(scheme == QLatin1String("https") ? 443 : 80));
}

int LinkNet::start(Kind kind, const QUrl &url, const QString &file)
{
    auto *job = new Job;
    job->id = m_nextId++;
    job->kind = kind;
    job->url = url;
    job->file = file;
    job->host = hostKey(url);
    job->head = kind == Check;
    // Unusable addresses never touch the host bookkeeping or m_queued; pump() fails them later
    // through fail().
    if (!httpScheme(url) || !url.isValid() || url.host().isEmpty()) {
        m_invalid.enqueue(job);
    } else {
        m_queues[job->host].enqueue(job);
        ++m_queued;
        // A host already at its limit is not marked ready here; complete() marks it when one of
        // its jobs ends.
        if (m_perHost.value(job->host) < m_maxPerHost)
            hostReady(job->host);
    }
    // Started from the event loop, so the caller has the id before any result.
    schedulePump();
    return job->id;
}

void LinkNet::hostReady(const QString &host)
{
    // m_isReady keeps each host in m_ready at most once, however many jobs it has waiting.
    bool &ready = m_isReady[host];
    if (ready)
        return;
    ready = true;
    m_ready.enqueue(host);
}

void LinkNet::schedulePump()
{
    if (m_pumpScheduled)
        return;
    m_pumpScheduled = true;
    // The queued call merges many start() calls made in one event-loop turn into a single pump().
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pumpScheduled = false;
            pump();
        },
        Qt::QueuedConnection);
}

// The id and result are copied before the job is deleted, because finished() is emitted after the
// job is gone.
void LinkNet::fail(Job *job)
{
    job->result.error = QStringLiteral("not an http or https address");
    job->result.failure = LinkFailure::NotWeb;
    const int id = job->id;
    const NetResult r = job->result;
    delete job;
    emit finished(id, r);
}

void LinkNet::pump()
{
    // Addresses that cannot be asked fail in turn, a few at a time, so a
    // long list of them never holds the event loop.
    for (int n = 0; n < 256 && !m_invalid.isEmpty(); ++n)
        fail(m_invalid.dequeue());
    // The rest waits for the next turn: 600 invalid jobs fail as 256, 256 and 88 over three turns.
    if (!m_invalid.isEmpty())
        schedulePump();
    // Each ready host starts one job per pass and goes to the back of m_ready. With hosts A (3
    // jobs) and B (1 job), a per-host limit of 2 and m_ready [A,B], the passes start A1, then B1,
    // then A2; A3 waits for complete().
    while (m_running.size() < m_maxTotal && !m_ready.isEmpty()) {
        const QString host = m_ready.dequeue();
        m_isReady.remove(host);
        auto q = m_queues.find(host);
        // Stale entries whose queue has emptied are skipped.
        if (q == m_queues.end() || q->isEmpty())
            continue;
        int &busy = m_perHost[host];
        if (busy >= m_maxPerHost)
            continue;
        Job *job = q->dequeue();
        --m_queued;
        ++busy;
        if (q->isEmpty())
            m_queues.erase(q);
        else if (busy < m_maxPerHost)
            hostReady(host);
        m_running.append(job);
        launch(job);
    }
}

void LinkNet::launch(Job *job)
{
    // launch() also serves the GET retry after a refused HEAD, so the result and flags are reset
    // on every call.
    QNetworkRequest req(job->url);
    req.setTransferTimeout(m_timeoutMs);
    req.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // With this policy each redirect waits until redirectAllowed() is emitted, which the handler
    // below does only for http and https.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(kMaxRedirects);
    job->result = NetResult();
    job->refused = false;
    job->early = false;
    QNetworkReply *reply = job->head ? m_nam->head(req) : m_nam->get(req);
    // The network layer holds no more of the body than this until it is read.
    reply->setReadBufferSize(kReadBuffer);
    job->reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [job, reply](const QUrl &to) {
        // Only web addresses: a redirect to a file, ftp or any other scheme
        // ends the request as failed.
        if (httpScheme(to)) {
            emit reply->redirectAllowed();
        } else {
            job->refused = true;
            job->result.failure = LinkFailure::NotWeb;
            reply->abort();
        }
    });
    // The lambdas hold the raw job; replyDone() and abortAll() disconnect the reply before the job
    // is deleted.
    connect(reply, &QNetworkReply::readyRead, this, [this, job, reply] { readBody(job, reply); });
    connect(reply, &QNetworkReply::finished, this, [this, job] { replyDone(job); });
}

void LinkNet::readBody(Job *job, QNetworkReply *reply)
{
    // Once enough() or tooLarge() has aborted the reply, any data that arrives later is ignored.
    if (job->early || job->refused)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool success = status >= 200 && status < 300;
    // Ends the request: what was read is enough.
    const auto enough = [job, reply] {
        job->early = true;
        reply->abort();
    };
    const auto tooLarge = [job, reply] {
        job->refused = true;
        job->result.failure = LinkFailure::TooLarge;
        reply->abort();
    };
    switch (job->kind) {
    case Check:
        // The status is all a check needs (a GET after a refused HEAD).
        enough();
        return;
    case CheckSize: {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A failed answer stops at once. A usable Content-Length is taken only while nothing has
        // been counted (size < 0): a 2xx answer with Content-Length 5000 yields 5000 without
        // reading the body.
        if (!success || (length.isValid() && job->result.size < 0)) {
            if (success)
                job->result.size = length.toLongLong();
            enough();
            return;
        }
        // skip() discards the bytes unstored; size starts at -1, so the first chunk is counted
        // from 0.
        job->result.size = qMax<qint64>(0, job->result.size) + reply->skip(reply->bytesAvailable());
        if (job->result.size >= m_maxCount) {
            job->result.sizeCapped = true;
            enough();
        }
        return;
    }
    case Fetch:
        // Reads at most cap + 1 - held bytes, so one byte beyond the cap proves the body too
        // large. With a cap of 10 and 8 bytes held, up to 3 are read, and 11 bytes fail.
        job->result.body += reply->read(m_maxFetch + 1 - job->result.body.size());
        if (job->result.body.size() > m_maxFetch)
            tooLarge();
        return;
    case Download: {
        // Only an exact 200 is written; a 204 or 404 ends early, and replyDone() reports it as
        // HttpStatus.
        if (status != 200) {
            enough();
            return;
        }
        if (!job->out) {
            // QSaveFile writes to a temporary file until commit(), so a failed download leaves no
            // file at the target.
            QDir().mkpath(QFileInfo(job->file).absolutePath());
            job->out = std::make_unique<QSaveFile>(job->file);
            if (!job->out->open(QIODevice::WriteOnly)) {
                job->result.error = job->out->errorString();
                job->result.failure = LinkFailure::WriteFailed;
                job->refused = true;
                reply->abort();
                return;
            }
        }
        const QByteArray chunk = reply->readAll();
        // The cap is checked before writing, so the file never grows past m_maxDownload.
        if (job->out->size() + chunk.size() > m_maxDownload) {
            tooLarge();
            return;
        }
        if (job->out->write(chunk) != chunk.size()) {
            job->result.error = job->out->errorString();
            job->result.failure = LinkFailure::WriteFailed;
            job->refused = true;
            reply->abort();
        }
        return;
    }
    }
}

void LinkNet::replyDone(Job *job)
{
    QNetworkReply *reply = job->reply;
    if (!reply)
        return;
    // The final chunk can arrive together with finished() without its own readyRead.
    if (!job->early && !job->refused && reply->error() == QNetworkReply::NoError)
        readBody(job, reply); // what arrived with the end
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An early abort reports OperationCanceledError, which must not count as a failure here.
    const QNetworkReply::NetworkError error = job->early ? QNetworkReply::NoError : reply->error();
    // Disconnecting first keeps the slots from running for a job that is about to be freed or
    // relaunched.
    reply->disconnect(this);
    reply->deleteLater();
    job->reply = nullptr;
    // A HEAD answered with 400, 405 or 501 is resent as GET by the same job, which keeps its place
    // in m_running and its host slot.
    if (job->head && !job->refused && headRefused(status)) {
        job->head = false;
        launch(job);
        return;
    }
    NetResult &r = job->result;
    r.status = status;
    // The failure set where the refusal happened is kept; only a missing message gets the default.
    if (job->refused) {
        r.ok = false;
        if (r.error.isEmpty())
            r.error = QStringLiteral("refused");
    } else if (error != QNetworkReply::NoError) {
        r.ok = false;
        r.error = reply->errorString();
        switch (error) {
        case QNetworkReply::OperationCanceledError: // the read time-out
        case QNetworkReply::TimeoutError:
            r.failure = LinkFailure::Timeout;
            break;
        case QNetworkReply::ConnectionRefusedError:
            r.failure = LinkFailure::Refused;
            break;
        case QNetworkReply::HostNotFoundError:
            r.failure = LinkFailure::HostNotFound;
            break;
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::InsecureRedirectError:
            r.failure = LinkFailure::NotWeb;
            break;
        default:
            // A redirect the network layer would not follow leads off the web.
            r.failure = status >= 400 ? LinkFailure::HttpStatus
                        : status >= 300 ? LinkFailure::NotWeb
                                        : LinkFailure::Network;
            break;
        }
    } else {
        r.ok = status >= 200 && status < 300;
        if (!r.ok) {
            r.error = QStringLiteral("HTTP %1").arg(status);
            r.failure = LinkFailure::HttpStatus;
        }
    }
    if (job->kind == Download) {
        // Kept only after a 200 answer without error; anything else leaves no file.
        if (r.ok && status != 200) {
            r.ok = false;
            r.failure = LinkFailure::HttpStatus;
        }
        if (r.ok) {
            // A 200 with an empty body never reached readBody(), so an empty file is created here
            // before commit().
            if (!job->out) {
                QDir().mkpath(QFileInfo(job->file).absolutePath());
                job->out = std::make_unique<QSaveFile>(job->file);
                r.ok = job->out->open(QIODevice::WriteOnly);
            }
            if (!r.ok || !job->out->commit()) {
                r.ok = false;
                r.error = job->out->errorString();
                r.failure = LinkFailure::WriteFailed;
            }
        } else if (job->out) {
            job->out->cancelWriting();
        }
        job->out.reset();
    }
    // A body is returned only by a successful Fetch, and a size only by a success.
    if (job->kind != Fetch || !r.ok)
        r.body.clear();
    if (!r.ok)
        r.size = -1;
    complete(job);
}

void LinkNet::complete(Job *job)
{
    m_running.removeOne(job);
    // A host's count is removed at zero, so m_perHost holds only hosts with running jobs.
    if (--m_perHost[job->host] <= 0)
        m_perHost.remove(job->host);
    if (m_queues.contains(job->host))
        hostReady(job->host);
    const int id = job->id;
    const NetResult r = job->result;
    delete job;
    emit finished(id, r);
    // Pumps directly, so the freed slot is refilled in the same turn.
    pump();
}

void LinkNet::abortAll()
{
    // The running list is copied and cleared first; disconnecting each reply keeps replyDone() and
    // finished() from running for jobs that are deleted here.
    const QList<Job *> running = m_running;
    m_running.clear();
    m_perHost.clear();
    m_ready.clear();
    m_isReady.clear();
    for (Job *job : running) {
        if (QNetworkReply *reply = job->reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
        if (job->out)
            job->out->cancelWriting();
        delete job;
    }
    for (QQueue<Job *> &q : m_queues)
        qDeleteAll(q);
    m_queues.clear();
    m_queued = 0;
    qDeleteAll(m_invalid);
    m_invalid.clear();
}

} // namespace kalamo
