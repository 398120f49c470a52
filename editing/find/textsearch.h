#pragma once
// Searching and replacing in one editor: the search operation the find
// window drives (flags in, number of occurrences out, the last occurrence
// selected), the go-to entry, and the find window's history lists.
#include <QString>
#include <QStringList>

class QsciScintilla;

namespace kalamo {

// The flags of one search, one bit each.
enum SearchFlag : int {
    SearchMatchCase = 0x01,
    SearchWholeWord = 0x02,
    SearchBackwards = 0x04,  // direction "Fel"
    SearchWholeFile = 0x08,  // "A fájl elejétől"
    SearchSelection = 0x10,  // "Kijelölt részben"
    SearchReplaceAll = 0x40,
    SearchRegex = 0x100,     // ECMAScript patterns, \1 groups in the replacement
};

// The search history keeps at most this many texts.
constexpr int kSearchHistoryLimit = 17;

class TextSearch
{
public:
    explicit TextSearch(QsciScintilla *editor) : m_ed(editor) {}

    // The search operation: without SearchReplaceAll one occurrence is looked
    // for in the flags' range and selected (1 when found, 0 when not); with it
    // every occurrence of the range is replaced as one undo step and the count
    // returned.  An invalid pattern finds nothing.
    int run(const QString &text, const QString &replacement, int flags);

    // One search; the occurrence found is selected.
    bool findNext(const QString &text, int flags);
    // Replaces the selection with `replacement` (with SearchRegex and a
    // selection matching `text`, the groups of the match fill \1 ... \9).
    // False when nothing is selected.
    bool replaceSelection(const QString &text, const QString &replacement, int flags);
    // Every occurrence in the flags' range, as one undo step; the count.
    // Each occurrence is replaced on its own, so marks on other lines stay.
    int replaceAll(const QString &text, const QString &replacement, int flags);

    // Byte range of the last occurrence found or replaced (-1 when none).
    long lastStart() const { return m_lastStart; }
    long lastEnd() const { return m_lastEnd; }

private:
    // One occurrence: its byte range and, for patterns, its groups.
    struct Match
    {
        long start = -1;
        long end = -1;
        QStringList groups;
    };
    // The editor's own search serves plain texts when case matters or the
    // text is ASCII; patterns and texts with accented letters whose case is
    // ignored go through a regular expression with Unicode case folding.
    bool usesEditorSearch(const QString &text, int flags) const;
    // The occurrences in [from, to) (or (to, from] backwards, in document
    // order either way); only the first (last backwards) unless `all`.
    QList<Match> matches(const QString &text, int flags, long from, long to, bool all);
    // The replacement for a match: \0 ... \9 name its groups (patterns only).
    QByteArray replacementFor(const QString &replacement, const Match &m, int flags) const;

    QsciScintilla *m_ed;
    long m_lastStart = -1;
    long m_lastEnd = -1;
};

// The go-to entry "Y X" or "Y": line and column counted from 1.
struct GotoEntry
{
    bool valid = false;
    int line = 1;
    int column = 1;
};
GotoEntry parseGotoEntry(const QString &entry);
// The byte position of character `column` of line `line` (both from 1),
// clamped to the document and to the line's end.
long gotoPosition(QsciScintilla *editor, int line, int column);

// The question of a replace-all with asking: the replacement in double
// quotation marks, cut to 50 characters followed by "...".
QString replaceQuestion(const QString &replacement);

// Puts `text` at the top of `list` when it is not in it yet; with a limit
// above 0 the list is then cut to that many.  Empty texts are ignored.
void pushToTop(QStringList &list, const QString &text, int limit = 0);
// Appends `text` when it is not in the list yet.
void appendNew(QStringList &list, const QString &text);

} // namespace kalamo
