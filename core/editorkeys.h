#pragma once
// The editor's own key bindings give way to the program's shortcuts.

class QsciScintilla;

namespace kalamo {

class ActionTable;

// Removes every key binding of the editor that is also the shortcut of a
// command of the table, so that the key runs the command (the editor would
// otherwise take it first).  Keys the editor needs for typing stay its own.
void releaseActionKeys(QsciScintilla *ed, const ActionTable &actions);

} // namespace kalamo
