#pragma once
#include <QByteArray>
#include <QString>

// The byte layer of documents: which encoding a file is in, how its bytes
// become the UTF-8 bytes the editor holds, and how they become exactly the
// same file bytes again.
//
// Rules:
// - The encoding is the one the text declares (HTML meta charset or
//   http-equiv Content-Type, XML declaration, CSS @charset) when it is UTF-8,
//   ISO-8859-2 or Windows-1250; otherwise UTF-8 when the bytes are valid
//   UTF-8; otherwise Windows-1250.  A byte-order mark settles it before
//   anything else: EF BB BF is UTF-8 (kept as a flag), FF FE and FE FF are
//   UTF-16 little and big endian, FF FE 00 00 and 00 00 FE FF UTF-32 (FF FE
//   00 00 is UTF-32 only when the whole file reads as UTF-32).
// - UTF-8 documents go into the editor as they are (bytes invalid in UTF-8
//   stay where they are); single-byte documents go through tables that give
//   every one of the 256 bytes its own code point, so every byte comes back.
// - UTF-16 and UTF-32 documents go into the editor as UTF-8 and come back
//   unit for unit, the mark included.  A file that cannot come back exactly
//   (an unpaired surrogate, a code unit above U+10FFFF, a cut-off last unit)
//   is shown with U+FFFD in those places and is not exact (read-only).
// - Line ends are never converted.

namespace kalamo {

enum class DocEncoding { Utf8, Windows1250, Iso8859_2, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

// UTF-16 or UTF-32: files of these always begin with their byte-order mark.
inline bool docIsWideEncoding(DocEncoding e)
{
    return e == DocEncoding::Utf16Le || e == DocEncoding::Utf16Be || e == DocEncoding::Utf32Le
        || e == DocEncoding::Utf32Be;
}

// Line-end style.  A document without any line end gets the fallback style.
enum class DocEol { CrLf, Lf, Cr };

struct DocFormat
{
    DocEncoding encoding = DocEncoding::Utf8;
    bool bom = false;           // byte-order mark at the start of the file (always with UTF-16/32)
    DocEol eol = DocEol::CrLf;  // dominant style; new lines are typed in it
    bool mixedEol = false;      // more than one style occurs in the text
    bool declared = false;      // the encoding came from a declaration in the text
};

struct DocBytes
{
    QByteArray editorBytes;     // UTF-8 for the editor
    DocFormat format;
    // False when the editor bytes cannot give back the file exactly; the
    // document must then be shown read-only with `problem` as the reason.
    bool exact = true;
    QString problem;
};

// How far into a file a charset declaration is looked for.
constexpr int kDocDeclarationScanBytes = 4096;

// The encoding named by a charset label, when it is one of ours.
bool docEncodingFromLabel(const QByteArray &label, DocEncoding *out);
// The charset label declared by the text (lower case), empty when none.
QByteArray docDeclaredCharset(const QByteArray &raw);
// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or
// code points above U+10FFFF).
bool docIsValidUtf8(const char *data, qsizetype size);
inline bool docIsValidUtf8(const QByteArray &b) { return docIsValidUtf8(b.constData(), b.size()); }

// Line ends of the text: the dominant style (ties go CR LF, LF, CR) and
// whether several styles occur.  `fallback` is returned when there are none.
DocEol docDetectEol(const QByteArray &text, bool *mixed = nullptr, DocEol fallback = DocEol::CrLf);

// The code point a single-byte table gives `byte`, and back (-1: none).
char32_t docSingleByteToUnicode(DocEncoding enc, unsigned char byte);
int docUnicodeToSingleByte(DocEncoding enc, char32_t cp);

// File bytes -> editor bytes + format.  Verifies that the result encodes back
// to `raw`; when it does not, `exact` is false and `problem` says why.
DocBytes decodeDocument(const QByteArray &raw, DocEol fallbackEol = DocEol::CrLf);

// Editor bytes -> file bytes in the document's format.  Fails (false and a
// Hungarian message in `error`) when the text has characters the document's
// single-byte encoding cannot hold; nothing is replaced by "?".
bool encodeDocument(const QByteArray &editorUtf8, const DocFormat &fmt, QByteArray *out,
                    QString *error = nullptr);

// Names for the status bar.
QString docEncodingName(const DocFormat &fmt);   // "UTF-8", "UTF-8 BOM", "Windows-1250", "ISO-8859-2",
                                                 // "UTF-16 LE", "UTF-16 BE", "UTF-32 LE", "UTF-32 BE"
QString docEncodingName(DocEncoding enc);        // without the BOM
QString docEolName(const DocFormat &fmt);        // "CR LF", "LF", "CR", "Vegyes"
QString docEolName(DocEol eol);
// The line-end bytes of a style.
QByteArray docEolBytes(DocEol eol);

} // namespace kalamo
