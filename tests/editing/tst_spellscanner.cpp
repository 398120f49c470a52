// The word scanner of the spelling check against a checker that rejects
// every word and records what it was asked: which words reach the checker,
// in which order, with markup, excluded regions and separators.
#include "editing/spell/spellscanner.h"

#include <QTest>

using namespace kalamo;

namespace {

// Every word the scan tests from the start to the end of the text.
QStringList testedWords(const QString &text, const SpellScanOptions &o)
{
    // Each word the scanner passes to the checker is recorded here, in the order asked, including
    // words from every later call of next().
    QStringList asked;
    SpellScanner scanner(o);
    int from = 0;
    for (;;) {
        // The checker returns a list for every word, and a returned list, even an empty one,
        // counts as a rejection, so each call stops at the first word at or after from. A nullopt
        // would count as accepted, as hitPlace shows.
        const std::optional<SpellHit> hit = scanner.next(text, from, [&asked](const QString &w) {
            asked << w;
            return std::optional<QStringList>(QStringList{});
        });
        // No hit means the scan reached the end of the text without another word; it does not wrap
        // around to the start.
        if (!hit)
            break;
        // Resuming just past the reported word keeps it from being asked twice; for "<b>Helo</b>
        // világ" the first hit covers "Helo", so the next call starts at its closing "<".
        from = hit->start + hit->length;
    }
    return asked;
}

// Position i of the string switches region i on only when that character is "1"; a short string
// leaves the rest off. The rows below pair position 0 with comments, 1 with script, 2 with style,
// 3 with form and 4 with php, so "01000" turns on only the script region.
SpellScanOptions options(bool skipMarkup, const QString &regions)
{
    SpellScanOptions o;
    o.skipMarkup = skipMarkup;
    for (int i = 0; i < SpellRegionCount; ++i)
        o.regions[size_t(i)] = regions.mid(i, 1) == QLatin1String("1");
    return o;
}

} // namespace

class TstSpellScanner : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("skipMarkup");
        QTest::addColumn<QString>("regions");
        QTest::addColumn<QStringList>("tested");

        // With markup skipped, the letters inside "<b>" and "</b>" never reach the checker; the
        // region flags play no part here.
        QTest::newRow("markup skipped: tag letters never tested")
            << "<b>Helo</b> világ" << true << "11111" << QStringList{"Helo", "világ"};
        // With markup not skipped, the tag names are ordinary words, and the "/" of the closing
        // tag separates, so "b" is asked twice.
        QTest::newRow("markup not skipped: tag names are words")
            << "<b>Helo</b> világ" << false << "00000" << QStringList{"b", "Helo", "b", "világ"};
        // The closing tag breaks "Hello" into two words, so a tag inside a word makes two checks.
        QTest::newRow("a closing tag ends the word") << "<i>Hel</i>lo ott" << true << "00000"
                                                     << QStringList{"Hel", "lo", "ott"};
        QTest::newRow("attribute values are markup") << "<p class=\"nagy\">szöveg</p>" << true << "00000"
                                                     << QStringList{"szöveg"};
        // Brackets count as nesting depth, so "x" and "z" still lie inside the outer tag after
        // "<y>" closes and are never tested.
        QTest::newRow("tag depth: nested brackets") << "<<b>>alma <x <y> z> körte" << true << "00000"
                                                    << QStringList{"alma", "körte"};
        // The comment region hides its content even while markup is not skipped.
        QTest::newRow("comment skipped with markup off") << "alma <!-- korte --> szilva" << false << "10000"
                                                         << QStringList{"alma", "szilva"};
        QTest::newRow("comment holding a tag") << "alma <!-- <b>korte</b> --> szilva" << true << "10000"
                                               << QStringList{"alma", "szilva"};
        // A script tag written inside a comment opens no script region; if it did, "b" and "c"
        // would be hidden even with every region on.
        QTest::newRow("comment mentioning a script") << "a <!-- <script> --> b c" << true << "11111"
                                                     << QStringList{"a", "b", "c"};
        // A comment end without a matching start hides nothing, and the later comment still hides
        // its "x".
        QTest::newRow("stray comment end hides nothing") << "alma --> körte <!-- x --> szilva" << true << "11111"
                                                         << QStringList{"alma", "körte", "szilva"};
        QTest::newRow("stray php end hides nothing") << "alma ?> körte" << false << "11111"
                                                     << QStringList{"alma", "körte"};
        QTest::newRow("script region") << "<script>var x = 1;</script> szöveg" << true << "01000"
                                       << QStringList{"szöveg"};
        QTest::newRow("script region off") << "<script>var x = 1;</script> szöveg" << true << "00000"
                                           << QStringList{"var", "x", "szöveg"};
        // The style tag is recognised in capitals as well.
        QTest::newRow("style in capitals") << "<STYLE>p {color: red}</STYLE> kész" << true << "00100"
                                           << QStringList{"kész"};
        QTest::newRow("form with lower-case f") << "<form>mező</form> vége" << true << "00010"
                                                << QStringList{"vége"};
        // Only the lower-case form tag opens the form region, so "mező" is tested here.
        QTest::newRow("FORM in capitals opens nothing") << "<FORM>mező</FORM> vége" << true << "00010"
                                                        << QStringList{"mező", "vége"};
        QTest::newRow("php region") << "<?php echo 'x'; ?> után" << false << "00001" << QStringList{"után"};
        // A php start closed at once by ">" still runs to the following "?>", so "kód" is hidden.
        QTest::newRow("php directly closed") << "<?php>kód?> után" << false << "00001" << QStringList{"után"};
        QTest::newRow("separators")
            << "egy,kettő.három(négy)öt:hat;hét=nyolc?kilenc\ttíz/tizenegy\\tizenkettő" << true << "11111"
            << QStringList{"egy", "kettő", "három", "négy", "öt", "hat", "hét", "nyolc", "kilenc", "tíz", "tizenegy",
                           "tizenkettő"};
        // Dash and hash stay inside a word, and accented letters do not split it.
        QTest::newRow("dash, hash and accents belong to words") << "jó-e #első" << false << "00000"
                                                                << QStringList{"jó-e", "#első"};
        // Quotes around a word are left off it, while an apostrophe inside "don't" stays part of
        // the word.
        QTest::newRow("quote at a word's end") << "\"alma\" és don't \"stop\"." << true << "11111"
                                               << QStringList{"alma", "és", "don't", "stop"};
        QTest::newRow("apostrophe at the end") << "a fiúk' háza" << true << "11111"
                                               << QStringList{"a", "fiúk", "háza"};
        // Tokens made only of digits, and the lone "--", never reach the checker.
        QTest::newRow("numbers are no words") << "2026 -- 12 alma" << true << "11111" << QStringList{"alma"};
        // A character reference separates the words around it and is not tested itself.
        QTest::newRow("character reference is no word") << "Hello&nbsp;World" << true << "11111"
                                                        << QStringList{"Hello", "World"};
    }

    void words()
    {
        QFETCH(QString, text);
        QFETCH(bool, skipMarkup);
        QFETCH(QString, regions);
        QFETCH(QStringList, tested);
        // The comparison covers the order as well as the words, so a change in the scan order
        // fails the row.
        QCOMPARE(testedWords(text, options(skipMarkup, regions)), tested);
    }

    // The rejected word's place: the selection covers exactly the word.
    void hitPlace()
    {
        const QString text = QStringLiteral("<b>Helo</b> \"világ\"");
        SpellScanner scanner(options(true, "11111"));
        const auto reject = [](const QString &w) {
            // "Helo" is accepted through nullopt, so the first hit is the next word, and its
            // quotes stay outside start and length.
            return w == QLatin1String("Helo") ? std::nullopt : std::optional<QStringList>(QStringList{"x"});
        };
        const std::optional<SpellHit> hit = scanner.next(text, 0, reject);
        QVERIFY(hit);
        QCOMPARE(hit->word, QStringLiteral("világ"));
        QCOMPARE(text.mid(hit->start, hit->length), QStringLiteral("világ"));
        QCOMPARE(hit->suggestions, QStringList{"x"});
    }

    // A word the checker rejects without any suggestion is still reported.
    void rejectedWithoutSuggestion()
    {
        SpellScanner scanner(options(true, "11111"));
        const std::optional<SpellHit> hit = scanner.next(QStringLiteral("jó qxzqx jó"), 0, [](const QString &w) {
            // An empty list is still a rejection: the hit is reported with no suggestions, and the
            // "jó" before it is skipped as accepted.
            return w == QLatin1String("qxzqx") ? std::optional<QStringList>(QStringList{}) : std::nullopt;
        });
        QVERIFY(hit);
        QCOMPARE(hit->word, QStringLiteral("qxzqx"));
        QVERIFY(hit->suggestions.isEmpty());
    }

    // A check starting inside a comment knows it is there.
    void startInsideRegion()
    {
        const QString text = QStringLiteral("<!-- alma körte --> szilva");
        SpellScanner scanner(options(false, "10000"));
        QStringList asked;
        const auto all = [&asked](const QString &w) {
            asked << w;
            return std::optional<QStringList>(QStringList{});
        };
        // The scan starts at "körte", inside the comment. The scanner has to work out the open
        // comment from the text before the start, or it would ask "körte".
        const std::optional<SpellHit> hit = scanner.next(text, int(text.indexOf("körte")), all);
        QVERIFY(hit);
        QCOMPARE(hit->word, QStringLiteral("szilva"));
        QCOMPARE(asked, QStringList{"szilva"});
    }

    // The end of the text ends the scan; it does not wrap around.
    void noWrapAround()
    {
        SpellScanner scanner(options(true, "11111"));
        int calls = 0;
        const QString text = QStringLiteral("elso masodik");
        // A start equal to the text's length finds no word, and the checker is never called.
        const auto hit = scanner.next(text, int(text.size()), [&calls](const QString &) {
            ++calls;
            return std::optional<QStringList>(QStringList{});
        });
        QVERIFY(!hit);
        QCOMPARE(calls, 0);
    }
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TstSpellScanner)
#include "tst_spellscanner.moc"
