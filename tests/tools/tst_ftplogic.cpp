// The FTP window's plain code: the listing parser, the progress texts, the
// batch state machine, the name and address rules.
#include "tools/ftp/ftpbatch.h"
#include "tools/ftp/ftpclient.h"
#include "tools/ftp/ftplisting.h"
#include "tools/ftp/ftpprogress.h"

#include <QTest>

#include <curl/curl.h>

using namespace kalamo;

class TestFtpLogic : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives one raw listing line and what parseListLine must make of it. The name, size,
    // folder and modified columns are read only when "row" is true. Rows without a year take
    // theirs from the reference date in listLine, 2024-06-15. Rows with a year and no clock time
    // expect 00:00.
    void listLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("modified");
        // This is the empty placeholder for the modified column of rows that yield no entry.
        // listLine returns before fetching it.
        const QString noTime;
        // The Unix form with a clock time has no year, so 2024 comes from the reference date.
        QTest::newRow("unix file, time") << "-rw-r--r--   1 owner    group        1234 Mar  5 09:07 index.html" << true
                                         << "index.html" << qint64(1234) << false << "2024-03-05 09:07";
        // A size of 5000000000 does not fit 32 bits, which is why the size column is a qint64.
        QTest::newRow("unix file, year") << "-rw-r--r--   1 owner    group   5000000000 Nov 30  2019 big.iso" << true
                                         << "big.iso" << qint64(5000000000) << false << "2019-11-30 00:00";
        QTest::newRow("unix folder") << "drwxr-xr-x   2 www-data www-data     4096 Jan 10 12:00 images" << true
                                     << "images" << qint64(4096) << true << "2024-01-10 12:00";
        // The runs of blanks survive, so the name is the rest of the line after the time field and
        // is not split on blanks.
        QTest::newRow("unix blanks in name") << "-rw-r--r--  1 a b 10 Jun  1 10:00 my  page  2.html" << true
                                             << "my  page  2.html" << qint64(10) << false << "2024-06-01 10:00";
        // For a link the name stops before " -> " and the target is dropped. A leading 'l' is not
        // taken as a folder.
        QTest::newRow("unix link") << "lrwxrwxrwx 1 root root 11 Feb  2  2023 www -> public_html" << true << "www"
                                   << qint64(11) << false << "2023-02-02 00:00";
        // This line has only an owner and no group column, so the parser cannot count on a fixed
        // number of fields.
        QTest::newRow("unix no group") << "-rw-r--r-- 1 ftp 77 May 20 08:15 a.css" << true << "a.css" << qint64(77)
                                       << false << "2024-05-20 08:15";
        // Dec 24 lies after the reference date of June 15, so the year falls back to 2023 instead
        // of 2024.
        QTest::newRow("unix date of last year") << "-rw-r--r-- 1 u g 1 Dec 24 18:00 old.txt" << true << "old.txt"
                                                << qint64(1) << false << "2023-12-24 18:00";
        // The trailing '+' on the permission bits must not break the field split.
        QTest::newRow("unix acl mark") << "-rw-r--r--+ 1 u g 3 Apr  4 04:04 acl.txt" << true << "acl.txt" << qint64(3)
                                       << false << "2024-04-04 04:04";
        // In the DOS form a two-digit year 24 gives 2024 and 10:15PM gives 22:15.
        QTest::newRow("dos file pm") << "03-05-24  10:15PM                 1234 index.html" << true << "index.html"
                                     << qint64(1234) << false << "2024-03-05 22:15";
        // "<DIR>" marks a folder of size 0. A four-digit year is taken as written, and 12:05AM
        // becomes 00:05.
        QTest::newRow("dos folder am") << "12-31-1999  12:05AM       <DIR>          old site" << true << "old site"
                                       << qint64(0) << true << "1999-12-31 00:05";
        // A two-digit year 09 becomes 2009, and blanks inside the name are kept as in the Unix
        // form.
        QTest::newRow("dos name with blanks") << "01-02-09  09:05AM   42 a b  c.txt" << true << "a b  c.txt" << qint64(42)
                                              << false << "2009-01-02 09:05";
        // "total" summary lines give no entry, whatever their case, as the next row shows.
        QTest::newRow("total") << "total 12" << false << "" << qint64(0) << false << noTime;
        QTest::newRow("TOTAL") << "Total 3" << false << "" << qint64(0) << false << noTime;
        QTest::newRow("empty") << "" << false << "" << qint64(0) << false << noTime;
        QTest::newRow("garbage") << "hello world" << false << "" << qint64(0) << false << noTime;
        // Only a whole "total N" line is dropped. A file whose name starts with "total" still
        // parses.
        QTest::newRow("file named total") << "-rw-r--r-- 1 u g 5 Mar  1 10:00 total.html" << true << "total.html"
                                          << qint64(5) << false << "2024-03-01 10:00";
    }
    void listLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, row);
        // The reference date is fixed so that the inferred year does not depend on the day the
        // test runs.
        const std::optional<RemoteEntry> e = parseListLine(line, QDate(2024, 6, 15));
        // Only rows expected to parse go on to the field checks; for the rest, having no value is
        // the whole result.
        QCOMPARE(e.has_value(), row);
        if (!row)
            return;
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, folder);
        QFETCH(QString, modified);
        QCOMPARE(e->name, name);
        QCOMPARE(e->size, size);
        QCOMPARE(e->folder, folder);
        // The time is compared through a minute-precision string, so only year, month, day, hour
        // and minute must match.
        QCOMPARE(e->modified.toString(QStringLiteral("yyyy-MM-dd hh:mm")), modified);
    }

    // parseListing gets raw bytes with CRLF endings. It drops the summary line and the "." and
    // ".." rows, decodes names as UTF-8 (the two bytes become "á") and keeps the server's order, z
    // before a, without sorting.
    void listingKeepsOrderAndDropsDots()
    {
        const QByteArray raw = "total 8\r\n"
                               "drwxr-xr-x 2 u g 4096 Jun  1 10:00 .\r\n"
                               "drwxr-xr-x 2 u g 4096 Jun  1 10:00 ..\r\n"
                               "-rw-r--r-- 1 u g 3 Jun  1 10:00 z\xc3\xa1.txt\r\n"
                               "-rw-r--r-- 1 u g 4 Jun  1 10:00 a.txt\r\n";
        const QList<RemoteEntry> entries = parseListing(raw, QDate(2024, 6, 15));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].name, QStringLiteral("zá.txt"));
        QCOMPARE(entries[1].name, QStringLiteral("a.txt"));
    }

    // These are the names safeEntryName accepts. A leading dot alone is allowed, but ".", "..",
    // any slash or backslash, an embedded CR LF and the empty name are refused.
    void entryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "index.html" << true;
        QTest::newRow("blanks and accents") << "új oldal.html" << true;
        QTest::newRow("hidden") << ".htaccess" << true;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dotdot") << ".." << false;
        QTest::newRow("climbing") << "../x" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("line break") << "a\r\nDELE b" << false;
        QTest::newRow("empty") << "" << false;
    }
    void entryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(safeEntryName(name), safe);
    }

    // remoteChild joins with exactly one slash, also at the root, and remoteParent of the root
    // stays the root. With a false first argument, remoteUrlPath puts "/%2F" before the absolute
    // path and percent-encodes blank, '#' and '?'. With true the path is left as it is. The third
    // argument adds a trailing slash.
    void remotePaths()
    {
        QCOMPARE(remoteChild(QStringLiteral("/"), QStringLiteral("a")), QStringLiteral("/a"));
        QCOMPARE(remoteChild(QStringLiteral("/a"), QStringLiteral("b c")), QStringLiteral("/a/b c"));
        QCOMPARE(remoteParent(QStringLiteral("/a/b")), QStringLiteral("/a"));
        QCOMPARE(remoteParent(QStringLiteral("/a")), QStringLiteral("/"));
        QCOMPARE(remoteParent(QStringLiteral("/")), QStringLiteral("/"));
        // For the root with the trailing-slash flag, the "/%2F" prefix and the added slash give
        // "/%2F/".
        QCOMPARE(remoteUrlPath(false, QStringLiteral("/"), true), QByteArray("/%2F/"));
        QCOMPARE(remoteUrlPath(false, QStringLiteral("/a b/c#?.html"), false), QByteArray("/%2Fa%20b/c%23%3F.html"));
        QCOMPARE(remoteUrlPath(true, QStringLiteral("/home/u"), true), QByteArray("/home/u/"));
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("sftp");
        QTest::addColumn<QString>("url");
        QTest::newRow("host") << "ftp.example.org" << true << false << "ftp://ftp.example.org";
        QTest::newRow("host:port") << "127.0.0.1:2121" << true << false << "ftp://127.0.0.1:2121";
        QTest::newRow("ftp url with path") << "ftp://host:21/www" << true << false << "ftp://host:21";
        QTest::newRow("sftp") << "sftp://host.hu:2222" << true << true << "sftp://host.hu:2222";
        QTest::newRow("bad port") << "host:99999" << false << false << "";
        QTest::newRow("user in address") << "user@host" << false << false << "";
        QTest::newRow("blank") << "  " << false << false << "";
    }
    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // For invalid input only the valid flag is checked; sftp and url are never fetched.
        const FtpAddress a = parseFtpAddress(text);
        QCOMPARE(a.valid, valid);
        if (!valid)
            return;
        QFETCH(bool, sftp);
        QFETCH(QString, url);
        QCOMPARE(a.sftp, sftp);
        QCOMPARE(a.baseUrl(), url);
    }

    // speedText prints two decimals followed by " KB/s". remainingText prints hours, minutes and
    // seconds, each right-aligned to width two with a blank. For example, 3723 s is 1 h 2 min 3 s,
    // giving " 1: 2: 3".
    void progressTexts_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("speedText");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("timeText");
        QTest::newRow("zero") << 0.0 << "0.00 KB/s" << qint64(0) << " 0: 0: 0";
        QTest::newRow("small") << 12.345 << "12.35 KB/s" << qint64(59) << " 0: 0:59";
        QTest::newRow("hour") << 1024.0 << "1024.00 KB/s" << qint64(3723) << " 1: 2: 3";
        // 36606 s is 10 h 10 min 6 s: two-digit fields fill their width, and the single 6 is
        // padded to " 6".
        QTest::newRow("long") << 0.5 << "0.50 KB/s" << qint64(36000 + 600 + 6) << "10:10: 6";
    }
    void progressTexts()
    {
        QFETCH(double, speed);
        QFETCH(QString, speedText);
        QFETCH(qint64, seconds);
        QFETCH(QString, timeText);
        QCOMPARE(kalamo::speedText(speed), speedText);
        QCOMPARE(remainingText(seconds), timeText);
    }

    // TransferMeter::begin takes the total byte count and a start time in milliseconds. update
    // then takes bytes done and the current time.
    void meter()
    {
        TransferMeter m;
        m.begin(10 * 1024 * 1024, 1000);
        // Before any update there is no rate, so the remaining-time line is empty.
        QCOMPARE(m.remainingLine(), QString());
        m.update(1024 * 1024, 3000); // 1 MB in 2 s: 512 KB/s, 9 MB left: 18 s
        // The flag picks only the label in front of the rate. Both labels carry the same 512.00
        // KB/s.
        QCOMPARE(m.speedLine(false), QStringLiteral("Let. seb.: 512.00 KB/s"));
        QCOMPARE(m.speedLine(true), QStringLiteral("Felt. seb.: 512.00 KB/s"));
        QCOMPARE(m.remainingLine(), QStringLiteral("Hátralévő idő:  0: 0:18"));
    }

    // planDownload gets the local size, where -1 means no local file, and the remote size, where
    // -1 means unknown. Shorter or empty local files ask to resume. An equal size is skipped
    // without a question, and a longer local file asks to overwrite.
    void plans_data()
    {
        QTest::addColumn<qint64>("local");
        QTest::addColumn<qint64>("remote");
        QTest::addColumn<int>("plan");
        QTest::newRow("no local file") << qint64(-1) << qint64(100) << int(DownloadPlan::Fresh);
        QTest::newRow("shorter: resume") << qint64(40) << qint64(100) << int(DownloadPlan::AskResume);
        QTest::newRow("empty local: resume") << qint64(0) << qint64(100) << int(DownloadPlan::AskResume);
        QTest::newRow("equal: skip") << qint64(100) << qint64(100) << int(DownloadPlan::Skip);
        QTest::newRow("longer: overwrite") << qint64(150) << qint64(100) << int(DownloadPlan::AskOverwrite);
        // An unknown remote size with a local file present still asks to resume instead of
        // skipping.
        QTest::newRow("remote size unknown") << qint64(5) << qint64(-1) << int(DownloadPlan::AskResume);
    }
    void plans()
    {
        QFETCH(qint64, local);
        QFETCH(qint64, remote);
        QFETCH(int, plan);
        // The plan is compared as an int because the data column stores the enum that way.
        QCOMPARE(int(planDownload(local, remote)), plan);
    }

    // A download batch over the marked rows: fresh, skipped, resumed after a
    // "Yes", and a failure collected for the end.
    void downloadBatch()
    {
        // These are fake local file sizes keyed by full local path. The lookup lambda returns -1
        // for the other paths, which is what planDownload reads as no local file.
        const QHash<QString, qint64> local{{QStringLiteral("/l/same"), 10}, {QStringLiteral("/l/part"), 4}};
        TransferBatch b;
        // Rows are given as name, folder flag and remote size. The plans come out as "new" fresh,
        // "same" 10 against 10 skipped, "part" 4 against 9 asking to resume, and "bad" fresh.
        b.start(BatchDirection::Download, QStringLiteral("/l"),
                {{"new", false, 7}, {"same", false, 10}, {"part", false, 9}, {"bad", false, 3}},
                [&](const QString &p) { return local.value(p, -1); });
        // The local path is the row name joined to "/l", and a fresh file starts at offset 0.
        TransferBatch::Step s = b.next();
        QCOMPARE(s.kind, TransferBatch::Step::Transfer);
        QCOMPARE(s.localPath, QStringLiteral("/l/new"));
        QCOMPARE(s.offset, qint64(0));
        // Each Transfer step has to be closed with finished before next moves on.
        b.finished(true);
        s = b.next(); // "same" is skipped without a question
        QCOMPARE(s.kind, TransferBatch::Step::AskResume);
        QCOMPARE(s.name, QStringLiteral("part"));
        // A "Yes" to the resume question turns that step into a Transfer from the local size, 4.
        s = b.answer(true);
        QCOMPARE(s.kind, TransferBatch::Step::Transfer);
        QCOMPARE(s.offset, qint64(4));
        b.finished(true);
        s = b.next();
        QCOMPARE(s.name, QStringLiteral("bad"));
        // A failure is stored as "name: reply" and the batch goes on with the following row.
        b.finished(false, QStringLiteral("550 nope"));
        QCOMPARE(b.next().kind, TransferBatch::Step::Done);
        QVERIFY(!b.running());
        // Only "new" and "part" count as transferred. "same" was skipped and "bad" failed.
        QCOMPARE(b.transferred(), 2);
        QCOMPARE(b.failures(), QStringList{QStringLiteral("bad: 550 nope")});
        QVERIFY(b.report().contains(QStringLiteral("bad: 550 nope")));
    }

    void noEndsTheBatch()
    {
        // Every local file is 3 bytes against 9 remote, so the first row already asks to resume.
        TransferBatch b;
        b.start(BatchDirection::Download, QStringLiteral("/l"), {{"a", false, 9}, {"b", false, 9}},
                [](const QString &) { return qint64(3); });
        QCOMPARE(b.next().kind, TransferBatch::Step::AskResume);
        // Answering no ends the whole batch instead of moving to "b". The report stays empty
        // because nothing was moved or failed.
        QCOMPARE(b.answer(false).kind, TransferBatch::Step::Done);
        QVERIFY(b.endedByNo());
        QVERIFY(!b.running());
        QVERIFY(b.report().isEmpty());
    }

    void overwriteStartsFromZero()
    {
        // A local file of 50 bytes against a remote 5 makes the batch ask to overwrite.
        TransferBatch b;
        b.start(BatchDirection::Download, QStringLiteral("/l"), {{"a", false, 5}},
                [](const QString &) { return qint64(50); });
        QCOMPARE(b.next().kind, TransferBatch::Step::AskOverwrite);
        const TransferBatch::Step s = b.answer(true);
        QCOMPARE(s.kind, TransferBatch::Step::Transfer);
        // Overwriting rewrites from offset 0, unlike a resume, which starts at the local size.
        QCOMPARE(s.offset, qint64(0));
    }

    void abortSkipsTheRest()
    {
        TransferBatch b;
        // This is an upload with rows given by name only and an empty size lookup.
        b.start(BatchDirection::Upload, QStringLiteral("/l"), {{"a"}, {"b"}, {"c"}}, {});
        QCOMPARE(b.next().name, QStringLiteral("a"));
        // abort is called while "a" is running. The cut transfer still reports back through
        // finished before the batch can end.
        b.abort();
        b.finished(false, QStringLiteral("Megszakítva."));
        // After an abort the next step is Done, so "b" and "c" are never offered.
        QCOMPARE(b.next().kind, TransferBatch::Step::Done);
        // The cut file is the user's doing, not a failure.
        QVERIFY(b.failures().isEmpty());
        QVERIFY(b.aborted());
    }

    // Hostile names from a listing never become local paths; a folder row
    // ends a download batch by being entered.
    void hostileNamesAndFolders()
    {
        // Every lookup returns -1, so each acceptable file is a fresh transfer.
        TransferBatch b;
        b.start(BatchDirection::Download, QStringLiteral("/l"),
                {{"../x", false, 1}, {"a/b", false, 1}, {".", false, 1}, {"ok", false, 1}, {"sub", true, 0},
                 {"later", false, 1}},
                [](const QString &) { return qint64(-1); });
        // The three names that safeEntryName refuses are passed over and each is logged as a
        // failure, so the first step is "ok".
        TransferBatch::Step s = b.next();
        QCOMPARE(s.name, QStringLiteral("ok"));
        QCOMPARE(s.localPath, QStringLiteral("/l/ok"));
        b.finished(true);
        s = b.next();
        // The folder row gives an EnterFolder step and stops the batch, so "later" is never
        // reached.
        QCOMPARE(s.kind, TransferBatch::Step::EnterFolder);
        QCOMPARE(s.name, QStringLiteral("sub"));
        QVERIFY(!b.running());
        // The failures are the three refused names; the folder and "later" add none.
        QCOMPARE(b.failures().size(), 3);
    }

    // Failures read in Hungarian: the library's English never reaches a box;
    // the server's reply line is kept where the server refused something.
    void failureTextsAreHungarian_data()
    {
        // Each row pairs a libcurl result code with the start of the expected text. withReply says
        // whether the server's reply line must appear in it.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("withReply");
        QTest::newRow("transfer closed early") << int(CURLE_PARTIAL_FILE) << "Az átvitel félbeszakadt" << false;
        QTest::newRow("connection lost") << int(CURLE_RECV_ERROR) << "A kapcsolat adatátvitel közben" << false;
        QTest::newRow("nothing back") << int(CURLE_GOT_NOTHING) << "A kiszolgáló bontotta" << false;
        QTest::newRow("cannot connect") << int(CURLE_COULDNT_CONNECT) << "Nem sikerült kapcsolódni" << false;
        QTest::newRow("time-out") << int(CURLE_OPERATION_TIMEDOUT) << "A kiszolgáló nem válaszolt" << false;
        QTest::newRow("refused command") << int(CURLE_QUOTE_ERROR) << "A kiszolgáló nem hajtotta végre" << true;
        QTest::newRow("access denied") << int(CURLE_REMOTE_ACCESS_DENIED) << "A kiszolgáló megtagadta" << true;
        QTest::newRow("unknown") << int(CURLE_TOO_MANY_REDIRECTS) << "Az FTP-művelet nem sikerült" << true;
    }
    void failureTextsAreHungarian()
    {
        QFETCH(int, code);
        QFETCH(QString, start);
        QFETCH(bool, withReply);
        // The host and reply line are passed in; the fourth argument is left empty here.
        const QString text =
            FtpClient::errorTextFor(code, QStringLiteral("ftp.example"), QStringLiteral("550 Nope"), QString());
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QCOMPARE(text.contains(QLatin1String("550 Nope")), withReply);
        // None of these English fragments may appear, compared without regard to case.
        for (const char *english : {"transfer", "closed", "Failure", "error", "Couldn't", "Timeout"})
            QVERIFY2(!text.contains(QLatin1String(english), Qt::CaseInsensitive), qPrintable(text));
    }
};

// The logic runs without widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestFtpLogic)
#include "tst_ftplogic.moc"
