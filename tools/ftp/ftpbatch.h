#pragma once
// One upload or download batch of the FTP window: the marked rows in order,
// what to do with each (transfer, resume after the local file's length, skip,
// ask), the user's abort and "No", and the files that failed, reported at
// the end.  Plain code: the window feeds it the results of the transfers.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kalamo {

enum class BatchDirection { Upload, Download };

struct BatchItem
{
    QString name;
    bool folder = false;
    qint64 size = -1; // remote size of a download; -1 not known
};

// What a download of a file of `remoteSize` bytes does with a local file of
// `localSize` bytes (-1: none): a fresh download, a resume question (the
// local file is shorter), nothing (the same size), or an overwrite question
// (the local file is longer, so it is no part of the remote one).
enum class DownloadPlan { Fresh, AskResume, Skip, AskOverwrite };
DownloadPlan planDownload(qint64 localSize, qint64 remoteSize);

class TransferBatch
{
public:
    struct Step
    {
        enum Kind { Transfer, AskResume, AskOverwrite, EnterFolder, Done };
        Kind kind = Done;
        QString name;
        QString localPath;
        qint64 offset = 0; // where a download starts (the local file's length when resuming)
        qint64 size = -1;
    };
    // Size of a local file, -1 when there is none.
    using LocalSize = std::function<qint64(const QString &path)>;

    void start(BatchDirection direction, const QString &localFolder, const QList<BatchItem> &items,
               LocalSize localSize);
    // The next thing to do; Done when the rows are exhausted, after an abort
    // or after a "No".  A marked folder of a download is entered and ends
    // the batch (the marks belong to the listing that goes).
    Step next();
    // The answer to AskResume or AskOverwrite: "Yes" gives the transfer,
    // "No" ends the batch.
    Step answer(bool yes);
    // The end of the last Transfer step.
    void finished(bool ok, const QString &error = QString());
    void abort();

    BatchDirection direction() const { return m_direction; }
    bool running() const { return m_running; }
    bool aborted() const { return m_aborted; }
    bool endedByNo() const { return m_endedByNo; }
    const QStringList &failures() const { return m_failures; }
    int transferred() const { return m_transferred; }
    // The closing text: empty when nothing failed, else the failed files
    // with their reasons.
    QString report() const;

private:
    Step end();

    BatchDirection m_direction = BatchDirection::Upload;
    QString m_folder;
    QList<BatchItem> m_items;
    LocalSize m_localSize;
    int m_index = 0;
    Step m_pending;
    bool m_running = false;
    bool m_aborted = false;
    bool m_endedByNo = false;
    int m_transferred = 0;
    QStringList m_failures;
};

} // namespace kalamo
