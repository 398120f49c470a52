/*
 * Runs the file search away from the GUI thread: searchFiles walks the folder tree with the name
 * patterns, and for a non-empty text filters by contentMatches on a bounded read, reporting each
 * hit through the found callback. desktopFileSearch picks an installed search tool instead.
 */
#include "tools/find/filesearch.h"

#include "varnel/safefile.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kalamo {

bool contentMatches(const QByteArray &content, const QString &text, bool matchCase)
{
    if (text.isEmpty())
        return true;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Most pages are UTF-8; the rest are read byte for byte as Latin-1 text.
    if (QString::fromUtf8(content).contains(text, cs))
        return true;
    // Latin-1 maps every byte to one character, so text in a single-byte code page that is not
    // valid UTF-8 can still match here.
    return QString::fromLatin1(content).contains(text, cs);
}

int searchFiles(const FileSearchQuery &query, const std::function<bool()> &cancelled,
                const std::function<void(const QString &)> &found)
{
    // Example: "*.html; *.css" gives "*.html" and "*.css"; an empty pattern field becomes "*".
    QStringList patterns;
    for (const QString &p : query.namePattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << p.trimmed();
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    int count = 0;
    QDirIterator it(query.folder, patterns, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Cancellation is checked before each entry, so a stop takes effect after at most one more
        // file's read.
        if (cancelled && cancelled())
            break;
        const QString path = it.next();
        if (!query.text.isEmpty()) {
            const QFileInfo info = it.fileInfo();
            // When a text is required, unreadable files and those over the limit are skipped.
            if (!info.isReadable() || info.size() > kFileSearchContentLimit)
                continue;
            // Regular files only, never blocking on a FIFO.
            const std::optional<QByteArray> bytes = readOwnFile(path, kFileSearchContentLimit);
            if (!bytes || !contentMatches(*bytes, query.text, query.matchCase))
                continue;
        }
        ++count;
        found(path);
    }
    return count;
}

QStringList desktopFileSearch(const QString &folder)
{
    struct Tool { const char *program; const char *option; };
    // The option that names the folder; an empty one passes it on its own.
    static const Tool tools[] = {{"catfish", "--path="}, {"kfind", ""}, {"gnome-search-tool", "--path="}};
    // Tools are tried in table order and the first one found on PATH wins.
    for (const Tool &t : tools) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(t.program));
        if (!program.isEmpty())
            return {program, QString::fromLatin1(t.option) + folder};
    }
    return {};
}

} // namespace kalamo
