#pragma once
#include <QString>
// Document kinds and highlighters: the one mapping between them.

namespace kalamo {

// The kind code of a document (travels with its editor).
enum KindCode : int {
    KindNone = 0, // a file of no known type
    KindHtml = 10000,
    KindJavaScript = 12000,
    KindPhp = 13000,
    KindCss = 14000,
    KindJava = 15000,
    KindXml = 16000,
    KindOther = 17000,
};

// The highlighter index (the highlighter menu's tag).
enum HighlighterIndex : int {
    HighlightHtml = 0,
    HighlightJavaScript = 1,
    HighlightPhp = 2,
    HighlightCss = 3,
    HighlightJava = 4,
    HighlightXml = 5,
    HighlightText = 6
};

// Outside 0..6: HTML.
int normalisedHighlighterIndex(int index);
// The highlighter of a kind code: a code of no language (0, 17000, unknown)
// gets no highlighting ("TEXT").
int highlighterForKind(int kindCode);
// The kind code a highlighter gives its document (index normalised first).
int kindForHighlighter(int index);
// Kind code by the file's type (D_Tipus): HTML, JavaScript, PHP, CSS, XML, Java, else other.
int kindFromFileType(const QString &path);

} // namespace kalamo
