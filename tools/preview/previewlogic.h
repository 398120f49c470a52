#pragma once
#include <QString>
#include <QStringList>

// Plain rules of the test view and the browser tabs: what a view shows, how
// its temporary file is named, how the table preview page is composed, tab
// captions, zoom levels and the enabling of the browser's context menu.

namespace kalamo {

// What the test view (or a run) shows of a document.
enum class PreviewSource {
    TempFile, // the editor's text, through a temporary file of the program's own
    OwnFile,  // the document's own saved file, as it is
    AskSave,  // ask the user to save first; the saved file then
    SaveFirst // save without asking; the saved file then
};

// `method`: the creation method (1 temporary file, 2 ask to save first, 3 save first).
PreviewSource previewSource(int method, bool modified, bool fileBacked);

// The extension of the temporary file (with its dot): the document's own, else
// by kind (".html" HTML, ".js" JavaScript, ".php" PHP, ".txt" any other).
QString previewExtension(const QString &documentPath, int kindCode);

// The stored temporary file name with its extension replaced ("tmp.html" and
// ".php" give "tmp.php"); an empty name counts as "tmp".
QString renamedTempFile(const QString &tempFile, const QString &extension);

// The pattern of the unique temporary file made from the stored name: the
// base name, "_", six random characters (the "XXXXXX" of QTemporaryFile), the
// extension.  So the user's own file of the stored name is never touched.
QString tempFilePattern(const QString &tempFile);

// The folder of the temporary file: the document's folder when it is saved and
// the folder exists, else <program dir>/Projects.
QString previewFolder(const QString &documentPath, bool fileBacked, const QString &programDir);

// The table preview page: the document's head (everything before "</HEAD>",
// not case-sensitive, found past the start) or a bare page, the table, the end.
QString composeTablePreview(const QString &documentText, bool withDocument, const QString &tableHtml);

// The caption of a browser tab from its location: from the first "." on, the
// text up to and including the first slash or backslash; then one trailing
// slash or backslash, a leading "http://" (or "http:\\") and a leading "www."
// dropped.  A location without "." stays whole.
QString tabCaption(const QString &location);

// The zoom level of a menu caption ("125%" gives 125); -1 when it is not a number.
int zoomLevel(const QString &caption);
QStringList zoomCaptions();

// What the browser's context menu knows when it opens.
struct BrowserMenuFacts
{
    bool browserTab = false; // a browser tab (not the test view of a document)
    bool busy = false;
    bool loaded = false;     // a document is there
    bool hasSource = false;  // the source pane holds text
    bool designMode = false;
    bool editingAllowed = true; // the document may be edited (post-editing enabled)
    bool elementSelected = false;
    bool sourceShown = false;
};

// The enabled and checked states of the context menu's items, by name.
struct BrowserMenuState
{
    bool all = true; // every item not named below
    bool stop = false;
    bool source = false;
    bool savePage = false;
    bool edit = false;    // checked state of "Szerkesztés"
    bool edits = false;   // the "Műveletek" submenu
    bool elementProperties = false;
    bool cutCopy = false;
    bool sourceChecked = false;
    QString exitCaption;
};
BrowserMenuState browserMenuState(const BrowserMenuFacts &f);

// The element inspector's rows: "TagName", "OuterHTML", "InnerText", "ID", "Title".
QStringList inspectorNames();
// Their values: the outer HTML on one line (each line break one blank), the
// inner text without one trailing blank, CR or LF and on one line.
QStringList inspectorValues(const QString &tagName, const QString &outerHtml, const QString &innerText,
                            const QString &id, const QString &title);

} // namespace kalamo
