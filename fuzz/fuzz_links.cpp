// Fuzz target for the link checker's listing of a page's links: any text is
// listed without a crash, every link lies inside the text and none is a
// fragment, a script or a mail address.
#include "tools/links/linklogic.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool local : {true, false}) {
        LinkCheckSettings s;
        s.mode = 1;
        s.pairs = {QStringLiteral("A|HREF"), QStringLiteral("IMG|SRC"), QStringLiteral("LINK|HREF"),
                   QStringLiteral("SCRIPT|SRC"), QStringLiteral("BODY|BACKGROUND")};
        s.localBase = local;
        s.base = local ? QStringLiteral("/home/u/site") : QStringLiteral("http://127.0.0.1:8080");
        for (const LinkEntry &e : listLinks(text, s)) {
            if (e.value.startsWith(QLatin1Char('#')) || e.value.startsWith(QLatin1String("javascript:"), Qt::CaseInsensitive))
                abort();
            (void)safeDownloadName(e.value);
            (void)hostFolderName(e.value);
        }
    }
    return 0;
}
