// What the element dialogs write, field by field: every builder is fed
// fields and compared with the exact markup and caret position, and the
// readers of recognised values (mailto parts, anchors, lists, colours) are
// checked on the values post-editing hands over.
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/elements/elementvalues.h"

#include <QTest>

using namespace kalamo;

// Registers Markup with Qt's meta-type system so that it can serve as a QTest data column type and
// be read back with QFETCH.
Q_DECLARE_METATYPE(kalamo::Markup)

namespace {
// Builds an expected Markup from a UTF-8 literal so that accented characters in the source compare
// equal. The back value is how many characters before the end of the text the caret should land.
// The default 0 is what every row with non-empty content expects.
Markup mk(const char *text, int back = 0)
{
    return {QString::fromUtf8(text), back};
}
} // namespace

// Each test is data-driven where a _data slot exists. Qt runs the matching slot once per newRow,
// fetching columns by name, so each column's type and order must match its QFETCH.
class TstElementMarkup : public QObject
{
    Q_OBJECT

private slots:
    // ------------------------------------------------------------ font
    void font_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("nameMarker");
        QTest::addColumn<QString>("styles"); // letters: n line breaks, b, i, u, s
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("modify");
        // The expected Markup carries both the text and the caret offset, so a row also fixes
        // where the caret ends up.
        QTest::addColumn<Markup>("expected");

        // A six-digit hex colour gains a leading # in the Color attribute, while a colour name
        // ("Red" in the next row) is written as typed. Attributes come out in the order Face,
        // Size, Color, and styles nest inside the Font tag.
        QTest::newRow("face size colour bold italic")
            << "Arial" << "3" << "FF0000" << false << "bi" << "Hi" << false
            << mk("<Font Face=\"Arial\" Size=\"3\" Color=\"#FF0000\"><b><i>Hi</i></b></Font>");
        QTest::newRow("English colour name without #")
            << "Arial" << "3" << "Red" << false << "bi" << "Hi" << false
            << mk("<Font Face=\"Arial\" Size=\"3\" Color=\"Red\"><b><i>Hi</i></b></Font>");
        QTest::newRow("colour-name marker keeps the value")
            << "" << "" << "Magenta" << true << "" << "x" << false << mk("<Font Color=\"Magenta\">x</Font>");
        // With no text the caret goes back 7 characters, the length of "</Font>", so typing lands
        // inside the element.
        QTest::newRow("empty text: caret before </Font>")
            << "Verdana" << "2" << "" << false << "" << "" << false << mk("<Font Face=\"Verdana\" Size=\"2\"></Font>", 7);
        // The caret lands inside the innermost style tag: "</u></b></Font>" is 4 + 4 + 7 = 15
        // characters, hence back 15.
        QTest::newRow("empty text with styles: caret in the innermost tag")
            << "" << "" << "" << false << "bu" << "" << false << mk("<Font><b><u></u></b></Font>", 15);
        QTest::newRow("all four styles close in reverse order")
            << "" << "+1" << "" << false << "bius" << "a" << false
            << mk("<Font Size=\"+1\"><b><i><u><s>a</s></u></i></b></Font>");
        QTest::newRow("empty entries write no Face and Size")
            << "" << "" << "000000" << false << "" << "t" << false << mk("<Font Color=\"#000000\">t</Font>");
        QTest::newRow("blank face entry counts as empty")
            << " " << "" << "" << false << "" << "t" << false << mk("<Font>t</Font>");
        // With the n letter set, each CR LF becomes "<BR>" followed by LF. A CR LF is also written
        // right after the opening tag, so the text begins on its own line.
        QTest::newRow("line breaks to <BR>, the text starts on a new line")
            << "" << "" << "" << false << "n" << "egy\r\nkettő\r\nhárom" << false
            << mk("<Font>\r\negy<BR>\nkettő<BR>\nhárom</Font>");
        QTest::newRow("line breaks of the text field (LF) count as CR LF")
            << "" << "" << "" << false << "n" << "egy\nkettő" << false << mk("<Font>\r\negy<BR>\nkettő</Font>");
        // Without line-break conversion, CR LF keeps only its LF.
        QTest::newRow("without <BR> only CR is dropped")
            << "" << "" << "" << false << "" << "egy\r\nkettő" << false << mk("<Font>egy\nkettő</Font>");
        // In modify mode only the opening tag is produced, and the text field is not used at all.
        QTest::newRow("modify: only the opening tag")
            << "Verdana,Arial" << "9" << "00FF00" << false << "" << "ignored" << true
            << mk("<Font Face=\"Verdana,Arial\" Size=\"9\" Color=\"#00FF00\">");
        // Attribute values get HTML escaping for quotes, but the text goes in verbatim, so markup
        // and entities in it stay as typed.
        QTest::newRow("a quote in a value is escaped, the text is markup")
            << "A\"B" << "" << "" << false << "" << "<b>x</b> &amp; y" << false
            << mk("<Font Face=\"A&quot;B\"><b>x</b> &amp; y</Font>");
    }
    void font()
    {
        QFETCH(QString, face);
        QFETCH(QString, size);
        QFETCH(QString, colour);
        QFETCH(bool, nameMarker);
        QFETCH(QString, styles);
        QFETCH(QString, text);
        QFETCH(bool, modify);
        QFETCH(Markup, expected);
        FontFields f;
        f.face = face;
        f.size = size;
        f.colour = colour;
        f.colourIsName = nameMarker;
        // The styles string is a set of flags; only the presence of each letter matters, not its
        // position.
        f.lineBreaks = styles.contains(QLatin1Char('n'));
        f.bold = styles.contains(QLatin1Char('b'));
        f.italic = styles.contains(QLatin1Char('i'));
        f.underline = styles.contains(QLatin1Char('u'));
        f.strike = styles.contains(QLatin1Char('s'));
        f.text = text;
        f.modify = modify;
        const Markup m = fontMarkup(f);
        QCOMPARE(m.text, expected.text);
        // Text and caret are compared separately so that a failure shows which of the two differs.
        QCOMPARE(m.back, expected.back);
    }

    // ----------------------------------------------------------- image
    void image_data()
    {
        QTest::addColumn<QStringList>("fields"); // src, name, width, height, border, title
        QTest::addColumn<Markup>("expected");
        // Name is written before Src even though the list gives the source first; empty fields
        // leave their attribute out.
        QTest::newRow("all fields")
            << QStringList{"kepek/logo.png", "logo", "120", "40", "0", "A cég"}
            << mk("<IMG Name=\"logo\" Src=\"kepek/logo.png\" Width=\"120\" Height=\"40\" Border=\"0\" Title=\"A cég\">");
        QTest::newRow("only the source")
            << QStringList{"http://www.example.com/a.gif", "", "", "", "", ""}
            << mk("<IMG Src=\"http://www.example.com/a.gif\">");
        QTest::newRow("no name, a title") << QStringList{"a.jpg", "", "10", "", "", "t"}
                                          << mk("<IMG Src=\"a.jpg\" Width=\"10\" Title=\"t\">");
    }
    void image()
    {
        QFETCH(QStringList, fields);
        QFETCH(Markup, expected);
        // Aggregate initialisation takes the list by position, so every row must keep the six
        // entries in the column comment's order.
        ImageFields f{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
        QCOMPARE(imageMarkup(f), expected);
    }

    // ------------------------------------------------------------ link
    void link_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("targetEntry");
        QTest::addColumn<QString>("entryText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("textEnabled");
        QTest::addColumn<bool>("slot");
        QTest::addColumn<Markup>("expected");
        // The kind column is an int because the test casts LinkKind values to int for the data
        // table and back to LinkKind on fetch.
        const int ordinary = int(LinkKind::Ordinary);
        // The status text becomes a pair of onmouseover/onmouseout handlers, with the mouse-out
        // handler clearing the status. Target is written after them.
        QTest::newRow("new window and status text")
            << ordinary << "a.html" << "x" << 1 << "Új ablakban" << "Tovább" << true << false
            << mk("<A Href=\"a.html\" onmouseover=\"window.status='x';return true\" "
                  "onmouseout=\"window.status='';return true\" Target=\"_blank\">Tovább</A>");
        // Entry 4 with empty text writes no Target; the caret goes back 4, before "</A>".
        QTest::newRow("empty link text: caret before </A>")
            << ordinary << "b.html" << "" << 4 << "" << "" << true << false << mk("<A Href=\"b.html\"></A>", 4);
        // These rows fix the target list order as read through linkTargetValue: 0 _self, 1 _blank,
        // 2 _top, 3 _parent, 4 no target.
        QTest::newRow("current window") << ordinary << "c.html" << "" << 0 << "Aktuális ablak" << "c" << true << false
                                        << mk("<A Href=\"c.html\" Target=\"_self\">c</A>");
        QTest::newRow("whole page") << ordinary << "c.html" << "" << 2 << "Teljes lap" << "c" << true << false
                                    << mk("<A Href=\"c.html\" Target=\"_top\">c</A>");
        QTest::newRow("parent window") << ordinary << "c.html" << "" << 3 << "Szülőablakban" << "c" << true << false
                                       << mk("<A Href=\"c.html\" Target=\"_parent\">c</A>");
        // An entry past the fixed ones is a value added by the user, so its own text becomes the
        // Target as is.
        QTest::newRow("appended target keeps its own text")
            << ordinary << "c.html" << "" << 5 << "_new" << "c" << true << false
            << mk("<A Href=\"c.html\" Target=\"_new\">c</A>");
        // When the text field is disabled, only the opening tag is written, as in modify mode.
        QTest::newRow("modify: opening tag only") << ordinary << "d.html" << "" << 4 << "" << "" << false << false
                                                  << mk("<A Href=\"d.html\">");
        // With the find-window slot open and an empty address, no Href is written, only the
        // target.
        QTest::newRow("find window: no Href") << ordinary << "" << "" << 1 << "Új ablakban" << "" << false << true
                                              << mk("<A Target=\"_blank\">");
        // Anchor and AnchorLink kinds ignore target and status. The address becomes a Name, or an
        // Href prefixed with #.
        QTest::newRow("anchor renamed") << int(LinkKind::Anchor) << "fent" << "" << 4 << "" << "" << false << false
                                        << mk("<A Name=\"fent\">");
        QTest::newRow("link to an anchor") << int(LinkKind::AnchorLink) << "fent" << "" << 4 << "" << "" << false
                                           << false << mk("<A Href=\"#fent\">");
    }
    void link()
    {
        QFETCH(int, kind);
        QFETCH(QString, address);
        QFETCH(QString, status);
        QFETCH(int, targetEntry);
        QFETCH(QString, entryText);
        QFETCH(QString, text);
        QFETCH(bool, textEnabled);
        QFETCH(bool, slot);
        QFETCH(Markup, expected);
        LinkFields f;
        f.kind = LinkKind(kind);
        f.address = address;
        f.status = status;
        // The target value is worked out from the list index together with the entry's text, the
        // same pair a combo box would supply.
        f.target = linkTargetValue(targetEntry, entryText);
        f.text = text;
        f.textEnabled = textEnabled;
        f.slotOpen = slot;
        QCOMPARE(linkMarkup(f), expected);
    }

    // ---------------------------------------------------------- e-mail
    void email_data()
    {
        QTest::addColumn<QStringList>("fields"); // address, subject, body, status, text
        QTest::addColumn<bool>("modify");
        QTest::addColumn<Markup>("expected");
        // Inside the attribute, subject and body are joined by "&amp;" rather than a bare &, and a
        // space is encoded as %20.
        QTest::newRow("with subject and body")
            << QStringList{"name@example.hu", "Hi", "a b", "", "írj"} << false
            << mk("<A Href=\"mailto:name@example.hu?subject=Hi&amp;body=a%20b\">írj</A>");
        // With no subject, the body opens the query with "?body=". CR LF collapses to a single %0A
        // and a tab becomes %09.
        QTest::newRow("body without subject: ?body=")
            << QStringList{"name@example.hu", "", "sor1\r\nsor2\tx", "", "x"} << false
            << mk("<A Href=\"mailto:name@example.hu?body=sor1%0Asor2%09x\">x</A>");
        QTest::newRow("address only, empty text: caret before </A>")
            << QStringList{"name@example.hu", "", "", "", ""} << false << mk("<A Href=\"mailto:name@example.hu\"></A>", 4);
        // The characters &, ?, #, % and space are percent-encoded, but accented letters are
        // written unencoded.
        QTest::newRow("reserved characters of the subject are encoded")
            << QStringList{"a@b.hu", "Kérdés & válasz? #1 100%", "", "", "t"} << false
            << mk("<A Href=\"mailto:a@b.hu?subject=Kérdés%20%26%20válasz%3F%20%231%20100%25\">t</A>");
        // A double quote becomes %22, so it cannot close the Href attribute early; = in the body
        // becomes %3D.
        QTest::newRow("a quote cannot end the attribute")
            << QStringList{"a@b.hu", "\"idézet\"", "x=1", "", "t"} << false
            << mk("<A Href=\"mailto:a@b.hu?subject=%22idézet%22&amp;body=x%3D1\">t</A>");
        // A CR LF pair gives one %0A, and a lone LF or a lone CR each give their own %0A.
        QTest::newRow("LF alone and CR alone become %0A")
            << QStringList{"a@b.hu", "", "a\nb\rc", "", "t"} << false << mk("<A Href=\"mailto:a@b.hu?body=a%0Ab%0Ac\">t</A>");
        QTest::newRow("status text") << QStringList{"a@b.hu", "", "", "Levél", "t"} << false
                                     << mk("<A Href=\"mailto:a@b.hu\" onmouseover=\"window.status='Levél';return true\" "
                                           "onmouseout=\"window.status='';return true\">t</A>");
        QTest::newRow("the @ as a character reference stays")
            << QStringList{"name&#64;example.hu", "", "", "", "t"} << false
            << mk("<A Href=\"mailto:name&#64;example.hu\">t</A>");
        // Modify writes only the opening tag; the subject still goes into the Href.
        QTest::newRow("modify: opening tag only") << QStringList{"a@b.hu", "Hi", "", "", "ignored"} << true
                                                  << mk("<A Href=\"mailto:a@b.hu?subject=Hi\">");
    }
    void email()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, modify);
        QFETCH(Markup, expected);
        // Aggregate order is address, subject, body, status, text, then the modify flag.
        EmailFields f{fields[0], fields[1], fields[2], fields[3], fields[4], modify};
        QCOMPARE(emailMarkup(f), expected);
    }

    void mailtoRoundTrip_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QStringList>("parts");
        // parseMailto undoes the percent-encoding, giving back the plain address, subject and
        // body.
        QTest::newRow("subject and body") << "mailto:name?subject=Hi&body=a%20b" << QStringList{"name", "Hi", "a b"};
        QTest::newRow("codes of tab and line break")
            << "mailto:x@y.hu?body=a%09b%0Ac" << QStringList{"x@y.hu", "", "a\tb\nc"};
        // The scheme and the parameter keys are matched without regard to case.
        QTest::newRow("upper-case keys") << "MAILTO:x@y.hu?Subject=S" << QStringList{"x@y.hu", "S", ""};
        // Reading stops at a double quote, so the text after the attribute is not taken into the
        // address.
        QTest::newRow("address ends at a quote") << "mailto:x@y.hu\" class=\"z" << QStringList{"x@y.hu", "", ""};
        // Here & right after the address starts a parameter even with no ?, yet the & of the &#64;
        // reference stays in the address.
        QTest::newRow("character reference in the address")
            << "mailto:x&#64;y.hu&body=b" << QStringList{"x&#64;y.hu", "", "b"};
        QTest::newRow("encoded reserved characters come back")
            << "mailto:a@b.hu?subject=K%26V%3F" << QStringList{"a@b.hu", "K&V?", ""};
    }
    void mailtoRoundTrip()
    {
        QFETCH(QString, href);
        QFETCH(QStringList, parts);
        const MailtoParts p = parseMailto(href);
        QCOMPARE(p.address, parts[0]);
        QCOMPARE(p.subject, parts[1]);
        QCOMPARE(p.body, parts[2]);
    }

    // Builds a tag, then reads it back. This checks that the encoder and parseMailto agree on
    // every character that needs encoding.
    void mailtoBuiltThenRead()
    {
        EmailFields f;
        f.address = QStringLiteral("a@b.hu");
        f.subject = QStringLiteral("Hi & bye? #2 100% \"q\"");
        f.body = QStringLiteral("sor 1\r\nsor\t2 & more");
        const QString tag = emailMarkup(f).text;
        // The slice runs from "mailto:" to the end of the tag, so it still holds "&amp;" and the
        // closing quote and ">". The reader must stop at the quote and accept &amp; as a
        // separator.
        const QString href = tag.mid(tag.indexOf(QLatin1String("mailto:")));
        const MailtoParts p = parseMailto(href);
        QCOMPARE(p.address, f.address);
        QCOMPARE(p.subject, f.subject);
        // The body comes back with LF only, because the builder writes CR LF as a single %0A.
        QCOMPARE(p.body, QStringLiteral("sor 1\nsor\t2 & more"));
    }

    void doubtfulAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("doubtful");
        QTest::newRow("ordinary") << "name@example.hu" << false;
        QTest::newRow("character reference") << "name&#64;example.hu" << false;
        // An address is doubtful without an @ or without a dot; an empty address is always
        // doubtful, and &#64; counts as an @.
        QTest::newRow("no @") << "name.example.hu" << true;
        QTest::newRow("no dot") << "name@example" << true;
        QTest::newRow("empty") << "" << true;
    }
    void doubtfulAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, doubtful);
        QCOMPARE(doubtfulEmailAddress(address), doubtful);
    }

    // ----------------------------------------------- line and marquee
    void line_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("alignText");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("noshade");
        QTest::addColumn<bool>("slot");
        QTest::addColumn<Markup>("expected");
        // The percent flag appends % to the width. NOSHADE is a bare attribute placed last.
        QTest::newRow("centre, 50 percent, no shade")
            << 1 << "Közép" << "" << "50" << true << "" << true << false << mk("<HR Align=\"Center\" Width=\"50%\" NOSHADE>");
        // Attribute order is Align, Size, Width, Color. The height field fills Size, and a colour
        // already starting with # is not given a second one.
        QTest::newRow("everything") << 0 << "Bal" << "3" << "200" << false << "#FF0000" << false << false
                                    << mk("<HR Align=\"Left\" Size=\"3\" Width=\"200\" Color=\"#FF0000\">");
        // Align entry 3 writes no Align, and a width of only blanks is left out.
        QTest::newRow("empty align entry and a blank width") << 3 << "" << "2" << " " << false << "" << false << false
                                                             << mk("<HR Size=\"2\">");
        // Entries past the fixed ones (0 Left, 1 Center, 2 Right) keep their own text as the Align
        // value.
        QTest::newRow("appended align keeps its text") << 4 << "justify" << "" << "" << false << "" << false << false
                                                       << mk("<HR Align=\"justify\">");
        // In the find-window slot mode the result starts with a space and lacks "<HR", so it can
        // be appended to an existing tag.
        QTest::newRow("find window: attributes only") << 2 << "Jobb" << "" << "" << false << "" << true << true
                                                      << mk(" Align=\"Right\" NOSHADE>");
    }
    void line()
    {
        QFETCH(int, align);
        QFETCH(QString, alignText);
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(bool, percent);
        QFETCH(QString, colour);
        QFETCH(bool, noshade);
        QFETCH(bool, slot);
        QFETCH(Markup, expected);
        // lineAlignValue turns the list index and entry text into the Align value before the
        // fields reach lineMarkup.
        LineFields f{lineAlignValue(align, alignText), height, width, percent, colour, noshade, slot};
        QCOMPARE(lineMarkup(f), expected);
    }

    void marquee_data()
    {
        QTest::addColumn<bool>("specified");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("behavior");
        QTest::addColumn<QString>("values"); // delay|amount|width|height; "" = unticked
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<Markup>("expected");
        // With "specified" off, the lists and values are ignored and only a bare Marquee element
        // is written.
        QTest::newRow("none") << false << 0 << 0 << "|||" << "Hírek" << false << mk("<Marquee>Hírek</Marquee>");
        QTest::newRow("none ignores the lists") << false << 2 << 1 << "5|||" << "x" << false << mk("<Marquee>x</Marquee>");
        // Order is Direction, Behavior, Scrolldelay, Scrollamount, Width, Height. Direction 1
        // gives Right and behavior 2 gives Alternate.
        QTest::newRow("given values") << true << 1 << 2 << "100|6|80%|20" << "Hírek" << false
                                      << mk("<Marquee Direction=\"Right\" Behavior=\"Alternate\" Scrolldelay=\"100\" "
                                            "Scrollamount=\"6\" Width=\"80%\" Height=\"20\">Hírek</Marquee>");
        // Direction 4 and behavior 3 map to no attribute, so nothing besides the text is written.
        QTest::newRow("empty entries write nothing") << true << 4 << 3 << "|||" << "x" << false
                                                     << mk("<Marquee>x</Marquee>");
        QTest::newRow("modify: opening tag only") << true << 3 << 0 << "|||" << "" << true
                                                  << mk("<Marquee Direction=\"Down\" Behavior=\"Slide\">");
    }
    void marquee()
    {
        QFETCH(bool, specified);
        QFETCH(int, direction);
        QFETCH(int, behavior);
        QFETCH(QString, values);
        QFETCH(QString, text);
        QFETCH(bool, modify);
        QFETCH(Markup, expected);
        // Splitting "|||" yields four empty strings, so v[0] to v[3] always exist. An empty part
        // stands for an unticked box.
        const QStringList v = values.split(QLatin1Char('|'));
        MarqueeFields f;
        f.specified = specified;
        // An empty QString is passed as the entry text, since these rows only use the fixed list
        // entries.
        f.direction = marqueeDirectionValue(direction, QString());
        f.behavior = marqueeBehaviorValue(behavior, QString());
        f.delayOn = !v[0].isEmpty();
        f.delay = v[0];
        f.amountOn = !v[1].isEmpty();
        f.amount = v[1];
        f.widthOn = !v[2].isEmpty();
        // A % in the row is stripped from the number and turned into the percent flag, as the
        // dialog keeps them in separate controls.
        f.width = QString(v[2]).remove(QLatin1Char('%'));
        f.widthPercent = v[2].contains(QLatin1Char('%'));
        f.heightOn = !v[3].isEmpty();
        f.height = QString(v[3]).remove(QLatin1Char('%'));
        f.heightPercent = v[3].contains(QLatin1Char('%'));
        f.text = text;
        f.modify = modify;
        QCOMPARE(marqueeMarkup(f), expected);
    }

    // -------------------------------- blink, anchors, download, body
    void small_data()
    {
        QTest::addColumn<Markup>("actual");
        QTest::addColumn<Markup>("expected");
        // The builders run while the table is built; the test slot only compares the stored
        // results.
        QTest::newRow("blink") << blinkMarkup(QStringLiteral("Akció")) << mk("<Blink>Akció</Blink>");
        // The caret goes back 8, the length of "</Blink>".
        QTest::newRow("blink, empty text") << blinkMarkup(QString()) << mk("<Blink></Blink>", 8);
        QTest::newRow("anchor") << anchorMarkup(QStringLiteral("fent")) << mk("<A Name=\"fent\"></A>");
        QTest::newRow("link to an anchor") << anchorLinkMarkup(QStringLiteral("fent"), QStringLiteral("Fel"))
                                           << mk("<A Href=\"#fent\">Fel</A>");
        // Like the download row below, empty text puts the caret 4 back, before "</A>".
        QTest::newRow("link to an anchor, empty text") << anchorLinkMarkup(QStringLiteral("fent"), QString())
                                                       << mk("<A Href=\"#fent\"></A>", 4);
        QTest::newRow("download") << downloadMarkup(QStringLiteral("files/app.zip"), QStringLiteral("Letöltés"))
                                  << mk("<A Href=\"files/app.zip\">Letöltés</A>");
        QTest::newRow("download, empty text") << downloadMarkup(QStringLiteral("a.zip"), QString())
                                              << mk("<A Href=\"a.zip\"></A>", 4);
        // A character from the character grid is written as a decimal numeric reference, and the
        // given character string is not used.
        QTest::newRow("character 233 of the character grid") << characterMarkup(233, false, QStringLiteral("é"))
                                                             << mk("&#233;");
        // A character from the symbol grid is written literally inside a Wingdings Font tag.
        QTest::newRow("character of the symbol grid") << characterMarkup(74, true, QStringLiteral("J"))
                                                      << mk("<Font Face=\"Wingdings\">J</Font>");
    }
    void small()
    {
        QFETCH(Markup, actual);
        QFETCH(Markup, expected);
        QCOMPARE(actual, expected);
    }

    void body_data()
    {
        // Fields 0 and 3 are flags, and any non-empty string counts as ticked.
        QTest::addColumn<QStringList>("fields"); // image?, bg colour, image, fixed?, text, link, vlink, alink, l, r, t, b, other
        QTest::addColumn<Markup>("expected");
        // Hex colours gain a #, a colour name such as "blue" is kept as written, and empty margins
        // are left out.
        QTest::newRow("colours and margins")
            << QStringList{"", "FFFFFF", "", "", "000000", "blue", "800080", "FF0000", "0", "", "10", "", ""}
            << mk("<BODY BgColor=\"#FFFFFF\" Text=\"#000000\" Link=\"blue\" VLink=\"#800080\" ALink=\"#FF0000\" "
                  "LeftMargin=\"0\" TopMargin=\"10\">");
        // A background picture replaces BgColor even when a colour is filled in, and the extra
        // field is appended verbatim at the end.
        QTest::newRow("background picture, fixed: no BgColor")
            << QStringList{"1", "FFFFFF", "kep/hatter.gif", "1", "", "", "", "", "", "", "", "", "onLoad=\"go()\""}
            << mk("<BODY BackGround=\"kep/hatter.gif\" BgProperties=\"fixed\" onLoad=\"go()\">");
        QTest::newRow("a value with its #") << QStringList{"", "#ABCDEF", "", "", "", "", "", "", "", "5", "", "6", ""}
                                            << mk("<BODY BgColor=\"#ABCDEF\" RightMargin=\"5\" BottomMargin=\"6\">");
        // Thirteen empty strings keep every index valid and give a bare BODY tag.
        QTest::newRow("nothing") << QStringList(13, QString()) << mk("<BODY>");
    }
    void body()
    {
        QFETCH(QStringList, fields);
        QFETCH(Markup, expected);
        BodyFields f;
        f.backgroundImage = !fields[0].isEmpty();
        f.bgColour = fields[1];
        f.bgImage = fields[2];
        f.fixed = !fields[3].isEmpty();
        f.text = fields[4];
        f.link = fields[5];
        f.vlink = fields[6];
        f.alink = fields[7];
        f.left = fields[8];
        f.right = fields[9];
        f.top = fields[10];
        f.bottom = fields[11];
        f.other = fields[12];
        QCOMPARE(bodyMarkup(f), expected);
    }

    void characterGrid()
    {
        // Code 65 gives "A", and 233 and 245 give their accented letters.
        QCOMPARE(characterOfCode(233), QStringLiteral("é"));
        QCOMPARE(characterOfCode(245), QStringLiteral("ő"));
        QCOMPARE(characterOfCode(65), QStringLiteral("A"));
        // These pins down which codes characterLooksDifferent reports as true and false.
        QVERIFY(characterLooksDifferent(245) == false);
        QVERIFY(characterLooksDifferent(242));
        QVERIFY(characterLooksDifferent(197));
        QVERIFY(!characterLooksDifferent(233));
    }

    // --------------------------------------------------------- anchors
    void anchors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Names come back in document order, with tag and attribute case ignored and single or
        // double quotes accepted.
        QTest::newRow("names in order") << "<a name=\"top\"></a> x <A NAME='also'>y</A>" << QStringList{"top", "also"};
        // Any a tag with an href, in whatever case, is left out, so only the unquoted name c
        // remains.
        QTest::newRow("a link to an anchor is no anchor, whatever the case of href")
            << "<a name=\"top\" href=\"#x\"> <a name=\"b\" HREF=\"#y\"> <a name=c>" << QStringList{"c"};
        // The tag name must be exactly "a". A CR LF between "a" and "name" still counts as a
        // separator.
        QTest::newRow("abbr, area and applet are not anchors")
            << "<abbr name=\"x\"> <area name=\"y\"> <applet name=\"z\"> <a\r\nname=\"w\">" << QStringList{"w"};
        QTest::newRow("the value ends at its quote") << "<a name=\"top\" class=\"k\">" << QStringList{"top"};
        // Blanks inside the value are removed rather than ending it.
        QTest::newRow("blanks are removed") << "<a name=\"my top\">" << QStringList{"mytop"};
        // An unquoted value ends at the next blank.
        QTest::newRow("unquoted value") << "<a name=top id=x>" << QStringList{"top"};
        QTest::newRow("no name") << "<a href=\"a.html\">" << QStringList{};
        // A tag not closed by ">" before the end of the text is still read.
        QTest::newRow("tag at the end of the text") << "text <a name=\"end\"" << QStringList{"end"};
    }
    void anchors()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(anchorNames(text), names);
    }

    void anchorsCellsFirst()
    {
        // Names from the list (the first argument) come before those of the second string, in list
        // order.
        const QStringList names = HorgonyraUgras({QStringLiteral("<a name=\"c1\">"), QStringLiteral("<a name=\"c2\">")},
                                                 QStringLiteral("<a name=\"doc\">"));
        QCOMPARE(names, (QStringList{"c1", "c2", "doc"}));
    }

    // ------------------------------------------- recognised values read
    void imageValuesByName()
    {
        // The recognition reads alt before title; by name they cannot swap.
        const QStringList values = {"n", "a.png", "1", "2", "0", "the alt", "the title"};
        // The values are given by position in the img order, and the result is keyed by lower-case
        // attribute name.
        const QHash<QString, QString> v = valuesByName(QStringLiteral("img"), values);
        QCOMPARE(v.value("alt"), QStringLiteral("the alt"));
        QCOMPARE(v.value("title"), QStringLiteral("the title"));
        QCOMPARE(v.value("src"), QStringLiteral("a.png"));
        // For "a" the positions are href, status, target, then a fourth value, here empty.
        const QHash<QString, QString> a = valuesByName(QStringLiteral("a"), {"h.html", "st", "_top", ""});
        QCOMPARE(a.value("status"), QStringLiteral("st"));
        QCOMPARE(a.value("target"), QStringLiteral("_top"));
    }

    void targets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("entry");
        // targetEntry is the inverse of linkTargetValue's fixed entries. It is case-insensitive,
        // as _TOP shows.
        QTest::newRow("_blank") << "_blank" << 1;
        QTest::newRow("_self") << "_self" << 0;
        QTest::newRow("_TOP") << "_TOP" << 2;
        QTest::newRow("_parent") << "_parent" << 3;
        QTest::newRow("empty") << "" << 4;
        // -1 means no fixed entry matches, so the value must be appended to the list.
        QTest::newRow("_new is appended") << "_new" << -1;
        // When several keywords occur, the one later in the checking order wins, so _top beats
        // _blank here.
        QTest::newRow("the last keyword in order wins") << "blank_top" << 2;
    }
    void targets()
    {
        QFETCH(QString, target);
        QFETCH(int, entry);
        QCOMPARE(targetEntry(target), entry);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        // A valid code is shown upper-cased, and a known name is shown with its first letter
        // capital and the rest lower case.
        QTest::newRow("code") << "ff0000" << int(ColourKind::Code) << "FF0000";
        QTest::newRow("name") << "rED" << int(ColourKind::Name) << "Red";
        // A three-digit code is classed as BadCode, not accepted as shorthand; bad and invalid
        // values are still shown upper-cased.
        QTest::newRow("short code") << "fff" << int(ColourKind::BadCode) << "FFF";
        QTest::newRow("invalid") << "banana" << int(ColourKind::Invalid) << "BANANA";
        QTest::newRow("empty") << "" << int(ColourKind::Empty) << "";
    }
    void colours()
    {
        QFETCH(QString, colour);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QCOMPARE(int(colourKind(colour)), kind);
        QCOMPARE(shownColour(colour), shown);
    }

    void lists()
    {
        const QStringList faces = fontFaceList();
        QCOMPARE(faces.first(), QStringLiteral("Arial"));
        // The face list ends with an empty entry, which allows a blank choice.
        QVERIFY(faces.last().isEmpty());
        QVERIFY(isListedFace(QStringLiteral("Verdana")));
        // A comma-separated list of faces is not a listed face, even when each part is.
        QVERIFY(!isListedFace(QStringLiteral("Verdana,Arial")));
        QVERIFY(isListedSize(QStringLiteral("-3")));
        QVERIFY(isListedSize(QStringLiteral("+7")));
        QVERIFY(!isListedSize(QStringLiteral("9")));
        // The size list holds 22 entries, and relative sizes such as -3 and +7 are among them.
        QCOMPARE(fontSizeList().size(), 22);
    }

    void values_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("percent");
        QTest::newRow("percent") << "50%" << "50" << true;
        QTest::newRow("points") << "200" << "200" << false;
        // A value that is not numeric gives an empty number and no percent flag.
        QTest::newRow("not numeric") << "wide" << "" << false;
    }
    void values()
    {
        QFETCH(QString, value);
        QFETCH(QString, number);
        QFETCH(bool, percent);
        const SizeValue s = sizeValue(value);
        QCOMPARE(s.number, number);
        QCOMPARE(s.percent, percent);
    }

    void linkClasses()
    {
        // Only a name and no href makes an anchor; an href starting with # is a link to an anchor.
        QCOMPARE(classifyLink("", "", "", "top"), LinkClass::Anchor);
        QCOMPARE(classifyLink("#top", "", "", ""), LinkClass::AnchorLink);
        QCOMPARE(classifyLink("http://www.example.hu", "", "", ""), LinkClass::Web);
        // The mailto scheme is recognised whatever its case.
        QCOMPARE(classifyLink("MailTo:a@b.hu", "", "", ""), LinkClass::Email);
        QCOMPARE(classifyLink("a.html", "", "_blank", ""), LinkClass::Ordinary);
        QVERIFY(isWebAddress("www.example.hu"));
        QVERIFY(!isWebAddress("http://"));
        QVERIFY(!isWebAddress("http://localhost"));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<bool>("supported");
        // The extension is matched without regard to case, and tif is not among the supported
        // picture types.
        QTest::newRow("png") << "kep/a.PNG" << true;
        QTest::newRow("jpeg") << "a.jpeg" << true;
        QTest::newRow("tif") << "logo.tif" << false;
        QTest::newRow("no extension") << "kep/logo" << false;
        // Only a dot in the last path part counts as an extension.
        QTest::newRow("dot in a folder only") << "kep.d/logo" << false;
    }
    void pictures()
    {
        QFETCH(QString, src);
        QFETCH(bool, supported);
        QCOMPARE(supportedPictureName(src), supported);
    }
};

// Runs the tests with a core application and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstElementMarkup)
#include "tst_elementmarkup.moc"
