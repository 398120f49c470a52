// The left panel's file list in the real program (run under Xvfb): the
// list is brought up on the document's folder from the View menu, another
// file of the folder is chosen with the keyboard and Enter opens it in a tab
// of its own, where what is typed is saved into that file.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstFilePanelWindow : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
    }

    void cleanup()
    {
        m_prog.stopAll();
    }

    void enterInTheListOpensTheFile()
    {
        const QString page = m_prog.work() + "/site/page.html";
        const QString other = m_prog.work() + "/site/other.html";
        QVERIFY(writeFile(page, "<p>page</p>\n"));
        QVERIFY(writeFile(other, "<p>other</p>\n"));
        FileReadWatch pageRead(page);
        QVERIFY(pageRead.isValid());
        QProcess *p = m_prog.start({page});
        const QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);

        // View menu, "Állománylista": the list shows the folder with page.html marked.
        QVERIFY(menuKeys(p->processId(), {"alt+n", "l"}));
        // Typing its first letter moves to other.html; Enter opens it.
        type("o");
        key("Return");
        key("ctrl+End");
        type("x");
        key("ctrl+s");
        const QByteArray expected = "<p>other</p>\nx";
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(other)) == expected; }, 10000), saved.constData());
        QCOMPARE(readFile(page), QByteArray("<p>page</p>\n"));
        QVERIFY(requestClose(main[0]));
        QVERIFY(waitForNoWindow("HTML-Kalamo [0-9]"));
    }
};

QTEST_MAIN(TstFilePanelWindow)
#include "tst_filepanel_window.moc"
