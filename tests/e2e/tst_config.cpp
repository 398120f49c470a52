// The configuration file through the real program: a prepared config.ini is
// read at start and rewritten whole at exit; with Data/ unwritable the program
// still closes, reports the file once, and the old file stays as it was.
#include "tests/support/e2e.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::test;
using namespace kalamo::test::e2e;

namespace {

const QByteArray kPrepared = "[Program]\r\nLeft=40\r\nTop=30\r\nWidth=0\r\nHeight=500\r\nAutoReplace_Char=abc\r\n"
                             "[Left]\r\nLinks0=http://127.0.0.1/a\r\nLinks1=\r\nLinks2=http://127.0.0.1/c\r\n";

} // namespace

class TstConfig : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

    // Closes the program as a user does: Alt+X in its main window.
    void quit(const QString &win)
    {
        activate(win);
        key("alt+x");
    }

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
        // Not a first start: the old settings record is there.
        QVERIFY(writeFile(m_prog.file("Data/kalamo.cfg"), QByteArray(1408, '\0')));
    }

    void cleanup()
    {
        m_prog.stopAll();
    }

    void rewrittenWholeAtExit()
    {
        const QString cfg = m_prog.file("Data/config.ini");
        QVERIFY(writeFile(cfg, kPrepared));
        QProcess *p = m_prog.start();
        const QStringList win = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(win.size(), 1);
        quit(win[0]);
        QVERIFY(p->waitForFinished(15000));
        QCOMPARE(p->exitCode(), 0);
        const QByteArray written = readFile(cfg);
        QVERIFY(written.contains("[Program]\r\n"));
        QVERIFY(written.contains("\r\nWidth=0\r\n"));
        QVERIFY(written.contains("\r\nLeft=40\r\n"));
        // Only the first character of the delimiter counts.
        QVERIFY(written.contains("\r\nAutoReplace_Char=a\r\n"));
        // The list reader stops at the first empty entry.
        QVERIFY(written.contains("\r\nLinks0=http://127.0.0.1/a\r\n"));
        QVERIFY(!written.contains("Links1="));
        QVERIFY(!written.contains("Links2="));

        // The same main window in this process writes exactly the same file.
        TempProgramDir dir;
        QVERIFY(writeFile(dir.file("Data/kalamo.cfg"), QByteArray(1408, '\0')));
        QVERIFY(writeFile(dir.file("Data/config.ini"), kPrepared));
        {
            TfrmMain inProcess;
            inProcess.show();
            QVERIFY(inProcess.close());
        }
        // (The file manager's folder defaults to the program directory, which differs.)
        QString ours = QString::fromUtf8(written), theirs = QString::fromUtf8(readFile(dir.file("Data/config.ini")));
        ours.replace(m_prog.dir() + "/", "<program>/");
        theirs.replace(dir.path(), "<program>/");
        // The file panel's folder is stored without a closing separator.
        const QRegularExpression panelFolder(QStringLiteral("\r\nPath=[^\r]*\r\n"));
        ours.replace(panelFolder, QStringLiteral("\r\nPath=<program>\r\n"));
        theirs.replace(panelFolder, QStringLiteral("\r\nPath=<program>\r\n"));
        // A real start shows a tip and keeps the one to show next.
        const QRegularExpression nextTip(QStringLiteral("\r\nActTip=[0-9]+\r\n"));
        ours.replace(nextTip, QStringLiteral("\r\nActTip=<n>\r\n"));
        theirs.replace(nextTip, QStringLiteral("\r\nActTip=<n>\r\n"));
        const QStringList a = ours.split("\r\n"), b = theirs.split("\r\n");
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            QCOMPARE(a[i], b[i]);
        QCOMPARE(a.size(), b.size());
    }

    void unwritableDataKeepsOldFile()
    {
        const QString data = m_prog.file("Data");
        const QString cfg = data + "/config.ini";
        QVERIFY(writeFile(cfg, kPrepared));
        if (!chattr("+i", data))
            QSKIP("chattr +i is not available here (needs root and a file system that supports it)");
        QProcess *p = m_prog.start();
        const QStringList win = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(win.size(), 1);
        quit(win[0]);
        // One error box listing the file; the program still closes.
        const QStringList box = waitForWindows("^HTML-Kalamo$", 10000);
        const bool boxShown = box.size() == 1;
        if (boxShown) {
            xdotool({"windowactivate", "--sync", box[0]});
            xdotool({"key", "--window", box[0], "Return"});
        }
        const bool finished = p->waitForFinished(15000);
        chattr("-i", data);
        QVERIFY(boxShown);
        QVERIFY(finished);
        QCOMPARE(p->exitCode(), 0);
        QCOMPARE(readFile(cfg), kPrepared);
    }
};

QTEST_MAIN(TstConfig)
#include "tst_config.moc"
