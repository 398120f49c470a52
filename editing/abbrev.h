#pragma once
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

// Reads a file as the program's own text files are read: UTF-8, or
// Windows-1250 when the bytes are not valid UTF-8.  False when it cannot be read.
bool readProgramTextFile(const QString &path, QString *text);
// Writes `text` (already with CR LF line ends) as UTF-8, atomically.
bool writeProgramTextFile(const QString &path, const QString &text);

// The list of a set: the file when it exists and can be read, else the
// built-in list.  Nothing is reported here.
AbbreviationList loadAbbreviationFile(const QString &path);

// The first entry whose keyword equals `word` without regard to case.
const Abbreviation *findAbbreviation(const AbbreviationList &list, const QString &word);

// The expansion as one text: the lines joined with CR LF.  With `firstMark`
// the first "|" is removed and its character offset returned in `markAt`
// (-1 when there is none); otherwise the last one is.
QString expansionText(const Abbreviation &a, bool firstMark, int *markAt);

} // namespace kalamo
