/*
 * Plans and runs the file manager's transfers. planTransfer turns source paths and a target folder
 * into TransferItems, asking about each target that already exists. A FileJob then handles those
 * items in one mode: copy, move, trash or delete. run totals the work first, then dispatches each
 * item. The copy helpers write through AtomicFile or a temporary folder, so a name appears in the
 * target only when its content is complete. moveItem tries a single rename and falls back to
 * copying and then removing. runFileJob calls run on a worker thread and connects its progress and
 * cancel to a modal dialog.
 */
#include "varnel/safefile.h"
#include "tools/commander/filejob.h"

#include "tools/files/filerules.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kalamo {

namespace {

// Copies read and write in 1 MiB blocks, and cancellation and progress are checked once per block,
// so a 10 MiB file gives ten chances to stop.
constexpr qint64 kBlock = 1 << 20;

QString clean(const QString &path)
{
    // The path is made absolute first and then normalised, so the equality and prefix tests in
    // planTransfer compare one spelling; for example a/../b under /home becomes /home/b.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isInside(const QString &path, const QString &folder)
{
    // The added slash keeps /data/abc from counting as inside /data/ab, while the folder itself
    // still matches.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// A name beside `target` that nothing uses, for a folder being built.
QString temporaryBeside(const QString &target)
{
    // Loops until a random name is free, for example .docs.part-0a1b2c3d with eight zero-padded
    // hex digits. The name is placed in the target's own folder, so the rename in copyItem stays
    // within that folder. A dangling link counts as taken, because exists follows links.
    const QFileInfo fi(target);
    for (;;) {
        const QString name = QStringLiteral(".%1.part-%2")
                                 .arg(fi.fileName())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString path = fi.absoluteDir().filePath(name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
}

bool removeAny(const QString &path)
{
    const QFileInfo fi(path);
    // A real folder goes with all its contents; a symlink, even one to a folder, is removed only
    // as a link, and what it points to stays.
    if (fi.isDir() && !fi.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

qint64 treeSize(const QString &path)
{
    // Sums the sizes of regular files without following symlinks, and Copy and Move measure
    // progress against this total. A symlink on its own counts 0, since copyFile recreates it
    // without copying bytes, and an empty folder also gives 0.
    const QFileInfo fi(path);
    if (!fi.isDir() || fi.isSymLink())
        return fi.isSymLink() ? 0 : fi.size();
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

TransferPlan planTransfer(const QStringList &sources, const QString &targetFolder,
                          const std::function<ConflictAnswer(const QString &target)> &ask)
{
    TransferPlan plan;
    const QString folder = clean(targetFolder);
    for (const QString &s : sources) {
        const QString source = clean(s);
        const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
        const QFileInfo si(source);
        // A source is refused when its target would be the source itself, or when it is a real
        // folder and the target folder lies inside it, as when /a is copied into /a/b.
        if (target == source || (si.isDir() && !si.isSymLink() && isInside(folder, source))) {
            plan.refused << source;
            continue;
        }
        TransferItem item{source, target, false};
        // Only what is on disk is checked: two sources with the same file name give the same
        // target, and ask is not consulted for the second one.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            switch (ask(target)) {
            case ConflictAnswer::Cancel:
                // Cancel drops every planned item but keeps the refused ones collected so far.
                plan.items.clear();
                plan.cancelled = true;
                return plan;
            case ConflictAnswer::Skip:
                continue;
            case ConflictAnswer::Replace:
                item.replace = true;
                break;
            }
        }
        plan.items << item;
    }
    return plan;
}

FileJob::FileJob(Mode mode, const QList<TransferItem> &items, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_items(items)
{
}

bool FileJob::cancelled()
{
    // Latches the atomic request into m_cancelled. Once the request is seen, the job keeps
    // answering true at every later check between items, blocks and folder entries.
    if (m_cancel)
        m_cancelled = true;
    return m_cancelled;
}

void FileJob::report(const QString &current)
{
    // About a thousand steps at most: the dialog is not flooded.
    const qint64 step = qMax<qint64>(1, m_total / 1000);
    // The signal fires on the first call, after at least step units since the last report, and at
    // completion; with m_total at 5 GB, step is 5 MB.
    if (m_lastReport < 0 || m_done - m_lastReport >= step || m_done == m_total) {
        m_lastReport = m_done;
        emit progress(m_done, m_total, current);
    }
}

void FileJob::fail(const QString &path, const QString &why)
{
    m_failures << path + QStringLiteral(": ") + why;
}

void FileJob::run()
{
    // Copy and Move count bytes, while Trash and Delete count one unit per item. A Move done by a
    // single rename adds its whole tree size at once.
    const bool bytes = m_mode == Copy || m_mode == Move;
    m_total = 0;
    for (const TransferItem &item : std::as_const(m_items))
        m_total += bytes ? treeSize(item.source) : 1;
    emit progress(0, m_total, QString());
    for (const TransferItem &item : std::as_const(m_items)) {
        if (cancelled())
            break;
        switch (m_mode) {
        case Copy:
            copyItem(item);
            break;
        case Move:
            moveItem(item);
            break;
        case Trash:
            if (QString why; !moveToTrash(item.source, &why)) {
                // No trash: nothing is deleted for good in its place, and the rest stays too.
                fail(item.source, QStringLiteral("nem helyezhető a Lomtárba (%1)").arg(why));
                // Setting the request makes the next cancelled() check stop the loop before any
                // further item.
                m_cancel = true;
            }
            ++m_done;
            report(item.source);
            break;
        case Delete:
            if (!removeAny(item.source))
                fail(item.source, QStringLiteral("nem törölhető"));
            ++m_done;
            report(item.source);
            break;
        }
    }
    // After a trash failure, wasCancelled stays false even though the loop stopped early, so the
    // caller sees a failure with its reason in failures, not a cancel.
    if (m_mode == Trash && !m_failures.isEmpty())
        m_cancelled = false;
    emit finished();
}

bool FileJob::copyFile(const QString &source, const QString &target)
{
    const QFileInfo si(source);
    if (si.isSymLink()) {
        const QString link = si.symLinkTarget();
        // An existing target is removed first because QFile::link does not overwrite. The new link
        // points at the absolute target resolved from the source.
        removeAny(target);
        if (!QFile::link(link, target)) {
            fail(source, QStringLiteral("a hivatkozás nem hozható létre"));
            return false;
        }
        return true;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(source, in.errorString());
        return false;
    }
    // Each early return below cancels out, so the previous target, if any, is left as it was.
    AtomicFile out(target);
    if (!out.open()) {
        fail(target, out.errorString());
        return false;
    }
    for (;;) {
        if (cancelled()) {
            out.cancel();
            return false;
        }
        const QByteArray block = in.read(kBlock);
        if (block.isEmpty()) {
            // An empty block means either the end of the file or a read error, and only the error
            // state tells the two apart.
            if (in.error() != QFile::NoError) {
                fail(source, in.errorString());
                out.cancel();
                return false;
            }
            break;
        }
        if (!out.write(block)) {
            fail(target, out.errorString());
            out.cancel();
            return false;
        }
        m_done += block.size();
        report(source);
    }
    if (!out.commit()) {
        fail(target, out.errorString());
        return false;
    }
    // Permissions are applied after the commit, to the final name.
    QFile::setPermissions(target, in.permissions());
    return true;
}

bool FileJob::copyTree(const QString &source, const QString &target)
{
    // An existing folder at target is reused, so copying into it merges entries, and files inside
    // it are replaced one by one.
    if (!QFileInfo(target).isDir() && !QDir().mkdir(target)) {
        fail(target, QStringLiteral("a könyvtár nem hozható létre"));
        return false;
    }
    bool ok = true;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &e : entries) {
        if (cancelled())
            return false;
        const QString to = QDir(target).filePath(e.fileName());
        if (e.isDir() && !e.isSymLink())
            ok = copyTree(e.absoluteFilePath(), to) && ok;
        else
            ok = copyFile(e.absoluteFilePath(), to) && ok;
    }
    // A cancel seen after the last entry still counts as failure, so copyItem discards its
    // temporary folder.
    return ok && !cancelled();
}

bool FileJob::copyItem(const TransferItem &item)
{
    const QFileInfo si(item.source);
    if (!si.isDir() || si.isSymLink()) {
        if (item.replace && QFileInfo(item.target).isDir() && !QFileInfo(item.target).isSymLink()) {
            fail(item.target, QStringLiteral("könyvtár, nem írható felül állománnyal"));
            return false;
        }
        return copyFile(item.source, item.target);
    }
    if (QFileInfo(item.target).isDir() && !QFileInfo(item.target).isSymLink())
        return copyTree(item.source, item.target); // into the existing folder, file by file
    if (QFileInfo::exists(item.target) || QFileInfo(item.target).isSymLink()) {
        fail(item.target, QStringLiteral("állomány, nem írható felül könyvtárral"));
        return false;
    }
    // A new folder is built under a temporary name and named at the end.
    const QString temp = temporaryBeside(item.target);
    // On failure or cancel the partial temporary tree is removed, so the target name never
    // appears.
    if (!copyTree(item.source, temp)) {
        QDir(temp).removeRecursively();
        return false;
    }
    if (!QDir().rename(temp, item.target)) {
        QDir(temp).removeRecursively();
        fail(item.target, QStringLiteral("az átnevezés nem sikerült"));
        return false;
    }
    return true;
}

bool FileJob::moveItem(const TransferItem &item)
{
    const QFileInfo si(item.source);
    const QFileInfo ti(item.target);
    const bool sourceFolder = si.isDir() && !si.isSymLink();
    const bool targetFolder = ti.isDir() && !ti.isSymLink();
    // One rename when the file system allows it: a file replaces its target in one step.
    if (!ti.exists() || (!sourceFolder && !targetFolder)) {
        if (std::rename(QFile::encodeName(item.source).constData(), QFile::encodeName(item.target).constData()) == 0) {
            // The size is read at the new place, since the source path no longer exists.
            m_done += treeSize(item.target);
            report(item.source);
            return true;
        }
        // EXDEV means the two paths are on different file systems. Only that case falls through to
        // copy and remove; any other error ends the item.
        if (errno != EXDEV) {
            fail(item.source, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    // Otherwise a complete copy first; the source goes only after it.
    if (!copyItem(item))
        return false;
    if (!removeAny(item.source)) {
        fail(item.source, QStringLiteral("átmásolva, de a forrás nem törölhető"));
        return false;
    }
    return true;
}

void runFileJob(FileJob &job, const QString &title, QWidget *parent)
{
    // The range is fixed at 0 to 1000 and progress is scaled into it, so byte counts beyond int
    // fit; 3 GB done of 6 GB gives 500.
    QProgressDialog dialog(title, QStringLiteral("Mégse"), 0, 1000, parent);
    dialog.setWindowTitle(title);
    dialog.setObjectName(QStringLiteral("fileJobProgress"));
    // The dialog appears only if the job lasts over 400 ms. With auto close and reset off, it
    // stays until this function returns.
    dialog.setMinimumDuration(400);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setValue(0);

    // The job stays an object of this thread; only its work runs on the
    // worker, and its signals reach the dialog queued.
    QEventLoop loop;
    // Capturing job by reference holds, because loop.exec and wait keep this frame alive until the
    // thread has ended.
    std::unique_ptr<QThread> thread(QThread::create([&job] { job.run(); }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    // Cancel only sets the atomic flag; the worker notices it at its next cancelled() check,
    // within one block.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&job] { job.cancel(); });
    QObject::connect(&job, &FileJob::progress, &dialog, [&dialog](qint64 done, qint64 total, const QString &current) {
        // When total is 0, as with a job whose items are all empty files, the bar stays at 0
        // rather than dividing by zero.
        dialog.setValue(total > 0 ? int(done * 1000 / total) : 0);
        if (!current.isEmpty())
            dialog.setLabelText(QFileInfo(current).fileName());
    });
    thread->start();
    loop.exec();
    // The loop quits on the thread's finished signal, and wait then makes sure the thread has
    // ended before unique_ptr destroys the QThread.
    thread->wait();
}

} // namespace kalamo
