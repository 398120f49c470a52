// Files changed or deleted by other programs while open in the main window.
#include "core/doceditor.h"
#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "core/outsidechange.h"
#include "tests/support/mainwindowtest.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {
// Writes the file and gives it a time stamp `secs` seconds from now, so that
// a change is visible even on coarse file systems.
bool rewrite(const QString &path, const QByteArray &bytes, int secs)
{
    if (!writeFile(path, bytes))
        return false;
    QFile f(path);
    return f.open(QIODevice::ReadWrite)
        && f.setFileTime(QDateTime::currentDateTime().addSecs(secs), QFileDevice::FileModificationTime);
}
} // namespace

class TstOpenOutside : public MainWindowTest
{
    Q_OBJECT


private slots:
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
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().UjBetolt(QString(), 't');
        m_win->documents().snapshotFiles();
        QVERIFY(rewrite(path, "two two", -50));
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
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
        QVERIFY(rewrite(path, "three 1234567", -10));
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
        const QString s = groupedSize(1234567);
        QVERIFY2(s.size() > 7 && s.startsWith('1') && s.endsWith("567"), qPrintable(s));
    }

    void deletedFileKeptIsSavedAgain()
    {
        const QString path = m_dir->file("Projects/gone.html");
        QVERIFY(writeFile(path, "keep"));
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().snapshotFiles();
        QVERIFY(QFile::remove(path));
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes);
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Warning);
        QVERIFY(boxes.requests[0].text.contains(QString::fromUtf8("törölve lett")));
        QCOMPARE(m_win->documents().count(), 1);
        QVERIFY(m_win->documents().active()->docModified());
        QVERIFY(m_win->documents().caption(0).endsWith(" *"));
        // Reported once.
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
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
        boxes.setDefault(MsgBox::No);
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(m_win->documents().count(), 0);
        QVERIFY(m_win->startPanel()->isVisible());
    }

    void droppedFileIsWatchedAtOnce()
    {
        const QString path = m_dir->file("Projects/d.html");
        QVERIFY(rewrite(path, "dropped", -100));
        m_win->openDroppedFiles({path});
        QCOMPARE(m_win->documents().count(), 1);
        QVERIFY(rewrite(path, "changed by another program", -10));
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 1);
    }

    void ownSaveIsNoOutsideChange()
    {
        const QString path = m_dir->file("Projects/s.html");
        QVERIFY(rewrite(path, "x", -100));
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().snapshotFiles();
        m_win->documents().active()->insert("longer ");
        QVERIFY(m_win->documents().saveActive());
        BoxAnswerer boxes;
        m_win->documents().checkOutsideChanges();
        QCOMPARE(boxes.requests.size(), 0);
    }
};

QTEST_MAIN(TstOpenOutside)
#include "tst_open_outside.moc"
