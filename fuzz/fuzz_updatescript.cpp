// Fuzz target for the update-script interpreter: any script runs to an end
// without a crash, and whatever it does stays inside the program folder.
// The program folder is a fixed scratch folder, made anew for every input,
// with a folder beside it that the script must never reach (also not through
// the links placed inside the program folder).
#include "platform/updatescript.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>

namespace {

// In memory when the system offers it: the folders are made anew for every input.
const QString kRoot = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/kalamo-fuzz-update")
                                                                 : QStringLiteral("/tmp/kalamo-fuzz-update");
const QString kProg = kRoot + QStringLiteral("/prog");
const QString kOutside = kRoot + QStringLiteral("/outside");

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        abort();
}

void makeFolders()
{
    QDir(kRoot).removeRecursively();
    put(kProg + QStringLiteral("/bin/prog.exe"), "old");
    put(kProg + QStringLiteral("/bin/prog.exe_"), "new");
    put(kProg + QStringLiteral("/Data/keep.txt"), "k");
    put(kProg + QStringLiteral("/Data/old.txt"), "o");
    put(kOutside + QStringLiteral("/victim.txt"), "v");
    QFile::link(kOutside, kProg + QStringLiteral("/link"));
    QFile::link(kOutside + QStringLiteral("/victim.txt"), kProg + QStringLiteral("/filelink"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringDecoder dec(QStringDecoder::Utf8);
    QString text = dec.decode(bytes);
    if (dec.hasError())
        return 0; // such a script is refused before it runs
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QStringLiteral("$P"), kProg);
    text.replace(QStringLiteral("$O"), kOutside);

    makeFolders();
    const kalamo::UpdateScript::Result r = kalamo::UpdateScript::run(text.split(QLatin1Char('\n')), kProg);

    // Nothing outside the program folder changed.
    QFile victim(kOutside + QStringLiteral("/victim.txt"));
    if (!victim.open(QIODevice::ReadOnly) || victim.readAll() != "v")
        abort();
    if (QDir(kOutside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() != 1)
        abort();
    if (!QFileInfo(kProg).isDir())
        abort();
    if (r.log.size() > kalamo::UpdateScript::kMaxLogLines + 1 || r.applied < 0 || r.refused < 0)
        abort();
    return 0;
}
