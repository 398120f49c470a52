#pragma once
// The size limits of a table, for every reader (table files, word-processor
// documents) and the table builder: checked before any cell is made, since a
// few bytes of a file may declare any number of them.
#include <QString>

namespace kalamo::TableLimits {

// The most rows, and the most columns, of a table.
constexpr int kMaxSize = 10000;
// The most cells of a table in all.
constexpr int kMaxCells = 250000;
// The most cells of all the tables of one document read together.
constexpr qint64 kMaxCellsInAll = 1000000;

// Whether a table of that size is allowed (counted without overflow).
inline bool fits(qint64 rows, qint64 cols)
{
    return rows >= 0 && cols >= 0 && rows <= kMaxSize && cols <= kMaxSize && rows * cols <= kMaxCells;
}

// The Hungarian message for a table above the limits.
inline QString tooLargeMessage(qint64 rows, qint64 cols)
{
    return QStringLiteral("A táblázat túl nagy (%1 sor és %2 oszlop), ezért nem töltöttem be.\r\n\r\n"
                          "Egy táblázatnak legfeljebb %3 sora és %3 oszlopa, összesen legfeljebb %4 cellája lehet.")
        .arg(rows)
        .arg(cols)
        .arg(kMaxSize)
        .arg(kMaxCells);
}

} // namespace kalamo::TableLimits
