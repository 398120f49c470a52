// Settings at the main window's start and end: first run, stored geometry,
// the exit rewrite and its report.
#include "app/startup.h"
#include "core/doceditor.h"
#include "core/eventlog.h"
#include "tests/support/mainwindowtest.h"
#include "core/messages.h"
#include "core/refusedfiles.h"
#include "core/settings.h"
#include "platform/desktopentry.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QFileInfo>
#include <QScreen>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

class TstMainStart : public QObject
{
    Q_OBJECT

private slots:
    // Removing the desktop entry after each case means the next case starts unregistered, as the
    // first-run checks expect.
    void cleanup() { QFile::remove(DesktopEntry::path()); }

    void firstRunDefaultsAndRegistration()
    {
        // A fresh program folder with no configuration file makes this a first start.
        TempProgramDir dir;
        QFile::remove(DesktopEntry::path());
        TfrmMain win;
        win.show();
        // Four fifths of the screen, centred.
        const QRect screen = win.screen()->availableGeometry();
        // The rows of firstStartGeometryIsFourFifthsCentred check the computation itself; here the
        // shown window must actually take that size.
        QCOMPARE(win.size(), firstStartGeometry(screen).size());
        QCOMPARE(win.geometry().center(), screen.center());
        QVERIFY(QFile::exists(DesktopEntry::path()));
        // After a registration that works, option 19 and byte 17 (the registration choice, as
        // laterStartKeepsStoredSettings shows) both hold 1.
        QCOMPARE(Settings::instance().option(19), 1);
        QCOMPARE(Settings::instance().option(17), 1);
        // BoxAnswerer records every message box asked while it exists. No box may appear during
        // this close.
        BoxAnswerer answers;
        QVERIFY(win.close());
        // Closing writes the configuration file.
        QVERIFY(QFile::exists(dir.file("Data/config.ini")));
        QCOMPARE(answers.requests.size(), 0);
    }

    void firstStartGeometryIsFourFifthsCentred_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // Four fifths of 1920x1080 is 1536x864. The margins (1920-1536)/2 = 192 and (1080-864)/2 =
        // 108 centre it.
        QTest::newRow("full HD") << QRect(0, 0, 1920, 1080) << QRect(192, 108, 1536, 864);
        // Offsets count from the corner of the available area, and fractions are cut off: 1216 x
        // 0.8 = 972.8 gives 972 and 1024 x 0.8 = 819.2 gives 819. Then x = 64 + (1216-972)/2 = 186
        // and y = (1024-819)/2 = 102.5, which gives 102.
        QTest::newRow("panel on the left") << QRect(64, 0, 1216, 1024) << QRect(186, 102, 972, 819);
        // On a screen to the right, the x offset continues from that screen's left edge: 1920 +
        // (1280-1024)/2 = 2048.
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 800) << QRect(2048, 80, 1024, 640);
    }
    void firstStartGeometryIsFourFifthsCentred()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(firstStartGeometry(available), expected);
    }

    void failedRegistrationIsReportedAndLogged()
    {
        TempProgramDir dir;
        // The applications folder cannot be made: its parent is a file.
        const QString apps = QFileInfo(DesktopEntry::path()).absolutePath();
        QDir(apps).removeRecursively();
        QDir().mkpath(QFileInfo(apps).absolutePath());
        QVERIFY(writeFile(apps, "not a folder"));
        // The answerer is created before the window, so the box raised while the window starts is
        // caught.
        BoxAnswerer answers;
        {
            TfrmMain win;
            win.show();
            QCOMPARE(answers.requests.size(), 1);
            // Only the part of mes(50) before its "%s" placeholder is compared, because the rest
            // is filled in when the message is raised.
            QVERIFY(answers.requests[0].text.startsWith(mes(50).section("%s", 0, 0)));
            // A failed registration leaves byte 17 at 0.
            QCOMPARE(Settings::instance().option(17), 0);
            win.close();
        }
        // The blocking file is removed only after the window is gone. The event log must hold the
        // same message.
        QFile::remove(apps);
        QVERIFY(readFile(eventLogPath()).contains(mes(50).section("%s", 0, 0).toUtf8()));
    }

    void storedGeometryAndMaximised()
    {
        TempProgramDir dir;
        // A zero-filled old settings record is placed beside the configuration file.
        // maximisedWithoutOldRecordStaysMaximised covers the same start without it.
        QVERIFY(writeFile(dir.file("Data/kalamo.cfg"), QByteArray(1408, '\0')));
        // Width=0 in the stored geometry starts the window maximised. The exit write keeps Width=0
        // rather than storing the maximised size.
        QVERIFY(writeFile(dir.file("Data/config.ini"),
                          "[Program]\r\nLeft=40\r\nTop=30\r\nWidth=0\r\nHeight=500\r\n"));
        TfrmMain win;
        win.show();
        QVERIFY(win.isMaximized());
        BoxAnswerer answers;
        QVERIFY(win.close());
        QVERIFY(readFile(dir.file("Data/config.ini")).contains("Width=0\r\n"));
    }

    // A start with a configuration file is not a first start, with or
    // without the old settings record: what was stored holds.
    void laterStartKeepsStoredSettings_data()
    {
        QTest::addColumn<bool>("oldRecord");
        QTest::newRow("configuration file only") << false;
        QTest::newRow("old record too") << true;
    }
    void laterStartKeepsStoredSettings()
    {
        QFETCH(bool, oldRecord);
        TempProgramDir dir;
        // With the entry removed, any registration made at start would show as a new file.
        QFile::remove(DesktopEntry::path());
        if (oldRecord)
            QVERIFY(writeFile(dir.file("Data/kalamo.cfg"), QByteArray(1408, '\0')));
        // Every listed option gets a non-default-looking value, so a reset of any of them at start
        // would be seen.
        QVERIFY(writeFile(dir.file("Data/config.ini"),
                          "[Program]\r\nLeft=40\r\nTop=30\r\nWidth=900\r\nHeight=640\r\nOptions[2]=5\r\n"
                          "Options[4]=6\r\nOptions[8]=1\r\nOptions[14]=1\r\nOptions[16]=7\r\nOptions[17]=0\r\n"
                          "Options[19]=0\r\nOptions[21]=1\r\n"));
        {
            TfrmMain win;
            win.show();
            QVERIFY(QTest::qWaitForWindowExposed(&win));
            QCOMPARE(win.size(), QSize(900, 640));
            // Pairs of option index and stored value, each checked against what the settings hold
            // after start.
            const int bytes[][2] = {{2, 5}, {4, 6}, {8, 1}, {14, 1}, {16, 7}, {17, 0}, {19, 0}, {21, 1}};
            for (const auto &b : bytes)
                QCOMPARE(Settings::instance().option(b[0]), b[1]);
            // No registration again: the user's choice (byte 17) holds.
            QVERIFY(!QFile::exists(DesktopEntry::path()));
            BoxAnswerer answers;
            QVERIFY(win.close());
        }
        // The exit rewrite must write the same values back.
        const QByteArray written = readFile(dir.file("Data/config.ini"));
        QVERIFY(written.contains("Width=900\r\n"));
        QVERIFY(written.contains("Options[2]=5\r\n"));
        QVERIFY(written.contains("Options[17]=0\r\n"));
    }

    void maximisedWithoutOldRecordStaysMaximised()
    {
        TempProgramDir dir;
        QVERIFY(writeFile(dir.file("Data/config.ini"), "[Program]\r\nLeft=40\r\nTop=30\r\nWidth=0\r\nHeight=500\r\n"));
        TfrmMain win;
        win.show();
        QVERIFY(win.isMaximized());
        BoxAnswerer answers;
        QVERIFY(win.close());
        QVERIFY(readFile(dir.file("Data/config.ini")).contains("Width=0\r\n"));
    }

    // The left panel's width goes through the splitter and comes back at exit.
    void leftPanelWidthRoundTrips_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("dragged");
        QTest::newRow("default width") << 0 << 0;
        QTest::newRow("stored 250") << 250 << 0;
        QTest::newRow("dragged to 310") << 250 << 310;
    }
    void leftPanelWidthRoundTrips()
    {
        QFETCH(int, stored);
        QFETCH(int, dragged);
        TempProgramDir dir;
        QFile::remove(DesktopEntry::path());
        {
            // A width stored before the panel shows is the one it gets.
            TfrmMain win;
            // The width is set after the window is built but before it is shown, so the panel must
            // take it up when it shows.
            if (stored)
                Settings::instance().leftWidth = stored;
            win.show();
            QVERIFY(QTest::qWaitForWindowExposed(&win));
            QWidget *left = win.findChild<QWidget *>("pgBal");
            QVERIFY(left);
            left->show();
            QVERIFY(left->isVisible());
            // A stored 0 means the default width of 200.
            const int expected = stored ? stored : 200;
            QTRY_COMPARE(left->width(), expected);
            // The window grows: the panel keeps its width.
            win.resize(win.width() + 200, win.height());
            QTRY_COMPARE(left->width(), expected);
            if (dragged) {
                auto *split = qobject_cast<QSplitter *>(left->parentWidget());
                QVERIFY(split);
                // The splitter's width is divided between the panel and the rest, with room left
                // for the handle: a drag to 310 gives {310, width - 310 - handle}.
                split->setSizes({dragged, split->width() - dragged - split->handleWidth()});
                QTRY_COMPARE(left->width(), dragged);
            }
            BoxAnswerer answers;
            QVERIFY(win.close());
        }
        // The written width follows the latest choice: the dragged width, else the stored one,
        // else 200.
        const int expected = dragged ? dragged : stored ? stored : 200;
        // The line breaks on both sides make the match a whole Width line with exactly this
        // number.
        QVERIFY2(readFile(dir.file("Data/config.ini")).contains("\r\nWidth=" + QByteArray::number(expected) + "\r\n"),
                 readFile(dir.file("Data/config.ini")).constData());
        // The next start reads it back.
        Settings::instance().load();
        // Loading the written file again must give the same width.
        QCOMPARE(Settings::instance().leftWidth, expected);
    }

    void cancelKeepsProgramOpenButSettingsAreWritten()
    {
        TempProgramDir dir;
        TfrmMain win;
        win.show();
        // Opens one document, so closing the window asks a question about it.
        win.documents().UjBetolt(QString(), 'h');
        // The configuration file is deleted, so its return proves the settings were written even
        // though the close is then cancelled.
        QFile::remove(dir.file("Data/config.ini"));
        BoxAnswerer answers;
        // Answering Cancel stops the close, and the document stays open.
        answers.push(MsgBox::Cancel);
        QVERIFY(!win.close());
        QCOMPARE(win.documents().count(), 1);
        QVERIFY(QFile::exists(dir.file("Data/config.ini")));
        // Answering No lets the second close go through.
        answers.push(MsgBox::No);
        QVERIFY(win.close());
    }

    void failedExitWriteIsReportedAndClosingGoesOn()
    {
        TempProgramDir dir;
        TfrmMain win;
        win.show();
        // Data cannot be a folder: the settings cannot be written.
        QDir(dir.file("Data")).removeRecursively();
        QVERIFY(writeFile(dir.file("Data"), "x"));
        BoxAnswerer answers;
        // The close still succeeds. The failure is reported in one critical box that holds the
        // exit report line, the part of egy(55) before its placeholder, and the cause.
        QVERIFY(win.close());
        QCOMPARE(answers.requests.size(), 1);
        QCOMPARE(answers.requests[0].kind, MsgBox::Critical);
        QVERIFY(answers.requests[0].text.contains(Settings::exitReportLine()));
        QVERIFY(answers.requests[0].text.startsWith(egy(55).section("%s", 0, 0)));
        // With the cause.
        QVERIFY2(answers.requests[0].text.contains(QString::fromUtf8("nem mappa")), qPrintable(answers.requests[0].text));
    }

    // Settings that cannot be read: said once at start, with the file and
    // why; at exit the file is neither written nor reported as a new failure.
    void unreadableSettingsAreToldAtStartNotAtExit()
    {
        TempProgramDir dir;
        // The record of refused files is cleared before and after, so a refusal in one case does
        // not carry into another.
        RefusedFiles::reset();
        // A folder at the settings file's path makes that path unreadable as a file.
        QVERIFY(QDir().mkpath(dir.file("Data/config.ini")));
        BoxAnswerer answers;
        {
            TfrmMain win;
            win.show();
            QVERIFY(QTest::qWaitForWindowExposed(&win));
            // Once the window is up.
            QTRY_COMPARE(answers.requests.size(), 1);
            const QString text = answers.requests[0].text;
            QVERIFY2(text.contains(dir.file("Data/config.ini")), qPrintable(text));
            QVERIFY2(text.contains(QString::fromUtf8("nem közönséges állomány")), qPrintable(text));
            QVERIFY2(text.contains(QString::fromUtf8("nem írja felül")), qPrintable(text));
            QVERIFY(win.close());
        }
        // Closing adds no second box, and the path is still a folder, so nothing was written over
        // it.
        QCOMPARE(answers.requests.size(), 1);
        QVERIFY(QFileInfo(dir.file("Data/config.ini")).isDir());
        RefusedFiles::reset();
    }
};

QTEST_MAIN(TstMainStart)
#include "tst_mainstart.moc"
