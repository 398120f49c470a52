// Replace all in the real program (run under Xvfb): Ctrl+R, the word and its
// replacement typed, "Mindent" by its access key, the report box answered,
// and the saved file holds every replacement.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstFindWindow : public QObject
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

    void replaceAllAndSave()
    {
        const QString page = m_prog.work() + "/site/page.html";
        QVERIFY(writeFile(page, "<p>alma</p>\n<p>almafa alma</p>\n"));
        FileReadWatch pageRead(page);
        QVERIFY(pageRead.isValid());
        m_prog.start({page});
        const QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);

        key("ctrl+r");
        const QStringList panel = waitForWindows("^Szöveg cseréje$");
        QCOMPARE(panel.size(), 1);
        type("alma");
        key("Tab");
        type("korte");
        key("alt+m");
        // The report of the replacements.
        const QStringList box = waitForWindows("^HTML-Kalamo$");
        QCOMPARE(box.size(), 1);
        key("Return");
        QVERIFY(waitForNoWindow("^HTML-Kalamo$"));
        QVERIFY(waitForNoWindow("^Szöveg cseréje$"));

        activate(main[0]);
        key("ctrl+s");
        const QByteArray expected = "<p>korte</p>\n<p>kortefa korte</p>\n";
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(page)) == expected; }, 10000), saved.constData());
        QVERIFY(requestClose(main[0]));
        QVERIFY(waitForNoWindow("HTML-Kalamo [0-9]"));
    }
};

QTEST_MAIN(TstFindWindow)
#include "tst_find_window.moc"
