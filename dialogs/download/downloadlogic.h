#pragma once
// The download centre's rules as plain code: the component list the update
// service sends, the entries, sizes and details shown for it, the local
// archive names, the addresses and the lines of the update script.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kalamo {

// One component offered by the update service: six text columns.
//   0 the archive to fetch, relative to <site>/download/update/
//   1 its size in bytes (decimal text)
//   2 its date ("Módosítva"), 3 its version ("Verzió")
//   4 its place in the program folder with "/" separators ("Hely"): a file or
//     folder whose existence means "installed"
//   5 name and description joined by "&"
enum ComponentColumn : int {
    CompFile = 0,
    CompSize = 1,
    CompDate = 2,
    CompVersion = 3,
    CompPlace = 4,
    CompText = 5,
    CompColumnCount = 6,
};
using ComponentRow = QStringList;

// The list text: line breaks are removed, the first and the last character
// skipped; "|" ends a field, "||" a record; the empty record after the last
// "||" is dropped.  Every row is padded to the six columns.
QList<ComponentRow> parseComponentList(const QString &text);
// Whether the list offers anything: row 0 has a size column.
bool hasComponents(const QList<ComponentRow> &rows);

// The name (before the first "&" of column 5), or "Általános
// programfrissítés" when there is none.
QString componentName(const ComponentRow &row);
// The description (after the first "&"; all of column 5 without "&";
// "Nem érhető el részletesebb leírás." when empty).
QString componentDescription(const ComponentRow &row);
// The component's place exists below the program folder (an unsafe place
// never counts as installed).
bool componentInstalled(const ComponentRow &row, const QString &programDir);
// "<name> [Frissítés]" or "<name> [Új szolgáltatás]".
QString componentEntryText(const ComponentRow &row, bool installed);
// The size of a row in bytes; -1 when column 1 is not a number.
qint64 componentSize(const ComponentRow &row);
// The sum of the checked rows' sizes (sizes that are not numbers add nothing).
qint64 componentTotal(const QList<ComponentRow> &rows, const QList<bool> &checked);
// The details of a row as the list page shows them.
QString componentDetails(const ComponentRow &row);
// The size button's caption: the total grouped by thousands + "b"; empty for 0.
QString totalCaption(qint64 total);

// A path from the service that may be used below a folder: relative, not
// empty, without ".." components, backslashes, control characters or quotes.
bool isSafeRelativePath(const QString &path);
// Rows whose archive (column 0) or place (column 4) is unsafe are skipped.
bool isRowUsable(const ComponentRow &row);

// The archive's name in the centre's private folder: the place's file name
// with its extension replaced by the row number and ".zip" ("dict/x.dll" in
// row 2 gives "x2.zip", "Scripts" in row 3 "Scripts3.zip"), so rows never
// share an archive.
QString localArchiveName(const ComponentRow &row, int rowNumber);

// The update service may be reached over https; http only on this machine
// (a loopback address), as a local test service is.
bool isAllowedServiceAddress(const QUrl &site);
// <site>/update.php?prog=1&comp=<kind>&ny=<language>&ver=<version>
QUrl componentListUrl(const QString &site, int kind, const QString &language, const QString &version);
// <site>/download/update/<file>; its signature is the same address + ".sig".
QUrl componentFileUrl(const QString &site, const QString &file);
QUrl signatureUrl(const QUrl &fileUrl);

// The four update-script lines of an archive entry ending in "_" (a file
// replaced at the next start): the label is the entry with "/", "\" and "."
// turned into "_"; the path is the program folder + the entry without its
// last character.
QStringList replaceLaterLines(const QString &entry, const QString &programDir);
// The whole script around the entries' lines: "@Echo OFF", the remark,
// the lines, the restart hand-over and "@Echo ON".  No lines give none.
QStringList updateScript(const QStringList &entryLines, const QString &programDir);

// The texts of the centre.
QString welcomeText(const QString &componentName);
QString resultText(bool restartPending);
// The warning about the restart (also the question of "Mégse" on the last page).
QString restartWarning();

} // namespace kalamo
