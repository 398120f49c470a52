// The script library's test page with the real browser (under Xvfb: the
// browser component renders only on a real display): the internal viewer
// shows what a library script writes, from a test file that never lands
// among the scripts.
#include "core/browser.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/scripts/scriptspanel.h"
#include "editing/scripts/scriptlibrary.h"
#include "platform/programdir.h"
#include "tests/support/e2e.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;
using kalamo::test::e2e::Needs;
using kalamo::test::e2e::unavailable;

class TstScriptTestPage : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const QString why = unavailable(Needs::Display); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void init() { startWindow(); }
    void cleanup()
    {
        TfBeker::modalRunner = {};
        stopWindow();
    }

    void theInternalViewerShowsTheScriptsOutput()
    {
        ScriptInfo s;
        s.category = QStringLiteral("Teszt");
        s.titleEn = QStringLiteral("The answer");
        s.type = QStringLiteral("JavaScript");
        s.code = {QStringLiteral("<body>"), QStringLiteral("<p id=\"out\">nothing yet</p>"),
                  QStringLiteral("<script>document.getElementById('out').textContent = 'válasz: ' + 6 * 7;</script>"),
                  QStringLiteral("</body>")};
        const QString folder = scriptTypeFolder(QStringLiteral("JavaScript"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeScriptFile(scriptFilePath(QStringLiteral("JavaScript"), QStringLiteral("valasz")), s));

        QString shown;
        QString testFile;
        QStringList foreignWhileTesting;
        TfBeker::modalRunner = [&](TfBeker &h) {
            auto *p = qobject_cast<ScriptsPanel *>(h.visiblePanel());
            QVERIFY(p);
            // On the screen, as the dialog is for the user.
            h.show();
            QCOMPARE(p->page(), int(ScriptsPanel::BrowserPage));
            QCOMPARE(p->scriptList()->rowCount(), 1);
            p->scriptList()->setCurrentCell(0, 0);
            p->testInternal();
            QCOMPARE(p->page(), int(ScriptsPanel::TestPage));
            QVERIFY(p->testBrowser());
            testFile = p->testFile();
            foreignWhileTesting = loadScriptList(folder).foreign;
            // Wait until the page's script has run.
            QVERIFY(waitUntil(
                [&] {
                    bool done = false;
                    p->testBrowser()->runScript(QStringLiteral("document.getElementById('out') ? "
                                                               "document.getElementById('out').textContent : ''"),
                                                [&](const QVariant &v) {
                                                    shown = v.toString();
                                                    done = true;
                                                });
                    waitUntil([&] { return done; }, 5000);
                    return shown == QStringLiteral("válasz: 42");
                },
                60000));
            h.hide();
        };
        m_win->act(QStringLiteral("mi_scriptopen"))->trigger();
        QCOMPARE(shown, QStringLiteral("válasz: 42"));
        // The test file was a file of its own, never one of the type folder.
        QVERIFY(!testFile.isEmpty());
        QVERIFY(!QFileInfo(testFile).absolutePath().startsWith(ProgramDir::path()));
        QVERIFY(foreignWhileTesting.isEmpty());
        // Closing the dialog removes it.
        QVERIFY(!QFileInfo::exists(testFile));
    }
};

QTEST_MAIN(TstScriptTestPage)
#include "tst_scripttestpage.moc"
