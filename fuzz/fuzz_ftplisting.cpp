// Fuzz target for the FTP listing parser: any listing is read without a
// crash; every entry it gives has a name that is safe to join to a folder.
#include "tools/ftp/ftplisting.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    const QDate today(2026, 12, 15);
    for (const RemoteEntry &e : parseListing(raw, today)) {
        if (!safeEntryName(e.name))
            continue;
        const QString child = remoteChild(QStringLiteral("/a/b"), e.name);
        if (!child.startsWith(QLatin1String("/a/b/")) || remoteParent(child) != QLatin1String("/a/b"))
            abort();
    }
    for (const QString &line : QString::fromUtf8(raw).split(QLatin1Char('\n')))
        (void)parseListLine(line, today);
    return 0;
}
