#pragma once
// Unpacking a component archive into the program folder.  The whole archive
// is checked before anything is written: an entry with an absolute path, a
// ".." component, a backslash, a quote or control character in its name, a
// symbolic link or any other special file, or an encrypted entry refuses the
// archive, as does a folder of the target that leads outside the base folder.
// Each file is then written atomically (written whole under a temporary name, then renamed).
#include <QString>
#include <QStringList>

namespace kalamo {

struct ExtractResult
{
    bool ok = false;
    QString error;             // why not (for the event log)
    QStringList written;       // entry names of the files written
    QStringList replaceLater;  // entry names ending in "_" (replaced at the next start)
};

// The entry names of an archive, or an error text; `names` stays empty then.
QString listArchive(const QString &zipPath, QStringList *names);
ExtractResult extractArchive(const QString &zipPath, const QString &baseDir);

} // namespace kalamo
