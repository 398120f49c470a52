// The shared colour scheme: defaults, its configuration keys, the stored and
// working copies, and the highlighter index / kind code mapping.
#include "core/highlight/colourscheme.h"
#include "core/highlight/highlighterset.h"

#include <QHash>
#include <QTest>

using namespace kalamo;
using highlight::LexMode;

namespace {

// A configuration section as the settings store would hand it over.
struct FakeConfig
{
    // Keys are lower-cased on both insert and lookup, so section and key match regardless of case;
    // a missing key reads as an empty string.
    QHash<QString, QString> values; // "section/key" (lower case) -> value

    void set(const QString &section, const QString &key, const QString &value)
    {
        values.insert((section + QLatin1Char('/') + key).toLower(), value);
    }
    QString get(const QString &section, const QString &key) const
    {
        const auto it = values.constFind((section + QLatin1Char('/') + key).toLower());
        return it == values.cend() ? QString() : *it;
    }
    auto getter() const
    {
        // The lambda holds this, so the getter must not outlive the FakeConfig it came from.
        return [this](const QString &s, const QString &k) { return get(s, k); };
    }
};

// Changes a foreground, a background, a style and a second foreground, so a round trip covers
// every field of an attribute.
ColourScheme edited()
{
    ColourScheme s = ColourScheme::defaults();
    s[AttrReservedWord].foreground = QColor(1, 2, 3);
    s[AttrReservedWord].background = QColor(250, 251, 252);
    s[AttrComment].style = StyleBold | StyleUnderline | StyleStrikeOut;
    s[AttrEscapedAmpersand].foreground = QColor(255, 255, 255);
    return s;
}

} // namespace

class TstHighlightScheme : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        const ColourScheme s = ColourScheme::defaults();
        QCOMPARE(s[AttrComment].foreground, QColor(128, 128, 128));
        QCOMPARE(s[AttrComment].style, int(StyleItalic));
        QCOMPARE(s[AttrReservedWord].foreground, QColor(166, 202, 240));
        QCOMPARE(s[AttrReservedWord].style, int(StyleBold));
        QCOMPARE(s[AttrSpace].style, 0);
        QCOMPARE(s[AttrUnknownWord].foreground, QColor(255, 0, 0));
        QCOMPARE(s[AttrValue].foreground, QColor(52, 128, 220));
        QCOMPARE(s[AttrValue].style, 0);
        QCOMPARE(s[AttrEscapedAmpersand].foreground, QColor(0, 255, 0));
        for (int i = 0; i < SchemeAttributeCount; ++i)
            QVERIFY(!s[i].background.isValid());
    }

    void writtenKeys()
    {
        const QList<ConfigEntry> entries = schemeEntries(ColourScheme::defaults());
        // One Count entry, then B, F and S for each attribute in index order, so attribute i's
        // foreground is entry 1 + 3 * i + 1.
        QCOMPARE(entries.size(), 1 + 3 * SchemeAttributeCount);
        QCOMPARE(entries[0], (ConfigEntry{"HightLighter_Html", "Count", "8"}));
        QCOMPARE(entries[1], (ConfigEntry{"HightLighter_Html", "B0", QString::number(NoColourValue)}));
        // Attribute 0 is written with foreground grey 128 and style 2, the values the defaults
        // give the comment attribute.
        QCOMPARE(entries[2], (ConfigEntry{"HightLighter_Html", "F0", QString::number(128 | 128 << 8 | 128 << 16)}));
        QCOMPARE(entries[3], (ConfigEntry{"HightLighter_Html", "S0", "2"}));
        // red in the low byte, then green, then blue
        QCOMPARE(entries[1 + 3 * AttrValue + 1].key, QStringLiteral("F7"));
        // AttrValue's foreground (52, 128, 220) packs to 52 + 32768 + 14417920 = 14450740.
        QCOMPARE(entries[1 + 3 * AttrValue + 1].value, QString::number(52 + 128 * 256 + 220 * 65536));
    }

    void roundTrip()
    {
        FakeConfig cfg;
        const ColourScheme scheme = edited();
        for (const ConfigEntry &e : schemeEntries(scheme))
            cfg.set(e.section, e.key, e.value);
        // Written entries fed back through the getter must give the same scheme when no common
        // background is used.
        QCOMPARE(readScheme(cfg.getter(), false, QColor(0, 0, 0)), scheme);
    }

    // An empty section, a Count of -1 even with F0 present, and a Count that is not a number all
    // leave the whole scheme at its defaults.
    void missingSectionKeepsDefaults()
    {
        FakeConfig cfg;
        QCOMPARE(readScheme(cfg.getter(), false, QColor(0, 0, 0)), ColourScheme::defaults());
        cfg.set("HightLighter_Html", "Count", "-1");
        cfg.set("HightLighter_Html", "F0", "255");
        QCOMPARE(readScheme(cfg.getter(), false, QColor(0, 0, 0)), ColourScheme::defaults());
        cfg.set("HightLighter_Html", "Count", "nem szám");
        QCOMPARE(readScheme(cfg.getter(), false, QColor(0, 0, 0)), ColourScheme::defaults());
    }

    void missingKeysTakeTheirDefaults()
    {
        FakeConfig cfg;
        // Count 1 is the last index read, so attributes 0 and 1 are read and the rest keep their
        // defaults.
        cfg.set("HightLighter_Html", "Count", "1");
        cfg.set("HightLighter_Html", "F1", QString::number(0x0000FF)); // red
        cfg.set("HightLighter_Html", "S1", "31");
        cfg.set("HightLighter_Html", "B1", QString::number(NoColourValue));
        const QColor common(0x11, 0x22, 0x33);
        const ColourScheme s = readScheme(cfg.getter(), false, common);
        // attribute 0: background colour value 1, the attribute's own foreground
        // (not the common background, which would hide it), style 0
        QCOMPARE(s[0].background, QColor(1, 0, 0));
        QCOMPARE(s[0].foreground, ColourScheme::defaults()[0].foreground);
        QVERIFY(s[0].foreground != common);
        QCOMPARE(s[0].style, 0);
        // attribute 1: as written, the style number cut to its four bits
        QCOMPARE(s[1].foreground, QColor(255, 0, 0));
        QVERIFY(!s[1].background.isValid());
        // 31 is binary 11111; keeping four bits gives 1111, which is 15.
        QCOMPARE(s[1].style, 15);
        // beyond Count: unchanged
        for (int i = 2; i < SchemeAttributeCount; ++i)
            QCOMPARE(s[i], ColourScheme::defaults()[i]);
    }

    // With the common flag every background, the edited reserved-word one included, becomes the
    // given colour while foregrounds stay.
    void commonBackgroundOverridesEveryBackground()
    {
        FakeConfig cfg;
        for (const ConfigEntry &e : schemeEntries(edited()))
            cfg.set(e.section, e.key, e.value);
        const QColor common(9, 8, 7);
        const ColourScheme s = readScheme(cfg.getter(), true, common);
        for (int i = 0; i < SchemeAttributeCount; ++i) {
            QCOMPARE(s[i].background, common);
            QCOMPARE(s[i].foreground, edited()[i].foreground);
        }
    }

    void countBeyondTheAttributesIsCut()
    {
        FakeConfig cfg;
        for (const ConfigEntry &e : schemeEntries(edited()))
            cfg.set(e.section, e.key, e.value);
        // A Count of 40 is past the last attribute index; it is cut to the attributes there are,
        // and the result still equals what was written.
        cfg.set("HightLighter_Html", "Count", "40");
        QCOMPARE(readScheme(cfg.getter(), false, QColor()), edited());
    }

    void storedAndWorkingCopies()
    {
        // Stored starts at the defaults; revert copies it back over working, and accept copies
        // working into stored, leaving both equal.
        SchemeCopies copies;
        copies.working = edited();
        copies.revert(); // options dialog cancelled
        QCOMPARE(copies.working, ColourScheme::defaults());
        copies.working = edited();
        copies.accept(); // accepted
        QCOMPARE(copies.stored, edited());
        QCOMPARE(copies.working, edited());
    }

    void highlighterIndexAndKindCode_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("kind");
        // backIndex is what highlighterForKind gives for the kind code; indices outside 0 to 6
        // fall back to HTML's kind and so map back to 0.
        QTest::addColumn<int>("backIndex");
        QTest::newRow("HTML") << 0 << 10000 << 0;
        QTest::newRow("JavaScript") << 1 << 12000 << 1;
        QTest::newRow("PHP") << 2 << 13000 << 2;
        QTest::newRow("CSS") << 3 << 14000 << 3;
        QTest::newRow("Java") << 4 << 15000 << 4;
        QTest::newRow("XML") << 5 << 16000 << 5;
        QTest::newRow("TEXT") << 6 << 17000 << 6;
        QTest::newRow("below range counts as HTML") << -1 << 10000 << 0;
        QTest::newRow("above range counts as HTML") << 7 << 10000 << 0;
    }
    void highlighterIndexAndKindCode()
    {
        QFETCH(int, index);
        QFETCH(int, kind);
        QFETCH(int, backIndex);
        QCOMPARE(kindForHighlighter(index), kind);
        QCOMPARE(highlighterForKind(kind), backIndex);
    }

    void noKindMeansNoHighlighter()
    {
        // Kind code 0 maps to the text highlighter, and text has no lexer mode.
        QCOMPARE(highlighterForKind(0), int(HighlightText));
        QVERIFY(!lexModeFor(highlighterForKind(0), false, true));
    }

    void modes()
    {
        // A true second argument switches HTML alone to HtmlPlain, as word wrap does in the main
        // window test; a false third argument gives no mode even for HTML.
        QCOMPARE(*lexModeFor(HighlightHtml, false, true), LexMode::HtmlMulti);
        QCOMPARE(*lexModeFor(HighlightHtml, true, true), LexMode::HtmlPlain);
        QCOMPARE(*lexModeFor(HighlightJavaScript, true, true), LexMode::JavaScript);
        QCOMPARE(*lexModeFor(HighlightPhp, false, true), LexMode::Php);
        QCOMPARE(*lexModeFor(HighlightCss, false, true), LexMode::Css);
        QCOMPARE(*lexModeFor(HighlightJava, false, true), LexMode::Java);
        QCOMPARE(*lexModeFor(HighlightXml, false, true), LexMode::Xml);
        QVERIFY(!lexModeFor(HighlightText, false, true));
        QVERIFY(!lexModeFor(HighlightHtml, false, false));
    }
};

QTEST_GUILESS_MAIN(TstHighlightScheme)
#include "tst_highlight_scheme.moc"
