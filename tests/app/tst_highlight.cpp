// Colouring read back from real editors: the style of chosen characters after
// the editor has been styled, for every document kind.
#include "core/highlight/highlighterset.h"
#include "core/highlight/kalamolexer.h"
#include "core/highlight/scanner.h"

#include <Qsci/qsciscintilla.h>

#include <QRandomGenerator>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::highlight;
using B = QsciScintillaBase;

namespace {

// Builds a fresh editor holding the given bytes. SCI_SETTEXT takes the raw UTF-8 bytes, so editor
// positions are byte offsets that match offsets in the QByteArray; that lets positions found with
// locate() on the source bytes be passed straight to styleAt().
std::unique_ptr<QsciScintilla> makeEditor(const QByteArray &utf8)
{
    auto e = std::make_unique<QsciScintilla>();
    // UTF-8 mode is set before the text arrives, so multi-byte accented letters such as "Á" are
    // read as whole characters while positions still count bytes.
    e->setUtf8(true);
    e->SendScintilla(B::SCI_SETTEXT, uintptr_t(0), utf8.constData());
    return e;
}

// An end of -1 asks the editor to style from position 0 to the end of the document in one pass, as
// if every line had been shown.
void colouriseAll(QsciScintilla &e) { e.SendScintilla(B::SCI_COLOURISE, 0UL, -1L); }

// Returns the style number the editor holds for the single byte at pos. For a multi-byte
// character, any of its bytes can be queried.
int styleAt(const QsciScintilla &e, int pos) { return int(e.SendScintilla(B::SCI_GETSTYLEAT, static_cast<unsigned long>(pos))); }

QByteArray text(const QsciScintilla &e)
{
    // Reads the length first, because the buffer returned by SCI_GETCHARACTERPOINTER is then
    // copied into the QByteArray by byte count, not up to a terminator.
    const int n = int(e.SendScintilla(B::SCI_GETLENGTH));
    return QByteArray(reinterpret_cast<const char *>(e.SendScintilla(B::SCI_GETCHARACTERPOINTER)), n);
}

// Gives one style byte per document byte, so the styling of a whole document can be compared with
// one QCOMPARE. It is used both for the all-zero checks and for full-restyle equality.
QByteArray allStyles(const QsciScintilla &e)
{
    const QByteArray t = text(e);
    QByteArray out(t.size(), 0);
    for (int i = 0; i < t.size(); ++i)
        out[i] = char(styleAt(e, i));
    return out;
}

QColor foreOfStyle(const QsciScintilla &e, int style)
{
    // The editor packs colours as 0xBBGGRR, with red in the lowest byte, so the shifts below
    // unpack red, then green, then blue.
    const long v = e.SendScintilla(B::SCI_STYLEGETFORE, static_cast<unsigned long>(style));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QColor backOfStyle(const QsciScintilla &e, int style)
{
    // Same 0xBBGGRR unpacking as foreOfStyle, applied to the style's background colour.
    const long v = e.SendScintilla(B::SCI_STYLEGETBACK, static_cast<unsigned long>(style));
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The editor keeps font weights as negative numbers (the toolkit's scale).
bool isBold(const QsciScintilla &e, int style)
{
    // 400 is the normal weight on this scale, so any heavier magnitude counts as bold. qAbs lets a
    // negative stored weight compare correctly.
    return qAbs(e.SendScintilla(B::SCI_STYLEGETWEIGHT, static_cast<unsigned long>(style))) > 400;
}

// Position of the `occurrence`-th `needle` plus `offset`.
int locate(const QByteArray &doc, const QByteArray &needle, int offset, int occurrence = 1)
{
    // at starts at -1, so the first search begins at byte 0. Each later search begins one byte
    // after the previous hit, so overlapping occurrences are counted too.
    int at = -1;
    for (int k = 0; k < occurrence; ++k) {
        at = doc.indexOf(needle, at + 1);
        // If there are fewer than `occurrence` hits, the function gives -1 and ignores offset.
        // Callers check for this before asking for a style.
        if (at < 0)
            return -1;
    }
    // Example: in "<P class…>…</P>", locate(page, "</P", 2) finds "</P" at index i and returns i +
    // 2, the closing tag's "P".
    return at + offset;
}

// A long page with a script near its end.
QByteArray longPage(int paragraphs)
{
    // The page uses CRLF line ends throughout and puts a CSS block with a type attribute in the
    // head. Each paragraph has accented text, a named and a decimal reference, and a link, so
    // every HTML construct recurs thousands of times before the script.
    QByteArray doc = "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<style type=\"text/css\">\r\n"
                     "body { color: #C0C0C0; }\r\n</style>\r\n</head>\r\n<body>\r\n";
    for (int i = 0; i < paragraphs; ++i) {
        doc += "<p class=\"bekezdes\" id=\"p" + QByteArray::number(i)
            + "\">Árvíztűrő tükörfúrógép &nbsp; &#233; <a href='x.html'>link</a></p>\r\n";
        // i % 50 == 0 also holds for i = 0, so a page of 3000 paragraphs carries 60 two-line
        // comments. Each comment makes the lexer carry state across a line end.
        if (i % 50 == 0)
            doc += "<!-- megjegyzés\r\n több sorban -->\r\n";
    }
    // The script follows all paragraphs, so for a large paragraph count it lies well past the
    // middle of the page. incrementalRestyle asserts exactly that before editing it.
    doc += "<script type=\"text/javascript\">\r\nfunction f(a) {\r\n  var s = \"szöveg\";\r\n"
           "  /* blokk */ return a + 1; // vége\r\n}\r\n</script>\r\n"
           "<p>utána</p>\r\n</body>\r\n</html>\r\n";
    return doc;
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data fills the row table that the
// slot of the same name without the suffix reads with QFETCH.
class TstHighlight : public QObject
{
    Q_OBJECT
private slots:
    void htmlDocument_data();
    void htmlDocument();
    void otherKinds_data();
    void otherKinds();
    void wordWrapUsesPlainHtml();
    void textRemovesAllColour();
    void colouringOffForEveryKind_data();
    void colouringOffForEveryKind();
    void reservedWordColourReachesEveryLanguage();
    void schemeColoursAndBackground();
    void incrementalRestyle_data();
    void incrementalRestyle();
    void paintingStylesOnlyWhatIsShown();
    void resumingFromLineStatesMatchesOnePass_data();
    void resumingFromLineStatesMatchesOnePass();
    void randomTextIsFullyStyledAndResumable();
    void resumingInsideLinesMatchesOnePass_data();
    void resumingInsideLinesMatchesOnePass();
};

// Each row names a document, a needle, an offset into the needle, which occurrence of the needle
// to use, and the style expected at that byte. For example, "closing tag name" is "</P" plus 2,
// the P of the closing tag.
void TstHighlight::htmlDocument_data()
{
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("style");

    // One line mixes an upper-case tag, quoted and unquoted attribute values, three kinds of
    // character reference and an "&amp" with no semicolon. The second line adds an unknown tag, a
    // comment spanning a line break, and a self-closing tag after it.
    const QByteArray page = "<P class=\"x\" id=foo>Árvíz &nbsp;&#233;&#xE9; &amp x</P>\n"
                            "<foo>rossz</foo><!-- megjegyzés\nmásodik sor --><br/>\n";
    QTest::newRow("tag name") << page << QByteArray("<P") << 1 << 1 << int(StReserved);
    QTest::newRow("closing tag name") << page << QByteArray("</P") << 2 << 1 << int(StReserved);
    QTest::newRow("tag bracket") << page << QByteArray("<P") << 0 << 1 << int(StSymbol);
    QTest::newRow("unknown tag") << page << QByteArray("<foo") << 2 << 1 << int(StUnknown);
    QTest::newRow("attribute name") << page << QByteArray("class") << 2 << 1 << int(StIdentifier);
    QTest::newRow("equals") << page << QByteArray("=\"x") << 0 << 1 << int(StSymbol);
    QTest::newRow("quoted value") << page << QByteArray("\"x\"") << 0 << 1 << int(StValue);
    // "foo>" first occurs in id=foo>, before the later "<foo>" tag, so offset 1 lands inside the
    // unquoted value.
    QTest::newRow("unquoted value") << page << QByteArray("foo>") << 1 << 1 << int(StValue);
    QTest::newRow("accented text") << page << QByteArray("Árvíz") << 1 << 1 << int(StText);
    // Offset 0 is the blank just before "&nbsp;", which has its own style distinct from the
    // surrounding text.
    QTest::newRow("space in text") << page << QByteArray(" &nbsp;") << 0 << 1 << int(StSpace);
    QTest::newRow("named reference") << page << QByteArray("&nbsp;") << 5 << 1 << int(StAmpersand);
    QTest::newRow("decimal reference") << page << QByteArray("&#233;") << 3 << 1 << int(StAmpersand);
    QTest::newRow("hex reference") << page << QByteArray("&#xE9;") << 4 << 1 << int(StAmpersand);
    // Without a closing semicolon the lexer is expected not to treat "&amp" as a reference, so its
    // "a" keeps the text style.
    QTest::newRow("unterminated reference is text") << page << QByteArray("&amp x") << 1 << 1 << int(StText);
    QTest::newRow("comment") << page << QByteArray("megjegyzés") << 3 << 1 << int(StComment);
    QTest::newRow("comment second line") << page << QByteArray("sor -->") << 6 << 1 << int(StComment);
    QTest::newRow("after comment") << page << QByteArray("<br") << 1 << 1 << int(StReserved);

    // The tag and the single-quoted alt value both run over line breaks. The lexer state at each
    // line end must therefore carry "inside a tag" and "inside a value" into the next line.
    const QByteArray multiLineTag = "<img\n  src=\"a.png\"\n  alt='kép\nfolytatás'>után";
    QTest::newRow("attribute on next line") << multiLineTag << QByteArray("src") << 0 << 1 << int(StIdentifier);
    QTest::newRow("value across lines") << multiLineTag << QByteArray("folytatás") << 2 << 1 << int(StValue);
    QTest::newRow("text after multi-line tag") << multiLineTag << QByteArray("után") << 0 << 1 << int(StText);

    const QByteArray css = "<p>a</p><style>\np { color: red; }\n</style><b>x</b>";
    // Offset 3 is inside "<style>". The whole opening tag is expected in the marker style, not the
    // tag-name style.
    QTest::newRow("style start marker") << css << QByteArray("<style>") << 3 << 1 << int(StMarker);
    QTest::newRow("css selector") << css << QByteArray("p {") << 0 << 1 << int(StReserved);
    QTest::newRow("css property") << css << QByteArray("color") << 2 << 1 << int(StText);
    QTest::newRow("css value") << css << QByteArray("red") << 1 << 1 << int(StValue);
    QTest::newRow("style end marker") << css << QByteArray("</style>") << 7 << 1 << int(StMarker);
    QTest::newRow("html after style") << css << QByteArray("<b>") << 1 << 1 << int(StReserved);

    // Mixed-case tag names and a type attribute. The attribute name "TYPE" is expected inside the
    // marker, so the full opening tag counts as the marker.
    const QByteArray cssFull = "<STYLE TYPE=\"text/css\">h1{margin:0 /* nulla */}</Style>";
    QTest::newRow("full style marker, any case") << cssFull << QByteArray("TYPE") << 0 << 1 << int(StMarker);
    QTest::newRow("css number value") << cssFull << QByteArray(":0") << 1 << 1 << int(StValue);
    QTest::newRow("css comment") << cssFull << QByteArray("nulla") << 0 << 1 << int(StComment);
    QTest::newRow("style end, any case") << cssFull << QByteArray("</Style>") << 2 << 1 << int(StMarker);

    // A style tag whose only attribute is media is expected not to switch to CSS. "color"
    // therefore keeps the plain HTML text style.
    const QByteArray styleWithMedia = "<style media=\"print\">p { color: red; }</style>";
    QTest::newRow("<style media> is no marker: stays HTML") << styleWithMedia << QByteArray("color") << 0 << 1 << int(StText);

    // The script holds a string containing "</b>", a line comment, a block comment over a line
    // break, and an upper-case end tag. The string must not end the script early.
    const QByteArray js = "<script type=\"text/javascript\">\nvar x = \"s</b>\"; document.write(x); // megj\n"
                          "/* több\nsoros */ if (x) onClick();\n</SCRIPT><i>k</i>";
    QTest::newRow("script marker") << js << QByteArray("<script") << 3 << 1 << int(StMarker);
    // Attributes inside the opening script tag are styled as JavaScript identifiers, while
    // "<script" itself (offset 3) is a marker.
    QTest::newRow("script attributes are JavaScript") << js << QByteArray("type") << 0 << 1 << int(StIdentifier);
    QTest::newRow("js reserved word") << js << QByteArray("var") << 0 << 1 << int(StReserved);
    QTest::newRow("js identifier") << js << QByteArray("x =") << 0 << 1 << int(StIdentifier);
    // A JavaScript operator such as "=" is expected to share the reserved-word style.
    QTest::newRow("js symbol") << js << QByteArray("= \"") << 0 << 1 << int(StReserved);
    QTest::newRow("js string with a tag inside") << js << QByteArray("</b>") << 2 << 1 << int(StValue);
    QTest::newRow("js non-reserved word") << js << QByteArray("document") << 0 << 1 << int(StText);
    QTest::newRow("js line comment") << js << QByteArray("megj") << 0 << 1 << int(StComment);
    QTest::newRow("js block comment second line") << js << QByteArray("soros") << 0 << 1 << int(StComment);
    QTest::newRow("js after block comment") << js << QByteArray("if (") << 0 << 1 << int(StReserved);
    QTest::newRow("js event") << js << QByteArray("onClick") << 0 << 1 << int(StReserved);
    QTest::newRow("script end marker, any case") << js << QByteArray("</SCRIPT>") << 8 << 1 << int(StMarker);
    QTest::newRow("html after script") << js << QByteArray("<i>") << 1 << 1 << int(StReserved);

    // The document has two PHP blocks. The first is lower case and closed by " ?>" with a blank;
    // the second is upper case and closed by "?>" directly after ";". HTML must resume correctly
    // after each one.
    const QByteArray php = "<b><?php echo $nev; ?></b><?PHP if($a)print 'x';?><i>k</i>";
    QTest::newRow("php marker") << php << QByteArray("<?php") << 2 << 1 << int(StMarker);
    QTest::newRow("php reserved word") << php << QByteArray("echo") << 0 << 1 << int(StReserved);
    QTest::newRow("php variable") << php << QByteArray("$nev") << 1 << 1 << int(StIdentifier);
    // Both the blank before "?>" and the final ">" are expected in the marker style. The rows
    // check the two ends of the three-byte " ?>" closer.
    QTest::newRow("php ends at ' ?>': the blank") << php << QByteArray(" ?>") << 0 << 1 << int(StMarker);
    QTest::newRow("php ends at ' ?>': the '>'") << php << QByteArray(" ?>") << 2 << 1 << int(StMarker);
    QTest::newRow("html after ' ?>'") << php << QByteArray("</b>") << 1 << 1 << int(StReserved);
    QTest::newRow("php marker, any case") << php << QByteArray("<?PHP") << 3 << 1 << int(StMarker);
    QTest::newRow("php string") << php << QByteArray("'x'") << 1 << 1 << int(StValue);
    QTest::newRow("php ends at '?>'") << php << QByteArray(";?>") << 2 << 1 << int(StMarker);
    // Offset 0 of ";?>" is the semicolon. It stays inside PHP in the reserved style, while its
    // "?>" (offset 2 is the ">") is the marker.
    QTest::newRow("php semicolon before '?>'") << php << QByteArray(";?>") << 0 << 1 << int(StReserved);
    QTest::newRow("html after '?>'") << php << QByteArray("<i>") << 1 << 1 << int(StReserved);

    // A PHP block comment and a double-quoted string each run over a line break. Plain HTML must
    // come back once "?>" ends the block on its own line.
    const QByteArray phpMultiLine = "<?php\n/* hosszú\nmegjegyzés */\n$x = \"több\nsoros\";\n?>\n<p>";
    QTest::newRow("php block comment over lines") << phpMultiLine << QByteArray("megjegyzés") << 0 << 1 << int(StComment);
    QTest::newRow("php string over lines") << phpMultiLine << QByteArray("soros") << 0 << 1 << int(StValue);
    QTest::newRow("html after php block") << phpMultiLine << QByteArray("<p>") << 1 << 1 << int(StReserved);

    // Markers are found in the text wherever they stand; HTML resumes in the
    // state it had (here: inside the comment).
    const QByteArray inComment = "<!-- <script>var a;</script> still comment -->x";
    QTest::newRow("script inside comment") << inComment << QByteArray("var") << 0 << 1 << int(StReserved);
    QTest::newRow("comment resumes after script") << inComment << QByteArray("still") << 0 << 1 << int(StComment);
    // Offset 3 of "-->x" is the "x" after the comment closes, back in plain text.
    QTest::newRow("text after comment") << inComment << QByteArray("-->x") << 3 << 1 << int(StText);
}

// Configures an HTML editor with the third argument false and the fourth true, styles the whole
// text, then checks the style at the located byte against the row's expectation.
void TstHighlight::htmlDocument()
{
    QFETCH(QByteArray, doc);
    QFETCH(QByteArray, needle);
    QFETCH(int, offset);
    QFETCH(int, occurrence);
    QFETCH(int, style);
    HighlighterSet set;
    auto e = makeEditor(doc);
    set.configureEditor(e.get(), HighlightHtml, false, true);
    // Checks that the editor's lexer really is a KalamoLexer before any style is read, so a wrong
    // lexer fails here rather than at an unrelated style mismatch.
    QVERIFY(qobject_cast<KalamoLexer *>(e->lexer()));
    colouriseAll(*e);
    const int pos = locate(doc, needle, offset, occurrence);
    // The message carries the needle, so a needle absent from the document fails with its text
    // instead of querying style at position -1.
    QVERIFY2(pos >= 0, needle.constData());
    QCOMPARE(styleAt(*e, pos), style);
}

// Rows name the document kind by its integer index. The needle's first occurrence is always used,
// so there is no occurrence column.
void TstHighlight::otherKinds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("doc");
    QTest::addColumn<QByteArray>("needle");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("style");

    const QByteArray js = "function f() { return \"x\" + 12; } // c\nwindow.alert(f);";
    QTest::newRow("js keyword") << int(HighlightJavaScript) << js << QByteArray("function") << 0 << int(StReserved);
    QTest::newRow("js number") << int(HighlightJavaScript) << js << QByteArray("12") << 0 << int(StValue);
    QTest::newRow("js identifier") << int(HighlightJavaScript) << js << QByteArray("f()") << 0 << int(StIdentifier);
    QTest::newRow("js non-reserved") << int(HighlightJavaScript) << js << QByteArray("window") << 0 << int(StText);
    // The string opened on the first line has no closing quote. The next line's "var" is still
    // expected in the reserved style, so the open string must not carry across the line end.
    QTest::newRow("js unterminated string ends at line end") << int(HighlightJavaScript)
        << QByteArray("var s = \"nyitott\nvar t;") << QByteArray("var t") << 0 << int(StReserved);

    const QByteArray css = "a:hover, .c #d { background-color: #FF0000; font: 12px \"Arial\"; }";
    // Offset 1 is the "c" of the class selector ".c", which is expected in the reserved style like
    // other selector parts.
    QTest::newRow("css selector") << int(HighlightCss) << css << QByteArray(".c") << 1 << int(StReserved);
    QTest::newRow("css property") << int(HighlightCss) << css << QByteArray("background") << 0 << int(StText);
    QTest::newRow("css colour") << int(HighlightCss) << css << QByteArray("#FF0000") << 2 << int(StValue);
    QTest::newRow("css string") << int(HighlightCss) << css << QByteArray("\"Arial\"") << 1 << int(StValue);
    QTest::newRow("css brace") << int(HighlightCss) << css << QByteArray("{") << 0 << int(StReserved);

    // A PHP document is PHP throughout, markup included.
    const QByteArray php = "<?php\n$a = 1; # comment\nfunction g() { return strlen('x'); }\n";
    QTest::newRow("php variable") << int(HighlightPhp) << php << QByteArray("$a") << 1 << int(StIdentifier);
    QTest::newRow("php hash comment") << int(HighlightPhp) << php << QByteArray("# comment") << 3 << int(StComment);
    QTest::newRow("php keyword") << int(HighlightPhp) << php << QByteArray("function") << 2 << int(StReserved);
    QTest::newRow("php function name") << int(HighlightPhp) << php << QByteArray("strlen") << 0 << int(StIdentifier);
    // The control byte 0x01 is the needle itself. It is expected in the invalid style in PHP.
    QTest::newRow("php invalid symbol") << int(HighlightPhp) << QByteArray("$a = 1;\x01") << QByteArray("\x01") << 0 << int(StInvalid);

    // Java text with a doc comment, a hex literal, a block comment, a character literal, and a "#"
    // that Java does not allow.
    const QByteArray java = "/** Doc */\npublic class A { int x = 0x1F; /* c */ char c = 'q'; # }";
    QTest::newRow("java doc comment") << int(HighlightJava) << java << QByteArray("Doc") << 0 << int(StComment);
    QTest::newRow("java keyword") << int(HighlightJava) << java << QByteArray("public") << 0 << int(StReserved);
    QTest::newRow("java identifier") << int(HighlightJava) << java << QByteArray("A {") << 0 << int(StIdentifier);
    QTest::newRow("java hex number") << int(HighlightJava) << java << QByteArray("0x1F") << 3 << int(StValue);
    QTest::newRow("java char") << int(HighlightJava) << java << QByteArray("'q'") << 1 << int(StValue);
    QTest::newRow("java invalid symbol") << int(HighlightJava) << java << QByteArray("#") << 0 << int(StInvalid);

    // XML with a processing instruction, an internal DOCTYPE subset with an entity declaration, an
    // attribute, an entity reference, a CDATA section holding "<b>", and a comment.
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]>\n"
                           "<a href=\"v\">szöveg &e; <![CDATA[ <b> ]]><!-- m --></a>";
    QTest::newRow("xml processing instruction") << int(HighlightXml) << xml << QByteArray("version") << 0 << int(StSymbol);
    QTest::newRow("xml document type") << int(HighlightXml) << xml << QByteArray("ENTITY") << 0 << int(StDoctype);
    QTest::newRow("xml element") << int(HighlightXml) << xml << QByteArray("<a ") << 1 << int(StSymbol);
    QTest::newRow("xml attribute name") << int(HighlightXml) << xml << QByteArray("href") << 0 << int(StText);
    QTest::newRow("xml attribute value") << int(HighlightXml) << xml << QByteArray("\"v\"") << 1 << int(StValue);
    QTest::newRow("xml text") << int(HighlightXml) << xml << QByteArray("szöveg") << 0 << int(StText);
    QTest::newRow("xml entity reference") << int(HighlightXml) << xml << QByteArray("&e;") << 1 << int(StValue);
    // Offset 2 of " <b> " is the "b" inside the CDATA section, which is expected as text rather
    // than as an element.
    QTest::newRow("xml cdata") << int(HighlightXml) << xml << QByteArray(" <b> ") << 2 << int(StText);
    QTest::newRow("xml comment") << int(HighlightXml) << xml << QByteArray(" m ") << 1 << int(StComment);
}

// Same flow as htmlDocument, but for any document kind and without checking the lexer's type.
void TstHighlight::otherKinds()
{
    QFETCH(int, index);
    QFETCH(QByteArray, doc);
    QFETCH(QByteArray, needle);
    QFETCH(int, offset);
    QFETCH(int, style);
    HighlighterSet set;
    auto e = makeEditor(doc);
    set.configureEditor(e.get(), index, false, true);
    colouriseAll(*e);
    const int pos = locate(doc, needle, offset);
    QVERIFY2(pos >= 0, needle.constData());
    QCOMPARE(styleAt(*e, pos), style);
}

// With the third argument true, HTML is expected to be lexed without its embedded languages.
// Script, style and PHP contents come out as tag names or plain text.
void TstHighlight::wordWrapUsesPlainHtml()
{
    const QByteArray doc = "<script>var x;</script><style>p{color:red}</style><?php echo 1 ?>";
    HighlighterSet set;
    auto e = makeEditor(doc);
    set.configureEditor(e.get(), HighlightHtml, true, true);
    colouriseAll(*e);
    QCOMPARE(styleAt(*e, locate(doc, "script", 0)), int(StReserved)); // a tag name, no marker
    // "var" sits inside the script element, but with this configuration it is only text.
    QCOMPARE(styleAt(*e, locate(doc, "var", 0)), int(StText));
    QCOMPARE(styleAt(*e, locate(doc, "color", 0)), int(StText));

    // Switching word wrap off brings the embedded languages back.
    set.configureEditor(e.get(), HighlightHtml, false, true);
    // Reconfiguring the same editor must take effect after a fresh full styling. No new editor is
    // created.
    colouriseAll(*e);
    QCOMPARE(styleAt(*e, locate(doc, "var", 0)), int(StReserved));
    QCOMPARE(styleAt(*e, locate(doc, "echo", 0)), int(StReserved));
}

// Switching an HTML editor to the text kind removes the lexer. Every byte must fall back to style
// 0, and that style must take the scheme's text foreground and the editor background.
void TstHighlight::textRemovesAllColour()
{
    const QByteArray doc = "<p class=\"a\">x &nbsp;</p><!-- c --><script>var a;</script>";
    HighlighterSet set;
    auto e = makeEditor(doc);
    set.configureEditor(e.get(), HighlightHtml, false, true);
    colouriseAll(*e);
    // Position 1 is the "p" of the first tag, which is in the reserved style while HTML is active.
    QCOMPARE(styleAt(*e, 1), int(StReserved));

    set.configureEditor(e.get(), HighlightText, false, true);
    QCOMPARE(e->lexer(), nullptr);
    colouriseAll(*e);
    // Every byte must read style 0 after the text kind is applied, so no leftover HTML styling
    // survives.
    QCOMPARE(allStyles(*e), QByteArray(doc.size(), 0));
    QCOMPARE(foreOfStyle(*e, 0), set.scheme()[AttrText].foreground);
    QCOMPARE(backOfStyle(*e, 0), set.editorBackground());

    // And back: the colours return.
    set.configureEditor(e.get(), HighlightHtml, false, true);
    colouriseAll(*e);
    QCOMPARE(styleAt(*e, 1), int(StReserved));
}

void TstHighlight::colouringOffForEveryKind_data()
{
    // Adds one row per kind from HighlightHtml to HighlightText inclusive. This relies on the
    // kinds being consecutive integers, and each row is named by its number.
    QTest::addColumn<int>("index");
    for (int i = HighlightHtml; i <= HighlightText; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i;
}

void TstHighlight::colouringOffForEveryKind()
{
    QFETCH(int, index);
    // The document mixes tags, JavaScript, PHP and a comment, so every kind has something to
    // colour in the first pass before colouring is switched off.
    const QByteArray doc = "<p>x</p> function f() { return 1; } $a = 'b'; /* c */";
    HighlighterSet set;
    auto e = makeEditor(doc);
    set.configureEditor(e.get(), index, false, true);
    colouriseAll(*e);
    // Same kind, but with the fourth argument false. The lexer must go away and every byte must
    // return to style 0.
    set.configureEditor(e.get(), index, false, false);
    QCOMPARE(e->lexer(), nullptr);
    colouriseAll(*e);
    QCOMPARE(allStyles(*e), QByteArray(doc.size(), 0));
    // lexerFor must return no lexer with colouring off, whether the third argument is false or
    // true.
    QVERIFY(!set.lexerFor(index, false, false));
    QVERIFY(!set.lexerFor(index, true, false));
}

// One HighlighterSet configures editors of several kinds. A later applyScheme that changes only
// the reserved-word foreground must recolour the reserved and marker styles in every one of them.
void TstHighlight::reservedWordColourReachesEveryLanguage()
{
    struct Case
    {
        int index;
        QByteArray doc;
        QByteArray needle;
        int offset;
    };
    const QList<Case> cases = {
        {HighlightHtml, "<p><script>var a;</script></p>", "<p>", 1},        // tag name
        {HighlightHtml, "<p><script>var a;</script></p>", "<script>", 2},   // marker
        {HighlightHtml, "<p><script>var a;</script></p>", "var", 0},        // embedded JavaScript
        {HighlightHtml, "<b><?php echo 1 ?></b>", " ?>", 0},                // PHP end marker
        {HighlightJavaScript, "var a = 1;", "var", 0},
        {HighlightCss, "p { color: red }", "p", 0},
        {HighlightPhp, "<?php if ($a) echo 1;", "if", 0},
        {HighlightJava, "public class A {}", "class", 0},
    };
    HighlighterSet set;
    // The editors are kept alive together, so all of them are still configured when the scheme is
    // applied afterwards.
    std::vector<std::unique_ptr<QsciScintilla>> editors;
    for (const Case &c : cases) {
        editors.push_back(makeEditor(c.doc));
        set.configureEditor(editors.back().get(), c.index, false, true);
        colouriseAll(*editors.back());
    }
    ColourScheme scheme = set.scheme();
    const QColor newColour(12, 34, 56);
    // Guards that the new colour differs from the current one. Otherwise the later comparisons
    // could pass without anything being recoloured.
    QVERIFY(scheme[AttrReservedWord].foreground != newColour);
    scheme[AttrReservedWord].foreground = newColour;
    set.applyScheme(scheme);
    for (size_t k = 0; k < editors.size(); ++k) {
        // cases and editors were filled in the same order, so index k pairs each editor with the
        // row that built it.
        const Case &c = cases[int(k)];
        const int style = styleAt(*editors[k], locate(c.doc, c.needle, c.offset));
        // Tag names, embedded keywords and keywords use StReserved, while script markers and the
        // PHP end marker use StMarker. Both must take the reserved-word colour.
        QVERIFY2(style == StReserved || style == StMarker, c.doc.constData());
        QCOMPARE(foreOfStyle(*editors[k], style), newColour);
    }
    // Other attributes keep their colours.
    QCOMPARE(foreOfStyle(*editors[0], StText), ColourScheme::defaults()[AttrText].foreground);
}

// Sets the editor background before the scheme and gives only comments a background of their own.
// The test then checks which styles inherit the editor background, plus the bold, italic and
// default ampersand colour.
void TstHighlight::schemeColoursAndBackground()
{
    HighlighterSet set;
    // The background is set before any editor is configured. The first configuration must
    // therefore pick it up.
    set.setEditorBackground(QColor(10, 20, 30));
    ColourScheme scheme = ColourScheme::defaults();
    scheme[AttrComment].background = QColor(200, 0, 0);
    set.applyScheme(scheme);
    auto e = makeEditor("<p>x</p><!-- c -->");
    set.configureEditor(e.get(), HighlightHtml, false, true);
    colouriseAll(*e);
    QCOMPARE(backOfStyle(*e, StReserved), QColor(10, 20, 30)); // no background of its own
    QCOMPARE(backOfStyle(*e, StComment), QColor(200, 0, 0));
    QCOMPARE(backOfStyle(*e, B::STYLE_DEFAULT), QColor(10, 20, 30));
    // With the default scheme, the ampersand foreground is expected to be pure green.
    QCOMPARE(foreOfStyle(*e, StAmpersand), QColor(0, 255, 0));
    QVERIFY(isBold(*e, StReserved));
    QVERIFY(e->SendScintilla(B::SCI_STYLEGETITALIC, static_cast<unsigned long>(StComment)));
    QVERIFY(!isBold(*e, StText));

    // A new background reaches existing editors.
    set.setEditorBackground(QColor(1, 2, 3));
    // The editor was configured before this change. The new background must reach it without
    // calling configureEditor again.
    QCOMPARE(backOfStyle(*e, StReserved), QColor(1, 2, 3));
}

// Each row inserts text before the last occurrence of an anchor near the end of a long page. The
// third column says whether the partial restyle must begin exactly at the start of the edited
// line.
void TstHighlight::incrementalRestyle_data()
{
    QTest::addColumn<QByteArray>("anchor"); // insert before this text (last occurrence)
    QTest::addColumn<QByteArray>("insert");
    QTest::addColumn<bool>("stylesFromEditLine"); // the visible restyle starts at the edit's line
    // A single letter inside the script touches only one line's styling.
    QTest::newRow("letter in script") << QByteArray("return a") << QByteArray("x") << true;
    // Opening a block comment turns all following script text into comment, so the rest of the
    // page restyles differently.
    QTest::newRow("block comment opened in script") << QByteArray("return a") << QByteArray("/*") << true;
    QTest::newRow("string opened in script") << QByteArray("var s") << QByteArray("'") << true;
    QTest::newRow("script end removed") << QByteArray("</script>") << QByteArray("x") << true;
    // Opening an HTML comment just before "<script" swallows the script into the comment, changing
    // everything after it.
    QTest::newRow("comment opened before script") << QByteArray("<script") << QByteArray("<!--") << true;
    QTest::newRow("line break in script") << QByteArray("return a") << QByteArray("\r\n") << true;
}

// Styles a 3000-paragraph page, makes one edit past its middle, and imitates a paint of about 40
// lines. It checks that restyling starts at the edit's line and styles no more than that range. It
// then finishes the styling and requires the same result as a fresh full pass.
void TstHighlight::incrementalRestyle()
{
    QFETCH(QByteArray, anchor);
    QFETCH(QByteArray, insert);
    QFETCH(bool, stylesFromEditLine);
    const QByteArray doc = longPage(3000);
    HighlighterSet set;
    auto e = makeEditor(doc);
    set.configureEditor(e.get(), HighlightHtml, false, true);
    colouriseAll(*e);
    auto *lexer = qobject_cast<KalamoLexer *>(e->lexer());
    QVERIFY(lexer);

    // For the "</script>" row, adding 2 places the insertion after "</". The tag becomes
    // "</xscript>", which no longer closes the script.
    int pos = doc.lastIndexOf(anchor);
    if (anchor == "</script>")
        pos += 2; // "</xscript>" no longer ends the script
    // Requires the edit to lie past the middle of the page, so restarting from the beginning would
    // clearly exceed the byte bound checked below.
    QVERIFY(pos > doc.size() / 2);
    e->SendScintilla(B::SCI_INSERTTEXT, static_cast<uintptr_t>(pos), insert.constData());

    // What the editor does when it paints: style from the first unstyled
    // line up to the end of the visible lines.
    const int line = int(e->SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    const int lineStart = int(e->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    // Ends the imitated visible range 40 lines below the edit. If those lines do not exist, the
    // position comes back negative and the document length is used instead.
    int visibleEnd = int(e->SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 40)));
    if (visibleEnd < 0)
        visibleEnd = int(e->SendScintilla(B::SCI_GETLENGTH));
    // bytesStyled is a running count, so the difference after the next call is the number of bytes
    // that call styled.
    const qint64 before = lexer->bytesStyled();
    e->SendScintilla(B::SCI_COLOURISE, static_cast<unsigned long>(lineStart), static_cast<long>(visibleEnd));
    if (stylesFromEditLine)
        QCOMPARE(lexer->lastStyledStart(), lineStart);
    // Example: if the edit line starts at byte 300000 and the range ends at 303000, the lexer may
    // style at most 3000 bytes here, not the 300000 before it.
    QVERIFY(lexer->bytesStyled() - before <= visibleEnd - lineStart);

    // Scrolling further styles the rest; the result equals a fresh full styling.
    e->SendScintilla(B::SCI_COLOURISE, static_cast<unsigned long>(visibleEnd), -1L);
    // The fresh editor receives the edited text, so it reflects the insertion, and is styled in
    // one pass for comparison.
    auto fresh = makeEditor(text(*e));
    set.configureEditor(fresh.get(), HighlightHtml, false, true);
    colouriseAll(*fresh);
    const QByteArray a = allStyles(*e), b = allStyles(*fresh);
    QCOMPARE(a.size(), b.size());
    int firstDiff = -1;
    // Finding the first differing position makes a failure report where the styles diverge, rather
    // than dumping two arrays of about 300 KB.
    for (int i = 0; i < a.size() && firstDiff < 0; ++i)
        if (a[i] != b[i])
            firstDiff = i;
    QCOMPARE(firstDiff, -1);
}

// Without any explicit request, painting makes the editor ask for the styles
// of the lines it shows, and no more.
void TstHighlight::paintingStylesOnlyWhatIsShown()
{
    // (Giving an editor a lexer styles the text it already holds; here the
    // lexer comes first, as for a document being opened.)
    const QByteArray doc = longPage(3000);
    // The editor starts empty and gets its lexer before the text, so setting the text does not
    // style it all up front.
    HighlighterSet set;
    auto e = makeEditor(QByteArray());
    set.configureEditor(e.get(), HighlightHtml, false, true);
    e->SendScintilla(B::SCI_SETTEXT, uintptr_t(0), doc.constData());
    // The window must be shown and exposed before a paint can happen, and the size fixes roughly
    // how many lines are visible.
    e->resize(800, 400);
    e->show();
    QVERIFY(QTest::qWaitForWindowExposed(e.get()));
    // repaint paints synchronously, which makes the editor request styles for the lines it is
    // about to show.
    e->viewport()->repaint();
    const int styledTo = int(e->SendScintilla(B::SCI_GETENDSTYLED));
    QVERIFY(styledTo > 0);
    // Styling must have stopped well short of the end, under a tenth of the page, which shows only
    // the visible top was styled.
    QVERIFY(styledTo < doc.size() / 10);
    // Offset 1 of "<html>" is the tag name, already styled because it is on the first screen.
    QCOMPARE(styleAt(*e, locate(doc, "<html>", 1)), int(StReserved));

    // Scrolling to the end styles the rest, in the same way a full styling does.
    const int lines = int(e->SendScintilla(B::SCI_GETLINECOUNT));
    // Scrolls so the last 10 lines are visible. The next paint must style from the previous styled
    // end up to there.
    e->SendScintilla(B::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(lines - 10));
    e->viewport()->repaint();
    // The end-styled position reaching the document length means every byte was styled, including
    // those scrolled past.
    QCOMPARE(int(e->SendScintilla(B::SCI_GETENDSTYLED)), int(doc.size()));
    const int script = doc.lastIndexOf("var s");
    // The script's keyword and string are styled as a full pass would style them, though the text
    // before them was styled in pieces.
    QCOMPARE(styleAt(*e, script), int(StReserved));
    QCOMPARE(styleAt(*e, doc.lastIndexOf("\"szöveg\"")), int(StValue));
}

// Each row pairs a lexer mode with a text whose constructs span line breaks, so the state recorded
// at line starts matters.
void TstHighlight::resumingFromLineStatesMatchesOnePass_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("doc");
    // The PHP string and comment span lines, the style block is split over several lines, and the
    // page ends with a lone CR followed by CRLF.
    const QByteArray page = longPage(120)
        + "<?php\n$a = \"több\nsoros\"; /* x\ny */ ?>\n<style>\na {\n color: red;\n}\n</style>\r\r\n";
    QTest::newRow("html multi") << int(LexMode::HtmlMulti) << page;
    QTest::newRow("html plain") << int(LexMode::HtmlPlain) << page;
    // Covers a template literal over a line break, a block comment over lines, and a double-quoted
    // string continued with a backslash before the line break.
    QTest::newRow("javascript") << int(LexMode::JavaScript) << QByteArray("a = `x\ny`;\n/* c\nd */ s = \"e\\\nf\";\n");
    QTest::newRow("css") << int(LexMode::Css) << QByteArray("@media x {\n a {\n  b: c;\n }\n}\n/*\n*/p{}\n");
    QTest::newRow("php") << int(LexMode::Php) << page;
    QTest::newRow("java") << int(LexMode::Java) << QByteArray("/**\n * d\n */\nclass A {\n /* b\n */ }\n");
    QTest::newRow("xml") << int(LexMode::Xml) << QByteArray("<!DOCTYPE a [\n<!ENTITY b 'c'>\n]>\n<a x=\"1\n2\">\n<!--\n-->\n<![CDATA[\n]]></a>\n");
}

// Restarting at every line from the state recorded there gives the same
// styles as one pass over the whole text.
void TstHighlight::resumingFromLineStatesMatchesOnePass()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, doc);
    struct Record : LineStateSink
    {
        // Seeding the list with offset 0 and state 0 makes the first piece start where the single
        // pass starts, in the same state.
        QList<QPair<int, int>> starts{{0, 0}};
        void lineStart(int offset, int state) override { starts.append({offset, state}); }
    } record;
    QByteArray whole(doc.size(), 0);
    // Styles the whole text in one pass from state 0, with the sink collecting the state at each
    // line start.
    lexText(LexMode(mode), doc.constData(), int(doc.size()), 0, reinterpret_cast<unsigned char *>(whole.data()), &record);
    QByteArray pieces(doc.size(), 0);
    // Each piece runs from one recorded line start to the next, starting in the state recorded
    // there, and writes into pieces at the same offset.
    for (int k = 0; k < record.starts.size(); ++k) {
        const int from = record.starts[k].first;
        // The last piece has no following start, so it runs to the end of the text.
        const int to = k + 1 < record.starts.size() ? record.starts[k + 1].first : int(doc.size());
        lexText(LexMode(mode), doc.constData() + from, to - from, record.starts[k].second,
                reinterpret_cast<unsigned char *>(pieces.data()) + from);
    }
    QCOMPARE(pieces, whole);
    // More than three entries proves real line starts were recorded, not just the seeded one, so
    // the pieces really split the text.
    QVERIFY(record.starts.size() > 3);
}

// Text pieced together from the constructs every lexer knows, in random
// order: every byte gets a style, and resuming at line starts changes nothing.
void TstHighlight::randomTextIsFullyStyledAndResumable()
{
    // Fragments from every language, including markers, quotes, comment openers and closers, three
    // kinds of line end, a multi-byte letter and a control byte.
    const char *pieces[] = {"<", ">", "<script", "</script>", "<style>", "</style>", "<?php", "?>", " ?>",
                            "\"", "'", "`", "/*", "*/", "//", "<!--", "-->", "&nbsp;", "&#", "\n", "\r\n",
                            "\r", " ", "a", "=", "{", "}", ":", ";", "\\", "#", "$x", "<![CDATA[", "]]>",
                            "<!DOCTYPE", "[", "]", "á", "\x01", "<style type=\"text/css\">", "var", "p"};
    const int count = int(sizeof(pieces) / sizeof(pieces[0]));
    // A fixed seed makes every run produce the same 400 documents, so a failing document can be
    // reproduced.
    QRandomGenerator rng(1213);
    for (int round = 0; round < 400; ++round) {
        QByteArray doc;
        // n ranges from 0 to 59, so empty documents are also tried.
        const int n = int(rng.bounded(60));
        for (int k = 0; k < n; ++k)
            doc += pieces[rng.bounded(count)];
        // Loops over every mode from HtmlMulti to Xml inclusive, which relies on the modes being
        // consecutive values.
        for (int mode = int(LexMode::HtmlMulti); mode <= int(LexMode::Xml); ++mode) {
            struct Record : LineStateSink
            {
                QList<QPair<int, int>> starts{{0, 0}};
                void lineStart(int offset, int state) override { starts.append({offset, state}); }
            } record;
            // Filling with StyleCount, one past the last valid style, means any byte the lexer
            // leaves unwritten fails the range check below.
            QByteArray whole(doc.size(), char(StyleCount));
            lexText(LexMode(mode), doc.constData(), int(doc.size()), 0,
                    reinterpret_cast<unsigned char *>(whole.data()), &record);
            QByteArray resumed(doc.size(), char(StyleCount));
            for (int k = 0; k < record.starts.size(); ++k) {
                const int from = record.starts[k].first;
                const int to = k + 1 < record.starts.size() ? record.starts[k + 1].first : int(doc.size());
                lexText(LexMode(mode), doc.constData() + from, to - from, record.starts[k].second,
                        reinterpret_cast<unsigned char *>(resumed.data()) + from);
            }
            for (char st : whole)
                QVERIFY2(uchar(st) < StyleCount, doc.constData());
            QVERIFY2(resumed == whole, doc.constData());
        }
    }
}

// Every place inside a line where styling may resume, resumed from, gives the
// same styles for the rest of the text as one pass; the text is also made one
// line, as a minified page is, and random pieces cover the odd cases.
void TstHighlight::resumingInsideLinesMatchesOnePass_data()
{
    // Reuses every row of the line-state test, then adds single-line texts that can only be
    // resumed inside a line.
    resumingFromLineStatesMatchesOnePass_data();
    QByteArray oneLine = longPage(40);
    // CRLF pairs are replaced first, so each becomes one space. Replacing only '\n' would leave a
    // CR behind as a line end.
    oneLine.replace("\r\n", " ");
    oneLine.replace('\n', ' ');
    QTest::newRow("html multi, one line") << int(LexMode::HtmlMulti) << oneLine;
    QTest::newRow("html plain, one line") << int(LexMode::HtmlPlain) << oneLine;
    QTest::newRow("javascript, one line")
        << int(LexMode::JavaScript) << QByteArray("function f(a){if(a<1){return 'x;y';}var b={c:1};/*;*/return b;}");
    QTest::newRow("css, one line") << int(LexMode::Css) << QByteArray("a{color:red;b:\"x;}\"}@media x{p{q:r}}");
    QTest::newRow("php, one line") << int(LexMode::Php) << QByteArray("$a=1;if($a){echo \"{;}\";}# c;\n$b;");
    QTest::newRow("java, one line") << int(LexMode::Java) << QByteArray("class A{int b;/** c; */void d(){e(\"};\");}}");
    QTest::newRow("xml, one line") << int(LexMode::Xml) << QByteArray("<a x=\"1\"><!-- <b> --><![CDATA[<c>]]><d/>t&amp;</a>");
    const char *pieces[] = {"<", ">", "<script", "</script>", "<style>", "</style>", "<?php", "?>", " ?>", "\"", "'",
                            "`", "/*", "*/", "//", "<!--", "-->", "&nbsp;", ";", "{", "}", " ", "a", "=", ":", "\\",
                            "#", "$x", "<![CDATA[", "]]>", "<!DOCTYPE", "[", "]", "á", "var", "p", "\n"};
    const int count = int(sizeof(pieces) / sizeof(pieces[0]));
    // A fixed seed keeps the 60 random rows and their names the same on every run.
    QRandomGenerator rng(20240613);
    for (int round = 0; round < 60; ++round) {
        QByteArray doc;
        for (int k = 0, n = int(rng.bounded(80)); k < n; ++k)
            doc += pieces[rng.bounded(count)];
        // Picks a mode value from 0 to Xml inclusive for each random row.
        const int mode = int(rng.bounded(int(LexMode::Xml) + 1));
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(round))) << mode << doc;
    }
}

void TstHighlight::resumingInsideLinesMatchesOnePass()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, doc);
    // Only resume points are collected. lineStart is ignored here because the line-level case is
    // covered by resumingFromLineStatesMatchesOnePass.
    struct Record : LineStateSink
    {
        QList<QPair<int, int>> points;
        void lineStart(int, int) override {}
        // A spacing of 1 asks the lexer to report resume points as densely as it offers them.
        int resumeSpacing() const override { return 1; }
        void resumePoint(int offset, int state) override { points.append({offset, state}); }
    } record;
    // Filled with StyleCount so any byte the one pass leaves unstyled cannot accidentally equal a
    // resumed style.
    QByteArray whole(doc.size(), char(StyleCount));
    lexText(LexMode(mode), doc.constData(), int(doc.size()), 0, reinterpret_cast<unsigned char *>(whole.data()), &record);
    for (const auto &[from, state] : std::as_const(record.points)) {
        // Each resume point is tested independently. The text from that offset to the end is
        // styled from the recorded state and must equal the same tail of the one-pass result.
        QByteArray rest(doc.size() - from, char(StyleCount));
        lexText(LexMode(mode), doc.constData() + from, int(doc.size()) - from, state,
                reinterpret_cast<unsigned char *>(rest.data()));
        // The message names the resume offset and the first 200 bytes of the text, enough to
        // reproduce a random case.
        QVERIFY2(rest == whole.mid(from), qPrintable(QStringLiteral("resumed at %1 of: ").arg(from) + QString::fromUtf8(doc.left(200))));
    }
    // Single-line rows must yield more than three resume points, proving that points inside a line
    // were reported at all.
    if (QByteArray(QTest::currentDataTag()).endsWith("one line"))
        QVERIFY(record.points.size() > 3);
}

// Creates the application object, runs every private slot of TstHighlight, and the included moc
// file supplies the meta-object code for the class declared in this .cpp file.
QTEST_MAIN(TstHighlight)
#include "tst_highlight.moc"
