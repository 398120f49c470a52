/*
 * Drives one FTP batch as a step machine. start loads the rows, and each call to next yields the
 * next Step: a transfer, a question, a folder to enter, or Done. answer turns a question into a
 * transfer or ends the batch, and finished records the outcome of the pending transfer. m_pending
 * carries the current step between these calls, and the running, aborted and ended-by-No flags
 * decide when next gives Done.
 */
#include "tools/ftp/ftpbatch.h"
#include "tools/ftp/ftplisting.h"

#include <QDir>

namespace kalamo {

// Examples: local -1 gives Fresh. Local 100 with remote 250 gives AskResume. Local 250 with remote
// 250 gives Skip. Local 300 with remote 250 gives AskOverwrite. An unknown remote size (-1) with
// any existing local file asks to resume.
DownloadPlan planDownload(qint64 localSize, qint64 remoteSize)
{
    if (localSize < 0)
        return DownloadPlan::Fresh;
    if (remoteSize < 0 || localSize < remoteSize)
        return DownloadPlan::AskResume;
    return localSize == remoteSize ? DownloadPlan::Skip : DownloadPlan::AskOverwrite;
}

void TransferBatch::start(BatchDirection direction, const QString &localFolder, const QList<BatchItem> &items,
                          LocalSize localSize)
{
    m_direction = direction;
    m_folder = localFolder;
    m_items = items;
    // Without a callback every download is planned as Fresh, because the local size is taken as
    // -1.
    m_localSize = std::move(localSize);
    m_index = 0;
    m_pending = Step();
    m_running = true;
    m_aborted = false;
    m_endedByNo = false;
    m_transferred = 0;
    m_failures.clear();
}

TransferBatch::Step TransferBatch::end()
{
    m_running = false;
    m_pending = Step();
    return Step();
}

TransferBatch::Step TransferBatch::next()
{
    // Unsafe names and skipped files loop on to the next row instead of returning, so one call can
    // pass over several rows.
    while (m_running && !m_aborted && m_index < m_items.size()) {
        const BatchItem item = m_items.at(m_index++);
        Step s;
        s.name = item.name;
        s.size = item.size;
        if (!safeEntryName(item.name)) {
            m_failures << item.name + QStringLiteral(": érvénytelen név, kihagyva");
            continue;
        }
        if (m_direction == BatchDirection::Download && item.folder) {
            s.kind = Step::EnterFolder;
            // Clearing m_running makes the following next() return Done through end(), so rows
            // after the folder are not processed.
            m_running = false;
            return s;
        }
        s.localPath = QDir(m_folder).filePath(item.name);
        // An upload does not check the local size and is always a plain transfer.
        if (m_direction == BatchDirection::Upload) {
            s.kind = Step::Transfer;
            m_pending = s;
            return s;
        }
        const qint64 local = m_localSize ? m_localSize(s.localPath) : -1;
        switch (planDownload(local, item.size)) {
        case DownloadPlan::Fresh:
            s.kind = Step::Transfer;
            break;
        case DownloadPlan::Skip:
            // A file whose local copy has the remote size is neither transferred nor counted.
            continue;
        case DownloadPlan::AskResume:
            s.kind = Step::AskResume;
            // The resume offset is the local file's length, so the download continues where the
            // local copy stops.
            s.offset = local;
            break;
        case DownloadPlan::AskOverwrite:
            s.kind = Step::AskOverwrite;
            break;
        }
        m_pending = s;
        return s;
    }
    return end();
}

TransferBatch::Step TransferBatch::answer(bool yes)
{
    // With no question pending, an answer just moves on, as next() would.
    if (!m_running || (m_pending.kind != Step::AskResume && m_pending.kind != Step::AskOverwrite))
        return next();
    if (!yes) {
        m_endedByNo = true;
        return end();
    }
    Step s = m_pending;
    // Saying yes to an overwrite restarts the download from byte 0.
    if (s.kind == Step::AskOverwrite)
        s.offset = 0;
    s.kind = Step::Transfer;
    m_pending = s;
    return s;
}

void TransferBatch::finished(bool ok, const QString &error)
{
    // Calls without a pending transfer are ignored, so a second call for the same step cannot
    // count it twice.
    if (m_pending.kind != Step::Transfer)
        return;
    if (ok)
        ++m_transferred;
    else if (!m_aborted)
        m_failures << m_pending.name + QStringLiteral(": ") + error;
    // The pending step is cleared, so the next call to finished needs a new Transfer step.
    m_pending = Step();
}

void TransferBatch::abort()
{
    m_aborted = true;
}

QString TransferBatch::report() const
{
    if (m_failures.isEmpty())
        return QString();
    // Each failure is one CR LF separated line under the heading line.
    return QStringLiteral("A következő állományok átvitele nem sikerült:\r\n") + m_failures.join(QStringLiteral("\r\n"));
}

} // namespace kalamo
