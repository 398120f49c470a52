/*
 * Keeps a recovery file for each open document with unsaved changes, and removes it when nothing
 * is left to recover. Each editor gets an entry with a change counter. tick() snapshots the due
 * documents on the calling thread and writes them on a one-thread pool, and the results come back
 * through writeDone. Saving, undoing to the saved text and closing drop the file; freeze() writes
 * everything and then keeps the files for the next start.
 */
#include "core/recoverywatch.h"

#include "core/docfile.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kalamo {

RecoveryWatch::RecoveryWatch(DocumentManager &docs, const QString &folder, QObject *parent)
    : QObject(parent), m_docs(docs), m_folder(QDir::cleanPath(folder))
{
    // A single worker runs the queued writes and removals in order, so a removal queued after a
    // write of the same file always runs after it. An expiry of -1 keeps that thread alive.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
    m_timer.setInterval(defaultIntervalMs());
    connect(&m_timer, &QTimer::timeout, this, &RecoveryWatch::tick);
    for (int i = 0; i < docs.count(); ++i)
        if (DocEditor *ed = docs.editor(i))
            attach(ed);
    connect(&docs, &DocumentManager::pageAdded, this, [this](int index) {
        if (DocEditor *ed = m_docs.editor(index))
            attach(ed);
    });
    // A closed document (saved, or its changes declined by the user) leaves
    // nothing to recover.  A document that goes without being closed (the
    // program ends on a signal, the window goes away) keeps its file.
    connect(&docs, &DocumentManager::pageRemoved, this, [this](int) {
        // Ids are collected first, because removing from m_entries while iterating it would break
        // the iterator.
        QList<quint64> closed;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            if (it->editor && m_docs.indexOf(it->editor) < 0)
                closed << it.key();
        for (quint64 id : std::as_const(closed)) {
            dropFile(id);
            m_entries.remove(id);
        }
    });
    // Saved, or undone back to the saved text: nothing left to recover.
    connect(&docs, &DocumentManager::saved, this, [this](DocEditor *ed, const QString &) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->editor == ed)
                dropFile(it.key());
    });
    connect(&docs, &DocumentManager::modifiedChanged, this, [this](DocEditor *ed, bool modified) {
        if (modified)
            return;
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->editor == ed)
                dropFile(it.key());
    });
}

RecoveryWatch::~RecoveryWatch()
{
    m_pool.waitForDone();
}

int RecoveryWatch::defaultIntervalMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KALAMO_RECOVERY_INTERVAL_MS", &ok);
    // An unset, non-numeric or non-positive value such as "0" falls back to 30000 ms.
    return ok && ms > 0 ? ms : 30000;
}

QString RecoveryWatch::fileOf(const DocEditor *ed) const
{
    for (const Entry &e : m_entries)
        if (e.editor == ed)
            return e.file;
    return QString();
}

void RecoveryWatch::attach(DocEditor *ed)
{
    for (const Entry &e : std::as_const(m_entries))
        if (e.editor == ed)
            return;
    // Ids are never reused, so each entry's file name is unique within this copy, for example
    // "<folder>/1234-567890-3.rec".
    const quint64 id = m_nextId++;
    Entry e;
    e.editor = ed;
    e.file = m_folder + QLatin1Char('/') + recoveryOwnPrefix() + QString::number(id) + QLatin1String(kRecoverySuffix);
    m_entries.insert(id, e);
    // Edits are counted by entry id, not by editor pointer, so a late signal for a removed entry
    // finds nothing.
    connect(ed, &DocEditor::textChanged, this, [this, id] {
        auto it = m_entries.find(id);
        if (it != m_entries.end())
            ++it->changes;
    });
    connect(ed, &QObject::destroyed, this, [this, id] { m_entries.remove(id); });
}

bool RecoveryWatch::due(const Entry &e) const
{
    // inFlight keeps at most one queued write per entry, and changes != written skips documents
    // not edited since their last good write.
    return e.editor && !e.inFlight && e.changes != e.written && e.editor->docModified();
}

RecoveryRecord RecoveryWatch::snapshot(const DocEditor *ed) const
{
    RecoveryRecord r;
    if (ed->fileBacked())
        r.path = ed->identity();
    r.name = ed->fileBacked() ? QFileInfo(ed->identity()).fileName() : ed->identity();
    auto *e = const_cast<DocEditor *>(ed);
    r.caret = qint64(e->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    r.format = ed->format();
    r.kind = ed->kindCode();
    const int index = m_docs.indexOf(ed);
    if (const DocPage *page = m_docs.docPage(index))
        r.highlighter = page->highlighterIndex();
    r.taken = QDateTime::currentDateTimeUtc();
    r.editorBytes = ed->bytes();
    return r;
}

void RecoveryWatch::tick()
{
    if (m_frozen)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!due(*it))
            continue;
        it->inFlight = true;
        // The generation and the change count are captured together with the snapshot, so
        // writeDone can tell whether the file was dropped meanwhile and which edits the file
        // holds.
        const quint64 id = it.key(), generation = it->generation, changes = it->changes;
        const QString file = it->file;
        RecoveryRecord record = snapshot(it->editor);
        m_pool.start([this, id, generation, changes, file, record = std::move(record)] {
            QString reason;
            const bool ok = writeRecoveryFile(file, record, &reason);
            // The result comes back as a queued call on this object's thread, the only place the
            // entries are changed.
            QMetaObject::invokeMethod(this, [=, this] { writeDone(id, generation, changes, ok, file, reason); },
                                      Qt::QueuedConnection);
        });
    }
}

void RecoveryWatch::writeDone(quint64 id, quint64 generation, quint64 changes, bool ok, const QString &file,
                              const QString &reason)
{
    if (ok)
        reportSuccess();
    else
        reportFailure(file, reason);
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    it->inFlight = false;
    // A raised generation means dropFile ran after this write was queued. written already equals
    // the change count at the drop and must not be set back.
    if (ok && it->generation == generation)
        it->written = changes;
}

bool RecoveryWatch::writeAllNow()
{
    // Queued work finishes first; then the due documents are written on this thread, one after
    // another.
    m_pool.waitForDone();
    bool all = true;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // A write finished in the worker whose report has not arrived yet.
        it->inFlight = false;
        if (!due(*it))
            continue;
        QString reason;
        const quint64 changes = it->changes;
        // A failure does not stop the loop. Every due document gets its attempt, and the result is
        // false if any attempt failed.
        if (writeRecoveryFile(it->file, snapshot(it->editor), &reason)) {
            it->written = changes;
            reportSuccess();
        } else {
            all = false;
            reportFailure(it->file, reason);
        }
    }
    return all;
}

void RecoveryWatch::freeze()
{
    writeAllNow();
    // After the final write, m_frozen stops tick() and makes dropFile keep every file.
    m_frozen = true;
    m_timer.stop();
}

void RecoveryWatch::waitForWork()
{
    m_pool.waitForDone();
}

void RecoveryWatch::dropFile(quint64 id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end() || m_frozen)
        return;
    // Raising the generation makes a write that is already queued unable to record itself. Setting
    // written to changes keeps the entry from being due until the next edit.
    ++it->generation;
    it->written = it->changes;
    const QString file = it->file;
    m_pool.start([file] { QFile::remove(file); });
}

void RecoveryWatch::reportFailure(const QString &file, const QString &reason)
{
    // Once until writing works again: the log and the status bar, not a box
    // every interval while the user types.
    if (m_unprotected)
        return;
    m_unprotected = true;
    EventsBe(QStringLiteral("A mentetlen munka helyreállító példánya nem írható:\r\n%1\r\n%2")
                 .arg(QDir::toNativeSeparators(file), reason),
             false);
    emit protectionChanged(false, reason);
}

void RecoveryWatch::reportSuccess()
{
    // Only a change back from the failing state is logged and signalled.
    if (!m_unprotected)
        return;
    m_unprotected = false;
    EventsBe(QStringLiteral("A mentetlen munka helyreállító példányai ismét íródnak."), false);
    emit protectionChanged(true, QString());
}

int restoreRecovered(DocumentManager &docs, const RecoveryRecord &r)
{
    const bool fileThere = !r.path.isEmpty() && QFileInfo(r.path).isFile();
    OpenRequest q;
    q.kind = QLatin1Char('o');
    if (fileThere) {
        q.path = r.path;
    } else {
        q.kind = QLatin1Char('t');
        q.highlighter = r.highlighter;
    }
    // An existing file is opened by path with kind 'o'; otherwise kind 't' is requested with the
    // recorded highlighter. The result is -1 when no editor comes of it.
    const int index = docs.UjBetolt(q);
    DocEditor *ed = docs.editor(index);
    if (!ed)
        return -1;
    // One undo step takes the document back to what the file holds.
    ed->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    ed->setBytes(r.editorBytes);
    ed->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    ed->setFormat(r.format);
    if (!fileThere) {
        ed->setKindCode(r.kind);
        // A file that is gone keeps its name for the Save as it needs.
        if (!r.path.isEmpty()) {
            ed->setIdentity(r.path);
            // The caption is the lower-cased file name, so "/x/Index.HTML" shows as "index.html".
            docs.setCaption(index, QFileInfo(r.path).fileName().toLower());
        }
        // Marking the document modified makes the text count as unsaved, so due() picks it up for
        // a new recovery file.
        ed->setDocModified(true);
    }
    // The caret moves after the text is set, because it is an offset into the restored bytes.
    ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(r.caret));
    emit docs.formatChanged(ed);
    if (ed == docs.active())
        emit docs.activeStatusChanged();
    return index;
}

} // namespace kalamo

namespace kalamo {

int settleRecovery(DocumentManager &docs, RecoveryWatch &watch, const QList<RecoveryFound> &found,
                   RecoveryChoice choice)
{
    // Later leaves the files for the next start; Discard removes every found file without
    // restoring any.
    if (choice == RecoveryChoice::Later)
        return 0;
    if (choice == RecoveryChoice::Discard) {
        for (const RecoveryFound &f : found)
            QFile::remove(f.file);
        return 0;
    }
    QStringList done;
    // A record that fails to open is neither counted nor removed.
    for (const RecoveryFound &f : found)
        if (restoreRecovered(docs, f.record) >= 0)
            done << f.file;
    // The old files go only once the new ones are written.
    if (!watch.writeAllNow())
        return int(done.size());
    for (const QString &file : std::as_const(done))
        QFile::remove(file);
    return int(done.size());
}

} // namespace kalamo
