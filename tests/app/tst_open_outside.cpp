// Files changed or deleted by other programs while open in the main window.
#include "app/doceditor.h"
#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "app/outsidechange.h"
#include "tests/support/testsupport.h"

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

class TstOpenOutside : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempProgramDir> m_dir;
    std::unique_ptr<TfrmMain> m_win;

private slots:
    void init()
    {
        m_dir = std::make_unique<TempProgramDir>();
        m_win = std::make_unique<TfrmMain>();
        m_win->show();
    }
    void cleanup()
    {
        BoxAnswerer no;
        no.setDefault(MsgBox::No);
        m_win.reset();
        m_dir.reset();
    }

    void changeAnsweredNoIsAskedOnceThenAgainAfterTheNextChange()
    {
        const QString path = m_dir->file("Projects/a.html");
        QVERIFY(rewrite(path, "one", -100));
        m_win->UjBetolt(path, ' ');
        m_win->UjBetolt(QString(), 't');
        m_win->AppDeactivate();
        QVERIFY(rewrite(path, "two two", -50));
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        m_win->AppActivate();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Information);
        const QString text = boxes.requests[0].text;
        QVERIFY(text.startsWith(QString::fromUtf8("Az állomány -egy külső folyamat, program által- módosítva lett.")));
        QVERIFY(text.contains(QString::fromUtf8("\r\n3 Bájt / ")));
        QVERIFY(text.contains(QString::fromUtf8("\r\n7 Bájt / ")));
        // The changed document's tab was brought forward; the text stays.
        QCOMPARE(m_win->tabs()->currentIndex(), 0);
        QCOMPARE(m_win->Html()->bytes(), QByteArray("one"));
        // Not asked again for the same change, even without a new snapshot.
        m_win->AppActivate();
        m_win->AppDeactivate();
        m_win->AppActivate();
        QCOMPARE(boxes.requests.size(), 1);
        // The next change is asked about; Yes reloads, keeping the caret.
        m_win->Html()->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 2UL);
        m_win->AppDeactivate();
        QVERIFY(rewrite(path, "three 1234567", -10));
        boxes.push(MsgBox::Yes);
        m_win->AppActivate();
        QCOMPARE(boxes.requests.size(), 2);
        QVERIFY(boxes.requests[1].text.contains(QString::fromUtf8("13 Bájt")));
        DocEditor *ed = m_win->Html();
        QCOMPARE(ed->bytes(), QByteArray("three 1234567"));
        QVERIFY(!ed->docModified());
        QVERIFY(ed->fileBacked());
        QCOMPARE(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 2L);
        QCOMPARE(m_win->tabCaption(0), QString("a.html"));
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
        m_win->UjBetolt(path, ' ');
        m_win->AppDeactivate();
        QVERIFY(QFile::remove(path));
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes);
        m_win->AppActivate();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Warning);
        QVERIFY(boxes.requests[0].text.contains(QString::fromUtf8("törölve lett")));
        QCOMPARE(m_win->documentCount(), 1);
        QVERIFY(m_win->Html()->docModified());
        QVERIFY(m_win->tabCaption(0).endsWith(" *"));
        // Reported once.
        m_win->AppActivate();
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(m_win->saveActive());
        QCOMPARE(readFile(path), QByteArray("keep"));
        QCOMPARE(boxes.requests.size(), 1);
    }

    void deletedFileAnsweredNoClosesItsTab()
    {
        const QString a = m_dir->file("Projects/a.txt"), b = m_dir->file("Projects/b.txt");
        QVERIFY(writeFile(a, "a"));
        QVERIFY(writeFile(b, "b"));
        m_win->UjBetolt(a, ' ');
        m_win->UjBetolt(b, ' ');
        m_win->AppDeactivate();
        QVERIFY(QFile::remove(a));
        QVERIFY(QFile::remove(b));
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        m_win->AppActivate();
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(m_win->documentCount(), 0);
        QVERIFY(m_win->startPanel()->isVisible());
    }

    void droppedFileIsWatchedAtOnce()
    {
        const QString path = m_dir->file("Projects/d.html");
        QVERIFY(rewrite(path, "dropped", -100));
        m_win->openDroppedFiles({path});
        QCOMPARE(m_win->documentCount(), 1);
        QVERIFY(rewrite(path, "changed by another program", -10));
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        m_win->AppActivate();
        QCOMPARE(boxes.requests.size(), 1);
    }

    void ownSaveIsNoOutsideChange()
    {
        const QString path = m_dir->file("Projects/s.html");
        QVERIFY(rewrite(path, "x", -100));
        m_win->UjBetolt(path, ' ');
        m_win->AppDeactivate();
        m_win->Html()->insert("longer ");
        QVERIFY(m_win->saveActive());
        BoxAnswerer boxes;
        m_win->AppActivate();
        QCOMPARE(boxes.requests.size(), 0);
    }
};

QTEST_MAIN(TstOpenOutside)
#include "tst_open_outside.moc"
