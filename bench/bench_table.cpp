// The table builder on a table of 200 rows and 50 columns: generating the
// markup, writing and reading the table file, the spreadsheet export.
// Usage: bench_table [runs]
#include "editing/table/tablefile.h"
#include "editing/table/tablemarkup.h"
#include "editing/table/tablemodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace kalamo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    // The settings carry the size as text and the model is resized to the same 200 × 50, so
    // generation and the table file see matching dimensions.
    TableSettings s = TableSettings::newTable();
    s.rows = QStringLiteral("200");
    s.cols = QStringLiteral("50");
    TableModel m;
    m.resize(200, 50);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 50; ++c) {
            // Each cell holds two lines separated by CR LF with accented letters. About a third of
            // the cells, where (r + c) is divisible by 3, also get format attributes.
            m.setText(r, c, QStringLiteral("Cella %1:%2\r\nÁrvíztűrő tükörfúrógép").arg(r).arg(c));
            if ((r + c) % 3 == 0)
                m.setFormat(r, c, QStringLiteral(" Align=\"Center\" BgColor=\"#AABBCC\" Width=\"10%\""));
        }
    QTemporaryDir dir;
    const QString tbl = dir.filePath(QStringLiteral("nagy.tbl"));
    const QString xls = dir.filePath(QStringLiteral("nagy.xls"));
    QTextStream out(stdout);
    // Each case returns a size that is printed with its times: the markup length, a written file's
    // size or -1, and the cell count read back. The read should give 200 × 50 = 10000.
    const std::pair<const char *, std::function<qsizetype()>> cases[] = {
        {"generation", [&] { return TableGenerator::TablazatKeszit(s, m, false, dir.path()).text.size(); }},
        {"table file written", [&] { return TableFile::write(tbl, s, m) ? QFile(tbl).size() : -1; }},
        {"table file read",
         [&] {
             // This case reads the file the previous case wrote, so the order of the array
             // matters.
             QFile f(tbl);
             if (!f.open(QIODevice::ReadOnly))
                 return qsizetype(-1);
             TableSettings back;
             TableModel cells;
             // The raw bytes are decoded first, and the decoded contents are parsed into fresh
             // settings and cells.
             TableFile::read(TableFile::decode(f.readAll()), &back, &cells);
             return qsizetype(cells.rows() * cells.cols());
         }},
        {"spreadsheet written", [&] { return SpreadsheetFile::write(xls, m) ? QFile(xls).size() : -1; }},
    };
    for (const auto &[label, fn] : cases) {
        QList<qint64> times;
        qsizetype size = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            // `size` keeps the value from the last run only.
            size = fn();
            times << t.elapsed();
        }
        // Index size / 2 is the median for an odd count and the upper middle value for an even
        // one.
        std::sort(times.begin(), times.end());
        out << label << ": median " << times[times.size() / 2] << " ms, worst " << times.last() << " ms (" << size
            << ")" << Qt::endl;
    }
    return 0;
}
