// The options dialog in the real program: the editor font size (through the
// font dialog) and the recent-files count are changed, saved with "Mentés",
// and after a restart both are in config.ini and in effect: the next run
// keeps only that many recent files.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstOptionsWindow : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

    // Gives `window` the focus and waits until the X server says it has it,
    // so no key meant for it goes elsewhere.
    static bool focusOn(const QString &window)
    {
        return waitUntil([&] {
            activate(window);
            return xdotool({QStringLiteral("getwindowfocus")}).trimmed() == window.trimmed();
        }, 10000);
    }

    // The value of `key` in `section` of the configuration file.
    QString configValue(const QString &section, const QString &key)
    {
        const QStringList lines = QString::fromUtf8(readFile(m_prog.file("Data/config.ini"))).split("\r\n");
        bool in = false;
        for (const QString &l : lines) {
            if (l.startsWith('['))
                in = l.compare('[' + section + ']', Qt::CaseInsensitive) == 0;
            else if (in && l.startsWith(key + '=', Qt::CaseInsensitive))
                return l.mid(key.size() + 1);
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
        // Not a first start.
        QVERIFY(writeFile(m_prog.file("Data/kalamo.cfg"), QByteArray(1408, '\0')));
    }

    void cleanup()
    {
        m_prog.stopAll();
    }

    void fontSizeAndRecentCountSurviveRestart()
    {
        QProcess *program = m_prog.start();
        QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        activate(main[0]);
        // Műveletek (Alt+M), "Programbeállítások" (P).
        QVERIFY(menuKeys(program->processId(), {"alt+m", "p"}));
        const QStringList options = waitForWindows("^Programbeállítások$");
        QCOMPARE(options.size(), 1);
        QVERIFY(focusOn(options[0]));

        // The page list has the focus: "Felület" is the tenth entry; its
        // first field is the count.
        for (int i = 0; i < 9; ++i)
            key("Down");
        key("Tab");
        key("ctrl+a");
        type("4");
        // Back to the list, up to "Szerkesztő", and its font button (Alt+M).
        key("shift+Tab");
        for (int i = 0; i < 6; ++i)
            key("Up");
        key("alt+m");
        const QString fontTitle = QStringLiteral("^(Betűkészlet kiválasztása|Select Font)$");
        const QStringList fontDialog = waitForWindows(fontTitle);
        QCOMPARE(fontDialog.size(), 1);
        QVERIFY(focusOn(fontDialog[0]));
        // The size field by its label's access key.
        key("alt+m");
        key("ctrl+a");
        type("14");
        key("Return");
        QVERIFY(waitForNoWindow(fontTitle));
        QVERIFY(focusOn(options[0]));
        key("alt+e"); // "Mentés": the options are written at once
        QVERIFY(waitUntil([&] { return configValue("Editor", "FontSize") == "14"; }, 10000));
        key("Escape");
        QVERIFY(waitForNoWindow("^Programbeállítások$"));

        activate(main[0]);
        key("alt+x");
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(configValue("Editor", "FontSize"), QStringLiteral("14"));
        QCOMPARE(configValue("Reopen", "count"), QStringLiteral("4"));

        // The next run reads both: five files opened leave four recent ones,
        // and the font size is written back unchanged.
        QStringList files;
        for (const char *name : {"a", "b", "c", "d", "e"}) {
            const QString f = m_prog.work() + "/" + name + ".html";
            QVERIFY(writeFile(f, "<p>x</p>"));
            files << f;
        }
        // The first file starts the program, the others are handed over to it.
        FileReadWatch firstRead(files[0]);
        QVERIFY(firstRead.isValid());
        program = m_prog.start({files[0]});
        main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        QVERIFY(firstRead.waitForRead());
        for (int i = 1; i < files.size(); ++i) {
            FileReadWatch read(files[i]);
            QVERIFY(read.isValid());
            QProcess *second = m_prog.start({files[i]});
            QVERIFY(second->waitForFinished(20000));
            QVERIFY(read.waitForRead());
        }
        activate(main[0]);
        key("alt+x");
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(configValue("Editor", "FontSize"), QStringLiteral("14"));
        QCOMPARE(configValue("Reopen", "count"), QStringLiteral("4"));
        QVERIFY(!configValue("Reopen", "F3").isEmpty());
        QVERIFY(configValue("Reopen", "F4").isEmpty());
    }
};

QTEST_MAIN(TstOptionsWindow)
#include "tst_options_window.moc"
