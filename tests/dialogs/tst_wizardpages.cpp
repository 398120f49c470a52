// What the page wizards write: the new page, the frameset page and the
// download list page, from their fields, line by line.
#include "dialogs/wizards/wizardpages.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimeZone>

using namespace kalamo;
using namespace kalamo::test;

namespace {
// The expected pages carry kGenerator right after the title line, or after the charset lines when
// there are some. Its trailing comment names the same address that kHome passes to the generators.
const QString kHome = QStringLiteral("https://kalamo.example/");
const QString kGenerator = QStringLiteral("  <META Name=\"Generator\" Content=\"HTML-Kalamo\"> <!-- https://kalamo.example/ -->");

// The base fields for most new-page cases: a title and no charset, so the expected lines hold no
// charset meta. Each case switches on only the parts it checks.
NewPageFields plainPage()
{
    NewPageFields f;
    f.title = QStringLiteral("Cím");
    f.charsetOn = false;
    return f;
}
} // namespace

// Each slot calls the free page-building functions and compares their line lists. No window is
// built, which is why the guiless test main is enough.
class TstWizardPages : public QObject
{
    Q_OBJECT
private slots:
    void newPageWhole();
    void charsets_data();
    void charsets();
    void newPageHeadParts();
    void newPageTest();
    void margins_data();
    void margins();
    void pageTextLineEnds();
    void pageBytesFollowTheCharset();
    void targetPathStaysInside_data();
    void targetPathStaysInside();
    void frameLayouts_data();
    void frameLayouts();
    void frameAttributesAndNoframes();
    void frameSources();
    void downloadSorting_data();
    void downloadSorting();
    void downloadColumns();
    void downloadFromFiles();
};

// The body fields become BODY attributes in the order BgColor, Text, LeftMargin. A colour given
// without '#' gains one, so "FF0000" becomes BgColor="#FF0000". A named colour such as navy is
// written as it is. False as the second argument means the page gets no sample text.
void TstWizardPages::newPageWhole()
{
    NewPageFields f = plainPage();
    f.body.bgColour = QStringLiteral("FF0000");
    f.body.text = QStringLiteral("navy");
    f.body.left = QStringLiteral("10");
    const QStringList expected = {
        QStringLiteral("<HTML>"),
        QStringLiteral(" <HEAD>"),
        QStringLiteral("  <TITLE>Cím</TITLE>"),
        kGenerator,
        QStringLiteral(" </HEAD>"),
        QStringLiteral(" <BODY BgColor=\"#FF0000\" Text=\"navy\" LeftMargin=\"10\">"),
        QStringLiteral(" </BODY>"),
        QStringLiteral("</HTML>"),
    };
    QCOMPARE(newPageLines(f, false, charsetEntries(), kHome), expected);
}

// The first two rows take whatever the first two entries of charsetEntries() are. The first must
// give only a Content-Language en-us line; the second gives a hu language line and an iso-8859-2
// Content-Type line. The free-text rows show that words after the first blank are a dropped
// comment, that "utf-8 " still gives Charset=utf-8, and that blanks with a comment, or nothing at
// all, give no lines.
void TstWizardPages::charsets_data()
{
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QStringList>("lines");
    const QStringList entries = charsetEntries();
    // A failed check here stops the data function before any row is added, and at least three
    // entries are required before entries.at(1) is read.
    QVERIFY(entries.size() > 2);
    QTest::newRow("first entry") << entries.at(0)
                                 << QStringList{"  <META HTTP-EQUIV=\"Content-Language\" Content=\"en-us\">"};
    QTest::newRow("second entry") << entries.at(1)
                                  << QStringList{"  <META HTTP-EQUIV=\"Content-Language\" Content=\"hu\">",
                                                 "  <META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; "
                                                 "Charset=iso-8859-2\">"};
    QTest::newRow("comment and trailing blanks")
        << "windows-1250 <Central European >"
        << QStringList{"  <META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; Charset=windows-1250\">"};
    QTest::newRow("chosen entry keeps its first blank")
        << "utf-8 " << QStringList{"  <META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; Charset=utf-8\">"};
    QTest::newRow("only a comment") << "  <x>" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

// Checks charsetLines on its own, then finds the same lines in the whole page from index 3, after
// HTML, HEAD and TITLE, with the generator line right behind them. For the second entry the two
// lines sit at 3 and 4 and the generator at 5. For the empty rows the generator stays at 3.
void TstWizardPages::charsets()
{
    QFETCH(QString, charset);
    QFETCH(QStringList, lines);
    QCOMPARE(charsetLines(charset, charsetEntries()), lines);
    NewPageFields f = plainPage();
    f.charset = charset;
    f.charsetOn = true;
    const QStringList page = newPageLines(f, false, charsetEntries(), kHome);
    QCOMPARE(page.mid(3, lines.size()), lines);
    QCOMPARE(page.at(3 + lines.size()), kGenerator);
}

// With titleOn false there is no TITLE line and the generator moves to index 2. The description
// keeps its inner CRLF inside one attribute. The other-meta field is split into lines, and the
// blank line between its two tags is dropped. With backgroundImage on, BODY gets BackGround
// instead of BgColor even though bgColour is set. The other field is appended as written.
void TstWizardPages::newPageHeadParts()
{
    NewPageFields f = plainPage();
    f.titleOn = false;
    f.descriptionOn = true;
    f.description = QStringLiteral("első\r\nmásodik");
    f.keywordsOn = true;
    f.keywords = QStringLiteral("a,b");
    f.otherMetaOn = true;
    f.otherMeta = QStringLiteral("<META A>\r\n\r\n<META B>");
    f.body.backgroundImage = true;
    f.body.bgColour = QStringLiteral("FF0000");
    f.body.bgImage = QStringLiteral("kep/hatter.png");
    f.body.fixed = true;
    f.body.other = QStringLiteral("onLoad=\"x()\"");
    const QStringList expected = {
        QStringLiteral("<HTML>"),
        QStringLiteral(" <HEAD>"),
        kGenerator,
        QStringLiteral("  <META Description=\"első\r\nmásodik\">"),
        QStringLiteral("  <META Name=\"Keywords\" Content=\"a,b\">"),
        QStringLiteral("  <META A>"),
        QStringLiteral("  <META B>"),
        QStringLiteral(" </HEAD>"),
        QStringLiteral(" <BODY BackGround=\"kep/hatter.png\" BgProperties=\"fixed\" onLoad=\"x()\">"),
        QStringLiteral(" </BODY>"),
        QStringLiteral("</HTML>"),
    };
    QCOMPARE(newPageLines(f, false, charsetEntries(), kHome), expected);
    // The other meta lines the field starts with.
    QCOMPARE(defaultOtherMeta().split(QStringLiteral("\r\n")).size(), 6);
}

void TstWizardPages::newPageTest()
{
    const QStringList page = newPageLines(plainPage(), true, charsetEntries(), kHome);
    QCOMPARE(page.size(), 9);
    QCOMPARE(page.at(6), QStringLiteral("Ez itt egy sima, formázatlan szöveg színe.<BR><BR><A Href=\"https://kalamo.example/\" "
                                        "Target=\"Blank\">Én egy hivatkozás(link) vagyok, ha rámkattintasz a színem "
                                        "megváltozik, mert már \"meglátogatott\" leszek!</A>"));
}

// An empty margin counts as valid, meaning no margin. Only digits are accepted otherwise, so a
// unit suffix or a lone blank makes the fields invalid.
void TstWizardPages::margins_data()
{
    QTest::addColumn<QString>("margin");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("number") << "12" << true;
    QTest::newRow("pixels") << "12px" << false;
    QTest::newRow("blank") << " " << false;
}

// Only the bottom margin is set, so the remaining margins are left at their default values.
void TstWizardPages::margins()
{
    QFETCH(QString, margin);
    QFETCH(bool, valid);
    BodyFields b;
    b.bottom = margin;
    QCOMPARE(marginsValid(b), valid);
}

// Every element is followed by one line end, and line breaks inside an element are rewritten to
// the chosen end. "d\n" thus gives "d", its converted break, and then its own line end, which
// makes an empty last line. The default end is CRLF; passing "\n" changes every one of them.
void TstWizardPages::pageTextLineEnds()
{
    const QStringList lines{QStringLiteral("a"), QStringLiteral("b\r\nc"), QStringLiteral("d\n")};
    QCOMPARE(pageText(lines), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\n"));
    QCOMPARE(pageText(lines, QStringLiteral("\n")), QStringLiteral("a\nb\nc\nd\n\n"));
}

// A Content-Type meta naming iso-8859-2 makes pageBytes encode in that charset, so ő becomes the
// single byte 0xF5. Text with no such meta gives exactly its UTF-8 bytes.
void TstWizardPages::pageBytesFollowTheCharset()
{
    const QString latin2 = QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; Charset=iso-8859-2\">\r\nő");
    QCOMPARE(pageBytes(latin2).right(1), QByteArray("\xf5"));
    const QString utf8 = QStringLiteral("<HTML>ő");
    QCOMPARE(pageBytes(utf8), utf8.toUtf8());
}

// Only a bare file name is accepted. Empty names, "..", and any name with a forward or backward
// slash give an empty path.
void TstWizardPages::targetPathStaysInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << "index.html" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("slash") << "a/b.html" << false;
    QTest::newRow("up and out") << "../x.html" << false;
    QTest::newRow("backslash") << "a\\b.html" << false;
}

void TstWizardPages::targetPathStaysInside()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    // For an accepted name the path must be the name joined to the folder, with nothing else
    // changed.
    QTemporaryDir dir;
    const QString path = wizardTargetPath(dir.path(), name);
    QCOMPARE(!path.isEmpty(), ok);
    if (ok)
        QCOMPARE(path, QDir(dir.path()).filePath(name));
}

// a and b are the first two parts, each with a name and a document. c is the third part; it has no
// document, so it gets an empty Src and no Name although names[2] is set. attrs is the tail of the
// outer frameset tag for the default border and scrolling fields. Layout 5 puts one row above two
// nested columns; in points its open size is "*" rather than the second size. Layout 8 mirrors
// this with columns and nested rows.
void TstWizardPages::frameLayouts_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QStringList>("structure");
    const QString a = QStringLiteral("<frame Name=\"bal\" Src=\"a.html\">");
    const QString b = QStringLiteral("<frame Name=\"jobb\" Src=\"b.html\">");
    const QString c = QStringLiteral("<frame Src=\"\">");
    const QString attrs = QStringLiteral(" FrameBorder=\"0\" FrameSpacing=\"0\" Border=\"1\" Scrolling=\"Auto\">");
    QTest::newRow("1 at 30/70 %") << 1 << "%" << QStringList{"<frameset Cols=\"30%,70%\"" + attrs, a, b};
    QTest::newRow("2") << 2 << "%" << QStringList{"<frameset Rows=\"30%,70%\"" + attrs, a, b};
    QTest::newRow("3") << 3 << "%" << QStringList{"<frameset Cols=\"30%,70%,20%\"" + attrs, a, b, c};
    QTest::newRow("4 in points") << 4 << "pt" << QStringList{"<frameset Rows=\"30pt,70pt,20pt\"" + attrs, a, b, c};
    QTest::newRow("5 in %") << 5 << "%"
                            << QStringList{"<frameset Rows=\"30%,70%\"" + attrs, a, "<frameset Cols=\"70%,20%\">", b, c,
                                           "</frameset>"};
    QTest::newRow("5 in points") << 5 << "pt"
                                 << QStringList{"<frameset Rows=\"30pt,*\"" + attrs, a, "<frameset Cols=\"70pt,20pt\">", b,
                                                c, "</frameset>"};
    QTest::newRow("6") << 6 << "%"
                       << QStringList{"<frameset Cols=\"80%,20%\"" + attrs, "<frameset Rows=\"30%,70%\">", a, b,
                                      "</frameset>", "<frameset Rows=\"100%\">", c, "</frameset>"};
    QTest::newRow("7") << 7 << "%"
                       << QStringList{"<frameset Rows=\"70%,20%\"" + attrs, "<frameset Cols=\"30%,70%\">", a, b,
                                      "</frameset>", c};
    QTest::newRow("8 in points") << 8 << "pt"
                                 << QStringList{"<frameset Cols=\"30pt,*\"" + attrs, a, "<frameset Rows=\"70pt,20pt\">", b,
                                                c, "</frameset>"};
}

// All eight layouts share the same three sizes, two documents and three names. noframesOn is off,
// so the expected page is the doctype, html, the layout's structure, and then the closing frameset
// and html lines.
void TstWizardPages::frameLayouts()
{
    QFETCH(int, layout);
    QFETCH(QString, unit);
    QFETCH(QStringList, structure);
    FrameFields f;
    f.layout = layout;
    f.unit = unit;
    f.sizes[0] = QStringLiteral("30");
    f.sizes[1] = QStringLiteral("70");
    f.sizes[2] = QStringLiteral("20");
    f.documents[0] = QStringLiteral("a.html");
    f.documents[1] = QStringLiteral("b.html");
    f.names[0] = QStringLiteral("bal");
    f.names[1] = QStringLiteral("jobb");
    f.names[2] = QStringLiteral("nincs"); // a part without a document has no name
    f.noframesOn = false;
    const QStringList expected = QStringList{"<!doctype html public \"-//w3c//dtd html 4.0 //en\">", "<html>"} + structure
                                 + QStringList{"</frameset>", "</html>"};
    QCOMPARE(framesetLines(f, QStringLiteral("/site")), expected);
}

// Default fields give two columns of 50%. The border line switches FrameBorder and FrameSpacing to
// 1, and the line colour adds BorderColor with '#'. The noframes block follows the two frames from
// index 5, with the text sharing its line with the closing tag.
void TstWizardPages::frameAttributesAndNoframes()
{
    FrameFields f;
    f.borderLine = true;
    f.lineColourOn = true;
    f.lineColour = QStringLiteral("00FF00");
    f.scrolling = QStringLiteral("No");
    f.noframesText = QStringLiteral("Nincs keret.");
    const QStringList l = framesetLines(f, QStringLiteral("/site"));
    QCOMPARE(l.at(2), QStringLiteral("<frameset Cols=\"50%,50%\" FrameBorder=\"1\" FrameSpacing=\"1\" Border=\"1\" "
                                     "Scrolling=\"No\" BorderColor=\"#00FF00\">"));
    QCOMPARE(l.mid(5), QStringList({QStringLiteral("<noframes>"), QStringLiteral("Nincs keret.</noframes>"),
                                    QStringLiteral("</frameset>"), QStringLiteral("</html>")}));
    QVERIFY(defaultNoframesText().contains(QStringLiteral("Mozilla Firefox böngésző")));
}

// A full URL is kept as it is, and backslashes become slashes. A path inside the site folder
// becomes relative to it, and one outside climbs with "../". An empty source stays empty.
void TstWizardPages::frameSources()
{
    QCOMPARE(frameSource(QStringLiteral("http://example.org/a.html"), QStringLiteral("/p/site")),
             QStringLiteral("http://example.org/a.html"));
    // A prefix alone, or one without a dot, is a path.
    QCOMPARE(frameSource(QStringLiteral("www."), QStringLiteral("/p/site")), QStringLiteral("www."));
    QCOMPARE(frameSource(QStringLiteral("sub\\a.html"), QStringLiteral("/p/site")), QStringLiteral("sub/a.html"));
    QCOMPARE(frameSource(QStringLiteral("/p/site/sub/a.html"), QStringLiteral("/p/site")), QStringLiteral("sub/a.html"));
    QCOMPARE(frameSource(QStringLiteral("/p/other/b.html"), QStringLiteral("/p/site")), QStringLiteral("../other/b.html"));
    QCOMPARE(frameSource(QString(), QStringLiteral("/p/site")), QString());
}

// Sizes are 9500, 9000 and 10000, and the times are t0, t0 plus two days and t0 plus one day. The
// first row shows sizes compare as numbers. Names compare without their folder and ignoring case,
// so A, b, c. Time ascending gives c, A, b. None keeps the input order whatever the direction.
void TstWizardPages::downloadSorting_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("size, 9.000 before 10.000") << int(DownloadSort::Size) << true << QStringList{"b.zip", "c.zip", "A.zip"};
    QTest::newRow("size descending") << int(DownloadSort::Size) << false << QStringList{"A.zip", "c.zip", "b.zip"};
    QTest::newRow("names ignoring case") << int(DownloadSort::Name) << true << QStringList{"A.zip", "b.zip", "c.zip"};
    QTest::newRow("names descending") << int(DownloadSort::Name) << false << QStringList{"c.zip", "b.zip", "A.zip"};
    QTest::newRow("time") << int(DownloadSort::Time) << true << QStringList{"c.zip", "A.zip", "b.zip"};
    QTest::newRow("none keeps the order") << int(DownloadSort::None) << false << QStringList{"c.zip", "b.zip", "A.zip"};
}

// downloadFileName drops the "files/" folder of b.zip, so each row's order can be given as bare
// names.
void TstWizardPages::downloadSorting()
{
    QFETCH(int, sort);
    QFETCH(bool, ascending);
    QFETCH(QStringList, order);
    const QDateTime t0(QDate(2024, 5, 1), QTime(9, 5, 3));
    const QList<DownloadEntry> entries = {
        {QStringLiteral("c.zip"), 9500, t0},
        {QStringLiteral("files/b.zip"), 9000, t0.addDays(2)},
        {QStringLiteral("A.zip"), 10000, t0.addDays(1)},
    };
    QStringList got;
    for (const DownloadEntry &e : sortedDownloads(entries, DownloadSort(sort), ascending))
        got << downloadFileName(e.path);
    QCOMPARE(got, order);
}

void TstWizardPages::downloadColumns()
{
    DownloadFields f;
    f.entries = {{QStringLiteral("files\\b.zip"), 1234567, QDateTime(QDate(2024, 5, 1), QTime(9, 5, 3))}};
    f.sort = DownloadSort::None;
    const QString home = QStringLiteral("https://kalamo.example/");
    QStringList l = downloadListLines(f, home);
    QCOMPARE(l.at(0), QStringLiteral("<html>\r\n <head>"));
    QCOMPARE(l.at(5), QStringLiteral("  <meta Description=\"b.zip\">"));
    QCOMPARE(l.at(15), QStringLiteral("<br><br><Table Align=\"Center\" Border=\"1\" CellSpacing=\"0\" CellPadding=\"0\" "
                                      "Width=\"520\" Class=\"color\">\r\n"));
    QCOMPARE(l.at(16), QStringLiteral("<tr Class=\"header\" Align=\"Center\"><td Width=\"250\"><b>Állomány</b></td></tr>"));
    QCOMPARE(l.at(17), QStringLiteral("<tr><td><A Href=\"files/b.zip\">b.zip</a></td></tr>"));
    QCOMPARE(l.at(18), QStringLiteral(" </table>\r\n  </body>\r\n</html>"));
    QCOMPARE(l.size(), 19);

    f.sizeColumn = f.timeColumn = true;
    f.before = QStringLiteral("Előtte");
    f.after = QStringLiteral("Utána");
    f.backOn = true;
    f.backPath = QStringLiteral("index.html");
    l = downloadListLines(f, home);
    QCOMPARE(l.at(15), QStringLiteral("<br>Előtte"));
    QCOMPARE(l.at(17), QStringLiteral("<tr Class=\"header\" Align=\"Center\"><td Width=\"250\"><b>Állomány</b></td>"
                                      "<td><b>Méret(byte)</b></td><td><b>Módosítva</b></td></tr>"));
    QCOMPARE(l.at(18), QStringLiteral("<tr><td><A Href=\"files/b.zip\">b.zip</a></td><td>1.234.567</td>"
                                      "<td>2024.05.01. 09:05:03</td></tr>"));
    QCOMPARE(l.at(19), QStringLiteral(" </table>\r\n <br>Utána\r\n<br><br><center><a Href=\"index.html\" "
                                      "Target=\"_self\"><span class=\"address\">Vissza</span></a></center>\r\n </body>\r\n"
                                      "</html>"));
}

// Two real files get the given sizes and modification times; downloadEntries reads each name's
// size and time from disk, relative to site.
void TstWizardPages::downloadFromFiles()
{
    QTemporaryDir dir;
    const QString site = dir.path();
    QVERIFY(QDir(site).mkdir(QStringLiteral("files")));
    const struct
    {
        const char *name;
        int size;
        QDateTime time;
    } files[] = {
        {"files/nagy.zip", 10000, QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5))},
        {"kicsi.zip", 9000, QDateTime(QDate(2024, 11, 12), QTime(13, 14, 15))},
    };
    for (const auto &f : files) {
        QFile file(QDir(site).filePath(QString::fromLatin1(f.name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(f.size, 'x')) == f.size);
        // Written out first, so that closing does not touch the time again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(f.time, QFileDevice::FileModificationTime));
        file.close();
    }
    DownloadFields f;
    // nincs.zip does not exist, yet it is kept as an entry. Its row shows size 0 and an empty time
    // cell.
    f.entries = downloadEntries({QStringLiteral("files/nagy.zip"), QStringLiteral("kicsi.zip"), QStringLiteral("nincs.zip")},
                                site);
    f.sizeColumn = f.timeColumn = true;
    f.sort = DownloadSort::Size;
    const QStringList l = downloadListLines(f, QString());
    // With size and time columns but no before text, the table opens at 15, the header is at 16
    // and rows start at 17. Sorting by size ascending puts 0, then 9000, then 10000.
    QCOMPARE(l.mid(17, 3),
             QStringList({QStringLiteral("<tr><td><A Href=\"nincs.zip\">nincs.zip</a></td><td>0</td><td></td></tr>"),
                          QStringLiteral("<tr><td><A Href=\"kicsi.zip\">kicsi.zip</a></td><td>9.000</td>"
                                         "<td>2024.11.12. 13:14:15</td></tr>"),
                          QStringLiteral("<tr><td><A Href=\"files/nagy.zip\">nagy.zip</a></td><td>10.000</td>"
                                         "<td>2023.01.02. 03:04:05</td></tr>")}));
}

// The tests build no widgets, so a main without a GUI application object is enough.
QTEST_GUILESS_MAIN(TstWizardPages)
#include "tst_wizardpages.moc"
