#pragma once
// Searching a folder for files: by name pattern and, optionally, by a text
// the file holds.  Plain code that runs on a worker thread.
#include <QString>
#include <QStringList>

#include <functional>

namespace kalamo {

struct FileSearchQuery
{
    QString folder;
    QString namePattern = QStringLiteral("*"); // wildcards, several separated by ";"
    QString text;                              // empty: any content
    bool matchCase = false;
};

// Files larger than this are matched by name only.
constexpr qint64 kFileSearchContentLimit = 64LL * 1024 * 1024;

// Walks the folder and its subfolders (symbolic links to folders are not
// followed), calls `found` with each matching file's path; stops as soon as
// `cancelled` returns true.  Returns the number of files found.
int searchFiles(const FileSearchQuery &query, const std::function<bool()> &cancelled,
                const std::function<void(const QString &)> &found);

// Whether `content` (a file's bytes, UTF-8 or a single-byte code page)
// holds `text`.
bool contentMatches(const QByteArray &content, const QString &text, bool matchCase);

// The desktop's own file search tool with its arguments for `folder`; an
// empty list when none is installed.
QStringList desktopFileSearch(const QString &folder);

} // namespace kalamo
