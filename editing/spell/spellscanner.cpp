#include "editing/spell/spellscanner.h"

namespace kalamo {

namespace {

struct Marker
{
    const char *open;
    const char *close;
};

// Opening and closing markers of the exclusion list, in its order.  The
// PHP opening is "<?php" followed by a blank or ">" (see markerOpens).
const Marker kMarkers[SpellRegionCount] = {
    {"<!--", "-->"},
    {"<script", "</script"},
    {"<style", "</style"},
    {"<form", "</form"},
    {"<?php", "?>"},
};

QChar lowerAscii(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() + 32) : c;
}

// Quote marks that surround a word rather than belong to it.
bool isWrappingQuote(QChar c)
{
    switch (c.unicode()) {
    case '"':
    case 0x201E: // „
    case 0x201D: // ”
    case 0x201C: // “
    case 0x00AB: // «
    case 0x00BB: // »
        return true;
    default:
        return false;
    }
}

QString trimQuotes(const QString &word, int *lead)
{
    int a = 0;
    int b = int(word.size());
    while (a < b && isWrappingQuote(word[a]))
        ++a;
    while (b > a && isWrappingQuote(word[b - 1]))
        --b;
    *lead = a;
    return word.mid(a, b - a);
}

// Numbers, dashes and other runs without a letter are no words to check.
bool hasLetter(const QString &word)
{
    for (const QChar c : word)
        if (c.isLetter())
            return true;
    return false;
}

// The word that ended: without its surrounding quotes, placed in the text;
// nothing for a run without a letter.
std::optional<SpellHit> wordAt(const QString &text, const QString &word, int start, int end)
{
    int lead = 0;
    const QString bare = trimQuotes(word, &lead);
    if (!hasLetter(bare))
        return std::nullopt;
    SpellHit hit;
    hit.start = start + lead;
    hit.word = bare;
    hit.length = end - hit.start;
    // Trailing quotes are not part of the selection.
    while (hit.length > 0 && isWrappingQuote(text[hit.start + hit.length - 1]))
        --hit.length;
    return hit;
}

} // namespace

const QStringList &spellRegionCaptions()
{
    static const QStringList captions = {QStringLiteral("<!-- - -->"), QStringLiteral("<script - </script>"),
                                         QStringLiteral("<style - </style>"), QStringLiteral("<form - </form>"),
                                         QStringLiteral("<?php - ?>")};
    return captions;
}

bool isSpellSeparator(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 32)
        return true;
    switch (u) {
    case '(': case ')': case ',': case '.': case '/': case ':': case ';':
    case '<': case '=': case '>': case '?': case '\\':
        return true;
    default:
        return false;
    }
}

bool SpellScanner::markerEndsAt(const QString &text, int i, const char *marker, bool exactCase) const
{
    const int m = int(qstrlen(marker));
    const int start = i - m + 1;
    if (start < 0 || i >= text.size())
        return false;
    for (int k = 0; k < m; ++k) {
        const QChar want = QLatin1Char(marker[k]);
        const QChar have = text[start + k];
        const bool exact = exactCase && want == QLatin1Char('f');
        if (exact ? have != want : lowerAscii(have) != want)
            return false;
    }
    return true;
}

bool SpellScanner::feed(State &s, const QString &text, int i, QString *done, int *doneStart) const
{
    const QChar c = i < text.size() ? text[i] : QChar(QLatin1Char(' '));
    // 1. Region markers.  Inside a region only its own closing marker counts,
    // so a comment mentioning "<script" does not open a second region, and a
    // closing marker outside any region changes nothing.
    if (s.regionKind < 0) {
        for (int k = 0; k < SpellRegionCount; ++k) {
            if (!m_options.regions[size_t(k)])
                continue;
            bool opens;
            if (k == RegionPhp)
                opens = (c == QLatin1Char('>') || c.unicode() <= 32) && markerEndsAt(text, i - 1, kMarkers[k].open);
            else
                opens = markerEndsAt(text, i, kMarkers[k].open, k == RegionForm);
            if (opens) {
                s.regionKind = k;
                ++s.tagDepth;
                // Every marker starts with "<": what the word holds now is
                // the marker itself.
                s.word.clear();
                s.wordStart = -1;
                break;
            }
        }
    } else if (markerEndsAt(text, i, kMarkers[s.regionKind].close)) {
        s.regionKind = -1;
        s.tagDepth = qMax(0, s.tagDepth - 1);
    }
    // 2. Inside a region nothing counts.
    if (s.regionKind >= 0)
        return false;
    // 3. Tag depth.
    if (c == QLatin1Char('<'))
        ++s.tagDepth;
    else if (c == QLatin1Char('>'))
        s.tagDepth = qMax(0, s.tagDepth - 1);
    // A character reference ends a word and is no word itself.
    const bool entity = m_options.skipMarkup && s.entity;
    if (m_options.skipMarkup && c == QLatin1Char('&'))
        s.entity = true;
    else if (s.entity && (c == QLatin1Char(';') || isSpellSeparator(c)))
        s.entity = false;
    const bool separator = isSpellSeparator(c) || (m_options.skipMarkup && (c == QLatin1Char('&') || entity));
    // 4. A separator ends the word, unless it is inside a tag that the word
    // runs through ("<b>Hel</b>lo").
    if (!s.word.isEmpty() && separator) {
        if (m_options.skipMarkup && s.tagDepth > 0)
            return false;
        *done = s.word;
        *doneStart = s.wordStart;
        s.word.clear();
        s.wordStart = -1;
        return true;
    }
    // 5. Everything else: separators and tag contents are skipped, a quote
    // directly before a separator is left out, the rest builds the word.
    if (separator || (m_options.skipMarkup && s.tagDepth > 0))
        return false;
    if ((c == QLatin1Char('\'') || c == QLatin1Char('"')) && i + 1 < text.size() + 1) {
        const QChar after = i + 1 < text.size() ? text[i + 1] : QChar(QLatin1Char(' '));
        if (isSpellSeparator(after))
            return false;
    }
    if (s.word.isEmpty())
        s.wordStart = i;
    s.word += c;
    s.wordEnd = i + 1;
    return false;
}

std::optional<SpellHit> SpellScanner::next(const QString &text, int from, const SpellTest &test, int stateFrom,
                                           const std::function<bool()> &stop)
{
    State s;
    const int n = int(text.size());
    // One blank after the text ends its last word.
    for (int i = qMax(0, stateFrom); i <= n; ++i) {
        if (stop && (i & 1023) == 0 && stop())
            return std::nullopt;
        QString word;
        int start = 0;
        const int end = s.wordEnd;
        if (!feed(s, text, i, &word, &start) || start < from)
            continue;
        std::optional<SpellHit> hit = wordAt(text, word, start, end);
        if (!hit)
            continue;
        if (std::optional<QStringList> suggestions = test(hit->word)) {
            hit->suggestions = *suggestions;
            return hit;
        }
        if (stop && stop())
            return std::nullopt;
    }
    return std::nullopt;
}

QList<SpellHit> SpellScanner::words(const QString &text, int from, int to, int stateFrom)
{
    QList<SpellHit> out;
    State s;
    const int n = int(text.size());
    const int last = qMin(n, to);
    for (int i = qMax(0, stateFrom); i <= n; ++i) {
        if (i > last && s.word.isEmpty())
            break;
        QString word;
        int start = 0;
        const int end = s.wordEnd;
        if (!feed(s, text, i, &word, &start) || start < from || start >= to)
            continue;
        if (std::optional<SpellHit> hit = wordAt(text, word, start, end))
            out.append(*hit);
    }
    return out;
}

} // namespace kalamo
