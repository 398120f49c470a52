#pragma once
#include <QList>
#include <QString>

namespace kalamo {

// The program's help pages: one plain HTML page per help topic number,
// `<n>.html`, in the folder Data/help of the program directory (installed
// from data/help).  Every command that opens help sets the topic number
// (TfBeker::helpPage) and shows this page.  Code names the topics, never
// their numbers; the numbers are the page files' names.
enum HelpTopic : int {
    HelpGeneral = 0,            // the contents and the general page (F1 in the main window)
    HelpElementDialogs = 1,     // element insert dialogs; also the number before any dialog set one
    HelpPageWizards = 3,        // new page, frame page and download list wizards
    HelpNewWebSite = 7,         // "Új webhely készítése"
    HelpDocumentProperties = 9, // "A dokumentum tulajdonságai"
    HelpClipboard = 10,         // the clipboard manager
    HelpFileTemplates = 11,     // "Egyéb sablontípus"
    HelpWorkspaces = 12,        // saving and loading workspaces
    HelpDownloadCentre = 13,    // "Letöltőközpont"
    HelpFind = 14,              // find and replace
    HelpGoto = 15,              // go to a line
    HelpTextHandling = 21,      // "Szöveg elejének és végének kezelése" and the text commands
    HelpScriptLibrary = 22,     // writing and saving scripts
    HelpScriptInsert = 23,      // browsing and inserting scripts
    HelpScriptConvert = 26,     // "Forráskódok szabványosítása"
    HelpLinkCheck = 28,         // the link checker and its result panel
    HelpSpelling = 29,          // "Szóellenőrzés"
    HelpBrowserTab = 32,        // a browser tab
    HelpFtp = 33,               // the FTP window
    HelpOptions = 34,           // "Programbeállítások"
    HelpMainWindow = 40,        // the main window, its menus and toolbars
    HelpEditor = 41,            // the document editor and its typing aids
    HelpTestView = 42,          // test view, live view, running in other programs
    HelpLeftPanel = 43,         // the left panel: folders, files, favourites, helpful programs
    HelpFileManager = 44,       // the two-pane file manager
    HelpColourPicker = 45,      // "Színlopás a monitorról"
    HelpTable = 46,             // the table builder
    HelpCodeTemplates = 47,     // "Kódsablonok"
    HelpShortcuts = 48,         // the keyboard shortcuts
    HelpHelpMenu = 49,          // the Súgó menu: help window, tips, look-ups, feedback
};

// Every topic the program can open, in the order of the contents page.
const QList<int> &allHelpTopics();

QString helpTopicFolder();
QString helpTopicPath(int topic);
// The page exists as a readable file.
bool helpTopicExists(int topic);

} // namespace kalamo
