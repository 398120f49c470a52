// The element dialogs in the real program (run under Xvfb): a command run
// from its menu and one from its shortcut open their panels, the keyboard
// fills them, Enter inserts, and the saved file holds the markup.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstElementDialog : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

    // Starts the program on `page` ("<p>old</p>", with site/<other>.html
    // beside it), waits until the page is read and puts the caret at its end.
    void startAtPageEnd(const QString &page, const QString &other, QProcess *&program, QStringList &main)
    {
        QVERIFY(writeFile(page, "<p>old</p>"));
        QVERIFY(writeFile(m_prog.work() + "/site/" + other + ".html", ("<p>" + other + "</p>").toUtf8()));
        FileReadWatch pageRead(page);
        QVERIFY(pageRead.isValid());
        program = m_prog.start({page});
        main = waitForWindows("HTML-Kalamo [0-9]");
        QVERIFY(dismissStartupTips());
        QCOMPARE(main.size(), 1);
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);
        key("ctrl+End");
    }

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
    }

    void cleanup()
    {
        m_prog.stopAll();
    }

    void anchorFromTheMenuAndLinkFromItsShortcut()
    {
        const QString page = m_prog.work() + "/site/page.html";
        QProcess *program = nullptr;
        QStringList main;
        startAtPageEnd(page, "next", program, main);
        if (QTest::currentTestFailed())
            return;

        // Insert menu (Alt+B), its anchor submenu (H), the first entry: "Elhelyezés".
        QVERIFY(menuKeys(program->processId(), {"alt+b", "h", "Return"}));
        QStringList anchorPanel = waitForWindows("^Horgony elhelyezése$", 8000);
        if (anchorPanel.isEmpty()) {
            // After another real-window test on the same display the submenu's
            // first key is sometimes lost: close the menus and walk them again.
            key("Escape");
            key("Escape");
            activate(main[0]);
            QVERIFY(menuKeys(program->processId(), {"alt+b", "h", "Return"}));
            anchorPanel = waitForWindows("^Horgony elhelyezése$");
        }
        QCOMPARE(anchorPanel.size(), 1);
        type("fent");
        key("Return");
        QVERIFY(waitForNoWindow("^Horgony elhelyezése$"));

        // The link command by its shortcut: address, then the link text four
        // fields further on (browse, status text, target), and Enter.
        activate(main[0]);
        key("ctrl+F7");
        const QStringList linkPanel = waitForWindows("^Hivatkozás készítése$");
        QCOMPARE(linkPanel.size(), 1);
        type("next.html");
        key("Tab");
        key("Tab");
        key("Tab");
        key("Tab");
        type("Tovabb");
        key("Return");
        QVERIFY(waitForNoWindow("^Hivatkozás készítése$"));

        activate(main[0]);
        key("ctrl+s");
        const QByteArray expected = "<p>old</p><A Name=\"fent\"></A><A Href=\"next.html\">Tovabb</A>";
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(page)) == expected; }, 10000), saved.constData());

        QVERIFY(requestClose(main[0]));
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
    }

    // What the user types goes into the page as valid markup: an anchor name
    // with a blank is refused with a message and can be mended in the open
    // panel; a link address with "&" and quotes is written escaped.
    void blankAnchorRefusedAndLinkAddressEscaped()
    {
        const QString page = m_prog.work() + "/site/page.html";
        QProcess *program = nullptr;
        QStringList main;
        startAtPageEnd(page, "masik", program, main);
        if (QTest::currentTestFailed())
            return;

        key("ctrl+shift+h");
        QCOMPARE(waitForWindows("^Horgony elhelyezése$").size(), 1);
        type("ket szo");
        key("Return");
        const QStringList refusal = waitForWindows("^HTML-Kalamo$");
        QCOMPARE(refusal.size(), 1);
        key("Return");
        QVERIFY(waitForNoWindow("^HTML-Kalamo$"));
        // The panel is still there with the name to mend.
        const QStringList anchorPanel = waitForWindows("^Horgony elhelyezése$");
        QCOMPARE(anchorPanel.size(), 1);
        activate(anchorPanel[0]);
        key("ctrl+a");
        type("lent");
        key("Return");
        QVERIFY(waitForNoWindow("^Horgony elhelyezése$"));

        activate(main[0]);
        key("ctrl+F7");
        QCOMPARE(waitForWindows("^Hivatkozás készítése$").size(), 1);
        type("masik.html?a=1&b=\"2\"");
        key("Tab");
        key("Tab");
        key("Tab");
        key("Tab");
        type("Tovabb");
        key("Return");
        QVERIFY(waitForNoWindow("^Hivatkozás készítése$"));

        activate(main[0]);
        key("ctrl+s");
        const QByteArray expected =
            "<p>old</p><A Name=\"lent\"></A><A Href=\"masik.html?a=1&amp;b=&quot;2&quot;\">Tovabb</A>";
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(page)) == expected; }, 10000), saved.constData());

        QVERIFY(requestClose(main[0]));
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
    }
};

QTEST_MAIN(TstElementDialog)
#include "tst_elementdialog.moc"
