// Saving through the main window: Save as names and questions, read-only
// files, and writes that fail (immutable folder, full disk, killed process).
#include "core/doceditor.h"
#include "core/docfile.h"
#include "core/docscintilla.h"
#include "app/doctabwidget.h"
#include "core/filechooser.h"
#include "app/mainwindow.h"
#include "core/settings.h"
#include "tests/support/fulldisk.h"
#include "tests/support/mainwindowtest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// The chooser answers each request with the next name and filter.
struct ChooserScript
{
    // Answers are used front first, one per chooser request; once the queue is empty the chooser
    // returns nullopt, which the code under test receives as no choice made.
    QList<FileChoice> answers;
    // Every request is recorded, even one answered with nullopt, so a test can check the filters,
    // filter index and proposed name the dialog was offered.
    QList<FileChooserRequest> seen;
    void install()
    {
        // The lambda captures this, so the script must keep its address for as long as it is
        // installed; a member of the test object does, and init reinstalls it after each reset.
        setFileChooser([this](const FileChooserRequest &r) -> std::optional<FileChoice> {
            seen << r;
            if (answers.isEmpty())
                return std::nullopt;
            // takeFirst lets a single saveAs that opens the dialog twice get two different
            // answers, as saveAsOntoAnOpenDocument relies on.
            return answers.takeFirst();
        });
    }
};

bool runQuiet(const QString &program, const QStringList &args)
{
    // True only if the program started, finished within 20 s, exited normally and returned 0. A
    // missing program fails waitForFinished, so callers can treat false as "not available" and
    // skip.
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Child part of the killed-save test: saves two different contents in turn
// for ever, through the same path as the editor's Save.
int saveLoop(const QString &path)
{
    // A bare editor with no main window, saved through saveEditorDocument, so the child does the
    // same write as the editor's Save without building the whole UI.
    QsciScintilla ed;
    // a is 3 << 20 = 3,145,728 bytes of 'a' and b is "b\n" repeated 1,048,576 times, 2,097,152
    // bytes. Their sizes and bytes differ, so a file that is partly one and partly the other, or
    // cut short, equals neither.
    const QByteArray a(3 << 20, 'a');
    const QByteArray b = QByteArray("b\n").repeated(1 << 20);
    DocFormat fmt;
    fmt.eol = DocEol::Lf;
    // Even rounds write a and odd rounds write b. The loop has no exit on success; only a failed
    // save (return 2) or the parent's SIGKILL ends it.
    for (int i = 0;; ++i) {
        putIntoEditor(&ed, i % 2 ? b : a, DocEol::Lf);
        if (!saveEditorDocument(&ed, fmt, path))
            return 2;
        // "ready" is printed once, after the second save, when the file has been rewritten with
        // both contents. The parent's waitForReadyRead waits for it, and fflush is needed so that
        // it arrives while the loop keeps running.
        if (i == 1) {
            fputs("ready\n", stdout);
            fflush(stdout);
        }
    }
}

} // namespace

// Each test gets a new main window from MainWindowTest and a file chooser driven by m_chooser;
// message boxes are answered by a BoxAnswerer created inside the test.
class TstSave : public MainWindowTest
{
    Q_OBJECT

    ChooserScript m_chooser;

    int openFile(const QString &rel, const QByteArray &bytes)
    {
        // Returns -1 if the file could not be written, otherwise UjBetolt's result.
        // saveAsOntoAnOpenDocument shows that result is the tab index, 0 for the first document.
        const QString path = m_dir->file(rel);
        if (!writeFile(path, bytes))
            return -1;
        return m_win->documents().UjBetolt(path, ' ');
    }

private slots:
    void init()
    {
        // The window is started first, then the chooser is reset and reinstalled, so answers and
        // requests left over from the previous test cannot leak into this one.
        startWindow();
        m_chooser = ChooserScript();
        m_chooser.install();
    }
    void cleanup()
    {
        stopWindow();
    }

    void saveAsNameRule_data()
    {
        // Columns: the name typed in the dialog, the 1-based filter index chosen, the name
        // expected on disk and the expected kindCode.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("kind");
        // Only the last dot of the typed name counts: a.b.html is saved as a.html. The next row
        // shows that dots in a folder name are kept.
        QTest::newRow("dots") << "a.b.html" << 1 << "a.html" << int(KindHtml);
        QTest::newRow("dotted folder") << "my.site/a.b.html" << 1 << "my.site/a.html" << int(KindHtml);
        // With no extension typed, the chosen filter supplies one: 9 gives .txt, 2 gives .htm and
        // 8 gives .tbl, while 10 adds nothing.
        QTest::newRow("txt filter") << "page" << 9 << "page.txt" << int(KindNone);
        QTest::newRow("htm filter") << "page" << 2 << "page.htm" << int(KindHtml);
        // A typed extension beats the chosen HTML filter and keeps its case, yet it still sets the
        // kind to CSS.
        QTest::newRow("typed wins") << "style.CSS" << 1 << "style.CSS" << int(KindCss);
        QTest::newRow("tbl") << "t" << 8 << "t.tbl" << int(KindOther);
        QTest::newRow("all files") << "README" << 10 << "README" << int(KindNone);
    }
    void saveAsNameRule()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, saved);
        QFETCH(int, kind);
        // Made for the "dotted folder" row, whose target lies inside Projects/my.site.
        QVERIFY(QDir().mkpath(m_dir->file("Projects/my.site")));
        m_win->documents().UjBetolt(QString(), 'h');
        // The text is taken before saving so the file can be compared with the document byte for
        // byte.
        const QByteArray text = m_win->documents().active()->bytes();
        m_chooser.answers << FileChoice{{m_dir->file("Projects/" + typed)}, filter};
        QVERIFY(m_win->documents().saveAs(m_win->documents().active()));
        const QString path = m_dir->file("Projects/" + saved);
        QCOMPARE(readFile(path), text);
        DocEditor *ed = m_win->documents().active();
        QCOMPARE(ed->identity(), path);
        QVERIFY(ed->fileBacked());
        QVERIFY(!ed->docModified());
        QCOMPARE(ed->kindCode(), kind);
        // The caption is the lower-cased file name, so the "typed wins" row expects "style.css"
        // for style.CSS.
        QCOMPARE(m_win->documents().caption(0), QFileInfo(saved).fileName().toLower());
        // A successful Save as puts the new path at the head of the recent-files list.
        QCOMPARE(Settings::instance().recentFiles.value(0), path);
        // The dialog was offered the HTML filter and the untitled name.
        QCOMPARE(m_chooser.seen[0].filterIndex, 1);
        QCOMPARE(m_chooser.seen[0].proposedName, QString::fromUtf8("Névtelen 1"));
        // filters is indexed from 0: filters[1] is the .htm entry, which the "htm filter" row
        // selects with index 2.
        QCOMPARE(m_chooser.seen[0].filters.size(), 10);
        QVERIFY(m_chooser.seen[0].filters[1].startsWith(QString::fromUtf8("Win 3.1-es webállomány (.htm)")));
    }

    void saveOfUntitledGoesToSaveAs()
    {
        // An untitled document, so the first Save has no path and must go through the chooser.
        m_win->documents().UjBetolt(QString(), 't');
        m_win->documents().active()->insert("x");
        m_chooser.answers << FileChoice{{m_dir->file("Projects/n.txt")}, 9};
        QVERIFY(m_win->documents().saveActive());
        QCOMPARE(readFile(m_dir->file("Projects/n.txt")), QByteArray("x"));
        // From now on Save writes without asking.
        m_win->documents().active()->insert("y");
        QVERIFY(m_win->documents().saveActive());
        // One request in total proves the second Save did not open the dialog.
        QCOMPARE(m_chooser.seen.size(), 1);
        // Each insert lands before the existing text, so "y" followed by "x" gives "yx".
        QCOMPARE(readFile(m_dir->file("Projects/n.txt")), QByteArray("yx"));
    }

    void saveAsOverExistingFileAsks()
    {
        const QString target = m_dir->file("Projects/old.html");
        QVERIFY(writeFile(target, "keep me"));
        m_win->documents().UjBetolt(QString(), 'h');
        BoxAnswerer boxes;
        // Yes keeps the old file: saveAs returns false, nothing is written and the document stays
        // untitled.
        boxes.push(MsgBox::Yes); // keep the existing file
        m_chooser.answers << FileChoice{{target}, 1};
        // The chooser answer queued above is used up by this attempt, so the second attempt needs
        // a fresh one.
        QVERIFY(!m_win->documents().saveAs(m_win->documents().active()));
        QCOMPARE(readFile(target), QByteArray("keep me"));
        QVERIFY(!m_win->documents().active()->fileBacked());
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Warning);
        boxes.push(MsgBox::No); // overwrite
        m_chooser.answers << FileChoice{{target}, 1};
        QVERIFY(m_win->documents().saveAs(m_win->documents().active()));
        // An untitled document of kind 'h' starts with "<!DOCTYPE", so this shows the overwrite
        // happened.
        QVERIFY(readFile(target).startsWith("<!DOCTYPE"));
    }

    void saveAsOntoAnOpenDocument()
    {
        const int other = openFile("Projects/open.html", "open");
        QCOMPARE(other, 0);
        // The untitled document opens as tab 1, after the open file in tab 0.
        m_win->documents().UjBetolt(QString(), 'h');
        BoxAnswerer boxes;
        // No: nothing saved, back on the tab the command started from.
        boxes.push(MsgBox::No);
        m_chooser.answers << FileChoice{{m_dir->file("Projects/open.html")}, 1};
        // Choosing the name of a file that is already open asks first; No cancels and returns to
        // the tab where the command started.
        QVERIFY(!m_win->documents().saveAs(m_win->documents().active()));
        QCOMPARE(readFile(m_dir->file("Projects/open.html")), QByteArray("open"));
        QCOMPARE(m_win->tabs()->currentIndex(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(
            QString::fromUtf8("Ez a nevű állomány már meg van nyitva a HTML-Kalamoban!\r\n")));
        // Yes: the dialog comes again.
        boxes.push(MsgBox::Yes);
        // After Yes the dialog opens again: the first queued answer repeats the clash and is
        // answered by the Yes, and the second answer gives a free name.
        m_chooser.answers << FileChoice{{m_dir->file("Projects/open.html")}, 1}
                          << FileChoice{{m_dir->file("Projects/other.html")}, 1};
        QVERIFY(m_win->documents().saveAs(m_win->documents().active()));
        QCOMPARE(readFile(m_dir->file("Projects/open.html")), QByteArray("open"));
        QVERIFY(QFileInfo::exists(m_dir->file("Projects/other.html")));
        QCOMPARE(m_win->documents().active()->identity(), m_dir->file("Projects/other.html"));
    }

    void readOnlyFileAsksAndRestoresPermissions()
    {
        openFile("Projects/ro.html", "old");
        const QString path = m_dir->file("Projects/ro.html");
        const QFile::Permissions ro = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        // The "user" bits describe the current user (root may write anything).
        const auto modeBits = [](QFile::Permissions p) { return int(p) & 0x7077; };
        QVERIFY(QFile::setPermissions(path, ro));
        m_win->documents().active()->insert("new ");
        BoxAnswerer boxes;
        boxes.push(MsgBox::No);
        // No refuses the write: the file keeps "old" and the document stays modified.
        QVERIFY(!m_win->documents().saveActive());
        QCOMPARE(readFile(path), QByteArray("old"));
        QVERIFY(m_win->documents().active()->docModified());
        QVERIFY(boxes.requests[0].text.startsWith(QString::fromUtf8("Az állomány írásvédett")));
        boxes.push(MsgBox::Yes);
        // Yes writes anyway; the following check shows the read-only mode is put back afterwards.
        QVERIFY(m_win->documents().saveActive());
        QCOMPARE(readFile(path), QByteArray("new old"));
        QCOMPARE(modeBits(QFile::permissions(path)), int(ro));
        QVERIFY(!m_win->documents().active()->docModified());
        // No " *" marker after a successful save, unlike the failed full-disk save below.
        QCOMPARE(m_win->documents().caption(0), QString("ro.html"));
    }

    void readOnlyDocumentIsMadeWritableBySave()
    {
        openFile("Projects/r.txt", "x");
        m_win->documents().active()->insert("y");
        m_win->documents().active()->setReadOnly(true);
        QVERIFY(m_win->documents().saveActive());
        // Saving clears the editor's read-only flag as well as writing the text.
        QVERIFY(!m_win->documents().active()->isReadOnly());
        QCOMPARE(readFile(m_dir->file("Projects/r.txt")), QByteArray("yx"));
    }

    void textTheEncodingCannotHoldIsNotSaved()
    {
        // The meta tag declares windows-1250, so the file is encoded that way and the CJK
        // characters inserted below have no encoding in it.
        const QByteArray latin = "<meta charset=\"windows-1250\">\n\xE1rv\xEDz\n";
        openFile("Projects/l.html", latin);
        m_win->documents().active()->insert(QString::fromUtf8("日本"));
        BoxAnswerer boxes;
        QVERIFY(!m_win->documents().saveActive());
        QCOMPARE(boxes.requests.size(), 1);
        // The refusal is a single Critical box; the file is left untouched and the text stays
        // unsaved.
        QCOMPARE(boxes.requests[0].kind, MsgBox::Critical);
        QCOMPARE(readFile(m_dir->file("Projects/l.html")), latin);
        QVERIFY(m_win->documents().active()->docModified());
    }

    void savingProgramListsReloadsThem()
    {
        // The insert list is read again from its file once it is saved.
        openFile("Data/inserttext.txt", "<Q>");
        // The inserted CRLF line goes in front of "<Q>", so the reloaded list holds the two lines
        // in file order.
        m_win->documents().active()->insert("<Z>\r\n");
        QVERIFY(m_win->documents().saveActive());
        QCOMPARE(m_win->editing().insertList(), (QStringList{"<Z>", "<Q>"}));
        // The abbreviations are, when the saved file is the current template set's.
        m_win->editing().setTemplateSet(QStringLiteral("HTML"));
        // The spy is created after setTemplateSet, so any reload caused by switching the set is
        // not counted; only reloads caused by the saves below are.
        QSignalSpy abbreviations(&m_win->editing(), &EditingHub::abbreviationsReloaded);
        // Only the first path is the current set's file in Patterns. The same name outside
        // Patterns and another .cde in Patterns do not reload, hence a count of 1.
        for (const char *rel : {"Patterns/HTML.cde", "Patterns/other.cde", "Projects/HTML.cde"}) {
            openFile(rel, "a");
            m_win->documents().active()->insert("b");
            QVERIFY(m_win->documents().saveActive());
        }
        QCOMPARE(abbreviations.count(), 1);
    }

    void immutableFolderRefusesTheSave()
    {
        if (geteuid() != 0)
            QSKIP("Needs root for chattr +i");
        openFile("Projects/locked/a.html", "old");
        const QString folder = m_dir->file("Projects/locked");
        // With +i set, nothing in the folder can be changed, created or deleted, even by root.
        if (!runQuiet("chattr", {"+i", folder}))
            QSKIP("chattr +i is not available on this file system");
        m_win->documents().active()->insert("new ");
        BoxAnswerer boxes;
        // Results are stored and checked only after chattr -i, so a failing check cannot leave the
        // folder immutable.
        const bool saved = m_win->documents().saveActive();
        // Save as into the same folder fails too.
        m_chooser.answers << FileChoice{{folder + "/b.html"}, 1};
        const bool savedAs = m_win->documents().saveAs(m_win->documents().active());
        runQuiet("chattr", {"-i", folder});
        QVERIFY(!saved);
        QVERIFY(!savedAs);
        QCOMPARE(readFile(folder + "/a.html"), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(folder + "/b.html"));
        // One Critical box per attempt, and the first one names the file.
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Critical);
        QVERIFY(boxes.requests[0].text.contains("a.html"));
        DocEditor *ed = m_win->documents().active();
        QVERIFY(ed->docModified());
        QCOMPARE(ed->bytes(), QByteArray("new old"));
        // A failed Save as keeps the document on its old path and its unsaved text.
        QCOMPARE(ed->identity(), folder + "/a.html");
    }

    void fullFileSystemKeepsTheOldFile()
    {
        if (geteuid() != 0)
            QSKIP("Needs root to mount a small tmpfs");
        const QString mnt = m_dir->file("Projects/full");
        QVERIFY(QDir().mkpath(mnt));
        // A tmpfs of 64 KiB; 200,000 ASCII characters inserted below cannot fit in it.
        if (::mount("tmpfs", QFile::encodeName(mnt).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(QString("Cannot mount a tmpfs here: ") + strerror(errno)));
        const QString path = mnt + "/a.html";
        QVERIFY(writeFile(path, "old"));
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().active()->insert(QString(200000, QLatin1Char('x')));
        BoxAnswerer boxes;
        const bool saved = m_win->documents().saveActive();
        // Everything is read before umount and checked afterwards, so the tmpfs is unmounted even
        // when a check fails.
        const QByteArray after = readFile(path);
        // Hidden is included so a leftover dot-file from an unfinished write would also show up in
        // the list.
        const QStringList left = QDir(mnt).entryList(QDir::Files | QDir::Hidden);
        ::umount(QFile::encodeName(mnt).constData());
        QVERIFY(!saved);
        QCOMPARE(after, QByteArray("old"));
        QCOMPARE(left, QStringList{"a.html"});
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY2(boxes.requests[0].text.contains(QString::fromUtf8("Betelt a lemez")),
                 qPrintable(boxes.requests[0].text));
        QVERIFY(m_win->documents().active()->docModified());
    }

    // A page of any size on a disk full to the brim, one character typed:
    // the save fails with the reason, the file keeps every old byte and the
    // document stays modified.
    void fullDiskSaveKeepsPageModified_data()
    {
        // The base page is 59 bytes, and leftJustified pads it with 'x' to the row's size; 68, for
        // example, adds 9 x's.
        QTest::addColumn<int>("size");
        QTest::newRow("a few bytes") << 68;
        QTest::newRow("one page") << 4096;
        QTest::newRow("larger than the buffer") << 100000;
    }
    void fullDiskSaveKeepsPageModified()
    {
        QFETCH(int, size);
        // FullDisk may not manage to mount, such as without root; the test then skips with the
        // reason it gives.
        FullDisk disk(m_dir->file("Projects/brim"));
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QString path = disk.folder() + "/page.html";
        QByteArray old = "<html><body><p>Kis oldal a teli lemezen.</p></body></html>\n";
        old = old.leftJustified(size, 'x');
        QVERIFY(writeFile(path, old));
        // The page is written before the disk is filled, so it exists in full and only the new
        // save meets a disk with no space.
        QVERIFY(disk.fill());
        QVERIFY(m_win->documents().UjBetolt(path, ' ') >= 0);
        DocEditor *ed = m_win->documents().active();
        ed->insert(QStringLiteral("y"));
        QVERIFY(ed->docModified());
        BoxAnswerer boxes;
        QVERIFY(!m_win->documents().saveActive());
        QCOMPARE(readFile(path), old);
        // Only page.html is left on the disk: the failed save leaves no other file behind.
        QCOMPARE(disk.files(), QStringList{"page.html"});
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY2(boxes.requests[0].text.contains(QString::fromUtf8("Betelt a lemez")),
                 qPrintable(boxes.requests[0].text));
        QVERIFY(ed->docModified());
        // The tab caption keeps the " *" modified marker after the failed save.
        QVERIFY(m_win->documents().caption(m_win->documents().indexOf(ed)).endsWith(" *"));
    }

    void killedSaveLeavesAWholeFile()
    {
        // The child is killed at random moments of its save loop: the delay
        // after its "ready" is drawn between 5 and 200 ms each round.  It
        // waits for nothing; the randomness is the point.  The seed is printed
        // so that a failing run can be repeated with KALAMO_TEST_SEED.
        bool seeded = false;
        // toUInt sets seeded to false when the variable is unset or not a number, and a random
        // seed is used instead.
        const quint32 seed = qgetenv("KALAMO_TEST_SEED").toUInt(&seeded);
        const quint32 used = seeded ? seed : QRandomGenerator::global()->generate();
        qInfo("kill moments drawn with KALAMO_TEST_SEED=%u", used);
        QRandomGenerator killMoment(used);

        const QString path = m_dir->file("Projects/big.txt");
        // The file starts as content a, so a kill before the child's first write still leaves a
        // valid file.
        QVERIFY(writeFile(path, QByteArray(3 << 20, 'a')));
        const QByteArray a(3 << 20, 'a');
        const QByteArray b = QByteArray("b\n").repeated(1 << 20);
        for (int round = 0; round < 6; ++round) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The child creates a widget but has no display, so it runs on the offscreen platform.
            env.insert("QT_QPA_PLATFORM", "offscreen");
            child.setProcessEnvironment(env);
            // The child is this same test binary; main sees --save-loop and runs saveLoop instead
            // of the tests.
            child.start(QCoreApplication::applicationFilePath(), {"--save-loop", path});
            QVERIFY(child.waitForStarted());
            // Returns once "ready" arrives, after the child has completed two saves.
            QVERIFY(child.waitForReadyRead(30000));
            QTest::qSleep(int(killMoment.bounded(5, 200)));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            const QByteArray now = readFile(path);
            // The file must equal a or b exactly; otherwise the message gives the round and the
            // byte count found.
            QVERIFY2(now == a || now == b, qPrintable(QString("round %1: %2 bytes").arg(round).arg(now.size())));
        }
    }
};

int main(int argc, char **argv)
{
    // argc > 2 makes sure argv[2], the path, exists. The child needs a QApplication because
    // QsciScintilla is a widget.
    if (argc > 2 && std::strcmp(argv[1], "--save-loop") == 0) {
        QApplication app(argc, argv);
        return saveLoop(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TstSave t;
    // Only this path reaches qExec, so the --save-loop arguments are never parsed as test options.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_save.moc"
