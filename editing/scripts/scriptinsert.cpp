/*
 * Packs script lines and places a library script's <head> and <body> parts into a document text.
 * placeScriptParts computes a list of insertions and the new caret. Each insertion's position
 * refers to the document after the earlier insertions. placeScript replays that list on a copy of
 * the document.
 */
#include "editing/scripts/scriptinsert.h"

namespace kalamo {

QString packScript(const QStringList &lines, const QString &lineBreak)
{
    QString out;
    for (const QString &line : lines) {
        // A line holding "//" keeps its break, because joined onto it the next line would fall
        // into the comment. Other lines are joined with one blank.
        if (line.contains(QLatin1String("//")) || line.contains(QLatin1String("<!--")))
            out += line + lineBreak;
        else if (!line.isEmpty() && line != QLatin1String(" "))
            out += line + QLatin1Char(' ');
    }
    return out;
}

namespace {
// Length of the line break starting at `at` (0 when there is none).
int breakAt(const QString &s, int at)
{
    if (at >= s.size())
        return 0;
    // CRLF counts as one break of length 2; a lone CR or LF counts as 1.
    if (s.at(at) == QLatin1Char('\r'))
        return at + 1 < s.size() && s.at(at + 1) == QLatin1Char('\n') ? 2 : 1;
    return s.at(at) == QLatin1Char('\n') ? 1 : 0;
}

// Length of the line break ending just before `end`.
int breakBefore(const QString &s, int end)
{
    if (end <= 0)
        return 0;
    // Looks back from end: "\r\n" gives 2, a lone "\n" or "\r" gives 1.
    if (s.at(end - 1) == QLatin1Char('\n'))
        return end >= 2 && s.at(end - 2) == QLatin1Char('\r') ? 2 : 1;
    return s.at(end - 1) == QLatin1Char('\r') ? 1 : 0;
}

// The text between the code's <tag> and </tag>, without the line break that
// follows the opening tag and the one that precedes the closing tag; none
// when the code has no such part.
bool codePart(const QString &code, const QString &tag, QString *part)
{
    const QString lower = code.toLower();
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const int o = lower.indexOf(open);
    const int c = lower.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'));
    // Either tag missing, or the closing tag before the first opening one, means there is no part.
    if (o < 0 || c < 0 || o > c)
        return false;
    int from = o + open.size();
    from += breakAt(code, from);
    int to = c;
    // The break before the closing tag is trimmed only when something lies between:
    // "<head>\r\n</head>" gives an empty part, since the break after the opening tag already
    // reaches the closing tag.
    if (to > from)
        to -= breakBefore(code.left(to), to);
    *part = code.mid(from, qMax(0, to - from));
    return true;
}

// The end of the document's opening body tag ("<body" followed by ">" or
// attributes), or -1.
int bodyContentStart(const QString &lowerDoc)
{
    int at = 0;
    while ((at = lowerDoc.indexOf(QLatin1String("<body"), at)) >= 0) {
        const int next = at + 5;
        // Requires ">" or whitespace after "<body", so a longer name such as "<bodyx" is skipped
        // and the search goes on.
        if (next < lowerDoc.size() && (lowerDoc.at(next) == QLatin1Char('>') || lowerDoc.at(next).isSpace())) {
            const int gt = lowerDoc.indexOf(QLatin1Char('>'), next);
            return gt < 0 ? -1 : gt + 1;
        }
        at = next;
    }
    return -1;
}
} // namespace

ScriptPlacement placeScriptParts(const QString &document, int caret, const QString &code, const QString &lineBreak)
{
    ScriptPlacement out;
    QString doc = document;
    // An out-of-range caret is clamped, so the insertion lands at the nearer end.
    caret = qBound(0, caret, int(doc.size()));
    bool anyPart = false;
    // The head part goes in first; the body search then runs on the updated text.
    for (const QString tag : {QStringLiteral("head"), QStringLiteral("body")}) {
        QString part;
        if (!codePart(code, tag, &part))
            continue;
        anyPart = true;
        const QString lower = doc.toLower();
        const int close = lower.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'));
        int at = close;
        // With no closing tag in the document, the part goes to the caret.
        bool atCaret = close < 0;
        if (tag == QLatin1String("body") && close >= 0) {
            const int start = bodyContentStart(lower);
            // The caret counts as inside the body from just after the opening tag up to and
            // including the position of "</body>".
            if (start >= 0 && caret >= start && caret <= close)
                atCaret = true;
        }
        const QString text = part + lineBreak;
        if (atCaret)
            at = caret;
        doc.insert(at, text);
        out.insertions << ScriptInsertion{at, text};
        // The caret moves past any text inserted at or before it: with caret 50, a 10-character
        // head part inserted at 20 gives caret 60.
        if (atCaret || at < caret)
            caret += text.size();
    }
    if (!anyPart) {
        // Code with neither part goes in unchanged, with no line break added.
        doc.insert(caret, code);
        out.insertions << ScriptInsertion{caret, code};
        caret += code.size();
    }
    out.caret = caret;
    return out;
}

PlacedScript placeScript(const QString &document, int caret, const QString &code, const QString &lineBreak)
{
    const ScriptPlacement p = placeScriptParts(document, caret, code, lineBreak);
    PlacedScript out{document, p.caret};
    // Replays the insertions in order, because each position refers to the text left by the ones
    // before.
    for (const ScriptInsertion &i : p.insertions)
        out.document.insert(i.position, i.text);
    return out;
}

} // namespace kalamo
