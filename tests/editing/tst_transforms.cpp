// Text transforms: Hungarian case, URL encoding in the document's encoding,
// comments, line ends, accent conversion, and the commands that apply them.
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"

#include "core/docscintilla.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/commentpanel.h"
#include "editing/transforms.h"

#include <QAction>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// The first tests call the transform functions directly; the later ones trigger window actions on
// documents opened through docs(). Because init and cleanup apply to every test function, each
// test, including the pure ones, runs between startWindow and stopWindow.
class TstTransforms : public MainWindowTest
{
    Q_OBJECT

private slots:
    void caseConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        // Each of the nine accented lowercase letters must map to its capital and back.
        QTest::newRow("nine pairs") << QString::fromUtf8("íéáűőúöüó") << QString::fromUtf8("ÍÉÁŰŐÚÖÜÓ")
                                    << QString::fromUtf8("íéáűőúöüó");
        // Markup letters are converted like any other text, so "<b>" becomes "<B>".
        QTest::newRow("sentence") << QString::fromUtf8("Árvíztűrő tükörfúrógép <b>x</b>")
                                  << QString::fromUtf8("ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP <B>X</B>")
                                  << QString::fromUtf8("árvíztűrő tükörfúrógép <b>x</b>");
        // Letters outside the nine pairs keep their case.
        QTest::newRow("other letters") << QString::fromUtf8("ä Ä ß ç") << QString::fromUtf8("ä Ä ß ç")
                                       << QString::fromUtf8("ä Ä ß ç");
    }
    void caseConversion()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QCOMPARE(hungarianUpper(text), upper);
        QCOMPARE(hungarianLower(text), lower);
        // Lowering the upper-cased text must give the same result as lowering the text directly,
        // so no letter is lost on the way through upper case.
        QCOMPARE(hungarianLower(hungarianUpper(text)), hungarianLower(text));
    }
    void capitalFirstLetter()
    {
        QCOMPARE(Capital(QString::fromUtf8("ötlet")), QString::fromUtf8("Ötlet"));
        QCOMPARE(Capital(QStringLiteral("abc")), QStringLiteral("Abc"));
        // Capital changes only the letters hungarianUpper handles, so "ä" stays; empty input gives
        // an empty result.
        QCOMPARE(Capital(QString::fromUtf8("äbc")), QString::fromUtf8("äbc"));
        QCOMPARE(Capital(QString()), QString());
    }

    void urlEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("encoded");
        // Letters and '.' pass through, but '?', '=' and even the digit '1' become lowercase %xx
        // escapes.
        QTest::newRow("query") << QStringLiteral("page.php?id=1") << int(DocEncoding::Utf8)
                               << QStringLiteral("page.php%3fid%3d%31");
        // '@', '*', '-', '.' and '_' are kept, and a blank becomes '+'.
        QTest::newRow("kept and blank") << QStringLiteral("a@b*c-d.e_f g") << int(DocEncoding::Utf8)
                                        << QStringLiteral("a@b*c-d.e_f+g");
        // The escapes hold the bytes of the document's encoding: é is one byte in Windows-1250 but
        // two bytes in UTF-8.
        QTest::newRow("é in Windows-1250") << QString::fromUtf8("é") << int(DocEncoding::Windows1250) << QStringLiteral("%e9");
        QTest::newRow("é in UTF-8") << QString::fromUtf8("é") << int(DocEncoding::Utf8) << QStringLiteral("%c3%a9");
        QTest::newRow("ő in ISO-8859-2") << QString::fromUtf8("ő") << int(DocEncoding::Iso8859_2) << QStringLiteral("%f5");
    }
    void urlEncoding()
    {
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(QString, encoded);
        QCOMPARE(urlEncode(text, DocEncoding(encoding)), encoded);
        // Every row must also decode back to its original text in the same encoding.
        QCOMPARE(urlDecode(encoded, DocEncoding(encoding)), text);
    }
    void urlDecoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // '+' decodes to a blank, "%%" to a single '%', and uppercase hex digits are accepted.
        QTest::newRow("plus, slash, per cent") << QStringLiteral("a+b%2Fc%%d") << QStringLiteral("a b/c%d");
        // Decoding stops at an escape that is not one; the rest stays as written.
        QTest::newRow("non-hex escape") << QStringLiteral("a%20b%zzc%41") << QStringLiteral("a b%zzc%41");
        // A '%' with no digits after it stays as it is, while the %41 before it still decodes to
        // 'A'.
        QTest::newRow("final per cent") << QStringLiteral("x%41%") << QStringLiteral("xA%");
        QTest::newRow("one digit at the end") << QStringLiteral("x%4") << QStringLiteral("x%4");
        // No NUL or control byte is put into a document; tab and line ends are.
        QTest::newRow("controls") << QStringLiteral("a%00b%1fc%09d%0Ae%0d") << QStringLiteral("a%00b%1fc\td\ne\r");
        // A byte that starts no UTF-8 character stays an escape.
        QTest::newRow("broken UTF-8") << QStringLiteral("%c3%a9%e9x") << QString::fromUtf8("é%e9x");
    }
    void urlDecoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        // All decoding rows use UTF-8.
        QCOMPARE(urlDecode(text, DocEncoding::Utf8), decoded);
    }

    void comments()
    {
        int back = -1;
        // back receives how far the caret should step back from the end of the inserted markup; it
        // is 0 when there is text inside the comment.
        QCOMPARE(commentMarkup(QStringLiteral("x"), HighlightHtml, &back), QStringLiteral("<!--x-->"));
        QCOMPARE(back, 0);
        QCOMPARE(commentMarkup(QStringLiteral("x"), HighlightXml, &back), QStringLiteral("<!--x-->"));
        QCOMPARE(commentMarkup(QStringLiteral("x"), HighlightCss, &back), QStringLiteral("/*x*/"));
        QCOMPARE(commentMarkup(QString(), HighlightHtml, &back), QStringLiteral("<!---->"));
        // With empty text, 3 puts the caret before "-->", which is inside the empty comment.
        QCOMPARE(back, 3);
    }

    void lineEnds_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("extend");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("append");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("result");
        // The selection mixes \r\n and \n; every result row joins its lines with \r\n.
        const QString three = QStringLiteral("egy\r\nkettő\nhárom");
        QTest::newRow("text before") << three << int(LineEndsRequest::WithText) << false << 0 << false
                                     << QStringLiteral("- ") << false << 0
                                     << QString::fromUtf8("- egy\r\n- kettő\r\n- három");
        QTest::newRow("text after") << three << int(LineEndsRequest::WithText) << false << 0 << true
                                    << QStringLiteral(";") << false << 0 << QString::fromUtf8("egy;\r\nkettő;\r\nhárom;");
        // With WithNumber and appendText, the text follows the line number, giving "1. ".
        QTest::newRow("numbers with suffix") << three << int(LineEndsRequest::WithNumber) << false << 0 << false
                                             << QStringLiteral(". ") << true << 0
                                             << QString::fromUtf8("1. egy\r\n2. kettő\r\n3. három");
        // Offset 2 makes the numbering start at 3, and atEnd puts the numbers after each line.
        QTest::newRow("numbers offset at the end") << three << int(LineEndsRequest::WithNumber) << false << 0 << true
                                                   << QString() << false << 2
                                                   << QString::fromUtf8("egy3\r\nkettő4\r\nhárom5");
        // Offset 25 gives "z" to the first line; the lines after it, which would go beyond z, get
        // neither a letter nor the suffix.
        QTest::newRow("letters offset 25") << three << int(LineEndsRequest::WithLetter) << false << 0 << false
                                           << QStringLiteral(") ") << true << 25
                                           << QString::fromUtf8("z) egy\r\nkettő\r\nhárom");
        QTest::newRow("letters from c") << three << int(LineEndsRequest::WithLetter) << false << 0 << false
                                        << QString() << false << 2 << QString::fromUtf8("cegy\r\ndkettő\r\nehárom");
        // Cutting 3 characters from each line start empties "ab", leaves the empty line as it is
        // and turns "abcdef" into "def".
        QTest::newRow("cut larger than a line") << QStringLiteral("ab\r\n\r\nabcdef") << int(LineEndsRequest::NoExtension)
                                                << true << 3 << false << QString() << false << 0
                                                << QStringLiteral("\r\n\r\ndef");
        // With atEnd the cut comes off each line's end: "abcd" becomes "abc" and "xy" becomes "x".
        QTest::newRow("cut at the end") << QStringLiteral("abcd\r\nxy") << int(LineEndsRequest::NoExtension) << true << 1
                                        << true << QString() << false << 0 << QStringLiteral("abc\r\nx");
    }
    void lineEnds()
    {
        QFETCH(QString, selection);
        QFETCH(int, extend);
        QFETCH(bool, cut);
        QFETCH(int, count);
        QFETCH(bool, atEnd);
        QFETCH(QString, text);
        QFETCH(bool, append);
        QFETCH(int, offset);
        QFETCH(QString, result);
        LineEndsRequest r;
        r.extend = LineEndsRequest::Extend(extend);
        r.cut = cut;
        r.cutCount = count;
        r.atEnd = atEnd;
        r.text = text;
        r.appendText = append;
        r.offset = offset;
        // applyLineEnds works on the selection text alone and returns the rewritten text.
        QCOMPARE(applyLineEnds(selection, r), result);
    }

    void accents()
    {
        const QString letters = QString::fromUtf8("Árvíztűrő tükörfúrógép");
        const QString entities = QStringLiteral("&Aacute;rv&iacute;zt&ucirc;r&otilde; t&uuml;k&ouml;rf&uacute;r&oacute;g&eacute;p");
        // ű maps to &ucirc; and ő to &otilde;, and the conversion back restores the original
        // letters.
        QCOMPARE(convertAccents(letters, true), entities);
        QCOMPARE(convertAccents(entities, false), letters);
        // Entities are case-sensitive.
        QCOMPARE(convertAccents(QStringLiteral("&AACUTE; &aacute;"), false), QString::fromUtf8("&AACUTE; á"));
    }

    // --- the commands on a real editor ---
    void init() { startWindow(); }
    // stopWindow closes the window started for the same test function or data row.
    void cleanup() { stopWindow(); }

    // The page is written in Windows-1250 with one CR LF and one LF break; upper-casing must
    // change only the letters, saving must write Windows-1250 again, and one undo must reverse the
    // whole change.
    void caseCommandsKeepTheLineBreaksAndAreOneUndoStep()
    {
        // A Windows-1250 page with mixed line ends: only the letters change.
        QByteArray cp1250;
        for (const char32_t cp : QString::fromUtf8("<p>árvíz\r\ntűrő\nfúró</p>").toUcs4())
            cp1250.append(char(docUnicodeToSingleByte(DocEncoding::Windows1250, cp)));
        const QString path = m_dir->file(QStringLiteral("Projects/c.html"));
        QVERIFY(writeFile(path, cp1250));
        docs().UjBetolt(path);
        DocEditor *ed = active();
        QVERIFY(ed);
        QVERIFY(!ed->isReadOnly());
        // The selection runs from byte 3, after "<p>", up to "</p>", so the tags themselves are
        // not upper-cased.
        ed->SendScintilla(QsciScintillaBase::SCI_SETSEL, 3UL, long(ed->bytes().indexOf("</p>")));
        QVERIFY(m_win->act(QStringLiteral("mi_upper"))->isEnabled());
        m_win->act(QStringLiteral("mi_upper"))->trigger();
        // Comparing bytes() as UTF-8 shows the editor holds the text as UTF-8 even though the file
        // is Windows-1250.
        QCOMPARE(QString::fromUtf8(ed->bytes()), QString::fromUtf8("<p>ÁRVÍZ\r\nTŰRŐ\nFÚRÓ</p>"));
        QVERIFY(docs().saveActive());
        QByteArray expected;
        for (const char32_t cp : QString::fromUtf8("<p>ÁRVÍZ\r\nTŰRŐ\nFÚRÓ</p>").toUcs4())
            expected.append(char(docUnicodeToSingleByte(DocEncoding::Windows1250, cp)));
        // The saved file must equal the upper-cased text encoded back into Windows-1250 byte by
        // byte.
        QCOMPARE(readFile(path), expected);
        ed->undo();
        QCOMPARE(QString::fromUtf8(ed->bytes()), QString::fromUtf8("<p>árvíz\r\ntűrő\nfúró</p>"));
    }

    // The file holds é as a single Windows-1250 byte, so URL encoding must give %e9 rather than
    // the UTF-8 pair, and decoding must restore é.
    void urlCommandsUseTheDocumentsEncoding()
    {
        QByteArray cp1250;
        for (const char32_t cp : QString::fromUtf8("é").toUcs4())
            cp1250.append(char(docUnicodeToSingleByte(DocEncoding::Windows1250, cp)));
        const QString path = m_dir->file(QStringLiteral("Projects/u.txt"));
        QVERIFY(writeFile(path, "x" + cp1250 + "y"));
        docs().UjBetolt(path);
        DocEditor *ed = active();
        ed->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        m_win->act(QStringLiteral("mi_stringurl"))->trigger();
        QCOMPARE(ed->bytes(), QByteArray("x%e9y"));
        ed->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        m_win->act(QStringLiteral("mi_stringurlback"))->trigger();
        // After decoding, the editor holds é in UTF-8 again.
        QCOMPARE(QString::fromUtf8(ed->bytes()), QString::fromUtf8("xéy"));
    }

    void commentUsesTheHighlightersMarkers()
    {
        docs().UjBetolt(QString(), QLatin1Char('c'));
        DocEditor *ed = active();
        loadMarked(ed, QStringLiteral("a{b}c"));
        m_win->act(QStringLiteral("mi_comment"))->trigger();
        QCOMPARE(ed->bytes(), QByteArray("a/*b*/c"));
        docs().UjBetolt(QString(), QLatin1Char('h'));
        ed = active();
        loadMarked(ed, QStringLiteral("x|y"));
        // Without a selection the comment panel asks for the text; left empty:
        TfBeker::modalRunner = [](TfBeker &h) {
            if (auto *p = qobject_cast<CommentPanel *>(h.visiblePanel()))
                p->insert();
        };
        m_win->act(QStringLiteral("mi_comment"))->trigger();
        // The runner is reset right after use so it cannot affect later triggers.
        TfBeker::modalRunner = {};
        QCOMPARE(ed->bytes(), QByteArray("x<!---->y"));
        // The caret ends after "x<!--", 5 bytes in, which is the 3 steps back reported by
        // commentMarkup.
        QCOMPARE(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), long(QByteArray("x<!--").size()));
    }

    // The selection mode is checked on the editor that was active when it was set, on an editor
    // opened afterwards, and again on the first editor after a change made while another editor is
    // active.
    void selectionModeReachesEveryEditorAndNewOnes()
    {
        docs().UjBetolt(QString(), QLatin1Char('t'));
        DocEditor *first = active();
        m_win->act(QStringLiteral("mi_selverti"))->trigger();
        QVERIFY(m_win->act(QStringLiteral("mi_selverti"))->isChecked());
        QVERIFY(!m_win->act(QStringLiteral("mi_selnormal"))->isChecked());
        QCOMPARE(first->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE), long(QsciScintillaBase::SC_SEL_RECTANGLE));
        docs().UjBetolt(QString(), QLatin1Char('t'));
        // A newly opened editor starts in the rectangle mode already chosen.
        QCOMPARE(active()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE), long(QsciScintillaBase::SC_SEL_RECTANGLE));
        m_win->act(QStringLiteral("mi_selhoriz"))->trigger();
        // mi_selhoriz reaches the first editor even though the second one is active.
        QCOMPARE(first->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE), long(QsciScintillaBase::SC_SEL_LINES));
    }

    void commandsStillBeingDevelopedSaySo()
    {
        BoxAnswerer boxes;
        docs().UjBetolt(QString(), QLatin1Char('h'));
        // Each of the four actions must raise exactly one message box with the same text, which
        // BoxAnswerer records.
        for (const char *n : {"mi_optimal", "mi_html2text", "mi_rtf2html", "mi_text2html"})
            m_win->act(QString::fromLatin1(n))->trigger();
        QCOMPARE(boxes.requests.size(), 4);
        for (const MsgBox::Request &r : boxes.requests)
            QCOMPARE(r.text, QString::fromUtf8("Fejlesztés alatt."));
    }

    void checksWithoutADocumentFail()
    {
        BoxAnswerer boxes;
        // With no document open, the check reports its failure in a single message box.
        m_win->act(QStringLiteral("mi_htmlcontrol"))->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QString::fromUtf8("A művelet nem sikerült!\r\nHtml szintaktika"));
    }
};

QTEST_MAIN(TstTransforms)
#include "tst_transforms.moc"
