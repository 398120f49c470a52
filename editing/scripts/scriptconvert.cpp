/*
 * Builds the rows of the script conversion table, checks them and writes one library script file
 * per row. defaultConvertRows fills rows from the default check boxes. checkConvertRows reports
 * the first bad cell. convertScriptFile maps one row's columns onto a ScriptInfo that
 * writeScriptFile saves. Headers, widths and row indexes all follow the ConvertColumn order
 * position by position.
 */
#include "editing/scripts/scriptconvert.h"

#include "core/doccodec.h"
#include "core/docfile.h"
#include "editing/scripts/scriptlibrary.h"
#include "varnel/varnel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace kalamo {

QStringList convertHeaders()
{
    // The asterisks mark the three columns that checkConvertRows requires.
    return {QStringLiteral("Állomány*"), QStringLiteral("Kategória*"),          QStringLiteral("Cím (en)*"),
            QStringLiteral("Verzió"),    QStringLiteral("Módosítva"),           QStringLiteral("Tesztelt böngészők"),
            QStringLiteral("Forrás"),    QStringLiteral("Bővebb leírás (en)"), QStringLiteral("Cím (hu)"),
            QStringLiteral("Bővebb leírás (hu)")};
}

QList<int> convertColumnWidths()
{
    return {150, 150, 250, 40, 125, 150, 150, 250, 250, 250};
}

QString defaultValueOf(const QString &caption)
{
    // The value runs from the first "=" to the last ")" after it: "Verzió (=1.0) *" gives "1.0".
    // With no ")" after "=", the rest of the caption is returned; with no "=", an empty string.
    const int eq = caption.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    const int close = caption.lastIndexOf(QLatin1Char(')'));
    return close > eq ? caption.mid(eq + 1, close - eq - 1) : caption.mid(eq + 1);
}

QString defaultCaption(const QString &label, const QString &value, bool required)
{
    return label + QStringLiteral(" (=") + value + QLatin1Char(')') + (required ? QStringLiteral(" *") : QString());
}

namespace {
QString fileDate(const QString &path)
{
    // The last-modified time is formatted in the Hungarian short format whatever the system locale
    // is.
    return QLocale(QLocale::Hungarian, QLocale::Hungary).toString(QFileInfo(path).lastModified(), QLocale::ShortFormat);
}
} // namespace

QList<ConvertRow> defaultConvertRows(const QStringList &files, const ConvertDefaults &d)
{
    QList<ConvertRow> rows;
    QStringList names;
    for (const QString &file : files) {
        // Each row starts with all ten columns empty, so indexing by column stays in range.
        ConvertRow row(ConvColumnCount);
        if (d.name) {
            const QString base = scriptNameOf(QFileInfo(file).fileName());
            QString name = base;
            // Suffixes start at _1 and rise until unused among earlier rows: a.js, a.html and
            // a.css give a, a_1 and a_2.
            for (int n = 1; names.contains(name); ++n)
                name = base + QLatin1Char('_') + QString::number(n);
            row[ConvName] = name;
        }
        // The final, suffixed name is recorded, so a later file named a_1.js becomes a_1_1.
        names << row[ConvName];
        if (d.date)
            row[ConvDate] = fileDate(file);
        if (d.version)
            row[ConvVersion] = d.versionValue;
        if (d.browsers)
            row[ConvBrowsers] = d.browsersValue;
        if (d.source)
            row[ConvSource] = d.sourceValue;
        if (d.category)
            row[ConvCategory] = d.categoryValue;
        rows << row;
    }
    return rows;
}

ConvertCheck checkConvertRows(const QList<ConvertRow> &rows)
{
    const QStringList headers = convertHeaders();
    // Checks go column by column, so an empty name in the last row is reported before an empty
    // category in the first.
    for (int col : {ConvName, ConvCategory, ConvTitleEn}) {
        for (int r = 0; r < rows.size(); ++r) {
            if (rows[r].value(col).isEmpty())
                return {r, col, requiredFieldMessage(headers[col])};
        }
    }
    // A duplicate is reported at the later row; the comparison is case-sensitive.
    for (int r = 1; r < rows.size(); ++r) {
        for (int earlier = 0; earlier < r; ++earlier) {
            if (rows[r].value(ConvName) == rows[earlier].value(ConvName))
                return {r, ConvName,
                        QStringLiteral("Az adatnak egyedinek kell lennie, tehát nem veheti fel több elem ugyanezt az "
                                       "értéket.")};
        }
    }
    for (int r = 0; r < rows.size(); ++r) {
        const QString name = rows[r].value(ConvName);
        // A name with a dot would be listed under another name.
        if (!D_ErvenyesFajlNev(name.toUtf8().constData()) || name.contains(QLatin1Char('.')))
            return {r, ConvName, requiredFieldMessage(headers[ConvName])};
    }
    return {};
}

ConvertResult convertScriptFile(const QString &source, const QString &folder, const QString &type,
                                const ConvertRow &row)
{
    QByteArray bytes;
    // An unreadable source stops the conversion before the target is examined.
    if (!readWholeFile(source, &bytes))
        return ConvertResult::Unreadable;
    // The source in the encoding it declares or shows, as documents are read.
    QString text = QString::fromUtf8(decodeDocument(bytes).editorBytes);
    // CRLF is turned into "\n" first and a lone CR after it, so each break yields exactly one
    // "\n". A trailing break leaves an empty last element, which is dropped.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString target = QDir(folder).filePath(row.value(ConvName) + QStringLiteral(".cde"));
    // An existing target is reported rather than overwritten.
    if (QFileInfo::exists(target))
        return ConvertResult::TargetExists;
    ScriptInfo s;
    s.source = row.value(ConvSource);
    s.version = row.value(ConvVersion);
    s.browsers = row.value(ConvBrowsers);
    s.category = row.value(ConvCategory);
    s.date = row.value(ConvDate);
    s.type = type;
    s.titleEn = row.value(ConvTitleEn);
    // An empty description becomes no lines rather than one empty line.
    s.descEn = row.value(ConvDescEn).isEmpty() ? QStringList() : row.value(ConvDescEn).split(QLatin1Char('\n'));
    s.titleHu = row.value(ConvTitleHu);
    s.descHu = row.value(ConvDescHu).isEmpty() ? QStringList() : row.value(ConvDescHu).split(QLatin1Char('\n'));
    s.code = lines;
    return writeScriptFile(target, s) ? ConvertResult::Converted : ConvertResult::WriteFailed;
}

} // namespace kalamo
