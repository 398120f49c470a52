// Throughput of opening and saving a large document through the byte layer:
// decode + put into the editor, and read back + encode, for a 10 MB page in
// UTF-8 and in Windows-1250.  Prints MB/s (best of several runs).

#include "core/doccodec.h"
#include "core/docscintilla.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace kalamo;

namespace {

// Builds a page of at least size bytes by repeating one table row after a header whose meta
// charset matches the chosen encoding.
QByteArray makePage(qsizetype size, bool singleByte)
{
    const QByteArray line = singleByte
        ? QByteArray("<tr><td class=\"nev\">\xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p</td><td>12 345 Ft</td></tr>\r\n")
        : QByteArray("<tr><td class=\"nev\">\xC3\x81rv\xC3\xADzt\xC5\xB1r\xC5\x91 t\xC3\xBCk\xC3\xB6rf\xC3\xBAr\xC3\xB3g\xC3\xA9p</td><td>12 345 Ft</td></tr>\r\n");
    QByteArray out;
    // The loop stops only once size is reached, so the last row can overshoot by up to one row;
    // reserving that much more avoids a reallocation.
    out.reserve(size + line.size());
    out += singleByte ? "<html><head><meta charset=\"windows-1250\"></head><body><table>\r\n"
                      : "<html><head><meta charset=\"utf-8\"></head><body><table>\r\n";
    while (out.size() < size)
        out += line;
    return out;
}

void run(const char *name, const QByteArray &raw, QsciScintilla *ed)
{
    constexpr int kRuns = 5;
    // Starting at 1e18 ns means the first run always replaces these values, and only the fastest
    // of the five runs is kept.
    double bestDecode = 1e18, bestLoad = 1e18, bestSave = 1e18;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const DocBytes doc = decodeDocument(raw);
        bestDecode = std::min(bestDecode, double(t.nsecsElapsed()));
        putIntoEditor(ed, doc);
        // The timer is not restarted after decoding, so this time covers decode plus put together.
        bestLoad = std::min(bestLoad, double(t.nsecsElapsed()));

        t.restart();
        QByteArray back;
        const bool ok = encodeDocument(editorContent(ed), doc.format, &back);
        bestSave = std::min(bestSave, double(t.nsecsElapsed()));
        // The saved bytes must equal the input exactly; on a mismatch the program exits with
        // status 1 before printing any speed.
        if (!ok || back != raw) {
            std::fprintf(stderr, "%s: round trip failed\n", name);
            std::exit(1);
        }
    }
    // Speed is MiB divided by the best time in seconds, e.g. 10 MiB in 50,000,000 ns gives 200
    // MB/s.
    const double mb = double(raw.size()) / (1024.0 * 1024.0);
    std::printf("%-14s %6.1f MB  decode %8.1f MB/s  decode+put %8.1f MB/s  read+encode %8.1f MB/s\n",
                name, mb, mb / (bestDecode / 1e9), mb / (bestLoad / 1e9), mb / (bestSave / 1e9));
}

} // namespace

int main(int argc, char **argv)
{
    // Without a chosen platform, the offscreen platform lets the editor be created with no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QsciScintilla ed;
    constexpr qsizetype kSize = 10 * 1024 * 1024;
    run("UTF-8", makePage(kSize, false), &ed);
    run("Windows-1250", makePage(kSize, true), &ed);
    return 0;
}
