#pragma once
#include <QByteArray>
#include <QString>

class QsciScintilla;

// Writing a document with its syntax colouring as a stand-alone RTF or HTML
// file, from the editor's style runs and style colours.

namespace kalamo {

// One run of text in one style: a byte range of the editor's text.
struct StyledRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    int style = 0;
};

// The editor's text split into runs of equal style (styling is completed
// first); `text` gets the editor's text the runs index into.
QList<StyledRun> styledRuns(QsciScintilla *ed, QByteArray *text);

// A complete RTF document (Windows-1250 code page declared, characters
// outside ASCII as \u escapes); `title` becomes the document title.
QByteArray exportRtf(QsciScintilla *ed, const QString &title);
// A complete UTF-8 HTML page with one class per style, the editor's
// background and `title` as the page title.
QByteArray exportHtml(QsciScintilla *ed, const QString &title);

class DocEditor;
// The export commands: asks for the file (with the overwrite question),
// writes the coloured document as HTML or RTF and offers to show the result.
// False when cancelled or failed.
bool exportDocument(DocEditor *ed, bool html, const QString &title);

} // namespace kalamo
