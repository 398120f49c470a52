#pragma once
#include <QByteArray>
#include <QChar>
#include <QString>

namespace kalamo {

// The text a new document of a creation kind starts with: the template
// Patterns/<kind>.ptr when present, else the built-in skeleton (CR LF lines).
// Only a regular template of at most FileLimit::List bytes is read; anything
// else in its place gives the built-in skeleton and the reason in `refused`.
QByteArray newDocumentText(QChar kind, QString *refused = nullptr);
QByteArray builtInSkeleton(QChar kind);

// For a new HTML document: inserts a line holding one blank before the
// second-to-last line and returns the caret's byte offset just after that
// blank (inside the body), whatever the line-end style.  -1 when the text has
// a single line (nothing inserted).
qsizetype placeHtmlCaret(QByteArray &text);

} // namespace kalamo
