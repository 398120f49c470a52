// F5 and the other run commands in the real window (under Xvfb) on a desktop
// that cannot open a page by itself (no desktop launcher on the search path):
// a test program or an installed browser takes the page instead, and with
// neither a Hungarian box says what to install or set; nothing fails
// silently.  The page handed over is the view's temporary file, listed among
// the program's own files while it exists.
#include "core/browser.h"
#include "core/owntempfiles.h"
#include "core/settings.h"
#include "tests/support/e2e.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"
#include "tools/preview/testview.h"
#include "tools/run/runcommands.h"
#include "tools/run/runlogic.h"

#include <QAction>
#include <QMenu>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;
using kalamo::test::e2e::Needs;
using kalamo::test::e2e::unavailable;

namespace {

// A program that writes its arguments, one a line, into `out`.
QString recorder(const QString &path, const QString &out)
{
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out.toUtf8() + "'\n";
    if (!writeFile(path, script))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TstRunBrowser : public MainWindowTest
{
    Q_OBJECT

    QByteArray m_path;
    QTemporaryDir m_noPrograms; // the search path while the tests run: empty

private slots:
    void initTestCase()
    {
        if (const QString why = unavailable(Needs::Display); !why.isEmpty())
            QSKIP(qPrintable(why));
        // The desktop's launcher and tools are looked for on the search path.
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_noPrograms.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void f5WithAndWithoutABrowser_data()
    {
        QTest::addColumn<bool>("tester");    // a test program is listed
        QTest::addColumn<bool>("installed"); // a browser is installed
        QTest::addColumn<QString>("starts"); // which one gets the page; empty: the box
        QTest::newRow("nothing to open it") << false << false << QString();
        QTest::newRow("an installed browser") << false << true << "installed";
        QTest::newRow("a test program") << true << false << "tester";
        QTest::newRow("the test program first") << true << true << "tester";
    }

    void f5WithAndWithoutABrowser()
    {
        QFETCH(bool, tester);
        QFETCH(bool, installed);
        QFETCH(QString, starts);
        QTemporaryDir dir;
        const QString browsers = dir.filePath("bin");
        QVERIFY(QDir().mkpath(browsers));
        if (installed)
            QVERIFY(!recorder(browsers + "/falkon", dir.filePath("installed.txt")).isEmpty());
        m_win->runCommands().setBrowserFolders({browsers});
        Settings::instance().testers = tester ? QStringList{recorder(dir.filePath("tester"), dir.filePath("tester.txt"))}
                                              : QStringList();
        m_win->runCommands().FuttatMenuFrissit();

        const QString page = dir.filePath("site/oldal.html");
        QVERIFY(writeFile(page, "<p>mentett</p>"));
        QVERIFY(docs().UjBetolt(page) >= 0);
        m_win->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_win.get()));
        active()->setFocus();
        QTest::keyClicks(active(), "szia");
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        QTest::keyClick(active(), Qt::Key_F5);
        const QString temp = m_win->testView().tempFile(docs().activePage());
        QVERIFY(QFileInfo::exists(temp));
        QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(page).absolutePath());
        QVERIFY(readFile(temp).contains("szia"));
        if (starts.isEmpty()) {
            QCOMPARE(boxes.requests.size(), 1);
            const MsgBox::Request box = boxes.requests.first();
            QCOMPARE(box.kind, MsgBox::Warning);
            QVERIFY(box.text.contains(temp));
            QVERIFY(box.text.contains(QString::fromUtf8("Telepíts egy böngészőt")));
            QVERIFY(box.text.contains(QString::fromUtf8("\"Program\" lapján")));
            QCOMPARE(box.buttons, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No);
        } else {
            const QString got = dir.filePath(starts + ".txt");
            QVERIFY(waitUntil([&] { return readFile(got).endsWith('\n'); }, 10000));
            QCOMPARE(QString::fromUtf8(readFile(got)), temp + "\n");
            QCOMPARE(boxes.requests.size(), 0);
            // Only the first that started.
            const QString other = dir.filePath((starts == "tester" ? "installed" : "tester") + QString(".txt"));
            QVERIFY(!QFileInfo::exists(other));
        }
        // The temporary file is the program's own while it exists.
        const QStringList listed =
            OwnTempFiles(m_dir->file("Data/tempfiles.lst")).files();
        QCOMPARE(listed, QStringList{temp});
        BoxAnswerer no;
        no.setDefault(MsgBox::No);
        QVERIFY(docs().closeActive());
        QVERIFY(!QFileInfo::exists(temp));
        QVERIFY(OwnTempFiles(m_dir->file("Data/tempfiles.lst")).files().isEmpty());
    }

    // The other run commands on the same desktop: F10, "Megnyitás az
    // összesben" and the associated program on a browser tab each say so too.
    void everyRunCommandSaysSo_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("F10") << "aFuttat";
        QTest::newRow("run in all") << "mi_runall";
        QTest::newRow("browser tab") << "browsertab";
    }

    void everyRunCommandSaysSo()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        m_win->runCommands().setBrowserFolders({dir.path()});
        // "Megnyitás az összesben" is there with a listed program (one not installed).
        Settings::instance().testers = QStringList{dir.filePath("nincs/bongeszo")};
        m_win->runCommands().FuttatMenuFrissit();
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        if (command == "browsertab") {
            QVERIFY(writeFile(dir.filePath("web.html"), "<p>lap</p>"));
            Settings::instance().setOption(19, 1);
            QVERIFY(m_win->webPages().OldaltNyit(QUrl::fromLocalFile(dir.filePath("web.html")).toString()) >= 0);
            Browser *b = m_win->testView().activeBrowser();
            QVERIFY(b);
            QVERIFY(waitUntil([&] { return b->hasDocument() && !b->busy(); }, 60000));
            // F5 itself waits for a document; the run menu's "Alapértelmezett" is there.
            QAction *associated = nullptr;
            for (QAction *e : m_win->runCommands().runMenu()->actions())
                if (e->text() == QString::fromUtf8("Alapértelmezett"))
                    associated = e;
            QVERIFY(associated && associated->isEnabled());
            associated->trigger();
        } else {
            QVERIFY(docs().UjBetolt(QString(), 'h') >= 0);
            QAction *a = m_win->act(command);
            if (!a)
                for (QAction *e : m_win->runCommands().runMenu()->actions())
                    if (e->objectName() == command)
                        a = e;
            QVERIFY(a);
            a->trigger();
        }
        // The first box says it (run in all then names the missing program).
        QVERIFY(!boxes.requests.isEmpty());
        QCOMPARE(boxes.requests.first().kind, MsgBox::Warning);
        QVERIFY(boxes.requests.first().text.startsWith(QString::fromUtf8("Nem találtam böngészőprogramot")));
    }
};

QTEST_MAIN(TstRunBrowser)
#include "tst_runbrowser.moc"
