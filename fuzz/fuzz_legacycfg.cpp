// Fuzz target for the legacy settings record (Data/kalamo.cfg): any bytes
// are read without a crash; a record read gives texts without NULs.
#include "core/legacycfg.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace kalamo;

namespace {
const QString kFile = (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/") : QStringLiteral("/tmp/"))
    + QStringLiteral("kalamo-fuzz-cfg-%1.cfg").arg(::getpid());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile f(kFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        abort();
    f.close();
    QString refused;
    const std::optional<LegacyConfig> c = readLegacyConfig(kFile, &refused);
    if (c && c->ftpServer.contains(QChar(0)))
        abort();
    return 0;
}
