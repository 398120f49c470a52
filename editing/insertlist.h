#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

// The lines of the built-in insert list file (Data/inserttext.txt): an
// eight-line comment header and 60 entries.
const QStringList &defaultInsertListLines();
// The entries of an insert list text: every line that is not empty and does
// not begin with ";", in file order, unchanged.
QStringList parseInsertList(const QString &text);

struct InsertListLoad
{
    QStringList entries;
    bool wroteDefault = false; // the file was missing and the built-in list was written
    bool writeFailed = false;  // ... and writing it failed
    QString writeError;        // why, in Hungarian (when known)
    QString refused;           // the file is there but was refused: why (the built-in list is used)
};
// Reads the insert list at `path` (a regular file of at most
// FileLimit::List bytes).  A missing file is created (with its folder) from
// the built-in list; when that fails the built-in entries are still returned
// and `writeFailed` is set.  Anything else at the path (a folder, a FIFO, a
// link to nothing or to a device, a file too large) is refused: the built-in
// entries, the reason in `refused`, and nothing is written.
InsertListLoad loadInsertList(const QString &path);

} // namespace kalamo
