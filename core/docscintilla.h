#pragma once
#include "core/doccodec.h"

#include <QByteArray>
#include <QString>

class QsciScintilla;

// Moving document bytes in and out of the source editor without Qt string
// conversions, which would lose invalid bytes and NULs.

namespace kalamo {

// Replaces the editor's content with `utf8` exactly (UTF-8 mode, no line-end
// conversion), empties the undo history, marks the text unmodified, puts the
// caret at the start and sets the editor's line-end mode to `eol`.
void putIntoEditor(QsciScintilla *ed, const QByteArray &utf8, DocEol eol);
// The same for a decoded document; a document that is not exact is made
// read-only.
void putIntoEditor(QsciScintilla *ed, const DocBytes &doc);

// Puts the caret and the view at the start of the text.  Unlike moving the
// caret there with scrolling, this lays out no line: the first line of a
// freshly loaded text is laid out once, when it is first drawn with its
// highlighting (which matters when that line is megabytes long).
void caretToStart(QsciScintilla *ed);

// The editor's whole content as the editor holds it (UTF-8 bytes, exact).
QByteArray editorContent(const QsciScintilla *ed);

// The style of the line ends the editor inserts (Enter, new lines).
void setEditorEol(QsciScintilla *ed, DocEol eol);

// Decodes `raw`, puts it into the editor and checks that the editor gives
// back exactly what it was given and that this encodes back to `raw`.  When
// any step fails the editor is read-only and the result's `exact` is false
// with the Hungarian reason in `problem`; the caller shows it.
DocBytes loadDocumentIntoEditor(QsciScintilla *ed, const QByteArray &raw,
                                DocEol fallbackEol = DocEol::CrLf);

// Encodes the editor's content in `fmt` and writes it atomically to `path`.
// Fails without touching the file when the text cannot be stored in the
// document's encoding or the write fails; `error` gets the message.
bool saveEditorDocument(const QsciScintilla *ed, const DocFormat &fmt, const QString &path,
                        QString *error = nullptr);

} // namespace kalamo
