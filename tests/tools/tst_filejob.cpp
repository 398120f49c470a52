// Copying, moving and deleting for the file manager on temporary trees:
// the answers about existing targets, cancelling without a partial target,
// the trash when there is none, and the window kept alive meanwhile.
#include "tools/commander/filejob.h"

#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Every file under `root` with its content, relative paths as keys.
QMap<QString, QByteArray> contents(const QString &root)
{
    QMap<QString, QByteArray> m;
    // Hidden is needed to include ".hidden". Only files are listed, so empty folders must be
    // checked separately.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        m.insert(QDir(root).relativeFilePath(p), readFile(p));
    }
    return m;
}

QStringList entries(const QString &folder)
{
    // Sorting by name makes list comparisons independent of the order the filesystem returns.
    // Hidden entries are included so that leftover dot files are caught.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void makeTree(const QString &root)
{
    QVERIFY(writeFile(root + "/index.html", "<p>index</p>"));
    QVERIFY(writeFile(root + "/.hidden", "h"));
    QVERIFY(writeFile(root + "/css/a.css", "p{}"));
    // 3 << 20 is 3,145,728 bytes, so this file takes several blocks to copy. A QVERIFY failure
    // here returns only from makeTree, but the test is still marked failed.
    QVERIFY(writeFile(root + "/img/deep/x.bin", QByteArray(3 << 20, 'x')));
    QVERIFY(QDir(root).mkpath("empty"));
}

// A file of `size` bytes without writing them one by one.
bool bigFile(const QString &path, qint64 size)
{
    QFile f(path);
    // Growing the file with resize() gives a zero-filled file of the full size without writing it,
    // which keeps the 64 MiB and 2 GiB cases fast.
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

QList<TransferItem> plan(const QStringList &sources, const QString &folder, ConflictAnswer answer)
{
    // Gives every conflict the same answer and keeps only the items, dropping the plan's other
    // fields.
    return planTransfer(sources, folder, [answer](const QString &) { return answer; }).items;
}

} // namespace

class TestFileJob : public QObject
{
    Q_OBJECT
private slots:
    void copiesATreeExactly()
    {
        QTemporaryDir a, b;
        makeTree(a.filePath("site"));
        // b is empty, so there is no existing target for the answer to apply to.
        FileJob job(FileJob::Copy, plan({a.filePath("site")}, b.path(), ConflictAnswer::Cancel));
        job.run();
        QVERIFY2(job.failures().isEmpty(), qPrintable(job.failures().join('\n')));
        QCOMPARE(contents(b.filePath("site")), contents(a.filePath("site")));
        QVERIFY(QFileInfo(b.filePath("site/empty")).isDir());
        // Nothing of the work is left behind beside it.
        QCOMPARE(entries(b.path()), QStringList{"site"});
    }

    void existingTarget_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("sourceStays");
        const int copy = FileJob::Copy, move = FileJob::Move;
        // Skip and Cancel leave the source in place even when moving; only a replacing move
        // removes it.
        QTest::newRow("copy, replace") << copy << int(ConflictAnswer::Replace) << QByteArray("new") << true;
        QTest::newRow("copy, skip") << copy << int(ConflictAnswer::Skip) << QByteArray("old") << true;
        QTest::newRow("copy, cancel") << copy << int(ConflictAnswer::Cancel) << QByteArray("old") << true;
        QTest::newRow("move, replace") << move << int(ConflictAnswer::Replace) << QByteArray("new") << false;
        QTest::newRow("move, skip") << move << int(ConflictAnswer::Skip) << QByteArray("old") << true;
        QTest::newRow("move, cancel") << move << int(ConflictAnswer::Cancel) << QByteArray("old") << true;
    }
    void existingTarget()
    {
        QFETCH(int, mode);
        QFETCH(int, answer);
        QFETCH(QByteArray, target);
        QFETCH(bool, sourceStays);
        QTemporaryDir a, b;
        QVERIFY(writeFile(a.filePath("page.html"), "new"));
        QVERIFY(writeFile(a.filePath("other.html"), "other"));
        QVERIFY(writeFile(b.filePath("page.html"), "old"));
        QStringList asked;
        const TransferPlan p = planTransfer({a.filePath("page.html"), a.filePath("other.html")}, b.path(),
                                           [&](const QString &t) {
                                               asked << t;
                                               return ConflictAnswer(answer);
                                           });
        // Only the conflicting file is asked about, and the question carries its target path.
        QCOMPARE(asked, QStringList{b.filePath("page.html")});
        QCOMPARE(p.cancelled, answer == int(ConflictAnswer::Cancel));
        FileJob job(FileJob::Mode(mode), p.items);
        job.run();
        // A skipped or cancelled conflict is not reported as a failure.
        QVERIFY(job.failures().isEmpty());
        QCOMPARE(readFile(b.filePath("page.html")), target);
        QCOMPARE(QFile::exists(a.filePath("page.html")), sourceStays);
        // Cancel stops the whole operation; the others go on.
        QCOMPARE(QFile::exists(b.filePath("other.html")), answer != int(ConflictAnswer::Cancel));
        // filter() matches substrings, so any name containing ".part" or "~" counts as a leftover.
        QCOMPARE(entries(b.path()).filter(".part").size() + entries(b.path()).filter("~").size(), 0);
    }

    void folderIntoItselfIsRefused()
    {
        QTemporaryDir a;
        makeTree(a.filePath("site"));
        // Copying a folder into its own subfolder yields no items, and the source is listed as
        // refused.
        const TransferPlan p = planTransfer({a.filePath("site")}, a.filePath("site/css"),
                                            [](const QString &) { return ConflictAnswer::Replace; });
        QVERIFY(p.items.isEmpty());
        QCOMPARE(p.refused, QStringList{a.filePath("site")});
        // A file copied into the folder it is already in also yields no items.
        const TransferPlan same = planTransfer({a.filePath("site/index.html")}, a.filePath("site"),
                                               [](const QString &) { return ConflictAnswer::Replace; });
        QVERIFY(same.items.isEmpty());
    }

    void cancelLeavesNoPartialTarget_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("existing");
        QTest::newRow("one big file") << false << false;
        QTest::newRow("one big file over an existing one") << false << true;
        QTest::newRow("a folder") << true << false;
    }
    void cancelLeavesNoPartialTarget()
    {
        QFETCH(bool, folder);
        QFETCH(bool, existing);
        QTemporaryDir a, b;
        const QString source = folder ? a.filePath("site") : a.filePath("big.bin");
        if (folder) {
            makeTree(source);
            QVERIFY(QDir(source).mkdir("zz"));
            // 64 << 20 is 67,108,864 bytes, far past the 4 MiB cancel threshold, so the cancel
            // lands in the middle of a file.
            QVERIFY(bigFile(source + "/zz/big.bin", 64 << 20));
        } else {
            QVERIFY(bigFile(source, 64 << 20));
        }
        if (existing)
            QVERIFY(writeFile(b.filePath("big.bin"), "kept"));
        // Replace is used so that the existing-target row reaches the point where the old file
        // would be replaced.
        FileJob job(FileJob::Copy, plan({source}, b.path(), ConflictAnswer::Replace));
        // Cancelled once a few blocks are written.
        connect(&job, &FileJob::progress, &job, [&job](qint64 done) {
            if (done > (4 << 20))
                job.cancel();
        });
        job.run();
        QVERIFY(job.wasCancelled());
        // After cancelling, the old target keeps its content, so Replace never removed it before
        // the new copy was complete.
        QCOMPARE(entries(b.path()), existing ? QStringList{"big.bin"} : QStringList{});
        if (existing)
            QCOMPARE(readFile(b.filePath("big.bin")), QByteArray("kept"));
        QVERIFY(QFileInfo(source).exists());
    }

    void cancelledMoveAcrossFileSystemsKeepsTheSource()
    {
        // The test needs the target on a different file system from the temporary folder, so that
        // a move has to copy and then delete.
        if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            QSKIP("no second file system");
        QTemporaryDir a;
        QTemporaryDir b(QStringLiteral("/dev/shm/kalamo-XXXXXX"));
        makeTree(a.filePath("site"));
        QVERIFY(bigFile(a.filePath("site/zz.bin"), 32 << 20));
        const auto before = contents(a.filePath("site"));
        FileJob job(FileJob::Move, plan({a.filePath("site")}, b.path(), ConflictAnswer::Replace));
        connect(&job, &FileJob::progress, &job, [&job](qint64 done) {
            // 8 << 20 is 8 MiB, reached while the 32 MiB file is being copied, so the move is
            // stopped before it finishes.
            if (done > (8 << 20))
                job.cancel();
        });
        job.run();
        QVERIFY(job.wasCancelled());
        QCOMPARE(entries(b.path()), QStringList{});
        // Comparing every file's content shows that no part of the source was deleted by the
        // cancelled move.
        QCOMPARE(contents(a.filePath("site")), before);
    }

    void movesWithinOneFileSystem()
    {
        QTemporaryDir a, b;
        makeTree(a.filePath("site"));
        const auto before = contents(a.filePath("site"));
        FileJob job(FileJob::Move, plan({a.filePath("site")}, b.path(), ConflictAnswer::Skip));
        job.run();
        QCOMPARE(contents(b.filePath("site")), before);
        QVERIFY(!QFileInfo::exists(a.filePath("site")));
    }

    void deleteForGood()
    {
        QTemporaryDir a;
        makeTree(a.filePath("site"));
        QVERIFY(writeFile(a.filePath("keep.html"), "k"));
        // A delete needs no target, so the item's target is left empty.
        FileJob job(FileJob::Delete, {TransferItem{a.filePath("site"), {}, false}});
        job.run();
        QVERIFY(job.failures().isEmpty());
        QCOMPARE(entries(a.path()), QStringList{"keep.html"});
    }

    void trash_data()
    {
        QTest::addColumn<bool>("available");
        QTest::newRow("trash available") << true;
        QTest::newRow("no trash") << false;
    }
    void trash()
    {
        QFETCH(bool, available);
        // A home of its own on the files' file system, whose data folder is
        // either a real folder or a path below a file (no trash can be made).
        QTemporaryDir home;
        // With the data home set to blocker/data, that path runs through a regular file, so no
        // trash folder can be created under it.
        QVERIFY(writeFile(home.filePath("blocker"), "a file"));
        QVERIFY(QDir(home.path()).mkdir("data"));
        const QByteArray oldHome = qgetenv("HOME"), oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", (available ? home.filePath("data") : home.filePath("blocker/data")).toLocal8Bit());
        const QString work = home.filePath("work");
        makeTree(work + "/site");
        QVERIFY(writeFile(work + "/page.html", "p"));
        FileJob job(FileJob::Trash, {TransferItem{work + "/page.html", {}, false}, TransferItem{work + "/site", {}, false}});
        job.run();
        // The environment is restored right after the job so that later tests see the original
        // home.
        qputenv("HOME", oldHome);
        qputenv("XDG_DATA_HOME", oldData);
        if (available) {
            QVERIFY2(job.failures().isEmpty(), qPrintable(job.failures().join('\n')));
            QCOMPARE(entries(work), QStringList{});
            QCOMPARE(readFile(home.filePath("data/Trash/files/page.html")), QByteArray("p"));
            // The info file must start with the header followed by the original path,
            // percent-encoded with "/" left as is.
            QVERIFY(readFile(home.filePath("data/Trash/info/page.html.trashinfo"))
                        .startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(work + "/page.html", "/")));
            QVERIFY(QFileInfo(home.filePath("data/Trash/files/site/css/a.css")).isFile());
        } else {
            // Shown as a failure, and nothing deleted in its place.
            QCOMPARE(job.failures().size(), 1);
            QVERIFY(job.failures().first().startsWith(work + "/page.html"));
            QCOMPARE(entries(work), (QStringList{"page.html", "site"}));
            QCOMPARE(readFile(work + "/page.html"), QByteArray("p"));
            // Nothing went anywhere else either (a trash made up in the current folder).
            QVERIFY(!QFileInfo::exists(QDir::current().filePath("files/page.html")));
        }
    }

    void manyFilesKeepTheEventLoopRunning()
    {
        QTemporaryDir a, b;
        // i / 100 spreads the 3000 files over 30 folders, d0 to d29.
        for (int i = 0; i < 3000; ++i)
            QVERIFY(writeFile(a.filePath(QStringLiteral("many/d%1/f%2.txt").arg(i / 100).arg(i)), QByteArray::number(i)));
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        // A zero-interval timer fires whenever the event loop gets control, so a nonzero tick
        // count proves events were processed during the copy.
        timer.start(0);
        FileJob job(FileJob::Copy, plan({a.filePath("many")}, b.path(), ConflictAnswer::Cancel));
        runFileJob(job, QStringLiteral("Másolás..."), nullptr);
        QVERIFY(job.failures().isEmpty());
        QCOMPARE(contents(b.filePath("many")).size(), 3000);
        QVERIFY(ticks > 0); // the caller's events were handled while the worker copied
    }

    void progressDialogCancels()
    {
        QTemporaryDir a, b;
        // qint64(2) << 30 is 2,147,483,648 bytes. The file is large enough that the copy is still
        // running when the button is clicked.
        QVERIFY(bigFile(a.filePath("big.bin"), qint64(2) << 30));
        FileJob job(FileJob::Copy, plan({a.filePath("big.bin")}, b.path(), ConflictAnswer::Cancel));
        // The user presses Mégse once the copy is under way.
        connect(&job, &FileJob::progress, this, [](qint64 done) {
            // Waits until some bytes have been copied, so the cancel comes from a copy that has
            // started.
            if (done <= 0)
                return;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->objectName() == "fileJobProgress")
                    if (auto *button = d->findChild<QPushButton *>(); button && !d->wasCanceled())
                        button->click();
        });
        runFileJob(job, QStringLiteral("Másolás..."), nullptr);
        QVERIFY(job.wasCancelled());
        // A copy cancelled from the dialog leaves nothing in the target folder.
        QCOMPARE(entries(b.path()), QStringList{});
    }
};

QTEST_MAIN(TestFileJob)
#include "tst_filejob.moc"
