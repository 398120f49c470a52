#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kalamo {

// One table of a word-processor document: rows of cells; a cell that cannot
// be read (a merged cell) is nothing.
struct ImportedTable
{
    QList<QList<std::optional<QString>>> rows;
    int columnCount() const;
    int unreadableCount() const;
};

// Reading the tables of word-processor documents.
namespace DocxImport {

// The tables of a .docx file (word/document.xml), top-level tables only, in
// document order.  A cell's paragraphs are joined by CR LF.  Nothing, with
// *error set (Hungarian), when the file is not such a document or a table is
// above the limits of tablelimits.h (checked before its cells are made);
// *detail then gets the XML reader's own words for the log, when it had any.
std::optional<QList<ImportedTable>> readTables(const QString &path, QString *error = nullptr,
                                               QString *detail = nullptr);
// The same from the text of word/document.xml.
std::optional<QList<ImportedTable>> tablesOfXml(const QByteArray &xml, QString *error = nullptr,
                                                QString *detail = nullptr);

// The converter that turns other word-processor formats (.doc) into .docx:
// the program and its arguments for `source` with the output in `outDir`.
QString converterProgram();
QStringList converterArguments(const QString &source, const QString &outDir, const QString &profileDir);
// Converts `source` into a .docx in `outDir` (a private folder) with a time
// limit; the path of the result, or nothing with *error set.  *notInstalled
// tells that no converter was found.
std::optional<QString> convertToDocx(const QString &source, const QString &outDir, bool *notInstalled,
                                     QString *error = nullptr, int timeLimitMs = 120000);

} // namespace DocxImport

} // namespace kalamo
