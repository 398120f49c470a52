// The workspace file: what the writer puts in it and what the reader takes
// out, the sections the tools register, the names, and saving that never
// loses the old workspace.
#include "tests/support/testsupport.h"

#include "core/messages.h"
#include "core/names.h"
#include "core/workspace.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Builds a document tab whose caption is the last path part, e.g. "/w/a.html" gives "a.html"; an
// empty path makes an untitled tab that is neither file-backed nor existing.
WorkspaceTab doc(const QString &path, qint64 caret = 0, int high = 0)
{
    WorkspaceTab t;
    t.kind = WorkspaceTab::Document;
    t.path = path;
    t.caption = path.section(QLatin1Char('/'), -1);
    t.fileBacked = !path.isEmpty();
    t.fileExists = !path.isEmpty();
    t.caret = caret;
    t.highlighter = high;
    return t;
}

// Builds a browser tab; busy marks a page that is still loading.
WorkspaceTab browser(const QString &caption, const QString &location, bool busy = false)
{
    WorkspaceTab t;
    t.kind = WorkspaceTab::Browser;
    t.caption = caption;
    t.location = location;
    t.busy = busy;
    return t;
}

// The tests feed text with plain "\n" line ends, while the writer is expected to produce "\r\n",
// so the reader must accept both.
ProfileFile fromText(const QByteArray &text)
{
    ProfileFile f;
    f.document().setText(QString::fromUtf8(text));
    return f;
}

// Returns the whole file as UTF-8 so the written output can be compared exactly, line ends
// included.
QString text(const ProfileFile &f)
{
    return QString::fromUtf8(f.document().toBytes());
}

} // namespace

class TstWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // initTestCase runs once before all tests; if loading fails, no test of this case runs.
        QVERIFY(Messages::load(builtProgramDir()));
    }

    // The expected text shows which tabs are written: not the untitled tab, the missing file or
    // the two browser tabs captioned from loaded texts; the rest are numbered File1 to File4 with
    // no gaps, a browser tab as N=| followed by its caption, or its location while busy, and
    // bookmark 2 at (4, 7) as BX2=4 and BY2=7.
    void fileSectionsAreNumberedWithoutGaps()
    {
        WorkspaceSnapshot s;
        WorkspaceTab missing = doc("/w/gone.html");
        missing.fileExists = false;
        WorkspaceTab bookmarked = doc("/w/b.css", 12, 3);
        bookmarked.bookmarks.insert(2, QPoint(4, 7));
        s.tabs = {doc("/w/a.html", 5, 0),
                  doc(QString()), // untitled
                  missing,
                  browser(egy(EgyHtmlGuide), "file:///help.html"),
                  browser("<" + egy(EgyHtmlCheck) + "> a.html", "file:///check.html"),
                  browser("example.org", "http://example.org/"),
                  browser("betölt", "http://example.org/lassu", true),
                  bookmarked};
        s.active = 2;
        ProfileFile f;
        writeWorkspace(f, s, WorkspaceFlags(), WorkspaceSections());
        const QString t = text(f);
        QCOMPARE(t, QStringLiteral("[File1]\r\nN=/w/a.html\r\nP=5\r\nHigh=0\r\n"
                                   "[File2]\r\nN=|example.org\r\n"
                                   "[File3]\r\nN=|http://example.org/lassu\r\n"
                                   "[File4]\r\nN=/w/b.css\r\nP=12\r\nBX2=4\r\nBY2=7\r\nHigh=3\r\n"
                                   "[Active]\r\nP=2\r\n"));
        // Without the caret and bookmark flags only N and High.
        WorkspaceFlags none;
        // With carets, bookmarks and the active tab turned off, neither P= nor BX keys appear, so
        // even the [Active] entry goes; only N and High stay.
        none.carets = none.bookmarks = none.activeTab = false;
        writeWorkspace(f, s, none, WorkspaceSections());
        QVERIFY(!text(f).contains("P="));
        QVERIFY(!text(f).contains("BX2"));
        QVERIFY(text(f).contains("[File4]\r\nN=/w/b.css\r\nHigh=3\r\n"));
    }

    // Columns: file text, expected file count, first file's caret and highlighter, and the active
    // tab; a missing P gives 0, a missing, non-numeric or out-of-range High (9 or -1) gives 6, a
    // negative or non-numeric active gives 0, and reading stops at the first empty N, so File3 is
    // lost.
    void readingTakesDefaultsAndRanges_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("files");
        QTest::addColumn<qint64>("caret");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("active");
        QTest::newRow("all there") << QByteArray("[File1]\nN=/a\nP=9\nHigh=2\n[Active]\nP=1\n") << 1 << qint64(9) << 2 << 1;
        QTest::newRow("defaults") << QByteArray("[File1]\nN=/a\n") << 1 << qint64(0) << 6 << 0;
        QTest::newRow("high out of range") << QByteArray("[File1]\nN=/a\nHigh=9\n") << 1 << qint64(0) << 6 << 0;
        QTest::newRow("high negative") << QByteArray("[File1]\nN=/a\nHigh=-1\n") << 1 << qint64(0) << 6 << 0;
        QTest::newRow("not numbers") << QByteArray("[File1]\nN=/a\nP=x\nHigh=y\n[Active]\nP=z\n") << 1 << qint64(0) << 6 << 0;
        QTest::newRow("active negative") << QByteArray("[File1]\nN=/a\n[Active]\nP=-3\n") << 1 << qint64(0) << 6 << 0;
        QTest::newRow("stops at the first empty N") << QByteArray("[File1]\nN=/a\n[File2]\nN=\n[File3]\nN=/c\n") << 1 << qint64(0) << 6 << 0;
    }

    void readingTakesDefaultsAndRanges()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, files);
        QFETCH(qint64, caret);
        QFETCH(int, high);
        QFETCH(int, active);
        // Default load options and no registered sections, so only files and the active tab are
        // read.
        const WorkspaceContent c = readWorkspace(fromText(file), WorkspaceLoad(), WorkspaceSections());
        QCOMPARE(c.files.size(), files);
        QCOMPARE(c.files[0].caret, caret);
        QCOMPARE(c.files[0].highlighter, high);
        QCOMPARE(c.active, active);
    }

    // A "|" at the start of N marks a browser entry whose address is the rest; BX4 has no BY4, so
    // only bookmark 3 at (1, 2) survives.
    void browserEntriesAndBookmarksComeBack()
    {
        const WorkspaceContent c = readWorkspace(
            fromText("[File1]\nN=|example.org\n[File2]\nN=/w/a.html\nBX3=1\nBY3=2\nBX4=5\n"), WorkspaceLoad(),
            WorkspaceSections());
        QCOMPARE(c.files.size(), 2);
        QVERIFY(c.files[0].browser);
        QCOMPARE(c.files[0].address, QStringLiteral("example.org"));
        QCOMPARE(c.files[1].path, QStringLiteral("/w/a.html"));
        // Only complete pairs.
        QCOMPARE(c.files[1].bookmarks.size(), 1);
        QCOMPARE(c.files[1].bookmarks.value(3), QPoint(1, 2));
    }

    // Per the expected text, each numbered toolbar gets a [ToolN] section with its dock in W, its
    // position in P, R only for a non-zero row, X and Y when floating, and V for visibility;
    // number 0 is not written, and with activeTab off no [Active] follows.
    void toolbarsWrittenAndRead()
    {
        WorkspaceSnapshot s;
        ToolbarPlace top{1, kDockTop, 206, 0, {}, false, true};
        ToolbarPlace second{7, kDockTop, 0, 1, {}, false, true};
        ToolbarPlace floating{12, QString(), 0, 0, QPoint(5000, 40), true, false};
        ToolbarPlace none{0, kDockTop, 0, 0, {}, false, true}; // unnumbered: not written
        s.toolbars = {top, second, floating, none};
        WorkspaceFlags flags;
        flags.activeTab = false;
        ProfileFile f;
        writeWorkspace(f, s, flags, WorkspaceSections());
        QCOMPARE(text(f), QStringLiteral("[Tool1]\r\nW=TBDockFent\r\nP=206\r\nV=1\r\n"
                                         "[Tool7]\r\nW=TBDockFent\r\nP=0\r\nR=1\r\nV=1\r\n"
                                         "[Tool12]\r\nW=\r\nX=5000\r\nY=40\r\nV=0\r\n"));
        // Read back keyed by toolbar number, so three entries, 1, 7 and 12, and kDockTop reads
        // back as TBDockFent.
        const WorkspaceContent c = readWorkspace(f, WorkspaceLoad(), WorkspaceSections());
        QCOMPARE(c.toolbars.size(), 3);
        QCOMPARE(c.toolbars[7].row, 1);
        QCOMPARE(c.toolbars[1].row, 0);
        QCOMPARE(c.toolbars[1].dock, QStringLiteral("TBDockFent"));
        QCOMPARE(c.toolbars[1].position, 206);
        QVERIFY(c.toolbars[12].floating);
        QCOMPARE(c.toolbars[12].floatingAt, QPoint(5000, 40));
        QVERIFY(!c.toolbars[12].visible);
        // Without the toolbars flag nothing of them is read.
        WorkspaceLoad noBars;
        // Turning off the toolbars flag skips the Tool sections entirely, though they are in the
        // file.
        noBars.flags.toolbars = false;
        QVERIFY(readWorkspace(f, noBars, WorkspaceSections()).toolbars.isEmpty());
    }

    // A 300×30 toolbar on a 1024×768 screen may start at most at x = 1024 - 300 = 724 and y = 768
    // - 30 = 738; negative coordinates become 0, and a point inside stays unchanged.
    void floatingToolbarIsPulledBackOntoTheScreen_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("beyond the right edge") << QPoint(5000, 40) << QPoint(1024 - 300, 40);
        QTest::newRow("beyond the bottom") << QPoint(10, 900) << QPoint(10, 768 - 30);
        QTest::newRow("above and left") << QPoint(-50, -20) << QPoint(0, 0);
        QTest::newRow("inside") << QPoint(100, 100) << QPoint(100, 100);
    }

    void floatingToolbarIsPulledBackOntoTheScreen()
    {
        QFETCH(QPoint, at);
        QFETCH(QPoint, expected);
        QCOMPARE(clampToScreen(at, QSize(300, 30), QRect(0, 0, 1024, 768)), expected);
    }

    // Sections registered in the order Help, Left, Search, ClipBoard are written by their slot,
    // Search between the files and the toolbars and the others after [Active], and read in the
    // same file order; each writes k=v only while windowState is set, which is on by default.
    void registeredSectionsGoInTheirPlace()
    {
        WorkspaceSections sections;
        QStringList readOrder;
        // The read lambda holds readOrder by reference, so the sections must not be used after
        // this function returns.
        auto section = [&](WorkspaceSlot slot, const QString &name) {
            return WorkspaceSection{slot,
                                    [name](ProfileFile &f, const WorkspaceFlags &flags) {
                                        if (flags.windowState)
                                            f.writeString(name, "k", "v");
                                    },
                                    [&readOrder, name](const ProfileFile &f, const WorkspaceLoad &) {
                                        readOrder << name + "=" + f.readString(name, "k");
                                    }};
        };
        // add returns a handle that remove takes later.
        const int help = sections.add(section(WorkspaceSlot::Help, "Help"));
        sections.add(section(WorkspaceSlot::Left, "Left"));
        sections.add(section(WorkspaceSlot::Search, "Search"));
        sections.add(section(WorkspaceSlot::ClipBoard, "ClipBoard"));
        WorkspaceSnapshot s;
        s.tabs = {doc("/w/a.html")};
        s.toolbars = {ToolbarPlace{3, kDockTop, 0, 0, {}, false, true}};
        ProfileFile f;
        writeWorkspace(f, s, WorkspaceFlags(), sections);
        QStringList order;
        for (const QString &line : f.document().lines())
            if (line.startsWith('['))
                order << line;
        QCOMPARE(order, QStringList({"[File1]", "[Search]", "[Tool3]", "[Active]", "[Left]", "[Help]", "[ClipBoard]"}));
        readWorkspace(f, WorkspaceLoad(), sections);
        QCOMPARE(readOrder, QStringList({"Search=v", "Left=v", "Help=v", "ClipBoard=v"}));
        // A part that goes takes its section with it.
        sections.remove(help);
        writeWorkspace(f, s, WorkspaceFlags(), sections);
        QVERIFY(!text(f).contains("[Help]"));
    }

    // With keep off the loaded list replaces the present one unless nothing was loaded; with keep
    // on the loaded items not yet present are appended in their order, e.g. {a, b} and {c, a} give
    // {a, b, c}.
    void keepFlagMerge_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("replace") << QStringList{"a", "b"} << QStringList{"c", "a"} << false << QStringList{"c", "a"};
        QTest::newRow("keep adds the missing") << QStringList{"a", "b"} << QStringList{"c", "a"} << true
                                               << QStringList{"a", "b", "c"};
        QTest::newRow("nothing loaded, replace") << QStringList{"a"} << QStringList{} << false << QStringList{"a"};
        QTest::newRow("nothing loaded, keep") << QStringList{"a"} << QStringList{} << true << QStringList{"a"};
    }

    void keepFlagMerge()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, loaded);
        QFETCH(bool, keep);
        QFETCH(QStringList, expected);
        QCOMPARE(mergeLoadedList(present, loaded, keep), expected);
    }

    // lstspc0 is refused when typed, with or without an old name, but the start-up display name
    // saves as lstspc0, and so does lstspc0 when the old name was the start-up display name; a
    // dot, a slash or an empty name is invalid. An empty savedAs means no file may be written.
    void namesAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("savedAs");
        using R = WorkspaceStore::SaveResult;
        QTest::newRow("plain") << "munka" << "" << int(R::Saved) << "munka";
        QTest::newRow("accented, blanks") << "Első munka" << "" << int(R::Saved) << "Első munka";
        QTest::newRow("reserved name typed") << "lstspc0" << "munka" << int(R::ReservedName) << "";
        QTest::newRow("reserved name, no old") << "lstspc0" << "" << int(R::ReservedName) << "";
        QTest::newRow("start-up display name") << WorkspaceStore::startupDisplayName() << "" << int(R::Saved) << "lstspc0";
        QTest::newRow("start-up saved again") << "lstspc0" << WorkspaceStore::startupDisplayName() << int(R::Saved)
                                              << "lstspc0";
        QTest::newRow("a dot") << "munka.spc" << "" << int(R::InvalidName) << "";
        QTest::newRow("a slash") << "a/b" << "" << int(R::InvalidName) << "";
        QTest::newRow("empty") << "" << "" << int(R::InvalidName) << "";
    }

    // With no question callback, a refused name must leave the folder without any file at all.
    void namesAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, oldName);
        QFETCH(int, result);
        QFETCH(QString, savedAs);
        QTemporaryDir dir;
        const WorkspaceStore store(dir.path());
        ProfileFile content = fromText("[File1]\nN=/a\n");
        QCOMPARE(int(store.save(name, oldName, content, nullptr)), result);
        if (!savedAs.isEmpty())
            QVERIFY(QFile::exists(store.fileOf(savedAs)));
        else
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }

    // A save under a new name writes the new file first and removes the old one after it, except
    // the start-up file, which stays; a name already in use asks once, and a "no" gives Kept with
    // nothing moved.
    void savingUnderANewNameMovesTheWorkspace()
    {
        QTemporaryDir dir;
        const WorkspaceStore store(dir.path());
        ProfileFile content = fromText("[File1]\nN=/a\n");
        using R = WorkspaceStore::SaveResult;
        QCOMPARE(store.save("regi", "", content, nullptr), R::Saved);
        QCOMPARE(store.save(WorkspaceStore::startupDisplayName(), "", content, nullptr), R::Saved);
        // Moved: the new file, and the old one gone only after it.
        QCOMPARE(store.save("uj", "regi", content, nullptr), R::Saved);
        QVERIFY(QFile::exists(store.fileOf("uj")));
        QVERIFY(!QFile::exists(store.fileOf("regi")));
        // From the start-up workspace to a name: the start-up file stays.
        QCOMPARE(store.save("masik", "lstspc0", content, nullptr), R::Saved);
        QVERIFY(QFile::exists(store.fileOf("lstspc0")));
        QCOMPARE(store.names(), QStringList({"lstspc0", "masik", "uj"}));
        // Another workspace of that name: asked, and kept on "keep".
        int asked = 0;
        // The callback answers false, meaning the existing masik is not overwritten, so uj must
        // still exist.
        QCOMPARE(store.save("masik", "uj", content, [&](const QString &) { ++asked; return false; }), R::Kept);
        QCOMPARE(asked, 1);
        QVERIFY(QFile::exists(store.fileOf("uj")));
        // Its own name again: no question.
        QCOMPARE(store.save("uj", "uj", content, [&](const QString &) { ++asked; return false; }), R::Saved);
        QCOMPARE(asked, 1);
    }

    // A write that fails must return WriteFailed with an error text and leave the old file byte
    // for byte; a store whose folder is missing returns NoFolder.
    void aFailedWriteKeepsBothFiles()
    {
        QTemporaryDir dir;
        const WorkspaceStore store(dir.path());
        ProfileFile content = fromText("[File1]\nN=/a\n");
        using R = WorkspaceStore::SaveResult;
        QCOMPARE(store.save("regi", "", content, nullptr), R::Saved);
        const QByteArray old = readFile(store.fileOf("regi"));
        // The new name is taken by a folder: the write fails, the old workspace stays.
        QVERIFY(QDir().mkpath(store.fileOf("uj")));
        QString error;
        QCOMPARE(store.save("uj", "regi", content, [](const QString &) { return true; }, &error), R::WriteFailed);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(store.fileOf("regi")), old);
        // No Spaces folder: nothing written.
        const WorkspaceStore missing(dir.path() + "/nincs");
        QCOMPARE(missing.save("x", "", content, nullptr), R::NoFolder);
    }

    // An address history of fewer than two entries is not written; two are written as A0 and A1
    // under [WebAddress].
    void addressHistoryOnlyWithTwoOrMore_data()
    {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("written");
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("one address is not saved") << QStringList{"http://a.hu/"} << "";
        QTest::newRow("two are") << QStringList{"http://a.hu/", "http://b.hu/"}
                                 << "[WebAddress]\r\nA0=http://a.hu/\r\nA1=http://b.hu/\r\n";
    }

    void addressHistoryOnlyWithTwoOrMore()
    {
        QFETCH(QStringList, history);
        QFETCH(QString, written);
        QStringList loaded;
        WorkspaceSections sections;
        // The section reads the history and stores what was loaded through lambdas that hold both
        // lists by reference.
        sections.add(webAddressSection([&] { return history; }, [&](const QStringList &l) { loaded = l; }));
        ProfileFile f;
        writeWorkspace(f, WorkspaceSnapshot(), WorkspaceFlags(), sections);
        // An empty snapshot still writes [Active] with P=0, which the regex strips so that only
        // the address part is compared.
        QCOMPARE(text(f).remove(QRegularExpression("\\[Active\\]\r\nP=0\r\n")), written);
        readWorkspace(f, WorkspaceLoad(), sections);
        // When nothing was written, nothing is loaded, so loaded stays empty.
        QCOMPARE(loaded, written.isEmpty() ? QStringList() : history);
        // Without the visited-addresses flag: neither written nor read.
        WorkspaceFlags none;
        // With visited off, the section is neither written nor read.
        none.visited = false;
        writeWorkspace(f, WorkspaceSnapshot(), none, sections);
        QVERIFY(!text(f).contains("WebAddress"));
    }

    void contentsListTheTabs()
    {
        // The list holds the N of each File section up to the first empty one, browser entries
        // without their bar, so /w/d after the empty File3 is not listed.
        QCOMPARE(workspaceContents(fromText("[File1]\nN=/w/a.html\nP=3\n[File2]\nN=|example.org\n[File3]\nN=\n[File4]\nN=/w/d\n")),
                 QStringList({"/w/a.html", "example.org"}));
        // A file with no File sections lists nothing.
        QVERIFY(workspaceContents(fromText("[Active]\nP=1\n")).isEmpty());
    }

    void openOnlyTheCurrentLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("an existing file") << "@file" << int(ContentsLineTarget::File) << "@file";
        QTest::newRow("a missing file") << "/nincs/ilyen.html" << int(ContentsLineTarget::MissingFile)
                                        << "/nincs/ilyen.html";
        QTest::newRow("a host") << "example.org" << int(ContentsLineTarget::Address) << "http://example.org";
        QTest::newRow("an address") << "https://example.org/a b" << int(ContentsLineTarget::Address)
                                    << "https://example.org/a b";
        QTest::newRow("another system's path") << "C:\\lapok\\a.html" << int(ContentsLineTarget::MissingFile)
                                               << "C:\\lapok\\a.html";
        QTest::newRow("empty") << "  " << int(ContentsLineTarget::None) << "";
    }

    void openOnlyTheCurrentLine()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QString, target);
        QTemporaryDir dir;
        const QString file = dir.path() + "/lap.html";
        QVERIFY(writeFile(file, "x"));
        line.replace("@file", file);
        target.replace("@file", file);
        const ContentsLineTarget t = contentsLineTarget(line);
        QCOMPARE(int(t.kind), kind);
        QCOMPARE(t.target, target);
    }

    // The document's folder with a trailing slash; for an untitled document the folder passed in,
    // plus a slash; a selected path with a folder wins, with backslashes turned into slashes; a
    // selection without a folder gives an empty result.
    void workingFolderOfTheDocument_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("folder");
        QTest::newRow("the file's folder") << "/w/site/a.html" << "" << "/w/site/";
        QTest::newRow("untitled: the web sites") << "" << "" << "/prog/Projects/";
        QTest::newRow("a selected path") << "/w/site/a.html" << "/w/other/kep.png" << "/w/other/";
        QTest::newRow("a selected path of another system") << "" << "lapok\\kepek\\a.png" << "lapok/kepek/";
        QTest::newRow("a selection without a folder") << "/w/site/a.html" << "kep.png" << "";
    }

    void workingFolderOfTheDocument()
    {
        QFETCH(QString, document);
        QFETCH(QString, selection);
        QFETCH(QString, folder);
        QCOMPARE(workingFolder(document, selection, "/prog/Projects"), folder);
    }

    // The start-up display name maps to the lstspc0 entry and its .spc file; removeEntry refuses
    // the start-up entry, an unknown name and a name containing "../", and removes only munka.
    void loadPanelEntries()
    {
        QTemporaryDir dir;
        const WorkspaceStore store(dir.path());
        ProfileFile content = fromText("[File1]\nN=/a\n");
        QCOMPARE(store.save("munka", "", content, nullptr), WorkspaceStore::SaveResult::Saved);
        QCOMPARE(store.save(WorkspaceStore::startupDisplayName(), "", content, nullptr), WorkspaceStore::SaveResult::Saved);
        const QString startup = WorkspaceStore::startupDisplayName();
        QCOMPARE(WorkspaceStore::nameOfEntry(startup), QStringLiteral("lstspc0"));
        QCOMPARE(store.fileOfEntry(startup), dir.path() + "/lstspc0.spc");
        QCOMPARE(store.fileOfEntry("munka"), dir.path() + "/munka.spc");
        // The start-up workspace's entry names no file that could be deleted.
        QVERIFY(!store.removeEntry(startup));
        QVERIFY(QFile::exists(dir.path() + "/lstspc0.spc"));
        QVERIFY(!store.removeEntry("nincs"));
        QVERIFY(!store.removeEntry("../munka"));
        QVERIFY(store.removeEntry("munka"));
        QCOMPARE(store.names(), QStringList({"lstspc0"}));
    }
};

// QTEST_MAIN runs every private slot of TstWorkspace; the moc include is needed for the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TstWorkspace)
#include "tst_workspace.moc"
