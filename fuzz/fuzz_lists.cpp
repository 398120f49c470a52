// Fuzz target for the program's list files: the abbreviation lists
// (Patterns/<set>.cde) and the insert list (Data/inserttext.txt).  Any bytes
// read without a crash; a list written back reads as the same list; every
// entry is one the format can hold.
#include "editing/abbrev.h"
#include "editing/insertlist.h"

#include <cstdint>
#include <cstdlib>

using namespace kalamo;

namespace {
bool hasBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeProgramText(raw);

    const AbbreviationList list = parseAbbreviations(text);
    for (const Abbreviation &a : list) {
        if (a.keyword.isEmpty() || a.keyword.startsWith(QLatin1Char(';')) || a.keyword.startsWith(QLatin1Char('='))
            || hasBreak(a.keyword))
            abort();
        for (const QString &l : a.lines)
            if (hasBreak(l))
                abort();
        if (!findAbbreviation(list, a.keyword))
            abort();
        int mark = -2;
        const QString first = expansionText(a, true, &mark);
        if (mark < -1 || mark > first.size())
            abort();
        (void)expansionText(a, false, &mark);
    }
    if (parseAbbreviations(writeAbbreviations(list)) != list)
        abort();

    const QStringList entries = parseInsertList(text);
    for (const QString &e : entries)
        if (e.isEmpty() || e.startsWith(QLatin1Char(';')) || hasBreak(e))
            abort();
    return 0;
}
