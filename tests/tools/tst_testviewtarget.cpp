// What the test view shows of a document, decided before any browser is
// made: the creation methods (temporary file, ask to save first, save first),
// the stored temporary name following the document's type, a folder that
// cannot be written, and the documents F9 leaves alone.
#include "core/browser.h"
#include "core/kinds.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "tests/support/e2e.h"
#include "tests/support/mainwindowtest.h"
#include "tools/preview/testview.h"

#include <QAction>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

class TstTestViewTarget : public MainWindowTest
{
    Q_OBJECT

    TestView &view() const { return m_win->testView(); }

    // page.html with `saved` on disk, `edited` in the editor.
    bool open(const QTemporaryDir &dir, const QByteArray &saved, const QString &edited)
    {
        if (!writeFile(dir.filePath("page.html"), saved) || docs().UjBetolt(dir.filePath("page.html")) < 0)
            return false;
        active()->setText(edited);
        return true;
    }

private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    // Asked to save first and answered No: no view, no file, F9 and F10 on again.
    void askToSaveDeclined()
    {
        Settings::instance().setOption(ByteRunPreparation, 2);
        QTemporaryDir dir;
        QVERIFY(open(dir, "<p>old</p>", "<p>new</p>"));
        BoxAnswerer no;
        no.setDefault(MsgBox::No);
        m_win->act("mi_test")->trigger();
        QCOMPARE(no.requests.size(), 1);
        QVERIFY(no.requests[0].text.startsWith(QString::fromUtf8("A mostani beállítások értelmében, futtatás előtt mentened kell")));
        QVERIFY(!view().inView(docs().activePage()));
        QVERIFY(active()->isVisible());
        QVERIFY(m_win->act("mi_test")->isEnabled());
        QVERIFY(m_win->act("aFuttat")->isEnabled());
        QCOMPARE(readFile(dir.filePath("page.html")), QByteArray("<p>old</p>"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.html"});
        QVERIFY(!browserEverMade());
    }

    // Save first (asked and answered Yes, or without asking): the view shows
    // the saved file itself, and it is never deleted afterwards.
    void saveFirstShowsTheOwnFile_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<int>("questions");
        QTest::newRow("ask") << 2 << 1;
        QTest::newRow("without asking") << 3 << 0;
    }
    void saveFirstShowsTheOwnFile()
    {
        QFETCH(int, method);
        Settings::instance().setOption(ByteRunPreparation, method);
        QTemporaryDir dir;
        QVERIFY(open(dir, "<p>old</p>", "<p>new</p>"));
        BoxAnswerer yes;
        yes.setDefault(MsgBox::Yes);
        QString target;
        QVERIFY(view().documentTarget(docs().activePage(), active(), &target));
        QTEST(int(yes.requests.size()), "questions");
        QCOMPARE(target, dir.filePath("page.html"));
        QCOMPARE(readFile(target), QByteArray("<p>new</p>"));
        QVERIFY(view().tempFile(docs().activePage()).isEmpty());
    }

    // Through a temporary file: a unique one beside the document, with the
    // document's type as extension, kept in the stored name; a PHP document
    // without an extension gives ".php".
    void temporaryFileFollowsTheType()
    {
        Settings::instance().setOption(ByteRunPreparation, 1);
        QTemporaryDir dir;
        QVERIFY(open(dir, "<p>old</p>", "<p>new</p>"));
        QString target;
        QVERIFY(view().documentTarget(docs().activePage(), active(), &target));
        QCOMPARE(QFileInfo(target).absolutePath(), QDir::cleanPath(dir.path()));
        QVERIFY(QFileInfo(target).fileName().startsWith("tmp_"));
        QCOMPARE(QFileInfo(target).suffix(), QString("html"));
        // Undeclared UTF-8 gets its mark, so the browser does not guess another encoding.
        QCOMPARE(readFile(target), QByteArray("\xEF\xBB\xBF<p>new</p>"));
        QCOMPARE(Settings::instance().options().OKS(OptTempFile), QString("tmp.html"));

        QVERIFY(docs().UjBetolt(QString(), QLatin1Char('p')) >= 0); // a new PHP document
        QCOMPARE(active()->kindCode(), int(KindPhp));
        active()->setText("<?php echo 1; ?>");
        QVERIFY(view().documentTarget(docs().activePage(), active(), &target));
        QCOMPARE(QFileInfo(target).suffix(), QString("php"));
        QCOMPARE(QFileInfo(target).absolutePath(), QDir::cleanPath(m_dir->path() + "/Projects"));
        QCOMPARE(Settings::instance().options().OKS(OptTempFile), QString("tmp.php"));
    }

    // A folder that cannot be written: the message names the file and the
    // folder, goes into the event log, and no view comes.
    void unwritableFolderIsReported()
    {
        Settings::instance().setOption(ByteRunPreparation, 1);
        QTemporaryDir dir;
        QVERIFY(open(dir, "<p>old</p>", "<p>new</p>"));
        if (!e2e::chattr("+i", dir.path()))
            QSKIP("the immutable flag is not available here");
        BoxAnswerer boxes;
        QString target;
        const bool made = view().documentTarget(docs().activePage(), active(), &target);
        e2e::chattr("-i", dir.path());
        QVERIFY(!made);
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(QString::fromUtf8("Nem sikerült létrehozni a művelethez szükséges állományt(tmp.html)")));
        QVERIFY(boxes.requests[0].text.contains("\r\n" + QDir::cleanPath(dir.path()) + "\r\n"));
        QVERIFY(readFile(m_dir->path() + "/events.log").contains("tmp.html"));
        QVERIFY(view().tempFile(docs().activePage()).isEmpty());
    }

    // JavaScript, CSS and documents of no type leave F9 without effect.
    void scriptsAndStyleSheetsHaveNoView_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("script") << "a.js";
        QTest::newRow("style sheet") << "a.css";
    }
    void scriptsAndStyleSheetsHaveNoView()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(name), "x"));
        QVERIFY(docs().UjBetolt(dir.filePath(name)) >= 0);
        m_win->act("mi_test")->trigger();
        QVERIFY(!view().inView(docs().activePage()));
        QVERIFY(!browserEverMade());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    }
};

QTEST_MAIN(TstTestViewTarget)
#include "tst_testviewtarget.moc"
