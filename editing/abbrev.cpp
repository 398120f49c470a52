/*
 * Reads and writes the abbreviation-file format, supplies the built-in list, and decodes the
 * program's own text files. Text read from disk goes through decodeProgramText and then
 * parseAbbreviations. findAbbreviation picks an entry by keyword, and expansionText turns it into
 * the inserted text and cursor offset. writeAbbreviations produces CR LF text, which
 * writeProgramTextFile saves as UTF-8.
 */
#include "editing/abbrev.h"

#include "varnel/safefile.h"
#include "core/doccodec.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>

namespace kalamo {

namespace {
// CR, LF and CR LF each end one line, and no empty entry follows a final break: "a\r\nb\rc\n"
// gives "a", "b", "c". "a\n\nb" gives "a", "", "b", and empty text gives an empty list.
QStringList splitLines(const QString &text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            out << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        out << text.mid(start);
    return out;
}

bool hasBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}
} // namespace

AbbreviationList parseAbbreviations(const QString &text)
{
    AbbreviationList out;
    Abbreviation *current = nullptr;
    for (const QString &line : splitLines(text)) {
        // An "=" line belongs to the keyword above it only while no empty or other line came
        // between them. For "A", "=x", "", "=y", entry A gets ["x"] and "=y" is dropped.
        if (line.startsWith(QLatin1Char('='))) {
            if (current)
                current->lines << line.mid(1);
            continue;
        }
        current = nullptr;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        out.append(Abbreviation{line, {}});
        // The pointer is taken after the append, so a reallocation of `out` cannot leave it stale.
        // It is used only until the next append.
        current = &out.last();
    }
    return out;
}

QString writeAbbreviations(const AbbreviationList &list)
{
    QString out;
    for (const Abbreviation &a : list) {
        // Such entries could not be read back: a keyword starting with "=" would parse as an
        // expansion line, one starting with ";" as a comment, and a line break would split it.
        if (a.keyword.isEmpty() || a.keyword.startsWith(QLatin1Char('=')) || a.keyword.startsWith(QLatin1Char(';'))
            || hasBreak(a.keyword))
            continue;
        bool ok = true;
        for (const QString &l : a.lines)
            ok = ok && !hasBreak(l);
        if (!ok)
            continue;
        out += a.keyword + QStringLiteral("\r\n");
        for (const QString &l : a.lines)
            out += QLatin1Char('=') + l + QStringLiteral("\r\n");
    }
    return out;
}

const AbbreviationList &defaultAbbreviations()
{
    // Built once on the first call as a function-local static. L turns the UTF-8 literals into a
    // QStringList.
    static const AbbreviationList list = [] {
        auto L = [](std::initializer_list<const char *> ls) {
            QStringList out;
            for (const char *s : ls)
                out << QString::fromUtf8(s);
            return out;
        };
        return AbbreviationList{
            {"!-", L({"<!-- | -->"})},
            {"!DOC", L({"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">|"})},
            {"A", L({"<A Href=\"http://\">|</a>"})},
            {"APPLET", L({"<Applet Code=\"|.class\" Width=\"200\" Height=\"200\">", "<Param Name=\"\" Value=\"\">",
                          "<param Name=\"\" Value=\"\">", "</applet>"})},
            {"FRAME", L({"<FRAMESET Rows=\"100%\" Cols=\"40%,60%\">|", "  <FRAME Name=\"menu\" Src=\"http://.html\">",
                         "  <FRAME Name=\"main\" Src=\"http://.html\">", "</frameset>"})},
            {"HEAD", L({"<HEAD>", "<Title>|</Title>", "<META Name=\"generator\" content=\"HTML-Kalamo\">",
                        "<META Name=\"author\" content=\"\">", "<META Name=\"keywords\" content=\"\">",
                        "<META Name=\"description\" content=\"\">", "</head>"})},
            {"IMG", L({"<IMG Src=\"|\" Alt=\"\">"})},
            {"LINK", L({"<Link Rel=\"StyleSheet\" Href=\"|\" Type=\"text/css\">"})},
            {"JSCRIPT", L({"<SCRIPT Language=\"JavaScript\" Type=\"text/javascript\">", "<!--", "|", "//-->", "</script>"})},
            {"VBSCRIPT", L({"<SCRIPT Language=\"VBScript\">", "<!--", "|", "//-->", "</script>"})},
            {"STYLE", L({"<STYLE Type=\"text/css\">", "<!--", "|", "//-->", "</style>"})},
            {"TABLE", L({"<TABLE Align=\"Left\" Border=\"0\" CellSpacing=\"0\" CellPadding=\"0\" Width=\"100%\">",
                         "<tr Align=\"Left\" vAlign=\"Middle\">", "<td>|</td>", "<td></td>", "</tr>",
                         "<tr Align=\"Left\" vAlign=\"Middle\">", "<td></td>", "<td></td>", "</tr>", "</table>"})},
            {"TD", L({"<td>|</td>"})},
            {"TH", L({"<th>|</th>"})},
            {"TR", L({"<tr><td>|</td></tr>"})},
            {"UL", L({"<ul>", "<li>|</li>", "</ul>"})},
            {"PRE", L({"<PRE>", "|", "</pre>"})},
            {"NOBR", L({"<NOBR>", "|", "</nobr>"})},
            {"ANCHOR", L({"<A Name=\"#|\"></a>"})},
            {"B", L({"<B>|</b>"})},
            {"I", L({"<I>|</i>"})},
            {"U", L({"<U>|</u>"})},
            {"S", L({"<STRIKE>|</strike>"})},
            {"CENTER", L({"<CENTER>|</center>"})},
            {"LEFT", L({"<P Align=\"Left\">|</p>"})},
            {"RIGHT", L({"<P Align=\"Right\">|</p>"})},
            {"JUSTIFY", L({"<P Align=\"Justify\">|</p>"})},
            {"BOTTOM", L({"<P vAlign=\"Bottom\">|</p>"})},
            {"MIDDLE", L({"<P vAlign=\"Middle\">|</p>"})},
        };
    }();
    return list;
}

QString decodeProgramText(const QByteArray &raw)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(raw);
    // A single invalid sequence (for example a lone byte 0xE9) rejects the whole UTF-8 decoding.
    // Every byte is then mapped on its own through the Windows-1250 table.
    if (utf8.hasError()) {
        s.clear();
        s.reserve(raw.size());
        for (const char b : raw) {
            const char32_t cp = docSingleByteToUnicode(DocEncoding::Windows1250, static_cast<unsigned char>(b));
            s += QString::fromUcs4(&cp, 1);
        }
    }
    // The mark is stripped after either decoding, so a UTF-8 byte-order mark never reaches the
    // text.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

bool readProgramTextFile(const QString &path, QString *text, qint64 limit, QString *reason, OwnFileError *error)
{
    const std::optional<QByteArray> raw = readOwnFile(path, limit, reason, error);
    if (!raw)
        return false;
    *text = decodeProgramText(*raw);
    return true;
}

bool writeProgramTextFile(const QString &path, const QString &text, QString *reason)
{
    return writeAtomically(path, text.toUtf8(), reason);
}

AbbreviationList loadAbbreviationFile(const QString &path, QString *refused)
{
    QString text;
    QString reason;
    OwnFileError error = OwnFileError::None;
    // `text` is left untouched when reading fails.
    if (!readProgramTextFile(path, &text, FileLimit::List, &reason, &error)) {
        // A missing file falls back to the built-in list silently; any other failure also falls
        // back but reports its reason. An existing empty file parses to an empty list, not the
        // built-in one.
        if (refused && error != OwnFileError::Missing)
            *refused = reason;
        return defaultAbbreviations();
    }
    return parseAbbreviations(text);
}

const Abbreviation *findAbbreviation(const AbbreviationList &list, const QString &word)
{
    if (word.isEmpty())
        return nullptr;
    // With duplicate keywords the first in list order wins; an empty word never matches.
    for (const Abbreviation &a : list)
        if (a.keyword.compare(word, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

QString expansionText(const Abbreviation &a, bool firstMark, int *markAt)
{
    // For the lines "<ul>", "<li>|</li>", "</ul>" the text is "<ul>\r\n<li></li>\r\n</ul>" with
    // markAt 10. The offset counts CR LF as two characters. Only one "|" is removed; with no mark,
    // markAt is -1 and the text is unchanged.
    QString text = a.lines.join(QStringLiteral("\r\n"));
    const qsizetype at = firstMark ? text.indexOf(QLatin1Char('|')) : text.lastIndexOf(QLatin1Char('|'));
    if (at >= 0)
        text.remove(at, 1);
    if (markAt)
        *markAt = int(at);
    return text;
}

} // namespace kalamo
