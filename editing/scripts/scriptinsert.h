#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// How a library script goes into a document: the packed form and the
// automatic placement of its <head> and <body> parts.  Positions are
// character indexes of the QString texts.

namespace kalamo {

// The packed form: a line holding "//" or "<!--" is followed by a line
// break, any other line that is neither empty nor a single blank by one
// blank; empty lines and single blanks disappear.
QString packScript(const QStringList &lines, const QString &lineBreak = QStringLiteral("\r\n"));

// One insertion into the document as it stands after the ones before it.
struct ScriptInsertion
{
    int position = 0;
    QString text;
};

struct ScriptPlacement
{
    QList<ScriptInsertion> insertions;
    int caret = 0; // the caret afterwards
};

// The automatic placement of `code` into `document` with the caret at
// `caret`.  The text between the code's <head> and </head> goes just before
// the document's </head>; the text between <body> and </body> goes to the
// caret when the caret stands inside the document's body, otherwise just
// before its </body>.  Each part loses the line break right after its
// opening tag and right before its closing tag and gets `lineBreak` after it.
// A part the document has no place for goes to the caret; code without
// either part goes to the caret whole.
ScriptPlacement placeScriptParts(const QString &document, int caret, const QString &code,
                                 const QString &lineBreak = QStringLiteral("\r\n"));

// The placement applied: the new document and the new caret.
struct PlacedScript
{
    QString document;
    int caret = 0;
};
PlacedScript placeScript(const QString &document, int caret, const QString &code,
                         const QString &lineBreak = QStringLiteral("\r\n"));

} // namespace kalamo
