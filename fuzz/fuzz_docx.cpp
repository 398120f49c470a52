// Fuzz target for the word-processor table reader: the first byte chooses
// whether the rest is the text of word/document.xml or a whole .docx archive.
// Any bytes are read without a crash, and whatever is read keeps within the
// table limits (checked before the cells are made).
#include "editing/table/docximport.h"
#include "editing/table/tablelimits.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace kalamo;

namespace {
const QString kFile = (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/") : QStringLiteral("/tmp/"))
    + QStringLiteral("kalamo-fuzz-docx-%1.docx").arg(::getpid());

void check(const std::optional<QList<ImportedTable>> &tables, const QString &error)
{
    if (!tables) {
        if (error.isEmpty())
            abort();
        return;
    }
    qint64 all = 0;
    for (const ImportedTable &t : *tables) {
        if (!TableLimits::fits(t.rows.size(), t.columnCount()))
            abort();
        for (const auto &row : t.rows)
            all += row.size();
        if (t.unreadableCount() > t.rows.size() * qint64(t.columnCount()))
            abort();
    }
    if (all > TableLimits::kMaxCellsInAll)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QString error, detail;
    if (data[0] & 1) {
        QFile f(kFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            abort();
        f.close();
        check(DocxImport::readTables(kFile, &error, &detail), error);
    } else {
        check(DocxImport::tablesOfXml(bytes, &error, &detail), error);
    }
    return 0;
}
