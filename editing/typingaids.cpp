/*
 * Editing rules applied to a Scintilla editor through its messages: abbreviation expansion while
 * typing or on request, word and tag-content selection for the hot keys, and finding where
 * completion text begins. Positions are byte offsets into the editor's text. The small wrappers
 * step by whole characters with before and after, and QString indexes are turned back into bytes
 * where a line is searched as text. Both expansions end in replaceRange, which makes the change a
 * single undoable step and then places the caret.
 */
#include "editing/typingaids.h"

#include "editing/charpos.h"
#include "editing/insertion.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>

namespace kalamo {

namespace {
using Sci = QsciScintillaBase;

long caretPos(const QsciScintilla *ed)
{
    return ed->SendScintilla(Sci::SCI_GETCURRENTPOS);
}

long lineOf(const QsciScintilla *ed, long pos)
{
    return ed->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
}

long lineStart(const QsciScintilla *ed, long line)
{
    return ed->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

long lineEnd(const QsciScintilla *ed, long line)
{
    return ed->SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

long before(const QsciScintilla *ed, long pos)
{
    return ed->SendScintilla(Sci::SCI_POSITIONBEFORE, static_cast<unsigned long>(pos));
}

long after(const QsciScintilla *ed, long pos)
{
    return ed->SendScintilla(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(pos));
}

int eolMode(const QsciScintilla *ed)
{
    return int(ed->SendScintilla(Sci::SCI_GETEOLMODE));
}

// Replaces [from, to) by `text` as one undoable step; the caret goes `back`
// characters before the end of the new text.
void replaceRange(QsciScintilla *ed, long from, long to, const QString &text, long back)
{
    const QByteArray utf8 = text.toUtf8();
    ed->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    ed->SendScintilla(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    ed->SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(utf8.size()), utf8.constData());
    ed->SendScintilla(Sci::SCI_ENDUNDOACTION);
    // end is in bytes, the UTF-8 length of the new text past from. The caret is then moved back by
    // characters, not bytes, so a mark that follows accented text lands in the right place.
    const long end = from + utf8.size();
    ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(moveByChars(ed, end, -back)));
}
// True when the word at `start` is the name of a tag being typed by hand:
// it follows "<" or "</" directly.  Such a word is the person's own markup,
// never a keyword to expand.
bool startsTagName(const QsciScintilla *ed, long start)
{
    if (start <= 0)
        return false;
    // For '</div' the character before the word is '/', so one more step back finds '<'. The prev
    // > 0 test keeps that extra step inside the text.
    long prev = before(ed, start);
    QChar c = charAtByte(ed, prev);
    if (c == QLatin1Char('/') && prev > 0) {
        prev = before(ed, prev);
        c = charAtByte(ed, prev);
    }
    return c == QLatin1Char('<');
}
} // namespace

bool autoExpandAtCaret(QsciScintilla *ed, int key, const AbbreviationList &list, bool enabled,
                       const QString &delimiter, const QString &selection)
{
    // Blank, Enter, Backspace, arrows, Delete and the other control keys never expand.
    if (key < 48 || key >= Qt::Key_Escape || list.isEmpty() || list.first().keyword.isEmpty() || !enabled)
        return false;
    if (ed->isReadOnly())
        return false;
    const long pos = caretPos(ed);
    // The last argument 1 limits the bounds to word characters, so the word may continue past the
    // caret on either side.
    const long start = ed->SendScintilla(Sci::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos), 1L);
    const long end = ed->SendScintilla(Sci::SCI_WORDENDPOSITION, static_cast<unsigned long>(pos), 1L);
    if (end <= start)
        return false;
    // Only the first character of the delimiter counts.
    const QString delim = delimiter.left(1);
    long from = start;
    if (delim.isEmpty() && startsTagName(ed, start))
        return false;
    if (!delim.isEmpty()) {
        const long line = lineOf(ed, pos);
        const long ls = lineStart(ed, line);
        // The word must not start the line, because the delimiter has to sit before it on the same
        // line.
        if (lineEnd(ed, line) <= ls || start <= ls)
            return false;
        // from steps back one character so that the delimiter is replaced together with the word.
        from = before(ed, start);
        if (textBetween(ed, from, start) != delim)
            return false;
    }
    const Abbreviation *a = findAbbreviation(list, textBetween(ed, start, end));
    if (!a)
        return false;
    int mark = -1;
    const QString text = expansionText(*a, true, &mark);
    const int mode = eolMode(ed);
    QString result;
    long back = 0;
    if (mark >= 0) {
        // The two halves are adapted separately because changing the line breaks can change the
        // length, which would shift the mark index.
        const QString tail = adaptLineEnds(text.mid(mark), mode, nullptr);
        result = adaptLineEnds(text.left(mark), mode, nullptr) + selection + tail;
        // The result is head, selection, tail; going back over the selection and the tail leaves
        // the caret at the mark, before the inserted selection. Without a mark the selection comes
        // first and the caret ends after the expansion.
        back = textCharCount(selection) + textCharCount(tail);
    } else {
        result = selection + adaptLineEnds(text, mode, nullptr);
    }
    replaceRange(ed, from, end, result, back);
    return true;
}

bool expandOnRequest(QsciScintilla *ed, const AbbreviationList &list)
{
    if (ed->isReadOnly())
        return false;
    const long pos = caretPos(ed);
    long start = pos;
    while (start > 0) {
        const long prev = before(ed, start);
        const QChar c = charAtByte(ed, prev);
        // Scanning stops at a blank, a control character or one of '()[].'; if nothing lies before
        // the caret there is no keyword.
        if (c.unicode() <= 32 || QStringLiteral("()[].").contains(c))
            break;
        start = prev;
    }
    if (start == pos)
        return false;
    const Abbreviation *a = findAbbreviation(list, textBetween(ed, start, pos));
    if (!a)
        return false;
    // Indentation up to the keyword's column, with tabs when the editor uses them.
    const long column = ed->SendScintilla(Sci::SCI_GETCOLUMN, static_cast<unsigned long>(start));
    QString indent;
    if (ed->SendScintilla(Sci::SCI_GETUSETABS)) {
        // qMax keeps a zero tab width from dividing by zero. For example, column 10 with width 4
        // gives two tabs and two spaces.
        const long width = qMax(1L, ed->SendScintilla(Sci::SCI_GETTABWIDTH));
        indent = QString(int(column / width), QLatin1Char('\t')) + QString(int(column % width), QLatin1Char(' '));
    } else {
        indent = QString(int(column), QLatin1Char(' '));
    }
    const QString br = lineBreakOf(eolMode(ed));
    QString text;
    // The first line already starts at the keyword's column, so only the later lines get the break
    // and the indent.
    for (int i = 0; i < a->lines.size(); ++i)
        text += (i ? br + indent : QString()) + a->lines.at(i);
    long back = 0;
    // Only the last '|' is treated as the cursor mark and removed; any earlier '|' stays as text.
    // back counts the characters after it.
    const qsizetype mark = text.lastIndexOf(QLatin1Char('|'));
    if (mark >= 0) {
        text.remove(mark, 1);
        back = textCharCount(text.mid(mark));
    }
    replaceRange(ed, start, pos, text, back);
    return true;
}

bool isHotKey(const QKeyEvent *e, HotKeyChoice choice)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    // Keypad 5 with Shift is treated as the same key as Key_Clear.
    const bool clear = e->key() == Qt::Key_Clear
        || (e->key() == Qt::Key_5 && (m & Qt::KeypadModifier) && (m & Qt::ShiftModifier));
    if (!clear)
        return false;
    if (choice == HotKeyChoice::Numeric5)
        return true;
    // For the Shift+Ctrl+5 choice, Shift must be held and Alt must not; Ctrl is not tested here.
    return (m & Qt::ShiftModifier) && !(m & Qt::AltModifier);
}

void selectZaroWord(QsciScintilla *ed, bool blanksCount)
{
    selectWordWhere(ed, [blanksCount](QChar c) { return InsertionCore::zaro(c, blanksCount); });
}

bool isCellWordChar(QChar c)
{
    // Lower-casing first lets one range test cover both cases; a non-ASCII letter falls outside
    // the ranges.
    const QChar l = c.toLower();
    return (l >= QLatin1Char('a') && l <= QLatin1Char('z')) || (l >= QLatin1Char('0') && l <= QLatin1Char('9'))
        || l == QLatin1Char('{');
}

void selectWordWhere(QsciScintilla *ed, const std::function<bool(QChar)> &isWordChar)
{
    const long pos = caretPos(ed);
    const long line = lineOf(ed, pos);
    const long ls = lineStart(ed, line);
    const long le = lineEnd(ed, line);
    long start = pos;
    // Both scans stay within the caret's line. When neither neighbour is a word character, the
    // selection is empty at the caret.
    while (start > ls) {
        const long prev = before(ed, start);
        if (!isWordChar(charAtByte(ed, prev)))
            break;
        start = prev;
    }
    long end = pos;
    while (end < le && isWordChar(charAtByte(ed, end)))
        end = after(ed, end);
    ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(start), end);
}

CtrlHotKeyResult ctrlHotKeySelect(QsciScintilla *ed)
{
    const long pos = caretPos(ed);
    const long line = lineOf(ed, pos);
    const long ls = lineStart(ed, line);
    const QString text = textBetween(ed, ls, lineEnd(ed, line));
    // col counts UTF-16 units, the same units used to index text. bytePos turns such an index back
    // into a byte position from the UTF-8 length of the prefix.
    const int col = int(textBetween(ed, ls, pos).size());
    auto bytePos = [&](int k) { return ls + long(text.left(k).toUtf8().size()); };
    int left = -1;
    // The search to the left includes the character at the caret; on an empty line the starting
    // index is -1 and nothing is found. For example, in '<b>text</b>' with col 5, the '>' at 2 and
    // then the '<' at 7 are found, so 'text' is selected.
    for (int i = qMin(col, int(text.size()) - 1); i >= 0; --i)
        if (text.at(i) == QLatin1Char('<') || text.at(i) == QLatin1Char('>')) {
            left = i;
            break;
        }
    if (left < 0)
        return CtrlHotKeyResult::Nothing;
    const QChar wanted = text.at(left) == QLatin1Char('<') ? QLatin1Char('>') : QLatin1Char('<');
    const int right = text.indexOf(wanted, col);
    if (text.at(left) == QLatin1Char('>') && right >= 0) {
        ed->SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(bytePos(left + 1)), bytePos(right));
        return CtrlHotKeyResult::BetweenTags;
    }
    // Reached after a '<', or after a '>' with no '<' to its right: the caret goes just past that
    // delimiter so the caller can go on with the word.
    ed->SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(bytePos(left + 1)));
    return CtrlHotKeyResult::ContinueOnWord;
}

long completionStart(QsciScintilla *ed)
{
    const long pos = caretPos(ed);
    const long ls = lineStart(ed, lineOf(ed, pos));
    long start = pos;
    while (start > ls) {
        const long prev = before(ed, start);
        const QChar c = charAtByte(ed, prev);
        // A '<' met before any blank or '>' belongs to the typed text and is returned as its
        // start; the scan never passes the start of the line.
        if (c == QLatin1Char('<'))
            return prev;
        if (c.unicode() <= 32 || c == QLatin1Char('>'))
            break;
        start = prev;
    }
    return start;
}

} // namespace kalamo
