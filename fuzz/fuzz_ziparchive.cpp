// Fuzz target for the download centre's archive reader: any bytes are read
// without a crash, and whatever is unpacked stays inside the folder given,
// without links.
#include "dialogs/download/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace kalamo;

namespace {
// The folder name carries the process id, so fuzzing workers running side by side never share
// files; it sits under /dev/shm when that exists, to keep the per-input writes in memory.
const QString kRoot = (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/") : QStringLiteral("/tmp/"))
    + QStringLiteral("kalamo-fuzz-zip-%1").arg(::getpid());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Wiped and remade for every input, so files left by an earlier input are never taken as this
    // input's output.
    QDir(kRoot).removeRecursively();
    QDir().mkpath(kRoot + QStringLiteral("/out"));
    const QString zip = kRoot + QStringLiteral("/in.zip");
    QFile f(zip);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        abort();
    f.close();
    QStringList names;
    // Extraction is tried only when listing gives an empty result; any other result ends this
    // input here.
    if (!listArchive(zip, &names).isEmpty())
        return 0;
    const QString dest = kRoot + QStringLiteral("/out");
    (void)extractArchive(zip, dest);
    // Walks everything under the root, hidden and system entries included, so a file placed beside
    // the output folder is found too.
    QDirIterator it(kRoot, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        // The input archive itself is the one entry allowed outside the output folder.
        if (fi.filePath() == zip)
            continue;
        // The trailing slash matters: a sibling such as ".../out2" starts with ".../out" but not
        // with ".../out/", so it still aborts.
        if (fi.isSymLink() || !(fi.filePath() == dest || fi.filePath().startsWith(dest + QLatin1Char('/'))))
            abort();
    }
    return 0;
}
