#pragma once
// Editor settings that keep typing independent of the document size.
//
// The editor component reports every insertion and deletion, and every caret
// update, to assistive tools as character offsets, which it finds by counting
// the characters from the document start: in a 10 MB page each keystroke in
// the middle costs tens of milliseconds that way, whatever the highlighter does.

#include <functional>

class QsciScintilla;

namespace kalamo {

// Describes every editor to assistive tools as a plain editable widget instead
// of the component's text interface, which removes the counting on caret
// updates. Call once after the application object exists; later calls do nothing.
void installPlainEditorAccessibility();

// The same, but only for the editors marked with usePlainAccessibility(); the
// others keep the component's full text interface.  A later call of
// installPlainEditorAccessibility() extends it to every editor.
void installPlainAccessibilityForMarkedEditors();
// Marks an editor for the plain interface (drops an interface made before).
void usePlainAccessibility(QsciScintilla *editor);
bool usesPlainAccessibility(const QsciScintilla *editor);

// Limits the editor's modification events to the "before insert" and "before
// delete" ones (plus fold and marker changes), which removes the counting on
// insertions and deletions. The editor's textChanged() and linesChanged()
// signals stop; SCN_MODIFIED still arrives once for every change (just before
// it is made), so a change can be noticed there (e.g. with a queued call).
void limitModificationEvents(QsciScintilla *editor);

// Runs `edit`, a run of many changes (replace all, undo of such a run), with
// the modification events limited as above, then puts the editor's events
// back and announces the change once (textChanged(), and linesChanged() when
// the line count changed).
void runQuietEdits(QsciScintilla *editor, const std::function<void()> &edit);

// Reserves room for `extraBytes` more bytes after a document is loaded, so that
// typing does not make the editor copy the whole text into a larger buffer.
void reserveRoomForTyping(QsciScintilla *editor, int extraBytes = 1 << 20);

} // namespace kalamo
