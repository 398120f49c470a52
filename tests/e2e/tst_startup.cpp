// The real program in a real window (run under Xvfb): start-up, the single
// instance hand-over and the skins check, driven as a user would with xdotool.
#include "tests/support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo::test;

namespace {

QString run(const QStringList &args, int timeoutMs = 5000)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(timeoutMs);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Window ids whose title matches the pattern, once they are mapped.
QStringList windows(const QString &pattern)
{
    const QString out = run({"search", "--onlyvisible", "--name", pattern});
    return out.isEmpty() ? QStringList() : out.split('\n');
}

QStringList waitForWindows(const QString &pattern, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        const QStringList w = windows(pattern);
        if (!w.isEmpty())
            return w;
        QTest::qWait(200);
    }
    return {};
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prog;
    QTemporaryDir m_runtime;
    QTemporaryDir m_work;
    QString m_exe;
    QProcessEnvironment m_env;
    QList<QProcess *> m_procs;

    QProcess *start(const QStringList &args, const QString &cwd)
    {
        auto *p = new QProcess(this);
        p->setProcessEnvironment(m_env);
        p->setWorkingDirectory(cwd);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(m_exe, args);
        m_procs << p;
        return p;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (the test suite runs under Xvfb)");
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("needs xdotool");
        // A private program directory: the executable, its libraries and the shipped files.
        const QString bin = builtProgramDir();
        for (const char *f : {"htmlkalamo", "libkalamo.so", "libvarnel.so"})
            QVERIFY(QFile::copy(bin + f, m_prog.path() + "/" + f));
        QFile::setPermissions(m_prog.path() + "/htmlkalamo",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(copyTree(bin + "Lang", m_prog.path() + "/Lang"));
        QVERIFY(copyTree(bin + "Skins", m_prog.path() + "/Skins"));
        m_exe = m_prog.path() + "/htmlkalamo";
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        m_env.insert("XDG_DATA_HOME", m_work.path() + "/xdg-data");
        m_env.insert("XDG_CONFIG_HOME", m_work.path() + "/xdg-config");
        m_env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
        m_env.remove("QT_QPA_PLATFORM");
    }

    void cleanup()
    {
        for (QProcess *p : m_procs) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
            delete p;
        }
        m_procs.clear();
    }

    void firstStartSecondStartHandsOver()
    {
        QProcess *first = start({}, m_work.path());
        const QStringList main = waitForWindows("^HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        QVERIFY(QDir(m_prog.path() + "/Data").exists());
        QVERIFY(QDir(m_prog.path() + "/Patterns").exists());
        QVERIFY(QDir(m_prog.path() + "/Projects").exists());

        // A second start with a relative file name from another folder.
        QVERIFY(writeFile(m_work.path() + "/site/Page.html", "<p>old</p>"));
        QElapsedTimer t;
        t.start();
        QProcess *second = start({"Page.html"}, m_work.path() + "/site");
        QVERIFY(second->waitForFinished(2000));
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(windows("^HTML-Kalamo [0-9]").size(), 1);

        // The first copy shows the page in its active tab: type into it and save.
        QTest::qWait(500);
        run({"windowactivate", "--sync", main[0]});
        run({"windowfocus", "--sync", main[0]});
        run({"key", "--clearmodifiers", "ctrl+Home"});
        // Plain keys: typing letters outside the keymap makes xdotool remap keys on the fly.
        run({"type", "--delay", "50", "uj "});
        run({"keyup", "Return"});
        run({"key", "--clearmodifiers", "ctrl+s"});
        QElapsedTimer w;
        w.start();
        QByteArray saved;
        while (w.elapsed() < 5000) {
            saved = readFile(m_work.path() + "/site/Page.html");
            if (saved != "<p>old</p>")
                break;
            QTest::qWait(100);
        }
        // On a freshly started Xvfb under load, key auto-repeat can add line breaks
        // after the typed text; what counts is that the typed text reached this
        // file through the first copy and that the file's own text is intact.
        QVERIFY2(saved.startsWith("uj "), saved.constData());
        QByteArray flat = saved;
        flat.replace("\r\n", "");
        QCOMPARE(flat, QByteArray("uj <p>old</p>"));

        // A second start without argument only activates the first copy.
        QProcess *third = start({}, m_work.path());
        QVERIFY(third->waitForFinished(2000));
        QCOMPARE(third->exitCode(), 0);
        QCOMPARE(windows("^HTML-Kalamo [0-9]").size(), 1);

        // Closing the window (the window manager's close request) ends the program.
        run({"windowclose", main[0]});
        first->terminate();
        QVERIFY(first->waitForFinished(10000));
    }

    void missingSkinsStopsBeforeAnyWindow()
    {
        QVERIFY(QFile::rename(m_prog.path() + "/Skins/App_Skins.zip", m_prog.path() + "/Skins/App_Skins.off"));
        QVERIFY(writeFile(m_prog.path() + "/Data/update.bat", "@Echo OFF\r\n"));
        QProcess *p = start({}, m_work.path());
        const QStringList box = waitForWindows("^HTML-Kalamo$");
        QCOMPARE(box.size(), 1);
        QVERIFY(windows("^HTML-Kalamo [0-9]").isEmpty());
        // Dismiss the box as a user does; the program then ends with an error code.
        bool ended = false;
        for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
            run({"windowactivate", "--sync", box[0]});
            run({"windowfocus", "--sync", box[0]});
            run({"key", "--clearmodifiers", "Return"});
            ended = p->waitForFinished(5000);
        }
        QVERIFY(ended);
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(windows("^HTML-Kalamo [0-9]").isEmpty());
        // The pending update was not touched: the skins check comes first.
        QVERIFY(QFile::exists(m_prog.path() + "/Data/update.bat"));
        QFile::remove(m_prog.path() + "/Data/update.bat");
        QVERIFY(QFile::rename(m_prog.path() + "/Skins/App_Skins.off", m_prog.path() + "/Skins/App_Skins.zip"));
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
