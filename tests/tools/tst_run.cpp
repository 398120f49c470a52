// Running pages in other programs: the run menu model, the plan of "run in
// all", finding browsers and desktop entries, argument lists, and a dummy
// program started through the window that records the arguments it got.
#include "core/browser.h"
#include "core/filechooser.h"
#include "core/settings.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"
#include "tools/preview/testview.h"
#include "tools/links/favouritelinks.h"
#include "tools/run/helpfulprogramspage.h"
#include "tools/run/runcommands.h"
#include "tools/run/runlogic.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QDesktopServices>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Records the addresses the desktop would have opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Registering this object for the "file" scheme makes QDesktopServices::openUrl call open()
    // instead of the desktop, so a test can see what would have been opened. The destructor
    // removes the handler, so later code reaches the desktop again.
    UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &u) { urls << u; }
};

// A program that writes the number of its arguments and each argument on a
// line of its own into `out`.
QString dummyProgram(const QString &folder, const QString &out)
{
    const QString path = folder + "/recorder";
    // The script writes "$#" and then each of "$@" on a line of its own into the single-quoted
    // `out`. The count shows how many arguments arrived, and an argument with blanks or quotes
    // stays on one line. `out` must hold no single quote.
    const QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out.toUtf8() + "'\n";
    // An empty path tells the caller the script could not be written.
    if (!writeFile(path, script))
        return QString();
    // Owner execute permission lets the script be started directly as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// The logic tests call neither startWindow nor stopWindow. Tests that drive the main window
// bracket their work with that pair.
class TstRun : public MainWindowTest
{
    Q_OBJECT

private slots:
    // Shortcuts go by position in the stored list: F6, F7 and F8 for the first three entries, none
    // after that. The too-short "ab" is left out of the menu but still uses up F6, so Falkon gets
    // F7. Missing programs stay in the menu, and each adds one log line: in "three", the two paths
    // outside /usr/ do.
    void menuModel_data()
    {
        QTest::addColumn<QStringList>("testers");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("logLines");
        QTest::newRow("empty") << QStringList{} << QStringList{} << QStringList{} << 0;
        QTest::newRow("three") << QStringList{"/usr/bin/firefox", "/opt/x/chromium", "/b/epiphany.bin"}
                               << QStringList{"Firefox", "Chromium", "Epiphany"} << QStringList{"F6", "F7", "F8"} << 2;
        QTest::newRow("short entry skips its key") << QStringList{"ab", "/usr/bin/falkon", "/x/opera", "/x/konqueror"}
                                                   << QStringList{"Falkon", "Opera", "Konqueror"}
                                                   << QStringList{"F7", "F8", ""} << 2;
        QTest::newRow("every entry listed") << QStringList{"/a/p1", "/a/p2", "/a/p3", "/a/p4", "/a/p5", "/a/p6", "/a/p7"}
                                            << QStringList{"P1", "P2", "P3", "P4", "P5", "P6", "P7"}
                                            << QStringList{"F6", "F7", "F8", "", "", "", ""} << 7;
    }
    void menuModel()
    {
        QFETCH(QStringList, testers);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, keys);
        QFETCH(int, logLines);
        // The predicate takes the place of a file check, so only paths under /usr/ exist here.
        // Each entry's exists flag must agree with it.
        const RunMenuModel m = runMenuModel(testers, [](const QString &p) { return p.startsWith("/usr/"); });
        QStringList gotCaptions, gotKeys;
        for (const RunMenuEntry &e : m.entries) {
            gotCaptions << e.caption;
            gotKeys << e.shortcut;
            QCOMPARE(e.exists, e.path.startsWith("/usr/"));
        }
        QCOMPARE(gotCaptions, captions);
        QCOMPARE(gotKeys, keys);
        QCOMPARE(m.logLines.size(), logLines);
        // Each log line is the fixed text followed by the missing path, whose leading "/" is part
        // of the checked prefix.
        for (const QString &l : m.logLines)
            QVERIFY(l.startsWith("Hiba a megnyitáskor (Tesztprogramok): /"));
    }

    // The default program is left out, and existing programs go to programs. A missing path such
    // as "/gone/opera" goes to missing, while the bare names "x" and "plainname" appear in neither
    // list.
    void runAllSkipsDefaultAndCollectsMissing()
    {
        const QStringList testers{"/usr/bin/firefox", "x", "/gone/opera", "/usr/bin/falkon", "plainname"};
        const RunAllPlan p = runAllPlan(testers, "/usr/bin/firefox", [](const QString &s) { return s.startsWith("/usr/"); });
        QCOMPARE(p.programs, QStringList{"/usr/bin/falkon"});
        QCOMPARE(p.missing, QStringList{"/gone/opera"});
    }

    // Only executable files with a known browser name are kept, searching the folders in the given
    // order. A name already found in an earlier folder is not added again, so b's firefox is
    // dropped. "notabrowser" is ignored, and a's opera is skipped because it has no execute
    // permission.
    void browsersFoundInFolders()
    {
        QTemporaryDir a, b;
        for (const QString &p : {a.filePath("firefox"), b.filePath("firefox"), b.filePath("falkon"), b.filePath("notabrowser")}) {
            QVERIFY(writeFile(p, "#!/bin/sh\n"));
            QFile::setPermissions(p, QFile::ReadOwner | QFile::ExeOwner);
        }
        QVERIFY(writeFile(a.filePath("opera"), "not executable"));
        QCOMPARE(findBrowsers({a.path(), b.path()}), (QStringList{a.filePath("firefox"), b.filePath("falkon")}));
        // Only the first two folders are compared, so anything appended after the colon-separated
        // ones does not affect the test.
        QCOMPARE(browserSearchFolders("/p1:/p2").mid(0, 2), (QStringList{"/p1", "/p2"}));
    }

    void desktopEntryProgram()
    {
        // Only the Exec line of the [Desktop Entry] group counts, so an action group's Exec is
        // ignored. A quoted program path keeps its blank and loses its quotes, field codes such as
        // %u and %U are dropped, and a group with no Exec gives an empty string.
        QCOMPARE(programOfDesktopEntry("[Desktop Entry]\nName=X\nExec=\"/opt/my browser/run\" %u\n", {}),
                 QString("/opt/my browser/run"));
        QCOMPARE(programOfDesktopEntry("[Desktop Action new]\nExec=/wrong\n[Desktop Entry]\nExec=/right %U\n", {}),
                 QString("/right"));
        QCOMPARE(programOfDesktopEntry("[Desktop Entry]\nName=none\n", {}), QString());
    }

    void argumentLists()
    {
        // The switches are split at blanks, with double quotes grouping "a b". The document path
        // is appended as one argument, unchanged, including blanks, "$", quotes and apostrophes. A
        // null switch string adds nothing.
        QCOMPARE(runArguments("-new-tab \"a b\"", "/x/my page $HOME.html"),
                 (QStringList{"-new-tab", "a b", "/x/my page $HOME.html"}));
        QCOMPARE(runArguments(QString(), "it's \"q\".html"), QStringList{"it's \"q\".html"});
    }

    // A document whose path holds blanks, quotes and "$" reaches the program
    // as one argument; the saved file is started as it is.
    void documentPathIsOneArgument()
    {
        startWindow();
        // Start-up and running in other programs make no browser, and the
        // web engine is not even loaded.
        QVERIFY(!browserEverMade());
        QVERIFY(!browserLoaded());
        QVERIFY(browserAvailable());
        // /proc/self/maps lists the files mapped into this process, so a WebEngine library there
        // would mean the engine was loaded.
        QVERIFY2(!readFile("/proc/self/maps").contains("WebEngine"), "the web engine was loaded at start-up");
        QTemporaryDir dir;
        const QString out = dir.filePath("args.txt");
        const QString program = dummyProgram(dir.path(), out);
        QVERIFY(!program.isEmpty());
        // The folder name holds double quotes, "$HOME" and apostrophes, and the file name holds
        // "$1". Any splitting or expansion would change the recorded argument.
        const QString folder = dir.filePath("my \"site\" $HOME 'x'");
        const QString doc = folder + "/page $1.html";
        QVERIFY(writeFile(doc, "<html><body>saved</body></html>\n"));
        // Permissions and modification time are saved here to prove later that running an
        // unmodified document leaves the file untouched.
        const QFile::Permissions permissions = QFileInfo(doc).permissions();
        const QDateTime stamp = QFileInfo(doc).lastModified();
        QVERIFY(docs().UjBetolt(doc) >= 0);
        // The menu is built from the stored testers, so it must be refreshed after they change. As
        // the only tester, the dummy program gets F6.
        Settings::instance().testers = QStringList{program};
        m_win->runCommands().FuttatMenuFrissit();
        QMenu *menu = m_win->runCommands().runMenu();
        QAction *entry = nullptr;
        // The entry is found by its data, which holds the program path, rather than by its
        // caption.
        for (QAction *a : menu->actions())
            if (a->data().toString() == program)
                entry = a;
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence("F6"));
        entry->trigger();
        // Two lines mean the count and the single argument have both arrived. The program runs as
        // a separate process, hence the wait of up to ten seconds.
        QVERIFY(waitUntil([&] { return readFile(out).count('\n') >= 2; }, 10000));
        QCOMPARE(QString::fromUtf8(readFile(out)), "1\n" + doc + "\n");
        // The unmodified file was neither rewritten nor changed in its permissions.
        QCOMPARE(QFileInfo(doc).lastModified(), stamp);
        QCOMPARE(QFileInfo(doc).permissions(), permissions);

        // A modified one runs from a temporary file of its own beside it.
        QFile::remove(out);
        // A user file named tmp.html beside the document must survive, so the temporary file has
        // to get a name of its own.
        QVERIFY(writeFile(folder + "/tmp.html", "user's own"));
        // Appending text makes the document modified, so the next run goes through a temporary
        // file.
        active()->append("<p>more</p>");
        entry->trigger();
        QVERIFY(waitUntil([&] { return readFile(out).count('\n') >= 2; }, 10000));
        const QStringList lines = QString::fromUtf8(readFile(out)).split('\n');
        QCOMPARE(lines.value(0), QString("1"));
        const QString temp = lines.value(1);
        QCOMPARE(QFileInfo(temp).absolutePath(), folder);
        QVERIFY(temp != folder + "/tmp.html");
        QVERIFY(readFile(temp).contains("<p>more</p>"));
        QCOMPARE(readFile(folder + "/tmp.html"), QByteArray("user's own"));
        // Closing the tab removes the temporary file, and only that.
        BoxAnswerer no;
        // Any question raised on closing is answered No, so the modified tab can close without
        // waiting on a box.
        no.setDefault(MsgBox::No);
        QVERIFY(docs().closeActive());
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(readFile(folder + "/tmp.html"), QByteArray("user's own"));
        stopWindow();
    }

    void browserSearchAddsNewOnes()
    {
        startWindow();
        QTemporaryDir dir;
        for (const char *name : {"firefox", "falkon"}) {
            QVERIFY(writeFile(dir.filePath(name), "#!/bin/sh\n"));
            QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::ExeOwner);
        }
        Settings::instance().testers = QStringList{dir.filePath("firefox")};
        // The count is the number of browsers newly added to the stored testers. The already
        // stored firefox is not counted, falkon is appended after it and appears in the run menu,
        // and a second search adds nothing.
        QCOMPARE(m_win->runCommands().findInstalledBrowsers({dir.path()}), 1);
        QCOMPARE(Settings::instance().testers, (QStringList{dir.filePath("firefox"), dir.filePath("falkon")}));
        QStringList captions;
        for (QAction *a : m_win->runCommands().runMenu()->actions())
            captions << a->text();
        QVERIFY(captions.contains("Falkon"));
        QCOMPARE(m_win->runCommands().findInstalledBrowsers({dir.path()}), 0);
        stopWindow();
    }

    // "Megnyitás az összesben": the associated program, every listed program
    // there is, and one warning naming the missing ones.
    void runInAllWithAMissingProgram()
    {
        startWindow();
        QTemporaryDir dir;
        const QString out = dir.filePath("args.txt");
        const QString program = dummyProgram(dir.path(), out);
        const QString doc = dir.filePath("a.html");
        QVERIFY(writeFile(doc, "<p>a</p>"));
        QVERIFY(docs().UjBetolt(doc) >= 0);
        // The first tester does not exist: it must be named in the warning while the dummy program
        // still runs.
        Settings::instance().testers = QStringList{"/nowhere/browser", program};
        m_win->runCommands().FuttatMenuFrissit();
        UrlCatcher desktop;
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::No);
        // The run-all action is looked up first as a child of the menu, then among the menu's
        // actions. An action can sit in a menu without being its QObject child.
        QAction *all = m_win->runCommands().runMenu()->findChild<QAction *>("mi_runall");
        if (!all)
            for (QAction *a : m_win->runCommands().runMenu()->actions())
                if (a->objectName() == "mi_runall")
                    all = a;
        QVERIFY(all);
        all->trigger();
        // The associated program's open is recorded as a file URL by the time trigger() returns.
        QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(doc)});
        QVERIFY(waitUntil([&] { return readFile(out).count('\n') >= 2; }, 10000));
        QCOMPARE(QString::fromUtf8(readFile(out)), "1\n" + doc + "\n");
        // A single box names all missing programs.
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.contains("/nowhere/browser"));
        QVERIFY(boxes.requests[0].text.startsWith("A következő tesztprogram(ok) nem található(ak):"));
        stopWindow();
    }

    // F10 hands the document to the desktop; the terminal starts in the
    // document's folder; the picture editor gets the selected picture's full
    // path as one argument, and a selection naming no file stops it.
    void otherStarters()
    {
        startWindow();
        QTemporaryDir dir;
        const QString out = dir.filePath("args.txt");
        const QString program = dummyProgram(dir.path(), out);
        QVERIFY(!program.isEmpty());
        // The site folder name holds a blank and "$x", and the picture name a blank, so the
        // picture path must pass unsplit and unexpanded.
        const QString site = dir.filePath("my site $x");
        QVERIFY(writeFile(site + "/pics/a b.png", "x"));
        QVERIFY(writeFile(site + "/a.html", "<img src=\"pics/a b.png\">"));
        QVERIFY(docs().UjBetolt(site + "/a.html") >= 0);
        {
            // The catcher lives in this block, so its handler is gone before the terminal and
            // picture-editor steps.
            UrlCatcher desktop;
            m_win->act("aFuttat")->trigger();
            QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(site + "/a.html")});
        }

        // A terminal of our own first on the search path records where it started.
        const QString bin = dir.filePath("bin");
        QVERIFY(QDir().mkpath(bin));
        const QString where = dir.filePath("where.txt");
        // The fake terminal writes its working folder with pwd, which shows where it was started.
        QVERIFY(writeFile(bin + "/x-terminal-emulator", "#!/bin/sh\npwd > '" + where.toUtf8() + "'\n"));
        QFile::setPermissions(bin + "/x-terminal-emulator", QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // With bin first on PATH, this fake is found before any installed terminal. PATH is
        // restored right after the trigger, since the test relies on the lookup happening during
        // it.
        qputenv("PATH", bin.toUtf8() + ":" + path);
        m_win->act("mi_cmd")->trigger();
        qputenv("PATH", path);
        QVERIFY(waitUntil([&] { return readFile(where).endsWith('\n'); }, 10000));
        QCOMPARE(QString::fromUtf8(readFile(where)).trimmed(), site);

        Settings::instance().picter = program;
        active()->setSelection(0, 10, 0, 22); // "pics/a b.png"
        QCOMPARE(active()->selectedText(), QString("pics/a b.png"));
        m_win->act("mi_picedit")->trigger();
        QVERIFY(waitUntil([&] { return readFile(out).count('\n') >= 2; }, 10000));
        // The relative selection is resolved against the document's folder and arrives as one full
        // path.
        QCOMPARE(QString::fromUtf8(readFile(out)), "1\n" + site + "/pics/a b.png\n");
        BoxAnswerer boxes;
        // "img" names no file, so exactly one box reports it and no program starts.
        active()->setSelection(0, 1, 0, 4); // "img"
        m_win->act("mi_picedit")->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QString::fromUtf8("A kijelölt/megadott képállomány nem található."));
        stopWindow();
    }

    // The parameterised start of a helpful program: a selected existing file
    // starts at once; else the box offers the selection, a clipboard path
    // (relative to the preview folder when inside it) or nothing.
    void parameterisedStartPlan()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("pics/a.png"), "x"));
        QVERIFY(QDir().mkpath(dir.filePath("css")));
        QTemporaryDir outside;
        QVERIFY(writeFile(outside.filePath("b.txt"), "x"));
        auto exists = [](const QString &p) { return QFileInfo::exists(p); };
        // The arguments are the selection, the clipboard text, the preview folder and an existence
        // check. An existing relative selection starts at once with its full path.
        ParamStart p = parameterisedStart("pics/a.png", "", dir.path(), exists);
        QVERIFY(p.startNow);
        QCOMPARE(p.file, dir.filePath("pics/a.png"));
        // A selection that is not a file is proposed as typed, even though the clipboard holds an
        // existing folder.
        p = parameterisedStart("-x --y", dir.filePath("css"), dir.path(), exists);
        QVERIFY(!p.startNow);
        QCOMPARE(p.proposal, "-x --y");
        // With no selection, a clipboard path inside the preview folder is proposed relative to
        // it.
        p = parameterisedStart("", dir.filePath("css"), dir.path(), exists);
        QCOMPARE(p.proposal, "css");
        // A file URL on the clipboard becomes a local path, kept absolute because it lies outside
        // the preview folder.
        p = parameterisedStart("", QUrl::fromLocalFile(outside.filePath("b.txt")).toString(), dir.path(), exists);
        QCOMPARE(p.proposal, outside.filePath("b.txt"));
        p = parameterisedStart("", "no such file", dir.path(), exists);
        QVERIFY(!p.startNow);
        QVERIFY(p.proposal.isEmpty());
        // The name is the file name up to its first dot, so "gimp-2.10.bin" gives "gimp-2".
        QCOMPARE(helpfulProgramName("/opt/gimp-2.10.bin"), "gimp-2");
        QCOMPARE(helpfulProgramName("/usr/bin/inkscape"), "inkscape");
    }

    // The helpful programs' list: the same program twice is two rows, one
    // removed leaves the other; the switches typed in reach the program as
    // separate arguments without a shell; a missing program may be dropped.
    void helpfulProgramsList()
    {
        startWindow();
        QTemporaryDir dir;
        const QString out = dir.filePath("args.txt");
        const QString program = dummyProgram(dir.path(), out);
        // Clearing the stored programs and reloading starts from an empty list, in which the run
        // action is disabled.
        Settings::instance().programs.clear();
        HelpfulProgramsPage &page = m_win->helpfulPrograms();
        page.reload();
        QVERIFY(!m_win->act("mi_prgrun")->isEnabled());
        // The chooser is replaced so that adding picks the dummy program without a dialog. Adding
        // it twice shows that duplicates become two rows; the chooser is cleared afterwards.
        setFileChooser([&](const FileChooserRequest &) { return std::optional<FileChoice>(FileChoice{{program}, 1}); });
        page.mi_prgaddExecute();
        page.mi_prgaddExecute();
        setFileChooser({});
        QCOMPARE(Settings::instance().programs, (QStringList{program, program}));
        QCOMPARE(page.list()->count(), 2);
        // A row shows the program's file name, the newest row becomes current, and the list's tool
        // tip holds the current program's full path.
        QCOMPARE(page.list()->item(1)->text(), "recorder");
        QCOMPARE(page.list()->currentRow(), 1);
        QCOMPARE(page.list()->toolTip(), program);
        QVERIFY(m_win->act("mi_prgrun")->isEnabled());
        {
            BoxAnswerer boxes;
            boxes.push(MsgBox::Yes);
            // After Yes confirms the deletion of the current row 1, the other copy stays and row 0
            // becomes current.
            page.mi_prgdelExecute();
            QCOMPARE(boxes.requests.size(), 1);
            QCOMPARE(boxes.requests[0].text, "Biztosan törölni kívánod a következő program hivatkozását a listából?\r\nrecorder");
        }
        QCOMPARE(Settings::instance().programs, QStringList{program});
        QCOMPARE(page.list()->currentRow(), 0);
        {
            BoxAnswerer boxes;
            // The box returns these switches. The clipboard is cleared so it cannot supply a
            // proposal.
            boxes.push(MsgBox::Ok, R"(-a "b c" $HOME;rm)");
            QApplication::clipboard()->clear();
            QVERIFY(page.mi_prgrunExecute(HelpfulProgramsPage::Start::WithSwitches));
            QCOMPARE(boxes.requests.size(), 1);
            QCOMPARE(boxes.requests[0].title, "recorder paraméteres indítása");
        }
        QVERIFY(waitUntil([&] { return readFile(out).count('\n') >= 4; }, 10000));
        // Three arguments arrive: "b c" stays one, and "$HOME;rm" is passed literally, so no shell
        // took part.
        QCOMPARE(QString::fromUtf8(readFile(out)), "3\n-a\nb c\n$HOME;rm\n");
        // The first entry points to a missing program. With the box answered No, the run fails,
        // the missing entry is dropped from the stored list, and the remaining program is current.
        Settings::instance().programs = {dir.filePath("gone"), program};
        page.reload();
        page.list()->setCurrentRow(0);
        {
            BoxAnswerer boxes;
            boxes.push(MsgBox::No);
            QVERIFY(!page.mi_prgrunExecute());
            QVERIFY(boxes.requests[0].text.startsWith("Nem található a program a következő, megadott elérési úton:\r\n"
                                                       + dir.filePath("gone")));
        }
        QCOMPARE(Settings::instance().programs, QStringList{program});
        QCOMPARE(page.list()->currentRow(), 0);
        stopWindow();
    }

    // The favourite web addresses beside the helpful programs: a new address
    // (blanks removed) is added once, changed, opened and removed with the
    // question; the page sits on the left panel.
    void favouriteWebAddresses()
    {
        startWindow();
        Settings::instance().links = {"http://a.hu"};
        FavouriteLinksList &fav = m_win->favouriteLinks();
        fav.reload();
        QVERIFY(fav.parentWidget() && fav.parentWidget()->objectName() == "tb_helpfuls");
        // The delete action starts disabled after reload.
        QVERIFY(!m_win->act("mi_linkdel")->isEnabled());
        {
            BoxAnswerer boxes;
            // The typed address has leading blanks, which are removed before it is stored.
            boxes.push(MsgBox::Ok, "   www.b.hu");
            fav.mi_linknewExecute();
            QCOMPARE(boxes.requests.size(), 1);
            QCOMPARE(boxes.requests[0].title, "Új webcím felvétele");
            QCOMPARE(boxes.requests[0].text,
                     "Kérem a honlap címét:\r\n(Nem kötelező a \"http://\" és a \"www.\" előtag)");
        }
        // Adding an address that is already stored adds no second copy. Afterwards row 0 is
        // current and deletion is enabled.
        fav.mi_linknewExecute("http://a.hu");
        QCOMPARE(Settings::instance().links, (QStringList{"http://a.hu", "www.b.hu"}));
        QCOMPARE(fav.list()->currentRow(), 0);
        QVERIFY(m_win->act("mi_linkdel")->isEnabled());
        QStringList opened;
        // openAddress is a replaceable function. It is swapped to record the address instead of
        // opening it, then restored so later use is unaffected.
        auto keep = fav.openAddress;
        fav.openAddress = [&](const QString &a) { opened << a; };
        fav.list()->setCurrentRow(1);
        fav.mi_linkopenExecute();
        QCOMPARE(opened, QStringList{"www.b.hu"});
        fav.openAddress = keep;
        {
            BoxAnswerer boxes;
            boxes.push(MsgBox::Ok, "https://b.hu");
            // Modifying replaces the address in the current row, which is row 1 here.
            fav.mi_linkmodifyExecute();
        }
        QCOMPARE(Settings::instance().links, (QStringList{"http://a.hu", "https://b.hu"}));
        {
            BoxAnswerer boxes;
            boxes.push(MsgBox::Yes);
            fav.mi_linkdelExecute();
            QCOMPARE(boxes.requests[0].text, "Biztosan törölni kívánod a következő hivatkozást a listából?\r\nhttps://b.hu");
        }
        QCOMPARE(Settings::instance().links, QStringList{"http://a.hu"});
        QCOMPARE(fav.list()->currentRow(), 0);
        stopWindow();
    }
};

// QTEST_MAIN is used here because these tests open windows, menus and list widgets.
QTEST_MAIN(TstRun)
#include "tst_run.moc"
