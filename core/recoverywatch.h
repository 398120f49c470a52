#pragma once
// Keeps the unsaved text of every modified document in a recovery file, so
// that a crash, a kill or a lost session loses at most the last interval of
// typing.  A document's text is taken (a copy, on this thread) only when it
// changed since its last write; encoding and writing run on a worker thread,
// so typing never waits for the disk.  Saving, undoing back to the saved text
// or closing the document removes its file.  Every file operation runs on one
// worker in order, so a removal always comes after the writes before it.
#include "core/recoveryfile.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace kalamo {

class DocEditor;
class DocumentManager;

class RecoveryWatch : public QObject
{
    Q_OBJECT
public:
    // `folder`: where the files go (created when first needed).
    RecoveryWatch(DocumentManager &docs, const QString &folder, QObject *parent = nullptr);
    ~RecoveryWatch() override;

    // 30 s; the environment variable KALAMO_RECOVERY_INTERVAL_MS (a number of
    // milliseconds) sets another.
    static int defaultIntervalMs();
    void setInterval(int ms) { m_timer.setInterval(ms); }
    int interval() const { return m_timer.interval(); }
    // Starts the periodic writing.
    void start() { m_timer.start(); }

    // Writes the changed text of every modified document now, on this thread,
    // after the writes in progress (before the program ends on a signal, after
    // a restore).
    // False when a write failed.
    bool writeAllNow();
    // writeAllNow, then the files stay whatever happens afterwards: the program
    // is ending without closing its documents.
    void freeze();
    // Waits until the writes and removals in progress are done.
    void waitForWork();

    QString folder() const { return m_folder; }
    // The recovery file of a document (it may not exist yet).
    QString fileOf(const DocEditor *ed) const;
    // False from a failed write until a write succeeds again.
    bool protecting() const { return !m_unprotected; }

signals:
    // The recovery files could not be written (`reason`, a Hungarian
    // sentence), or can again: told once per change, not at every interval.
    void protectionChanged(bool protecting, const QString &reason);

private:
    struct Entry
    {
        QPointer<DocEditor> editor;
        QString file;
        quint64 changes = 0;
        quint64 written = 0;
        // Counts saves and removals: a write finished after one of them is
        // already out of date.
        quint64 generation = 0;
        bool inFlight = false;
    };

    void attach(DocEditor *ed);
    void tick();
    void dropFile(quint64 id);
    RecoveryRecord snapshot(const DocEditor *ed) const;
    bool due(const Entry &e) const;
    void writeDone(quint64 id, quint64 generation, quint64 changes, bool ok, const QString &file,
                   const QString &reason);
    void reportFailure(const QString &file, const QString &reason);
    void reportSuccess();

    DocumentManager &m_docs;
    QString m_folder;
    QTimer m_timer;
    QThreadPool m_pool;
    QHash<quint64, Entry> m_entries;
    quint64 m_nextId = 1;
    bool m_frozen = false;
    bool m_unprotected = false;
};

// Opens a recovered document as a modified one: a file's document with its
// path (the file on disk stays as it is until the user saves), an untitled
// one as a new untitled document; the caret where it was.  Returns the tab,
// or -1.
int restoreRecovered(DocumentManager &docs, const RecoveryRecord &r);

} // namespace kalamo

namespace kalamo {

// What the user chose for the recovery files found at start-up.
enum class RecoveryChoice { Restore, Discard, Later };

// Carries out the choice: Restore reopens every document, writes the
// restored ones' recovery files of this run (so a crash right now loses
// nothing) and only then removes the old files (a file whose document could
// not be opened stays); Discard removes them; Later leaves them for the next
// start.  Returns the number of documents restored.
int settleRecovery(DocumentManager &docs, RecoveryWatch &watch, const QList<RecoveryFound> &found,
                   RecoveryChoice choice);

} // namespace kalamo
