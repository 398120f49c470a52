// Fuzz target for the download centre's component list: any text is read
// without a crash, and every row's figures and texts can be asked for.
#include "dialogs/download/downloadlogic.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<ComponentRow> rows = parseComponentList(text);
    QList<bool> checked;
    for (const ComponentRow &row : rows) {
        (void)componentName(row);
        (void)componentDescription(row);
        (void)componentDetails(row);
        if (componentSize(row) < -1)
            abort();
        checked << true;
    }
    if (componentTotal(rows, checked) < 0)
        abort();
    (void)hasComponents(rows);
    return 0;
}
