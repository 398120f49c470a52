// The real program in a real window (run under Xvfb): start-up, the single
// instance hand-over and the skins check, driven as a user would with xdotool.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QTest>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstStartup : public QObject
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

    void firstStartSecondStartHandsOver()
    {
        QProcess *first = m_prog.start();
        const QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        QVERIFY(QDir(m_prog.file("Data")).exists());
        QVERIFY(QDir(m_prog.file("Patterns")).exists());
        QVERIFY(QDir(m_prog.file("Projects")).exists());

        // A second start with a relative file name from another folder.
        const QString page = m_prog.work() + "/site/Page.html";
        QVERIFY(writeFile(page, "<p>old</p>"));
        FileReadWatch pageRead(page);
        QVERIFY(pageRead.isValid());
        QElapsedTimer t;
        t.start();
        QProcess *second = m_prog.start({"Page.html"}, m_prog.work() + "/site");
        QVERIFY(second->waitForFinished(2000));
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(windows("HTML-Kalamo [0-9]").size(), 1);

        // The first copy shows the page in its active tab once it has read
        // it: type into it and save.
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);
        key("ctrl+Home");
        // Plain keys: typing letters outside the keymap makes xdotool remap keys on the fly.
        type("uj ");
        key("ctrl+s");
        QByteArray saved;
        QVERIFY(waitUntil([&] { return (saved = readFile(page)) != "<p>old</p>"; }, 5000));
        QCOMPARE(saved, QByteArray("uj <p>old</p>"));

        // A second start without argument only activates the first copy.
        QProcess *third = m_prog.start();
        QVERIFY(third->waitForFinished(2000));
        QCOMPARE(third->exitCode(), 0);
        QCOMPARE(windows("HTML-Kalamo [0-9]").size(), 1);

        // Closing the window (the window manager's close request) ends the program.
        QVERIFY(requestClose(main[0]));
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitCode(), 0);
    }

    // The first start opens a window of four fifths of the screen, centred;
    // a later start has the size the window had when the program ended.
    void firstStartSizeThenStoredSize()
    {
        QFile::remove(m_prog.file("Data/config.ini"));
        QFile::remove(m_prog.file("Data/kalamo.cfg"));
        const QStringList display = xdotool({"getdisplaygeometry"}).split(' ');
        QCOMPARE(display.size(), 2);
        const int screenW = display[0].toInt(), screenH = display[1].toInt();
        const auto geometry = [](const QString &window) {
            QRect r;
            for (const QString &line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
                const QString value = line.section('=', 1);
                if (line.startsWith("X="))
                    r.moveLeft(value.toInt());
                else if (line.startsWith("Y="))
                    r.moveTop(value.toInt());
                else if (line.startsWith("WIDTH="))
                    r.setWidth(value.toInt());
                else if (line.startsWith("HEIGHT="))
                    r.setHeight(value.toInt());
            }
            return r;
        };
        QProcess *first = m_prog.start();
        QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        dismissStartupTips();
        QRect r;
        // The window manager may still be placing it: wait for the size.
        QVERIFY2(waitUntil([&] {
                     r = geometry(main[0]);
                     return qAbs(r.width() - screenW * 4 / 5) <= screenW / 20
                         && qAbs(r.height() - screenH * 4 / 5) <= screenH / 20;
                 }, 10000),
                 qPrintable(QString("%1x%2 on %3x%4").arg(r.width()).arg(r.height()).arg(screenW).arg(screenH)));
        QVERIFY2(qAbs(r.center().x() - screenW / 2) <= screenW / 20 && qAbs(r.center().y() - screenH / 2) <= screenH / 10,
                 qPrintable(QString("at %1,%2").arg(r.x()).arg(r.y())));
        // The user makes it smaller; the program ends and starts again.
        xdotool({"windowsize", main[0], "900", "640"});
        QVERIFY(waitUntil([&] { return geometry(main[0]).size() == QSize(900, 640); }, 10000));
        QVERIFY(requestClose(main[0]));
        QVERIFY(first->waitForFinished(20000));
        m_prog.start();
        main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        QVERIFY2(waitUntil([&] { return geometry(main[0]).size() == QSize(900, 640); }, 10000),
                 qPrintable(QString("%1x%2").arg(geometry(main[0]).width()).arg(geometry(main[0]).height())));
    }

    void missingSkinsStopsBeforeAnyWindow()
    {
        QVERIFY(QFile::rename(m_prog.file("Skins/App_Skins.zip"), m_prog.file("Skins/App_Skins.off")));
        QVERIFY(writeFile(m_prog.file("Data/update.bat"), "@Echo OFF\r\n"));
        QProcess *p = m_prog.start();
        const QStringList box = waitForWindows("^HTML-Kalamo$");
        QCOMPARE(box.size(), 1);
        QVERIFY(windows("HTML-Kalamo [0-9]").isEmpty());
        // Dismiss the box as a user does; the program then ends with an error code.
        bool ended = false;
        for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
            activate(box[0]);
            key("Return");
            ended = p->waitForFinished(5000);
        }
        QVERIFY(ended);
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(windows("HTML-Kalamo [0-9]").isEmpty());
        // The pending update was not touched: the skins check comes first.
        QVERIFY(QFile::exists(m_prog.file("Data/update.bat")));
        QFile::remove(m_prog.file("Data/update.bat"));
        QVERIFY(QFile::rename(m_prog.file("Skins/App_Skins.off"), m_prog.file("Skins/App_Skins.zip")));
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
