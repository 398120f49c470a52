// Every key the menus show, pressed in the real program's editor (under
// Xvfb) as a person presses it: each one does its command's work.  A case
// starts from a saved page holding "alma" with the caret at its end, presses
// its keys and checks what the command does that a person sees: the page's
// text (saved with Ctrl+S), a window that opens (closed again with Escape),
// the window title, or the program ending.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstMenuKeys : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;
    QProcess *m_program = nullptr;
    QString m_page;
    QString m_window;

    bool running() const { return m_program && m_program->state() == QProcess::Running && !m_window.isEmpty(); }

    bool start()
    {
        if (running())
            return true;
        m_prog.stopAll();
        m_window.clear();
        // Not a first start, no tips window, no list after "<".
        if (!writeFile(m_prog.file("Data/kalamo.cfg"), QByteArray(1408, '\0'))
            || !writeFile(m_prog.file("Data/config.ini"), "[Program]\r\nTips=0\r\nStartMode=4\r\n")
            || !writeFile(m_page, "alma"))
            return false;
        FileReadWatch pageRead(m_page);
        m_program = m_prog.start({m_page});
        const QStringList main = waitForWindows("^oldal\\.html.* HTML-Kalamo [0-9]");
        if (main.size() != 1 || !pageRead.waitForRead())
            return false;
        m_window = main[0];
        return true;
    }

    int windowCount() const { return visibleWindowCount(m_program->processId()); }
    QStringList programWindows() const
    {
        const QString out = xdotool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())});
        return out.isEmpty() ? QStringList() : out.split('\n');
    }
    QString title() const { return xdotool({"getwindowname", m_window}); }
    bool titleMatches(const QString &pattern) const
    {
        return waitUntil([&] { return title().contains(QRegularExpression(pattern)); }, 20000);
    }

    // Back to one window, the page holding "alma" saved, the caret at its end.
    bool freshPage()
    {
        if (!start())
            return false;
        for (const QString &w : programWindows())
            if (w != m_window)
                requestClose(w);
        waitUntil([&] { return windowCount() <= 1; }, 10000);
        activate(m_window);
        key("ctrl+a");
        type("alma");
        key("ctrl+s");
        return windowCount() == 1 && waitUntil([&] { return readFile(m_page) == "alma"; }, 20000);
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

    // Steps are keys, or typed text when they begin with "text:".  What is
    // checked: "file" the saved page, "window" a new window whose title
    // matches (closed with Escape afterwards), "title" the main window's
    // title, "ends" the program's end.
    void keyDoesItsCommand_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *menu, const char *keyName, const QStringList &steps, const char *check,
                            const QString &expected) {
            QTest::newRow(qPrintable(QString::fromUtf8(menu) + " " + keyName)) << steps << QString::fromLatin1(check)
                                                                               << expected;
        };
        // Állomány
        row("Állomány", "Ctrl+S", {"text:x", "ctrl+s"}, "file", "almax");
        row("Állomány", "Ctrl+O", {"ctrl+o"}, "window", "^Megnyitás$");
        row("Állomány", "Ctrl+P", {"ctrl+p"}, "window", "");
        row("Állomány", "Alt+Enter", {"alt+Return"}, "window", "^A dokumentum tulajdonságai$");
        row("Állomány", "Ctrl+Shift+N", {"ctrl+shift+n"}, "window", "");
        row("Állomány", "Ctrl+Shift+F2", {"ctrl+shift+F2"}, "window", "^Átnevezés$");
        row("Állomány", "Ctrl+Shift+F4", {"ctrl+shift+F4"}, "window", "^Másolás$");
        row("Állomány", "Ctrl+Shift+F6", {"ctrl+shift+F6"}, "window", "^Áthelyezés$");
        row("Állomány", "Ctrl+Shift+F5", {"ctrl+shift+F5"}, "clipboard", "");
        // Szerkesztés
        row("Szerkesztés", "Ctrl+Z", {"ctrl+a", "Delete", "ctrl+z", "ctrl+s"}, "file", "alma");
        row("Szerkesztés", "Ctrl+Shift+Z", {"text:x", "ctrl+z", "ctrl+shift+z", "ctrl+s"}, "file", "almax");
        row("Szerkesztés", "Ctrl+A Ctrl+X Ctrl+V", {"ctrl+a", "ctrl+x", "text:b", "ctrl+v", "ctrl+s"}, "file", "balma");
        row("Szerkesztés", "Ctrl+C", {"ctrl+a", "ctrl+c", "End", "ctrl+v", "ctrl+s"}, "file", "almaalma");
        row("Szerkesztés", "Ctrl+F", {"ctrl+f"}, "window", "^Szöveg keresése$");
        row("Szerkesztés", "Ctrl+R", {"ctrl+r"}, "window", "^Szöveg cseréje$");
        row("Szerkesztés", "Ctrl+H", {"ctrl+h"}, "window", "^Szöveg cseréje$");
        row("Szerkesztés", "Ctrl+G", {"ctrl+g"}, "window", "^Ugrás megadott sorra$");
        // Beszúrás
        row("Beszúrás", "Ctrl+F5", {"ctrl+F5"}, "window", "^Formázott szöveg készítése$");
        row("Beszúrás", "Ctrl+F6", {"ctrl+F6"}, "window", "^Kép beszúrása$");
        row("Beszúrás", "Ctrl+F7", {"ctrl+F7"}, "window", "^Hivatkozás készítése$");
        row("Beszúrás", "Ctrl+F8", {"ctrl+F8"}, "window", "^Letölthető állomány elhelyezése$");
        row("Beszúrás", "Ctrl+F9", {"ctrl+F9"}, "window", "^Speciális karakter beszúrása$");
        row("Beszúrás", "Ctrl+Shift+H", {"ctrl+shift+h"}, "window", "^Horgony elhelyezése$");
        row("Beszúrás", "Ctrl+Shift+U", {"ctrl+shift+u"}, "window", "^HTML-Kalamo$");
        row("Beszúrás", "Ctrl+Enter", {"ctrl+Return", "ctrl+s"}, "file", "alma<BR>");
        row("Beszúrás", "Ctrl+Space", {"ctrl+space", "ctrl+s"}, "file", "alma&nbsp;");
        // Formátum
        row("Formátum", "Ctrl+Shift+F", {"ctrl+a", "ctrl+shift+f", "ctrl+s"}, "file", "<b>alma</b>");
        row("Formátum", "Ctrl+Shift+D", {"ctrl+a", "ctrl+shift+d", "ctrl+s"}, "file", "<i>alma</i>");
        row("Formátum", "Ctrl+Shift+A", {"ctrl+a", "ctrl+shift+a", "ctrl+s"}, "file", "<u>alma</u>");
        row("Formátum", "Ctrl+Shift+S", {"ctrl+a", "ctrl+shift+s", "ctrl+s"}, "file", "<s>alma</s>");
        row("Formátum", "Ctrl+Shift+Down", {"ctrl+a", "ctrl+shift+Down", "ctrl+s"}, "file", "<P Align=\"Left\">alma</P>");
        row("Formátum", "Ctrl+Shift+Ins", {"ctrl+a", "ctrl+shift+Insert", "ctrl+s"}, "file", "<Center>alma</Center>");
        row("Formátum", "Ctrl+Shift+Del", {"ctrl+a", "ctrl+shift+Delete", "ctrl+s"}, "file",
            "<P Align=\"Center\">alma</P>");
        row("Formátum", "Ctrl+Shift+PgDown", {"ctrl+a", "ctrl+shift+Next", "ctrl+s"}, "file", "<P Align=\"Right\">alma</P>");
        // Nézet, Eszközök, Súgó
        row("Eszközök", "Alt+F7", {"alt+F7"}, "window", "^Állományok keresése$");
        row("Súgó", "F1", {"F1"}, "window", "");
        // The editor's own keys for the insert list and the abbreviations.
        row("szerkesztő", "Ctrl+Q", {"text: <t", "ctrl+q", "Return", "ctrl+s"}, "file", "alma <Title></title>");
        row("szerkesztő", "Ctrl+W", {"text: b", "ctrl+w", "ctrl+s"}, "file", "alma <B></b>");
        // Last: the program ends.
        row("Állomány", "Alt+X", {"alt+x"}, "ends", "");
    }
    void keyDoesItsCommand()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        QVERIFY(freshPage());
        const int before = windowCount();
        const QStringList windowsBefore = programWindows();
        for (const QString &step : steps) {
            if (step.startsWith("text:"))
                type(step.mid(5), 80);
            else if (step.startsWith("title:"))
                QVERIFY2(titleMatches(step.mid(6)), qPrintable(title()));
            else
                key(step);
        }
        if (check == "file") {
            const QByteArray wanted = expected.toUtf8();
            QByteArray saved;
            QVERIFY2(waitUntil([&] { return (saved = readFile(m_page)) == wanted; }, 20000), saved.constData());
        } else if (check == "window") {
            QVERIFY2(waitUntil([&] { return windowCount() > before; }, 20000), "no window opened");
            if (!expected.isEmpty())
                QCOMPARE(waitForWindows(expected).size(), 1);
            // Escape closes it (and what it opens next, as the wizard's
            // questions); a window without a cancel key gets the window
            // manager's close.
            for (int i = 0; i < 4 && windowCount() != before; ++i) {
                key("Escape");
                if (waitUntil([&] { return windowCount() == before; }, 3000))
                    waitUntil([&] { return windowCount() != before; }, 1000);
            }
            for (const QString &w : programWindows())
                if (!windowsBefore.contains(w))
                    requestClose(w);
            QVERIFY2(waitUntil([&] { return windowCount() == before; }, 20000), "the window did not close");
        } else if (check == "clipboard") {
            // The page's file is on the clipboard, as a file manager puts it there.
            const QList<QUrl> wanted{QUrl::fromLocalFile(m_page)};
            QVERIFY(waitUntil([&] {
                const QMimeData *data = QGuiApplication::clipboard()->mimeData();
                return data && data->urls() == wanted;
            }, 20000));
        } else if (check == "windows") {
            QVERIFY(waitUntil([&] { return windowCount() == expected.toInt(); }, 20000));
        } else if (check == "ends") {
            QVERIFY(m_program->waitForFinished(20000));
            m_window.clear();
        }
    }
};

QTEST_MAIN(TstMenuKeys)
#include "tst_menukeys.moc"
