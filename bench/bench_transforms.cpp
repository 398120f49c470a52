// The text transforms on a 10 MB selection: case, accent conversion, line
// ends and URL encoding, each timed on its own.
// Usage: bench_transforms [runs]
#include "editing/transforms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace kalamo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? atoi(argv[1]) : 5;
    QString text;
    // The line is appended until the text holds at least 10 × 1024 × 1024 UTF-16 characters, not
    // bytes.
    const QString line = QString::fromUtf8("<p>Árvíztűrő tükörfúrógép, öt szép szűzlány őrült írót nyúz.</p>\r\n");
    while (text.size() < 10 * 1024 * 1024)
        text += line;
    QTextStream out(stdout);
    // Asks for a number at each line end with ". " as the text, the form used for the line-number
    // case.
    LineEndsRequest numbers;
    numbers.extend = LineEndsRequest::WithNumber;
    numbers.text = QStringLiteral(". ");
    numbers.appendText = true;
    const std::pair<const char *, std::function<QString()>> cases[] = {
        {"upper case", [&] { return hungarianUpper(text); }},
        {"lower case", [&] { return hungarianLower(text); }},
        {"letters to entities", [&] { return convertAccents(text, true); }},
        {"line numbers", [&] { return applyLineEnds(text, numbers); }},
        {"URL encoding (UTF-8)", [&] { return urlEncode(text, DocEncoding::Utf8); }},
    };
    // Every case runs `runs` times on the same input text. The size printed is from the last run.
    for (const auto &[label, fn] : cases) {
        QList<qint64> times;
        qsizetype size = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            size = fn().size();
            times << t.elapsed();
        }
        std::sort(times.begin(), times.end());
        // Input and output sizes are shown in whole millions of characters by integer division, so
        // 10.4 M prints as 10.
        out << label << ": median " << times[times.size() / 2] << " ms, worst " << times.last() << " ms ("
            << text.size() / 1024 / 1024 << " M characters in, " << size / 1024 / 1024 << " M out)" << Qt::endl;
    }
    return 0;
}
