// Fuzz target for the archive signature check: the input is split into a
// signature file and an archive; any bytes are checked without a crash, and
// nothing but a signature made with the key's secret half passes.
#include "dialogs/download/archivesignature.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const SigningKeys keys = makeSigningKeys();
    if (size < 1)
        return 0;
    const size_t cut = qMin<size_t>(data[0], size - 1);
    const QByteArray signature(reinterpret_cast<const char *>(data + 1), qsizetype(cut));
    const QByteArray archive(reinterpret_cast<const char *>(data + 1 + cut), qsizetype(size - 1 - cut));
    const SignatureCheck c = verifyArchiveSignature(archive, signature, keys.publicKeyBase64);
    // A random signature never matches a fresh key.
    if (c == SignatureCheck::Good)
        abort();
    if (verifyArchiveSignature(archive, signatureFileFor(archive, keys.secretKey), keys.publicKeyBase64)
        != SignatureCheck::Good)
        abort();
    return 0;
}
