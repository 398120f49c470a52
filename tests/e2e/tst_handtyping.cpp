// Hand-typed markup in the real program (run under Xvfb): tags typed key by
// key at a person's pace into an HTML page stay exactly as typed, with the
// insert list popping up after "<" and without it; Enter, Tab and Ctrl+Q
// still put the list's entries in.  The page is saved with Ctrl+S and the
// file compared.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstHandTyping : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;
    QString m_page;
    QString m_window;
    int m_popupAfterLt = -1; // how the running program was started; -1: not running

    // The program with the list popping up after "<" or not, the page open.
    bool run(bool popupAfterLt)
    {
        if (m_popupAfterLt == int(popupAfterLt) && !m_window.isEmpty())
            return true;
        m_prog.stopAll();
        m_popupAfterLt = -1;
        // Not a first start, no tips window: the keys go to the page.
        if (!writeFile(m_prog.file("Data/kalamo.cfg"), QByteArray(1408, '\0'))
            || !writeFile(m_prog.file("Data/config.ini"),
                          QByteArray("[Program]\r\nTips=0\r\nOptions[15]=") + (popupAfterLt ? "1" : "0") + "\r\n")
            || !writeFile(m_page, QByteArray()))
            return false;
        FileReadWatch pageRead(m_page);
        m_prog.start({m_page});
        const QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        if (main.size() != 1 || !pageRead.waitForRead())
            return false;
        m_window = main[0];
        m_popupAfterLt = int(popupAfterLt);
        return true;
    }

    // Empties the page and saves it, so the next case starts from nothing.
    bool emptyPage()
    {
        activate(m_window);
        key("Escape");
        key("ctrl+a");
        key("BackSpace");
        key("ctrl+s");
        return waitUntil([&] { return readFile(m_page).isEmpty(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
        m_page = m_prog.work() + "/oldal.html";
    }

    void cleanupTestCase()
    {
        m_prog.stopAll();
    }

    // Steps are typed text, or a key when they begin with "key:".
    void typedStays_data()
    {
        QTest::addColumn<bool>("popupAfterLt");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        const QStringList typed = {
            QStringLiteral("<p><a href=\"x.html\">szöveg</a></p>"),
            QStringLiteral("<img src=\"a.png\">"),
            QStringLiteral("<b>x</b>"),
            QStringLiteral("<br>"),
            QStringLiteral("<div class=\"a b\">"),
            QStringLiteral("szöveg</p>"),
            QStringLiteral("<ul>(x) [y]. <li>z</li></ul>"),
        };
        for (bool on : {true, false})
            for (const QString &t : typed)
                QTest::newRow(qPrintable(QString(on ? "list on: " : "list off: ") + t)) << on << QStringList{t} << t;
        // The list's own keys still put entries in, with their caret rules:
        // after the first entry the caret stays at its end, after a pair of
        // tags it stands between them.
        QTest::newRow("list on: < Enter takes the first entry")
            << true << QStringList{"<", "key:Return", "x"} << QStringLiteral("<Head></head>x");
        QTest::newRow("list on: <u Enter, caret between the tags")
            << true << QStringList{"<u", "key:Return", "x"} << QStringLiteral("<U>x</u>");
        QTest::newRow("list on: <im Tab") << true << QStringList{"<im", "key:Tab", " y"} << QStringLiteral("<Img Src=\"\"> y");
        QTest::newRow("list on: Escape closes the list, the typing stays")
            << true << QStringList{"<a", "key:Escape", " href"} << QStringLiteral("<a href");
        QTest::newRow("list off: Ctrl+Q on a word") << false << QStringList{"<td colsp", "key:ctrl+q", "key:Return", "=2>"}
                                                   << QStringLiteral("<td ColSpan=2>");
        QTest::newRow("list off: Ctrl+Q after <") << false << QStringList{"<", "key:ctrl+q", "pr", "key:Return", "x"}
                                                 << QStringLiteral("<Pre>x</pre>");
    }
    void typedStays()
    {
        QFETCH(bool, popupAfterLt);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QVERIFY(run(popupAfterLt));
        QVERIFY(emptyPage());
        for (const QString &step : steps) {
            if (step.startsWith("key:"))
                key(step.mid(4));
            else
                type(step, 120);
        }
        key("ctrl+s");
        const QByteArray wanted = expected.toUtf8();
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(m_page)) == wanted; }, 20000), saved.constData());
    }
};

QTEST_MAIN(TstHandTyping)
#include "tst_handtyping.moc"
