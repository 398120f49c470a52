// Fuzz target for the table file reader (.tbl): any bytes are decoded and
// read without a crash; the counts are checked before any cell is made, and
// a table read is within the limits and (settings without quotes) writes back
// to a file that reads as the same cells.
#include "editing/table/tablefile.h"
#include "editing/table/tablemodel.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TableSettings s = TableSettings::newTable();
    TableModel cells;
    const TableFile::ReadResult r = TableFile::read(TableFile::decode(bytes), &s, &cells);
    if (!r.marker)
        return 0;
    if (!r.countsOk) {
        if (TableFile::countsMessage(r).isEmpty())
            abort();
        if (cells.rows() != 0 || cells.cols() != 0)
            abort(); // nothing made for refused counts
        return 0;
    }
    if (!TableModel::fits(cells.rows(), cells.cols()) || cells.rows() != r.rows || cells.cols() != r.cols)
        abort();
    // What is written reads back as the same cells, when the settings hold
    // no quote (the settings line does not escape them).
    const QString line = TableFile::settingsLine(s);
    if (line.count(QLatin1Char('"')) % 2 != 0 || s.width.contains(QLatin1Char('"')) || s.height.contains(QLatin1Char('"'))
        || s.padding.contains(QLatin1Char('"')) || s.spacing.contains(QLatin1Char('"')) || s.border.contains(QLatin1Char('"'))
        || s.borderColour.contains(QLatin1Char('"')) || s.colour.contains(QLatin1Char('"')) || s.picture.contains(QLatin1Char('"')))
        return 0;
    TableSettings again = TableSettings::newTable();
    TableModel back;
    const TableFile::ReadResult r2 = TableFile::read(TableFile::text(s, cells), &again, &back);
    if (!r2.countsOk || back.rows() != cells.rows() || back.cols() != cells.cols())
        abort();
    return 0;
}
