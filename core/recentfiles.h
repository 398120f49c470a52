#pragma once
#include <QString>
#include <QStringList>

// The recent-files list: most recent first, no duplicates, at most `limit` entries.

namespace kalamo {

// Moves `path` to the top (removing an earlier occurrence) and drops entries
// beyond `limit`.
void recentFilesAdd(QStringList &list, const QString &path, int limit);
// The menu image of an entry: by extension, 96 for a file that does not exist.
int recentFileImage(const QString &path);

} // namespace kalamo
