/*
 * Keeps the recent-files list in order and picks each entry's menu image index from its extension.
 */
#include "core/recentfiles.h"


#include <QFileInfo>

namespace kalamo {

void recentFilesAdd(QStringList &list, const QString &path, int limit)
{
    list.removeAll(path);
    list.prepend(path);
    // qMax holds a negative limit at 0. With limit 2 and list [a, b, c], adding c gives [c, a, b]
    // and then [c, a].
    while (list.size() > qMax(0, limit))
        list.removeLast();
}

int recentFileImage(const QString &path)
{
    if (!QFileInfo::exists(path))
        return 96;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Only a dot after the last slash counts, so "/a.b/readme" has no extension; toUpper makes the
    // comparison case-blind.
    const QString ext = dot > slash ? path.mid(dot).toUpper() : QString();
    if (ext == QLatin1String(".HTML") || ext == QLatin1String(".HTM"))
        return 0;
    if (ext == QLatin1String(".JSS"))
        return 91;
    if (ext == QLatin1String(".CSS"))
        return 92;
    if (ext == QLatin1String(".XML"))
        return 93;
    if (ext == QLatin1String(".PHP") || ext == QLatin1String(".PHP3") || ext == QLatin1String(".PHTML")
        || ext == QLatin1String(".INC"))
        return 77;
    return 48;
}

} // namespace kalamo
