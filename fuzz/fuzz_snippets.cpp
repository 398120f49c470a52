// Fuzz target for the snippet file (Snippets/javascript.txt): any text is
// read without a crash; every list has a caption-worthy shape.
#include "editing/scripts/snippets.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QList<SnippetList> lists = parseSnippetFile(text.split(QLatin1Char('\n')));
    for (const SnippetList &l : lists)
        for (const QString &e : l.entries)
            if (e.contains(QLatin1Char('\n')))
                abort();
    return 0;
}
