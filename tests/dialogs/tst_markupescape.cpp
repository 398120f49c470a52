// What a user types never breaks the markup the program writes: the escaping
// of attribute values and element text, its inverse for values read back from
// a tag, and a table of hostile values run through every builder of the
// element panels, the page wizards and the table generator.
#include "core/htmlescape.h"
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/wizards/wizardpages.h"
#include "editing/table/tablemarkup.h"
#include "editing/table/tablemodel.h"
#include "editing/tagattrs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kalamo;

namespace {

// The values a user may type that markup cares about.
const QList<QPair<const char *, QString>> &hostileValues()
{
    // Static, so the list is built once and the row labels stay valid for every row name that uses
    // them.
    static const QList<QPair<const char *, QString>> values = {
        {"query with quotes", QStringLiteral("masik.html?a=1&b=\"2\"")},
        {"script tag", QStringLiteral("<script>alert('x')</script>")},
        {"greater than", QStringLiteral("a > b")},
        {"accents", QStringLiteral("árvíztűrő tükörfúrógép ŐŰ")},
        {"line break", QStringLiteral("első sor\r\nmásodik")},
        {"already escaped", QStringLiteral("Tom &amp; Jerry &#64; &eacute;")},
        {"every mark at once", QStringLiteral("\"'<>&;=")},
    };
    return values;
}

// True when a character reference starts anywhere in the value. Such values are escaped as they
// are but read back unescaped, so the exact read-back check is skipped for them.
bool holdsReference(const QString &v)
{
    for (qsizetype i = 0; i < v.size(); ++i)
        if (htmlReferenceAt(v, i))
            return true;
    return false;
}

// The tags of a text ("<" up to the ">" outside quotes), each without its brackets.
QStringList tagsOf(const QString &text)
{
    // Each tag runs from "<" to the first ">" outside a quoted value. In "<a title=\"x>y\">" the
    // ">" inside the quotes is skipped and the tag is "a title=\"x>y\"". A tag never closed runs
    // to the end of the text.
    QStringList tags;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('<'))
            continue;
        QChar quote;
        qsizetype j = i + 1;
        for (; j < text.size(); ++j) {
            const QChar c = text.at(j);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                // Quotes count only inside a value, after "=" and blanks.
                qsizetype k = j - 1;
                // k stops at i, so at worst the "<" itself is compared with "=".
                while (k > i && text.at(k).isSpace())
                    --k;
                if (text.at(k) == QLatin1Char('='))
                    quote = c;
            } else if (c == QLatin1Char('>')) {
                break;
            }
        }
        tags << text.mid(i + 1, j - i - 1);
        // Scanning resumes after the tag's ">", so a "<" inside a quoted value never starts
        // another tag.
        i = j;
    }
    return tags;
}

// Every "&" of a text starts a character reference.
bool ampersandsAreReferences(const QString &text)
{
    // A bare "&", as in "a&b", fails, while "&amp;" or "&#64;" pass as htmlReferenceAt judges
    // them.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('&') && !htmlReferenceAt(text, i))
            return false;
    return true;
}

// One builder: the markup for a field value, the attribute the value lands in
// (empty: only checked for validity), and what that attribute reads back as
// for a value without character references.  A builder that writes the value
// as element text (where quotes stay) is named with "text" in `kind`.
struct Builder
{
    const char *name;
    const char *kind;
    // Builds the whole markup with the given value in one field and every other field fixed.
    std::function<QString(const QString &)> build;
    // Empty: the value is only checked for added tags, quotes and stray ampersands, not looked up.
    QString attribute;
    // Null skips the exact comparison, for attributes such as script text or a combined address
    // whose read-back is not the typed value.
    std::function<QString(const QString &)> readsBack;
};

QString same(const QString &v)
{
    return v;
}

// One static model shared by the table builders. Each call sizes it to one row of two cells and
// resets the first cell's text; a format set on it must be cleared by the builder that set it.
TableModel &twoCells()
{
    static TableModel model;
    model.resize(1, 2);
    model.setText(0, 0, QStringLiteral("a"));
    return model;
}

QList<Builder> builders()
{
    // Wraps a setter for one field into a builder, always with a source so the image tag has one.
    const auto image = [](void (*set)(ImageFields &, const QString &)) {
        return [set](const QString &v) {
            ImageFields f;
            f.src = QStringLiteral("a.png");
            set(f, v);
            return imageMarkup(f).text;
        };
    };
    const auto body = [](void (*set)(BodyFields &, const QString &)) {
        return [set](const QString &v) {
            BodyFields f;
            set(f, v);
            return bodyMarkup(f).text;
        };
    };
    // For fields written with a leading "#": "a > b" is expected back as "#a > b".
    const auto hash = [](const QString &v) { return QLatin1Char('#') + v; };
    QList<Builder> b = {
        {"font face", "attribute", [](const QString &v) { FontFields f; f.face = v; f.text = QStringLiteral("t"); return fontMarkup(f).text; },
         QStringLiteral("Face"), same},
        {"font colour name", "attribute", [](const QString &v) { FontFields f; f.colour = v; f.colourIsName = true; return fontMarkup(f).text; },
         QStringLiteral("Color"), same},
        {"image source", "attribute", image([](ImageFields &f, const QString &v) { f.src = v; }), QStringLiteral("Src"), same},
        {"image name", "attribute", image([](ImageFields &f, const QString &v) { f.name = v; }), QStringLiteral("Name"), same},
        {"image title", "attribute", image([](ImageFields &f, const QString &v) { f.title = v; }), QStringLiteral("Title"), same},
        {"image alt", "attribute", image([](ImageFields &f, const QString &v) { f.alt = v; }), QStringLiteral("Alt"), same},
        {"image width", "attribute", image([](ImageFields &f, const QString &v) { f.width = v; }), QStringLiteral("Width"), same},
        {"link address", "attribute", [](const QString &v) { LinkFields f; f.address = v; f.text = QStringLiteral("t"); return linkMarkup(f).text; },
         QStringLiteral("Href"), same},
        {"link target", "attribute", [](const QString &v) { LinkFields f; f.address = QStringLiteral("a.html"); f.target = v; return linkMarkup(f).text; },
         QStringLiteral("Target"), same},
        {"link status text", "attribute", [](const QString &v) { LinkFields f; f.address = QStringLiteral("a.html"); f.status = v; return linkMarkup(f).text; },
         QStringLiteral("onmouseover"), nullptr},
        {"anchor renamed", "attribute", [](const QString &v) { LinkFields f; f.kind = LinkKind::Anchor; f.address = v; return linkMarkup(f).text; },
         QStringLiteral("Name"), same},
        {"e-mail link", "attribute", [](const QString &v) {
             // Every e-mail field gets the value, so one row checks them all in one Href. Its
             // read-back is not compared.
             EmailFields f; f.address = v; f.subject = v; f.body = v; f.status = v; f.text = QStringLiteral("t");
             return emailMarkup(f).text; },
         QStringLiteral("Href"), nullptr},
        {"download link", "attribute", [](const QString &v) { return downloadMarkup(v, QStringLiteral("t")).text; }, QStringLiteral("Href"), same},
        {"line colour", "attribute", [](const QString &v) { LineFields f; f.colour = v; return lineMarkup(f).text; }, QStringLiteral("Color"), same},
        {"line align", "attribute", [](const QString &v) { LineFields f; f.align = v; return lineMarkup(f).text; }, QStringLiteral("Align"), same},
        {"marquee behaviour", "attribute", [](const QString &v) {
             MarqueeFields f; f.specified = true; f.behavior = v; f.text = QStringLiteral("t"); return marqueeMarkup(f).text; },
         QStringLiteral("Behavior"), same},
        {"anchor", "attribute", [](const QString &v) { return anchorMarkup(v).text; }, QStringLiteral("Name"), same},
        {"link to an anchor", "attribute", [](const QString &v) { return anchorLinkMarkup(v, QStringLiteral("t")).text; },
         QStringLiteral("Href"), hash},
        {"body picture", "attribute", body([](BodyFields &f, const QString &v) { f.backgroundImage = true; f.bgImage = v; }),
         QStringLiteral("BackGround"), same},
        {"body link colour", "attribute", body([](BodyFields &f, const QString &v) { f.link = v; }), QStringLiteral("Link"), hash},
        {"body margin", "attribute", body([](BodyFields &f, const QString &v) { f.left = v; }), QStringLiteral("LeftMargin"), same},
        {"symbol character", "text", [](const QString &v) { return characterMarkup(60, true, v).text; }, QString(), nullptr},
        {"page title", "text", [](const QString &v) { NewPageFields f; f.title = v; f.charsetOn = false;
             // The page lines are joined with "\n" so tag counting sees one text.
             return newPageLines(f, false, {}, QStringLiteral("https://example.org/")).join(QLatin1Char('\n')); },
         QString(), nullptr},
        {"page description", "attribute", [](const QString &v) { NewPageFields f; f.titleOn = false; f.charsetOn = false;
             f.descriptionOn = true; f.description = v;
             return newPageLines(f, false, {}, QStringLiteral("https://example.org/")).join(QLatin1Char('\n')); },
         QStringLiteral("Description"), same},
        {"page keywords", "attribute", [](const QString &v) { NewPageFields f; f.titleOn = false; f.charsetOn = false;
             f.keywordsOn = true; f.keywords = v;
             return newPageLines(f, false, {}, QStringLiteral("https://example.org/")).join(QLatin1Char('\n')); },
         QStringLiteral("Content"), nullptr},
        {"page charset", "attribute", [](const QString &v) { NewPageFields f; f.titleOn = false; f.charset = QStringLiteral("utf-8") + v;
             return newPageLines(f, false, {}, QStringLiteral("https://example.org/")).join(QLatin1Char('\n')); },
         QString(), nullptr},
        {"frame name", "attribute", [](const QString &v) { FrameFields f; f.documents[0] = QStringLiteral("a.html"); f.names[0] = v;
             f.documents[1] = QStringLiteral("b.html"); f.noframesOn = false;
             return framesetLines(f, QDir::tempPath()).join(QLatin1Char('\n')); },
         QStringLiteral("Name"), same},
        {"frame document", "attribute", [](const QString &v) { FrameFields f; f.documents[0] = v; f.noframesOn = false;
             return framesetLines(f, QDir::tempPath()).join(QLatin1Char('\n')); },
         QStringLiteral("Src"), nullptr},
        {"frame size", "attribute", [](const QString &v) { FrameFields f; f.sizes[0] = v; f.noframesOn = false;
             return framesetLines(f, QDir::tempPath()).join(QLatin1Char('\n')); },
         QString(), nullptr},
        {"download list entry", "text", [](const QString &v) { DownloadFields f; f.entries << DownloadEntry{v, 0, {}};
             return downloadListLines(f, QStringLiteral("https://example.org/")).join(QLatin1Char('\n')); },
         QString(), nullptr},
        {"download list back page", "attribute", [](const QString &v) { DownloadFields f; f.backOn = true; f.backPath = v;
             return downloadListLines(f, QStringLiteral("https://example.org/")).join(QLatin1Char('\n')); },
         QStringLiteral("Href"), same},
        {"table caption", "text", [](const QString &v) { TableSettings s = TableSettings::newTable(); s.caption = v;
             return TableGenerator::TablazatKeszit(s, twoCells(), false, QDir::tempPath()).text; },
         QString(), nullptr},
        {"table border colour", "attribute", [](const QString &v) { TableSettings s = TableSettings::newTable(); s.borderColour = v;
             return TableGenerator::TablazatKeszit(s, twoCells(), false, QDir::tempPath()).text; },
         QStringLiteral("BorderColor"), hash},
        {"table cell width", "attribute", [](const QString &v) { CellSettings c; c.width = v; c.widthPercent = false;
             TableModel &m = twoCells(); m.setFormat(0, 1, cellFormat(c, QDir::tempPath()));
             TableSettings s = TableSettings::newTable();
             // Cleared so the table tag writes no Width of its own and the first Width found is
             // the cell's.
             s.width.clear(); // the cell's Width is the only one
             const QString t = TableGenerator::TablazatKeszit(s, m, false, QDir::tempPath()).text;
             // The shared model is restored so the table caption builder, which uses the same
             // model, sees no cell format.
             m.setFormat(0, 1, QString());
             return t; },
         QStringLiteral("Width"), same},
    };
    return b;
}

} // namespace

class TstMarkupEscape : public QObject
{
    Q_OBJECT

private slots:
    // Attribute values escape &, ", < and >, while element text keeps quotes. A reference already
    // complete stays. "&amp " lacks its ";" and becomes "&amp;amp ", and "&#;" or "&1;" are not
    // references either.
    void escaping_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("text");
        QTest::newRow("query with quotes") << "masik.html?a=1&b=\"2\"" << "masik.html?a=1&amp;b=&quot;2&quot;"
                                           << "masik.html?a=1&amp;b=\"2\"";
        QTest::newRow("tags") << "<b>x</b>" << "&lt;b&gt;x&lt;/b&gt;" << "&lt;b&gt;x&lt;/b&gt;";
        QTest::newRow("references stay") << "&amp; &#64; &#x40; &eacute;" << "&amp; &#64; &#x40; &eacute;"
                                         << "&amp; &#64; &#x40; &eacute;";
        QTest::newRow("not quite references") << "&amp &#; &#xZ; & ; &1;" << "&amp;amp &amp;#; &amp;#xZ; &amp; ; &amp;1;"
                                              << "&amp;amp &amp;#; &amp;#xZ; &amp; ; &amp;1;";
        QTest::newRow("accents, apostrophe and line break stay") << "ő'ű\r\nx" << "ő'ű\r\nx" << "ő'ű\r\nx";
    }
    void escaping()
    {
        QFETCH(QString, field);
        QFETCH(QString, attribute);
        QFETCH(QString, text);
        QCOMPARE(htmlAttribute(field), attribute);
        QCOMPARE(htmlText(field), text);
        // Escaping what is escaped changes nothing.
        QCOMPARE(htmlAttribute(attribute), attribute);
    }

    // Reading back undoes only &amp;, &quot;, &lt;, &gt;, &#34; and &#39;. Other references like
    // &eacute; stay, and "&amp;copy;" stays whole so it is not turned into a reference.
    void readingBack_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rewritten"); // the field written again
        QTest::newRow("query with quotes") << "masik.html?a=1&amp;b=&quot;2&quot;" << "masik.html?a=1&b=\"2\""
                                           << "masik.html?a=1&amp;b=&quot;2&quot;";
        QTest::newRow("tags and numeric quotes") << "&lt;b&gt; &#34;x&#34; &#39;y&#39;" << "<b> \"x\" 'y'"
                                                 << "&lt;b&gt; &quot;x&quot; 'y'";
        QTest::newRow("other references stay") << "&#64; &eacute; &nbsp;" << "&#64; &eacute; &nbsp;"
                                               << "&#64; &eacute; &nbsp;";
        QTest::newRow("an escaped reference stays escaped") << "&amp;copy; &amp;#64;" << "&amp;copy; &amp;#64;"
                                                            << "&amp;copy; &amp;#64;";
        // A bare "&" from an older page reads back unchanged but is written as "&amp;" again.
        QTest::newRow("a bare & as written in older pages") << "a.php?x=1&y=2" << "a.php?x=1&y=2"
                                                            << "a.php?x=1&amp;y=2";
    }
    void readingBack()
    {
        QFETCH(QString, written);
        QFETCH(QString, field);
        QFETCH(QString, rewritten);
        QCOMPARE(htmlAttributeValueRead(written), field);
        QCOMPARE(htmlAttribute(field), rewritten);
        // What the program wrote reads back and is written again unchanged.
        QCOMPARE(htmlAttribute(htmlAttributeValueRead(rewritten)), rewritten);
    }

    // Each row carries the builder's index, not the builder itself. The test slot builds the list
    // again and takes the entry at that index.
    void everyBuilder_data()
    {
        QTest::addColumn<int>("builder");
        QTest::addColumn<QString>("value");
        const QList<Builder> all = builders();
        for (int i = 0; i < all.size(); ++i)
            for (const auto &v : hostileValues())
                QTest::addRow("%s: %s", all[i].name, v.first) << i << v.second;
    }
    void everyBuilder()
    {
        QFETCH(int, builder);
        QFETCH(QString, value);
        const Builder b = builders().at(builder);
        // The same builder with a plain "x" gives the markup every count is compared with.
        const QString harmless = b.build(QStringLiteral("x"));
        const QString markup = b.build(value);
        // No tag, attribute or quote is added or ended by the value.
        QCOMPARE(markup.count(QLatin1Char('<')), harmless.count(QLatin1Char('<')));
        QCOMPARE(markup.count(QLatin1Char('>')), harmless.count(QLatin1Char('>')));
        // Text builders are skipped for the quote count, since quotes stay as they are in element
        // text.
        if (qstrcmp(b.kind, "text") != 0)
            QCOMPARE(markup.count(QLatin1Char('"')), harmless.count(QLatin1Char('"')));
        // Equal tag counts under tagsOf's quote rules show no value ended a quoted attribute early
        // or opened a new tag.
        QCOMPARE(tagsOf(markup).size(), tagsOf(harmless).size());
        QVERIFY2(ampersandsAreReferences(markup), qPrintable(markup));
        if (b.attribute.isEmpty())
            return;
        // The value is read back from its attribute as the field held it.
        QString written;
        bool found = false;
        for (const QString &tag : tagsOf(markup)) {
            for (const TagAttribute &a : parseTagAttributes(tag)) {
                // Only the first attribute of that name with a value is taken, searching tags in
                // order. A later same-named attribute in another tag cannot replace it.
                if (!found && a.name.compare(b.attribute, Qt::CaseInsensitive) == 0 && a.hasValue) {
                    written = a.value;
                    found = true;
                }
            }
        }
        QVERIFY2(found, qPrintable(markup));
        // The written value must be fully escaped already, so escaping its read-back gives it
        // again.
        QCOMPARE(htmlAttribute(htmlAttributeValueRead(written)), written);
        // Skipped for values holding references, since those read back unescaped: "Tom &amp;
        // Jerry" is written unchanged but read as "Tom & Jerry".
        if (b.readsBack && !holdsReference(value))
            QCOMPARE(htmlAttributeValueRead(written), b.readsBack(value));
    }

    // The status-bar text is a script string inside an attribute: quotes,
    // backslashes and line breaks come back from a link post-editing reads.
    void statusTextRoundTrip_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("apostrophe and quotes") << "Tom's \"best\" page" << "Tom's \"best\" page";
        QTest::newRow("backslash and markup") << "C:\\x <b>&" << "C:\\x <b>&";
        QTest::newRow("line break") << "egy\r\nkettő" << "egy\nkettő";
    }
    void statusTextRoundTrip()
    {
        QFETCH(QString, status);
        QFETCH(QString, readBack);
        LinkFields f;
        f.address = QStringLiteral("a.html");
        f.status = status;
        const QString tag = linkMarkup(f).text;
        // recogniseTag is given the anchor tag and yields its values by position: 0 is the
        // address, 1 the status text.
        const QStringList values = recogniseTag(tag, 1, QStringLiteral("a"), nullptr);
        QCOMPARE(values.value(0), QStringLiteral("a.html"));
        // A CRLF in the status text comes back as a single "\n".
        QCOMPARE(values.value(1), readBack);
    }

    // Post-editing hands the panels values as the user typed them.
    void recognisedValuesAreUnescaped()
    {
        const QString tag = QStringLiteral("<a href=\"masik.html?a=1&amp;b=&quot;2&quot;\" target=\"&lt;x&gt;\">t</a>");
        const QStringList values = recogniseTag(tag, 1, QStringLiteral("a"), nullptr);
        QCOMPARE(values.value(0), QStringLiteral("masik.html?a=1&b=\"2\""));
        // Position 2 holds the target, read back unescaped as "<x>".
        QCOMPARE(values.value(2), QStringLiteral("<x>"));
        LinkFields f;
        f.address = values.value(0);
        f.target = values.value(2);
        f.text = QStringLiteral("t");
        // Values read back and written again give the original escaped tag, attribute for
        // attribute.
        QCOMPARE(linkMarkup(f).text,
                 QStringLiteral("<A Href=\"masik.html?a=1&amp;b=&quot;2&quot;\" Target=\"&lt;x&gt;\">t</A>"));
    }

    void anchorNamesWithBlanks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("blank");
        QTest::newRow("plain") << "fent" << false;
        QTest::newRow("accented and dashed") << "első-rész_2" << false;
        QTest::newRow("blank") << "két szó" << true;
        QTest::newRow("tab") << "a\tb" << true;
        QTest::newRow("line break") << "a\r\nb" << true;
        // The no-break space counts as a blank too, while accents, dashes and underscores do not.
        QTest::newRow("no-break space") << QString(QStringLiteral("a") + QChar(0xA0) + QStringLiteral("b")) << true;
    }
    void anchorNamesWithBlanks()
    {
        QFETCH(QString, name);
        QFETCH(bool, blank);
        QCOMPARE(anchorNameHasBlank(name), blank);
    }

    // A header row, a caption, the height only when asked for, colours typed with "#".
    void tableHeaderCaptionAndColours()
    {
        TableModel cells;
        cells.resize(2, 2);
        cells.setText(0, 0, QStringLiteral("Név"));
        cells.setText(0, 1, QStringLiteral("Kor"));
        cells.setText(1, 0, QStringLiteral("Anna"));
        // newTable supplies the 100% width and zero padding and spacing seen below. The colour
        // typed without "#" gets one, and "#00FF00" is written unchanged.
        TableSettings s = TableSettings::newTable();
        s.headerRow = true;
        s.caption = QStringLiteral("Tagok & <vendégek>");
        s.borderColour = QStringLiteral("#00FF00");
        s.colour = QStringLiteral("FF0000");
        CellSettings c;
        c.colour = QStringLiteral("#0000FF");
        cells.setFormat(1, 1, cellFormat(c, QDir::tempPath()));
        // Cell (1,1) has no text, so it is written as "&nbsp;" with the blue background from its
        // format.
        const TableMarkup m = TableGenerator::TablazatKeszit(s, cells, false, QDir::tempPath());
        QVERIFY(m.ok);
        QCOMPARE(m.text, QStringLiteral("<Table Width=\"100%\" BorderColor=\"#00FF00\" BgColor=\"#FF0000\" CellPadding=\"0\" "
                                        "CellSpacing=\"0\">\r\n"
                                        "<Caption>Tagok &amp; &lt;vendégek&gt;</Caption>\r\n"
                                        "<tr><TH>Név</TH><TH>Kor</TH></tr>\r\n"
                                        "<tr><td>Anna</td><td BgColor=\"#0000FF\">&nbsp;</td></tr>\r\n"
                                        "</Table>\r\n"));
        // A height is written when one is typed.
        s.height = QStringLiteral("50");
        s.headerRow = false;
        s.caption.clear();
        // A height of "50" is written in percent in the opening tag.
        QVERIFY(TableGenerator::openingTag(s, QString()).contains(QLatin1String(" Height=\"50%\"")));
        // With these arguments, the line for row 0 holds no TH cells.
        QVERIFY(!TableGenerator::rowLine(cells, 0, true, true, false).contains(QLatin1String("TH")));
    }

    // A cell picture whose name holds markup characters is written escaped and
    // shown again in the cell controls as it is called.
    void tableCellPictureRoundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The quotes, ampersand and angle brackets must be escaped in the BackGround value.
        const QString name = QStringLiteral("kép \"1\" & <2>.png");
        // An empty file of this name is made in the folder passed to cellFormat.
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        CellSettings c;
        c.background = CellSettings::Picture;
        c.picture = name;
        const QString format = cellFormat(c, dir.path());
        QCOMPARE(format, QStringLiteral(" BackGround=\"kép &quot;1&quot; &amp; &lt;2&gt;.png\""));
        // Reading the format back gives the file name as typed, so the cell controls show it
        // unescaped.
        QCOMPARE(cellSettingsOf(format, CellSettings()).picture, name);
    }
};

QTEST_MAIN(TstMarkupEscape)
#include "tst_markupescape.moc"
