// The link checker's rules: listing and resolving links, sizes, the saved
// list, the first line of a downloaded page, safe download names and the
// update hand-over.
#include "tests/support/testsupport.h"
#include "tools/links/linklogic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {
// Builds one "TAG value @position" row per entry and adds the failure text in brackets for a
// skipped entry. Rows are joined with "; ", so an empty list gives an empty string, which is what
// the "tag without attributes" row expects.
QString rowsText(const QList<LinkEntry> &entries)
{
    QStringList out;
    for (const LinkEntry &e : entries)
        out << QStringLiteral("%1 %2 @%3").arg(e.tag, e.value).arg(e.position)
                   + (e.skipped != LinkFailure::None ? QStringLiteral(" [%1]").arg(failureText(e.skipped)) : QString());
    return out.join(QStringLiteral("; "));
}
} // namespace

class TestLinkLogic : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the page text, the tag|attribute pairs to look for, whether the base is a
    // local folder, the base, and the expected rows. Tag names come out upper-cased. The position
    // is the 1-based index of the first letter of the tag name. In "<p><a href=...>" the
    // characters are '<' 1, 'p' 2, '>' 3, '<' 4 and 'a' 5, which gives @5.
    void listing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        const QStringList common{"a|href", "img|src", "link|href"};
        QTest::newRow("relative against the local root")
            << "<p><a href=\"x.html\">x</a>" << common << true << "/site" << "A /site/x.html @5";
        QTest::newRow("rooted value gets no second separator")
            << "<a href=\"/abc/x.html\">" << common << true << "/site" << "A /site/abc/x.html @2";
        QTest::newRow("relative against the web origin")
            << "<img src=\"kep.gif\"><img src=\"/k/b.png\">" << common << false << "http://pelda.hu"
            << "IMG http://pelda.hu/kep.gif @2; IMG http://pelda.hu/k/b.png @21";
        QTest::newRow("anchors are left out, mail and scripts listed as skipped")
            << "<a href=\"#top\"><a href=\"mailto:x@y.hu\"><a href=\"JavaScript:void(0)\"><a href=\"\">" << common
            << true << "/site"
            << "A mailto:x@y.hu @17 [kihagyva: e-mail cím]; A JavaScript:void(0) @41 [kihagyva: JavaScript]";
        QTest::newRow("mailto: outside href is checked as any value")
            << "<img src=\"mailto:x.gif\">" << common << true << "/s" << "IMG mailto:x.gif @2";
        QTest::newRow("web addresses stay as written")
            << "<img src=\"http://pelda.hu/a.png\"><img src=\"www.pelda.hu/b.png\">" << common << true << "/site"
            << "IMG http://pelda.hu/a.png @2; IMG www.pelda.hu/b.png @35";
        QTest::newRow("unquoted value ends at a blank")
            << "<IMG SRC=kep.gif alt=x>" << common << true << "/site" << "IMG /site/kep.gif @2";
        QTest::newRow("tag over several lines")
            << "<img\r\n  src=\"a.gif\"\r\n>" << common << true << "/s" << "IMG /s/a.gif @2";
        QTest::newRow("only the chosen pairs")
            << "<a href=\"a.html\"><img src=\"b.gif\">" << QStringList{"img|src"} << true << "/s" << "IMG /s/b.gif @19";
        QTest::newRow("attribute name inside another value")
            << "<img alt=\"src=x.gif\" src=\"y.gif\">" << common << true << "/s" << "IMG /s/y.gif @2";
        QTest::newRow("positions count characters")
            << QString::fromUtf8("é😀\r\n<img src=a.gif>") << common << true << "/s" << "IMG /s/a.gif @6";
        QTest::newRow("tag without attributes") << "<img><br>" << common << true << "/s" << "";
    }
    // Only pairs, localBase and base are set; every other setting keeps its default.
    void listing()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        QFETCH(bool, local);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        LinkCheckSettings s;
        s.pairs = pairs;
        s.localBase = local;
        s.base = base;
        QCOMPARE(rowsText(listLinks(text, s)), expected);
    }

    // A local link names its file; a query or a place in the page is not
    // part of it.
    void localTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "b.html" << "/site/b.html";
        QTest::newRow("fragment") << "b.html#resz" << "/site/b.html";
        QTest::newRow("query") << "b.html?a=1&b=2" << "/site/b.html";
        QTest::newRow("query and fragment") << "sub/b.html?x#y" << "/site/sub/b.html";
        // A leading slash here is kept as an absolute path and not joined to "/site". In the
        // listing, a rooted value is joined to the base.
        QTest::newRow("absolute with fragment") << "/other/c.css#x" << "/other/c.css";
        QTest::newRow("backslashes") << "sub\\b.html#x" << "/site/sub/b.html";
        // A file address is percent-decoded, so "%20" becomes a space in the returned path.
        QTest::newRow("file address") << "file:///site/d%20e.html" << "/site/d e.html";
    }
    void localTargets()
    {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QCOMPARE(localTargetPath(target, "/site"), path);
    }

    // Every failure kind except None must have its own non-empty text. For HTTP statuses, 404 and
    // 503 get a wording after the code, while 418 gets the bare code only.
    void everyFailureSaysWhy()
    {
        const QList<LinkFailure> all = {LinkFailure::NotFound,    LinkFailure::HttpStatus,   LinkFailure::Timeout,
                                        LinkFailure::Refused,     LinkFailure::HostNotFound, LinkFailure::NotWeb,
                                        LinkFailure::TooLarge,    LinkFailure::WriteFailed,  LinkFailure::UnsafeFolder,
                                        LinkFailure::Network,     LinkFailure::SkippedMail,  LinkFailure::SkippedScript};
        QSet<QString> texts;
        for (LinkFailure f : all)
            texts.insert(failureText(f, 404));
        // Two kinds sharing a text would collapse into one set entry and make the set smaller than
        // the list.
        QCOMPARE(texts.size(), all.size());
        QVERIFY(!texts.contains(QString()));
        QCOMPARE(failureText(LinkFailure::None), QString());
        QCOMPARE(failureText(LinkFailure::HttpStatus, 404), QStringLiteral("HTTP 404: nem található"));
        QCOMPARE(failureText(LinkFailure::HttpStatus, 503), QStringLiteral("HTTP 503: kiszolgálóhiba"));
        QCOMPARE(failureText(LinkFailure::HttpStatus, 418), QStringLiteral("HTTP 418"));
        QCOMPARE(failureText(LinkFailure::NotFound), QStringLiteral("nem található"));
    }

    // A download's folders are made inside the chosen folder's real path; a
    // folder on the way that is a link out of it is refused, one that stays
    // inside is a link too and is refused as well.
    void downloadFoldersStayInside_data()
    {
        QTest::addColumn<QString>("link");   // the host folder made a link to ...
        QTest::addColumn<bool>("written");
        QTest::newRow("no link") << QString() << true;
        QTest::newRow("link to a folder outside") << "outside" << false;
        QTest::newRow("link to the parent") << ".." << false;
        QTest::newRow("link to a folder inside") << "inner" << false;
    }
    // Builds a chosen folder "Downloaded" that holds "inner", with a sibling "outside" next to it.
    // For the link rows, the host folder is then replaced by a link.
    void downloadFoldersStayInside()
    {
        QFETCH(QString, link);
        QFETCH(bool, written);
        QTemporaryDir top;
        const QString chosen = top.filePath("Downloaded");
        QVERIFY(QDir().mkpath(chosen + "/inner"));
        QVERIFY(QDir().mkpath(top.filePath("outside")));
        const QString host = chosen + "/127.0.0.1";
        if (!link.isEmpty()) {
            // The link target is picked from the row: the sibling outside folder, the temporary
            // root above the chosen folder, or "inner" inside it.
            const QString to = link == "outside" ? top.filePath("outside") : link == ".." ? top.path() : chosen + "/inner";
            QVERIFY(QFile::link(to, host));
        }
        // downloadPath works on text only, so the path it gives is the same whatever the host
        // folder really is on disk.
        const QString path = downloadPath(chosen, "http://127.0.0.1:8080/kep.png", true);
        QCOMPARE(path, host + "/kep.png");
        LinkFailure failure = LinkFailure::None;
        const QString real = prepareDownloadPath(chosen, path, &failure);
        if (!written) {
            QCOMPARE(real, QString());
            QCOMPARE(failure, LinkFailure::UnsafeFolder);
            // A refused download must not have written anything through the link into the outside
            // folder.
            QCOMPARE(QDir(top.filePath("outside")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
            return;
        }
        // The expected path is built from the chosen folder's canonical path, because the
        // temporary folder's own path may itself go through links.
        QCOMPARE(real, QFileInfo(chosen).canonicalFilePath() + "/127.0.0.1/kep.png");
        QVERIFY(QFileInfo(host).isDir());
        // A deeper missing folder is made too; a path outside is refused.
        QVERIFY(!prepareDownloadPath(chosen, chosen + "/a/b/c.png").isEmpty());
        QVERIFY(QFileInfo(chosen + "/a/b").isDir());
        QVERIFY(prepareDownloadPath(chosen, top.filePath("outside/x.png")).isEmpty());
    }

    // The callback returns true for its first two calls only. The two expected entries out of
    // three tags show that the listing ends once the callback returns false.
    void listingStopsWhenAsked()
    {
        LinkCheckSettings s;
        s.pairs = {"img|src"};
        s.base = "/s";
        int asked = 0;
        const auto found = listLinks("<img src=a><img src=b><img src=c>", s, [&] { return ++asked <= 2; });
        QCOMPARE(found.size(), 2);
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://pelda.hu/a" << true;
        QTest::newRow("upper case") << "HTTPS://PELDA.HU" << true;
        QTest::newRow("www") << "www.pelda.hu" << true;
        QTest::newRow("ftp") << "ftp://ftp.pelda.hu/x" << true;
        QTest::newRow("prefix only") << "http://" << false;
        QTest::newRow("no dot") << "http://localhost/a" << false;
        QTest::newRow("file") << "kep.gif" << false;
        QTest::newRow("mail") << "mailto:a@b.hu" << false;
    }
    void webAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, web);
        QCOMPARE(isWebAddress(text), web);
    }

    // Groups of three digits are joined by U+00A0. withSize replaces a trailing bracketed size and
    // leaves earlier brackets in the name alone, and a size of -1 removes the size.
    void sizes()
    {
        QCOMPARE(groupDigits(0), QString("0"));
        QCOMPARE(groupDigits(999), QString("999"));
        // Hungarian grouping: a no-break space between the groups.
        QCOMPARE(groupDigits(1000), QString("1\u00A0000"));
        QCOMPARE(groupDigits(12345), QString("12\u00A0345"));
        QCOMPARE(groupDigits(1234567), QString("1\u00A0234\u00A0567"));
        // A new size replaces the old one; the name's own brackets stay.
        QCOMPARE(withSize("a.gif", 1234), QString("a.gif (1\u00A0234)"));
        QCOMPARE(withSize(withSize("a.gif", 1234), 5), QString("a.gif (5)"));
        QCOMPARE(withSize("a (b).gif", 10), QString("a (b).gif (10)"));
        // A trailing size written with dots as group separators is also recognised and removed.
        QCOMPARE(withSize("a.gif (1.234)", -1), QString("a.gif"));
        // Only the last bracket group is taken as the size; "(2)" belongs to the name and stays.
        QCOMPARE(withoutSize("http://x.hu/a (2).png (12.000)"), QString("http://x.hu/a (2).png"));
    }

    // The sizes are taken from the second list by index, not from the bracketed text. The A row's
    // 500 is left out and the unknown -1 adds nothing, so the sum is 6000 + 4000 = 10000.
    void pageTotalLeavesOutLinks()
    {
        const QList<ResultRow> rows{{"IMG", "a.gif (6.000)", 2, ColourAlive},
                                    {"A", "b.html (500)", 20, ColourAlive},
                                    {"IMG", "c.gif", 40, ColourDead},
                                    {"SCRIPT", "d.js (4.000)", 60, ColourAlive}};
        QCOMPARE(pageSizeSum(rows, {6000, 500, -1, 4000}), qint64(10000));
    }

    // Each row is written as "TAG | value" followed by CRLF. A ColourDead row gets " ! " before
    // its value, hence the double blank after the bar, and a ColourListed row is not marked.
    void exportMarksRedRows()
    {
        const QList<ResultRow> rows{{"A", "http://x.hu/ (1.234)", 2, ColourAlive}, {"IMG", "/s/a.gif", 9, ColourDead},
                                    {"LINK", "s.css", 30, ColourListed}};
        QCOMPARE(exportText(rows), QString("A | http://x.hu/ (1.234)\r\nIMG |  ! /s/a.gif\r\nLINK | s.css\r\n"));
    }

    void downloadedPages_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("line");
        QTest::newRow("page") << "A" << "http://x.hu/" << QString::fromUtf8("<!-- Eredeti hely (forrás) a weben: http://x.hu/ -->\r\n");
        QTest::newRow("xml") << "A" << "http://x.hu/feed.xml" << QString::fromUtf8("<!-- Eredeti hely (forrás) a weben: http://x.hu/feed.xml -->\r\n");
        QTest::newRow("style") << "LINK" << "http://x.hu/s.css" << QString::fromUtf8("/* Eredeti hely (forrás) a weben: http://x.hu/s.css */\r\n");
        QTest::newRow("script") << "SCRIPT" << "http://x.hu/a.php" << QString::fromUtf8("/* Eredeti hely (forrás) a weben: http://x.hu/a.php */\r\n");
        QTest::newRow("require") << "REQUIRE" << "http://x.hu/a.inc" << QString::fromUtf8("/* Eredeti hely (forrás) a weben: http://x.hu/a.inc */\r\n");
        QTest::newRow("js by name") << "A" << "http://x.hu/a.js?v=2" << QString::fromUtf8("/* Eredeti hely (forrás) a weben: http://x.hu/a.js?v=2 */\r\n");
    }
    void downloadedPages()
    {
        QFETCH(QString, tag);
        QFETCH(QString, address);
        QFETCH(QString, line);
        QCOMPARE(originLine(pageKind(tag, address), address), line);
    }

    // With the domain flag, a host folder is added; it is lower-cased and has no port or user
    // part. Only the last path segment names the file. An empty, "..", or hidden last name becomes
    // index.html, encoded slashes turn into underscores, and control characters are dropped. A
    // host that cannot be a plain folder name adds no host folder.
    void hostileNames_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("domain");
        QTest::addColumn<QString>("relative"); // below the chosen folder
        QTest::newRow("plain") << "http://pelda.hu/k/a.png" << false << "a.png";
        QTest::newRow("host folder") << "http://Pelda.HU:8080/k/a.png?x=1#f" << true << "pelda.hu/a.png";
        QTest::newRow("user in host") << "http://u:p@pelda.hu/a.png" << true << "pelda.hu/a.png";
        QTest::newRow("dot dot segments") << "http://pelda.hu/../../etc/passwd" << false << "passwd";
        QTest::newRow("dot dot last") << "http://pelda.hu/a/.." << false << "index.html";
        QTest::newRow("encoded dot dot") << "http://pelda.hu/%2e%2e" << false << "index.html";
        QTest::newRow("encoded slashes") << "http://pelda.hu/a%2F..%2F..%2Fx" << false << "a_.._.._x";
        QTest::newRow("backslashes") << "http://pelda.hu/a\\..\\..\\b.png" << false << "b.png";
        QTest::newRow("empty last segment") << "http://pelda.hu/k/" << false << "index.html";
        QTest::newRow("no path") << "http://pelda.hu" << true << "pelda.hu/index.html";
        QTest::newRow("hidden name") << "http://pelda.hu/.bashrc" << false << "index.html";
        QTest::newRow("control characters") << "http://pelda.hu/a%0a%0db.png" << false << "ab.png";
        QTest::newRow("odd host") << "http://../x.png" << true << "x.png";
        QTest::newRow("host with dot dot") << "http://evil..hu/x.png" << true << "x.png";
        QTest::newRow("host with slash encoded") << "http://a%2F..%2F..%2Fb/x.png" << true << "x.png";
        QTest::newRow("www prefix") << "www.pelda.hu/x.png" << true << "pelda.hu/x.png";
    }
    void hostileNames()
    {
        QFETCH(QString, address);
        QFETCH(bool, domain);
        QFETCH(QString, relative);
        QTemporaryDir tmp;
        // The folder name holds a blank and an accented letter, so such names must pass through
        // unchanged.
        const QString folder = tmp.filePath("le tölt");
        const QString path = downloadPath(folder, address, domain);
        QCOMPARE(path, QDir::cleanPath(folder + "/" + relative));
        // Every result, however hostile the address, must lie strictly below the chosen folder.
        QVERIFY(insideFolder(folder, path));
    }

    // When the chosen folder already carries the host's name, no second host folder is added below
    // it.
    void hostFolderOnlyOnce()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath("pelda.hu");
        QCOMPARE(downloadPath(folder, "http://pelda.hu/a.png", true), QDir::cleanPath(folder + "/a.png"));
    }

    // Inside means strictly below. The folder itself, a sibling sharing its name as a prefix, and
    // a path climbing out with ".." are all rejected.
    void insideMeansBelow()
    {
        QVERIFY(insideFolder("/tmp/a", "/tmp/a/b"));
        QVERIFY(!insideFolder("/tmp/a", "/tmp/a"));
        QVERIFY(!insideFolder("/tmp/a", "/tmp/ab"));
        QVERIFY(!insideFolder("/tmp/a", "/tmp/a/../b"));
    }

    // Shows placeUpdate's outcomes over the Data folder. It returns Nothing or Missing when no
    // update.___ exists, depending on the flag. With a pending file and the flag set, it returns
    // Ready and the pending file replaces update.bat. With the flag clear and a pending file, it
    // returns Placed.
    void updateHandOver()
    {
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath("Data"));
        const QString pending = tmp.filePath("Data/update.___");
        const QString script = tmp.filePath("Data/update.bat");
        QCOMPARE(placeUpdate(tmp.path(), false), UpdateOutcome::Nothing);
        QCOMPARE(placeUpdate(tmp.path(), true), UpdateOutcome::Missing);
        QVERIFY(writeFile(script, "old"));
        QVERIFY(writeFile(pending, "new"));
        // The script is made read-only, yet the pending content must still take its place.
        QFile::setPermissions(script, QFileDevice::ReadOwner);
        QCOMPARE(placeUpdate(tmp.path(), true), UpdateOutcome::Ready);
        QVERIFY(!QFile::exists(pending));
        QCOMPARE(readFile(script), QByteArray("new"));
        QVERIFY(writeFile(pending, "again"));
        QCOMPARE(placeUpdate(tmp.path(), false), UpdateOutcome::Placed);
    }
};

QTEST_GUILESS_MAIN(TestLinkLogic)
#include "tst_linklogic.moc"
