// Fuzz target for the recovery file reader: any bytes are read without a
// crash; a record read back is written again as a file that reads as the
// same record.
#include "core/recoveryfile.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<RecoveryRecord> r = parseRecoveryFile(bytes);
    if (!r)
        return 0;
    const std::optional<RecoveryRecord> again = parseRecoveryFile(recoveryFileBytes(*r));
    if (!again || again->editorBytes != r->editorBytes || again->path != r->path || again->name != r->name
        || again->caret != r->caret)
        abort();
    return 0;
}
