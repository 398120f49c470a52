#pragma once
#include "editing/table/tablemarkup.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kalamo {

class TableModel;

// The table file (.tbl): 17 comment lines, the ";:" start marker, the
// settings line and two lines per cell (its text with <BR> for the line
// breaks, then its cell format), column by column from the left and within
// a column row by row from the top.  Lines end with CR LF.
namespace TableFile {

// The 17 comment lines, the last one the start marker ";:".
const QStringList &commentLines();
// The settings line of `s`.
QString settingsLine(const TableSettings &s);
// The whole file as text.
QString text(const TableSettings &s, const TableModel &cells);
// Writes the file atomically (UTF-8); on failure the old file stays and
// *error says why.
bool write(const QString &path, const TableSettings &s, const TableModel &cells, QString *error = nullptr);

struct ReadResult
{
    bool marker = false;   // the ";:" line was found
    bool countsOk = false; // the row and column counts were usable; cells were read
    bool tooLarge = false; // the counts are numbers, but above the size limits
    qint64 rows = 0, cols = 0; // the counts as read (when numbers)
};
// Reads a table file's text into `s` (the settings the line names) and
// `cells` (sized by the counts, filled from the cell lines).  Setting keys
// match in any case; values keep the case they are written in.
ReadResult read(const QString &text, TableSettings *s, TableModel *cells);
// The bytes of a table file as text: UTF-8, or Windows-1250 for bytes that
// are not valid UTF-8.
QString decode(const QByteArray &bytes);

// The message for a settings line with unusable counts.
QString badCountsMessage();
// The message for what read() found (empty when the counts were usable).
QString countsMessage(const ReadResult &r);

} // namespace TableFile

// The spreadsheet export (.xls): a workbook of one sheet in the binary
// spreadsheet format (records of version 8 in a compound file).
namespace SpreadsheetFile {

// What the export had to leave out.
struct Loss
{
    bool textsCut = false;   // a cell text longer than a cell holds was cut
    bool columnsCut = false; // columns past kMaxColumns were left out
    bool any() const { return textsCut || columnsCut; }
};

// The longest cell text (in UTF-16 units) one cell record holds.
constexpr int kMaxTextChars = 4107;
// The columns a sheet holds.
constexpr int kMaxColumns = 256;

// The text of a cell written as a number, or nullopt for a text cell: an
// optional minus, digits without a leading zero and an optional fraction
// (point or comma) without a trailing zero, so a reader shows it back as typed.
std::optional<double> numberOf(const QString &text);

// The workbook stream: the global records (code page UTF-16, fonts, formats,
// the sheet's entry) and the sheet (one cell record per cell, column by
// column, empty cells included).
QByteArray workbookStream(const TableModel &cells, Loss *loss = nullptr);
// The file's bytes: the workbook stream in a compound file.
QByteArray bytes(const TableModel &cells, Loss *loss = nullptr);
bool write(const QString &path, const TableModel &cells, QString *error = nullptr, Loss *loss = nullptr);

} // namespace SpreadsheetFile

} // namespace kalamo
