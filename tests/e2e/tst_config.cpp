// The configuration file through the real program: a prepared config.ini is
// read at start and rewritten whole at exit; with Data/ unwritable the program
// still closes, reports the file once, and the old file stays as it was.
#include "tests/support/mainwindowtest.h"
#include "tests/support/testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {

QString xdo(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList waitForWindows(const QString &pattern, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QString out = xdo({"search", "--onlyvisible", "--name", pattern});
        if (!out.isEmpty())
            return out.split('\n');
        QTest::qWait(200);
    }
    return {};
}

bool chattr(const QString &flag, const QString &path)
{
    return QProcess::execute(QStringLiteral("chattr"), {flag, path}) == 0;
}

const QByteArray kPrepared = "[Program]\r\nLeft=40\r\nTop=30\r\nWidth=0\r\nHeight=500\r\nAutoReplace_Char=abc\r\n"
                             "[Left]\r\nLinks0=http://127.0.0.1/a\r\nLinks1=\r\nLinks2=http://127.0.0.1/c\r\n";

} // namespace

class TstConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prog, m_runtime, m_work;
    QString m_exe;
    QProcessEnvironment m_env;

    QProcess *startProgram()
    {
        auto *p = new QProcess(this);
        p->setProcessEnvironment(m_env);
        p->setWorkingDirectory(m_work.path());
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(m_exe, {});
        return p;
    }

    // Closes the program as a user does: Alt+X in its main window.
    void quit(const QString &win)
    {
        xdo({"windowactivate", "--sync", win});
        xdo({"windowfocus", "--sync", win});
        xdo({"key", "--clearmodifiers", "alt+x"});
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (the test suite runs under Xvfb)");
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("needs xdotool");
        const QString bin = builtProgramDir();
        for (const char *f : {"htmlkalamo", "libkalamo.so", "libvarnel.so"})
            QVERIFY(QFile::copy(bin + f, m_prog.path() + "/" + f));
        QFile::setPermissions(m_prog.path() + "/htmlkalamo", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(copyTree(bin + "Lang", m_prog.path() + "/Lang"));
        QVERIFY(copyTree(bin + "Skins", m_prog.path() + "/Skins"));
        m_exe = m_prog.path() + "/htmlkalamo";
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        m_env.insert("XDG_DATA_HOME", m_work.path() + "/xdg-data");
        m_env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        m_env.remove("QT_QPA_PLATFORM");
        // Not a first start: the old settings record is there.
        QVERIFY(writeFile(m_prog.path() + "/Data/kalamo.cfg", QByteArray(1408, '\0')));
    }

    void rewrittenWholeAtExit()
    {
        const QString cfg = m_prog.path() + "/Data/config.ini";
        QVERIFY(writeFile(cfg, kPrepared));
        std::unique_ptr<QProcess> p(startProgram());
        const QStringList win = waitForWindows("^HTML-Kalamo [0-9]");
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
        ours.replace(m_prog.path() + "/", "<program>/");
        theirs.replace(dir.path(), "<program>/");
        const QStringList a = ours.split("\r\n"), b = theirs.split("\r\n");
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            QCOMPARE(a[i], b[i]);
        QCOMPARE(a.size(), b.size());
    }

    void unwritableDataKeepsOldFile()
    {
        const QString data = m_prog.path() + "/Data";
        const QString cfg = data + "/config.ini";
        QVERIFY(writeFile(cfg, kPrepared));
        if (!chattr("+i", data))
            QSKIP("chattr +i is not available here (needs root and a file system that supports it)");
        std::unique_ptr<QProcess> p(startProgram());
        const QStringList win = waitForWindows("^HTML-Kalamo [0-9]");
        QCOMPARE(win.size(), 1);
        quit(win[0]);
        // One error box listing the file; the program still closes.
        const QStringList box = waitForWindows("^HTML-Kalamo$", 10000);
        const bool boxShown = box.size() == 1;
        if (boxShown) {
            xdo({"windowactivate", "--sync", box[0]});
            xdo({"key", "--window", box[0], "Return"});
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
