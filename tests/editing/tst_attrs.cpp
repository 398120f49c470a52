// Reading the attributes of a tag written in the source: Tulaj, the
// recognised values per tag, the attributes kept when a tag is modified,
// and the link attribute reader compared with an independent HTML parser.
#include "editing/tagattrs.h"

#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace kalamo;

namespace {
// Index of the first character of the tag name of the first "<tag" in text.
qsizetype nameIndex(const QString &text, const QString &tag)
{
    // Returns the index just past the first "<" followed by `tag`, matched with the case written
    // in the row. For "x <font face=…>", the "<" is at 2, so the result is 3. If there is no such
    // "<tag", indexOf gives -1 and the result is 0.
    return text.indexOf(QLatin1Char('<') + tag) + 1;
}
} // namespace

class TstAttrs : public QObject
{
    Q_OBJECT
private slots:
    void tulaj_data();
    void tulaj();
    void tulajNeedsTagStart();
    void knownListHoldsSourceText();
    void recognise_data();
    void recognise();
    void keepsUnknownAttributes_data();
    void keepsUnknownAttributes();
    void colourCode_data();
    void colourCode();
    void linkReaderRules();
    void linkReaderMatchesHtmlParser();
};

// Each row holds the source, the tag as written, the attribute asked for and the expected value.
// An empty value means the attribute is absent or has no value; noshade is the one valueless
// attribute that reads as its own name. The rows check several rules: only a whole attribute name
// matches, text inside another attribute's quoted value never counts, reading stops at the first
// ">", and an unterminated tag is still read to the end of the text.
void TstAttrs::tulaj_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addRow("double quotes") << "x <font face=\"Arial\" size=\"2\">" << "font" << "face" << "Arial";
    QTest::addRow("single quotes, any case") << "<FONT FACE='Times New' size=2>" << "FONT" << "face" << "Times New";
    QTest::addRow("unquoted") << "<font size=2 color=red>" << "font" << "size" << "2";
    QTest::addRow("blanks around =") << "<font size =  \"4\">" << "font" << "size" << "4";
    QTest::addRow("whole name only") << "<font fontsize=\"3\" size=\"2\">" << "font" << "size" << "2";
    QTest::addRow("not inside a value") << "<img src=\"name.gif\" width=10>" << "img" << "name" << "";
    QTest::addRow("not inside a value 2") << "<img alt=\"width=99\" width=10>" << "img" << "width" << "10";
    QTest::addRow("valueless reads absent") << "<hr noshade size=2>" << "hr" << "align" << "";
    QTest::addRow("valueless other") << "<td nowrap width=5>" << "td" << "nowrap" << "";
    QTest::addRow("noshade") << "<hr noshade>" << "hr" << "noshade" << "noshade";
    QTest::addRow("noshade absent") << "<hr size=2>" << "hr" << "noshade" << "";
    QTest::addRow("line breaks separate") << "<a\r\nhref=\"x.htm\"\r\ntarget=_top>" << "a" << "target" << "_top";
    QTest::addRow("vlink is not link") << "<body vlink=\"#111111\" alink='#222222' link=\"#333333\">" << "body"
                                       << "link" << "#333333";
    QTest::addRow("ends at >") << "<font size=2>size=9" << "font" << "size" << "2";
    QTest::addRow("unterminated tag") << "<font size=3" << "font" << "size" << "3";
}

// The known list starts empty for every row, so the second check requires Tulaj to add an entry
// exactly when it returns a non-empty value.
void TstAttrs::tulaj()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QStringList known;
    QCOMPARE(Tulaj(text, nameIndex(text, tag), name, &known), value);
    QCOMPARE(known.isEmpty(), value.isEmpty());
}

// The position must be the first character of the tag name. Both index 2 (inside the name) and
// index 0 (the "<" itself) give an empty result and add nothing to the list.
void TstAttrs::tulajNeedsTagStart()
{
    const QString text = QStringLiteral("<font size=2>");
    QStringList known;
    QCOMPARE(Tulaj(text, 2, QStringLiteral("size"), &known), QString());
    QCOMPARE(Tulaj(text, 0, QStringLiteral("size"), &known), QString());
    QVERIFY(known.isEmpty());
}

// Repeated calls append to one list. Each entry is the attribute's source text with its blanks,
// quotes and value kept, but with the name in lower case: "FACE = …" becomes "face = …". The
// absent noshade adds nothing, so three entries remain.
void TstAttrs::knownListHoldsSourceText()
{
    const QString text = QStringLiteral("<font FACE = \"Arial\" size=2 color='#ff0000'>");
    QStringList known;
    Tulaj(text, 1, QStringLiteral("face"), &known);
    Tulaj(text, 1, QStringLiteral("size"), &known);
    Tulaj(text, 1, QStringLiteral("color"), &known);
    Tulaj(text, 1, QStringLiteral("noshade"), &known);
    QCOMPARE(known, QStringList({QStringLiteral("face = \"Arial\""), QStringLiteral("size=2"),
                                 QStringLiteral("color='#ff0000'")}));
    // Whatever its case in the source, a noshade attribute is recorded as "NOSHADE".
    const QString hr = QStringLiteral("<hr NoShade>");
    Tulaj(hr, 1, QStringLiteral("noshade"), &known);
    QCOMPARE(known.last(), QStringLiteral("NOSHADE"));
}

// recogniseTag returns a fixed-length list per recognised tag, with an empty string for each
// missing slot. The lengths are 3 for font, 7 for img, 4 for a, 5 for hr, 6 for marquee and 12 for
// body; an unknown tag gives an empty list. The leading "#" of the font colour is dropped
// ("#ff0000" gives "ff0000"), and the a tag's second slot is the text inside window.status='…' of
// onmouseover, or empty when there is none.
void TstAttrs::recognise_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("values");
    QTest::addRow("font") << "<font face=\"Arial\" size=\"2\" color=\"#ff0000\" class=\"x\">" << "font"
                          << QStringList{"Arial", "2", "ff0000"};
    QTest::addRow("img") << "<IMG Src=\"pics/a b.gif\" Width=10 Height=\"20\" Border=0 Alt=\"kép\">" << "IMG"
                         << QStringList{"", "pics/a b.gif", "10", "20", "0", QString::fromUtf8("kép"), ""};
    QTest::addRow("a with status text")
        << "<a href=\"x.htm\" onmouseover=\"window.status='Ugrás'; return true\" target=\"_blank\" name=n1>"
        << "a" << QStringList{"x.htm", QString::fromUtf8("Ugrás"), "_blank", "n1"};
    QTest::addRow("a without status") << "<a href=x.htm onmouseover=\"foo()\">" << "a"
                                      << QStringList{"x.htm", "", "", ""};
    QTest::addRow("hr") << "<hr align=center size=3 width=\"50%\" color=red noshade>" << "hr"
                        << QStringList{"center", "3", "50%", "red", "noshade"};
    QTest::addRow("marquee") << "<marquee direction=left behavior=scroll scrollamount=4 width=100>" << "marquee"
                             << QStringList{"left", "scroll", "", "4", "100", ""};
    QTest::addRow("body link") << "<body vlink=\"#111111\" alink=\"#222222\" link=\"#333333\" bgcolor=white>"
                               << "body"
                               << QStringList{"white", "", "#333333", "#111111", "#222222", "", "", "", "", "", "", ""};
    QTest::addRow("unknown tag") << "<table border=1>" << "table" << QStringList();
}

void TstAttrs::recognise()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QStringList, values);
    QStringList known;
    // Position 1 is the character after a "<" at 0, so every row's text must begin with the tag.
    QCOMPARE(recogniseTag(text, 1, tag, &known), values);
}

// `extra` is the text of the attributes not recognised for the tag, kept in their source form.
// With `safe` set they are dropped and the result is empty. The rows show that a known name inside
// a file name ("name.gif") or inside a longer name ("fontsize") does not hide or remove anything.
void TstAttrs::keepsUnknownAttributes_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("safe");
    QTest::addColumn<QString>("extra");
    QTest::addRow("font keeps class") << "<font face=\"Arial\" size=\"2\" color=\"#ff0000\" class=\"x\">" << false
                                      << "class=\"x\"";
    QTest::addRow("safe drops class") << "<font face=\"Arial\" size=\"2\" color=\"#ff0000\" class=\"x\">" << true << "";
    QTest::addRow("style kept in the middle") << "<font face=\"Arial\" style=\"x\" size=2>" << false << "style=\"x\"";
    QTest::addRow("file name holding an attribute name")
        << "<img src=\"name.gif\" width=10 id=\"pic\">" << false << "id=\"pic\"";
    QTest::addRow("fontsize is not size") << "<font fontsize=\"3\" size=\"2\">" << false << "fontsize=\"3\"";
    QTest::addRow("hr noshade") << "<hr NOSHADE size=2 class=k>" << false << "class=k";
    QTest::addRow("nothing unknown") << "<font face=\"Arial\">" << false << "";
}

void TstAttrs::keepsUnknownAttributes()
{
    QFETCH(QString, tag);
    QFETCH(bool, safe);
    QFETCH(QString, extra);
    // The tag name is the text between "<" and the first blank. For "<font face=…" the blank is at
    // 5, so mid(1, 4) gives "font"; every row therefore needs a blank after its name.
    const QString name = tag.mid(1, tag.indexOf(QLatin1Char(' ')) - 1);
    QStringList known;
    recogniseTag(tag, 1, name, &known);
    QCOMPARE(pendingExtraAttributes(tag, &known, safe), extra);
    // After both calls, the last entry of the known list is the whole tag text.
    QCOMPARE(known.last(), tag);
}

// A colour code is exactly six hexadecimal digits in either case, with no "#". Five or seven
// digits, a "G", or a leading "#" all fail.
void TstAttrs::colourCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("code");
    QTest::newRow("upper") << "0A00FF" << true;
    QTest::newRow("lower") << "ff00aa" << true;
    QTest::newRow("five") << "FF00A" << false;
    QTest::newRow("seven") << "FF00AA0" << false;
    QTest::newRow("G") << "FF00AG" << false;
    QTest::newRow("hash") << "#FF00A" << false;
}

void TstAttrs::colourCode()
{
    QFETCH(QString, text);
    QFETCH(bool, code);
    QCOMPARE(isColourCode(text), code);
}

void TstAttrs::linkReaderRules()
{
    // The expectations show the reader's rules. It skips mailto:, javascript: and "#" targets in a
    // href but keeps mailto: in a form action, and it reads src only as a real attribute
    // (alt="src=no.gif" is ignored). Tag names come back in upper case and attribute names in
    // lower case. Entities are decoded, so "&amp;" and "&#x26;" give "&" and "&#51;" gives "3".
    // Relative values are joined to the base; "/pics/b.gif" also lands under "dir/".
    const QString page = QStringLiteral(
        "<html>\n<a href=\"mailto:x@y.hu\">m</a><a href=\"javascript:go()\">j</a><a href=\"#top\">t</a>"
        "<a name=\"x\" href='sub/a.htm'>a</a><IMG\r\nSRC=\"/pics/b.gif\" alt=\"src=no.gif\">"
        "<img alt=\"x\" src=\"http://example.com/c.png\"><form action=\"mailto:x@y.hu\"></form>"
        "<a href=\"x.php?a=1&amp;b=2&#x26;c=&#51;\"><br>");
    LinkReadOptions o;
    o.table = defaultLinkTable();
    o.baseAddress = QStringLiteral("http://www.example.hu/dir/");
    const QList<FoundLink> found = PropErtek_Keres(page, o);
    QStringList got;
    for (const FoundLink &l : found) {
        got << l.tag + QLatin1Char(' ') + l.attribute + QLatin1Char(' ') + l.value;
        // A link's index is the position of the "<" that opens its tag.
        QCOMPARE(page.at(l.index), QLatin1Char('<'));
    }
    QCOMPARE(got, QStringList({QStringLiteral("A href http://www.example.hu/dir/sub/a.htm"),
                               QStringLiteral("IMG src http://www.example.hu/dir/pics/b.gif"),
                               QStringLiteral("IMG src http://example.com/c.png"),
                               QStringLiteral("FORM action mailto:x@y.hu"),
                               QStringLiteral("A href http://www.example.hu/dir/x.php?a=1&b=2&c=3")}));

    // In local-drive mode, values are joined to localRoot and backslashes become slashes:
    // "a\b.gif" gives "/home/u/site/a/b.gif". The custom table row "img|src|alt" makes alt a link
    // attribute too, and results follow the row's order, src before alt.
    o.localDrive = true;
    o.localRoot = QStringLiteral("/home/u/site");
    o.table = {QStringLiteral("img|src|alt")};
    const QList<FoundLink> local = PropErtek_Keres(QStringLiteral("<img src=\"a\\b.gif\" alt=\"c.gif\">"), o);
    QCOMPARE(local.size(), 2);
    QCOMPARE(local.at(0).value, QStringLiteral("/home/u/site/a/b.gif"));
    QCOMPARE(local.at(1).value, QStringLiteral("/home/u/site/c.gif"));

    int calls = 0;
    // The callback answers true on its first call and false after that. With two tags on the page,
    // only the first tag's link is returned.
    o.keepGoing = [&calls] { return ++calls < 2; };
    QCOMPARE(PropErtek_Keres(QStringLiteral("<img src=a><img src=b>"), o).size(), 1);
}

// The reader and Python's html.parser agree on real pages: same tag,
// attribute and value (entities decoded) for every link, in the same order.
// The pages are the test's own (tests/data/pages: links, images, frames,
// scripts, comments, entities, odd quoting and spacing, upper case) and the
// HTML documentation installed on the machine, when there is any.
void TstAttrs::linkReaderMatchesHtmlParser()
{
    QStringList pages;
    QDirIterator own(QStringLiteral(KALAMO_SOURCE_DIR "/tests/data/pages"), {QStringLiteral("*.html")}, QDir::Files);
    while (own.hasNext())
        pages << own.next();
    // The test's own pages are required; at least 15 must be found.
    QVERIFY2(pages.size() >= 15, "the test's own pages are missing");
    const qsizetype ownPages = pages.size();
    QDirIterator it(QStringLiteral("/usr/share/doc"), {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Up to 400 installed documentation pages are added on top of the test's own pages, to bound
    // the run time.
    while (it.hasNext() && pages.size() < ownPages + 400)
        pages << it.next();
    const QString script = QStringLiteral(KALAMO_SOURCE_DIR "/tests/editing/links_reference.py");
    QProcess py;
    py.start(QStringLiteral("python3"), QStringList{script} + pages);
    // If python3 cannot be started, the test is skipped rather than failed. The run is then given
    // two minutes to finish and must exit with 0.
    if (!py.waitForStarted())
        QSKIP("python3 is not available");
    QVERIFY(py.waitForFinished(120000));
    QCOMPARE(py.exitCode(), 0);
    QHash<QString, QStringList> expected;
    // Each output line is "page<TAB>tag<TAB>attribute<TAB>value". It is split at the first tab, so
    // the expected lists are keyed by page path and keep the parser's order.
    for (const QString &line : QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        expected[line.left(tab)] << line.mid(tab + 1);
    }
    LinkReadOptions o;
    o.table = defaultLinkTable();
    // The values are resolved against this base so that the base can be stripped again below and
    // compared with the parser's raw attribute text.
    o.baseAddress = QStringLiteral("http://base.invalid");
    int compared = 0;
    int differing = 0;
    for (const QString &page : pages) {
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // The reader walks from "<" to ">" and also reads tags inside
        // comments, which an HTML parser ignores.
        QList<std::pair<qsizetype, qsizetype>> comments;
        // The match is non-greedy and "." also matches line breaks. Each comment ends at its own
        // first "-->", even when it spans several lines.
        static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                                QRegularExpression::DotMatchesEverythingOption);
        for (auto m = comment.globalMatch(text); m.hasNext();) {
            const auto c = m.next();
            comments.append({c.capturedStart(), c.capturedEnd()});
        }
        QStringList got;
        for (const FoundLink &l : PropErtek_Keres(text, o)) {
            // A link whose "<" lies strictly inside a comment span is left out, because the
            // reference parser never reports it.
            if (std::any_of(comments.begin(), comments.end(),
                            [&l](const auto &c) { return l.index > c.first && l.index < c.second; }))
                continue;
            QString v = l.value;
            if (!l.raw.trimmed().contains(QLatin1Char(':')) || l.value.startsWith(QLatin1String("http://base.invalid/")))
                if (v.startsWith(QLatin1String("http://base.invalid")) && !l.raw.startsWith(QLatin1String("http://base.invalid")))
                    v = v.mid(QStringLiteral("http://base.invalid").size() + (l.raw.trimmed().startsWith(QLatin1Char('/')) ? 0 : 1));
            got << l.tag + QLatin1Char('\t') + l.attribute + QLatin1Char('\t') + v;
        }
        // When a page differs, each list is reduced by the other one entry at a time. The warning
        // therefore shows only the surplus on each side, duplicates included. Every page is still
        // compared, and the test fails once at the end if any page differed.
        if (got != expected.value(page)) {
            QStringList a = got, b = expected.value(page);
            for (const QString &x : expected.value(page))
                a.removeOne(x);
            for (const QString &x : got)
                b.removeOne(x);
            qWarning() << page << "reader only:" << a << "parser only:" << b;
            ++differing;
        }
        compared += got.size();
    }
    qInfo("%d links compared on %d pages (%d of them the test's own)", compared, int(pages.size()), int(ownPages));
    QCOMPARE(differing, 0);
}

QTEST_GUILESS_MAIN(TstAttrs)
#include "tst_attrs.moc"
