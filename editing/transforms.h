#pragma once
// Text transforms of the selection: Hungarian case, URL encoding, comments,
// line ends and accent conversion.  Plain functions; the commands that apply
// them to an editor are in transformcommands.cpp.
#include "core/doccodec.h"

#include <QString>

namespace kalamo {

// Upper and lower case: the letters a-z and the nine Hungarian accented
// pairs (í é á ű ő ú ö ü ó); every other character keeps its case.
QString hungarianUpper(const QString &text);
QString hungarianLower(const QString &text);
// The text with its first character in upper case by the same rule.
QString Capital(const QString &text);

// URL encoding in the bytes of the document's encoding: A-Z, a-z and
// "@*-._" stay, a blank becomes "+", every other byte "%" and two lower-case
// hexadecimal digits.  A character the encoding cannot hold is written in
// UTF-8.
QString urlEncode(const QString &text, DocEncoding enc);
// URL decoding: "+" a blank, "%%" one "%", "%hh" the byte hh of the
// document's encoding.  At a "%" without two hexadecimal digits decoding
// stops; the rest of the text is kept as it is.  Escapes of control
// characters other than tab, line feed and carriage return stay undecoded,
// and so do bytes that do not form characters of the encoding.
QString urlDecode(const QString &text, DocEncoding enc);

// The comment markers of a highlighter: "<!--" "-->" for HTML (0) and XML
// (5), "/*" "*/" for every other.
struct CommentMarkers
{
    QString open;
    QString close;
};
CommentMarkers commentMarkers(int highlighterIndex);
// The comment around `text`; `back` gets the caret's distance from the end
// (before the closing marker for an empty text, else 0).
QString commentMarkup(const QString &text, int highlighterIndex, int *back);

// The line-ends panel's work on the selected lines.
struct LineEndsRequest
{
    enum Extend { NoExtension, WithText, WithNumber, WithLetter };
    Extend extend = NoExtension;
    bool cut = false;      // "Kivágás (db)"
    int cutCount = 1;
    bool atEnd = false;    // "Sor végén"; else "Sor elején"
    QString text;          // the visible text box
    bool appendText = false; // "A megadott szöveg hozzáfűzésével" (after numbers and letters)
    int offset = 0;
};
// The lines joined with CR LF (no line break after the last).
QString applyLineEnds(const QString &selection, const LineEndsRequest &r);

// Accent conversion with the accent table (the nine lower-case letters,
// then the nine capitals), case-sensitive, letters to entities or back.
QString convertAccents(const QString &text, bool toEntities);

} // namespace kalamo
