#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The script library: one profile file per script, Scripts/<type>/<name>.cde,
// grouped by type (the sub-folders) and category.  Reading, writing, listing a
// type folder, the category filter, the description text and the save checks
// are plain functions here; the panels only show them.

namespace kalamo {

// One script file.
struct ScriptInfo
{
    QString source;     // info/a "Forrás"
    QString version;    // info/v
    QString browsers;   // info/t "Tesztelt böngészők"
    QString category;   // info/c "Kategória"
    QString date;       // info/m
    QString type;       // info/p (the type folder)
    QString titleEn;    // en/a: required, a file without it is no script
    QStringList descEn; // en/d0, d1, ...
    QString titleHu;    // hu/a
    QStringList descHu; // hu/d0, d1, ...
    QStringList code;   // code/l0, l1, ...
    QString name;       // the file name up to its first "."
    QString path;       // the file it was read from
};

// <program>/Scripts
QString scriptLibraryFolder();
// <program>/Scripts/<type>
QString scriptTypeFolder(const QString &type);
// <program>/Scripts/<type>/<name>.cde
QString scriptFilePath(const QString &type, const QString &name);
// The name a file is listed under: its file name up to the first ".".
QString scriptNameOf(const QString &fileName);
// The type folders of the library (sub-folders only, sorted without case);
// a linked folder that leads outside the library is not one.
QStringList scriptTypes();

// When the library is missing and the program directory holds the starter
// library (ScriptLibrary, laid out by the build), copies it to Scripts.
// True when Scripts exists afterwards.
bool ensureScriptLibrary();

// Reads a script file; none when it cannot be read.  A file whose English
// title is empty is read too (the caller decides: it is not a script).
std::optional<ScriptInfo> readScriptFile(const QString &path, QString *error = nullptr);
// The code lines of a script file (empty when it cannot be read).
QStringList readScriptCode(const QString &path);

// Writes the script file anew (nothing of an older version survives) in one
// atomic step, keys in the order info a v t c m p, en a d…, hu a d…, code l….
// A failed write leaves the old file and says why in *error.
bool writeScriptFile(const QString &path, const ScriptInfo &script, QString *error = nullptr);

// What the list loading of a type folder finds.
struct ScriptListing
{
    QList<ScriptInfo> scripts; // files with an English title, sorted by name
    QStringList foreign;       // full paths of every other file
};
ScriptListing loadScriptList(const QString &typeFolder);

// The category list: "Összes" first when withAll (only when there is a
// script with a category), then every distinct non-empty category in order.
QString allCategoriesText();
QStringList scriptCategories(const QList<ScriptInfo> &scripts, bool withAll);
// The visible list: scripts with a non-empty category; with a category other
// than "Összes" (or empty), only those of that category, ignoring case.
QList<ScriptInfo> filterScripts(const QList<ScriptInfo> &scripts, const QString &category);

// The description box of a clicked script.
QString scriptDescription(const ScriptInfo &script);

// The headers of the visible list's seven columns, their default widths and
// whether each is shown at start.
struct ScriptColumn
{
    QString header;
    int width;
    bool shown;
};
const QList<ScriptColumn> &scriptColumns();
// The column of the Hungarian title, which the list shows first.
constexpr int scriptHungarianTitleColumn = 5;
// The cell text of the visible list's column `column` for a script.
QString scriptColumnText(const ScriptInfo &script, int column);

// The checks of a save, in order; the first failure wins.
enum class ScriptField { None, Type, Category, Name, TitleEn, Code };
struct ScriptCheck
{
    ScriptField field = ScriptField::None;
    QString message;
    bool ok() const { return field == ScriptField::None; }
};
// The message of a field that needs a valid value.
QString requiredFieldMessage(const QString &label);
ScriptCheck checkScriptSave(const QString &type, const QString &category, const QString &name, const QString &titleEn,
                            const QString &code);

} // namespace kalamo
