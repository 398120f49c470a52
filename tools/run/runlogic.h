#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Plain rules of running pages in other programs: the run menu model, the
// "run in all" plan, finding installed browsers, the default browser, and
// the argument lists every start uses.

namespace kalamo {

using FileExists = std::function<bool(const QString &)>;

// Display name of a program: the file name up to its first ".", first letter
// upper-case.
QString programDisplayName(const QString &path);

struct RunMenuEntry
{
    QString caption;
    QString path;
    QString shortcut; // "F6".."F8" for the entries at positions 0..2, else empty
    bool exists = false;
};

struct RunMenuModel
{
    QList<RunMenuEntry> entries;
    QStringList logLines; // one event-log line for every missing program
};

// The test programs' entries of the run menus: entries shorter than 3
// characters are skipped (and so is their key); every other entry is listed.
RunMenuModel runMenuModel(const QStringList &testers, const FileExists &exists);

struct RunAllPlan
{
    QStringList programs; // in list order, after the associated program
    QStringList missing;
};

// "Megnyitás az összesben": the associated program runs first, so a listed
// default browser is skipped; missing programs are collected.
RunAllPlan runAllPlan(const QStringList &testers, const QString &defaultBrowser, const FileExists &exists);

// The browsers looked for, by executable name.
QStringList knownBrowserNames();
// The folders looked in: PATH (`pathVariable`) and the standard application folders.
QStringList browserSearchFolders(const QString &pathVariable);
// Installed browsers found in `folders` (first hit of each name, no path twice).
QStringList findBrowsers(const QStringList &folders);

// The program of a desktop entry's text: the first word of its Exec line,
// found through `folders` when it is not a path.  Empty when there is none.
QString programOfDesktopEntry(const QByteArray &entry, const QStringList &folders);
// The default web browser: `xdg-settings get default-web-browser` names a
// desktop entry, looked up in the applications folders of the data folders.
QString defaultBrowser();

// The program of a desktop entry named by its id ("firefox.desktop"), looked
// up in the applications folders of the data folders; empty when there is none.
QString programOfDesktopId(const QString &id);

// What the desktop says about the program of a file type.
enum class Association {
    Unknown, // no way to ask (the desktop's tools are not there)
    None,    // no program is set for the type, or the one set is not installed
    Found    // an installed program is set
};
// Asks `xdg-mime query default <mimeType>`.
Association desktopAssociation(const QString &mimeType);
// The file type of what a run hands over: a page's MIME type by its name, or
// the scheme handler of a web address ("x-scheme-handler/http").
QString runTargetType(const QString &target);

// How "run in the associated program" (F5) tries to open a page: through the
// desktop first unless the desktop is known to have no program for its type;
// then, should that fail, in the first of `programs` that starts (the test
// programs that exist, then the browsers installed).  Empty programs and no
// desktop: nothing can open it.
struct OpenPlan
{
    bool desktop = false;
    QStringList programs;
};
OpenPlan associatedOpenPlan(Association association, const QStringList &testers, const QStringList &installed);

// The box shown when nothing could open `target`: which browser to install or
// what to set in the options.
QString noBrowserMessage(const QString &target);

// The argument list of a start: the user's switches split as a command line
// is split (quotes group, nothing expands), then the target as one argument.
QStringList runArguments(const QString &switches, const QString &target);

// Starts `program` with `arguments` in `folder` without a shell and without
// waiting; with an empty program the file `arguments.first()` is opened by its
// associated program.  False when nothing could be started.
bool ExecuteFile(const QString &program, const QStringList &arguments, const QString &folder = QString());
// The terminal program: x-terminal-emulator, else a known terminal on the
// search path; empty when there is none.
QString terminalProgram();

} // namespace kalamo

namespace kalamo {

// The helpful programs' list shows a program by its file name up to the first ".".
QString helpfulProgramName(const QString &path);

// What the parameterised start of a helpful program does.  The selected text
// of the editor naming an existing file (relative to `folder`) starts the
// program at once with that file; otherwise the switches are asked for, the
// box offering the selected text, else a path from the clipboard that names an
// existing file or folder (relative to `folder` when inside it), else nothing.
struct ParamStart
{
    bool startNow = false;
    QString file;        // startNow: the file passed as one argument
    QString proposal;    // the input box's default text
};
ParamStart parameterisedStart(const QString &selected, const QString &clipboard, const QString &folder,
                              const FileExists &exists);

} // namespace kalamo
