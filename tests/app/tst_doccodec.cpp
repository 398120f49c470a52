/*
 * Checks the document codec that opens raw file bytes into a QsciScintilla editor and saves them
 * back. loadDocumentIntoEditor decides the encoding, byte-order mark and line-end style, fills the
 * editor with UTF-8 and returns a DocBytes with that format; encodeDocument turns the editor text
 * back into file bytes under that same format. Most tests take this load, edit, encode path and
 * compare the resulting bytes exactly. Other tests call the lower-level pieces directly: charset
 * declaration scanning, UTF-8 validation, the single-byte tables and the status names. The helpers
 * in the anonymous namespace build UTF-16 and UTF-32 inputs unit by unit, including broken ones.
 */
#include "core/doccodec.h"
#include "core/docscintilla.h"

#include <Qsci/qsciscintilla.h>

#include <QSet>
#include <QTest>

#include <memory>

using namespace kalamo;

// QTest columns and QFETCH can only carry types registered as metatypes, so the two enums used as
// columns are declared here.
Q_DECLARE_METATYPE(kalamo::DocEncoding)
Q_DECLARE_METATYPE(kalamo::DocEol)

namespace {

using Sci = QsciScintillaBase;
// The three bytes that open a UTF-8 file with a mark, as the rows with bom set to true show. The
// explicit length keeps the whole literal.
const QByteArray kBom("\xEF\xBB\xBF", 3);

// Bytes 0 through 255 in ascending order, so each possible byte value occurs once. The fixture
// rows use this to check that every byte survives a load and save.
QByteArray allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

// The units of a text in a wide encoding, each code point on its own
// (surrogate halves may be given as code points to build broken files).
QByteArray codeUnits(const QList<char32_t> &cps, DocEncoding enc)
{
    // UTF-32 writes 4-byte units. Every other encoding passed in is treated as UTF-16 with 2-byte
    // units.
    const bool wide32 = enc == DocEncoding::Utf32Le || enc == DocEncoding::Utf32Be;
    // Only the two BE encodings put the most significant byte first.
    const bool big = enc == DocEncoding::Utf16Be || enc == DocEncoding::Utf32Be;
    const int size = wide32 ? 4 : 2;
    QByteArray out;
    // Writes the low size bytes of v. In LE the shift for k is 8*k, so the lowest byte comes
    // first. In BE the shift is 8*(size-1-k); for example, 0xFEFF as UTF-16 BE gives FE, then FF.
    auto put = [&](char32_t v) {
        for (int k = 0; k < size; ++k)
            out.append(char((v >> (8 * (big ? size - 1 - k : k))) & 0xFF));
    };
    for (char32_t cp : cps) {
        // UTF-16 cannot hold code points above 0xFFFF in one unit, so they are split into a
        // surrogate pair. For example, 0x1F600 minus 0x10000 is 0xF600. Shifting right by 10 gives
        // 0x3D, so the high unit is 0xD83D; the low 10 bits are 0x200, so the low unit is 0xDE00.
        if (!wide32 && cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            // Everything else is written as one unit with no check. This lets lone surrogate
            // values, and values above 0x10FFFF in UTF-32, go in to build the broken files.
            put(cp);
        }
    }
    return out;
}

// Decodes the UTF-8 input through QString to UCS-4 code points, then encodes each one with
// codeUnits.
QByteArray units(const QByteArray &utf8, DocEncoding enc)
{
    QList<char32_t> cps;
    for (char32_t cp : QString::fromUtf8(utf8).toUcs4())
        cps << cp;
    return codeUnits(cps, enc);
}

// The byte-order mark a wide file starts with.
QByteArray wideMark(DocEncoding enc)
{
    // U+FEFF written in the given wide encoding. For example, UTF-16 LE gives FF FE and UTF-32 BE
    // gives 00 00 FE FF.
    return codeUnits({0xFEFF}, enc);
}

// The mark a document of the format starts with ("" for none).
QByteArray markOf(DocEncoding enc, bool bom)
{
    // UTF-8 has a mark only when bom is set. The two single-byte encodings never have one.
    if (enc == DocEncoding::Utf8)
        return bom ? kBom : QByteArray();
    if (enc == DocEncoding::Windows1250 || enc == DocEncoding::Iso8859_2)
        return QByteArray();
    // Every wide encoding gets its mark whatever bom says, which matches the wide fixture rows
    // that always carry one.
    return wideMark(enc);
}

// ASCII text in the document's encoding.
QByteArray asciiIn(const QByteArray &ascii, DocEncoding enc)
{
    // Wide encodings widen each ASCII character to a full unit; in the other encodings ASCII bytes
    // stay as they are. For example, "x" in UTF-16 LE is 'x' followed by 00.
    return docIsWideEncoding(enc) ? units(ascii, enc) : ascii;
}

// pos is a byte offset into the editor's UTF-8 text, not into the file.
void insertAt(QsciScintilla *ed, long pos, const QByteArray &utf8)
{
    // SCI_INSERTTEXT is handed a C string, so the inserted text ends at its first NUL byte.
    ed->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(pos), utf8.constData());
}

} // namespace

// A new editor is made for each test function and destroyed after it, so no text, undo history or
// read-only flag carries over.
class TstDocCodec : public QObject
{
    Q_OBJECT

    std::unique_ptr<QsciScintilla> ed;

private slots:
    // QTest calls this before each test function runs.
    void init() { ed = std::make_unique<QsciScintilla>(); }
    void cleanup() { ed.reset(); }

    // The documents every byte-exactness test runs over.
    void fixtures_data()
    {
        // Two tests share this table through their own _data functions. Each row gives the raw
        // file and the format the loader must find. The mixed column says that more than one
        // line-end style occurs.
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<DocEncoding>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<DocEol>("eol");
        QTest::addColumn<bool>("mixed");
        QTest::addColumn<QByteArray>("editor"); // expected editor bytes; empty: not checked

        // Short aliases for the single-byte and UTF-8 encodings, so each row fits on a few lines.
        const auto U = DocEncoding::Utf8;
        const auto W = DocEncoding::Windows1250;
        const auto I = DocEncoding::Iso8859_2;
        const QByteArray oU("\xC5\x91"), uU("\xC5\xB1"); // ő ű in UTF-8

        // Valid UTF-8 with no mark and no declaration is detected as UTF-8. The editor column is
        // left empty, so only the round trip is checked.
        QTest::newRow("utf-8 lf") << QByteArray("<p>\xC3\xA1rv\xC3\xADzt" + uU + "r" + oU + "</p>\n")
                                  << U << false << DocEol::Lf << false << QByteArray();
        // The expected editor bytes lack kBom even though raw starts with it. The mark lives only
        // in format.bom, and the encoder writes it back.
        QTest::newRow("utf-8 bom crlf") << QByteArray(kBom + "a\r\n" + oU + "\r\n") << U << true
                                        << DocEol::CrLf << false << QByteArray("a\r\n" + oU + "\r\n");
        // Bytes that are not valid UTF-8, with no declaration, are read as Windows-1250. The
        // expected editor text holds oU and uU as UTF-8.
        QTest::newRow("windows-1250 undeclared") << QByteArray("\xE1rv\xEDzt\xFBr\xF5\r\n\xD5\xDB\r\n")
                                                 << W << false << DocEol::CrLf << false
                                                 << QByteArray("\xC3\xA1rv\xC3\xADzt" + uU + "r" + oU
                                                               + "\r\n\xC5\x90\xC5\xB0\r\n");
        // An HTTP-EQUIV meta in upper case decides ISO-8859-2. The same tag text stays unchanged
        // in the editor.
        QTest::newRow("iso-8859-2 http-equiv")
            << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-2\">\n\xF5\n")
            << I << false << DocEol::Lf << false
            << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-2\">\n" + oU + "\n");
        // The declaration wins even though C3 A1 is valid UTF-8, so those two bytes become two
        // characters. With no line end in the file, the style is CrLf, just as for the empty row.
        QTest::newRow("iso-8859-2 declared, bytes also valid utf-8")
            << QByteArray("<meta charset=iso-8859-2>\xC3\xA1") << I << false << DocEol::CrLf << false
            << QByteArray("<meta charset=iso-8859-2>\xC4\x82\xC4\x84");
        // An XML declaration with single quotes and mixed-case Windows-1250 is honoured. Lines
        // ending only in CR give DocEol::Cr.
        QTest::newRow("xml declaration windows-1250")
            << QByteArray("<?xml version=\"1.0\" encoding='Windows-1250'?>\r<a>\xF5\x8A</a>\r") << W << false
            << DocEol::Cr << false
            << QByteArray("<?xml version=\"1.0\" encoding='Windows-1250'?>\r<a>" + oU + "\xC5\xA0</a>\r");
        // A UTF-8 declaration keeps the document UTF-8 even with invalid bytes in it. The round
        // trip must still give those bytes back exactly.
        QTest::newRow("utf-8 declared with stray bytes") << QByteArray("<meta charset=\"utf-8\">\xFF" + oU + "\x81\n")
                                                         << U << false << DocEol::Lf << false << QByteArray();
        // No declaration and invalid UTF-8, so the file is Windows-1250. Each file byte becomes
        // one editor character, so FF and 81 turn into two separate characters.
        QTest::newRow("undeclared stray ff 81") << QByteArray("a\xFF\x81z") << W << false << DocEol::CrLf
                                                << false << QByteArray("a\xCB\x99\xC2\x81z");
        // The single-byte table still gives byte 0x98 a character. That lets the file come back
        // byte for byte.
        QTest::newRow("undefined 0x98") << QByteArray("x\x98y\n") << W << false << DocEol::Lf << false
                                        << QByteArray("x\xC2\x98y\n");
        QTest::newRow("cr only") << QByteArray("a\rb\rc\r") << U << false << DocEol::Cr << false << QByteArray();
        // The file has one CRLF, two LF and one lone CR. LF is the most common, so eol is Lf and
        // mixed is true.
        QTest::newRow("mixed, lf dominant") << QByteArray("a\r\nb\nc\nd\re") << U << false << DocEol::Lf << true
                                            << QByteArray();
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << U << false << DocEol::CrLf << false
                                           << QByteArray();
        // The length is passed explicitly because the literal contains NUL bytes. Those bytes go
        // into the editor unchanged.
        QTest::newRow("nul bytes") << QByteArray("a\0b\0\0c\r\n", 8) << U << false << DocEol::CrLf << false
                                   << QByteArray("a\0b\0\0c\r\n", 8);
        // An empty file gives the defaults: UTF-8, no mark, CrLf.
        QTest::newRow("empty") << QByteArray() << U << false << DocEol::CrLf << false << QByteArray();
        // allBytes holds one LF (byte 10) and one lone CR (byte 13). The loader reports Lf and
        // mixed.
        QTest::newRow("all bytes, windows-1250") << allBytes() << W << false << DocEol::Lf << true
                                                 << QByteArray();
        QTest::newRow("all bytes, iso-8859-2 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>" + allBytes()) << I << false
            << DocEol::Lf << true << QByteArray();
        // A leading UTF-8 mark decides the encoding, and the windows-1250 declaration after it is
        // ignored.
        QTest::newRow("bom wins over a declaration") << QByteArray(kBom + "<meta charset=windows-1250>" + oU)
                                                     << U << true << DocEol::CrLf << false << QByteArray();
        // A charset the codec does not handle falls back to detection: valid UTF-8 stays UTF-8,
        // and other bytes become Windows-1250 in the next row.
        QTest::newRow("other charset declared, valid utf-8")
            << QByteArray("<meta charset=\"iso-8859-1\">" + oU) << U << false << DocEol::CrLf << false
            << QByteArray();
        QTest::newRow("other charset declared, not utf-8")
            << QByteArray("<meta charset=\"iso-8859-1\">\xF5") << W << false << DocEol::CrLf << false
            << QByteArray("<meta charset=\"iso-8859-1\">" + oU);
        // A meta tag inside an HTML comment is not taken as a declaration.
        QTest::newRow("declaration in a comment is ignored")
            << QByteArray("<!-- <meta charset=iso-8859-2> -->\xF5") << W << false << DocEol::CrLf << false
            << QByteArray("<!-- <meta charset=iso-8859-2> -->" + oU);
        // UTF-16 and UTF-32, always with their mark.
        const QByteArray page("<p>\xC3\xA1rv\xC3\xADzt" + uU + "r" + oU + "</p>\r\n\xF0\x9F\x98\x80\r\nz");
        // Each wide encoding gets three rows: a full page, text with NUL characters, and a file
        // holding only the mark.
        const QList<std::pair<const char *, DocEncoding>> wide{{"utf-16 le", DocEncoding::Utf16Le},
                                                               {"utf-16 be", DocEncoding::Utf16Be},
                                                               {"utf-32 le", DocEncoding::Utf32Le},
                                                               {"utf-32 be", DocEncoding::Utf32Be}};
        // The expected editor bytes are page itself: the mark is dropped and the text is UTF-8
        // again. The character beyond the basic plane in page makes the UTF-16 rows go through a
        // surrogate pair.
        for (const auto &[name, enc] : wide) {
            QTest::newRow(name) << QByteArray(wideMark(enc) + units(page, enc)) << enc << true << DocEol::CrLf
                                << false << page;
            QTest::newRow(qPrintable(QString::fromLatin1(name) + " with nul characters, lf"))
                << QByteArray(wideMark(enc) + units(QByteArray("a\0b\n\0", 5), enc)) << enc << true << DocEol::Lf
                << false << QByteArray("a\0b\n\0", 5);
            // A file holding only the mark loads as an empty editor but keeps its format, so
            // saving writes the mark back.
            QTest::newRow(qPrintable(QString::fromLatin1(name) + " mark only"))
                << wideMark(enc) << enc << true << DocEol::CrLf << false << QByteArray();
        }
        // FF FE 00 00 is UTF-32 LE only when the rest reads as UTF-32.
        QTest::newRow("utf-16 le beginning with U+0000")
            << QByteArray(wideMark(DocEncoding::Utf16Le) + units(QByteArray("\0AB", 3), DocEncoding::Utf16Le))
            << DocEncoding::Utf16Le << true << DocEol::CrLf << false << QByteArray("\0AB", 3);
        // An @charset rule at the start of a CSS file counts as a declaration too.
        QTest::newRow("css @charset") << QByteArray("@charset \"ISO-8859-2\";\n\xF5{}\n") << I << false
                                      << DocEol::Lf << false << QByteArray("@charset \"ISO-8859-2\";\n" + oU + "{}\n");
    }

    // Reuses the shared rows, so every fixture goes through this test.
    void roundTripThroughEditor_data() { fixtures_data(); }
    void roundTripThroughEditor()
    {
        QFETCH(QByteArray, raw);
        QFETCH(DocEncoding, encoding);
        QFETCH(bool, bom);
        QFETCH(DocEol, eol);
        QFETCH(bool, mixed);
        QFETCH(QByteArray, editor);

        // doc.exact says the file can be rebuilt byte for byte from the editor text. When it is
        // false, doc.problem explains why and is printed.
        const DocBytes doc = loadDocumentIntoEditor(ed.get(), raw);
        QVERIFY2(doc.exact, qPrintable(doc.problem));
        QCOMPARE(doc.format.encoding, encoding);
        QCOMPARE(doc.format.bom, bom);
        QCOMPARE(doc.format.eol, eol);
        QCOMPARE(doc.format.mixedEol, mixed);
        // An empty editor column means the row sets no expectation for the editor bytes.
        if (!editor.isEmpty())
            QCOMPARE(doc.editorBytes, editor);
        // For non-UTF-8 files the editor must always hold valid UTF-8. Only UTF-8 files may carry
        // stray bytes through unchanged.
        QVERIFY(docIsValidUtf8(doc.editorBytes) || encoding == DocEncoding::Utf8);

        QCOMPARE(editorContent(ed.get()), doc.editorBytes);
        QVERIFY(!ed->isReadOnly());
        // Loading is not an edit, so the document starts unmodified.
        QVERIFY(!ed->isModified());
        // The editor's own end-of-line mode is set to the detected style. This is what makes Enter
        // insert the document's line end.
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETEOLMODE),
                 eol == DocEol::CrLf ? long(Sci::SC_EOL_CRLF) : eol == DocEol::Lf ? long(Sci::SC_EOL_LF)
                                                                                  : long(Sci::SC_EOL_CR));
        QByteArray back;
        QString err;
        // Encoding the unedited editor text with the detected format must give back exactly the
        // original file.
        QVERIFY2(encodeDocument(editorContent(ed.get()), doc.format, &back, &err), qPrintable(err));
        QCOMPARE(back, raw);
    }

    // Typing at the start or the end changes exactly those bytes of the file.
    void editAtEdgesChangesOnlyThoseBytes_data() { fixtures_data(); }
    // Only the encoding and the mark are fetched. The other columns of the shared rows are not
    // used here.
    void editAtEdgesChangesOnlyThoseBytes()
    {
        QFETCH(QByteArray, raw);
        QFETCH(DocEncoding, encoding);
        QFETCH(bool, bom);
        const DocBytes doc = loadDocumentIntoEditor(ed.get(), raw);
        // The mark is part of the file but never part of the editor, so the expected bytes are
        // built around it.
        const QByteArray mark = markOf(encoding, bom);
        const QByteArray x = asciiIn("x", encoding), y = asciiIn("y", encoding);

        // SCI_GETLENGTH is the editor's byte length, so "x" is appended. For raw "a\r\nb" in
        // UTF-8, the result is "a\r\nbx".
        insertAt(ed.get(), ed->SendScintilla(Sci::SCI_GETLENGTH), "x");
        QByteArray back;
        QVERIFY(encodeDocument(editorContent(ed.get()), doc.format, &back));
        QCOMPARE(back, raw + x);
        QVERIFY(ed->isModified());

        // Offset 0 in the editor comes after the mark in the file. With a UTF-8 mark the result is
        // kBom, then "y", then the rest of raw, then "x".
        insertAt(ed.get(), 0, "y");
        QVERIFY(encodeDocument(editorContent(ed.get()), doc.format, &back));
        QCOMPARE(back, mark + y + raw.mid(mark.size()) + x);
    }

    // A wide file that cannot come back unit for unit opens read-only, with
    // the reason; what can be shown is shown.
    void brokenWideFileOpensReadOnly_data()
    {
        // name is the encoding as reported for the file. shown is the UTF-8 text the editor must
        // display.
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("shown");
        const auto L16 = DocEncoding::Utf16Le, B16 = DocEncoding::Utf16Be;
        const auto L32 = DocEncoding::Utf32Le, B32 = DocEncoding::Utf32Be;
        // The UTF-8 form of the replacement character. Each bad unit is expected to show as one of
        // these.
        const QByteArray fffd("\xEF\xBF\xBD");
        QTest::newRow("utf-16 le unpaired high surrogate")
            << QByteArray(wideMark(L16) + codeUnits({'a', 0xD83D, 'b'}, L16)) << "UTF-16 LE" << QByteArray("a" + fffd + "b");
        QTest::newRow("utf-16 be unpaired low surrogate")
            << QByteArray(wideMark(B16) + codeUnits({'a', 0xDE00}, B16)) << "UTF-16 BE" << QByteArray("a" + fffd);
        QTest::newRow("utf-16 le high surrogate at the end")
            << QByteArray(wideMark(L16) + codeUnits({'a', 0xD800}, L16)) << "UTF-16 LE" << QByteArray("a" + fffd);
        // A low surrogate before a high one pairs with nothing, so both units become replacements.
        QTest::newRow("utf-16 le surrogates in the wrong order")
            << QByteArray(wideMark(L16) + codeUnits({0xDC00, 0xD800}, L16)) << "UTF-16 LE" << QByteArray(fffd + fffd);
        // The single byte left over after the last whole unit shows as one replacement.
        QTest::newRow("utf-16 le odd byte count")
            << QByteArray(wideMark(L16) + codeUnits({'a'}, L16) + "b") << "UTF-16 LE" << QByteArray("a" + fffd);
        // UTF-32 units above 0x10FFFF are not characters. codeUnits writes them anyway so the
        // loader can be tested on them.
        QTest::newRow("utf-32 be above U+10FFFF")
            << QByteArray(wideMark(B32) + codeUnits({'a', 0x110000}, B32)) << "UTF-32 BE" << QByteArray("a" + fffd);
        QTest::newRow("utf-32 be surrogate")
            << QByteArray(wideMark(B32) + codeUnits({0xD800, 'a'}, B32)) << "UTF-32 BE" << QByteArray(fffd + "a");
        // Two zero bytes after the last full unit are an incomplete UTF-32 unit.
        QTest::newRow("utf-32 be cut-off last unit")
            << QByteArray(wideMark(B32) + codeUnits({'a'}, B32) + QByteArray(2, '\0')) << "UTF-32 BE"
            << QByteArray("a" + fffd);
        // FF FE 00 00 followed by units that are no UTF-32 is UTF-16 LE.
        QTest::newRow("utf-32 le mark, then no utf-32")
            << QByteArray(wideMark(L32) + QByteArray("\x00\xD8\x41\x00", 4)) << "UTF-16 LE"
            << QByteArray(QByteArray(1, '\0') + fffd + "A");
    }
    // A file that cannot come back exactly must say so, name the encoding in its problem text, and
    // leave the editor read-only.
    void brokenWideFileOpensReadOnly()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, name);
        QFETCH(QByteArray, shown);
        const DocBytes doc = loadDocumentIntoEditor(ed.get(), raw);
        QVERIFY(!doc.exact);
        QCOMPARE(docEncodingName(doc.format), name);
        QVERIFY2(doc.problem.contains(name), qPrintable(doc.problem));
        QVERIFY(ed->isReadOnly());
        QCOMPARE(editorContent(ed.get()), shown);
    }

    // pos counts editor bytes. In the first row, pos 2 falls after the first file byte, because
    // that byte became two UTF-8 bytes in the editor.
    void editInsideChangesOnlyThoseBytes_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<int>("pos"); // editor byte offset
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("windows-1250 after an accented letter")
            << QByteArray("\xE1rv\xEDzt\xFBr\xF5") << 2 << QByteArray("x") << QByteArray("\xE1xrv\xEDzt\xFBr\xF5");
        // pos 3 is after the two-byte first character and the "-". All three typed characters must
        // map back to single bytes.
        QTest::newRow("windows-1250 typed accents") << QByteArray("\xE1-\r\n") << 3 << QByteArray("\xC5\x91\xC5\xB1\xE2\x82\xAC")
                                                    << QByteArray("\xE1-\xF5\xFB\x80\r\n");
        // The meta tag is 21 bytes and the following character is 2 editor bytes, so pos 23 is
        // right after it. The label latin2 is also accepted.
        QTest::newRow("iso-8859-2 typed o double acute")
            << QByteArray("<meta charset=latin2>\xF5\n") << 23 << QByteArray("\xC5\x91")
            << QByteArray("<meta charset=latin2>\xF5\xF5\n");
        // The meta tag is 20 bytes and "a" is 1, so the stray byte sits at offset 21. It takes a
        // single editor byte, and pos 22 is right after it.
        QTest::newRow("utf-8 after a stray byte")
            << QByteArray("<meta charset=utf-8>a\xFF" "b") << 22 << QByteArray("x")
            << QByteArray("<meta charset=utf-8>a\xFFxb");
        // Text typed between two NUL bytes lands between them in the file.
        QTest::newRow("between nul bytes") << QByteArray("a\0\0b", 4) << 2 << QByteArray("x")
                                           << QByteArray("a\0x\0b", 5);
        // The mark is not in the editor, so pos 1 is after "a". The mark stays at the front of the
        // file.
        QTest::newRow("bom kept") << QByteArray(kBom + "ab") << 1 << QByteArray("x") << QByteArray(kBom + "axb");
        // CRLF takes two editor bytes, so pos 3 is at the start of the second line.
        QTest::newRow("after crlf") << QByteArray("a\r\nb\n") << 3 << QByteArray("x") << QByteArray("a\r\nxb\n");
        // The four typed UTF-8 bytes are one character beyond the basic plane. In the file it
        // becomes a surrogate pair between the units for "a" and "b".
        QTest::newRow("utf-16 le typed beyond the basic plane")
            << QByteArray("\xFF\xFE" "a\0b\0", 6) << 1 << QByteArray("\xF0\x9F\x98\x80")
            << QByteArray("\xFF\xFE" "a\0\x3D\xD8\x00\xDE" "b\0", 10);
        // The typed two-byte UTF-8 character is written as one 4-byte big-endian unit after "a".
        QTest::newRow("utf-32 be typed accent")
            << QByteArray("\0\0\xFE\xFF\0\0\0a", 8) << 1 << QByteArray("\xC5\x91")
            << QByteArray("\0\0\xFE\xFF\0\0\0a\0\0\x01\x51", 12);
    }
    void editInsideChangesOnlyThoseBytes()
    {
        QFETCH(QByteArray, raw);
        QFETCH(int, pos);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        const DocBytes doc = loadDocumentIntoEditor(ed.get(), raw);
        insertAt(ed.get(), pos, text);
        QByteArray back;
        QString err;
        QVERIFY2(encodeDocument(editorContent(ed.get()), doc.format, &back, &err), qPrintable(err));
        QCOMPARE(back, expected);
    }

    // Enter inserts the document's own line end.
    void newLineFollowsDocumentStyle_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("cr only") << QByteArray("a\rb") << QByteArray("a\rb\r");
        QTest::newRow("crlf") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("lf") << QByteArray("a\nb") << QByteArray("a\nb\n");
        // The file has two lone CRs and one LF, so CR is the style a new line gets.
        QTest::newRow("mixed, cr dominant") << QByteArray("a\rb\rc\nd") << QByteArray("a\rb\rc\nd\r");
        QTest::newRow("windows-1250 cr") << QByteArray("\xF5\r\xFB") << QByteArray("\xF5\r\xFB\r");
    }
    void newLineFollowsDocumentStyle()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, expected);
        const DocBytes doc = loadDocumentIntoEditor(ed.get(), raw);
        // Moves to the end of the text so that SCI_NEWLINE appends there. SCI_NEWLINE inserts the
        // line end set by the editor's end-of-line mode.
        ed->SendScintilla(Sci::SCI_DOCUMENTEND);
        ed->SendScintilla(Sci::SCI_NEWLINE);
        QByteArray back;
        QVERIFY(encodeDocument(editorContent(ed.get()), doc.format, &back));
        QCOMPARE(back, expected);
    }

    void singleByteTablesAreReversible_data()
    {
        QTest::addColumn<DocEncoding>("enc");
        QTest::newRow("windows-1250") << DocEncoding::Windows1250;
        QTest::newRow("iso-8859-2") << DocEncoding::Iso8859_2;
    }
    // Every one of the 256 bytes must map to its own code point and back to the same byte, so the
    // table can be reversed with no loss.
    void singleByteTablesAreReversible()
    {
        QFETCH(DocEncoding, enc);
        QSet<char32_t> seen;
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = docSingleByteToUnicode(enc, (unsigned char)b);
            QVERIFY2(!seen.contains(cp), qPrintable(QString::number(b, 16)));
            seen.insert(cp);
            QCOMPARE(docUnicodeToSingleByte(enc, cp), b);
        }
        // The Hungarian double-acute letters.
        QCOMPARE(docSingleByteToUnicode(enc, 0xF5), char32_t(0x0151));
        QCOMPARE(docSingleByteToUnicode(enc, 0xFB), char32_t(0x0171));
        QCOMPARE(docSingleByteToUnicode(enc, 0xD5), char32_t(0x0150));
        QCOMPARE(docSingleByteToUnicode(enc, 0xDB), char32_t(0x0170));
        // A code point that no byte maps to gives -1.
        QCOMPARE(docUnicodeToSingleByte(enc, 0x4E2D), -1);
    }

    void tablesDifferWhereTheEncodingsDo()
    {
        QCOMPARE(docSingleByteToUnicode(DocEncoding::Windows1250, 0x8A), char32_t(0x0160)); // Š
        QCOMPARE(docSingleByteToUnicode(DocEncoding::Iso8859_2, 0xA9), char32_t(0x0160));
        QCOMPARE(docSingleByteToUnicode(DocEncoding::Windows1250, 0x80), char32_t(0x20AC)); // €
        QCOMPARE(docUnicodeToSingleByte(DocEncoding::Iso8859_2, 0x20AC), -1);
        QCOMPARE(docSingleByteToUnicode(DocEncoding::Iso8859_2, 0x80), char32_t(0x0080));
    }

    // The label comes back in lower case. A trailing "/" of a self-closing tag is not part of it,
    // and an empty result means no declaration was found.
    void declaredCharset_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("label");
        QTest::newRow("meta charset") << QByteArray("<html><head><meta charset=\"UTF-8\">") << QByteArray("utf-8");
        QTest::newRow("meta unquoted, self-closing") << QByteArray("<meta charset=cp1250/>") << QByteArray("cp1250");
        QTest::newRow("http-equiv single quotes")
            << QByteArray("<meta http-equiv='content-type' content='text/html;charset=windows-1250'>")
            << QByteArray("windows-1250");
        QTest::newRow("blanks around =") << QByteArray("<Meta\ncontent=\"text/html; CHARSET = iso-8859-2\">")
                                         << QByteArray("iso-8859-2");
        QTest::newRow("xml") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-2\" ?><r/>")
                             << QByteArray("iso-8859-2");
        QTest::newRow("xml without encoding, then meta")
            << QByteArray("<?xml version=\"1.0\"?><meta charset=utf-8>") << QByteArray("utf-8");
        QTest::newRow("first declaration wins")
            << QByteArray("<meta charset=windows-1250><meta charset=utf-8>") << QByteArray("windows-1250");
        QTest::newRow("meta without charset") << QByteArray("<meta name=\"x\" content=\"y\">") << QByteArray();
        QTest::newRow("metadata is not meta") << QByteArray("<metadata charset=utf-8>") << QByteArray();
        // Only the first kDocDeclarationScanBytes bytes are searched. A tag that starts exactly at
        // that offset is not found.
        QTest::newRow("beyond the scanned head")
            << QByteArray(QByteArray(kDocDeclarationScanBytes, ' ') + "<meta charset=utf-8>") << QByteArray();
        QTest::newRow("none") << QByteArray("plain text charset=utf-8") << QByteArray();
    }
    void declaredCharset()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, label);
        QCOMPARE(docDeclaredCharset(text), label);
    }

    void utf8Validity_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        // A NUL byte is valid UTF-8.
        QTest::newRow("ascii with nul") << QByteArray("abc\0def", 7) << true;
        QTest::newRow("two, three, four bytes") << QByteArray("\xC5\x91\xE2\x82\xAC\xF0\x9F\x98\x80") << true;
        QTest::newRow("long ascii run then accent") << QByteArray(QByteArray(37, 'a') + "\xC3\xA1") << true;
        // Overlong forms, surrogates, values above U+10FFFF, truncated sequences and lone
        // continuation bytes are all rejected.
        QTest::newRow("overlong nul") << QByteArray("\xC0\x80") << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("truncated at end") << QByteArray("ab\xE2\x82") << false;
        QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
        QTest::newRow("windows-1250 o double acute") << QByteArray("\xF5") << false;
    }
    void utf8Validity()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(docIsValidUtf8(bytes), valid);
    }

    // Text the single-byte encoding cannot hold is reported, never replaced.
    void unrepresentableTextIsReported_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("chinese in windows-1250") << QByteArray("\xF5\r\nb") << QByteArray("\xE4\xB8\xAD")
                                                 << QString::fromUtf8("\xE4\xB8\xAD");
        QTest::newRow("euro in iso-8859-2") << QByteArray("<meta charset=iso-8859-2>\n\xF5\nb")
                                            << QByteArray("\xE2\x82\xAC") << QString::fromUtf8("\xE2\x82\xAC");
        QTest::newRow("invalid byte in windows-1250") << QByteArray("\xF5\r\nb") << QByteArray("\xFF")
                                                      << QStringLiteral("\\xFF");
        QTest::newRow("invalid byte in utf-16 le")
            << QByteArray(wideMark(DocEncoding::Utf16Le) + units(QByteArray("a\nb"), DocEncoding::Utf16Le))
            << QByteArray("\xFF") << QStringLiteral("\\xFF");
    }
    // Only non-UTF-8 documents are used here, since UTF-8 can hold any typed text.
    void unrepresentableTextIsReported()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, typed);
        QFETCH(QString, shown);
        const DocBytes doc = loadDocumentIntoEditor(ed.get(), raw);
        QVERIFY(doc.format.encoding != DocEncoding::Utf8);
        const long end = ed->SendScintilla(Sci::SCI_GETLENGTH);
        // The last editor byte is "b", so inserting at end - 1 puts the text just before it on the
        // last line.
        insertAt(ed.get(), end - 1, typed); // on the last line, before "b"
        // out is preset so the test can show that a failed encode leaves the output buffer as it
        // was.
        QByteArray out("untouched");
        QString err;
        QVERIFY(!encodeDocument(editorContent(ed.get()), doc.format, &out, &err));
        QCOMPARE(out, QByteArray("untouched"));
        QVERIFY2(err.contains(shown), qPrintable(err));
        QVERIFY2(err.contains(docEncodingName(doc.format.encoding)), qPrintable(err));
        const QString line = QString::number(raw.count('\n') + 1);
        QVERIFY2(err.contains(QStringLiteral("a(z) %1. sor").arg(line)), qPrintable(err));
    }

    // A read-only editor still takes a freshly loaded document and stays read-only.
    void loadIntoReadOnlyEditor()
    {
        // The editor is read-only before the load. The load must still fill it and then leave it
        // read-only.
        ed->setReadOnly(true);
        const DocBytes doc = loadDocumentIntoEditor(ed.get(), "abc\n");
        QVERIFY(doc.exact);
        QCOMPARE(editorContent(ed.get()), QByteArray("abc\n"));
        QVERIFY(ed->isReadOnly());
    }

    // Undo after a load does not bring back the previous document.
    void loadStartsAFreshHistory()
    {
        // The inserted "z" is an undoable edit. The second load must drop it from the history and
        // clear the modified flag.
        loadDocumentIntoEditor(ed.get(), "first");
        insertAt(ed.get(), 0, "z");
        loadDocumentIntoEditor(ed.get(), "second");
        QVERIFY(!ed->isUndoAvailable());
        QVERIFY(!ed->isModified());
    }

    void statusNames()
    {
        // A default DocFormat is UTF-8 with no mark and CR LF line ends. The first comparison and
        // the line-end check below rely on this.
        DocFormat f;
        QCOMPARE(docEncodingName(f), QStringLiteral("UTF-8"));
        f.bom = true;
        QCOMPARE(docEncodingName(f), QStringLiteral("UTF-8 BOM"));
        f.encoding = DocEncoding::Windows1250;
        QCOMPARE(docEncodingName(f), QStringLiteral("Windows-1250"));
        f.encoding = DocEncoding::Iso8859_2;
        QCOMPARE(docEncodingName(f), QStringLiteral("ISO-8859-2"));
        const QList<std::pair<DocEncoding, const char *>> wide{{DocEncoding::Utf16Le, "UTF-16 LE"},
                                                               {DocEncoding::Utf16Be, "UTF-16 BE"},
                                                               {DocEncoding::Utf32Le, "UTF-32 LE"},
                                                               {DocEncoding::Utf32Be, "UTF-32 BE"}};
        for (const auto &[enc, name] : wide) {
            f.encoding = enc;
            QCOMPARE(docEncodingName(f), QString::fromLatin1(name));
        }
        QCOMPARE(docEolName(f), QStringLiteral("CR LF"));
        f.eol = DocEol::Lf;
        QCOMPARE(docEolName(f), QStringLiteral("LF"));
        f.eol = DocEol::Cr;
        QCOMPARE(docEolName(f), QStringLiteral("CR"));
        // Once mixedEol is set, the line-end name is "Vegyes" whatever eol holds.
        f.mixedEol = true;
        QCOMPARE(docEolName(f), QStringLiteral("Vegyes"));
    }
};

// QTEST_MAIN makes the test runner's main function, and the included .moc file provides the
// meta-object code for the class's slots.
QTEST_MAIN(TstDocCodec)
#include "tst_doccodec.moc"
