/*
 * Reads the tables of a .docx document, and turns other word-processor files into .docx through an
 * external converter. readTables opens the archive with libzip, reads word/document.xml whole when
 * its size is known and within 64 MiB, and passes the bytes to tablesOfXml. tablesOfXml walks the
 * XML once with a stream reader, keeping the current table, row and cell text in local variables.
 * It checks each row and column count against TableLimits before adding the cells that count
 * stands for. Merged cells become empty optionals, one per column they span.
 */
#include "editing/table/docximport.h"

#include "editing/table/tablelimits.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <limits>

namespace kalamo {

// Rows may differ in length, so the widest row counts: rows of 2 and 3 cells give 3, and no rows
// give 0.
int ImportedTable::columnCount() const
{
    int n = 0;
    for (const auto &row : rows)
        n = qMax(n, int(row.size()));
    return n;
}

// Merged cells are stored as nullopt, so a cell spanning 3 columns adds 3 here.
int ImportedTable::unreadableCount() const
{
    int n = 0;
    for (const auto &row : rows)
        for (const auto &cell : row)
            n += cell ? 0 : 1;
    return n;
}

namespace DocxImport {

namespace {
// Upper bound on the uncompressed size of word/document.xml, which is read whole into memory.
constexpr zip_uint64_t kMaxDocumentXml = 64ull * 1024 * 1024;

// Compares only the local name, so any prefix or namespace is ignored: w:tbl matches "tbl".
bool isW(const QXmlStreamReader &x, const char *name)
{
    return x.name() == QLatin1String(name);
}
} // namespace

std::optional<QList<ImportedTable>> tablesOfXml(const QByteArray &xml, QString *error, QString *detail)
{
    // Every count is checked before the cells it stands for are made: a
    // span or a row may claim any number of columns in a few bytes.
    auto tooLarge = [error](qint64 rows, qint64 cols) -> std::optional<QList<ImportedTable>> {
        if (error)
            *error = TableLimits::tooLargeMessage(rows, cols);
        return std::nullopt;
    };
    // Counts the cells of all tables read so far, against kMaxCellsInAll.
    qint64 cellsInAll = 0;
    qint64 widest = 0; // the most columns of a row of the current table
    QList<ImportedTable> tables;
    QXmlStreamReader x(xml);
    // Only elements at depth 1 build rows; deeper ones only add text to the open outer cell.
    int depth = 0; // table nesting
    ImportedTable table;
    QList<std::optional<QString>> row;
    QStringList paragraphs;
    QString paragraph;
    bool inCell = false, merged = false, inText = false;
    int span = 1;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (isW(x, "tbl")) {
                ++depth;
                if (depth == 1) {
                    table = ImportedTable();
                    widest = 0;
                }
            } else if (depth != 1) {
                // Text of nested tables belongs to the outer cell.
                if (inCell && isW(x, "t"))
                    inText = true;
                else if (inCell && isW(x, "p") && !paragraph.isEmpty()) {
                    // Here a nested paragraph begins: pending text is closed first, so nested
                    // paragraphs stay on separate lines. Outside any table inCell is false and
                    // nothing happens.
                    paragraphs << paragraph;
                    paragraph.clear();
                }
            } else if (isW(x, "tr")) {
                row.clear();
            } else if (isW(x, "tc")) {
                inCell = true;
                merged = false;
                span = 1;
                paragraphs.clear();
                paragraph.clear();
            } else if (inCell && isW(x, "gridSpan")) {
                // The attribute is looked up by its qualified name, prefix included.
                const QStringView value = x.attributes().value(QLatin1String("w:val"));
                bool number = false;
                // toLongLong fails on values too large for qint64.
                qint64 claimed = value.toLongLong(&number);
                // Digits beyond any integer claim more than any limit.
                if (!number && !value.isEmpty()
                    && std::all_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); }))
                    claimed = std::numeric_limits<qint64>::max() / 2;
                // The halved maximum keeps row.size() + claimed from overflowing. Example: with 3
                // cells in the row and a claim of kMaxSize, 3 + kMaxSize is above the limit.
                if (claimed > TableLimits::kMaxSize || row.size() + claimed > TableLimits::kMaxSize)
                    return tooLarge(table.rows.size() + 1, qMax<qint64>(claimed, row.size() + claimed));
                // An unparsable or non-positive value gives span 1, and the cell stays unmerged.
                span = int(qMax<qint64>(1, claimed));
                if (span > 1)
                    merged = true;
            } else if (inCell && (isW(x, "vMerge") || isW(x, "hMerge"))) {
                // Unlike gridSpan this keeps span at 1, so the cell yields one nullopt.
                merged = true;
            } else if (inCell && isW(x, "t")) {
                inText = true;
            } else if (inCell && (isW(x, "br") || isW(x, "cr"))) {
                // Breaks inside a paragraph use the same CR LF that joins paragraphs.
                paragraph += QStringLiteral("\r\n");
            } else if (inCell && isW(x, "tab")) {
                paragraph += QLatin1Char('\t');
            }
        } else if (x.isCharacters() && inText) {
            paragraph += x.text();
        } else if (x.isEndElement()) {
            if (isW(x, "t")) {
                inText = false;
            } else if (isW(x, "tbl")) {
                // Only the outermost table is stored; closing a nested one just lowers depth.
                if (depth == 1)
                    tables << table;
                --depth;
            } else if (depth != 1) {
                // Skips the p, tc and tr ends of nested tables and of text outside tables, so they
                // cannot close the outer cell or row.
                continue;
            } else if (isW(x, "p") && inCell) {
                // Empty paragraphs are kept too, so they show as empty lines in the cell.
                paragraphs << paragraph;
                paragraph.clear();
            } else if (isW(x, "tc")) {
                // Flushes text left open, such as the last nested paragraph.
                if (!paragraph.isEmpty())
                    paragraphs << paragraph;
                inCell = false;
                // The row's width once this cell is added.
                const qint64 width = row.size() + (merged ? span : 1);
                if (width > TableLimits::kMaxSize)
                    return tooLarge(table.rows.size() + 1, width);
                // Checks the whole table, its rows times its widest row, and the cells of all
                // tables before the row grows.
                if (!TableLimits::fits(table.rows.size() + 1, qMax(widest, width))
                    || cellsInAll + (merged ? span : 1) > TableLimits::kMaxCellsInAll)
                    return tooLarge(table.rows.size() + 1, qMax(widest, width));
                cellsInAll += merged ? span : 1;
                if (merged) {
                    // A span of 2 appends two nullopts, so later cells keep their columns.
                    for (int i = 0; i < span; ++i)
                        row << std::nullopt;
                } else {
                    // Paragraphs "a" and "b" become "a\r\nb".
                    row << paragraphs.join(QStringLiteral("\r\n"));
                }
            } else if (isW(x, "tr")) {
                // Checks the finished row's width before it joins the table.
                if (!TableLimits::fits(table.rows.size() + 1, qMax<qint64>(widest, row.size())))
                    return tooLarge(table.rows.size() + 1, qMax<qint64>(widest, row.size()));
                widest = qMax<qint64>(widest, row.size());
                table.rows << row;
            }
        }
    }
    // Malformed or truncated XML ends up here; the message gives the reader's line and column.
    if (x.hasError()) {
        // The reader's own (English) words go to the log only.
        if (detail)
            *detail = QStringLiteral("%1 (%2. sor, %3. oszlop)").arg(x.errorString()).arg(x.lineNumber()).arg(x.columnNumber());
        if (error)
            *error = QStringLiteral("A dokumentum belseje hibás vagy túl összetett (%1. sor, %2. oszlop), ezért nem "
                                    "olvasható.")
                         .arg(x.lineNumber())
                         .arg(x.columnNumber());
        return std::nullopt;
    }
    return tables;
}

std::optional<QList<ImportedTable>> readTables(const QString &path, QString *error, QString *detail)
{
    int code = 0;
    // encodeName gives the local 8-bit file name that libzip expects.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z) {
        if (error)
            *error = QStringLiteral("Az állomány nem olvasható: ") + path;
        return std::nullopt;
    }
    std::optional<QList<ImportedTable>> result;
    zip_stat_t st;
    zip_stat_init(&st);
    // A missing entry, an unknown size or one above the limit leaves result empty.
    if (zip_stat(z, "word/document.xml", 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size <= kMaxDocumentXml) {
        if (zip_file_t *f = zip_fopen(z, "word/document.xml", 0)) {
            QByteArray xml(qsizetype(st.size), Qt::Uninitialized);
            const zip_int64_t n = zip_fread(f, xml.data(), st.size);
            zip_fclose(f);
            // A short read leaves result empty, so the uninitialized buffer is never parsed.
            if (n == zip_int64_t(st.size))
                result = tablesOfXml(xml, error, detail);
        }
    }
    zip_close(z);
    // tablesOfXml sets its own message, so this generic one only covers archive and entry
    // failures.
    if (!result && error && error->isEmpty())
        *error = QStringLiteral("Az állomány nem szövegszerkesztő dokumentum: ") + path;
    return result;
}

QString converterProgram()
{
    // Searches PATH, trying libreoffice before soffice.
    for (const char *name : {"libreoffice", "soffice"}) {
        const QString p = QStandardPaths::findExecutable(QLatin1String(name));
        if (!p.isEmpty())
            return p;
    }
    return {};
}

QStringList converterArguments(const QString &source, const QString &outDir, const QString &profileDir)
{
    // -env:UserInstallation points the converter at its own profile folder, given as a file URL.
    return {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
            QStringLiteral("--headless"),
            QStringLiteral("--convert-to"),
            QStringLiteral("docx"),
            QStringLiteral("--outdir"),
            outDir,
            source};
}

std::optional<QString> convertToDocx(const QString &source, const QString &outDir, bool *notInstalled, QString *error,
                                     int timeLimitMs)
{
    *notInstalled = false;
    const QString program = converterProgram();
    if (program.isEmpty()) {
        *notInstalled = true;
        return std::nullopt;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, converterArguments(source, outDir, QDir(outDir).filePath(QStringLiteral("profile"))));
    // A program that will not start counts as not installed.
    if (!p.waitForStarted(10000)) {
        *notInstalled = true;
        return std::nullopt;
    }
    if (!p.waitForFinished(timeLimitMs)) {
        // After a timeout the process is killed and waited for up to 5 s before giving up.
        p.kill();
        p.waitForFinished(5000);
        if (error)
            *error = QStringLiteral("Az átalakítás nem fejeződött be időben.");
        return std::nullopt;
    }
    // completeBaseName drops only the last suffix: "a.b.doc" gives "a.b.docx" in outDir.
    const QString out = QDir(outDir).filePath(QFileInfo(source).completeBaseName() + QStringLiteral(".docx"));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo(out).isFile()) {
        if (error)
            *error = QString::fromLocal8Bit(p.readAll()).trimmed();
        return std::nullopt;
    }
    return out;
}

} // namespace DocxImport

} // namespace kalamo
