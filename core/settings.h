#pragma once
#include "core/optiontable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace kalamo {

class ProfileFile;

// A favourite file of the file browser panel: the path and the caret's
// character offset (as stored, after the first "|").
struct FavouriteFile
{
    QString file;
    QString caret;
    bool operator==(const FavouriteFile &) const = default;
};

// One attribute of the HTML highlighter's colour scheme (colour values:
// red in the low byte, then green, then blue; style bits bold 1, italic 2,
// underline 4, strike-out 8).
struct HighlightAttr
{
    int background = 0;
    int foreground = 0;
    int style = 0;
    bool operator==(const HighlightAttr &) const = default;
};

// Main window position and size.  A stored width of 0 means maximised: the
// window then gets width 750 and is shown maximised.
struct WindowGeometry
{
    int left = 15;
    int top = 15;
    int width = 750;
    int height = 550;
    bool maximised = false;
};

// The settings store: everything the program keeps in Data/config.ini.  All
// access to that file goes through here.  load() reads the file once into
// the fields, the option table and the program option bytes; save() writes
// the whole file anew in one atomic step (a failed write leaves the old file).
class Settings : public QObject
{
    Q_OBJECT
public:
    static Settings &instance();

    // Tells the program's parts that settings changed (the options dialog
    // saved, a tool panel stored its values): each follows what it uses.
    void announceChange() { emit changed(); }

    // ProgramDir::file("Data/config.ini").
    static QString configPath();

    // Resets every value to its default, then reads the configuration file.
    // A missing file leaves the defaults (first run).  False only when the
    // file exists but cannot be read (the defaults are used then too).
    bool load();
    bool configExisted() const { return m_existed; }
    // load() found the file but could not read it (or refused it: not a
    // regular file, too large): the defaults are in use and save() will not
    // write over the file.
    bool configUnreadable() const { return m_unreadable; }
    // What to tell the user then: the file, why it was not read, and that it
    // will not be overwritten (empty when the file was read).
    QString unreadableMessage() const;
    void resetToDefaults();

    // First run (no legacy record): option bytes 2, 4, 8, 14, 16 and 21 to 0,
    // 6 and 7 to 3, 19 to 1, and a 712 x 440 main window.  Byte 17 is the
    // caller's: 0 when the desktop registration failed.
    void applyFirstRun();

    // Writes the whole configuration file (refused when load() found the
    // file but could not read it, so its contents are not lost).  The caller first stores into the
    // fields what the windows hold (geometry, panel sizes, lists, option
    // byte 18 = the dialog host's active page, ...).  False when it could not be
    // written; the old file is then unchanged and lastError() tells why.
    bool save();
    QString lastError() const { return m_error; }
    // The cause of the last failed save in Hungarian (no space, read-only
    // file system, no permission, ...), when it is known.
    QString lastErrorReason() const { return m_errorReason; }
    // The line for the exit report when save() failed:
    // " - <program dir>Data/config.ini (A program beállításai)".
    static QString exitReportLine();

    // The options dialog's save: erase section Testers and write the test
    // programs list into the configuration file at once.
    bool saveTesters();

    OptionTable &options() { return m_options; }
    const OptionTable &options() const { return m_options; }

    // Program option bytes 1..30 (default 1).  Out-of-range numbers read 0
    // and are ignored when set.
    int option(int n) const { return n >= 1 && n <= 30 ? m_bytes[n] : 0; }
    void setOption(int n, int value)
    {
        if (n >= 1 && n <= 30)
            m_bytes[n] = value & 0xFF;
    }

    // --- Section Left ---
    int leftWidth = 200;
    int leftPage = 0;
    int leftFilter = 0;       // file manager filter (group index)
    bool leftPreView = false; // file preview switch
    bool leftStore = false;   // keep the file manager's folder fixed
    int leftPreViewSize = 0;  // height of the file preview area
    bool dynamicInsert = false; // Left/< : the check box check_dynamicinsert
    QStringList links;
    QStringList programs;
    QString leftPath; // file manager root; an existing folder, else the program directory
    std::array<bool, 5> leftPages{true, true, true, true, true};
    bool favPath = false;
    QList<FavouriteFile> favFiles;
    QStringList favFolders;
    int favFileHeight = 200;

    // --- Section Program ---
    QString picter = QStringLiteral(" ");
    QString spellLanguage; // Spell/Language; written to Program/Spell_Language and Spell/Language
    int fileCount = 15;    // maximum number of recent files (Reopen submenu tag)
    WindowGeometry window;

    // --- Lists ---
    QStringList testers;     // section Testers, F0, F1, ...
    QStringList recentFiles; // section Reopen, F0, F1, ...

    // --- Section Table ---
    int tableView = 0;
    int tableHSize = 185;
    int tableVSize = 222;
    int tablePage = 0;

    // --- Editor, highlighter, page editor, margin, spelling ---
    int editorBackground = 0; // Editor/BackGroundColor
    QList<HighlightAttr> htmlHighlight; // HightLighter_Html (empty: none stored)
    int pageEditWidth = 330;
    int pageEditHeight = 130;
    int marginDigits = 3; // Margin/D: digits of the line numbers (one default, 3)
    QString spellL;       // Spell/L: spelling language shown on the spelling command

    // Colour value of an HTML colour text (D_HtmlToColor; 0 when not one).
    static int htmlColourValue(const QString &text);

signals:
    void changed();

private:
    Settings();
    void readAll(const ProfileFile &cfg);
    void defineRows(const ProfileFile &cfg, std::initializer_list<int> rows);
    void writeAll(ProfileFile &cfg);

    OptionTable m_options;
    std::array<int, 31> m_bytes{};
    bool m_existed = false;
    bool m_unreadable = false;
    QString m_readError;
    QString m_error;
    QString m_errorReason;
};

} // namespace kalamo
