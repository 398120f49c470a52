#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Turning code files into script files of the library: the defaults, the
// checks of the property table and the conversion of one file.

namespace kalamo {

// The ten columns of the property table, in order.
enum ConvertColumn {
    ConvName = 0,
    ConvCategory,
    ConvTitleEn,
    ConvVersion,
    ConvDate,
    ConvBrowsers,
    ConvSource,
    ConvDescEn,
    ConvTitleHu,
    ConvDescHu,
    ConvColumnCount
};
QStringList convertHeaders();
QList<int> convertColumnWidths();

// One row of the table: the texts of its ten columns.
using ConvertRow = QStringList;

// The value kept in a default check box's caption: label + " (=" + value + ")".
QString defaultValueOf(const QString &caption);
QString defaultCaption(const QString &label, const QString &value, bool required);

struct ConvertDefaults
{
    bool name = true;
    bool date = true;
    bool version = false;
    QString versionValue;
    bool browsers = false;
    QString browsersValue;
    bool source = false;
    QString sourceValue;
    bool category = false;
    QString categoryValue;
};
// The table rows the defaults give the files (names made unique: a, a_1, a_2).
QList<ConvertRow> defaultConvertRows(const QStringList &files, const ConvertDefaults &defaults);

// The checks of "Következő" on the table page: the first failure gives the
// row, the column and the message; row -1 when all is well.
struct ConvertCheck
{
    int row = -1;
    int column = 0;
    QString message;
    bool ok() const { return row < 0; }
};
ConvertCheck checkConvertRows(const QList<ConvertRow> &rows);

// Converts `source` into <folder>/<name>.cde with the row's values and the
// file's lines as code (its last line dropped when empty).  Counts as
// converted only when the source was read and the new file written; an
// existing target is never overwritten.
enum class ConvertResult { Converted, Unreadable, TargetExists, WriteFailed };
ConvertResult convertScriptFile(const QString &source, const QString &folder, const QString &type,
                                const ConvertRow &row);

} // namespace kalamo
