/*
 * Finds and replaces text in a Scintilla editor. matches() does the searching. Plain text is
 * searched by the editor itself when case must match, when the text is ASCII or when the editor is
 * not UTF-8. Patterns and case-insensitive non-ASCII text go through QRegularExpression on a copy
 * of the lines around the range, and its character offsets are converted back to byte positions.
 * findNext, replaceSelection and replaceAll pick their range from the selection, the caret or the
 * whole file, and record the last range they touched in m_lastStart and m_lastEnd. The free
 * functions parse "line column" go-to entries, turn them into positions and keep history lists.
 */
#include "editing/find/textsearch.h"

#include "core/highlight/editortuning.h"

#include <Qsci/qsciscintilla.h>

#include <QRegularExpression>

namespace kalamo {

using Sci = QsciScintillaBase;

namespace {

QByteArray bytesOf(QsciScintilla *ed, const QString &text)
{
    return ed->isUtf8() ? text.toUtf8() : text.toLatin1();
}

QString textOf(QsciScintilla *ed, const char *bytes, long length)
{
    return ed->isUtf8() ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);
}

long docLength(QsciScintilla *ed)
{
    return ed->SendScintilla(Sci::SCI_GETLENGTH);
}

void selectionRange(QsciScintilla *ed, long *start, long *end)
{
    *start = ed->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    *end = ed->SendScintilla(Sci::SCI_GETSELECTIONEND);
}

bool isAscii(const QString &text)
{
    // Any code unit of 0x80 or above, surrogates included, makes the text non-ASCII.
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

bool TextSearch::usesEditorSearch(const QString &text, int flags) const
{
    // A regex always goes to QRegularExpression. Plain text goes there only when a UTF-8 editor
    // must compare non-ASCII letters without case.
    return !(flags & SearchRegex) && ((flags & SearchMatchCase) || isAscii(text) || !m_ed->isUtf8());
}

QList<TextSearch::Match> TextSearch::matches(const QString &text, int flags, long from, long to, bool all)
{
    QList<Match> found;
    if (text.isEmpty())
        return found;
    // from > to means a backward search; lo and hi are the same range in order.
    const bool back = from > to;
    const long lo = qMin(from, to);
    const long hi = qMax(from, to);

    if (usesEditorSearch(text, flags)) {
        const QByteArray bytes = bytesOf(m_ed, text);
        int sciFlags = 0;
        if (flags & SearchMatchCase)
            sciFlags |= Sci::SCFIND_MATCHCASE;
        if (flags & SearchWholeWord)
            sciFlags |= Sci::SCFIND_WHOLEWORD;
        m_ed->SendScintilla(Sci::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(sciFlags));
        // Backwards, the target runs from hi down to lo, which makes SCI_SEARCHINTARGET search in
        // reverse.
        long start = back ? hi : lo;
        while (true) {
            m_ed->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(start));
            m_ed->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(back ? lo : hi));
            if (m_ed->SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<unsigned long>(bytes.size()),
                                    bytes.constData()) < 0)
                break;
            Match m;
            m.start = m_ed->SendScintilla(Sci::SCI_GETTARGETSTART);
            m.end = m_ed->SendScintilla(Sci::SCI_GETTARGETEND);
            found.append(m);
            if (!all)
                break;
            // The next search starts at the match's end going forward, or at its start going
            // backward, so collected matches never overlap.
            start = back ? m.start : m.end;
        }
        // Backward matches are collected from the end; reversing puts them in document order.
        if (back)
            std::reverse(found.begin(), found.end());
        return found;
    }

    // A pattern, or a text whose accented letters are compared without case.
    QString pattern = (flags & SearchRegex) ? text : QRegularExpression::escape(text);
    if (flags & SearchWholeWord)
        pattern = QStringLiteral("(?<!\\w)(?:%1)(?!\\w)").arg(pattern);
    QRegularExpression::PatternOptions options =
        QRegularExpression::MultilineOption | QRegularExpression::UseUnicodePropertiesOption;
    if (!(flags & SearchMatchCase))
        options |= QRegularExpression::CaseInsensitiveOption;
    const QRegularExpression re(pattern, options);
    if (!re.isValid())
        return found;
    // From the start of the first line to the end of the last, so that "^",
    // "$" and look-behinds see the text around the range.
    const long lineStart = m_ed->SendScintilla(
        Sci::SCI_POSITIONFROMLINE,
        static_cast<unsigned long>(m_ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(lo))));
    const long lineEnd = m_ed->SendScintilla(
        Sci::SCI_GETLINEENDPOSITION,
        static_cast<unsigned long>(m_ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(hi))));
    const char *range = reinterpret_cast<const char *>(m_ed->SendScintilla(
        Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(lineStart), lineEnd - lineStart));
    if (!range)
        return found;
    const QString hay = textOf(m_ed, range, lineEnd - lineStart);
    // The number of QChars between the line start and lo: matching begins at lo but can still see
    // the text before it.
    const qsizetype offset = textOf(m_ed, range, lo - lineStart).size();
    // Character offsets become byte positions walking forward once.
    qsizetype chars = 0;
    long bytes = lineStart;
    // Converts from the last converted offset onwards, so it must be called with non-decreasing
    // offsets, as match starts and ends come. In "éa", character offset 1 is lineStart + 2,
    // because "é" takes two UTF-8 bytes.
    auto bytePos = [&](qsizetype c) {
        bytes += m_ed->isUtf8() ? long(QStringView(hay).mid(chars, c - chars).toUtf8().size()) : long(c - chars);
        chars = c;
        return bytes;
    };
    QRegularExpressionMatchIterator it = re.globalMatch(hay, offset);
    while (it.hasNext()) {
        const QRegularExpressionMatch rm = it.next();
        Match m;
        m.start = bytePos(rm.capturedStart());
        m.end = bytePos(rm.capturedEnd());
        // Matches come in increasing order, so once one ends past hi no later one fits.
        if (m.end > hi)
            break;
        if (flags & SearchRegex)
            m.groups = rm.capturedTexts();
        found.append(m);
        // Backwards the last one counts: all are walked.
        if (!all && !back)
            break;
    }
    // Backwards without `all`, the last match before hi is the one nearest the start point.
    if (back && !all && found.size() > 1)
        found = {found.last()};
    return found;
}

QByteArray TextSearch::replacementFor(const QString &replacement, const Match &m, int flags) const
{
    if (!(flags & SearchRegex))
        return bytesOf(m_ed, replacement);
    QString out;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c != QLatin1Char('\\') || i + 1 == replacement.size()) {
            out += c;
            continue;
        }
        const QChar n = replacement.at(++i);
        // \0 to \9 insert capture groups (\0 is the whole match), and a missing group adds
        // nothing. \n, \r and \t give control characters, any other escaped character stands for
        // itself, and a trailing lone backslash is kept.
        if (n.isDigit())
            out += m.groups.value(n.digitValue());
        else if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else
            out += n;
    }
    return bytesOf(m_ed, out);
}

bool TextSearch::findNext(const QString &text, int flags)
{
    const bool back = flags & SearchBackwards;
    long selStart = 0;
    long selEnd = 0;
    selectionRange(m_ed, &selStart, &selEnd);
    long from = 0;
    long to = 0;
    if (flags & SearchSelection) {
        if (selStart == selEnd)
            return false;
        // Inside a selection, a backward search runs from its end to its start.
        from = back ? selEnd : selStart;
        to = back ? selStart : selEnd;
    } else if (flags & SearchWholeFile) {
        from = back ? docLength(m_ed) : 0;
        to = back ? 0 : docLength(m_ed);
    } else {
        // From the caret: past the current occurrence, so that searching
        // again moves on.
        from = back ? selStart : selEnd;
        to = back ? 0 : docLength(m_ed);
    }
    const QList<Match> found = matches(text, flags, from, to, false);
    if (found.isEmpty())
        return false;
    m_lastStart = found.first().start;
    m_lastEnd = found.first().end;
    // The found match becomes the selection and is scrolled into view.
    m_ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(m_lastStart), m_lastEnd);
    m_ed->SendScintilla(Sci::SCI_SCROLLCARET);
    return true;
}

bool TextSearch::replaceSelection(const QString &text, const QString &replacement, int flags)
{
    long selStart = 0;
    long selEnd = 0;
    selectionRange(m_ed, &selStart, &selEnd);
    if (selStart == selEnd)
        return false;
    // A selection that is an occurrence of the pattern gets the groups of
    // its own match; any other selection is simply replaced by the text.
    Match m;
    if (flags & SearchRegex) {
        const QList<Match> found = matches(text, flags, selStart, selEnd, false);
        // Only a match covering exactly the whole selection supplies its groups.
        if (!found.isEmpty() && found.first().start == selStart && found.first().end == selEnd)
            m = found.first();
    }
    const QByteArray with = m.start >= 0 ? replacementFor(replacement, m, flags) : bytesOf(m_ed, replacement);
    m_ed->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(selStart));
    m_ed->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(selEnd));
    // The caret goes after the inserted text, using the length the editor reports for it, with no
    // selection left.
    const long len = m_ed->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(with.size()),
                                         with.constData());
    m_lastStart = selStart;
    m_lastEnd = selStart + len;
    m_ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(m_lastEnd), m_lastEnd);
    return true;
}

int TextSearch::replaceAll(const QString &text, const QString &replacement, int flags)
{
    long selStart = 0;
    long selEnd = 0;
    selectionRange(m_ed, &selStart, &selEnd);
    long start = 0;
    long end = docLength(m_ed);
    // From the caret without the whole file, the range starts at the selection's start going
    // forward, or ends at its end going backward, so the occurrence at the caret is included.
    if (flags & SearchSelection) {
        start = selStart;
        end = selEnd;
        if (start == end)
            return 0;
    } else if (!(flags & SearchWholeFile)) {
        if (flags & SearchBackwards)
            end = selEnd;
        else
            start = selStart;
    }
    // Backwards is dropped: all matches are collected in document order for the forward replacing
    // loop.
    const QList<Match> found = matches(text, flags & ~SearchBackwards, start, end, true);
    if (found.isEmpty())
        return 0;
    // From the first to the last (the editor's line index is fastest when
    // edits move forward), each place moved by what the ones before changed.
    // The component reports each edit to assistive tools by counting the
    // characters from the document start; the run is made with those
    // reports held back.
    runQuietEdits(m_ed, [&] {
        m_ed->SendScintilla(Sci::SCI_BEGINUNDOACTION);
        long shift = 0;
        for (const Match &m : found) {
            const QByteArray with = replacementFor(replacement, m, flags);
            m_ed->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(m.start + shift));
            m_ed->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(m.end + shift));
            m_ed->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(with.size()), with.constData());
            m_lastStart = m.start + shift;
            m_lastEnd = m_lastStart + with.size();
            // For matches at 10–13 and 20–23 with a 5-byte replacement, shift becomes 2 after the
            // first, and the second is replaced at 22–25.
            shift += with.size() - (m.end - m.start);
        }
        m_ed->SendScintilla(Sci::SCI_ENDUNDOACTION);
    });
    // The number of occurrences replaced.
    return int(found.size());
}

int TextSearch::run(const QString &text, const QString &replacement, int flags)
{
    if (flags & SearchReplaceAll)
        return replaceAll(text, replacement, flags);
    // A single find reports 1 when found and 0 otherwise.
    return findNext(text, flags) ? 1 : 0;
}

GotoEntry parseGotoEntry(const QString &entry)
{
    GotoEntry g;
    const int blank = entry.indexOf(QLatin1Char(' '));
    // The blank is taken out only to check that both parts are numbers. "12 x" and "1 2 3" fail;
    // "12" is a line alone.
    const QString digits = blank < 0 ? entry : entry.left(blank) + entry.mid(blank + 1);
    bool ok = false;
    const int whole = digits.toInt(&ok);
    if (!ok)
        return g;
    g.valid = true;
    if (blank < 0) {
        g.line = whole;
        return g;
    }
    const QString linePart = entry.left(blank);
    const QString columnPart = entry.mid(blank + 1);
    g.line = linePart.isEmpty() ? 1 : linePart.toInt();
    g.column = columnPart.isEmpty() ? 1 : columnPart.toInt();
    return g;
}

long gotoPosition(QsciScintilla *ed, int line, int column)
{
    const long lines = ed->SendScintilla(Sci::SCI_GETLINECOUNT);
    // The 1-based line is clamped to the existing lines, so 0 or a negative number goes to the
    // first line and a large one to the last.
    const long l = qBound(0L, long(line) - 1, qMax(0L, lines - 1));
    const long lineStart = ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(l));
    const long lineEnd = ed->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(l));
    if (column <= 1)
        return lineStart;
    // Character by character, so that a column counts characters, not bytes.
    long pos = lineStart;
    // A column past the end of the line stops at the line end.
    for (int c = 1; c < column && pos < lineEnd; ++c)
        pos = ed->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
    return qMin(pos, lineEnd);
}

QString replaceQuestion(const QString &replacement)
{
    // A replacement longer than 50 characters is cut to 50 and followed by "...".
    const QString shown = replacement.size() > 50 ? replacement.left(50) + QStringLiteral("...") : replacement;
    return QString::fromUtf8("Csere a következőre: %1").arg(QLatin1Char('"') + shown + QLatin1Char('"'));
}

void pushToTop(QStringList &list, const QString &text, int limit)
{
    // Empty or already listed text leaves the list as it is, so an existing entry is not moved up.
    // A limit of 0 or less means no trimming.
    if (text.isEmpty() || list.contains(text))
        return;
    list.prepend(text);
    if (limit > 0)
        while (list.size() > limit)
            list.removeLast();
}

void appendNew(QStringList &list, const QString &text)
{
    // New, non-empty text is added at the end.
    if (!text.isEmpty() && !list.contains(text))
        list.append(text);
}

} // namespace kalamo
