// The table builder in the real program (run under Xvfb): the panel opened
// from the Táblázat menu, two cells typed, the table inserted and the page
// saved with the table's markup.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstTableBuilder : public QObject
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

    void typeTwoCellsAndInsert()
    {
        const QString page = m_prog.work() + "/site/page.html";
        QVERIFY(writeFile(page, "<p>old</p>\n"));
        FileReadWatch pageRead(page);
        QVERIFY(pageRead.isValid());
        QProcess *program = m_prog.start({page});
        const QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QVERIFY(dismissStartupTips());
        QCOMPARE(main.size(), 1);
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);
        key("ctrl+End");

        // The Táblázat menu (Alt+T), its first entry: the panel command.
        QVERIFY(menuKeys(program->processId(), {"alt+t", "Return"}));
        // The cell editor has the focus: the first cell, the next one to the
        // right, then the insert button's key (Ctrl+Shift+Enter).
        type("egy");
        key("alt+Right");
        type("ketto");
        key("ctrl+shift+Return");
        activate(main[0]);
        key("ctrl+s");
        const QByteArray expected = "<p>old</p>\n\n<Table Width=\"100%\" CellPadding=\"0\" "
                                    "CellSpacing=\"0\">\n<tr><td>egy</td><td>ketto</td><td>&nbsp;</td><td>&nbsp;</td></tr>\n";
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(page)).startsWith(expected); }, 10000), saved.constData());
        QVERIFY(saved.contains("</Table>"));

        // The table is still in the builder, unsaved: closing asks, and Mégse
        // (Escape) keeps the program open with it.
        QVERIFY(requestClose(main[0]));
        const QStringList question = waitForWindows("^HTML-Kalamo$");
        QCOMPARE(question.size(), 1);
        xdotool({"windowactivate", "--sync", question[0]});
        xdotool({"key", "--window", question[0], "Escape"});
        QVERIFY(waitForNoWindow("^HTML-Kalamo$"));
        QCOMPARE(program->state(), QProcess::Running);
        QCOMPARE(windows("HTML-Kalamo [0-9]").size(), 1);
    }
};

QTEST_MAIN(TstTableBuilder)
#include "tst_tablebuilder.moc"
