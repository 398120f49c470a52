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
};
// Reads the insert list at `path`.  A missing file is created (with its
// folder) from the built-in list; when that fails the built-in entries are
// still returned and `writeFailed` is set.
InsertListLoad loadInsertList(const QString &path);

} // namespace kalamo
