/*
 * Turns the program's snippet file into lists of entries and code blocks. loadSnippets reads the
 * file as UTF-8, turns CRLF line ends into LF and splits it into lines for parseSnippetFile. That
 * function starts a list at each "[caption]" line, takes "- " lines as entries, and collects the
 * remaining lines into a store that parseSnippetStore cuts into blocks once the next caption or
 * the end of the file arrives.
 */
#include "editing/scripts/snippets.h"

#include "platform/programdir.h"
#include "varnel/safefile.h"

#include <QFile>

namespace kalamo {

namespace {
bool isBlockStart(const QString &line)
{
    // Only the length and the first two characters are checked, so the third character can be
    // anything.
    return line.size() == 3 && line.startsWith(QLatin1String(">>"));
}

bool endsCode(const QString &line)
{
    // Any line of two or more characters that starts with ">>" ends the code, including the next
    // block's start line, which the outer loop then reads.
    return line.size() >= 2 && line.startsWith(QLatin1String(">>"));
}
} // namespace

QList<Snippet> parseSnippetStore(const QStringList &lines)
{
    QList<Snippet> out;
    qsizetype i = 0;
    while (i < lines.size()) {
        if (!isBlockStart(lines.at(i))) {
            ++i;
            continue;
        }
        // The final ">>>" of the store starts no block.
        if (i + 3 >= lines.size())
            break;
        // For example, the lines ">>>", "1.5", "all", "src", "a();", ">>>" give one snippet whose
        // code is "a();". The last ">>>" has fewer than three lines after it, so the loop stops
        // there.
        Snippet s;
        s.version = lines.at(i + 1);
        s.suits = lines.at(i + 2);
        s.source = lines.at(i + 3);
        i += 4;
        while (i < lines.size() && !endsCode(lines.at(i)))
            s.code << lines.at(i++);
        out << s;
    }
    return out;
}

QList<SnippetList> parseSnippetFile(const QStringList &lines)
{
    QList<SnippetList> out;
    QStringList store;
    // Gives the collected store to the latest list, then empties it for the next list.
    const auto finish = [&] {
        if (!out.isEmpty())
            out.last().blocks = parseSnippetStore(store);
        store.clear();
    };
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            finish();
            // "[]" gives a list with an empty caption.
            out << SnippetList{line.mid(1, line.size() - 2), {}, {}};
        } else if (!out.isEmpty() && store.isEmpty() && line.startsWith(QLatin1String("- "))) {
            out.last().entries << line.mid(2);
        } else if (!out.isEmpty() && (!store.isEmpty() || isBlockStart(line))) {
            store << line;
        }
    }
    finish();
    return out;
}

QList<SnippetList> loadSnippets(QString *refused)
{
    QString reason;
    OwnFileError error = OwnFileError::None;
    const std::optional<QByteArray> bytes =
        readOwnFile(ProgramDir::file(QStringLiteral("Snippets/javascript.txt")), FileLimit::List, &reason, &error);
    if (!bytes) {
        // A missing file gives an empty result and leaves the reason unset.
        if (refused && error != OwnFileError::Missing)
            *refused = reason;
        return {};
    }
    QString text = QString::fromUtf8(*bytes);
    // Without this, every line would end in "\r" and a ">>>" line would fail isBlockStart's
    // three-character check.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return parseSnippetFile(text.split(QLatin1Char('\n')));
}

} // namespace kalamo
