// The recovery of unsaved work inside the program: the recovery file keeps a
// document's exact text in its own bytes; modified documents get their file,
// saving and closing remove it; a restore reopens the documents as modified
// ones without touching the files on disk.
#include "tests/support/fulldisk.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"

#include "core/recoverywatch.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Builds a record whose path and name hold a space, a percent sign and a line break. The round
// trip shows these come back unchanged. caret 3, kind 2 and highlighter 1 are fixed, and every
// field is compared after parsing.
RecoveryRecord record(const QByteArray &editorBytes, DocEncoding enc, bool bom = false, DocEol eol = DocEol::CrLf)
{
    RecoveryRecord r;
    r.path = QStringLiteral("/tmp/a b/c%d\nx.html");
    r.name = QStringLiteral("c%d\nx.html");
    r.caret = 3;
    r.format.encoding = enc;
    r.format.bom = bom;
    r.format.eol = eol;
    r.kind = 2;
    r.highlighter = 1;
    r.taken = QDateTime(QDate(2026, 12, 14), QTime(4, 5, 6), Qt::UTC);
    r.editorBytes = editorBytes;
    return r;
}

// Returns the bytes after the first blank line (CRLF CRLF), which the tests treat as the content
// part of a recovery file.
QByteArray contentOf(const QByteArray &file)
{
    return file.mid(file.indexOf("\r\n\r\n") + 4);
}

} // namespace

// Tests of the recovery of unsaved work. Each test runs against a freshly started main window,
// whose recovery watch gives the folder.
class TstRecovery : public MainWindowTest
{
    Q_OBJECT

    QString folder() const { return m_win->recovery().folder(); }
    // Full paths of the .rec files in the recovery folder. Other files and subfolders are left
    // out.
    QStringList files() const
    {
        QStringList out;
        for (const QString &n : QDir(folder()).entryList({QStringLiteral("*.rec")}, QDir::Files))
            out << folder() + QLatin1Char('/') + n;
        return out;
    }
    QString writeDoc(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->file(QStringLiteral("Projects/") + name);
        writeFile(path, bytes);
        return path;
    }
    // Moves the caret to the end and inserts the raw bytes through Scintilla, which makes the
    // document modified the way typing would. The length is passed explicitly, so the bytes need
    // no terminator.
    static void typeInto(DocEditor *ed, const QByteArray &utf8)
    {
        ed->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        ed->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, (unsigned long)utf8.size(), utf8.constData());
    }

private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void fileKeepsTheExactText_data()
    {
        QTest::addColumn<QByteArray>("editor");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        // The expected content part is the text in the document's own encoding, with its
        // byte-order mark when bom is set. When the text cannot be converted, it is the editor's
        // bytes unchanged.
        QTest::addColumn<QByteArray>("content"); // the document's own bytes, or the editor's
        const QByteArray hu = "<p>\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91\r\n";
        QTest::newRow("utf-8") << hu << int(DocEncoding::Utf8) << false << hu;
        QTest::newRow("utf-8 with its mark") << hu << int(DocEncoding::Utf8) << true << "\xef\xbb\xbf" + hu;
        QTest::newRow("windows-1250") << hu << int(DocEncoding::Windows1250) << false
                                      << QByteArray("<p>\xe1rv\xedzt\xfbr\xf5\r\n");
        // The editor's three bytes become a two-byte mark and two little-endian 16-bit units. The
        // explicit length of 6 keeps the zero byte from cutting the literal short.
        QTest::newRow("utf-16 le") << QByteArray("a\xc5\x91") << int(DocEncoding::Utf16Le) << true
                                   << QByteArray("\xff\xfe" "a\0\x51\x01", 6);
        // A character the encoding cannot hold yet: the editor's bytes.
        QTest::newRow("not in windows-1250") << QByteArray("\xe2\x82\xac\xe6\x97\xa5") << int(DocEncoding::Windows1250)
                                             << false << QByteArray("\xe2\x82\xac\xe6\x97\xa5");
        // Bytes that are not UTF-8 stay where they are.
        QTest::newRow("invalid utf-8 kept") << QByteArray("a\xff\xfe" "b") << int(DocEncoding::Utf8) << false
                                            << QByteArray("a\xff\xfe" "b");
        // An empty text must also round-trip, which also puts the caret clamp to the test.
        QTest::newRow("empty") << QByteArray() << int(DocEncoding::Utf8) << false << QByteArray();
    }

    void fileKeepsTheExactText()
    {
        QFETCH(QByteArray, editor);
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        QFETCH(QByteArray, content);
        const RecoveryRecord r = record(editor, DocEncoding(encoding), bom, DocEol::Lf);
        const QByteArray file = recoveryFileBytes(r);
        // recoveryFileBytes builds the file, and its content part must match the expected encoding
        // of the text.
        QCOMPARE(contentOf(file), content);
        const std::optional<RecoveryRecord> back = parseRecoveryFile(file);
        QVERIFY(back);
        QCOMPARE(back->editorBytes, editor);
        QCOMPARE(back->path, r.path);
        QCOMPARE(back->name, r.name);
        // The caret is clamped to the text length: 3 for the longer texts and 0 for the empty row.
        QCOMPARE(back->caret, qMin<qint64>(3, editor.size()));
        QCOMPARE(int(back->format.encoding), encoding);
        QCOMPARE(back->format.bom, bom);
        QCOMPARE(int(back->format.eol), int(DocEol::Lf));
        QCOMPARE(back->kind, 2);
        QCOMPARE(back->highlighter, 1);
        QCOMPARE(back->taken, r.taken);
    }

    // A good file must parse, and each damaged variant must be refused. One byte short or one byte
    // extra fails because the file states its length. Also refused are a different file, an
    // unknown encoding name and an unknown content kind.
    void damagedFilesAreRefused()
    {
        const QByteArray good = recoveryFileBytes(record("<p>abc</p>", DocEncoding::Utf8));
        QVERIFY(parseRecoveryFile(good));
        QVERIFY(!parseRecoveryFile(good.chopped(1)));             // cut off
        QVERIFY(!parseRecoveryFile(good + "x"));                  // longer than it says
        QVERIFY(!parseRecoveryFile(QByteArray("[Program]\r\n"))); // another file
        QVERIFY(!parseRecoveryFile(QByteArray(good).replace("Encoding=utf-8", "Encoding=koi8")));
        QVERIFY(!parseRecoveryFile(QByteArray(good).replace("Content=document", "Content=other")));
    }

    void onlyFilesOfEndedCopiesAreFound()
    {
        QDir().mkpath(folder());
        const QByteArray bytes = recoveryFileBytes(record("x", DocEncoding::Utf8));
        // A file with this run's own prefix belongs to a live copy, so it is never offered.
        const QString own = folder() + "/" + recoveryOwnPrefix() + "1.rec";
        // A process id that no running process has.
        const QString ended = folder() + "/2147483600-12345-1.rec";
        const QString damaged = folder() + "/2147483600-12345-2.rec";
        QVERIFY(writeFile(own, bytes));
        QVERIFY(writeFile(ended, bytes));
        QVERIFY(writeFile(damaged, bytes.chopped(1)));
        QStringList unreadable;
        const QList<RecoveryFound> found = findLeftRecoveryFiles(folder(), &unreadable);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].file, ended);
        // The damaged file is reported in unreadable rather than in found, and the own file
        // appears in neither.
        QCOMPARE(unreadable, QStringList{damaged});
    }

    // A killed copy that is still a zombie (its parent has not reaped it)
    // keeps its files out of the offer; once it is gone they are offered.
    void aZombieCopysFilesWaitUntilItIsGone()
    {
        QDir().mkpath(folder());
        // The child exits at once. It stays a zombie, keeping its pid, until this process waits
        // for it.
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        QVERIFY(child > 0);
        // The guard reaps the child if a check fails early, so no zombie outlives the test.
        auto reap = qScopeGuard([child] { ::waitpid(child, nullptr, 0); });
        const QString statPath = QStringLiteral("/proc/%1/stat").arg(child);
        QByteArray stat;
        // Polls /proc/<pid>/stat until the state is Z. The state is read after the last ')' plus a
        // space, because the command name in parentheses can itself hold spaces or parentheses.
        QVERIFY(waitUntil([&] {
            stat = readFile(statPath);
            const qsizetype close = stat.lastIndexOf(')');
            return close > 0 && stat.mid(close + 2, 1) == "Z";
        }, 10000));
        // Counting from the state as field 0, fields[19] is the process start time. The file name
        // is built as pid-starttime-1.rec to match the zombie exactly.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        QVERIFY(fields.size() > 19);
        const QString file = folder() + QStringLiteral("/%1-%2-1.rec").arg(child).arg(QString::fromLatin1(fields[19]));
        QVERIFY(writeFile(file, recoveryFileBytes(record("zombi", DocEncoding::Utf8))));
        // While the zombie keeps its pid and start time, its file counts as belonging to a live
        // copy and is not offered.
        QVERIFY(findLeftRecoveryFiles(folder()).isEmpty());
        QCOMPARE(::waitpid(child, nullptr, 0), child);
        // The child has been reaped by hand, so the guard must not wait a second time.
        reap.dismiss();
        const QList<RecoveryFound> found = findLeftRecoveryFiles(folder());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].file, file);
    }

    void modifiedDocumentsGetTheirFileAndLoseItWhenSavedOrClosed()
    {
        const QByteArray disk = "<p>eredeti</p>\r\n";
        const QString a = writeDoc("a.html", disk);
        const QString b = writeDoc("b.html", disk);
        const QString c = writeDoc("c.html", disk);
        docs().UjBetolt(a);
        docs().UjBetolt(b);
        docs().UjBetolt(c);
        // a and b get changes, while c stays identical to its file on disk.
        DocEditor *ea = docs().editor(0), *eb = docs().editor(1), *ec = docs().editor(2);
        typeInto(ea, "\xc3\xa1");
        typeInto(eb, "b");
        // c stays as it is on disk.
        RecoveryWatch &w = m_win->recovery();
        // The short interval makes the watch write soon after it starts.
        w.setInterval(20);
        w.start();
        // Only a and b are modified, so exactly two files must appear.
        QVERIFY(waitUntil([&] { return files().size() == 2; }, 10000));
        // Only the user may look into the folder.
        QCOMPARE(QFile::permissions(folder()) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // fileOf gives an editor's recovery path even when no file exists for it, as the check for
        // c shows.
        QVERIFY(QFile::exists(w.fileOf(ea)));
        QVERIFY(QFile::exists(w.fileOf(eb)));
        QVERIFY(!QFile::exists(w.fileOf(ec)));
        const std::optional<RecoveryRecord> ra = parseRecoveryFile(readFile(w.fileOf(ea)));
        QVERIFY(ra);
        QCOMPARE(ra->editorBytes, ea->bytes());
        QCOMPARE(ra->path, a);
        // Writing a recovery file never touches the document's own file.
        QCOMPARE(readFile(a), disk);

        // Later typing reaches the file.
        typeInto(ea, "z");
        // Polls until the file parses and holds the editor's current bytes, since the rewrite
        // happens on a later interval.
        QVERIFY(waitUntil([&] {
            const auto r = parseRecoveryFile(readFile(w.fileOf(ea)));
            return r && r->editorBytes == ea->bytes();
        }, 10000));

        // Saved: gone.  Undone back to the saved text: gone.
        const QString fileA = w.fileOf(ea), fileB = w.fileOf(eb);
        QVERIFY(docs().save(ea));
        // Undoing b back to its saved text leaves it unmodified, which must remove its file as a
        // save does.
        eb->undo();
        QVERIFY(!eb->docModified());
        // Lets pending writes and removals finish before the files are checked.
        w.waitForWork();
        QVERIFY(!QFile::exists(fileA));
        QVERIFY(!QFile::exists(fileB));

        // Closed with its changes declined: gone as well.
        typeInto(eb, "c");
        // Further typing brings back the file at the same path.
        QVERIFY(waitUntil([&] { return QFile::exists(fileB); }, 10000));
        BoxAnswerer boxes;
        // No declines the changes: the document closes, its recovery file goes, and the disk keeps
        // the original bytes.
        boxes.push(MsgBox::No);
        QVERIFY(docs().close(1));
        w.waitForWork();
        QVERIFY(!QFile::exists(fileB));
        QCOMPARE(readFile(b), disk);
    }

    void aRestoreReopensModifiedDocumentsAndLeavesTheDiskAlone()
    {
        const QByteArray disk = "<p>lemez</p>\r\n";
        const QString kept = writeDoc("kept.html", disk);
        const QString gone = m_dir->file("Projects/gone.html");
        QDir().mkpath(folder());
        // The three records cover a file that exists, a file that is gone and an untitled
        // document. Their taken times differ by a second each.
        RecoveryRecord onDisk = record("<p>\xc3\xbaj sz\xc3\xb6veg</p>\r\n", DocEncoding::Utf8);
        onDisk.path = kept;
        onDisk.caret = 5;
        RecoveryRecord vanished = record("<p>elt\xc5\xb1nt</p>", DocEncoding::Windows1250);
        vanished.path = gone;
        RecoveryRecord untitled = record("ment\xc3\xa9s n\xc3\xa9lk\xc3\xbcl", DocEncoding::Utf8);
        untitled.path.clear();
        untitled.name = QStringLiteral("Névtelen 1");
        QList<RecoveryFound> found;
        int n = 1;
        for (RecoveryRecord *r : {&onDisk, &vanished, &untitled}) {
            r->taken = QDateTime::currentDateTimeUtc().addSecs(n);
            // The pid 2147483600 is assumed to belong to no running process, so these files count
            // as left by an ended run.
            const QString file = folder() + QStringLiteral("/2147483600-1-%1.rec").arg(n++);
            QVERIFY(writeFile(file, recoveryFileBytes(*r)));
            found << RecoveryFound{file, *r};
        }
        QCOMPARE(findLeftRecoveryFiles(folder()).size(), 3);

        // Later: nothing opens, nothing goes.
        QCOMPARE(settleRecovery(docs(), m_win->recovery(), found, RecoveryChoice::Later), 0);
        QCOMPARE(docs().count(), 0);
        QCOMPARE(files().size(), 3);

        // Restore opens all three and returns that count.
        QCOMPARE(settleRecovery(docs(), m_win->recovery(), found, RecoveryChoice::Restore), 3);
        QCOMPARE(docs().count(), 3);
        DocEditor *e0 = docs().editor(0), *e1 = docs().editor(1), *e2 = docs().editor(2);
        QCOMPARE(e0->bytes(), onDisk.editorBytes);
        QCOMPARE(e0->identity(), kept);
        QVERIFY(e0->fileBacked());
        QVERIFY(e0->docModified());
        // The restored document keeps the recorded caret position 5 and the file behind it, while
        // the disk file stays unchanged.
        QCOMPARE(long(e0->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)), 5L);
        QCOMPARE(readFile(kept), disk);
        QCOMPARE(e1->bytes(), vanished.editorBytes);
        QCOMPARE(e1->identity(), gone);
        // For a vanished file the path stays the identity, but the document is not file-backed. It
        // keeps its recorded encoding, and the file is not recreated.
        QVERIFY(!e1->fileBacked());
        QVERIFY(e1->docModified());
        QCOMPARE(int(e1->format().encoding), int(DocEncoding::Windows1250));
        QVERIFY(!QFile::exists(gone));
        QCOMPARE(e2->bytes(), untitled.editorBytes);
        QVERIFY(e2->docModified());
        // The old files went, and this run's files of the same texts are there.
        for (const RecoveryFound &f : found)
            QVERIFY(!QFile::exists(f.file));
        // The old files are removed, and this run writes new ones under its own names for the
        // restored texts.
        QCOMPARE(files().size(), 3);
        for (DocEditor *e : {e0, e1, e2}) {
            const auto r = parseRecoveryFile(readFile(m_win->recovery().fileOf(e)));
            QVERIFY(r);
            QCOMPARE(r->editorBytes, e->bytes());
        }

        // Undo brings back what the file holds.
        e0->undo();
        // The restored text sits as an undoable change over the file's content, so one undo gives
        // back the disk bytes.
        QCOMPARE(e0->bytes(), disk);
    }

    void discardRemovesTheFiles()
    {
        QDir().mkpath(folder());
        const QString file = folder() + "/2147483600-1-1.rec";
        const RecoveryRecord r = record("x", DocEncoding::Utf8);
        QVERIFY(writeFile(file, recoveryFileBytes(r)));
        // Discard opens nothing, returns 0 and deletes the file.
        QCOMPARE(settleRecovery(docs(), m_win->recovery(), {RecoveryFound{file, r}}, RecoveryChoice::Discard), 0);
        QVERIFY(!QFile::exists(file));
        QCOMPARE(docs().count(), 0);
    }

    void theWindowOffersWhatAnEndedRunLeft()
    {
        const QByteArray disk = "<p>lemez</p>";
        const QString path = writeDoc("p.html", disk);
        RecoveryRecord r = record("<p>m\xc3\xb3\x64os\xc3\xadtott</p>", DocEncoding::Utf8);
        r.path = path;
        QDir().mkpath(folder());
        QVERIFY(writeFile(folder() + "/2147483600-1-1.rec", recoveryFileBytes(r)));
        // The window is closed and restarted on the same program directory, so the start finds the
        // file left in the recovery folder.
        closeWindow();
        // The same program directory again: "Igen" restores.
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes);
        restartWindow();
        QVERIFY(waitUntil([&] { return docs().count() == 1; }, 10000));
        QCOMPARE(active()->bytes(), r.editorBytes);
        QVERIFY(active()->docModified());
        QCOMPARE(readFile(path), disk);
        QVERIFY(!boxes.requests.isEmpty());
        // The question names the document's path.
        QVERIFY(boxes.requests.first().text.contains(path));
    }
    // A disk that fills up or turns read-only while the user types: the last
    // good recovery file stays whole, the status bar says once that the work
    // is not protected and why, and room again brings the protection back.
    void aFullOrReadOnlyDiskKeepsTheLastGoodFile_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << false << QString::fromUtf8("Betelt a lemez");
        QTest::newRow("read-only") << true << QString::fromUtf8("csak olvasható");
    }
    void aFullOrReadOnlyDiskKeepsTheLastGoodFile()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        // FullDisk mounts a small file system on the recovery folder. The test is skipped where
        // that cannot be done.
        FullDisk disk(folder());
        if (!disk.mounted())
            QSKIP(qPrintable(disk.skipReason()));
        const QByteArray mountPoint = QFile::encodeName(folder());
        // Remounts with the given flags and the same size. remount(0) makes the file system
        // writable again.
        auto remount = [&](unsigned long flags) {
            return ::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | flags, "size=256k") == 0;
        };
        docs().UjBetolt(writeDoc("a.html", "<p>eredeti</p>\r\n"));
        DocEditor *ed = docs().editor(0);
        typeInto(ed, "j\xc3\xb3");
        RecoveryWatch &w = m_win->recovery();
        // writeAllNow writes at once and reports success, so the file holds a complete good state
        // before the disk is spoiled.
        QVERIFY(w.writeAllNow());
        const QString file = w.fileOf(ed);
        const QByteArray good = readFile(file);
        QVERIFY(parseRecoveryFile(good));

        QSignalSpy spy(&w, &RecoveryWatch::protectionChanged);
        // The disk is turned read-only or filled, depending on the row.
        QVERIFY(readOnly ? remount(MS_RDONLY) : disk.fill());
        typeInto(ed, "x");
        w.setInterval(20);
        w.start();
        // The first failed write must send protectionChanged exactly once, with false and a
        // reason.
        QVERIFY(waitUntil([&] { return spy.size() == 1; }, 10000));
        // More intervals, more typing: still the one notice.
        for (const char *more : {"y", "z"}) {
            typeInto(ed, more);
            // Each further write fails but sends no new signal.
            QVERIFY(!w.writeAllNow());
        }
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy[0][0].toBool(), false);
        QVERIFY2(spy[0][1].toString().contains(reason), qPrintable(spy[0][1].toString()));
        QCOMPARE(readFile(file), good);
        // Failed writes leave the last good file byte for byte, with nothing else on the small
        // file system except the file itself.
        QCOMPARE(disk.files(), QStringList{QFileInfo(file).fileName()});
        QLabel *panel = m_win->recoveryPanel();
        // The status bar panel shows the notice together with the row's reason.
        QVERIFY(!panel->isHidden());
        QVERIFY(panel->text().contains(QString::fromUtf8("nincs védve")));
        QVERIFY(panel->text().contains(reason));

        // Room again: the newest text is written and the notice goes.
        QVERIFY(readOnly ? remount(0) : QFile::remove(folder() + "/.filler"));
        // Once writing works again, a signal with true follows and the panel is hidden.
        QVERIFY(waitUntil([&] { return spy.size() == 2; }, 10000));
        QCOMPARE(spy[1][0].toBool(), true);
        QVERIFY(panel->isHidden());
        w.waitForWork();
        const auto now = parseRecoveryFile(readFile(file));
        QVERIFY(now);
        // After pending work ends, the file holds the editor's newest bytes.
        QCOMPARE(now->editorBytes, ed->bytes());
    }

    // A recovery folder that cannot be made on a read-only Data folder names
    // that cause, not a missing folder.
    void aReadOnlyDataFolderIsNamed()
    {
        // FullDisk mounts ro/Data and remounts it read-only before the recovery subfolder exists.
        // writeRecoveryFile must then fail when it tries to make that folder, and the reason given
        // must name the read-only cause.
        FullDisk data(m_dir->file("ro/Data"));
        if (!data.mounted())
            QSKIP(qPrintable(data.skipReason()));
        QVERIFY(::mount(nullptr, QFile::encodeName(data.folder()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                        nullptr)
                == 0);
        QString why;
        QVERIFY(!writeRecoveryFile(data.folder() + "/recovery/1-1-1.rec", record("x", DocEncoding::Utf8), &why));
        QVERIFY2(why.contains(QString::fromUtf8("csak olvasható")), qPrintable(why));
        QVERIFY2(!why.contains(QString::fromUtf8("nem létezik")), qPrintable(why));
    }
};

QTEST_MAIN(TstRecovery)
#include "tst_recovery.moc"
