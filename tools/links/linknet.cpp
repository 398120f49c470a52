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
    qRegisterMetaType<NetResult>();
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

LinkNet::~LinkNet()
{
    abortAll();
}

void LinkNet::setLimits(int total, int perHost)
{
    m_maxTotal = qMax(1, total);
    m_maxPerHost = qMax(1, perHost);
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
    m_queue.append(job);
    // Started from the event loop, so the caller has the id before any result.
    QMetaObject::invokeMethod(this, &LinkNet::pump, Qt::QueuedConnection);
    return job->id;
}

void LinkNet::pump()
{
    for (qsizetype i = 0; i < m_queue.size() && m_running.size() < m_maxTotal;) {
        Job *job = m_queue[i];
        if (!httpScheme(job->url) || !job->url.isValid() || job->url.host().isEmpty()) {
            m_queue.removeAt(i);
            job->result.error = QStringLiteral("not an http or https address");
            const int id = job->id;
            const NetResult r = job->result;
            delete job;
            emit finished(id, r);
            return pump();
        }
        if (m_perHost.value(job->host) >= m_maxPerHost) {
            ++i;
            continue;
        }
        m_queue.removeAt(i);
        m_running.append(job);
        ++m_perHost[job->host];
        launch(job);
    }
}

void LinkNet::launch(Job *job)
{
    QNetworkRequest req(job->url);
    req.setTransferTimeout(m_timeoutMs);
    req.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(kMaxRedirects);
    job->result = NetResult();
    job->refused = false;
    QNetworkReply *reply = job->head ? m_nam->head(req) : m_nam->get(req);
    job->reply = reply;
    connect(reply, &QNetworkReply::redirected, this, [job, reply](const QUrl &to) {
        // Only web addresses: a redirect to a file, ftp or any other scheme
        // ends the request as failed.
        if (httpScheme(to)) {
            emit reply->redirectAllowed();
        } else {
            job->refused = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, job, reply] {
        const QByteArray chunk = reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        switch (job->kind) {
        case Check:
            break;
        case CheckSize:
            job->result.size = qMax<qint64>(0, job->result.size) + chunk.size();
            break;
        case Fetch:
            job->result.body += chunk;
            if (job->result.body.size() > kMaxFetch) {
                job->refused = true;
                reply->abort();
            }
            break;
        case Download:
            if (status != 200)
                break;
            if (!job->out) {
                QDir().mkpath(QFileInfo(job->file).absolutePath());
                job->out = std::make_unique<QSaveFile>(job->file);
                if (!job->out->open(QIODevice::WriteOnly)) {
                    job->result.error = job->out->errorString();
                    job->refused = true;
                    reply->abort();
                    return;
                }
            }
            if (job->out->write(chunk) != chunk.size()) {
                job->result.error = job->out->errorString();
                job->refused = true;
                reply->abort();
            }
            break;
        }
        Q_UNUSED(this);
    });
    connect(reply, &QNetworkReply::finished, this, [this, job] { replyDone(job); });
}

void LinkNet::replyDone(Job *job)
{
    QNetworkReply *reply = job->reply;
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    if (job->kind == CheckSize && error == QNetworkReply::NoError)
        job->result.size = qMax<qint64>(0, job->result.size) + reply->readAll().size();
    reply->disconnect(this);
    reply->deleteLater();
    job->reply = nullptr;
    if (job->head && !job->refused && headRefused(status)) {
        job->head = false;
        launch(job);
        return;
    }
    NetResult &r = job->result;
    r.status = status;
    if (job->refused) {
        r.ok = false;
        if (r.error.isEmpty())
            r.error = QStringLiteral("refused");
    } else if (error != QNetworkReply::NoError) {
        r.ok = false;
        r.error = reply->errorString();
    } else {
        r.ok = status >= 200 && status < 300;
        if (!r.ok)
            r.error = QStringLiteral("HTTP %1").arg(status);
    }
    if (job->kind == Download) {
        // Kept only after a 200 answer without error; anything else leaves no file.
        r.ok = r.ok && status == 200;
        if (r.ok) {
            if (!job->out) {
                QDir().mkpath(QFileInfo(job->file).absolutePath());
                job->out = std::make_unique<QSaveFile>(job->file);
                r.ok = job->out->open(QIODevice::WriteOnly);
            }
            if (r.ok && !job->out->commit()) {
                r.ok = false;
                r.error = job->out->errorString();
            }
        } else if (job->out) {
            job->out->cancelWriting();
        }
        job->out.reset();
    }
    if (job->kind != Fetch || !r.ok)
        r.body.clear();
    if (!r.ok)
        r.size = -1;
    complete(job);
}

void LinkNet::complete(Job *job)
{
    m_running.removeOne(job);
    if (--m_perHost[job->host] <= 0)
        m_perHost.remove(job->host);
    const int id = job->id;
    const NetResult r = job->result;
    delete job;
    emit finished(id, r);
    pump();
}

void LinkNet::abortAll()
{
    const QList<Job *> queued = m_queue;
    const QList<Job *> running = m_running;
    m_queue.clear();
    m_running.clear();
    m_perHost.clear();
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
    qDeleteAll(queued);
}

} // namespace kalamo
