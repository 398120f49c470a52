// Fuzz target for the skin archive reader: any bytes are read without a
// crash, every name it returns is a plain relative one, and what it writes
// stays inside the folder it was given, without links.
#include "platform/skins.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace {
const QString kRoot = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kalamo-fuzz-skins")
                                                                 : QStringLiteral("/tmp/kalamo-fuzz-skins");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using kalamo::Skins;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList log;
    const std::optional<QList<Skins::Entry>> entries = Skins::readArchive(bytes, QStringLiteral("fuzz.zip"), &log);
    if (!entries)
        return 0;
    for (const Skins::Entry &e : *entries) {
        if (e.name.isEmpty() || e.name.startsWith(QLatin1Char('/')) || e.name.contains(QLatin1Char('\\'))
            || e.name.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            abort();
        if (e.name.endsWith(QLatin1String(".qss"), Qt::CaseInsensitive))
            (void)Skins::rewriteUrls(QString::fromUtf8(e.data), QStringLiteral("/r/s/sub"), QStringLiteral("/r/s"), &log);
    }

    // Write them out and look at what came of it.
    QDir(kRoot).removeRecursively();
    QDir().mkpath(kRoot);
    const QString dest = kRoot + QStringLiteral("/out");
    if (!Skins::writeEntries(*entries, dest, &log))
        abort();
    QDirIterator it(kRoot, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink() || !(fi.filePath() == dest || fi.filePath().startsWith(dest + QLatin1Char('/'))))
            abort();
    }
    return 0;
}
