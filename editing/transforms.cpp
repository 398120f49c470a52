/*
 * Pure text transforms behind the editing commands: case mapping through the ASCII ranges and the
 * accented-pair table, URL encoding and decoding over the bytes of the document's encoding,
 * comment wrapping by highlighter, per-line edits for the line-ends panel and letter-to-entity
 * swapping. No function keeps state between calls. urlEncode gets its bytes from bytesOf.
 * urlDecode collects escaped bytes and decodes them as a run, so a character spread over several
 * escapes comes out whole.
 */
#include "editing/transforms.h"

#include <QStringList>

namespace kalamo {

namespace {

// The accented pairs, lower case first, in the order they are applied.
constexpr char16_t kPairs[][2] = {
    {u'í', u'Í'}, {u'é', u'É'}, {u'á', u'Á'}, {u'ű', u'Ű'}, {u'ő', u'Ő'},
    {u'ú', u'Ú'}, {u'ö', u'Ö'}, {u'ü', u'Ü'}, {u'ó', u'Ó'},
};

// Works on one UTF-16 unit: ASCII letters by offset, then a lookup in the pair table; anything
// else, surrogate halves included, comes back unchanged. lowerOf below is the mirror image.
char16_t upperOf(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return char16_t(c - u'a' + u'A');
    for (const auto &p : kPairs)
        if (c == p[0])
            return p[1];
    return c;
}

char16_t lowerOf(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c - u'A' + u'a');
    for (const auto &p : kPairs)
        if (c == p[1])
            return p[0];
    return c;
}

struct AccentEntity
{
    char16_t letter;
    const char *entity;
};
constexpr AccentEntity kAccents[] = {
    {u'á', "&aacute;"}, {u'é', "&eacute;"}, {u'í', "&iacute;"}, {u'ó', "&oacute;"}, {u'ú', "&uacute;"},
    {u'ö', "&ouml;"},   {u'ő', "&otilde;"}, {u'ü', "&uuml;"},   {u'ű', "&ucirc;"},
    {u'Á', "&Aacute;"}, {u'É', "&Eacute;"}, {u'Í', "&Iacute;"}, {u'Ó', "&Oacute;"}, {u'Ú', "&Uacute;"},
    {u'Ö', "&Ouml;"},   {u'Ő', "&Otilde;"}, {u'Ü', "&Uuml;"},   {u'Ű', "&Ucirc;"},
};

// Gives 0 to 15 for a hexadecimal digit of either case and -1 for anything else; callers test for
// a negative result.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Only the two single-byte encodings are mapped character by character. A code point they cannot
// hold falls back to its UTF-8 bytes in the same output, so the result can mix both. Every other
// encoding is plain UTF-8.
QByteArray bytesOf(const QString &text, DocEncoding enc)
{
    if (enc != DocEncoding::Windows1250 && enc != DocEncoding::Iso8859_2)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) {
        const int b = docUnicodeToSingleByte(enc, cp);
        if (b >= 0)
            out.append(char(b));
        else
            out.append(QString::fromUcs4(&cp, 1).toUtf8());
    }
    return out;
}

} // namespace

QString hungarianUpper(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = QChar(upperOf(c.unicode()));
    return out;
}

QString hungarianLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = QChar(lowerOf(c.unicode()));
    return out;
}

// Only the first UTF-16 unit changes; the empty check keeps out[0] in range.
QString Capital(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out = text;
    out[0] = QChar(upperOf(out.at(0).unicode()));
    return out;
}

QString urlEncode(const QString &text, DocEncoding enc)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray bytes = bytesOf(text, enc);
    QString out;
    out.reserve(bytes.size() * 3);
    // Each byte is classified on its own, so a UTF-8 'é' becomes %c3%a9. Digits are not in the
    // kept set, so '7' becomes %37.
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '@' || b == '*' || b == '-' || b == '.'
            || b == '_') {
            out += QLatin1Char(char(b));
        } else if (b == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        }
    }
    return out;
}

QString urlDecode(const QString &text, DocEncoding enc)
{
    const bool singleByte = enc == DocEncoding::Windows1250 || enc == DocEncoding::Iso8859_2;
    QString out;
    out.reserve(text.size());
    // Decoded bytes wait here with the escapes they came from, so that bytes
    // that do not form characters can be given back as they were written.
    QByteArray pending;
    QStringList pendingEscapes;
    // Decodes every byte collected so far. It must run before anything else is appended to out;
    // otherwise decoded bytes would land after text that followed them.
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        if (singleByte) {
            for (const char b : std::as_const(pending)) {
                const char32_t cp = docSingleByteToUnicode(enc, static_cast<unsigned char>(b));
                out += QString::fromUcs4(&cp, 1);
            }
        } else {
            // Whole UTF-8 sequences are decoded; a byte that starts none stays an escape.
            qsizetype i = 0;
            while (i < pending.size()) {
                const auto lead = static_cast<unsigned char>(pending.at(i));
                // The sequence length comes from the lead byte's top bits: 0xxxxxxx gives 1,
                // 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives 4; continuation bytes give
                // 0. For example, 0xc3 shifted right by 5 is 6, so 2.
                const int len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
                if (len > 0 && i + len <= pending.size() && docIsValidUtf8(pending.constData() + i, len)) {
                    out += QString::fromUtf8(pending.constData() + i, len);
                    i += len;
                } else {
                    // pendingEscapes runs parallel to pending, so index i gives back the exact
                    // escape text, digit case included, of a byte that starts no valid sequence,
                    // such as a lone %ff.
                    out += pendingEscapes.at(i);
                    ++i;
                }
            }
        }
        pending.clear();
        pendingEscapes.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('%')) {
                flush();
                out += QLatin1Char('%');
                ++i;
                continue;
            }
            // Both digits must exist; when index i + 2 is past the end, both values are -1 and
            // decoding stops.
            const int hi = i + 2 < text.size() ? hexValue(text.at(i + 1)) : -1;
            const int lo = i + 2 < text.size() ? hexValue(text.at(i + 2)) : -1;
            if (hi < 0 || lo < 0) {
                // Decoding stops here; the rest stays as it is.
                flush();
                out += text.mid(i);
                return out;
            }
            const int value = hi * 16 + lo;
            const QString escape = text.mid(i, 3);
            i += 2;
            // A control byte below 0x20 other than tab, LF and CR is copied back as its escape.
            // pending is flushed first so that the order of the output stays right.
            if (value < 0x20 && value != '\t' && value != '\n' && value != '\r') {
                flush();
                out += escape;
                continue;
            }
            pending.append(char(value));
            pendingEscapes.append(escape);
            continue;
        }
        flush();
        out += c == QLatin1Char('+') ? QChar(QLatin1Char(' ')) : c;
    }
    flush();
    return out;
}

CommentMarkers commentMarkers(int highlighterIndex)
{
    if (highlighterIndex == 0 || highlighterIndex == 5)
        return {QStringLiteral("<!--"), QStringLiteral("-->")};
    return {QStringLiteral("/*"), QStringLiteral("*/")};
}

QString commentMarkup(const QString &text, int highlighterIndex, int *back)
{
    const CommentMarkers m = commentMarkers(highlighterIndex);
    if (back)
        *back = text.isEmpty() ? int(m.close.size()) : 0;
    return m.open + text + m.close;
}

QString applyLineEnds(const QString &selection, const LineEndsRequest &r)
{
    // Lines end with CR LF, LF or CR.
    QStringList lines;
    qsizetype start = 0;
    // Splits on CR, LF or CR LF, and CR LF counts as one break. A break at the very end leaves an
    // empty last line, so 'a\nb\n' gives 'a', 'b' and ''.
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const QChar c = selection.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(selection.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < selection.size() && selection.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(selection.mid(start));
    const QString suffix = r.appendText ? r.text : QString();
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QString &line = lines[k];
        // The text is added before any cut, so the cut works on the extended line: 'ab' with 'xy'
        // added at the end and cutCount 1 becomes 'abx'.
        if (r.extend == LineEndsRequest::WithText && !r.text.isEmpty())
            line = r.atEnd ? line + r.text : r.text + line;
        // An empty line is never cut; a count at least as long as the line empties it.
        if (r.cut && r.cutCount > 0 && !line.isEmpty()) {
            if (r.cutCount >= line.size())
                line.clear();
            else
                line = r.atEnd ? line.left(line.size() - r.cutCount) : line.mid(r.cutCount);
        }
        QString mark;
        if (r.extend == LineEndsRequest::WithNumber) {
            // Numbers start at 1 + offset, so with offset 0 the third line gets '3'.
            mark = QString::number(k + 1 + r.offset);
        } else if (r.extend == LineEndsRequest::WithLetter) {
            const qsizetype letter = k + r.offset;
            // Letters run from 'a' when k + offset is 0 to 'z' when it is 25. Outside that range
            // the line gets no mark, and since the suffix is added only together with a mark, no
            // suffix either.
            if (letter >= 0 && letter < 26)
                mark = QChar(char16_t(u'a' + letter));
        }
        if (!mark.isEmpty())
            line = r.atEnd ? line + mark + suffix : mark + suffix + line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString convertAccents(const QString &text, bool toEntities)
{
    QString out = text;
    // Each table entry replaces all of its occurrences before the next entry runs. Case-sensitive
    // matching keeps the capital and lower-case entities apart.
    for (const AccentEntity &a : kAccents) {
        const QString letter(QChar(a.letter));
        const QString entity = QString::fromLatin1(a.entity);
        if (toEntities)
            out.replace(letter, entity, Qt::CaseSensitive);
        else
            out.replace(entity, letter, Qt::CaseSensitive);
    }
    return out;
}

} // namespace kalamo
