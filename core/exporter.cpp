/*
 * Turns the editor's styled text into stand-alone HTML or RTF documents. styledRuns first forces
 * styling of the whole text. It then reads the style byte of every character in chunks and merges
 * equal neighbours into runs over the UTF-8 text, and both exporters walk those runs. For each
 * style that occurs they query its look through lookOf and emit one CSS class or one RTF group
 * opening per style. Each run's text is then escaped for the target format, and colours are
 * converted from the editor's 0xBBGGRR order only at output time.
 */
#include "core/exporter.h"

#include "core/docscintilla.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QFont>
#include <QHash>
#include <QSet>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

// The look of one editor style as the exporters need it; the colours stay in the editor's 0xBBGGRR
// form until written out.
struct StyleLook
{
    int fore = 0;
    int back = 0xFFFFFF;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

StyleLook lookOf(QsciScintilla *ed, int style)
{
    StyleLook l;
    l.fore = int(ed->SendScintilla(Sci::SCI_STYLEGETFORE, (unsigned long)style));
    l.back = int(ed->SendScintilla(Sci::SCI_STYLEGETBACK, (unsigned long)style));
    // The editor keeps the toolkit's font weight as a negative number, which
    // its own "bold" query does not count: the weight tells.
    const long weight = ed->SendScintilla(Sci::SCI_STYLEGETWEIGHT, (unsigned long)style);
    // A weight of -700 and one of 700 both count as bold.
    l.bold = qAbs(weight) >= QFont::DemiBold;
    l.italic = ed->SendScintilla(Sci::SCI_STYLEGETITALIC, (unsigned long)style) != 0;
    l.underline = ed->SendScintilla(Sci::SCI_STYLEGETUNDERLINE, (unsigned long)style) != 0;
    // Strike-out lives only in the highlighter's font.
    if (QsciLexer *lexer = ed->lexer())
        l.strike = lexer->font(style).strikeOut();
    return l;
}

// Scintilla colours are 0xBBGGRR.
QByteArray htmlColour(int bgr)
{
    // Swaps red and blue: the editor's 0x0000FF gives r = 0xFF and "#FF0000", and 0x00FF00 gives
    // "ff00" from number(), padded to "#00FF00".
    const int r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return QByteArray("#") + QByteArray::number((r << 16) | (g << 8) | b, 16).rightJustified(6, '0').toUpper();
}

void appendHtmlEscaped(QByteArray &out, const char *p, qsizetype n)
{
    // Works byte by byte on UTF-8: every byte of a multi-byte character is 0x80 or above, so it
    // never matches the four escaped characters and passes through unchanged.
    for (const char *end = p + n; p < end; ++p) {
        const char c = *p;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

QByteArray htmlEscape(const QByteArray &utf8)
{
    QByteArray out;
    appendHtmlEscaped(out, utf8.constData(), utf8.size());
    return out;
}

QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        // Braces and the backslash are RTF syntax, so each gets a backslash before it.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\r') {
            // A CR LF pair becomes one paragraph break, not two: "a\r\nb" gives "a\par", a
            // newline, then "b".
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += "\\par\n";
        } else if (u == '\n') {
            out += "\\par\n";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // \uN takes a signed 16-bit value; "?" is the fallback for old readers.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}
// Room for the text and about 32 bytes of markup per run.
qsizetype text_size_hint(const QList<StyledRun> &runs)
{
    // Used to reserve the output buffer up front, so a wrong estimate costs at most a later
    // reallocation.
    qsizetype n = 0;
    for (const StyledRun &r : runs)
        n += r.length + 32;
    return n;
}
} // namespace

QList<StyledRun> styledRuns(QsciScintilla *ed, QByteArray *textOut)
{
    *textOut = editorContent(ed);
    const QByteArray &text = *textOut;
    // Styles the whole text (0 to -1 means to the end), so that bytes the editor has not styled
    // yet get their final style before they are read.
    ed->SendScintilla(Sci::SCI_COLOURISE, 0UL, long(-1));
    // The style bytes come in chunks as (character, style) pairs.
    struct TextRange
    {
        long cpMin;
        long cpMax;
        char *text;
    };
    // Reading 1 MiB of characters at a time keeps the pair buffer near 2 MiB, whatever the
    // document size.
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray pairs;
    QList<StyledRun> runs;
    qsizetype start = 0;
    // -1 matches no style, so the first character always opens a run; start and current survive
    // from one chunk to the next, so a run may cross a chunk border.
    int current = -1;
    for (qsizetype from = 0; from < text.size(); from += kChunk) {
        const qsizetype to = qMin(text.size(), from + kChunk);
        // Two bytes per character, plus two for the terminating zero pair the editor writes after
        // the range.
        pairs.resize(2 * (to - from) + 2);
        TextRange tr{long(from), long(to), pairs.data()};
        ed->SendScintilla(Sci::SCI_GETSTYLEDTEXT, 0UL, &tr);
        for (qsizetype pos = from; pos < to; ++pos) {
            // Odd bytes hold the styles: the character at pos sits at 2*(pos-from), and its style
            // comes right after it.
            const int style = static_cast<unsigned char>(pairs[2 * (pos - from) + 1]);
            if (style != current) {
                // A run closes only when a different style begins; for styles 1,1,2 the run
                // {0,2,1} is closed at pos 2.
                if (pos > start)
                    runs.append({start, pos - start, current});
                start = pos;
                current = style;
            }
        }
    }
    // Closes the last open run. Empty text leaves no runs at all, which is the only case where
    // current would still be -1.
    if (text.size() > start)
        runs.append({start, text.size() - start, current < 0 ? 0 : current});
    return runs;
}

QByteArray exportHtml(QsciScintilla *ed, const QString &title)
{
    QByteArray text;
    const QList<StyledRun> runs = styledRuns(ed, &text);
    // Only styles that occur get a CSS class, and sorting them keeps the style sheet in the same
    // order on every export.
    QSet<int> used;
    for (const StyledRun &r : runs)
        used.insert(r.style);
    // The default style supplies the page colours shown wherever no run is.
    const StyleLook base = lookOf(ed, Sci::STYLE_DEFAULT);
    QByteArray out;
    out += "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n";
    out += "<title>" + htmlEscape(title.toUtf8()) + "</title>\r\n<style>\r\n";
    out += "body { background-color: " + htmlColour(base.back) + "; color: " + htmlColour(base.fore) + "; }\r\n";
    out += "pre { font-family: monospace; margin: 0; }\r\n";
    QList<int> sorted(used.begin(), used.end());
    std::sort(sorted.begin(), sorted.end());
    for (int s : sorted) {
        const StyleLook l = lookOf(ed, s);
        out += ".s" + QByteArray::number(s) + " { color: " + htmlColour(l.fore) + "; background-color: "
            + htmlColour(l.back) + ";";
        if (l.bold)
            out += " font-weight: bold;";
        if (l.italic)
            out += " font-style: italic;";
        if (l.underline || l.strike)
            out += QByteArray(" text-decoration:") + (l.underline ? " underline" : "") + (l.strike ? " line-through" : "")
                + ';';
        out += " }\r\n";
    }
    out += "</style>\r\n</head>\r\n<body>\r\n<pre>";
    // All 256 openings are built up front so that each run costs one copy; style & 0xFF keeps the
    // index inside the array.
    QByteArray spans[256];
    for (int i = 0; i < 256; ++i)
        spans[i] = "<span class=\"s" + QByteArray::number(i) + "\">";
    out.reserve(out.size() + text_size_hint(runs));
    for (const StyledRun &r : runs) {
        out += spans[r.style & 0xFF];
        appendHtmlEscaped(out, text.constData() + r.start, r.length);
        out += "</span>";
    }
    out += "</pre>\r\n</body>\r\n</html>\r\n";
    return out;
}

QByteArray exportRtf(QsciScintilla *ed, const QString &title)
{
    QByteArray text;
    const QList<StyledRun> runs = styledRuns(ed, &text);
    // Colour table: index 0 is the reader's default; ours start at 1.
    QList<int> colours;
    auto colourIndex = [&colours](int bgr) {
        qsizetype i = colours.indexOf(bgr);
        if (i < 0) {
            colours.append(bgr);
            i = colours.size() - 1;
        }
        // Equal colours share one table entry. The first colour added gets index 1 because the
        // table opens with an empty entry for the reader's default.
        return int(i) + 1;
    };
    const StyleLook base = lookOf(ed, Sci::STYLE_DEFAULT);
    // This is the first colourIndex call, so the page background always takes index 1.
    const int pageBack = colourIndex(base.back);
    // The opening control words of each style, made once.
    QHash<int, QByteArray> opening;
    QByteArray body;
    body.reserve(text_size_hint(runs));
    for (const StyledRun &r : runs) {
        auto it = opening.find(r.style);
        if (it == opening.end()) {
            const StyleLook l = lookOf(ed, r.style);
            const int fg = colourIndex(l.fore), bg = colourIndex(l.back);
            // Each run is its own brace group, so its colour and font words end at the closing
            // brace and never carry into the next run.
            QByteArray o = "{\\cf" + QByteArray::number(fg) + "\\cb" + QByteArray::number(bg) + "\\chcbpat"
                + QByteArray::number(bg);
            if (l.bold)
                o += "\\b";
            if (l.italic)
                o += "\\i";
            if (l.underline)
                o += "\\ul";
            if (l.strike)
                o += "\\strike";
            o += ' ';
            it = opening.insert(r.style, o);
        }
        body += *it;
        body += rtfEscape(QString::fromUtf8(text.constData() + r.start, r.length));
        body += '}';
    }
    // The colour table can only be written after the body, because building the body is what fills
    // it.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\r\n{\\fonttbl{\\f0\\fmodern Courier New;}}\r\n{\\colortbl;";
    for (int c : colours)
        out += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) + "\\blue"
            + QByteArray::number((c >> 16) & 0xFF) + ';';
    out += "}\r\n{\\info{\\title " + rtfEscape(title) + "}}\r\n";
    // fillColor is given the editor's value unchanged, still in its 0xBBGGRR order.
    out += "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv " + QByteArray::number(base.back & 0xFFFFFF)
        + "}}}}}\r\n";
    out += "\\viewbkgnd1\\f0\\fs20\\cb" + QByteArray::number(pageBack) + "\r\n";
    out += body;
    out += "\r\n}\r\n";
    return out;
}

} // namespace kalamo
