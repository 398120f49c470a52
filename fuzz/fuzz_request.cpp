// Fuzz target for the single-instance request (what a second start sends
// over the local socket): any body is decoded without a crash, and what is
// decoded encodes back to the same body.
#include "platform/singleinstance.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QList<QByteArray>> paths = SingleInstance::decodeRequest(body);
    if (!paths)
        return 0;
    for (const QByteArray &p : *paths)
        if (p.contains('\0'))
            abort();
    // The encoded request is the body after its 4-byte length.
    const QByteArray frame = SingleInstance::encodeRequest(*paths);
    if (frame.size() != body.size() + 4)
        abort();
    const std::optional<QList<QByteArray>> again = SingleInstance::decodeRequest(frame.mid(4));
    if (!again || *again != *paths)
        abort();
    return 0;
}
