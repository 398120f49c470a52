// A library script inserted into an HTML page in the real program (under
// Xvfb): chosen from the script browser by keyboard, its head part lands
// inside <head> and its body part at the caret in the body.
#include "editing/scripts/scriptlibrary.h"
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstScriptInsert : public QObject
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

    void headAndBodyPartsFindTheirPlaces()
    {
        ScriptInfo s;
        s.category = QStringLiteral("Teszt");
        s.titleEn = QStringLiteral("Greeting");
        s.type = QStringLiteral("JavaScript");
        s.code = {QStringLiteral("<head>"), QStringLiteral("<style>#hello { color: #FF0000; }</style>"),
                  QStringLiteral("</head>"), QStringLiteral("<body>"), QStringLiteral("<p id=\"hello\"></p>"),
                  QStringLiteral("</body>")};
        QVERIFY(QDir().mkpath(m_prog.file(QStringLiteral("Scripts/JavaScript"))));
        QVERIFY(writeScriptFile(m_prog.file(QStringLiteral("Scripts/JavaScript/hello.cde")), s));
        const QString page = m_prog.work() + QStringLiteral("/page.html");
        QVERIFY(writeFile(page, "<html>\r\n<head>\r\n<title>T</title>\r\n</head>\r\n<body>\r\n<p>first</p>\r\n\r\n"
                                "<p>last</p>\r\n</body>\r\n</html>\r\n"));
        FileReadWatch pageRead(page);
        QVERIFY(pageRead.isValid());
        QProcess *program = m_prog.start({page});
        const QStringList main = waitForWindows(QStringLiteral("HTML-Kalamo [0-9]"));
        QCOMPARE(main.size(), 1);
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);
        // The caret on the empty line between the two paragraphs.
        key(QStringLiteral("ctrl+Home"));
        for (int i = 0; i < 6; ++i)
            key(QStringLiteral("Down"));

        // Tools menu (Alt+M), its script submenu (F), "Forráskód beszúrása..." (B).
        QVERIFY(menuKeys(program->processId(), {QStringLiteral("alt+m"), QStringLiteral("f"), QStringLiteral("b")}));
        const QStringList browser = waitForWindows(QStringLiteral("^Létező forráskód beszúrása a dokumentumba$"));
        QCOMPARE(browser.size(), 1);
        // The list has the focus: its one row, then Enter inserts it.
        key(QStringLiteral("Down"));
        key(QStringLiteral("Return"));
        QVERIFY(waitForNoWindow(QStringLiteral("^Létező forráskód beszúrása a dokumentumba$")));

        activate(main[0]);
        key(QStringLiteral("ctrl+s"));
        const QByteArray expected = "<html>\r\n<head>\r\n<title>T</title>\r\n<style>#hello { color: #FF0000; }</style>\r\n"
                                    "</head>\r\n<body>\r\n<p>first</p>\r\n<p id=\"hello\"></p>\r\n\r\n<p>last</p>\r\n"
                                    "</body>\r\n</html>\r\n";
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(page)) == expected; }, 10000), saved.constData());

        QVERIFY(requestClose(main[0]));
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
    }
};

QTEST_MAIN(TstScriptInsert)
#include "tst_scriptinsert.moc"
