/*
 * Fetches the component list and downloads archives with their signatures, holding at most one
 * request in m_reply at a time. Every request goes through get, which sets the time-out, the user
 * agent and a redirect policy that checks each hop. get also clears the refusal state that size
 * caps, write errors and refused redirects set before they abort. A download chains its jobs:
 * startJob opens an AtomicFile and requests the archive, archiveDone commits it and requests its
 * signature, and signatureDone verifies the file on disk. Success or failJob then starts the next
 * job, until allFinished.
 */
#include "varnel/safefile.h"
#include "dialogs/download/componentfetcher.h"

#include "dialogs/download/archivesignature.h"
#include "dialogs/download/downloadlogic.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kalamo {

namespace {
constexpr int kMaxRedirects = 5;
}

ComponentFetcher::ComponentFetcher(QObject *parent)
    : QObject(parent)
    , m_nam(new QNetworkAccessManager(this))
{
}

ComponentFetcher::~ComponentFetcher()
{
    // Aborts a request still in flight and drops its partial file.
    cancel();
}

QString ComponentFetcher::userAgent()
{
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return name.isEmpty() ? QStringLiteral("htmlkalamo") : name;
}

QNetworkReply *ComponentFetcher::get(const QUrl &url)
{
    QNetworkRequest req(url);
    req.setTransferTimeout(m_timeoutMs);
    req.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // With UserVerifiedRedirectPolicy a hop is followed only after redirectAllowed is emitted,
    // which the handler below decides for each hop.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(kMaxRedirects);
    // The refusal state belongs to the new request. Without this reset, a refusal left from the
    // previous request would make this one fail in replyError.
    m_refused = false;
    m_refusal.clear();
    QNetworkReply *reply = m_nam->get(req);
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl &to) {
        // Only to an address the service itself could have: https (or
        // http on this machine); a redirect elsewhere ends the request.
        if (isAllowedServiceAddress(to)) {
            emit reply->redirectAllowed();
        } else {
            m_refused = true;
            m_refusal = QStringLiteral("nem engedélyezett átirányítás: %1").arg(to.toString());
            reply->abort();
        }
    });
    // m_reply is a QPointer, so it becomes null if the reply is deleted. busy() reads it.
    m_reply = reply;
    return reply;
}

QString ComponentFetcher::replyError(QNetworkReply *reply) const
{
    // A refusal wins because abort leaves OperationCanceledError, which would otherwise read as a
    // time-out.
    if (m_refused)
        return m_refusal;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return networkErrorText(int(reply->error()), status);
    return QString();
}

QString ComponentFetcher::networkErrorText(int error, int status)
{
    // A real HTTP status other than 200 decides first. For example, a 404 with any error code
    // gives the missing-file text with 404 in it. A status of 0 (no HTTP answer) or 200 falls
    // through to the error code.
    if (status > 0 && status != 200) {
        if (status == 404 || status == 410)
            return QStringLiteral("A kiszolgálón nincs ilyen állomány (HTTP %1).").arg(status);
        if (status == 401 || status == 403)
            return QStringLiteral("A kiszolgáló nem engedi letölteni (HTTP %1).").arg(status);
        if (status >= 500)
            return QStringLiteral("A kiszolgáló hibát jelzett (HTTP %1).").arg(status);
        return QStringLiteral("A kiszolgáló nem adta ki az állományt (HTTP %1).").arg(status);
    }
    switch (QNetworkReply::NetworkError(error)) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("A kiszolgáló visszautasította a kapcsolatot.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("A kiszolgáló a válasz előtt bontotta a kapcsolatot.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("A kiszolgáló neve nem található.");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("A kiszolgáló nem válaszolt a várakozási időn belül, vagy a letöltés megszakadt.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("A kiszolgáló tanúsítványa nem ellenőrizhető, ezért nem kapcsolódtam hozzá.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("Nincs hálózati kapcsolat.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("A proxykiszolgálón át nem sikerült kapcsolódni.");
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("A kiszolgáló nem engedélyezett címre irányított át.");
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("A kiszolgálón nincs ilyen állomány.");
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::AuthenticationRequiredError:
        return QStringLiteral("A kiszolgáló nem engedi letölteni.");
    default:
        // An unlisted code, say 99, is shown by its number.
        return QStringLiteral("A letöltés nem sikerült (hálózati hiba: %1).").arg(error);
    }
}

void ComponentFetcher::fetchList(const QUrl &url)
{
    cancel();
    m_buffer.clear();
    QNetworkReply *reply = get(url);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        m_buffer += reply->readAll();
        // Checked on each chunk: the reply is aborted as soon as the buffer passes 1 MiB, and
        // finished then reports the refusal.
        if (m_buffer.size() > kMaxListBytes) {
            m_refused = true;
            m_refusal = QStringLiteral("a válasz túl hosszú");
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // deleteLater is used rather than delete because the reply is still inside its finished
        // signal.
        reply->deleteLater();
        m_reply = nullptr;
        if (!m_refused)
            m_buffer += reply->readAll();
        const QString error = replyError(reply);
        const QByteArray body = m_buffer;
        // The buffer is emptied before listArrived, so a handler that starts a new request begins
        // with an empty buffer.
        m_buffer.clear();
        if (!error.isEmpty())
            emit listArrived(false, QString(), error);
        else
            emit listArrived(true, QString::fromUtf8(body), QString());
    });
}

void ComponentFetcher::download(const QList<Job> &jobs, const QString &publicKeyBase64)
{
    // cancel drops any current request and partial archive, and the byte totals then start from
    // zero for the new batch.
    cancel();
    m_jobs = jobs;
    m_next = 0;
    m_key = publicKeyBase64;
    m_receivedBefore = 0;
    m_receivedNow = 0;
    startJob();
}

void ComponentFetcher::startJob()
{
    // m_jobs is cleared only here, once every job has run. After allFinished, therefore, a later
    // cancel leaves the last archive in place.
    if (m_next >= m_jobs.size()) {
        m_jobs.clear();
        emit allFinished();
        return;
    }
    // m_next advances first, so the recursive call after an open failure goes on with the
    // following job.
    m_job = m_jobs.at(m_next++);
    m_receivedNow = 0;
    emit rowStarted(m_job.row);
    m_file = std::make_unique<AtomicFile>(m_job.path);
    if (!m_file->open()) {
        const QString error = m_job.path + QStringLiteral(": ") + m_file->errorString();
        m_file.reset();
        emit rowFinished(m_job.row, false, error, QByteArray());
        startJob();
        return;
    }
    QNetworkReply *reply = get(m_job.url);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Only the body of a 200 answer goes into the file.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The data is read even when it is not stored, so a non-200 body is drained and thrown
        // away.
        const QByteArray chunk = reply->readAll();
        if (status != 200 || !m_file)
            return;
        if (!m_file->write(chunk)) {
            m_refused = true;
            m_refusal = m_job.path + QStringLiteral(": ") + m_file->errorString();
            reply->abort();
            return;
        }
        m_receivedNow += chunk.size();
        // progress is the bytes of all earlier jobs, failed partial ones included, plus this job's
        // bytes so far.
        emit progress(m_receivedBefore + m_receivedNow);
    });
    connect(reply, &QNetworkReply::finished, this, &ComponentFetcher::archiveDone);
}

void ComponentFetcher::archiveDone()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Writes the tail left after the last readyRead. A write failure sets the refusal, which
    // replyError then reports.
    if (status == 200 && !m_refused && m_file) {
        const QByteArray rest = reply->readAll();
        if (!m_file->write(rest)) {
            m_refused = true;
            m_refusal = m_job.path + QStringLiteral(": ") + m_file->errorString();
        }
        m_receivedNow += rest.size();
    }
    const QString error = replyError(reply);
    if (!error.isEmpty()) {
        failJob(error);
        return;
    }
    // Only a 200 answer without any refusal reaches the commit, and a failed commit fails the row.
    if (!m_file->commit()) {
        const QString why = m_job.path + QStringLiteral(": ") + m_file->errorString();
        m_file.reset();
        failJob(why);
        return;
    }
    m_file.reset();
    // The signature next to it.
    m_buffer.clear();
    // The archive is committed before its signature is fetched, so signatureDone or failJob has to
    // remove it when the check fails.
    QNetworkReply *sig = get(signatureUrl(m_job.url));
    connect(sig, &QNetworkReply::readyRead, this, [this, sig] {
        m_buffer += sig->readAll();
        if (m_buffer.size() > kMaxSignatureBytes) {
            m_refused = true;
            m_refusal = signatureCheckText(SignatureCheck::Malformed);
            sig->abort();
        }
    });
    connect(sig, &QNetworkReply::finished, this, &ComponentFetcher::signatureDone);
}

void ComponentFetcher::signatureDone()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    reply->deleteLater();
    m_reply = nullptr;
    if (!m_refused)
        m_buffer += reply->readAll();
    const QByteArray signature = m_buffer;
    m_buffer.clear();
    QString error = replyError(reply);
    if (!error.isEmpty()) {
        // A failed fetch reads as a malformed signature with the network reason in parentheses.
        // For example, a 404 appends the missing-file text.
        error = signatureCheckText(SignatureCheck::Malformed) + QStringLiteral(" (") + error + QLatin1Char(')');
    } else {
        // Verification reads the committed file back from disk, so it covers the bytes that were
        // actually kept.
        const SignatureCheck c = verifyFileSignature(m_job.path, signature, m_key);
        if (c != SignatureCheck::Good)
            error = signatureCheckText(c);
    }
    if (!error.isEmpty()) {
        QFile::remove(m_job.path);
        failJob(error);
        return;
    }
    // This job's bytes move into the earlier total before the next job resets m_receivedNow.
    m_receivedBefore += m_receivedNow;
    m_receivedNow = 0;
    emit rowFinished(m_job.row, true, QString(), signature);
    startJob();
}

void ComponentFetcher::failJob(const QString &error)
{
    // The file is still open only when the failure came before the commit, and cancelling it drops
    // the unfinished write.
    if (m_file) {
        m_file->cancel();
        m_file.reset();
    }
    QFile::remove(m_job.path);
    // The failed job's bytes stay in the total, so progress never goes backwards.
    m_receivedBefore += m_receivedNow;
    m_receivedNow = 0;
    emit rowFinished(m_job.row, false, error, QByteArray());
    startJob();
}

void ComponentFetcher::cancel()
{
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        // Disconnecting before the abort keeps finished from reaching any handler, so no signal
        // follows a cancel.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    if (m_file) {
        m_file->cancel();
        m_file.reset();
    }
    // The current path is removed only while a batch is running. After allFinished, m_jobs is
    // empty and the last archive stays.
    if (!m_job.path.isEmpty() && !m_jobs.isEmpty())
        QFile::remove(m_job.path);
    m_jobs.clear();
    m_next = 0;
    m_buffer.clear();
}

} // namespace kalamo
