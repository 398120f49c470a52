#pragma once
#include "varnel/safefile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kalamo {

// One abbreviation: its keyword and the lines of its expansion (without
// their leading "=").  "|" in a line is the cursor mark.
struct Abbreviation
{
    QString keyword;
    QStringList lines;
    bool operator==(const Abbreviation &) const = default;
};
using AbbreviationList = QList<Abbreviation>;

// Reads the text of an abbreviation file (Patterns/<set>.cde).  Lines that
// are empty, begin with ";" or begin with "=" are not keywords; the "="
// lines right after a keyword are its expansion.  Any text is accepted.
AbbreviationList parseAbbreviations(const QString &text);
// The file text of a list (CR LF line ends).  Entries that the format cannot
// hold (an empty keyword, one beginning with ";" or "=", line breaks in a
// keyword or a line) are left out.
QString writeAbbreviations(const AbbreviationList &list);
// The built-in list, used when the set has no file.
const AbbreviationList &defaultAbbreviations();

// The text of one of the program's own text files: UTF-8, or Windows-1250
// when the bytes are not valid UTF-8; a byte-order mark is dropped.
QString decodeProgramText(const QByteArray &bytes);
// Reads a file as the program's own text files are read (decodeProgramText).
// Only a regular file of at most `limit` bytes is read (readOwnFile); false
// when it is missing or refused, with the Hungarian reason in `reason` and
// the kind of refusal in `error` (Missing when there is nothing at the path).
bool readProgramTextFile(const QString &path, QString *text, qint64 limit = FileLimit::List,
                         QString *reason = nullptr, OwnFileError *error = nullptr);
// Writes `text` (already with CR LF line ends) as UTF-8, atomically.  On
// failure the old file stays and `reason` gets the cause in Hungarian.
bool writeProgramTextFile(const QString &path, const QString &text, QString *reason = nullptr);

// The list of a set: the file when it exists and can be read, else the
// built-in list.  When the file is there but refused (not a regular file,
// too large, unreadable), `refused` gets the reason; nothing is shown here.
AbbreviationList loadAbbreviationFile(const QString &path, QString *refused = nullptr);

// The first entry whose keyword equals `word` without regard to case.
const Abbreviation *findAbbreviation(const AbbreviationList &list, const QString &word);

// The expansion as one text: the lines joined with CR LF.  With `firstMark`
// the first "|" is removed and its character offset returned in `markAt`
// (-1 when there is none); otherwise the last one is.
QString expansionText(const Abbreviation &a, bool firstMark, int *markAt);

} // namespace kalamo
