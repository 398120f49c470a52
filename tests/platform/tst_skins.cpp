/*
 * Tests the skin loader: finding the program's skin archive in a program folder, unpacking
 * archives into a cache folder, rewriting url() references in style sheets and loading the
 * combined sheet. Helpers build ZIP archives with libzip, either from literal entry lists or from
 * a folder on disk. Another helper lists every entry below a folder, so a test can compare a whole
 * tree before and after a call. Most tests lay out a temporary program folder with
 * Skins/App_Skins.zip and Skins/Wisp_WISPBLUE.zip. They then call Skins::present, extract,
 * loadArchive or loadStyleSheet and check the returned sheet, the files on disk and the number of
 * log lines. A global warning list is filled by a message handler that the last test installs only
 * while the sheet is applied to a window.
 */
#include "platform/skins.h"
#include "varnel/safefile.h"
#include "tests/support/hostilefiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <zip.h>

#include <sys/stat.h>

#include <list>

using namespace kalamo;

namespace {

// One archive member: its stored name byte for byte, its contents, and whether it is marked as a
// Unix symbolic link, in which case the contents are the link target.
struct Entry
{
    QByteArray name;
    QByteArray data;
    bool symlink = false;
};

// Writes a ZIP archive with exactly the given entry names.
bool makeZip(const QString &path, const QList<Entry> &entries)
{
    // The parent folder is made first because zip_open with ZIP_CREATE does not create missing
    // folders; the result is ignored, and any failure shows up as a null handle below.
    QDir().mkpath(QFileInfo(path).path());
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return false;
    std::list<QByteArray> keep; // the buffers must live until zip_close
    for (const Entry &e : entries) {
        keep.push_back(e.data);
        // Passing 0 as the free flag tells libzip not to free the buffer, so the bytes stay owned
        // by the keep list.
        zip_source_t *src = zip_source_buffer(za, keep.back().constData(), keep.back().size(), 0);
        const zip_int64_t idx = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_UTF_8);
        // On failure the source does not yet belong to the archive, so it is freed here, and
        // zip_discard drops the whole archive without writing a partial file.
        if (idx < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
        // The upper 16 bits of the external attributes hold the Unix mode; S_IFLNK with 0777 marks
        // the entry as a symbolic link whose target is the entry's data.
        if (e.symlink)
            zip_file_set_external_attributes(za, idx, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    // libzip writes the entries only at zip_close, so read or write errors surface here and not at
    // zip_file_add.
    return zip_close(za) == 0;
}

// Adds every file of a folder to an archive, as the build does for the skins.
bool zipFolder(const QString &folder, const QString &zipPath)
{
    // Entry names are paths relative to the folder with forward slashes, so folder/images/x.png is
    // stored as images/x.png; any file that cannot be opened makes the function return false
    // before an archive is written.
    QList<Entry> entries;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        entries << Entry{QDir(folder).relativeFilePath(p).toUtf8(), f.readAll()};
    }
    return makeZip(zipPath, entries);
}

// Lists every entry below dir as sorted relative paths, including hidden entries, folders and
// links. For example, a single file cache/s/img/tab.png yields cache, cache/s, cache/s/img and the
// file itself. A symbolic link is listed but not entered, because FollowSymlinks is not set.
QStringList filesBelow(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Filled by collectWarnings while it is the installed Qt message handler; the test clears it
// before installing.
QStringList g_warnings;
// Keeps warnings, criticals and fatals that mention stylesheet in any letter case and drops debug
// and info output, so unrelated messages do not fail the check.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    // Qt reports a sheet it cannot read as "Could not parse ... stylesheet".
    if (type != QtDebugMsg && type != QtInfoMsg && msg.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
        g_warnings << msg;
}

} // namespace

class TstSkins : public QObject
{
    Q_OBJECT
private slots:
    // Only the program's own archive decides the result: the general Wisp skin alone is not
    // enough, and an extra general skin beside the program one does no harm.
    void startupCheck_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("ok");
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("only the general skin") << QStringList{"Skins/Wisp_WISPBLUE.zip"} << false;
        QTest::newRow("program skin") << QStringList{"Skins/App_Skins.zip"} << true;
        QTest::newRow("both") << QStringList{"Skins/App_Skins.zip", "Skins/Wisp_WISPBLUE.zip"} << true;
    }
    void startupCheck()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, ok);
        QTemporaryDir prog;
        // Each named archive is a valid one-entry ZIP, so the result depends only on which names
        // exist.
        for (const QString &f : files)
            QVERIFY(makeZip(prog.filePath(f), {{"a.qss", "QWidget{}"}}));
        QCOMPARE(Skins::present(prog.path()), ok);
    }

    // A folder carrying the archive's name does not count; present needs a file at
    // Skins/App_Skins.zip.
    void startupCheckNeedsAFile()
    {
        QTemporaryDir prog;
        QVERIFY(QDir().mkpath(prog.filePath(QStringLiteral("Skins/App_Skins.zip"))));
        QVERIFY(!Skins::present(prog.path()));
    }

    // Of the seven entries, only skin.qss and img/tab.png may land in the destination. The
    // parent-relative, absolute, backslash, climbing and symbolic-link entries are each refused
    // with one log line, five in all. Extraction as a whole still reports success.
    void hostileEntriesAreSkipped()
    {
        QTemporaryDir tmp;
        const QString zip = tmp.filePath(QStringLiteral("s.zip"));
        QVERIFY(makeZip(zip, {{"skin.qss", "QWidget { color: red; }"},
                              {"img/tab.png", "PNG"},
                              {"../evil.txt", "x"},
                              {"/tmp/abs-evil.txt", "x"},
                              {"img\\back.txt", "x"},
                              {"img/../../evil2.txt", "x"},
                              {"link", "/etc/passwd", true}}));
        const QString dest = tmp.filePath(QStringLiteral("cache/s"));
        QStringList log;
        QVERIFY(Skins::extract(zip, dest, &log));
        // The whole temporary tree is compared, so a file written outside cache/s, such as
        // evil.txt or evil2.txt in cache, would show up here.
        QCOMPARE(filesBelow(tmp.path()),
                 (QStringList{"cache", "cache/s", "cache/s/img", "cache/s/img/tab.png",
                              "cache/s/skin.qss", "s.zip"}));
        // The absolute entry is checked at its literal path, which lies outside the temporary
        // folder.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/abs-evil.txt")));
        QCOMPARE(log.size(), 5);
    }

    void unreadableArchive()
    {
        QTemporaryDir tmp;
        QFile f(tmp.filePath(QStringLiteral("bad.zip")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not an archive");
        f.close();
        QStringList log;
        // A file that is not a ZIP makes extract return false with exactly one log line.
        QVERIFY(!Skins::extract(f.fileName(), tmp.filePath(QStringLiteral("out")), &log));
        QCOMPARE(log.size(), 1);
    }

    void existingDestinationIsNeitherFollowedNorCleared_data()
    {
        QTest::addColumn<QString>("linkAt");   // where the link to the victim folder stands
        QTest::addColumn<bool>("loadsBeside"); // the loader then unpacks into cache/s.1
        // The destination itself is a link, or the cache folder above it is.
        QTest::newRow("link as destination") << "cache/s" << true;
        QTest::newRow("link as cache folder") << "cache" << false;
    }
    // A symbolic link to a victim folder stands either at the destination or at the cache folder
    // above it. Extracting into cache/s must then fail with a log line. loadArchive then unpacks
    // beside the link into cache/s.1 when the link is the destination, or returns an empty sheet
    // when the cache folder itself is the link. In both cases the victim's files, their contents
    // and the link stay as they were.
    void existingDestinationIsNeitherFollowedNorCleared()
    {
        QFETCH(QString, linkAt);
        QFETCH(bool, loadsBeside);
        QTemporaryDir tmp;
        const QString victim = tmp.filePath(QStringLiteral("victim"));
        QVERIFY(QDir().mkpath(victim + QStringLiteral("/s")));
        for (const char *name : {"keep.txt", "s/keep.txt"}) {
            QFile v(victim + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("user data");
        }
        // Makes the link's parent: tmp itself when the link is cache, or cache when the link is
        // cache/s.
        QVERIFY(QDir().mkpath(QFileInfo(tmp.filePath(linkAt)).path()));
        QVERIFY(QFile::link(victim, tmp.filePath(linkAt)));
        const QString zip = tmp.filePath(QStringLiteral("s.zip"));
        // The archive's keep.txt matches a victim file name, so any unpacking through the link
        // would show up as changed contents.
        QVERIFY(makeZip(zip, {{"skin.qss", "QWidget{}"}, {"keep.txt", "overwritten"}}));

        const QStringList before = filesBelow(victim);
        QStringList log;
        QVERIFY(!Skins::extract(zip, tmp.filePath(QStringLiteral("cache/s")), &log));
        QVERIFY(!log.isEmpty());
        // loadArchive takes the cache folder rather than a destination and picks the subfolder
        // itself from the archive's base name, here s, then s.1 when s is taken.
        const QString css = Skins::loadArchive(zip, tmp.filePath(QStringLiteral("cache")), &log);
        QCOMPARE(css, loadsBeside ? QStringLiteral("QWidget{}") : QString());
        QCOMPARE(QFile::exists(tmp.filePath(QStringLiteral("cache/s.1/skin.qss"))), loadsBeside);
        QCOMPARE(filesBelow(victim), before);
        for (const char *name : {"keep.txt", "s/keep.txt"}) {
            QFile v(victim + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(v.open(QIODevice::ReadOnly));
            QCOMPARE(v.readAll(), QByteArray("user data"));
        }
        QVERIFY(QFileInfo(tmp.filePath(linkAt)).isSymLink());
    }

    void cacheLinkInProgramFolderIsLeftAlone()
    {
        // Skins/.cache pointing outside the program folder, at folders named
        // like the archives: starting the program touches none of it.
        QTemporaryDir tmp;
        const QString prog = tmp.filePath(QStringLiteral("prog"));
        const QString outside = tmp.filePath(QStringLiteral("outside"));
        QVERIFY(makeZip(prog + QStringLiteral("/Skins/Wisp_WISPBLUE.zip"),
                        {{"skin.qss", "QToolBar { background-image: url(images/bar.png); }"},
                         {"images/bar.png", "PNG"}}));
        QVERIFY(makeZip(prog + QStringLiteral("/Skins/App_Skins.zip"), {{"app.qss", "QLabel{}"}}));
        for (const char *folder : {"App_Skins", "Wisp_WISPBLUE"}) {
            QVERIFY(QDir().mkpath(outside + QLatin1Char('/') + QLatin1String(folder)));
            QFile f(outside + QLatin1Char('/') + QLatin1String(folder) + QStringLiteral("/mine.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        // The target is relative to prog/Skins, so ../../outside resolves to tmp/outside, which
        // holds folders named like both archives.
        QVERIFY(QFile::link(QStringLiteral("../../outside"), prog + QStringLiteral("/Skins/.cache")));
        const QStringList before = filesBelow(outside);

        QStringList log;
        // The default cache folder must lie outside the program folder and deny read access to
        // group and others, so the planted .cache link plays no part in loading.
        const QString cache = Skins::cacheDir();
        QVERIFY(!cache.isEmpty());
        QVERIFY(!cache.startsWith(prog));
        QCOMPARE(QFileInfo(cache).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        const QString css = Skins::loadStyleSheet(prog, cache, &log);
        QVERIFY2(log.isEmpty(), qPrintable(log.join(QLatin1Char('\n'))));
        QVERIFY(css.contains(QStringLiteral("QToolBar")));
        QCOMPARE(filesBelow(outside), before);
        QVERIFY(QFileInfo(prog + QStringLiteral("/Skins/.cache")).isSymLink());
    }

    // One row for each kind of file that allHostile lists.
    void archiveThatIsNotARegularFile_data()
    {
        QTest::addColumn<int>("kind");
        for (kalamo::test::Hostile h : kalamo::test::allHostile())
            QTest::newRow(kalamo::test::hostileName(h)) << int(h);
    }
    // The general archive is replaced by a file of the given kind, with FileLimit::Archive + 1
    // passed on to makeHostile, while the program archive stays valid. The loader runs in a child
    // process, so a kind that blocks or crashes it fails the test instead of hanging it.
    void archiveThatIsNotARegularFile()
    {
        QFETCH(int, kind);
        QTemporaryDir prog;
        const QString zip = prog.filePath(QStringLiteral("Skins/Wisp_WISPBLUE.zip"));
        QVERIFY(kalamo::test::makeHostile(kalamo::test::Hostile(kind), zip, kalamo::FileLimit::Archive + 1));
        QVERIFY(makeZip(prog.filePath(QStringLiteral("Skins/App_Skins.zip")), {{"app.qss", "QLabel{}"}}));
        QTemporaryDir cache;
        const std::optional<QByteArray> out = kalamo::test::inChildProcess([&] {
            QStringList log;
            const QString css = Skins::loadStyleSheet(prog.path(), cache.path(), &log);
            // The sheet comes first and the log joined by tabs follows after one newline, so the
            // parent can split on newlines; the program sheet here has no newline of its own.
            return css.toUtf8() + '\n' + log.join(QLatin1Char('\t')).toUtf8();
        });
        QVERIFY2(out, "the loader did not return");
        const QList<QByteArray> parts = out->split('\n');
        QCOMPARE(parts.value(0), QByteArray("QLabel{}")); // the program's own part still loads
        // The log must name the path of the refused archive.
        QVERIFY2(parts.value(1).contains(QFile::encodeName(zip)), parts.value(1).constData());
    }

    // With base /r/s and root /r, relative urls are resolved against /r/s and written double
    // quoted; ../s/x.png resolves back to /r/s/x.png and is kept. URL( is written in lower case.
    // Resource paths starting with a colon and absolute paths stay as written. ../../etc/x.png
    // resolves to /etc/x.png, outside /r, so its url is emptied.
    void rewriteUrls_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("bare") << "a { image: url(img/x.png); }" << "a { image: url(\"/r/s/img/x.png\"); }";
        QTest::newRow("double quoted") << "url( \"img/x.png\" )" << "url(\"/r/s/img/x.png\")";
        QTest::newRow("single quoted") << "url('../s/x.png')" << "url(\"/r/s/x.png\")";
        QTest::newRow("upper case") << "URL(x.png)" << "url(\"/r/s/x.png\")";
        QTest::newRow("two on a line") << "url(a.png) url(b.png)"
                                       << "url(\"/r/s/a.png\") url(\"/r/s/b.png\")";
        QTest::newRow("resource kept") << "url(:/icons/x.png)" << "url(:/icons/x.png)";
        QTest::newRow("absolute kept") << "url(/usr/share/x.png)" << "url(/usr/share/x.png)";
        QTest::newRow("escape emptied") << "url(../../etc/x.png)" << "url(\"\")";
        QTest::newRow("no url") << "QWidget { color: #123456; }" << "QWidget { color: #123456; }";
    }
    void rewriteUrls()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(Skins::rewriteUrls(in, QStringLiteral("/r/s"), QStringLiteral("/r")), out);
    }

    // The general skin's rules must come before the program's own, and image urls must point at
    // the images unpacked into a cache subfolder named after each archive.
    void styleSheetOrderAndImages()
    {
        QTemporaryDir prog;
        QVERIFY(makeZip(prog.filePath(QStringLiteral("Skins/Wisp_WISPBLUE.zip")),
                        {{"skin.qss", "QToolBar { background-image: url(images/bar.png); }"},
                         {"images/bar.png", "PNG"}}));
        QVERIFY(makeZip(prog.filePath(QStringLiteral("Skins/App_Skins.zip")),
                        {{"app.qss", "QLabel#pHatter { color: red; }"}}));
        QStringList log;
        QTemporaryDir cacheDir;
        const QString cache = cacheDir.path();
        const QString css = Skins::loadStyleSheet(prog.path(), cache, &log);
        QVERIFY2(log.isEmpty(), qPrintable(log.join(QLatin1Char('\n'))));
        const qsizetype wisp = css.indexOf(QStringLiteral("QToolBar"));
        const qsizetype app = css.indexOf(QStringLiteral("QLabel#pHatter"));
        QVERIFY(wisp >= 0 && app > wisp);
        const QString image = cache + QStringLiteral("/Wisp_WISPBLUE/images/bar.png");
        QVERIFY(css.contains(QStringLiteral("url(\"%1\")").arg(image)));
        QVERIFY(QFile::exists(image));

        // A second load into the same folder makes new folders beside the
        // first ones and leaves those as they were.
        log.clear();
        const QString again = Skins::loadStyleSheet(prog.path(), cache, &log);
        QVERIFY2(log.isEmpty(), qPrintable(log.join(QLatin1Char('\n'))));
        // The second load goes to Wisp_WISPBLUE.1 because the first folder already exists, and the
        // first image stays in place.
        QVERIFY(again.contains(cache + QStringLiteral("/Wisp_WISPBLUE.1/images/bar.png")));
        QVERIFY(QFile::exists(image));

        // Without the general skin the program's own part still loads.
        QFile::remove(prog.filePath(QStringLiteral("Skins/Wisp_WISPBLUE.zip")));
        log.clear();
        const QString only = Skins::loadStyleSheet(prog.path(), cache, &log);
        QVERIFY(only.contains(QStringLiteral("QLabel#pHatter")));
        QVERIFY(!only.contains(QStringLiteral("QToolBar")));
        // The missing general archive gives exactly one log line.
        QCOMPARE(log.size(), 1);
    }

    // Skipped unless the build has laid out the program folder at KALAMO_BIN_DIR. Otherwise the
    // shipped archives must load without log lines, a QMenuBar rule must come before #frmLogo, and
    // the App_Skins images must be unpacked.
    void builtArchivesLoad()
    {
        // The archives the build lays out in the program directory.
        const QString bin = QStringLiteral(KALAMO_BIN_DIR);
        if (!QFile::exists(bin + QStringLiteral("/Skins/App_Skins.zip")))
            QSKIP("the program directory has not been laid out");
        QVERIFY(Skins::present(bin));
        QTemporaryDir cache;
        QStringList log;
        const QString css = Skins::loadStyleSheet(bin, cache.path(), &log);
        QVERIFY2(log.isEmpty(), qPrintable(log.join(QLatin1Char('\n'))));
        QVERIFY(css.contains(QStringLiteral("QMenuBar")));
        QVERIFY(css.indexOf(QStringLiteral("QMenuBar")) < css.indexOf(QStringLiteral("#frmLogo")));
        QVERIFY(QFile::exists(cache.filePath(QStringLiteral("App_Skins/images/start_panel.png"))));
    }

    void shippedSkinsParseAndFindTheirImages()
    {
        // The real skins, packed as the build packs them.
        QTemporaryDir prog;
        const QString src = QStringLiteral(KALAMO_SOURCE_DIR "/data/Skins/");
        QVERIFY(zipFolder(src + QStringLiteral("Wisp_WISPBLUE"),
                          prog.filePath(QStringLiteral("Skins/Wisp_WISPBLUE.zip"))));
        QVERIFY(zipFolder(src + QStringLiteral("App_Skins"),
                          prog.filePath(QStringLiteral("Skins/App_Skins.zip"))));
        QVERIFY(Skins::present(prog.path()));
        QStringList log;
        const QString css = Skins::loadStyleSheet(prog.path(), Skins::cacheDir(), &log);
        QVERIFY2(log.isEmpty(), qPrintable(log.join(QLatin1Char('\n'))));
        QVERIFY(css.contains(QStringLiteral("#frmLogo")));

        // Every image the sheets name exists.
        static const QRegularExpression re(QStringLiteral("url\\(\"([^\"]*)\"\\)"));
        int images = 0;
        // Each url("...") in the loaded sheet, in the double-quoted form the loader writes, must
        // name an existing file, and at least one must match so that an empty sheet cannot pass.
        for (auto it = re.globalMatch(css); it.hasNext();) {
            const QString path = it.next().captured(1);
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
            ++images;
        }
        QVERIFY(images > 0);

        // Qt accepts the sheet on a window with the styled kinds of widgets.
        g_warnings.clear();
        // The handler is in place only while the sheet is applied and the window is built and
        // grabbed; the previous one is restored straight after.
        const QtMessageHandler old = qInstallMessageHandler(collectWarnings);
        qApp->setStyleSheet(css);
        QMainWindow w;
        w.menuBar()->addMenu(QStringLiteral("Fájl"))->addAction(QStringLiteral("Megnyitás"));
        w.addToolBar(QStringLiteral("Eszközök"))->addAction(QStringLiteral("Új"));
        auto *tabs = new QTabWidget;
        auto *page = new QWidget;
        auto *lay = new QVBoxLayout(page);
        lay->addWidget(new QLineEdit(QStringLiteral("szöveg")));
        auto *combo = new QComboBox;
        combo->addItems({QStringLiteral("egy"), QStringLiteral("kettő")});
        lay->addWidget(combo);
        lay->addWidget(new QPushButton(QStringLiteral("Rendben")));
        lay->addWidget(new QPlainTextEdit(QString(QStringLiteral("sor\n")).repeated(200)));
        auto *bar = new QProgressBar;
        bar->setValue(40);
        lay->addWidget(bar);
        tabs->addTab(page, QStringLiteral("index.html"));
        tabs->addTab(new QWidget, QStringLiteral("style.css"));
        w.setCentralWidget(tabs);
        w.statusBar()->showMessage(QStringLiteral("Kész"));
        w.resize(640, 420);
        w.show();
        // grab renders the window, so Qt applies the rules to each styled kind of widget present;
        // sheets it cannot parse are reported as warnings and collected above.
        const QImage shot = w.grab().toImage();
        qInstallMessageHandler(old);
        // The application-wide sheet is cleared so that it does not carry over into other tests.
        qApp->setStyleSheet(QString());
        // When KALAMO_SKIN_SHOT is set, the rendered window is saved to that path for viewing.
        if (qEnvironmentVariableIsSet("KALAMO_SKIN_SHOT"))
            shot.save(qEnvironmentVariable("KALAMO_SKIN_SHOT"));
        QVERIFY(!shot.isNull());
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstSkins)
#include "tst_skins.moc"
