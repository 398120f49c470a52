#pragma once
#include <QString>

class QsciScintilla;

// Positions in the editor's text.
//
// The program's rules count positions in characters: every character is one
// (accented letters and characters outside the Basic Multilingual Plane
// included) and a CR LF pair is two, as are the line breaks of templates.
// The editor holds UTF-8 and addresses its text by byte.  Every conversion
// between the two goes through these functions.

namespace kalamo {

// Byte position of the character index `charIndex` (clamped to the text).
long bytePosOfChar(const QsciScintilla *ed, long charIndex);
// Character index of the byte position `bytePos` (clamped to the text).
long charIndexOfByte(const QsciScintilla *ed, long bytePos);
// The byte position `delta` characters away from `bytePos`, clamped to the
// start and the end of the text.
long moveByChars(const QsciScintilla *ed, long bytePos, long delta);
// Number of characters in the editor's text.
long editorCharCount(const QsciScintilla *ed);
// Number of characters in `text` as the editor would count them once inserted.
long textCharCount(const QString &text);

// The character at byte position `bytePos` (a null QChar at the end of the
// text; characters outside the BMP give their high surrogate).
QChar charAtByte(const QsciScintilla *ed, long bytePos);
// The text between two byte positions.
QString textBetween(const QsciScintilla *ed, long from, long to);

} // namespace kalamo
