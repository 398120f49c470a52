// Files changed or deleted by other programs while open in the main window.
#include "core/doceditor.h"
#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "core/outsidechange.h"
#include "tests/support/mainwindowtest.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace kalamo;
using namespace kalamo::test;

namespace {
// Writes the file and gives it a time stamp `secs` seconds from now, so that
// a change is visible even on coarse file systems.
bool rewrite(const QString &path, const QByteArray &bytes, int secs)
{
    // writeFile is only the first step; the time stamp is set through a second open because
    // writing alone can leave the old stamp on file systems that store coarse times.
    if (!writeFile(path, bytes))
        return false;
    QFile f(path);
    // The offset is counted from the current time, so -100, -50 and -10 give stamps that are older
    // than now but keep the order in which the tests write them.
    return f.open(QIODevice::ReadWrite)
        && f.setFileTime(QDateTime::currentDateTime().addSecs(secs), QFileDevice::FileModificationTime);
}
// What another program does to an open document's file before Save.
enum class Outside { Nothing, RewrittenLonger, RewrittenSameSizeNewTime, ReplacedSameSizeSameTime, Deleted };

// Copies the time stamps of `from` to `to` to the nanosecond.
bool copyTimes(const QString &from, const QString &to)
{
    // stat follows links, so the stamps copied are those of the file that the path resolves to.
    struct stat st {};
    if (::stat(QFile::encodeName(from).constData(), &st) != 0)
        return false;
    // utimensat takes access time first and modification time second; passing both keeps the
    // nanoseconds that a plain seconds copy would lose.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0) == 0;
}

bool doOutside(Outside what, const QString &path, const QByteArray &newBytes)
{
    switch (what) {
    case Outside::Nothing:
        return true;
    case Outside::RewrittenLonger:
        // Doubling the bytes makes the file a different size from the loaded text, so size alone
        // shows the change.
        return rewrite(path, newBytes + newBytes, -10);
    case Outside::RewrittenSameSizeNewTime:
        // With the test's six-byte text the size equals the loaded "loaded", so only the newer
        // stamp shows the change.
        return rewrite(path, newBytes, -10);
    case Outside::ReplacedSameSizeSameTime: {
        // Another file of the same size and time stamp renamed over it: only
        // the identity tells.
        const QString other = path + ".new";
        // The rename puts a new inode at the path while size and both stamps match the old file;
        // any step that fails makes the whole call false.
        return writeFile(other, newBytes) && copyTimes(path, other) && ::rename(QFile::encodeName(other).constData(),
                                                                              QFile::encodeName(path).constData())
                                                                         == 0;
    }
    case Outside::Deleted:
        return QFile::remove(path);
    }
    // Reached only for a value outside the enum, which the test then reports as a failed step.
    return false;
}
} // namespace

// Needed so that QTest::addColumn and QFETCH can carry Outside values in the data table.
Q_DECLARE_METATYPE(Outside)

class TstOpenOutside : public MainWindowTest
{
    Q_OBJECT


private slots:
    // QTest runs init before each test function and cleanup after it, so every test starts with a
    // fresh main window and its own temporary directory.
    void init()
    {
        startWindow();
    }
    void cleanup()
    {
        stopWindow();
    }

    void changeAnsweredNoIsAskedOnceThenAgainAfterTheNextChange()
    {
        const QString path = m_dir->file("Projects/a.html");
        QVERIFY(rewrite(path, "one", -100));
        // Loads the file and then opens a second document with no path; the untitled one becomes
        // current, so the test can see the changed document's tab being brought forward.
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().UjBetolt(QString(), 't');
        m_win->documents().snapshotFiles();
        QVERIFY(rewrite(path, "two two", -50));
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        // The disk now holds 7 bytes where 3 were snapshotted, so the one box must show both
        // sizes; No leaves "one" in the editor.
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Information);
        const QString text = boxes.requests[0].text;
        QVERIFY(text.startsWith(QString::fromUtf8("Az állomány -egy külső folyamat, program által- módosítva lett.")));
        QVERIFY(text.contains(QString::fromUtf8("\r\n3 Bájt / ")));
        QVERIFY(text.contains(QString::fromUtf8("\r\n7 Bájt / ")));
        // The changed document's tab was brought forward; the text stays.
        QCOMPARE(m_win->tabs()->currentIndex(), 0);
        QCOMPARE(m_win->documents().active()->bytes(), QByteArray("one"));
        // Not asked again for the same change, even without a new snapshot.
        m_win->documents().checkOutsideChanges();
        m_win->documents().snapshotFiles();
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
        // The next change is asked about; Yes reloads, keeping the caret.
        m_win->documents().active()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 2UL);
        m_win->documents().snapshotFiles();
        // "three 1234567" is 13 bytes, which is the size the second box must name.
        QVERIFY(rewrite(path, "three 1234567", -10));
        // Yes reloads from disk, so the document afterwards is unmodified, still backed by the
        // file, and its caption has no " *".
        boxes.push(MsgBox::Yes);
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 2);
        QVERIFY(boxes.requests[1].text.contains(QString::fromUtf8("13 Bájt")));
        DocEditor *ed = m_win->documents().active();
        QCOMPARE(ed->bytes(), QByteArray("three 1234567"));
        QVERIFY(!ed->docModified());
        QVERIFY(ed->fileBacked());
        QCOMPARE(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 2L);
        QCOMPARE(m_win->documents().caption(0), QString("a.html"));
    }

    void largeSizesHaveThousandsSeparators()
    {
        // Only the ends and the length are checked, because the separator character depends on the
        // locale.
        const QString s = groupedSize(1234567);
        QVERIFY2(s.size() > 7 && s.startsWith('1') && s.endsWith("567"), qPrintable(s));
    }

    void deletedFileKeptIsSavedAgain()
    {
        const QString path = m_dir->file("Projects/gone.html");
        QVERIFY(writeFile(path, "keep"));
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().snapshotFiles();
        // After the snapshot, the deletion is the outside change; answering Yes keeps the document
        // open.
        QVERIFY(QFile::remove(path));
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes);
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Warning);
        QVERIFY(boxes.requests[0].text.contains(QString::fromUtf8("törölve lett")));
        QCOMPARE(m_win->documents().count(), 1);
        // The kept text now exists only in the editor, so the document counts as modified and its
        // caption ends with " *".
        QVERIFY(m_win->documents().active()->docModified());
        QVERIFY(m_win->documents().caption(0).endsWith(" *"));
        // Reported once.
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
        // Save writes "keep" back without a box, because a deleted file holds nothing that could
        // be lost.
        QVERIFY(m_win->documents().saveActive());
        QCOMPARE(readFile(path), QByteArray("keep"));
        QCOMPARE(boxes.requests.size(), 1);
    }

    void deletedFileAnsweredNoClosesItsTab()
    {
        const QString a = m_dir->file("Projects/a.txt"), b = m_dir->file("Projects/b.txt");
        QVERIFY(writeFile(a, "a"));
        QVERIFY(writeFile(b, "b"));
        m_win->documents().UjBetolt(a, ' ');
        m_win->documents().UjBetolt(b, ' ');
        m_win->documents().snapshotFiles();
        QVERIFY(QFile::remove(a));
        QVERIFY(QFile::remove(b));
        BoxAnswerer boxes;
        // No is the default for every box, so each of the two deleted files is asked about
        // separately and has its tab closed.
        boxes.setDefault(MsgBox::No);
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(m_win->documents().count(), 0);
        // With no documents left, the start panel is shown.
        QVERIFY(m_win->startPanel()->isVisible());
    }

    void droppedFileIsWatchedAtOnce()
    {
        const QString path = m_dir->file("Projects/d.html");
        QVERIFY(rewrite(path, "dropped", -100));
        // No explicit snapshotFiles call follows, so the drop itself must record the file's state
        // for the later change to be noticed.
        m_win->openDroppedFiles({path});
        QCOMPARE(m_win->documents().count(), 1);
        QVERIFY(rewrite(path, "changed by another program", -10));
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
    }

    void saveAsksBeforeOverwritingAFileChangedOutside_data()
    {
        QTest::addColumn<Outside>("what");
        QTest::addColumn<QString>("verb"); // in the question; empty: no question
        QTest::newRow("untouched") << Outside::Nothing << QString();
        QTest::newRow("rewritten, other size") << Outside::RewrittenLonger << QString::fromUtf8("módosította");
        QTest::newRow("rewritten, same size, other time") << Outside::RewrittenSameSizeNewTime
                                                          << QString::fromUtf8("módosította");
        QTest::newRow("replaced, same size and time") << Outside::ReplacedSameSizeSameTime
                                                      << QString::fromUtf8("lecserélte");
        // Nothing on disk can be lost.
        QTest::newRow("deleted") << Outside::Deleted << QString();
    }
    // The test saves without checking on focus first, so Save alone has to find the change.
    void saveAsksBeforeOverwritingAFileChangedOutside()
    {
        QFETCH(Outside, what);
        QFETCH(QString, verb);
        const QString path = m_dir->file("Projects/w.html");
        QVERIFY(rewrite(path, "loaded", -100));
        m_win->documents().UjBetolt(path, ' ');
        // The window stays active: no snapshot, no focus check.
        m_win->documents().active()->insert("mine ");
        const QByteArray theirs = "THEIRS";
        QVERIFY(doOutside(what, path, theirs));
        // The size on disk is read after the change: 12 bytes for the longer rewrite and 6 for the
        // others, and the box must name it beside the 6 bytes that were loaded.
        const QByteArray onDisk = readFile(path);

        BoxAnswerer boxes;
        if (verb.isEmpty()) {
            QVERIFY(m_win->documents().saveActive());
            QCOMPARE(boxes.requests.size(), 0);
            QCOMPARE(readFile(path), QByteArray("mine loaded"));
            return;
        }
        // No must make saveActive fail and leave both the file and the edits as they were.
        boxes.push(MsgBox::No);
        QVERIFY(!m_win->documents().saveActive());
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Warning);
        const QString text = boxes.requests[0].text;
        QVERIFY2(text.contains(verb), qPrintable(text));
        QVERIFY2(text.contains(path), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("\r\n6 Bájt / ")), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8("\r\n%1 Bájt / ").arg(onDisk.size())), qPrintable(text));
        // No: the other program's file stays, the document keeps its edits.
        QCOMPARE(readFile(path), onDisk);
        QVERIFY(m_win->documents().active()->docModified());
        // Asked again at the next Save; Yes writes.
        boxes.push(MsgBox::Yes);
        QVERIFY(m_win->documents().saveActive());
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(readFile(path), QByteArray("mine loaded"));
        QVERIFY(!m_win->documents().active()->docModified());
        // What was saved is the document's file now: no question the next time.
        m_win->documents().active()->insert("more ");
        QVERIFY(m_win->documents().saveActive());
        QCOMPARE(boxes.requests.size(), 2);
    }

    void changeToldOnFocusIsNotAskedAgainOnSave()
    {
        const QString path = m_dir->file("Projects/t.html");
        QVERIFY(rewrite(path, "one", -100));
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().active()->insert("mine ");
        m_win->documents().snapshotFiles();
        QVERIFY(rewrite(path, "two two", -50));
        BoxAnswerer boxes;
        // Because the change was already reported on focus and answered No, the following Save
        // overwrites "two two" with "mine one" without asking again.
        boxes.push(MsgBox::No); // keep the edited text
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(m_win->documents().saveActive());
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(readFile(path), QByteArray("mine one"));
    }

    void ownSaveIsNoOutsideChange()
    {
        const QString path = m_dir->file("Projects/s.html");
        QVERIFY(rewrite(path, "x", -100));
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().snapshotFiles();
        m_win->documents().active()->insert("longer ");
        // The document's own save replaces what it compares against, so the next check finds no
        // change even though the size grew from 1 to 8 bytes.
        QVERIFY(m_win->documents().saveActive());
        BoxAnswerer boxes;
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 0);
    }
};

// Expands to a main function that builds the application object and runs every private slot of the
// class as a test.
QTEST_MAIN(TstOpenOutside)
#include "tst_open_outside.moc"
