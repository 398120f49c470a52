/*
 * Detects when files open in editor tabs are changed or deleted on disk. OutsideChangeWatch keeps
 * two per-path lists of stat snapshots: m_rows, the baseline that compare checks, and m_loaded,
 * which only retake fills and compareWithLoaded checks. Two snapshots match only when the found
 * flag, device, inode, size and nanosecond modification time all agree.
 * DocumentManager::snapshotFiles resets the baseline for every file-backed tab,
 * checkOutsideChanges later compares each tab and asks the user, and reloadFromDisk reloads a tab
 * keeping its caret and read-only state.
 */
#include "core/outsidechange.h"

#include "core/docscintilla.h"
#include "core/documentmanager.h"
#include "core/names.h"
#include "core/docfile.h"
#include "core/doceditor.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"

#include <QFile>
#include "core/huformat.h"


#include <sys/stat.h>

namespace kalamo {

namespace {
// The returned pointer points into the list and holds only until that list changes.
const OutsideChangeWatch::Row *rowIn(const QList<OutsideChangeWatch::Row> &rows, const QString &path)
{
    for (const OutsideChangeWatch::Row &r : rows)
        if (r.path == path)
            return &r;
    return nullptr;
}

void putRow(QList<OutsideChangeWatch::Row> &rows, const OutsideChangeWatch::Row &row)
{
    // Replaces any earlier row for the path, so each path appears at most once per list.
    rows.removeIf([&](const OutsideChangeWatch::Row &r) { return r.path == row.path; });
    rows.append(row);
}
} // namespace

bool OutsideChangeWatch::Row::sameAs(const Row &o) const
{
    // A rename over the file changes the inode even with equal size and time, so both are
    // compared.
    return found == o.found && device == o.device && inode == o.inode && size == o.size && timeNs == o.timeNs;
}

OutsideChangeWatch::Row OutsideChangeWatch::statFile(const QString &path)
{
    Row r;
    r.path = path;
    struct stat st {};
    // On a failed stat the row keeps found false and zero fields. tv_sec 10 and tv_nsec 500000000
    // give timeNs 10500000000 and a time of 10500 ms.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        r.found = true;
        r.size = st.st_size;
        r.timeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        r.time = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
        r.device = quint64(st.st_dev);
        r.inode = quint64(st.st_ino);
    }
    return r;
}

void OutsideChangeWatch::snapshot(const QString &path)
{
    putRow(m_rows, statFile(path));
}

void OutsideChangeWatch::retake(const QString &path)
{
    // Both lists move to the present state, so the same change is not reported again.
    const Row now = statFile(path);
    putRow(m_rows, now);
    putRow(m_loaded, now);
}

void OutsideChangeWatch::remove(const QString &path)
{
    m_rows.removeIf([&](const Row &r) { return r.path == path; });
    m_loaded.removeIf([&](const Row &r) { return r.path == path; });
}

const OutsideChangeWatch::Row *OutsideChangeWatch::row(const QString &path) const
{
    return rowIn(m_rows, path);
}

const OutsideChangeWatch::Row *OutsideChangeWatch::loadedRow(const QString &path) const
{
    return rowIn(m_loaded, path);
}

OutsideChangeWatch::State OutsideChangeWatch::compare(const QString &path, Row *nowOut) const
{
    const Row *old = row(path);
    if (!old)
        return State::Unknown;
    const Row now = statFile(path);
    if (nowOut)
        *nowOut = now;
    // A missing file reads Deleted even when the baseline saw it missing; Unknown means no
    // baseline or a file that has appeared since.
    if (!now.found)
        return State::Deleted;
    if (!old->found)
        return State::Unknown;
    return now.sameAs(*old) ? State::Same : State::Changed;
}

OutsideChangeWatch::State OutsideChangeWatch::compareWithLoaded(const QString &path, Row *nowOut) const
{
    const Row *old = loadedRow(path);
    // Unlike compare, a loaded row must exist and have been found before the file is stat'ed
    // again.
    if (!old || !old->found)
        return State::Unknown;
    const Row now = statFile(path);
    if (nowOut)
        *nowOut = now;
    if (!now.found)
        return State::Deleted;
    return now.sameAs(*old) ? State::Same : State::Changed;
}

QString groupedSize(qint64 size)
{
    return huNumber(size);
}

QString stampText(const QDateTime &t)
{
    return huDateTime(t);
}

QString changeSizesText(const OutsideChangeWatch::Row &old, const OutsideChangeWatch::Row &now)
{
    // Gives two lines, old then new, each of size, bytes word and time, with a blank line after.
    return QStringLiteral("\r\n") + groupedSize(old.size) + QLatin1Char(' ') + words(WordsBytes) + QStringLiteral(" / ")
        + stampText(old.time) + QStringLiteral("\r\n") + groupedSize(now.size) + QLatin1Char(' ') + words(WordsBytes)
        + QStringLiteral(" / ") + stampText(now.time) + QStringLiteral("\r\n\r\n");
}

void DocumentManager::snapshotFiles()
{
    // A question box shown during the walk may move the focus; resetting the baseline then would
    // hide changes not yet reported. Clearing first drops tabs closed since.
    if (m_checkingOutside)
        return;
    m_watch->clear();
    for (int i = 0; i < count(); ++i)
        if (DocEditor *ed = editor(i))
            if (ed->fileBacked())
                m_watch->snapshot(ed->identity());
}

void DocumentManager::checkOutsideChanges()
{
    if (m_checkingOutside)
        return;
    // The questions below may move the focus away and back: no second walk meanwhile.
    m_checkingOutside = true;
    for (int i = 0; i < count(); ++i) {
        DocEditor *ed = editor(i);
        if (!ed || !ed->fileBacked())
            continue;
        const QString path = ed->identity();
        OutsideChangeWatch::Row now;
        const OutsideChangeWatch::State st = m_watch->compare(path, &now);
        if (st == OutsideChangeWatch::State::Changed) {
            // Copied before retake overwrites the row the pointer refers to.
            const OutsideChangeWatch::Row old = *m_watch->row(path);
            // Each change is reported once, whatever the answer.
            m_watch->retake(path);
            // The tab is brought forward so the question is about the visible document.
            activate(i);
            const QString sizes = changeSizesText(old, now);
            if (MsgBox::show(MsgBox::Information, fmt(mes(MesChangedOutside), {QStringLiteral("\r\n\r\n"), sizes}),
                             MsgBox::Yes | MsgBox::No)
                == MsgBox::Yes)
                reloadFromDisk(i);
        } else if (st == OutsideChangeWatch::State::Deleted) {
            m_watch->remove(path);
            activate(i);
            // Answering No discards the tab, marked unmodified first; closing shifts the indices,
            // so the loop's ++i restarts at 0.
            if (MsgBox::show(MsgBox::Warning, mes(MesDeletedOutside), MsgBox::Yes | MsgBox::No) == MsgBox::No) {
                ed->setDocModified(false);
                close(i);
                i = -1; // start again from the first tab
                continue;
            }
            // Kept tabs are marked modified, as their text no longer exists on disk.
            ed->setDocModified(true);
        }
    }
    m_checkingOutside = false;
}

void DocumentManager::reloadFromDisk(int index)
{
    // `index` must name an editor; a read failure only shows the error and leaves the text as it
    // was.
    DocEditor *ed = editor(index);
    const QString path = ed->identity();
    QByteArray raw;
    QString error;
    if (!readWholeFile(path, &raw, &error)) {
        MsgBox::error(error);
        return;
    }
    const long caret = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const bool ro = ed->isReadOnly();
    // Read-only is lifted so loading can write, and restored only if the load was exact; an
    // inexact one stays editable and warns afterwards.
    ed->setReadOnly(false);
    const DocBytes doc = loadDocumentIntoEditor(ed, raw);
    ed->setFormat(doc.format);
    if (ro && doc.exact)
        ed->setReadOnly(true);
    const long length = ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The old caret is clamped to the new length: caret 500 in a reloaded 300-byte text lands at
    // 300.
    ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(qMin(caret, length)));
    ed->setFileBacked(true);
    ed->setDocModified(false);
    refreshCaption(ed);
    emit formatChanged(ed);
    if (ed == active())
        emit activeStatusChanged();
    if (!doc.exact)
        MsgBox::warning(doc.problem);
}

} // namespace kalamo
