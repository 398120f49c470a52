/*
 * Implements the profile text model shared by the service library and the program. File bytes from
 * readOwnFile are decoded by decodeText, either as UTF-8 or, when that fails, entirely as
 * Windows-1250, and split by Document::setText into m_lines, which is Document's only state. Each
 * lookup and edit rescans those lines through find and sectionName, so untouched lines keep their
 * exact text. writeFile turns the lines back into UTF-8 with CR LF and hands them to
 * writeAtomically. parseInt stands apart as the integer syntax used by the C entry points.
 */
#include "varnel/profile_core.h"
#include "varnel/safefile.h"
#include "varnel/cp1250.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>

namespace kalamo::ini {

namespace {

// Covers bytes 0x80 to 0xFF only and is indexed with b - 0x80; lower bytes never reach it.
constexpr const std::array<char16_t, 128> &kCp1250High = kalamo::codepage::kWindows1250High;

bool isBlank(QChar c)
{
    // Only space and tab are skipped before "[", so a line starting with any other whitespace is
    // not a header.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The section name of a header line, or nothing for other lines.
std::optional<QString> sectionName(const QString &line)
{
    // Example: "  [ Main ] x" gives i = 2 and close = 9, and mid(3, 6) is " Main ", trimmed to
    // "Main". Text after "]" is ignored, and a missing "]" takes the name to the end of the line.
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i >= line.size() || line[i] != QLatin1Char('['))
        return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char(']'), i + 1);
    const qsizetype end = close < 0 ? line.size() : close;
    return line.mid(i + 1, end - i - 1).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString oneLine(QString v)
{
    // CR LF is replaced first so the pair becomes one blank, not two: "a\r\nb" becomes "a b".
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString decodeCp1250(const QByteArray &bytes)
{
    QString out;
    // One QChar per byte, so the output is exactly as long as the input.
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = b < 0x80 ? QChar(char16_t(b)) : QChar(kCp1250High[b - 0x80]);
    }
    return out;
}

QString decodeText(const QByteArray &raw)
{
    QByteArray bytes = raw;
    // The byte order mark is removed before either decoding, so it never ends up in the first
    // line, where it would stop sectionName from seeing a "[" header.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A stateless decoder handles the whole buffer in one call; any invalid sequence sets
    // hasError, and the whole file is then decoded again as Windows-1250, never a mix of the two.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = dec.decode(bytes);
    if (!dec.hasError())
        return text;
    return decodeCp1250(bytes);
}

std::optional<int> parseInt(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped, not tabs, and nothing may follow the digits.
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return std::nullopt;
    bool hex = false;
    // Example: "0" alone fails the i + 1 < n test and is read as decimal 0, while "-x" is
    // hexadecimal with no digits and is rejected by the next check.
    if (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X')) {
        hex = true;
        ++i;
    } else if (text[i] == QLatin1Char('0') && i + 1 < n
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;
    quint64 v = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            v = v * 16 + quint64(d);
            // Checked after each digit, so v stays far below quint64 overflow and at most eight
            // significant hex digits are accepted.
            if (v > 0xFFFFFFFFull)
                return std::nullopt;
        }
        // Wrapping in 32 bits: "$FFFFFFFF" gives -1, "-$1" gives 0 - 1 = 0xFFFFFFFF, also -1, and
        // "-$FFFFFFFF" gives 1.
        const quint32 bits = negative ? quint32(0u - quint32(v)) : quint32(v);
        return static_cast<int>(bits);
    }
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        v = v * 10 + quint64(u - '0');
        // 2147483648 is still allowed here so "-2147483648" can pass; the next check rejects it
        // without a sign.
        if (v > 2147483648ull)
            return std::nullopt;
    }
    if (!negative && v > 2147483647ull)
        return std::nullopt;
    // Negating in 64 bits turns 2147483648 into INT_MIN without overflowing int.
    return negative ? static_cast<int>(-static_cast<qint64>(v)) : static_cast<int>(v);
}

void Document::setText(const QString &text)
{
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Each CR LF, LF or lone CR ends a line: "a\r\nb\rc\n" gives ["a", "b", "c"], and
            // "a\n\n" gives ["a", ""], so a final break adds no empty line.
            m_lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        m_lines.append(text.mid(start));
}

Document::KeyPos Document::find(const QString &section, const QString &key) const
{
    const QString wantKey = key.trimmed();
    bool inSection = false;
    // inSection starts false, so lines before the first header never match. A repeated section of
    // the same name switches it on again, and a header line is never read as a key even if it
    // holds "=".
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        if (auto name = sectionName(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Only the text before the first "=" is the key, trimmed; a line with no "=" was skipped
        // above.
        if (sameName(QStringView(line).left(eq).trimmed().toString(), wantKey))
            return {i, eq};
    }
    return {};
}

std::optional<QString> Document::value(const QString &section, const QString &key) const
{
    const KeyPos p = find(section, key);
    if (p.line < 0)
        return std::nullopt;
    // Everything after the "=", untrimmed, so "k = v " gives " v ".
    return m_lines[p.line].mid(p.eq + 1);
}

QString Document::value(const QString &section, const QString &key, const QString &dflt) const
{
    return value(section, key).value_or(dflt);
}

bool Document::hasSection(const QString &section) const
{
    for (const QString &line : m_lines) {
        if (auto name = sectionName(line); name && sameName(*name, section))
            return true;
    }
    return false;
}

void Document::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString v = oneLine(value);
    const KeyPos p = find(section, key);
    if (p.line >= 0) {
        // The old text up to and including "=" is kept, so the key's spelling and spacing survive.
        m_lines[p.line] = m_lines[p.line].left(p.eq + 1) + v;
        return;
    }
    const QString newLine = oneLine(key).trimmed() + QLatin1Char('=') + v;
    // The first section of that name: insert after its last non-empty line.
    qsizetype header = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // New keys go only into the first section of that name, even when it repeats later.
        if (auto name = sectionName(m_lines[i]); name && sameName(*name, section)) {
            header = i;
            break;
        }
    }
    if (header < 0) {
        m_lines.append(QLatin1Char('[') + oneLine(section).trimmed() + QLatin1Char(']'));
        m_lines.append(newLine);
        return;
    }
    // last starts at the header, so a section with no non-empty lines gets the key right after its
    // header, and blank lines at the section's end stay after the new key.
    qsizetype last = header;
    for (qsizetype i = header + 1; i < m_lines.size(); ++i) {
        if (sectionName(m_lines[i]))
            break;
        if (!m_lines[i].trimmed().isEmpty())
            last = i;
    }
    m_lines.insert(last + 1, newLine);
}

void Document::eraseSection(const QString &section)
{
    QStringList kept;
    kept.reserve(m_lines.size());
    bool skipping = false;
    for (const QString &line : m_lines) {
        // The flag is reset at every header, so lines before the first header and other sections
        // are kept, and every section of this name is dropped.
        if (auto name = sectionName(line))
            skipping = sameName(*name, section);
        if (!skipping)
            kept.append(line);
    }
    m_lines = kept;
}

void Document::removeKey(const QString &section, const QString &key)
{
    const KeyPos p = find(section, key);
    // Only the first match goes; a later duplicate then becomes the one value() finds.
    if (p.line >= 0)
        m_lines.removeAt(p.line);
}

QStringList Document::list(const QString &section, const QString &prefix, bool stopAtEmpty) const
{
    QStringList out;
    const auto first = value(section, prefix + QLatin1Char('0'));
    // A missing or empty prefix0 gives an empty list whatever stopAtEmpty says. With L0=a, L1
    // empty and L3=c, false gives ["a", ""] (stops at the missing L2) and true gives ["a"].
    if (!first || first->isEmpty())
        return out;
    for (int i = 0;; ++i) {
        const auto v = value(section, prefix + QString::number(i));
        if (!v || (stopAtEmpty && v->isEmpty()))
            break;
        out.append(*v);
    }
    return out;
}

void Document::setList(const QString &section, const QString &prefix, const QStringList &lines)
{
    // Each line goes through setValue, so existing numbered keys change in place and new ones go
    // after the section's last non-empty line.
    for (qsizetype i = 0; i < lines.size(); ++i)
        setValue(section, prefix + QString::number(i), lines[i]);
}

QByteArray Document::toBytes() const
{
    QByteArray out;
    qsizetype total = 0;
    for (const QString &l : m_lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const QString &l : m_lines) {
        out += l.toUtf8();
        out += "\r\n";
    }
    return out;
}

bool readFile(const QString &path, Document &doc, bool *existed, QString *reason)
{
    // Cleared first, so a missing or refused file leaves the document empty.
    doc.clear();
    OwnFileError error = OwnFileError::None;
    QString why;
    const std::optional<QByteArray> bytes = readOwnFile(path, kMaxFileBytes, &why, &error);
    if (existed)
        *existed = error != OwnFileError::Missing;
    if (!bytes) {
        // A missing file counts as success with an empty document, so a following write creates
        // the file.
        if (error == OwnFileError::Missing)
            return true;
        if (reason)
            *reason = why;
        return false;
    }
    doc.setText(decodeText(*bytes));
    return true;
}

QString writeFile(const QString &path, const Document &doc, QString *reason)
{
    if (writeAtomically(path, doc.toBytes(), reason))
        return QString();
    return QStringLiteral("Unable to write to %1").arg(path);
}

} // namespace kalamo::ini
