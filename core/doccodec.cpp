/*
 * Turns file bytes into the UTF-8 bytes the editor holds and back again. The encoding is chosen
 * from a byte-order mark, then a charset declaration near the start, then UTF-8 validity, and
 * otherwise Windows-1250. Single-byte encodings use per-encoding tables built on first use: one
 * maps each of the 256 bytes to its UTF-8 form for loading, and a sorted code-point-to-byte list
 * serves saving. UTF-16 and UTF-32 are converted unit by unit with the mark kept. decodeDocument
 * re-encodes its own result with encodeDocument and marks the load not exact unless the bytes come
 * back identical, so the two directions must stay inverses of each other.
 */
#include "core/doccodec.h"

#include "core/format.h"
#include "varnel/cp1250.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <array>
#include <utility>

namespace kalamo {

namespace {

// Code points of the bytes 0x80..0xFF.  0x00..0x7F are ASCII in both.
constexpr const std::array<char16_t, 128> &kWindows1250 = codepage::kWindows1250High;

// ISO-8859-2: 0x80..0x9F are the C1 controls.
constexpr std::array<char16_t, 128> kIso8859_2 = {
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, // 80
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F, // 88
    0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097, // 90
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F, // 98
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, // A0
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B, // A8
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7, // B0
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Every encoding other than ISO-8859-2, including UTF-8 and the wide ones, gets the Windows-1250
// table, so the result only means something when the caller has already checked that the encoding
// is single-byte.
const std::array<char16_t, 128> &highTable(DocEncoding enc)
{
    return enc == DocEncoding::Iso8859_2 ? kIso8859_2 : kWindows1250;
}

// The UTF-8 form of each byte of a single-byte table.
struct Utf8Seq
{
    char bytes[4]; // always copied whole; only `len` of them count
    // For ASCII bytes this is 1; for table entries it is 2 or 3, because a char16_t code point is
    // below 0x10000 and putUtf8 then never writes 4 bytes.
    unsigned char len;
};

// Writes the UTF-8 form of cp into out and returns its length; out needs room for four bytes.
// Surrogates and values above U+10FFFF are not checked here, so callers replace them first.
// Example: U+0151 is below 0x800 and gives 0xC0|(0x151>>6) = C5 and 0x80|(0x151&0x3F) = 91.
int putUtf8(char32_t cp, char *out)
{
    if (cp < 0x80) {
        out[0] = char(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = char(0xC0 | (cp >> 6));
        out[1] = char(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = char(0xE0 | (cp >> 12));
        out[1] = char(0x80 | ((cp >> 6) & 0x3F));
        out[2] = char(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (cp >> 18));
    out[1] = char(0x80 | ((cp >> 12) & 0x3F));
    out[2] = char(0x80 | ((cp >> 6) & 0x3F));
    out[3] = char(0x80 | (cp & 0x3F));
    return 4;
}

// Both directions of one single-byte encoding, built once per encoding by tables().
struct ByteTables
{
    // Indexed by any byte 0..255, ASCII mapping to itself, so decodeDocument can pre-count output
    // lengths without a branch.
    std::array<Utf8Seq, 256> toUtf8;
    // Sorted (code point, byte) pairs of the bytes 0x80..0xFF.
    std::array<std::pair<char16_t, unsigned char>, 128> fromUnicode;
};

// Fills toUtf8 from each byte's code point and fromUnicode with the 128 high (code point, byte)
// pairs, then sorts so docUnicodeToSingleByte can binary-search by code point.
ByteTables makeTables(DocEncoding enc)
{
    ByteTables t{};
    const auto &high = highTable(enc);
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = b < 0x80 ? char32_t(b) : char32_t(high[b - 0x80]);
        char buf[4];
        const int n = putUtf8(cp, buf);
        t.toUtf8[b].len = (unsigned char)n;
        std::copy(buf, buf + n, t.toUtf8[b].bytes);
    }
    for (int i = 0; i < 128; ++i)
        t.fromUnicode[i] = {high[i], (unsigned char)(0x80 + i)};
    // Pairs sort by code point, then by byte, which is the order lower_bound with byte 0 in
    // docUnicodeToSingleByte relies on.
    std::sort(t.fromUnicode.begin(), t.fromUnicode.end());
    return t;
}

// The function-local statics are built once, on the first call, and live for the rest of the
// program. Any encoding other than ISO-8859-2 gets the Windows-1250 tables.
const ByteTables &tables(DocEncoding enc)
{
    static const ByteTables w1250 = makeTables(DocEncoding::Windows1250);
    static const ByteTables iso2 = makeTables(DocEncoding::Iso8859_2);
    return enc == DocEncoding::Iso8859_2 ? iso2 : w1250;
}

// Length of the well-formed UTF-8 sequence at p (n bytes available) and its
// code point; 0 when the bytes there are not well-formed UTF-8.
int utf8SequenceAt(const unsigned char *p, qsizetype n, char32_t *cp)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    int len;
    char32_t v;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // C0 and C1 are left out because they could only start overlong two-byte forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        v = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0; // no overlongs
        else if (c == 0xED)
            hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        v = c & 0x07;
        // An F0 lead needs a second byte of at least 0x90; lower values would be overlong forms of
        // code points below U+10000.
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer counts as ill-formed, so nothing is read past n.
    if (n < len)
        return 0;
    // The second byte carries the per-lead range. Example: ED A0 80 would be U+D800, and hi = 0x9F
    // rejects A0.
    if (p[1] < lo || p[1] > hi)
        return 0;
    v = (v << 6) | (p[1] & 0x3F);
    // Later bytes only need the 10xxxxxx pattern. Example: E2 82 AC gives v = 2, then 0x82, then
    // (0x82<<6)|0x2C = U+20AC.
    for (int i = 2; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    *cp = v;
    return len;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Only lower-case letters are accepted, because callers pass lowered text. A value ends at the
// first other character, such as a quote, ';' or '>'.
bool isLabelChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.'
        || c == ':';
}

// In lower[from, to): the value after `name`, blanks, "=", blanks and an
// optional quote.  Every occurrence of the name is tried.
QByteArray valueAfter(const QByteArray &lower, qsizetype from, qsizetype to, const char *name)
{
    const qsizetype nameLen = qsizetype(qstrlen(name));
    qsizetype at = from;
    while (true) {
        // indexOf searches past `to`, so a hit at or beyond `to` ends the search.
        at = lower.indexOf(name, at);
        if (at < 0 || at >= to)
            return {};
        qsizetype i = at + nameLen;
        // `at` moves past this occurrence before any continue, so a mention without "=" is skipped
        // and the next occurrence is tried.
        at = i;
        while (i < to && isSpace(lower[i]))
            ++i;
        if (i >= to || lower[i] != '=')
            continue;
        ++i;
        while (i < to && isSpace(lower[i]))
            ++i;
        // Any number of opening quotes is skipped.
        while (i < to && (lower[i] == '"' || lower[i] == '\''))
            ++i;
        const qsizetype start = i;
        while (i < to && isLabelChar(lower[i]))
            ++i;
        // An empty value, as in charset="", keeps looking for a later occurrence. Example: in
        // content="text/html; charset=iso-8859-2" the value after "charset" is iso-8859-2, ending
        // at the closing quote.
        if (i > start)
            return lower.mid(start, i - start);
    }
}

// Line number (1-based) of a byte offset of the editor text.
int lineOfOffset(const QByteArray &text, qsizetype offset)
{
    int line = 1;
    const char *p = text.constData();
    for (qsizetype i = 0; i < offset; ++i) {
        if (p[i] == '\n')
            ++line;
        else if (p[i] == '\r' && !(i + 1 < text.size() && p[i + 1] == '\n'))
            ++line;
    }
    return line;
}

// --- UTF-16 and UTF-32 ---

int unitBytes(DocEncoding enc)
{
    // Every encoding that is not UTF-16 gives 4, so this is only meaningful for wide encodings.
    return enc == DocEncoding::Utf16Le || enc == DocEncoding::Utf16Be ? 2 : 4;
}

bool bigEndian(DocEncoding enc)
{
    return enc == DocEncoding::Utf16Be || enc == DocEncoding::Utf32Be;
}

QByteArray wideMark(DocEncoding enc)
{
    switch (enc) {
    case DocEncoding::Utf16Le:
        return QByteArray("\xFF\xFE", 2);
    case DocEncoding::Utf16Be:
        return QByteArray("\xFE\xFF", 2);
    case DocEncoding::Utf32Le:
        return QByteArray("\xFF\xFE\x00\x00", 4);
    case DocEncoding::Utf32Be:
        return QByteArray("\x00\x00\xFE\xFF", 4);
    default:
        return {};
    }
}

// Assembles `size` bytes into one value, least significant first unless big. Example: bytes 00 41
// give 0x0041 big-endian and 0x4100 little-endian.
char32_t unitAt(const unsigned char *p, int size, bool big)
{
    char32_t v = 0;
    for (int k = 0; k < size; ++k)
        v |= char32_t(p[big ? size - 1 - k : k]) << (8 * k);
    return v;
}

// The inverse of unitAt; bits above size*8 are dropped, so UTF-16 callers pass values up to
// 0xFFFF.
void putUnit(char32_t v, int size, bool big, char *out)
{
    for (int k = 0; k < size; ++k)
        out[big ? size - 1 - k : k] = char((v >> (8 * k)) & 0xFF);
}

bool isSurrogate(char32_t v)
{
    return v >= 0xD800 && v <= 0xDFFF;
}

// True when every unit after the mark is a UTF-32 code point.
bool readsAsUtf32(const QByteArray &raw, bool big)
{
    // A size that is not a multiple of 4 cannot be UTF-32. The loop starts at 4 to skip the mark.
    if (raw.size() % 4 != 0)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(raw.constData());
    for (qsizetype i = 4; i < raw.size(); i += 4) {
        const char32_t v = unitAt(p + i, 4, big);
        if (v > 0x10FFFF || isSurrogate(v))
            return false;
    }
    return true;
}

// The wide encoding whose byte-order mark begins `raw`.
bool wideEncodingOfMark(const QByteArray &raw, DocEncoding *out)
{
    // The order matters: FF FE 00 00 also begins with the UTF-16 LE mark FF FE, so UTF-32 LE has
    // to be tried before UTF-16 LE.
    if (raw.startsWith(wideMark(DocEncoding::Utf32Be))) {
        *out = DocEncoding::Utf32Be;
        return true;
    }
    // FF FE 00 00 is also UTF-16 LE beginning with U+0000.
    if (raw.startsWith(wideMark(DocEncoding::Utf32Le)) && readsAsUtf32(raw, false)) {
        *out = DocEncoding::Utf32Le;
        return true;
    }
    // A FF FE 00 00 file that failed the UTF-32 check lands here as UTF-16 LE.
    if (raw.startsWith(wideMark(DocEncoding::Utf16Le))) {
        *out = DocEncoding::Utf16Le;
        return true;
    }
    if (raw.startsWith(wideMark(DocEncoding::Utf16Be))) {
        *out = DocEncoding::Utf16Be;
        return true;
    }
    return false;
}

// The UTF-8 form of a wide file (mark included in `raw`).  Units that are no
// code point become U+FFFD (the caller's check then finds the load not exact).
QByteArray decodeWide(const QByteArray &raw, DocEncoding enc)
{
    const int size = unitBytes(enc);
    const bool big = bigEndian(enc);
    const auto *p = reinterpret_cast<const unsigned char *>(raw.constData());
    const qsizetype n = raw.size();
    QByteArray out;
    // Each unit yields at most four UTF-8 bytes, and one more unit's worth covers a cut-off tail.
    out.resize((n / size + 1) * 4);
    char *w = out.data();
    qsizetype i = wideMark(enc).size();
    while (i + size <= n) {
        char32_t cp = unitAt(p + i, size, big);
        i += size;
        // A high surrogate followed by a low one becomes one code point. Example: D83D DE00 gives
        // 0x10000 + (0x3D<<10) + 0x200 = U+1F600. Without a following low surrogate the high one
        // stays as it is and is replaced below.
        if (size == 2 && cp >= 0xD800 && cp <= 0xDBFF && i + 2 <= n) {
            const char32_t low = unitAt(p + i, 2, big);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // Catches UTF-32 values above U+10FFFF and unpaired surrogates. Because of the
        // replacement, re-encoding gives different bytes.
        if (cp > 0x10FFFF || isSurrogate(cp))
            cp = 0xFFFD;
        w += putUtf8(cp, w);
    }
    if (i < n) // a cut-off last unit
        w += putUtf8(0xFFFD, w);
    out.truncate(w - out.constData());
    return out;
}

// Characters a document's encoding cannot hold, for the message.
struct Unstorable
{
    // Up to eight distinct characters for the message, in the order they were met.
    QStringList shown;
    // Byte offset of the first problem in the editor text; -1 while there is none.
    qsizetype first = -1;

    // len 0 marks an ill-formed byte, shown as its hex value, e.g. \xE9. Otherwise the character
    // itself is shown. Only the first call sets `first`.
    void add(const unsigned char *p, qsizetype at, int len, char32_t cp)
    {
        if (first < 0)
            first = at;
        const QString s = len ? QString::fromUcs4(&cp, 1)
                              : QStringLiteral("\\x") + QStringLiteral("%1").arg(p[at], 2, 16, QLatin1Char('0')).toUpper();
        if (shown.size() < 8 && !shown.contains(s))
            shown << s;
    }
    bool any() const { return first >= 0; }
    QString message(const QByteArray &editorUtf8, DocEncoding enc) const;
};

} // namespace

// Fills the text with the encoding name, the shown characters separated by spaces, and the 1-based
// line of the first one as counted by lineOfOffset.
QString Unstorable::message(const QByteArray &editorUtf8, DocEncoding enc) const
{
    return fmt(QStringLiteral("A dokumentum olyan karaktereket tartalmaz, amelyeket a(z) %s "
                              "kódolás nem tud tárolni: %s (az első a(z) %s. sorban)."
                              "\r\nA mentés nem történt meg, a szöveg változatlan maradt."),
               {docEncodingName(enc), shown.join(QStringLiteral(" ")),
                QString::number(lineOfOffset(editorUtf8, first))});
}

namespace {

// Editor bytes -> the units of a wide encoding, mark first.
bool encodeWide(const QByteArray &editorUtf8, DocEncoding enc, QByteArray *out, QString *error)
{
    const int size = unitBytes(enc);
    const bool big = bigEndian(enc);
    const QByteArray mark = wideMark(enc);
    const auto *p = reinterpret_cast<const unsigned char *>(editorUtf8.constData());
    const qsizetype n = editorUtf8.size();
    QByteArray result;
    // A k-byte UTF-8 sequence gives one unit, or a four-byte UTF-16 pair when k is 4, so n*size
    // bytes after the mark always suffice.
    result.resize(mark.size() + n * size); // at most one unit per byte (a pair per four)
    char *w = result.data();
    memcpy(w, mark.constData(), size_t(mark.size()));
    w += mark.size();
    Unstorable bad;
    qsizetype i = 0;
    while (i < n) {
        char32_t cp = 0;
        const int len = utf8SequenceAt(p + i, n - i, &cp);
        // An ill-formed byte is recorded and skipped on its own, so the rest is still checked and
        // the message can list every problem.
        if (!len) {
            bad.add(p, i, 0, 0);
            ++i;
            continue;
        }
        i += len;
        // Example: U+1F600 becomes D83D followed by DE00. Surrogates never reach here, because
        // utf8SequenceAt rejects them.
        if (size == 2 && cp >= 0x10000) {
            putUnit(0xD800 + ((cp - 0x10000) >> 10), 2, big, w);
            putUnit(0xDC00 + ((cp - 0x10000) & 0x3FF), 2, big, w + 2);
            w += 4;
        } else {
            putUnit(cp, size, big, w);
            w += size;
        }
    }
    // On failure *out is left untouched.
    if (bad.any()) {
        if (error)
            *error = bad.message(editorUtf8, enc);
        return false;
    }
    result.truncate(w - result.constData());
    *out = std::move(result);
    return true;
}

} // namespace

// Matches exactly after trimming and lowering. No UTF-16 or UTF-32 label is listed, so a
// declaration never selects a wide encoding. On no match *out keeps its value.
bool docEncodingFromLabel(const QByteArray &label, DocEncoding *out)
{
    const QByteArray l = label.trimmed().toLower();
    static const char *const utf8[] = {"utf-8", "utf8", "unicode-1-1-utf-8"};
    static const char *const iso2[] = {"iso-8859-2", "iso8859-2", "iso_8859-2", "iso88592",
                                       "iso_8859-2:1987", "iso-ir-101", "latin2", "l2",
                                       "csisolatin2"};
    static const char *const win1250[] = {"windows-1250", "cp1250", "x-cp1250", "win-1250",
                                          "windows1250", "cp-1250"};
    for (const char *s : utf8)
        if (l == s) {
            *out = DocEncoding::Utf8;
            return true;
        }
    for (const char *s : iso2)
        if (l == s) {
            *out = DocEncoding::Iso8859_2;
            return true;
        }
    for (const char *s : win1250)
        if (l == s) {
            *out = DocEncoding::Windows1250;
            return true;
        }
    return false;
}

QByteArray docDeclaredCharset(const QByteArray &raw)
{
    // Lowering here is why the returned labels are lower case.
    QByteArray lower = raw.left(kDocDeclarationScanBytes).toLower();
    // The UTF-8 mark is dropped so an @charset at the very start is still found at offset 0.
    if (lower.startsWith("\xEF\xBB\xBF"))
        lower.remove(0, 3);
    const qsizetype n = lower.size();

    // A style sheet names its charset in its very first bytes.
    if (lower.startsWith("@charset \"")) {
        const qsizetype end = lower.indexOf('"', 10);
        if (end > 10)
            return lower.mid(10, end - 10);
    }

    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype lt = lower.indexOf('<', pos);
        if (lt < 0)
            break;
        const char *p = lower.constData() + lt;
        const qsizetype left = n - lt;
        // Comments are skipped whole, so a commented-out declaration is ignored. An unclosed
        // comment ends the scan.
        if (left >= 4 && qstrncmp(p, "<!--", 4) == 0) {
            const qsizetype end = lower.indexOf("-->", lt + 4);
            if (end < 0)
                break;
            pos = end + 3;
            continue;
        }
        // The value is looked for only up to "?>", or to the end of the scanned text when there is
        // none.
        if (left >= 6 && qstrncmp(p, "<?xml", 5) == 0 && isSpace(p[5])) {
            qsizetype end = lower.indexOf("?>", lt);
            if (end < 0)
                end = n;
            const QByteArray v = valueAfter(lower, lt + 5, end, "encoding");
            if (!v.isEmpty())
                return v;
            pos = end;
            continue;
        }
        // Searching for "charset" covers both <meta charset=...> and the charset inside an
        // http-equiv content value.
        if (left >= 6 && qstrncmp(p, "<meta", 5) == 0 && (isSpace(p[5]) || p[5] == '/')) {
            qsizetype end = lower.indexOf('>', lt);
            if (end < 0)
                end = n;
            const QByteArray v = valueAfter(lower, lt + 5, end, "charset");
            if (!v.isEmpty())
                return v;
            pos = end;
            continue;
        }
        // Any other '<' is passed by one byte. A declaration without a usable value also lets the
        // scan go on.
        pos = lt + 1;
    }
    return {};
}

bool docIsValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    qsizetype i = 0;
    while (i < size) {
        // Fast path over plain ASCII, eight bytes at a time.
        while (i + 8 <= size) {
            // memcpy reads the eight bytes without alignment needs; the mask tests the high bit of
            // each of them.
            quint64 w;
            memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= size)
            break;
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp;
        const int len = utf8SequenceAt(p + i, size - i, &cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

DocEol docDetectEol(const QByteArray &text, bool *mixed, DocEol fallback)
{
    // A CR LF counts once, and its LF is skipped so it is not also counted as LF.
    qsizetype crlf = 0, lf = 0, cr = 0;
    const char *p = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\r') {
            if (i + 1 < n && p[i + 1] == '\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
        } else if (p[i] == '\n') {
            ++lf;
        }
    }
    if (mixed)
        *mixed = ((crlf > 0) + (lf > 0) + (cr > 0)) > 1;
    if (crlf == 0 && lf == 0 && cr == 0)
        return fallback;
    // Ties go to CR LF over LF and CR, then LF over CR. Example: 2 CR LF and 2 LF give CrLf.
    if (crlf >= lf && crlf >= cr)
        return DocEol::CrLf;
    if (lf >= cr)
        return DocEol::Lf;
    return DocEol::Cr;
}

char32_t docSingleByteToUnicode(DocEncoding enc, unsigned char byte)
{
    // For encodings that are not single-byte, the byte itself is returned as the code point.
    if (byte < 0x80 || (enc != DocEncoding::Windows1250 && enc != DocEncoding::Iso8859_2))
        return byte;
    return highTable(enc)[byte - 0x80];
}

int docUnicodeToSingleByte(DocEncoding enc, char32_t cp)
{
    if (cp < 0x80)
        return int(cp);
    // Code points above 0xFFFF cannot be in a char16_t table, and narrowing them would match a
    // wrong entry.
    if ((enc != DocEncoding::Windows1250 && enc != DocEncoding::Iso8859_2) || cp > 0xFFFF)
        return -1;
    const auto &rev = tables(enc).fromUnicode;
    // Pairing with byte 0 makes lower_bound land on the first entry with that code point.
    const auto it = std::lower_bound(rev.begin(), rev.end(), std::make_pair(char16_t(cp), (unsigned char)0));
    if (it != rev.end() && it->first == char16_t(cp))
        return it->second;
    return -1;
}

DocBytes decodeDocument(const QByteArray &raw, DocEol fallbackEol)
{
    DocBytes d;
    DocFormat &f = d.format;
    const bool hasBom = raw.startsWith("\xEF\xBB\xBF");
    DocEncoding declared = DocEncoding::Utf8;
    DocEncoding wide = DocEncoding::Utf8;
    // A UTF-8 mark rules out the wide marks.
    const bool isWide = !hasBom && wideEncodingOfMark(raw, &wide);
    // The declaration is read only when there is no wide mark. With a UTF-8 mark it is still read,
    // but only to set the declared flag.
    const bool isDeclared = !isWide && docEncodingFromLabel(docDeclaredCharset(raw), &declared);

    if (isWide) {
        f.encoding = wide;
        f.bom = true;
    } else if (hasBom) {
        // The mark settles it, whatever a declaration says.
        f.encoding = DocEncoding::Utf8;
        f.bom = true;
        f.declared = isDeclared && declared == DocEncoding::Utf8;
    } else if (isDeclared) {
        f.encoding = declared;
        f.declared = true;
    } else {
        f.encoding = docIsValidUtf8(raw) ? DocEncoding::Utf8 : DocEncoding::Windows1250;
    }

    if (f.encoding == DocEncoding::Utf8) {
        // The mark is stripped from the editor text; encodeDocument puts it back from f.bom.
        d.editorBytes = hasBom ? raw.mid(3) : raw;
    } else if (isWide) {
        d.editorBytes = decodeWide(raw, f.encoding);
    } else {
        const ByteTables &t = tables(f.encoding);
        const auto *p = reinterpret_cast<const unsigned char *>(raw.constData());
        const qsizetype n = raw.size();
        // Pre-counting the extra UTF-8 bytes sizes the output exactly.
        qsizetype extra = 0;
        for (qsizetype k = 0; k < n; ++k)
            extra += t.toUtf8[p[k]].len - 1;
        QByteArray out;
        // The four slack bytes matter because each high byte copies all four bytes of its entry.
        // Example: a final byte whose form is 2 bytes long writes 2 bytes past its own end.
        out.resize(n + extra + 4); // slack for the whole-sequence copies
        char *w = out.data();
        qsizetype i = 0;
        while (i < n) {
            // Runs of ASCII eight bytes at a time.
            while (i + 8 <= n) {
                quint64 word;
                memcpy(&word, p + i, 8);
                if (word & 0x8080808080808080ULL)
                    break;
                // A run of eight ASCII bytes is copied unchanged in one go.
                memcpy(w, &word, 8);
                w += 8;
                i += 8;
            }
            if (i >= n)
                break;
            const unsigned char b = p[i++];
            if (b < 0x80) {
                *w++ = char(b);
            } else {
                const Utf8Seq &s = t.toUtf8[b];
                memcpy(w, s.bytes, 4);
                w += s.len;
            }
        }
        out.truncate(w - out.constData());
        d.editorBytes = std::move(out);
    }

    // Line ends are counted in the editor bytes, so for wide files they are counted after
    // conversion.
    f.eol = docDetectEol(d.editorBytes, &f.mixedEol, fallbackEol);

    // Never trust a load that would not save back to the same bytes.
    QByteArray back;
    QString err;
    // Example: a UTF-16 file with a lone surrogate loads as U+FFFD and re-encodes as FFFD, which
    // differs from raw, so it opens read-only. Invalid bytes in a UTF-8 file come back unchanged,
    // so such a load stays exact.
    if (!encodeDocument(d.editorBytes, f, &back, &err) || back != raw) {
        d.exact = false;
        d.problem = QStringLiteral(
            "Az állomány tartalmát a szerkesztő nem tudja pontosan megjeleníteni (%s kódolás), "
            "ezért csak olvasásra nyitottam meg, hogy mentéskor ne változzon meg.");
        d.problem = fmt(d.problem, {docEncodingName(f)});
    }
    return d;
}

bool encodeDocument(const QByteArray &editorUtf8, const DocFormat &f, QByteArray *out,
                    QString *error)
{
    if (f.encoding == DocEncoding::Utf8) {
        // UTF-8 documents are the editor's bytes, invalid ones included.
        if (f.bom)
            *out = QByteArray("\xEF\xBB\xBF", 3) + editorUtf8;
        else
            *out = editorUtf8;
        return true;
    }
    if (docIsWideEncoding(f.encoding))
        return encodeWide(editorUtf8, f.encoding, out, error);

    QByteArray result;
    // Each byte or UTF-8 sequence gives at most one output byte.
    result.resize(editorUtf8.size()); // never longer than the UTF-8 text
    char *w = result.data();
    const auto *p = reinterpret_cast<const unsigned char *>(editorUtf8.constData());
    const qsizetype n = editorUtf8.size();
    Unstorable missing;
    qsizetype i = 0;
    while (i < n) {
        while (i + 8 <= n) {
            quint64 word;
            memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            memcpy(w, &word, 8);
            w += 8;
            i += 8;
        }
        if (i >= n)
            break;
        if (p[i] < 0x80) {
            *w++ = char(p[i++]);
            continue;
        }
        char32_t cp = 0;
        const int len = utf8SequenceAt(p + i, n - i, &cp);
        // -1 both for an ill-formed byte (len 0) and for a character missing from the table.
        const int b = len ? docUnicodeToSingleByte(f.encoding, cp) : -1;
        if (b >= 0) {
            *w++ = char(b);
            i += len;
            continue;
        }
        missing.add(p, i, len, cp);
        // An ill-formed byte is skipped alone and a missing character as a whole sequence;
        // scanning goes on so the message can list up to eight of them.
        i += len ? len : 1;
    }
    if (missing.any()) {
        if (error)
            *error = missing.message(editorUtf8, f.encoding);
        return false;
    }
    result.truncate(w - result.constData());
    *out = std::move(result);
    return true;
}

QString docEncodingName(DocEncoding enc)
{
    switch (enc) {
    case DocEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case DocEncoding::Windows1250:
        return QStringLiteral("Windows-1250");
    case DocEncoding::Iso8859_2:
        return QStringLiteral("ISO-8859-2");
    case DocEncoding::Utf16Le:
        return QStringLiteral("UTF-16 LE");
    case DocEncoding::Utf16Be:
        return QStringLiteral("UTF-16 BE");
    case DocEncoding::Utf32Le:
        return QStringLiteral("UTF-32 LE");
    case DocEncoding::Utf32Be:
        return QStringLiteral("UTF-32 BE");
    }
    return {};
}

QString docEncodingName(const DocFormat &f)
{
    // The mark is named only for UTF-8, because the wide encodings always have one.
    if (f.encoding == DocEncoding::Utf8 && f.bom)
        return QStringLiteral("UTF-8 BOM");
    return docEncodingName(f.encoding);
}

QString docEolName(DocEol eol)
{
    switch (eol) {
    case DocEol::CrLf:
        return QStringLiteral("CR LF");
    case DocEol::Lf:
        return QStringLiteral("LF");
    case DocEol::Cr:
        return QStringLiteral("CR");
    }
    return {};
}

QString docEolName(const DocFormat &f)
{
    // "Vegyes" is shown whenever styles are mixed, whatever the dominant one is.
    return f.mixedEol ? QStringLiteral("Vegyes") : docEolName(f.eol);
}

QByteArray docEolBytes(DocEol eol)
{
    switch (eol) {
    case DocEol::CrLf:
        return QByteArrayLiteral("\r\n");
    case DocEol::Lf:
        return QByteArrayLiteral("\n");
    case DocEol::Cr:
        return QByteArrayLiteral("\r");
    }
    return {};
}

} // namespace kalamo
