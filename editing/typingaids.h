#pragma once
#include "editing/abbrev.h"

#include <QString>

#include <functional>

class QKeyEvent;
class QsciScintilla;

// The editing rules behind the typing aids, on any source editor.

namespace kalamo {

// Automatic expansion after a key was released: the word at the caret is
// looked up when `key` is a character key (code 48 or above), the list is
// not empty and expansion is on; with a delimiter the word must follow it
// directly on a non-empty line; without one, a word typed directly after
// "<" or "</" is a tag name and stays.  The word (and the delimiter) are replaced
// by the expansion, with `selection` at the first cursor mark and the caret
// there.  True when it expanded.
bool autoExpandAtCaret(QsciScintilla *ed, int key, const AbbreviationList &list, bool enabled,
                       const QString &delimiter, const QString &selection = QString());

// Ctrl+W: expands the keyword that ends at the caret (the run back to a
// blank, a control character or one of "()[]."); the lines after the first
// are indented to the keyword's column and the caret goes to the last cursor
// mark.  One undoable step.  True when it expanded.
bool expandOnRequest(QsciScintilla *ed, const AbbreviationList &list);

// Which key combination selects and post-edits.
enum class HotKeyChoice {
    Numeric5,  // "A numerikus 5-ös": the keypad 5 (NumLock off) with any modifiers
    ShiftCtrl5 // "Shift+Ctrl+5": that key with Shift
};
// True when `e` is the select-and-post-edit key.  On X11 the keypad 5 with
// NumLock off arrives as Key_Clear, and with Shift it may arrive as the
// keypad digit 5 with Shift.
bool isHotKey(const QKeyEvent *e, HotKeyChoice choice);

// Selects the longest run around the caret of characters for which the
// word-character test holds (never across a line break).
void selectZaroWord(QsciScintilla *ed, bool blanksCount);
// The same with another word-character test.
void selectWordWhere(QsciScintilla *ed, const std::function<bool(QChar)> &isWordChar);
// The cell editor's word characters: ASCII letters, digits and "{".
bool isCellWordChar(QChar c);

enum class CtrlHotKeyResult {
    Nothing,        // no "<" or ">" left of the caret on its line
    BetweenTags,    // the text between a ">" and a "<" was selected
    ContinueOnWord  // the caret was put after the left delimiter
};
// The Ctrl variant of the hot key (no selection, non-empty line).
CtrlHotKeyResult ctrlHotKeySelect(QsciScintilla *ed);

// The place where the text typed for the insert list begins: the "<" just
// before the caret's run of non-blank characters, else the start of that run.
long completionStart(QsciScintilla *ed);

// Moves to the next tab index, after the last one the first.
inline int nextTabIndex(int current, int count)
{
    return count <= 0 ? -1 : (current + 1) % count;
}

} // namespace kalamo
