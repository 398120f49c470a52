/*
 * Checks how the Settings singleton loads and saves its config file: defaults when the file is
 * missing, a full round trip of every key, the rules that reject or adjust values read from disk,
 * and failed or refused writes. Each test first creates a TempProgramDir and only then calls load
 * or save, because Settings::configPath() lies inside that folder (the exit report shows
 * dir.path() + "Data/config.ini"). The tests share one singleton, so every test starts from a
 * fresh load rather than from what the previous test left. The helpers storedRows and otherValue
 * pick out the option rows that reach the file and give each one a non-default value.
 */
#include "core/messages.h"
#include "core/names.h"
#include "core/profilefile.h"
#include "core/settings.h"
#include "platform/programdir.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace kalamo;
using kalamo::test::readFile;
using kalamo::test::TempProgramDir;
using kalamo::test::writeFile;

namespace {

Settings &st()
{
    // Every test works on this one instance, so values set by one test remain until the next load.
    return Settings::instance();
}

// Rows that have a section and a key.
QList<int> storedRows()
{
    QList<int> rows;
    for (int r = 0; r < st().options().rowCount(); ++r) {
        // Rows with an empty section are not stored in the file, so the round trip and the default
        // check skip them.
        if (!st().options().row(r).section.isEmpty())
            rows.append(r);
    }
    return rows;
}

// A value for a row that differs from its default and survives the reading rules.
QString otherValue(int r)
{
    const QString d = st().options().row(r).dflt;
    // 0/1 rows are flipped. The numbered rows get values that pass the reading rules, which
    // readingRules shows rejecting some text: row 43 keeps "15" instead of "soon", and row 40
    // keeps only the first character of "abc". Any other row gets "x" plus its number, such as
    // "x7".
    if (d == QLatin1String("1"))
        return QStringLiteral("0");
    if (d == QLatin1String("0"))
        return QStringLiteral("1");
    switch (r) {
    case 4: return QStringLiteral("5");
    case 5: return QStringLiteral("112233");
    case 16: return QStringLiteral("0A0B0C");
    case 18: return QStringLiteral("DejaVu Sans Mono");
    case 19: return QStringLiteral("13");
    case 21: return QStringLiteral("777");
    case 31: return QStringLiteral("elonezet.html");
    case 40: return QStringLiteral("#");
    case 43: return QStringLiteral("42");
    case 50: return QStringLiteral("9");
    case 51: return QStringLiteral("ABCDEF");
    default: return QStringLiteral("x") + QString::number(r);
    }
}

bool immutable(const QString &dir, bool on)
{
    // QProcess::execute returns -2 if chattr cannot start and -1 if it crashes, so true means only
    // a clean exit with code 0.
    return QProcess::execute(QStringLiteral("chattr"), {on ? QStringLiteral("+i") : QStringLiteral("-i"), dir}) == 0;
}

} // namespace

class TstSettings : public QObject
{
    Q_OBJECT
private slots:
    void defaultsWhenFileMissing()
    {
        TempProgramDir dir;
        QVERIFY(st().load());
        QVERIFY(!st().configExisted());
        QCOMPARE(st().leftWidth, 200);
        QCOMPARE(st().leftPage, 0);
        QCOMPARE(st().leftPath, ProgramDir::path());
        QCOMPARE(st().favFileHeight, 200);
        QCOMPARE(st().picter, QStringLiteral(" "));
        QCOMPARE(st().fileCount, 15);
        QCOMPARE(st().window.left, 15);
        QCOMPARE(st().window.top, 15);
        QCOMPARE(st().window.width, 750);
        QCOMPARE(st().window.height, 550);
        QVERIFY(!st().window.maximised);
        QCOMPARE(st().tableHSize, 185);
        QCOMPARE(st().tableVSize, 222);
        QCOMPARE(st().pageEditWidth, 330);
        QCOMPARE(st().pageEditHeight, 130);
        QCOMPARE(st().marginDigits, 3);
        QVERIFY(st().htmlHighlight.isEmpty());
        QVERIFY(st().links.isEmpty() && st().recentFiles.isEmpty() && st().testers.isEmpty());
        for (int n = 1; n <= 30; ++n)
            QCOMPARE(st().option(n), 1);
        const OptionTable &o = st().options();
        QCOMPARE(o.rowCount(), 77);
        for (int r : storedRows())
            QCOMPARE(o.OKS(r), o.row(r).dflt);
        QCOMPARE(o.OKS(18), QStringLiteral("Courier New"));
        QCOMPARE(o.OKS(31), QStringLiteral("tmp.html"));
        QCOMPARE(o.OKS(40), QStringLiteral("."));
        QCOMPARE(o.OKI(43), 15);
        QCOMPARE(o.OKI(23), 0);
        QCOMPARE(o.row(27).page, QStringLiteral("pCSerel"));
        QCOMPARE(o.row(24).control, QStringLiteral("1.chk_find1"));
    }

    void roundTripOfEveryKey()
    {
        TempProgramDir dir;
        QVERIFY(st().load());
        QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Projects"))));
        Settings &s = st();
        s.leftWidth = 321;
        s.leftPage = 2;
        s.leftFilter = 3;
        s.leftPreView = true;
        s.leftStore = true;
        s.leftPreViewSize = 77;
        s.dynamicInsert = true;
        s.links = {QStringLiteral("http://a.hu/"), QStringLiteral("http://b.hu/?q=1")};
        s.programs = {QStringLiteral("/usr/bin/gimp"), QStringLiteral("/usr/bin/kate")};
        s.leftPath = dir.file(QStringLiteral("Projects"));
        s.leftPages = {true, false, true, false, true};
        s.favPath = true;
        s.favFiles = {{QStringLiteral("/x/a b.html"), QStringLiteral("12")}, {QStringLiteral("/y/c|d.css"), QStringLiteral("0")}};
        s.favFolders = {QStringLiteral("/x"), QStringLiteral("/y/ű")};
        s.favFileHeight = 150;
        s.picter = QStringLiteral("/usr/bin/rajzolo");
        s.spellLanguage = QStringLiteral("hu_HU");
        s.fileCount = 9;
        s.window = {1, 2, 800, 600, false};
        s.testers = {QStringLiteral("firefox"), QStringLiteral("chromium")};
        s.recentFiles = {QStringLiteral("/a/elso.html"), QStringLiteral("/a/második.css")};
        s.tableView = 1;
        s.tableHSize = 200;
        s.tableVSize = 300;
        s.tablePage = 2;
        s.editorBackground = 0x123456;
        s.htmlHighlight = {{1, 2, 3}, {0xFFFFFF, 0x0000FF, 8}};
        s.pageEditWidth = 400;
        s.pageEditHeight = 210;
        for (int n = 1; n <= 30; ++n)
            s.setOption(n, n + 10);
        QMap<int, QString> expected;
        for (int r : storedRows()) {
            expected[r] = otherValue(r);
            s.options().OBS(r, expected[r]);
        }
        // Set after the loop, so it replaces whatever otherValue gave the ActTip row.
        s.options().OBI(OptActTip, 4);
        QVERIFY(s.save());
        QVERIFY(s.lastError().isEmpty());

        // Every key of the layout is in the file, in the layout's section order.
        ProfileFile f(Settings::configPath());
        QVERIFY(f.load());
        QStringList sections;
        for (const QString &line : f.document().lines()) {
            if (line.startsWith(QLatin1Char('[')))
                sections << line;
        }
        // Section order is fixed by the layout, so the list must match exactly, in order.
        QCOMPARE(sections, (QStringList{"[Left]", "[Program]", "[Testers]", "[Reopen]", "[Table]", "[Editor]",
                                        "[HightLighter_Html]", "[PageEdit]", "[Spell]", "[Optimizer]", "[Scripts]",
                                        "[Margin]", "[Modules]"}));
        for (const char *k : {"Width", "Page", "Filter", "PreView", "Store", "PreViewSize", "<", "Links0", "Links1",
                              "Programs0", "Programs1", "Path", "Pages_0", "Pages_4", "FavPath", "FavF0", "FavF1",
                              "FavD0", "FavD1", "pFavFile"})
            QVERIFY2(f.contains(QStringLiteral("Left"), QString::fromUtf8(k)), k);
        for (const char *k : {"Picter", "Spell_Language", "FileCount", "Options[1]", "Options[30]", "Left", "Top",
                              "Width", "Height", "AutoReplace", "AutoReplace_Char", "TimeOut"})
            QVERIFY2(f.contains(QStringLiteral("Program"), QString::fromUtf8(k)), k);
        // A favourite file is stored as its path and its second field joined by '|', giving
        // "/y/c|d.css|0" for "/y/c|d.css" and "0".
        QCOMPARE(f.readString("Left", "FavF1"), QStringLiteral("/y/c|d.css|0"));
        QCOMPARE(f.readString("HightLighter_Html", "Count"), QStringLiteral("1"));
        QCOMPARE(f.readString("HightLighter_Html", "F1"), QString::number(0x0000FF));
        QCOMPARE(f.readString("Spell", "Language"), QStringLiteral("hu_HU"));
        // The tip shown last is kept, so the next start shows another.
        QCOMPARE(f.readString("Program", "ActTip"), QStringLiteral("4"));
        // The file is written with CRLF line ends.
        QVERIFY(readFile(Settings::configPath()).contains("\r\n[Program]\r\n"));

        // The reset shows the values that follow come from the file, not from memory left by the
        // save.
        s.resetToDefaults();
        QCOMPARE(s.leftWidth, 200);
        QVERIFY(s.load());
        QVERIFY(s.configExisted());
        QCOMPARE(s.leftWidth, 321);
        QCOMPARE(s.leftPage, 2);
        QCOMPARE(s.leftFilter, 3);
        QVERIFY(s.leftPreView);
        QVERIFY(s.leftStore);
        QCOMPARE(s.leftPreViewSize, 77);
        QVERIFY(s.dynamicInsert);
        QCOMPARE(s.options().OKI(OptActTip), 4);
        QCOMPARE(s.links, (QStringList{"http://a.hu/", "http://b.hu/?q=1"}));
        QCOMPARE(s.programs, (QStringList{"/usr/bin/gimp", "/usr/bin/kate"}));
        QCOMPARE(s.leftPath, dir.file(QStringLiteral("Projects")));
        QCOMPARE(s.leftPages, (std::array<bool, 5>{true, false, true, false, true}));
        QVERIFY(s.favPath);
        // On reading, the stored line is split at its first '|', so a path that contains '|' comes
        // back as "/y/c" and "d.css|0".
        QCOMPARE(s.favFiles, (QList<FavouriteFile>{{"/x/a b.html", "12"}, {"/y/c", "d.css|0"}}));
        QCOMPARE(s.favFolders, (QStringList{"/x", QStringLiteral("/y/ű")}));
        QCOMPARE(s.favFileHeight, 150);
        QCOMPARE(s.picter, QStringLiteral("/usr/bin/rajzolo"));
        QCOMPARE(s.spellLanguage, QStringLiteral("hu_HU"));
        QCOMPARE(s.fileCount, 9);
        QCOMPARE(s.window.left, 1);
        QCOMPARE(s.window.top, 2);
        QCOMPARE(s.window.width, 800);
        QCOMPARE(s.window.height, 600);
        QVERIFY(!s.window.maximised);
        QCOMPARE(s.testers, (QStringList{"firefox", "chromium"}));
        QCOMPARE(s.recentFiles, (QStringList{"/a/elso.html", QStringLiteral("/a/második.css")}));
        QCOMPARE(s.tableView, 1);
        QCOMPARE(s.tableHSize, 200);
        QCOMPARE(s.tableVSize, 300);
        QCOMPARE(s.tablePage, 2);
        QCOMPARE(s.editorBackground, 0x123456);
        QCOMPARE(s.htmlHighlight, (QList<HighlightAttr>{{1, 2, 3}, {0xFFFFFF, 0x0000FF, 8}}));
        QCOMPARE(s.pageEditWidth, 400);
        QCOMPARE(s.pageEditHeight, 210);
        // 5 comes from otherValue for row 4, which the file holds as Margin/D.
        QCOMPARE(s.marginDigits, 5);
        for (int n = 1; n <= 30; ++n)
            QCOMPARE(s.option(n), n + 10);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(s.options().OKS(it.key()) == it.value(), qPrintable(QString::number(it.key())));
    }

    void widthZeroMeansMaximised()
    {
        TempProgramDir dir;
        // Width=0 in the file means maximised; the real width is then the default 750, while
        // Height is still read.
        QVERIFY(writeFile(Settings::configPath(), "[Program]\r\nLeft=5\r\nTop=6\r\nWidth=0\r\nHeight=400\r\n"));
        QVERIFY(st().load());
        QVERIFY(st().window.maximised);
        QCOMPARE(st().window.width, 750);
        QCOMPARE(st().window.height, 400);
        QVERIFY(st().save());
        ProfileFile f(Settings::configPath());
        QVERIFY(f.load());
        // While maximised, the width is written back as 0; after un-maximising, the real width is
        // written.
        QCOMPARE(f.readString("Program", "Width"), QStringLiteral("0"));
        st().window.maximised = false;
        st().window.width = 640;
        QVERIFY(st().save());
        QVERIFY(f.load());
        QCOMPARE(f.readString("Program", "Width"), QStringLiteral("640"));
    }

    void readingRules()
    {
        TempProgramDir dir;
        // LF line ends are accepted as well as CRLF.
        QVERIFY(writeFile(Settings::configPath(),
                          "[Program]\nAutoReplace_Char=abc\nTimeOut=soon\nActTip=7\nOptions[3]=0\n"
                          "Alert=0\nStartMode=4\n"
                          "[Left]\nLinks0=a\nLinks1=\nLinks2=c\nPath=/no/such/folder\n"
                          "FavF0=/f/one.html|33\nFavF1=/f/two.html\n"
                          "[Margin]\nD=zz\n"));
        QVERIFY(st().load());
        const OptionTable &o = st().options();
        QCOMPARE(o.OKS(40), QStringLiteral("a"));
        QCOMPARE(o.OKS(43), QStringLiteral("15"));
        QCOMPARE(o.OKI(23), 7);
        QCOMPARE(st().option(3), 0);
        QCOMPARE(st().option(4), 1);
        QVERIFY(!o.OKB(6));
        QVERIFY(o.OKB(1006)); // the default, whatever the current value
        QCOMPARE(o.OKI(28), 4);
        // The Links list ends at the first empty entry, so "c" after the empty Links1 is never
        // read.
        QCOMPARE(st().links, QStringList{"a"});
        // A Path that does not exist falls back to the program folder.
        QCOMPARE(st().leftPath, ProgramDir::path());
        // A favourite without '|' gets an empty second field.
        QCOMPARE(st().favFiles, (QList<FavouriteFile>{{"/f/one.html", "33"}, {"/f/two.html", ""}}));
        // Margin/D: not a number gives the one default, 3; the row keeps the text.
        QCOMPARE(st().marginDigits, 3);
        QCOMPARE(o.OKS(4), QStringLiteral("zz"));
        QCOMPARE(o.OBSzam(4), 3);
    }

    void highlighterColours()
    {
        TempProgramDir dir;
        const QByteArray attrs = "[HightLighter_Html]\r\nCount=2\r\nB0=10\r\nF0=20\r\nS0=1\r\nB1=11\r\n";
        QVERIFY(writeFile(Settings::configPath(), attrs + "[Editor]\r\nBGColor=0\r\nBGColorV=#102030\r\n"));
        QVERIFY(st().load());
        // 0x10 | 0x2000 | 0x300000 = 0x302010: the first hex pair of "102030" becomes the low
        // byte. Parsing accepts the value with or without '#'.
        const int common = 0x10 | (0x20 << 8) | (0x30 << 16);
        // Count=2 still gives three entries. With BGColor=0, stored backgrounds are kept and
        // missing foregrounds take the common colour; the third entry gets background 1.
        QCOMPARE(st().htmlHighlight, (QList<HighlightAttr>{{10, 20, 1}, {11, common, 0}, {1, common, 0}}));
        // A common background replaces every stored one.
        QVERIFY(writeFile(Settings::configPath(), attrs + "[Editor]\r\nBGColor=1\r\nBGColorV=102030\r\n"));
        QVERIFY(st().load());
        QCOMPARE(st().htmlHighlight, (QList<HighlightAttr>{{common, 20, 1}, {common, common, 0}, {common, common, 0}}));
    }

    void firstRunDefaults()
    {
        TempProgramDir dir;
        QVERIFY(st().load());
        st().applyFirstRun();
        // Indexed by option number, so element 0 is unused and elements 1 to 30 are checked.
        const int expected[31] = {0, 1, 0, 1, 0, 1, 3, 3, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0,
                                  1, 1, 1, 1, 1, 1, 1, 1, 1};
        for (int n = 1; n <= 30; ++n)
            QVERIFY2(st().option(n) == expected[n], qPrintable(QString::number(n)));
        QCOMPARE(st().window.width, 712);
        QCOMPARE(st().window.height, 440);
        // Numbers 0 and 31 lie outside 1..30 and read as 0; setting 31 has no effect.
        QCOMPARE(st().option(0), 0);
        QCOMPARE(st().option(31), 0);
        st().setOption(31, 5); // ignored
        st().setOption(5, 300);  // one byte
        // Only one byte is kept, so 300 becomes 300 - 256 = 44.
        QCOMPARE(st().option(5), 44);
    }

    void pageEditStoredAsDefaultWhenUnset()
    {
        TempProgramDir dir;
        QVERIFY(st().load());
        // A width of 0 makes save store both sizes as the defaults 330 by 130, even though the
        // height was set to 55.
        st().pageEditWidth = 0;
        st().pageEditHeight = 55;
        QVERIFY(st().save());
        QVERIFY(st().load());
        QCOMPARE(st().pageEditWidth, 330);
        QCOMPARE(st().pageEditHeight, 130);
    }

    void foreignFileIsReadAndRewrittenWhole()
    {
        TempProgramDir dir;
        // Windows-1250, LF line ends, odd spacing, a duplicate key and a stray key.
        QVERIFY(writeFile(Settings::configPath(),
                          "stray=1\n[program]\n  picter = \xE1rv\xEDz\nFileCount=3\nFILECOUNT=4\n"
                          "[Unknown]\nkept=no\n"));
        // Section and key names match regardless of case, a key before any section is ignored, and
        // the first of two duplicate keys wins, so FileCount reads 3.
        QVERIFY(st().load());
        QCOMPARE(st().fileCount, 3);
        QVERIFY(st().save());
        ProfileFile f(Settings::configPath());
        QVERIFY(f.load());
        // The file is the program's own now: unknown sections are not carried over.
        QVERIFY(!f.document().hasSection("Unknown"));
        // Spaces around the key are dropped, but the space after '=' stays part of the value.
        QCOMPARE(f.readString("Program", "Picter"), QStringLiteral(" árvíz"));
    }

    void failedSaveKeepsOldConfig()
    {
        TempProgramDir dir;
        const QString data = dir.file(QStringLiteral("Data"));
        QVERIFY(QDir().mkpath(data));
        const QByteArray old = "[Left]\r\nWidth=123\r\n";
        QVERIFY(writeFile(Settings::configPath(), old));
        QVERIFY(st().load());
        st().leftWidth = 999;
        if (!immutable(data, true))
            QSKIP("chattr +i is not available on this file system");
        // The save result is taken before the folder is made writable again, so a failing check
        // cannot leave Data immutable.
        const bool saved = st().save();
        immutable(data, false);
        QVERIFY(!saved);
        QCOMPARE(st().lastError(), QStringLiteral("Unable to write to %1").arg(Settings::configPath()));
        QVERIFY2(st().lastErrorReason().contains(QString::fromUtf8("Nincs jogod")), qPrintable(st().lastErrorReason()));
        QCOMPARE(readFile(Settings::configPath()), old);
        // Data holds only config.ini: the failed save left no extra file, hidden ones included.
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("config.ini")});
    }

    void saveFailsWhenDataIsAFile()
    {
        TempProgramDir dir;
        QVERIFY(writeFile(dir.file(QStringLiteral("Data")), "not a folder"));
        QVERIFY(st().load());
        QVERIFY(!st().save());
        QCOMPARE(st().lastError(), QStringLiteral("Unable to write to %1").arg(Settings::configPath()));
        QVERIFY2(st().lastErrorReason().contains(QString::fromUtf8("nem mappa")), qPrintable(st().lastErrorReason()));
        // The exit report line names the config path followed by a description in parentheses.
        QCOMPARE(Settings::exitReportLine(),
                 QStringLiteral(" - ") + dir.path() + QStringLiteral("Data/config.ini (A program beállításai)"));
        // The file named Data is left as it was.
        QCOMPARE(readFile(dir.file(QStringLiteral("Data"))), QByteArray("not a folder"));
    }

    void unreadableConfigIsNotOverwritten()
    {
        TempProgramDir dir;
        // A folder in place of the file: it exists but cannot be read as one.
        QVERIFY(QDir().mkpath(Settings::configPath()));
        // load fails but records that the config exists and cannot be read; the settings keep
        // their defaults, such as width 200.
        QVERIFY(!st().load());
        QVERIFY(st().configExisted());
        QVERIFY(st().configUnreadable());
        QCOMPARE(st().leftWidth, 200);
        // save refuses to replace a config it could not read, so the folder stays in place.
        QVERIFY(!st().save());
        QVERIFY(QFileInfo(Settings::configPath()).isDir());
        // What the user is told at start: which file, why, and that it stays.
        const QString told = st().unreadableMessage();
        QVERIFY2(told.contains(Settings::configPath()), qPrintable(told));
        QVERIFY2(told.contains(QString::fromUtf8("nem közönséges állomány")), qPrintable(told));
        QVERIFY2(told.contains(QString::fromUtf8("nem írja felül")), qPrintable(told));
    }

    // A recent-files list grown by hand is read only as far as it may hold.
    void reopenListIsReadUpToItsLimit_data()
    {
        // fileCount -1 means no FileCount key is written, so the default limit of 15 applies.
        QTest::addColumn<int>("fileCount");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("read");
        QTest::newRow("ten thousand, default limit") << -1 << 10000 << 15;
        QTest::newRow("ten thousand, limit 3") << 3 << 10000 << 3;
        QTest::newRow("fewer than the limit") << 20 << 4 << 4;
        // A limit of 0 reads no entries at all.
        QTest::newRow("limit 0") << 0 << 5 << 0;
    }
    void reopenListIsReadUpToItsLimit()
    {
        QFETCH(int, fileCount);
        QFETCH(int, stored);
        QFETCH(int, read);
        TempProgramDir dir;
        QByteArray cfg = "[Program]\r\n";
        if (fileCount >= 0)
            cfg += "FileCount=" + QByteArray::number(fileCount) + "\r\n";
        cfg += "[Reopen]\r\n";
        for (int i = 0; i < stored; ++i)
            cfg += "F" + QByteArray::number(i) + "=/p/" + QByteArray::number(i) + ".html\r\n";
        QVERIFY(writeFile(Settings::configPath(), cfg));
        QVERIFY(st().load());
        // The first read entries are taken in order, F0 first.
        QCOMPARE(st().recentFiles.size(), read);
        for (int i = 0; i < read; ++i)
            QCOMPARE(st().recentFiles[i], QStringLiteral("/p/%1.html").arg(i));
    }

    void saveTestersRewritesOnlyThatSection()
    {
        TempProgramDir dir;
        QVERIFY(writeFile(Settings::configPath(), "[Testers]\r\nF0=a\r\nF1=b\r\nF2=c\r\n[Left]\r\nWidth=5\r\n"));
        QVERIFY(st().load());
        QCOMPARE(st().testers, (QStringList{"a", "b", "c"}));
        st().testers = {QStringLiteral("x")};
        QVERIFY(st().saveTesters());
        // Only the Testers section is rewritten: it is removed and written again at the end of the
        // file, with its extra keys F1 and F2 gone, while [Left] stays byte for byte.
        QCOMPARE(readFile(Settings::configPath()), QByteArray("[Left]\r\nWidth=5\r\n[Testers]\r\nF0=x\r\n"));
    }
};

// Runs TstSettings through the standard Qt Test entry point, which creates the application object
// and returns the test result as the exit code.
QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
