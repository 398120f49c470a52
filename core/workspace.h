#pragma once
// Workspaces: a named snapshot of the working state (the open documents with
// their carets and bookmarks, the browser tabs, the toolbar layout, the
// active tab, and what the tools keep) in one profile file of the program
// directory's Spaces folder.  "lstspc0" is the start-up workspace, written at
// every exit and read at start-up when the start mode is 0.
//
// The workspace code itself writes and reads the tabs (File1, File2, ...),
// the toolbars (Tool<k>) and the active tab (Active).  Every other section
// belongs to the part of the program that owns the state: it registers a
// WorkspaceSection with its place in the file, and is handed the file to
// write its keys into, or to read them from, together with the flags.
#include "core/profilefile.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace kalamo {

// What a save writes and a load restores (the eight options of the save panel).
struct WorkspaceFlags
{
    bool carets = true;      // cursor positions
    bool bookmarks = true;
    bool searched = true;    // searched and replaced texts, go-to places
    bool toolbars = true;
    bool visited = true;     // visited addresses
    bool colours = true;     // custom colours
    bool activeTab = true;
    bool windowState = true; // the left panel and the tools' windows
};

// How a load treats lists it brings: with `keep` on, the loaded texts are
// added to what is there; off, they replace it.
struct WorkspaceLoad
{
    WorkspaceFlags flags;
    bool keep = false;
};

// The order of the sections in the file.  Files come first, then in this order.
enum class WorkspaceSlot : int {
    Search = 10,     // Search, Goto (the find window)
    Toolbars = 20,   // Tool<k>
    Active = 30,
    WebAddress = 40, // the address history
    Left = 50,       // the left panel
    NewHtml = 60,    // New_Html (the new-page wizard)
    Colors = 70,     // the custom colours
    Help = 80,
    Script = 90,
    ClipBoard = 100,
    Spell = 110,
    Browser = 120,
};

// One section (or a few) owned by a part of the program.
struct WorkspaceSection
{
    WorkspaceSlot slot;
    // Writes its keys; the flags say which are wanted.
    std::function<void(ProfileFile &file, const WorkspaceFlags &flags)> write;
    // Reads them back; missing values take their defaults.
    std::function<void(const ProfileFile &file, const WorkspaceLoad &load)> read;
};

// The sections registered by the parts of the program, in file order.
class WorkspaceSections
{
public:
    // Returns an id for removal (a part that goes away takes its section with it).
    int add(const WorkspaceSection &s);
    void remove(int id);
    // Sorted by slot, in registration order within a slot.
    QList<WorkspaceSection> inOrder() const;

private:
    QMap<int, WorkspaceSection> m_sections;
    int m_next = 1;
};

// One tab as the writer sees it.
struct WorkspaceTab
{
    enum Kind { Document, Browser, Other };
    Kind kind = Other;
    QString caption;
    // Document: the file (empty for an untitled one), whether it is on disk.
    QString path;
    bool fileBacked = false;
    bool fileExists = false;
    qint64 caret = 0;       // character offset (CR LF counts two)
    int highlighter = 0;
    // Bookmark n -> (column, line), both counted from 1; only the ones that are set.
    QMap<int, QPoint> bookmarks;
    // Browser: its location and whether it is still loading.
    QString location;
    bool busy = false;
};

// One File section as read.
struct WorkspaceFileEntry
{
    QString path;     // a document's file; empty for a browser tab
    QString address;  // a browser tab's text (after the "|")
    bool browser = false;
    qint64 caret = 0;
    int highlighter = 6;
    QMap<int, QPoint> bookmarks;
};

// A toolbar's place.
struct ToolbarPlace
{
    int number = 0;
    // "TBDockFent", "TBDockBal", "TBDockJobb", "TBDockLent"; empty: floating.
    QString dock;
    int position = 0;
    // The row on the dock (0 first); written as R when not 0.
    int row = 0;
    QPoint floatingAt;
    bool floating = false;
    bool visible = true;
};

// The dock names and the top dock's.
inline constexpr char kDockTop[] = "TBDockFent";
inline constexpr char kDockLeft[] = "TBDockBal";
inline constexpr char kDockRight[] = "TBDockJobb";
inline constexpr char kDockBottom[] = "TBDockLent";

// The start-up workspace's file name, and the number of highlighters (0..6).
inline constexpr char kStartupSpace[] = "lstspc0";
constexpr int kHighlighterCount = 7;

// What the workspace writer writes of the window's own state.
struct WorkspaceSnapshot
{
    QList<WorkspaceTab> tabs;
    QList<ToolbarPlace> toolbars; // numbered above 0, in component order
    int active = 0;
};

// What a load brings of the window's own state.
struct WorkspaceContent
{
    QList<WorkspaceFileEntry> files;
    QMap<int, ToolbarPlace> toolbars; // by number; only with the toolbars flag
    bool hasToolbars = false;
    int active = 0;
};

// Whether a tab's caption marks one of the fixed help and check tabs, which
// are never saved.
bool isFixedTabCaption(const QString &caption);

// Fills `file` (emptied first) with the window's state and the registered
// sections, in the file's order.
void writeWorkspace(ProfileFile &file, const WorkspaceSnapshot &s, const WorkspaceFlags &flags,
                    const WorkspaceSections &sections);
// Reads the window's state; the registered sections read theirs.
// `highlighterCount` bounds the High values (out of range: the last one).
WorkspaceContent readWorkspace(const ProfileFile &file, const WorkspaceLoad &load,
                               const WorkspaceSections &sections, int highlighterCount = kHighlighterCount);

// A floating toolbar of `size` at `pos` pulled back onto the screen.
QPoint clampToScreen(QPoint pos, QSize size, const QRect &screen);

// Lists brought by a load: with `keep`, the loaded texts not yet there are
// added after the present ones; without it they replace them.  Loaded lists
// that are empty leave the present ones unchanged.
QStringList mergeLoadedList(const QStringList &present, const QStringList &loaded, bool keep);

// The WebAddress section for the keeper of the address history: written
// with the visited-addresses flag and only when the history holds at least
// two addresses (A0, A1, ...); read up to the first empty value, the loaded
// addresses handed to `add` (which adds those not there yet).
WorkspaceSection webAddressSection(std::function<QStringList()> history,
                                   std::function<void(const QStringList &loaded)> add);

// The tabs a workspace file holds, as its contents box lists them: the N
// values of File1, File2, ... up to the first empty one, a leading "|" removed.
QStringList workspaceContents(const ProfileFile &file);

// What "open only the current" does with one line of the contents box: an
// absolute path is a file (opened when it exists, reported when not); a
// text with "://" is a web address, and so is one without ":" and "\"
// ("http://" put before it), opened in a browser tab; anything else (a path
// of another system) is reported as not found.
struct ContentsLineTarget
{
    enum Kind { None, File, MissingFile, Address };
    Kind kind = None;
    QString target;
};
ContentsLineTarget contentsLineTarget(const QString &line);

// The working folder of "Munkakönyvtár megnyitása": the folder of the
// document's file (`document` empty for an untitled one), else `projects`;
// a non-empty selection (`selection`, its backslashes read as "/") names the
// place instead.  The text is cut after its last "/".
QString workingFolder(const QString &document, const QString &selection, const QString &projects);

// Where workspaces live, and the names.
class WorkspaceStore
{
public:
    // `folder`: the Spaces folder (without trailing "/").
    explicit WorkspaceStore(const QString &folder) : m_folder(folder) {}
    QString folder() const { return m_folder; }
    // The file of a name ("x" -> "<folder>/x.spc"; a name with an extension is kept).
    QString fileOf(const QString &name) const;
    // The start-up workspace's display name: "<Indítási munkakörnyezet>".
    static QString startupDisplayName();
    // The names of the workspace files, "lstspc0" first when it exists, the
    // others sorted without case.
    QStringList names() const;

    enum class SaveResult { Saved, InvalidName, ReservedName, Kept, NoFolder, WriteFailed };
    // Checks a name typed in the save panel: the start-up display name means
    // "lstspc0"; "lstspc0" itself only while the start-up workspace is the
    // one being saved; no "." and a valid file name.  `name` and `oldName`
    // come back normalised.
    static SaveResult checkName(QString &name, QString &oldName);
    // Writes `content` as the workspace `name`.  The new file is written
    // whole (atomically) first; only after that has succeeded does the file
    // of `oldName` go, when it names another workspace.  `confirmOverwrite`
    // is asked when another workspace of that name exists; false keeps it.
    SaveResult save(QString name, QString oldName, ProfileFile &content,
                    const std::function<bool(const QString &file)> &confirmOverwrite,
                    QString *error = nullptr) const;
    // The file of a list entry of the load panel: the start-up display name
    // stands for "lstspc0"; any other entry is a name.
    QString fileOfEntry(const QString &entry) const;
    // The name a list entry loads ("lstspc0" for the display name).
    static QString nameOfEntry(const QString &entry);
    // Deletes the workspace file of a list entry; the start-up entry names
    // no file and is never deleted.  False when nothing was deleted.
    bool removeEntry(const QString &entry) const;

private:
    QString m_folder;
};

} // namespace kalamo
