#pragma once
// Reads a spreadsheet file with a standard reader (Debian's python3-xlrd) and
// hands back what it saw: the sheets, and per cell its kind and value.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace kalamo::test {

struct SheetCell
{
    QString kind; // "text", "number", "empty" (xlrd's cell types)
    QString text; // the text, or the number written with QString::number
};

struct SpreadsheetRead
{
    QString error; // what the reader said when it refused the file
    QStringList sheets;
    QList<QList<SheetCell>> cells; // the first sheet, rows of columns
    int rows() const { return int(cells.size()); }
    int cols() const { return cells.isEmpty() ? 0 : int(cells.first().size()); }
};

inline SpreadsheetRead readSpreadsheet(const QString &path)
{
    static const char script[] = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sh = book.sheet_by_index(0)
kinds = {xlrd.XL_CELL_TEXT: 'text', xlrd.XL_CELL_NUMBER: 'number', xlrd.XL_CELL_EMPTY: 'empty'}
rows = [[[kinds.get(c.ctype, str(c.ctype)), c.value] for c in sh.row(r)] for r in range(sh.nrows)]
json.dump({'sheets': book.sheet_names(), 'rows': rows}, sys.stdout)
)";
    SpreadsheetRead out;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        out.error = QString::fromUtf8(p.readAllStandardError());
        if (out.error.isEmpty())
            out.error = QStringLiteral("the reader did not finish");
        return out;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const QJsonValue &s : o.value(QStringLiteral("sheets")).toArray())
        out.sheets << s.toString();
    for (const QJsonValue &row : o.value(QStringLiteral("rows")).toArray()) {
        QList<SheetCell> cells;
        for (const QJsonValue &c : row.toArray()) {
            const QJsonArray pair = c.toArray();
            const QJsonValue v = pair.at(1);
            cells.append({pair.at(0).toString(), v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString()});
        }
        out.cells.append(cells);
    }
    return out;
}

} // namespace kalamo::test
