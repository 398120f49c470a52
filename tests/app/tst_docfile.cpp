/*
 * Tests the atomic file writer and the whole-file reader on real files, each test in its own fresh
 * subfolder of one temporary directory. The cases are new files and replacements, permission bits,
 * symbolic links and loops, writes the system refuses, and names that lead to something other than
 * a regular file. After a write, several tests list the folder to show that no stray temporary
 * entry was left. Setups that need root or special tools (tmpfs, bind mounts, chattr) skip rather
 * than fail when they are not available. The last test loads a single-byte page into a
 * QsciScintilla, edits it and saves it back through a link.
 */
#include "core/docfile.h"
#include "core/docscintilla.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/testsupport.h"

#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <QScopeGuard>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalamo;
using kalamo::test::readFile;
using kalamo::test::writeFile;

namespace {

// Keeps only the permission, set-id and sticky bits (mask 07777), so the result compares directly
// with the modes given to chmod. A failed stat gives 0, so the comparison that follows fails
// instead of reading an unfilled struct.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Sets the exact mode with chmod, which the process umask does not affect, unlike file creation.
void chmodTo(const QString &path, mode_t mode)
{
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// True only if the external chattr tool finishes within 10 seconds, exits normally and returns
// code 0. A missing tool or a lack of privilege gives false, and callers turn that into a skip.
bool chattr(const QString &flag, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("chattr"), {flag, path});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Lifts the immutable flag again however the test ends.
struct Immutable
{
    QString path;
    bool on = false;
    // on records whether +i took effect, so the destructor removes only a flag this object set. A
    // flag left on would stop the temporary directory from being removed.
    explicit Immutable(const QString &p) : path(p), on(chattr(QStringLiteral("+i"), p)) {}
    ~Immutable()
    {
        if (on)
            chattr(QStringLiteral("-i"), path);
    }
};

// Lists hidden and system entries too, sorted by name, so a leftover temporary file shows up even
// when its name is hidden.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                               QDir::Name);
}

} // namespace

class TstDocFile : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    // Per-test working folder, set again by init() before every test function and data row.
    QString dir;

private slots:
    void init()
    {
        // Spaces in the data tag become underscores: the row "0755 executable script" of
        // replaceKeepsPermissionBits gets the folder
        // replaceKeepsPermissionBits_0755_executable_script, so rows never share files.
        dir = tmp.path() + QStringLiteral("/") + QString::fromLatin1(QTest::currentTestFunction())
            + QStringLiteral("_") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        QVERIFY(QDir().mkpath(dir));
    }

    void writesNewFileWithUsualPermissions()
    {
        const QString path = dir + QStringLiteral("/új.html");
        // Six bytes with an embedded NUL, a CR LF pair and a high byte, so any text-mode
        // translation or truncation at NUL would change the read-back.
        const QByteArray bytes("a\0b\r\n\xF5", 6);
        QString err;
        QVERIFY2(writeFileAtomically(path, bytes, &err), qPrintable(err));
        QCOMPARE(readFile(path), bytes);
        // umask can only be read by setting it, so it is set to 0 and restored at once. With a
        // umask of 022 the expected mode is 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(modeOf(path), mode_t(0666 & ~mask));
        // A single entry shows that the write left no temporary file beside the target.
        QCOMPARE(entries(dir), QStringList{QStringLiteral("új.html")});
    }

    void replaceKeepsPermissionBits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0640") << 0640;
        QTest::newRow("0600") << 0600;
        QTest::newRow("0755 executable script") << 0755;
        QTest::newRow("0664") << 0664;
    }
    void replaceKeepsPermissionBits()
    {
        QFETCH(int, mode);
        const QString path = dir + QStringLiteral("/page.php");
        // The old content is longer than the new, so a replacement that kept the old length would
        // leave trailing bytes after "new".
        QVERIFY(writeFile(path, "old content that is longer"));
        chmodTo(path, mode_t(mode));
        QString err;
        QVERIFY2(writeFileAtomically(path, "new", &err), qPrintable(err));
        QCOMPARE(readFile(path), QByteArray("new"));
        // The replaced file must keep the mode set before the save, not the umask default that a
        // newly created file would get.
        QCOMPARE(modeOf(path), mode_t(mode));
        QCOMPARE(entries(dir), QStringList{QStringLiteral("page.php")});
    }

    // Saving through a symbolic link writes the file it points to and keeps the link.
    void symbolicLinkIsKept_data()
    {
        // Link targets are relative to the links folder, which is why they start with "../".
        QTest::addColumn<QString>("linkTarget"); // as written into the link
        QTest::addColumn<QString>("realFile");   // relative to the test folder
        QTest::addColumn<bool>("chain");
        QTest::newRow("relative, other folder") << QStringLiteral("../site/index.html")
                                                << QStringLiteral("site/index.html") << false;
        QTest::newRow("chain of two links") << QStringLiteral("../site/index.html")
                                            << QStringLiteral("site/index.html") << true;
        QTest::newRow("dangling link") << QStringLiteral("../site/new.html") << QStringLiteral("site/new.html")
                                       << false;
    }
    void symbolicLinkIsKept()
    {
        QFETCH(QString, linkTarget);
        QFETCH(QString, realFile);
        QFETCH(bool, chain);
        QVERIFY(QDir(dir).mkpath(QStringLiteral("site")));
        QVERIFY(QDir(dir).mkpath(QStringLiteral("links")));
        const QString real = dir + u'/' + realFile;
        // Only the "dangling link" row names new.html, so this is how that row is recognised. Its
        // target does not exist before the save.
        const bool dangling = realFile.endsWith(QStringLiteral("new.html"));
        if (!dangling) {
            QVERIFY(writeFile(real, "old"));
            chmodTo(real, 0640);
        }
        QString link = dir + QStringLiteral("/links/page.html");
        // The link stores linkTarget exactly as given, so a relative target is resolved from the
        // links folder and not from the working directory.
        QCOMPARE(::symlink(QFile::encodeName(linkTarget).constData(), QFile::encodeName(link).constData()), 0);
        if (chain) {
            const QString outer = dir + QStringLiteral("/links/outer.html");
            // With chain set, the write goes through outer.html, then page.html, then
            // ../site/index.html, so the writer has to follow two links.
            QCOMPARE(::symlink("page.html", QFile::encodeName(outer).constData()), 0);
            link = outer;
        }

        QString err;
        QVERIFY2(writeFileAtomically(link, "new\r\n", &err), qPrintable(err));
        // Both links must still be links after the save. Replacing either one with a regular file
        // would fail here.
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo(dir + QStringLiteral("/links/page.html")).isSymLink());
        QCOMPARE(readFile(real), QByteArray("new\r\n"));
        QCOMPARE(readFile(link), QByteArray("new\r\n"));
        // The mode is checked only when the file existed before, since a dangling target is
        // created by the save and gets no 0640 from the test.
        if (!dangling)
            QCOMPARE(modeOf(real), mode_t(0640));
    }

    void linkLoopIsRefused()
    {
        // a.html points to b.html and b.html back to a.html, so resolving either one never reaches
        // a file. The write must fail with a message and leave both links in place.
        const QString a = dir + QStringLiteral("/a.html"), b = dir + QStringLiteral("/b.html");
        QCOMPARE(::symlink("b.html", QFile::encodeName(a).constData()), 0);
        QCOMPARE(::symlink("a.html", QFile::encodeName(b).constData()), 0);
        QString err;
        QVERIFY(!writeFileAtomically(a, "x", &err));
        QVERIFY(!err.isEmpty());
        QVERIFY(QFileInfo(a).isSymLink() && QFileInfo(b).isSymLink());
    }

    // A write that cannot happen reports it and leaves the old file as it was.
    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("cause"); // part of the message
        QTest::newRow("parent is a file") << QStringLiteral("parent-file") << QString::fromUtf8("nem mappa");
        QTest::newRow("immutable folder") << QStringLiteral("immutable-folder") << QString::fromUtf8("Nincs jogod");
        QTest::newRow("immutable file") << QStringLiteral("immutable-file") << QString::fromUtf8("írásvédett");
        QTest::newRow("path is a folder") << QStringLiteral("folder") << QString::fromUtf8("mappa létezik");
        QTest::newRow("no write permission") << QStringLiteral("read-only") << QString::fromUtf8("írásvédett");
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(QString, how);
        QFETCH(QString, cause);
        const QByteArray old("<p>r\xE9gi</p>\r\n");
        QString path = dir + QStringLiteral("/doc.html");
        QVERIFY(writeFile(path, old));
        // The guard is declared outside the branches so its destructor lifts the immutable flag on
        // every exit, including QSKIP and failed checks.
        std::unique_ptr<Immutable> guard;

        if (how == QLatin1String("parent-file")) {
            // doc.html is a regular file, so using it as a folder must fail.
            path = dir + QStringLiteral("/doc.html/inner.html");
        } else if (how == QLatin1String("immutable-folder")) {
            guard = std::make_unique<Immutable>(dir);
            if (!guard->on)
                QSKIP("chattr +i is not available here");
        } else if (how == QLatin1String("immutable-file")) {
            guard = std::make_unique<Immutable>(path);
            if (!guard->on)
                QSKIP("chattr +i is not available here");
        } else if (how == QLatin1String("folder")) {
            path = dir + QStringLiteral("/sub");
            QVERIFY(QDir(dir).mkdir(QStringLiteral("sub")));
        } else if (how == QLatin1String("read-only")) {
            // Root ignores permission bits, so for root the write to a 0444 file would succeed and
            // the row would test nothing.
            if (::geteuid() == 0)
                QSKIP("permission bits do not stop root");
            chmodTo(path, 0444);
        }

        QString err;
        QVERIFY(!writeFileAtomically(path, "new content", &err));
        // Each message must contain a common phrase, the path that was tried and the row's cause.
        QVERIFY2(err.contains(QStringLiteral("nem változott")), qPrintable(err));
        QVERIFY2(err.contains(path), qPrintable(err));
        QVERIFY2(err.contains(cause), qPrintable(err));
        // Reads the original doc.html, not path, since path was moved for the parent-file and
        // folder rows. Its bytes must be exactly the old ones.
        QCOMPARE(readFile(dir + QStringLiteral("/doc.html")), old);
        guard.reset();
        QVERIFY(!entries(dir).contains(QStringLiteral("doc.html/inner.html")));
        // Besides doc.html, only sub (made by the folder row) may remain, so any temporary file
        // the failed write left would fail here.
        for (const QString &e : entries(dir))
            QVERIFY2(e == QLatin1String("doc.html") || e == QLatin1String("sub"), qPrintable(e));
    }

    // The causes a user can act on are named in Hungarian: a full disk, a
    // read-only file system, a name too long.
    void writeFailureNamesItsCause_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("cause");
        QTest::newRow("full file system") << QStringLiteral("full") << QString::fromUtf8("Betelt a lemez");
        QTest::newRow("read-only file system") << QStringLiteral("read-only-fs")
                                               << QString::fromUtf8("csak olvasható");
        QTest::newRow("name too long") << QStringLiteral("long-name") << QString::fromUtf8("túl hosszú");
        QTest::newRow("folder missing") << QStringLiteral("no-folder") << QString::fromUtf8("nem létezik");
    }
    void writeFailureNamesItsCause()
    {
        QFETCH(QString, how);
        QFETCH(QString, cause);
        const QString mnt = dir + QStringLiteral("/mnt");
        QVERIFY(QDir().mkpath(mnt));
        const QByteArray m = QFile::encodeName(mnt);
        bool mounted = false;
        // The scope guard unmounts on every way out of the test, including QSKIP and failed
        // checks. mounted keeps it from unmounting anything this test did not mount.
        auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount(m.constData());
        });
        QString path = mnt + QStringLiteral("/doc.html");
        QByteArray content = "new content";
        const QByteArray old = "old";
        // This copy of doc.html sits in the plain folder. In the mount rows the mount hides it, so
        // the full row writes it again on the tmpfs below.
        QVERIFY(writeFile(path, old));
        if (how == QLatin1String("full")) {
            // The tmpfs holds 64 KiB: the 3-byte old file fits, and 200000 bytes of new content
            // cannot.
            if (::geteuid() != 0 || ::mount("tmpfs", m.constData(), "tmpfs", 0, "size=64k") != 0)
                QSKIP("cannot mount a small tmpfs here");
            mounted = true;
            QVERIFY(writeFile(path, old));
            content = QByteArray(200000, 'x');
        } else if (how == QLatin1String("read-only-fs")) {
            // The folder is first bind-mounted onto itself, then made read-only by a separate
            // remount of that bind. The first mount already counts as mounted, so it is undone
            // even if the remount fails.
            if (::geteuid() != 0 || ::mount(m.constData(), m.constData(), nullptr, MS_BIND, nullptr) != 0)
                QSKIP("cannot bind-mount here");
            mounted = true;
            if (::mount(nullptr, m.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                QSKIP("cannot make a bind mount read-only here");
        } else if (how == QLatin1String("long-name")) {
            // A 305-character name component (300 'a's plus ".html"), longer than the 255-byte
            // name limit of common Linux file systems.
            path = mnt + QLatin1Char('/') + QString(300, QLatin1Char('a')) + QStringLiteral(".html");
        } else if (how == QLatin1String("no-folder")) {
            path = mnt + QStringLiteral("/missing/doc.html");
        }
        QString err;
        QVERIFY(!writeFileAtomically(path, content, &err));
        QVERIFY2(err.contains(cause), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("nem változott")), qPrintable(err));
        // Every row leaves mnt/doc.html with the old bytes and no other entry, even the rows that
        // aimed at another path.
        QCOMPARE(readFile(mnt + QStringLiteral("/doc.html")), old);
        QCOMPARE(entries(mnt), QStringList{QStringLiteral("doc.html")});
    }

    void readWholeFileIsExact()
    {
        const QString path = dir + QStringLiteral("/bin.dat");
        QByteArray all;
        // Every byte value from 0 to 255 once, so any byte translation or stop at NUL shows up.
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        QVERIFY(writeFile(path, all));
        QByteArray got;
        QString err;
        QVERIFY2(readWholeFile(path, &got, &err), qPrintable(err));
        QCOMPARE(got, all);
    }

    void readWholeFileFailures()
    {
        // A failed read must leave the output buffer untouched, which the preset "kept" detects.
        QByteArray got("kept");
        QString err;
        QVERIFY(!readWholeFile(dir + QStringLiteral("/missing.html"), &got, &err));
        QVERIFY(err.contains(QStringLiteral("missing.html")));
        QCOMPARE(got, QByteArray("kept"));
        err.clear();
        // The test's own folder serves as a path that exists but is not a file.
        QVERIFY(!readWholeFile(dir, &got, &err));
        QVERIFY(!err.isEmpty());
        QCOMPARE(got, QByteArray("kept"));
    }

    // A document name that leads to a FIFO, a device, a folder or nothing is
    // refused at once, never read for ever.
    void readWholeFileRefusesWhatIsNotAFile_data()
    {
        QTest::addColumn<int>("hostile");
        // All hostile kinds except Oversized. The call in makeHostile passes 0 as its third
        // argument.
        for (kalamo::test::Hostile h : kalamo::test::allHostile())
            if (h != kalamo::test::Hostile::Oversized)
                QTest::newRow(kalamo::test::hostileName(h)) << int(h);
    }
    void readWholeFileRefusesWhatIsNotAFile()
    {
        QFETCH(int, hostile);
        const QString path = dir + QStringLiteral("/page.html");
        QVERIFY(kalamo::test::makeHostile(kalamo::test::Hostile(hostile), path, 0));
        // Reads in a child process, so a reader that blocks (for example on a FIFO) cannot hang
        // the test. An empty result means the child never returned.
        const std::optional<QByteArray> got = kalamo::test::inChildProcess([&] {
            QByteArray out("kept");
            QString err;
            const bool ok = readWholeFile(path, &out, &err);
            // Three newline-separated lines: the verdict, the buffer after the call and the UTF-8
            // error message.
            return QByteArray(ok ? "read" : "refused") + '\n' + out + '\n' + err.toUtf8();
        });
        QVERIFY2(got, "the reader did not return");
        const QList<QByteArray> parts = got->split('\n');
        QCOMPARE(parts.value(0), QByteArray("refused"));
        QCOMPARE(parts.value(1), QByteArray("kept"));
        QVERIFY2(QString::fromUtf8(*got).contains(path), got->constData());
    }

    // Open, edit and save a Windows-1250 page through a link: only the edit changes.
    void editAndSaveSingleByteDocument()
    {
        QVERIFY(QDir(dir).mkpath(QStringLiteral("site")));
        const QString real = dir + QStringLiteral("/site/a.html");
        const QString link = dir + QStringLiteral("/a.html");
        // The page is written as raw single-byte text with a CR LF ending, so any change to a byte
        // outside the edit shows in the comparison below.
        const QByteArray raw("<p>t\xFCk\xF6rf\xFAr\xF3g\xE9p\x98</p>\r\n");
        QVERIFY(writeFile(real, raw));
        QCOMPARE(::symlink("site/a.html", QFile::encodeName(link).constData()), 0);

        QByteArray bytes;
        // Reads through the link. The real file lives in site/.
        QVERIFY(readWholeFile(link, &bytes));
        QsciScintilla ed;
        const DocBytes doc = loadDocumentIntoEditor(&ed, bytes);
        // The load must report exact and detect Windows-1250 before the save can be expected to
        // restore the same bytes.
        QVERIFY(doc.exact);
        QCOMPARE(doc.format.encoding, DocEncoding::Windows1250);
        // Inserts UTF-8 text at byte position 3 of the editor buffer, right after "<p>".
        ed.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(3), "\xC5\x91\xC5\xB1 ");
        QString err;
        QVERIFY2(saveEditorDocument(&ed, doc.format, link, &err), qPrintable(err));
        // The file gets only the inserted bytes. Every other byte, including the trailing CR LF,
        // comes back as read, and the write reaches the real file behind the link.
        QCOMPARE(readFile(real), QByteArray("<p>\xF5\xFB t\xFCk\xF6rf\xFAr\xF3g\xE9p\x98</p>\r\n"));
        QVERIFY(QFileInfo(link).isSymLink());

        // A character the encoding lacks: nothing is written.
        ed.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<uintptr_t>(0), "\xE2\x98\x83");
        // The inserted character cannot be encoded, so the save must fail and name that character.
        // The file keeps the content of the previous save.
        QVERIFY(!saveEditorDocument(&ed, doc.format, link, &err));
        QVERIFY(err.contains(QString::fromUtf8("\xE2\x98\x83")));
        QCOMPARE(readFile(real), QByteArray("<p>\xF5\xFB t\xFCk\xF6rf\xFAr\xF3g\xE9p\x98</p>\r\n"));
    }
};

QTEST_MAIN(TstDocFile)
#include "tst_docfile.moc"
