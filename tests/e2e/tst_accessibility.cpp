// The real program as a screen reader meets it, through the accessibility
// bus: every control of the main window and of the windows people open
// first has a name of its own, and reading the whole tree again and again
// while menus and dialogs open and close never ends the program.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::test;
using namespace kalamo::test::e2e;

namespace {

// A private session bus, and the accessibility bus it starts on request, for
// the program and the reader of the test alone.
class AccessibilityBus
{
public:
    ~AccessibilityBus()
    {
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

    // False with the reason when there is no bus daemon or no reader here.
    bool start(QString *why)
    {
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pyatspi")})
            != 0) {
            *why = QStringLiteral("no python3-pyatspi");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_daemon.setProcessEnvironment(env);
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10000)
            || !waitUntil([&] { return m_daemon.canReadLine() || m_daemon.state() == QProcess::NotRunning; }, 10000)
            || !m_daemon.canReadLine()) {
            *why = QStringLiteral("no session bus daemon");
            return false;
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        // The accessibility bus's address, asked for as a reader does; it
        // is handed to both sides, so nothing left on the display by
        // another bus misleads them.
        QProcess ask;
        ask.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment(), false));
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"), QStringLiteral("--dest=org.a11y.Bus"),
                   QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")});
        if (!ask.waitForFinished(20000) || ask.exitCode() != 0) {
            *why = QStringLiteral("no accessibility bus: ") + QString::fromUtf8(ask.readAllStandardError());
            return false;
        }
        m_a11y = QString::fromUtf8(ask.readAllStandardOutput()).trimmed();
        return !m_a11y.isEmpty();
    }

    // `base` with the buses (and, for the program, accessibility switched on).
    QProcessEnvironment environment(QProcessEnvironment base, bool program = true) const
    {
        base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        if (!m_a11y.isEmpty())
            base.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), m_a11y);
        if (program)
            base.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return base;
    }

private:
    QTemporaryDir m_runtime;
    QProcess m_daemon;
    QString m_address;
    QString m_a11y;
};

// A window people open, and how a person opens it from the main window.
struct Opening
{
    const char *title;   // pattern of its title
    QStringList keys;    // the keys, menu level by menu level
};

} // namespace

Q_DECLARE_METATYPE(Opening)

class TstAccessibility : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;
    AccessibilityBus m_bus;
    QProcess *m_program = nullptr;
    QString m_main;

    // Runs the reader; its output lines, or a failure with its error output.
    QStringList reader(const QStringList &args, int timeoutMs, int *exitCode = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(m_bus.environment(QProcessEnvironment::systemEnvironment(), false));
        p.start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral(KALAMO_SOURCE_DIR "/tests/support/atspiwalk.py")} + args);
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished(5000);
        }
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        const QByteArray err = p.readAllStandardError();
        if (!err.isEmpty())
            qWarning("%s", err.constData());
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool running() const { return m_program && m_program->state() == QProcess::Running; }

    // The windows of the table, each opened from the main window.
    static QList<QPair<const char *, Opening>> openings()
    {
        return {
            {"options", {"^Programbeállítások$", {"alt+m", "p"}}},
            {"find", {"^Szöveg keresése$", {"ctrl+f"}}},
            {"replace", {"^Szöveg cseréje$", {"ctrl+r"}}},
            {"go to", {"^Ugrás megadott sorra$", {"ctrl+g"}}},
            {"formatted text", {"^Formázott szöveg készítése$", {"ctrl+F5"}}},
            {"image", {"^Kép beszúrása$", {"ctrl+F6"}}},
            {"link", {"^Hivatkozás készítése$", {"ctrl+F7"}}},
            {"download link", {"^Letölthető állomány elhelyezése$", {"ctrl+F8"}}},
            {"file search", {"^Állományok keresése$", {"alt+F7"}}},
        };
    }

    // Opens the window; its ids, empty when it did not come.
    QStringList open(const Opening &o)
    {
        activate(m_main);
        if (!menuKeys(m_program->processId(), o.keys))
            return {};
        return waitForWindows(QString::fromUtf8(o.title));
    }

    // Closes every window but the main one with Escape, as a person does.
    bool closeAll(const char *title)
    {
        return waitUntil([&] {
            const QStringList left = windows(QString::fromUtf8(title));
            if (left.isEmpty())
                return true;
            activate(left.first());
            key(QStringLiteral("Escape"));
            return waitForNoWindow(QString::fromUtf8(title), 3000);
        }, 30000, 200);
    }

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
        QString why;
        if (!m_bus.start(&why))
            QSKIP(qPrintable(why));
        m_prog.environment = m_bus.environment(m_prog.environment);
        // A page to work on, so every command is there.
        const QString page = m_prog.work() + QStringLiteral("/index.html");
        QVERIFY(writeFile(page, "<html><body>\n<p>Szöveg</p>\n</body></html>\n"));
        m_program = m_prog.start({page});
        const QStringList main = waitForWindows(QStringLiteral("HTML-Kalamo"));
        QVERIFY(!main.isEmpty());
        m_main = main.first();
    }

    void cleanupTestCase()
    {
        m_prog.stopAll();
    }

    // First: the start-up tips, the first window a new user meets.
    void tipsAtStart()
    {
        QVERIFY(!waitForWindows(QStringLiteral("^Hasznos tippek és információk$")).isEmpty());
        const QStringList unnamed = reader({QStringLiteral("names")}, 120000);
        QVERIFY(dismissStartupTips());
        QVERIFY(running());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    }

    void mainWindow()
    {
        activate(m_main);
        const QStringList unnamed = reader({QStringLiteral("names")}, 120000);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    }

    void openedWindows_data()
    {
        QTest::addColumn<Opening>("opening");
        for (const auto &[name, o] : openings())
            QTest::newRow(name) << o;
    }
    void openedWindows()
    {
        QFETCH(Opening, opening);
        QVERIFY(running());
        QVERIFY2(!open(opening).isEmpty(), opening.title);
        const QStringList unnamed = reader({QStringLiteral("names")}, 120000);
        QVERIFY(closeAll(opening.title));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    }

    // A reader walks the whole tree without pause while a person opens every
    // window of the table and every menu of the menu bar and closes each
    // with Escape; the program outlives it.
    void walkWhileWindowsComeAndGo()
    {
        QVERIFY(running());
        const int seconds = 90;
        QProcess walker;
        walker.setProcessEnvironment(m_bus.environment(QProcessEnvironment::systemEnvironment(), false));
        walker.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KALAMO_SOURCE_DIR "/tests/support/atspiwalk.py"),
                                                          QStringLiteral("walk"), QString::number(seconds)});
        QVERIFY(walker.waitForStarted(10000));
        // Állomány, Szerkesztés (and Súgó), Nézet, Beszúrás, Formázás, Táblázat, Műveletek.
        const QStringList menus = {"alt+Aacute", "alt+s", "alt+n", "alt+b", "alt+f", "alt+t", "alt+m", "alt+s"};
        int rounds = 0;
        while (walker.state() == QProcess::Running && running()) {
            for (const auto &opening : openings()) {
                if (!running() || walker.state() != QProcess::Running)
                    break;
                if (!open(opening.second).isEmpty())
                    closeAll(opening.second.title);
            }
            for (const QString &m : menus) {
                if (!running())
                    break;
                activate(m_main);
                key(m);
                key(QStringLiteral("Down"));
                key(QStringLiteral("Escape"));
                key(QStringLiteral("Escape"));
            }
            ++rounds;
        }
        QVERIFY2(running(), "the program ended while its tree was read");
        QVERIFY(walker.waitForFinished(60000));
        const QString said = QString::fromUtf8(walker.readAllStandardOutput()).trimmed();
        QVERIFY2(walker.exitCode() == 0, qPrintable(said + QString::fromUtf8(walker.readAllStandardError())));
        QVERIFY2(running(), "the program ended while its tree was read");
        qInfo("%d rounds of windows, %s", rounds, qPrintable(said));
    }
};

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
