// Searching and replacing in an editor: the scopes and directions of one
// search, replace-all as one undo step (plain text and patterns with
// groups), the go-to entry and place, the question text and the histories.
#include "core/doceditor.h"
#include "editing/find/textsearch.h"
#include "tests/support/markedtext.h"

#include <Qsci/qsciscintilla.h>

#include <QTest>

using namespace kalamo;
using Sci = QsciScintillaBase;

namespace {

// A byte position of the editor as a character offset.
int chars(QsciScintilla *ed, long pos)
{
    // Scintilla positions are UTF-8 byte offsets (the editor runs with setUtf8(true)), so the
    // first pos bytes are decoded and counted as UTF-16 characters. For example, in "körte" byte
    // position 3 covers "kö", where ö takes two bytes, and gives 2.
    return int(QString::fromUtf8(ed->text().toUtf8().left(int(pos))).size());
}

// The selection as character offsets.
QPair<int, int> selection(QsciScintilla *ed)
{
    // Both ends go through chars(), so the expected offsets in the data tables can be written as
    // plain character positions.
    return {chars(ed, ed->SendScintilla(Sci::SCI_GETSELECTIONSTART)),
            chars(ed, ed->SendScintilla(Sci::SCI_GETSELECTIONEND))};
}

// The text a marked test string holds once its markers are gone, taken from test::docBytes with LF
// line ends; replaceAllIsOneUndoStep compares the editor against it after undo.
QString plain(const QString &marked)
{
    return QString::fromUtf8(test::docBytes(marked, DocEol::Lf));
}

void setText(QsciScintilla *ed, const QString &text)
{
    ed->setText(text);
    // Clearing the undo history makes the loaded text the base state, so a single later undo can
    // only reverse the step under test.
    ed->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
}

// Selects characters [from, to).
void select(QsciScintilla *ed, int from, int to)
{
    const QString text = ed->text();
    // Character offsets become byte offsets by measuring the UTF-8 length of each prefix;
    // SCI_SETSEL takes the anchor first and the caret second.
    ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(text.left(from).toUtf8().size()),
                      long(text.left(to).toUtf8().size()));
}

} // namespace

// Each data row gets its own DocEditor, because QTest calls init and cleanup around every row and
// every test function.
class TstTextSearch : public QObject
{
    Q_OBJECT

    DocEditor *m_ed = nullptr;

private slots:
    void init()
    {
        m_ed = new DocEditor;
        // UTF-8 mode is what the byte-to-character helpers above assume.
        m_ed->setUtf8(true);
    }
    void cleanup()
    {
        delete m_ed;
        m_ed = nullptr;
    }

    void oneSearch_data()
    {
        QTest::addColumn<QString>("text");    // `{...}` is the selection before, `|` the caret
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("foundAt");     // character offset, -1: not found

        // The caret sits at 5, so the first "alma" is behind it and the next one starts at 11.
        QTest::newRow("from the caret onwards") << "alma |körte alma" << "alma" << 0 << 11;
        QTest::newRow("nothing after the caret") << "alma körte |x" << "alma" << 0 << -1;
        QTest::newRow("from the caret backwards") << "alma körte |alma" << "alma" << int(SearchBackwards) << 0;
        QTest::newRow("whole file from its start") << "alma körte |alma" << "alma" << int(SearchWholeFile) << 0;
        QTest::newRow("whole file backwards from its end")
            << "|alma körte alma" << "alma" << int(SearchWholeFile | SearchBackwards) << 11;
        // The selected occurrence counts as already found, so the search continues after it and
        // stops at 5.
        QTest::newRow("a found occurrence is passed") << "{alma} alma" << "alma" << 0 << 5;
        QTest::newRow("case ignored") << "|ALMA" << "alma" << 0 << 0;
        QTest::newRow("case kept") << "|ALMA alma" << "alma" << int(SearchMatchCase) << 5;
        // "almafa" only contains the word, so the whole-word search skips it and finds the word at
        // 7.
        QTest::newRow("whole words") << "|almafa alma" << "alma" << int(SearchWholeWord) << 7;
        QTest::newRow("accented text") << "|tükör Tükör" << "TÜKÖR" << 0 << 0;
        QTest::newRow("the selection finds itself") << "alma {alma} alma" << "alma" << int(SearchSelection) << 5;
        QTest::newRow("nothing outside the selection") << "alma {körte} alma" << "alma" << int(SearchSelection) << -1;
        // "a1" has a single digit, so the first match of two or more digits after a letter is
        // "b22" at 3.
        QTest::newRow("a pattern") << "|a1 b22 c333" << "[a-z]\\d{2,}" << int(SearchRegex) << 3;
        QTest::newRow("an invalid pattern finds nothing") << "|a(b" << "(" << int(SearchRegex) << -1;
    }

    // A hit must select from foundAt; a miss must leave the selection exactly as it was before the
    // search.
    void oneSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(int, flags);
        QFETCH(int, foundAt);
        test::loadMarked(m_ed, text, DocEol::Lf);
        const QPair<int, int> before = selection(m_ed);
        TextSearch s(m_ed);
        const bool found = s.findNext(search, flags);
        QCOMPARE(found, foundAt >= 0);
        if (found)
            QCOMPARE(selection(m_ed).first, foundAt);
        else
            QCOMPARE(selection(m_ed), before);
    }

    void replaceAllIsOneUndoStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");

        // The caret is ignored with SearchWholeFile, so all three "a"s become "bb".
        QTest::newRow("whole file") << "a |x a x a" << "a" << "bb" << int(SearchWholeFile) << "bb x bb x bb" << 3;
        QTest::newRow("from the caret") << "a x |a x a" << "a" << "bb" << 0 << "a x bb x bb" << 2;
        // Backwards from the caret at 5 only the two "a"s before it are replaced; the last one
        // stays.
        QTest::newRow("backwards up to the caret") << "a x a| x a" << "a" << "b" << int(SearchBackwards) << "b x b x a" << 2;
        // An empty replacement deletes the two selected "a"s and keeps their surrounding blanks,
        // leaving three blanks in the middle.
        QTest::newRow("in the selection") << "a {a a} a" << "a" << "" << int(SearchSelection) << "a   a" << 2;
        // The replacement contains the search text, yet each original match is replaced once and
        // the count stays 2.
        QTest::newRow("replacement holds the text") << "|ab ab" << "ab" << "abab" << 0 << "abab abab" << 2;
        QTest::newRow("groups") << "|2026-12-14" << "(\\d+)-(\\d+)-(\\d+)" << "\\3.\\2.\\1" << int(SearchRegex)
                                << "14.12.2026" << 1;
        // "x*" matches the empty string before each of the three letters and once at the end,
        // giving 4 replacements.
        QTest::newRow("empty matches end") << "|abc" << "x*" << "-" << int(SearchRegex) << "-a-b-c-" << 4;
        QTest::newRow("accented") << "|árvíz ÁRVÍZ" << "árvíz" << "tűz" << 0 << "tűz tűz" << 2;
        QTest::newRow("nothing to replace") << "|abc" << "x" << "y" << int(SearchWholeFile) << "abc" << 0;
    }

    void replaceAllIsOneUndoStep()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, with);
        QFETCH(int, flags);
        QFETCH(QString, result);
        QFETCH(int, count);
        test::loadMarked(m_ed, text, DocEol::Lf);
        // run with SearchReplaceAll returns the number of replacements, which must equal count.
        QCOMPARE(TextSearch(m_ed).run(search, with, flags | SearchReplaceAll), count);
        QCOMPARE(m_ed->text(), result);
        if (count > 0) {
            // One undo has to restore the whole original, and with nothing left to undo all
            // replacements must have been a single undo step.
            m_ed->undo();
            QCOMPARE(m_ed->text(), plain(text));
            QVERIFY(!m_ed->isUndoAvailable());
        }
    }

    // Ten thousand CRLF lines, each rewritten by a pattern with two groups; the \r\n line ends are
    // outside the match and must survive unchanged.
    void patternAcrossManyLines()
    {
        QString text;
        QString expected;
        for (int i = 0; i < 10000; ++i) {
            // %1 appears twice and arg fills both with i, so the two groups capture the same
            // number on every line.
            text += QStringLiteral("<td class=\"c%1\">%1</td>\r\n").arg(i);
            expected += QStringLiteral("<th data-n=\"%1\">%1</th>\r\n").arg(i);
        }
        setText(m_ed, text);
        const int n = TextSearch(m_ed).replaceAll(QStringLiteral("<td class=\"c(\\d+)\">(\\d+)</td>"),
                                                  QStringLiteral("<th data-n=\"\\1\">\\2</th>"),
                                                  SearchRegex | SearchWholeFile);
        QCOMPARE(n, 10000);
        QCOMPARE(m_ed->text(), expected);
        // A single undo must reverse all 10000 replacements.
        m_ed->undo();
        QCOMPARE(m_ed->text(), text);
    }

    void replaceSelectionUsesTheGroupsOfItsMatch()
    {
        setText(m_ed, QStringLiteral("x=1; y=2;"));
        TextSearch s(m_ed);
        const QString pattern = QStringLiteral("(\\w)=(\\d)");
        // findNext selects "x=1", so replaceSelection can take its groups from that match and swap
        // them into "1=x".
        QVERIFY(s.findNext(pattern, SearchRegex | SearchWholeFile));
        QVERIFY(s.replaceSelection(pattern, QStringLiteral("\\2=\\1"), SearchRegex));
        QCOMPARE(m_ed->text(), QStringLiteral("1=x; y=2;"));
        // A selection that is no match is replaced by the text as it is.
        select(m_ed, 5, 6);
        QVERIFY(s.replaceSelection(pattern, QStringLiteral("\\2"), SearchRegex));
        QCOMPARE(m_ed->text(), QStringLiteral("1=x; \\2=2;"));
    }

    // An entry holds a line and an optional column separated by exactly one blank; a missing part
    // defaults to 1, while two blanks, non-digits, an empty entry or an overflowing number make it
    // invalid.
    void gotoEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("line") << "12" << true << 12 << 1;
        QTest::newRow("line and column 1") << "12 1" << true << 12 << 1;
        QTest::newRow("line and column") << "3 7" << true << 3 << 7;
        QTest::newRow("empty column") << "3 " << true << 3 << 1;
        QTest::newRow("empty line") << " 4" << true << 1 << 4;
        QTest::newRow("not a number") << "abc" << false << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0;
        QTest::newRow("two blanks") << "3  7" << false << 0 << 0;
        QTest::newRow("too large") << "99999999999" << false << 0 << 0;
    }

    void gotoEntry()
    {
        QFETCH(QString, entry);
        QFETCH(bool, valid);
        QFETCH(int, line);
        QFETCH(int, column);
        const GotoEntry g = parseGotoEntry(entry);
        QCOMPARE(g.valid, valid);
        if (valid) {
            QCOMPARE(g.line, line);
            QCOMPARE(g.column, column);
        }
    }

    // gotoPlace runs once for each line-end style, so gotoPosition must handle LF, CR LF and CR
    // alike.
    void gotoPlace_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR LF") << "\r\n";
        QTest::newRow("CR") << "\r";
    }

    void gotoPlace()
    {
        QFETCH(QString, lineEnd);
        // The lines hold 4, 7, 10 and 5 characters, and several of them contain two-byte letters.
        setText(m_ed, QStringList{"első", "második", "ÁrvíztűrőX", "rövid"}.join(lineEnd));
        // gotoPosition takes a 1-based line and column and returns a byte position; the lambda
        // turns it back into a 0-based line and the number of characters from the line start,
        // which keeps the checks independent of byte widths.
        auto lineAndIndex = [this](int line, int column) {
            const long pos = gotoPosition(m_ed, line, column);
            const long l = m_ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
            const long start = m_ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(l));
            // The line, and the characters before the place on it.
            return qMakePair(int(l), int(m_ed->SendScintilla(Sci::SCI_COUNTCHARACTERS,
                                                             static_cast<unsigned long>(start), pos)));
        };
        QCOMPARE(lineAndIndex(3, 7), qMakePair(2, 6));   // before the 7th character of line 3
        QCOMPARE(lineAndIndex(12, 1), qMakePair(3, 0));  // beyond the last line: the last line
        QCOMPARE(lineAndIndex(4, 99), qMakePair(3, 5));  // beyond the line's end: its end
        QCOMPARE(lineAndIndex(1, 99), qMakePair(0, 4));  // never into the line break
        // Line and column values below 1 are clamped to the start of the document.
        QCOMPARE(lineAndIndex(-3, 0), qMakePair(0, 0));
    }

    // The replace question quotes short text whole; a 60-character text is cut to its first 50
    // characters followed by "...".
    void questionAndHistories()
    {
        QCOMPARE(replaceQuestion(QStringLiteral("abc")), QStringLiteral("Csere a következőre: \"abc\""));
        const QString sixty = QString(60, QLatin1Char('x'));
        QCOMPARE(replaceQuestion(sixty), QStringLiteral("Csere a következőre: \"%1...\"").arg(QString(50, QLatin1Char('x'))));

        QStringList history;
        for (int i = 1; i <= 18; ++i)
            pushToTop(history, QString::number(i), kSearchHistoryLimit);
        QCOMPARE(history.size(), 17);
        QCOMPARE(history.first(), QStringLiteral("18"));
        QCOMPARE(history.last(), QStringLiteral("2"));
        // Pushing "5", which is already in the list, leaves "18" on top.
        pushToTop(history, QStringLiteral("5"), kSearchHistoryLimit);
        QCOMPARE(history.first(), QStringLiteral("18"));
        // An empty string is not added, so the size stays 17.
        pushToTop(history, QString(), kSearchHistoryLimit);
        QCOMPARE(history.size(), 17);
    }
};

QTEST_MAIN(TstTextSearch)
#include "tst_textsearch.moc"
