#pragma once
// Editor content written as marked text: "|" stands for the caret, "{…}" for
// a selection (the caret at its end) and "\n" for the document's line break.
// The marks are never part of the text itself.
#include "core/doccodec.h"

#include <QByteArray>
#include <QString>

class QsciScintilla;

namespace kalamo::test {

// The bytes of one line break in the given style.
QByteArray eolBytes(DocEol eol);

// The document's bytes of a marked text: the marks left out, "\n" written as
// the line break of `eol`.
QByteArray docBytes(const QString &marked, DocEol eol);

// The byte position in the document of the first `mark` ("|", "{" or "}"),
// -1 when the text has none.
long markAt(const QString &marked, QChar mark, DocEol eol);

// A marked text's expected editor bytes: "\n" written as the line break of
// `eol`, the marks kept (to compare with markedBytes()).
QByteArray expectedBytes(const QString &marked, DocEol eol);

// `text` with "{" and "}" around `length` characters from character `from`.
QString withSelection(const QString &text, qsizetype from, qsizetype length);

// Puts the marked text into the editor (its exact bytes, the editor's
// line-end mode set to `eol`, undo history empty) and sets the caret or the
// selection; without a mark the caret stands at the end.
void loadMarked(QsciScintilla *ed, const QString &marked, DocEol eol = DocEol::CrLf);

// Sets only the caret or the selection of a marked text on the editor's
// current content, which stays as it is.  False (nothing set) when the
// content is not the marked text's.
bool placeMarks(QsciScintilla *ed, const QString &marked, DocEol eol = DocEol::CrLf);

// The editor's bytes with "|" at the caret, or "{…}" around the selection.
QByteArray markedBytes(const QsciScintilla *ed);
// The same as text (the editor holds UTF-8).
QString markedText(const QsciScintilla *ed);

} // namespace kalamo::test
