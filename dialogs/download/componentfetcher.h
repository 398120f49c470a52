#pragma once
// The network side of the download centre: the component list and the
// archives with their signatures, all asynchronous.  Only https addresses
// are followed (http only on this machine, see isAllowedServiceAddress),
// certificates are checked by the network layer and never waived, a
// redirect to any other address ends the request as failed, and every
// request has the read time-out.  An archive is kept only when it arrived
// whole with status 200 and its signature matches the trusted key; anything
// else leaves no file behind.
#include "varnel/safefile.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace kalamo {

class ComponentFetcher : public QObject
{
    Q_OBJECT
public:
    // The Hungarian reason of a failed request: the network layer's error
    // code, or an answer other than 200 (`status`).
    static QString networkErrorText(int error, int status);
    explicit ComponentFetcher(QObject *parent = nullptr);
    ~ComponentFetcher() override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // The user agent of every request: the program file's name.
    static QString userAgent();

    // The list answer (status 200, at most kMaxListBytes): listArrived.
    void fetchList(const QUrl &url);

    struct Job
    {
        int row = -1;
        QUrl url;       // the archive; its signature is url + ".sig"
        QString path;   // where the archive is kept (a private folder)
    };
    // Downloads the jobs one after the other: rowStarted, progress (bytes of
    // all jobs so far), rowFinished for each, then allFinished.
    void download(const QList<Job> &jobs, const QString &publicKeyBase64);
    // Stops at once: the request in flight is aborted, its partial file
    // dropped; no further signal comes.
    void cancel();
    bool busy() const { return m_reply != nullptr; }

    static constexpr qint64 kMaxListBytes = 1024 * 1024;
    static constexpr qint64 kMaxSignatureBytes = 1024;

signals:
    // ok false: the service could not be reached or did not answer 200.
    void listArrived(bool ok, const QString &text, const QString &error);
    void rowStarted(int row);
    void progress(qint64 received);
    // ok: the archive is at job.path and `signature` is its verified signature file.
    void rowFinished(int row, bool ok, const QString &error, const QByteArray &signature);
    void allFinished();

private:
    QNetworkReply *get(const QUrl &url);
    void startJob();
    void archiveDone();
    void signatureDone();
    void failJob(const QString &error);
    QString replyError(QNetworkReply *reply) const;

    QNetworkAccessManager *m_nam;
    int m_timeoutMs = 15000;
    QPointer<QNetworkReply> m_reply;
    bool m_refused = false;       // the request was stopped by us (redirect, size)
    QString m_refusal;
    QByteArray m_buffer;

    QList<Job> m_jobs;
    int m_next = 0;
    Job m_job;
    QString m_key;
    std::unique_ptr<AtomicFile> m_file;
    qint64 m_receivedBefore = 0;
    qint64 m_receivedNow = 0;
};

} // namespace kalamo
