#pragma once
// Copying, moving and deleting files and folder trees for the file manager,
// on a worker thread.  A copied file is written under a temporary name in its
// target folder and takes its name only when complete; a copied folder is
// built under a temporary name and renamed at the end.  Cancelling removes
// what was half written, so the target never holds a partial file.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QWidget;

namespace kalamo {

struct TransferItem
{
    QString source;
    QString target;       // empty when deleting
    bool replace = false; // the target exists and the user chose to replace it
};

// What the user said about a target that is already there.
enum class ConflictAnswer { Replace, Skip, Cancel };

struct TransferPlan
{
    QList<TransferItem> items;
    QStringList refused;    // a folder into itself, a source onto itself
    bool cancelled = false;
};

// The transfer of `sources` into `targetFolder`: `ask` is called for each
// target that exists (Replace, Skip it, or Cancel the whole operation).
TransferPlan planTransfer(const QStringList &sources, const QString &targetFolder,
                          const std::function<ConflictAnswer(const QString &target)> &ask);

class FileJob : public QObject
{
    Q_OBJECT
public:
    enum Mode { Copy = 1, Move = 2, Trash = 4, Delete = 5 };
    FileJob(Mode mode, const QList<TransferItem> &items, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Does the work (on the thread it is called on); emits progress and finished.
    void run();
    // Thread-safe: the work stops at the next block and removes its partial target.
    void cancel() { m_cancel = true; }
    bool wasCancelled() const { return m_cancelled; }
    // "path: reason" for every item that failed.
    QStringList failures() const { return m_failures; }

signals:
    // `done` of `total` (bytes for copies, items otherwise); the file in work.
    void progress(qint64 done, qint64 total, const QString &current);
    void finished();

private:
    bool copyFile(const QString &source, const QString &target);
    bool copyTree(const QString &source, const QString &target);
    bool copyItem(const TransferItem &item);
    bool moveItem(const TransferItem &item);
    bool cancelled();
    void report(const QString &current);
    void fail(const QString &path, const QString &why);

    Mode m_mode;
    QList<TransferItem> m_items;
    std::atomic<bool> m_cancel{false};
    bool m_cancelled = false;
    QStringList m_failures;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_lastReport = -1;
};

// Runs the job on a worker thread behind a cancellable progress dialog
// (Mégse cancels it); returns once it has ended.  The window keeps being
// drawn and answering meanwhile.
void runFileJob(FileJob &job, const QString &title, QWidget *parent);

// The size of the files under `path` (the file's own size for a file).
qint64 treeSize(const QString &path);

} // namespace kalamo
