// Profile-file cases shared by the service library's tests and the program's
// in-memory profile class, so both follow the same rules.
#pragma once

#include <QByteArray>
#include <QList>

namespace profilecases {

// One read row: the profile file's bytes, the section, key and default passed to the reader, and
// the text the reader must return.
struct ReadCase
{
    // Used as the Qt Test data tag of the row.
    const char *name;
    QByteArray file;
    const char *section;
    const char *key;
    const char *dflt;
    QByteArray expected; // UTF-8
};

// The rows fix the reader's rules. Section and key names match without regard to case. The value
// is everything after the first = kept verbatim, with its blanks, quotes and semicolons. The first
// of duplicate keys wins, and repeated sections are searched as one. Keys before any section
// belong to none. LF, CR and CR LF all end lines, a leading UTF-8 BOM is skipped, and Windows-1250
// bytes come back as UTF-8.
inline QList<ReadCase> readCases()
{
    // 70000 bytes is more than 64 KiB, so this row shows that a line longer than that still comes
    // back whole.
    const QByteArray longValue(70000, 'v');
    return {
        {"plain", "[Sec]\r\nkey=value\r\n", "Sec", "key", "d", "value"},
        {"section case", "[SeC]\r\nkey=value\r\n", "sEc", "key", "d", "value"},
        {"key case", "[Sec]\r\nKeY=value\r\n", "Sec", "kEy", "d", "value"},
        {"missing key", "[Sec]\r\nkey=value\r\n", "Sec", "other", "d", "d"},
        {"missing section", "[Sec]\r\nkey=value\r\n", "Nope", "key", "d", "d"},
        {"empty file", "", "Sec", "key", "d", "d"},
        {"empty value is present", "[Sec]\r\nkey=\r\n", "Sec", "key", "d", ""},
        {"value kept whole", "[Sec]\r\nkey=  \"quoted\" ; not a comment  \r\n", "Sec", "key", "d",
         "  \"quoted\" ; not a comment  "},
        {"second = belongs to value", "[Sec]\r\nkey=a=b\r\n", "Sec", "key", "d", "a=b"},
        {"blanks around key", "[Sec]\r\n   key   =x\r\n", "Sec", "key", "d", "x"},
        {"blanks after = stay", "[Sec]\r\nkey = x\r\n", "Sec", "key", "d", " x"},
        {"tab before key", "[Sec]\r\n\tkey=x\r\n", "Sec", "key", "d", "x"},
        {"blanks in header", "  [ Sec ]  \r\nkey=x\r\n", "Sec", "key", "d", "x"},
        {"duplicate key: first wins", "[Sec]\r\nkey=1\r\nKEY=2\r\n", "Sec", "key", "d", "1"},
        {"repeated section: first wins", "[Sec]\r\nkey=1\r\n[Other]\r\nkey=o\r\n[sec]\r\nkey=2\r\n", "Sec",
         "key", "d", "1"},
        {"repeated section: later key found", "[Sec]\r\na=1\r\n[Other]\r\nb=o\r\n[Sec]\r\nb=2\r\n", "Sec",
         "b", "d", "2"},
        {"key before any section", "key=top\r\n[Sec]\r\nother=1\r\n", "Sec", "key", "d", "d"},
        {"key of another section", "[A]\r\nkey=a\r\n[B]\r\nx=1\r\n", "B", "key", "d", "d"},
        {"LF line ends", "[Sec]\nkey=lf\nnext=2\n", "Sec", "next", "d", "2"},
        {"CR line ends", "[Sec]\rkey=cr\rnext=3\r", "Sec", "next", "d", "3"},
        {"mixed line ends", "[Sec]\r\na=1\nb=2\rc=3\r\n", "Sec", "c", "d", "3"},
        {"CR LF not split in two", "[Sec]\r\na=1\r\nb=2\r\n", "Sec", "a", "d", "1"},
        {"no final newline", "[Sec]\r\nkey=last", "Sec", "key", "d", "last"},
        {"UTF-8 BOM", "\xEF\xBB\xBF[Sec]\r\nkey=bom\r\n", "Sec", "key", "d", "bom"},
        {"UTF-8 text", "[Sec]\r\nkey=\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91\r\n", "Sec", "key", "d",
         "\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91"},
        {"Windows-1250 text", "[Sec]\r\nkey=\xE1rv\xEDzt\xFBr\xF5 \x8A\x9A\r\n", "Sec", "key", "d",
         "\xC3\xA1rv\xC3\xADzt\xC5\xB1r\xC5\x91 \xC5\xA0\xC5\xA1"},
        {"Windows-1250 section name", "[F\xE9nyk\xE9p]\r\nkey=1\r\n", "F\xC3\xA9nyk\xC3\xA9p", "key", "d",
         "1"},
        {"line without = is no key", "[Sec]\r\nkey\r\nkey=x\r\n", "Sec", "key", "d", "x"},
        {"very long line", QByteArray("[Sec]\r\nkey=") + longValue + "\r\n", "Sec", "key", "d", longValue},
    };
}

// One write row: the file before the call, whether it exists, the section, key and value written,
// and the exact bytes expected afterwards.
struct WriteCase
{
    const char *name;
    QByteArray before; // empty: no file
    // When false the test creates no file and before is not used.
    bool fileExists;
    const char *section;
    const char *key;
    const char *value;
    QByteArray after;
};

// The rows fix the writer's rules. An existing key keeps its spelling, spacing and place, and only
// its value changes. Only the first of duplicates is replaced. A new key goes after the last line
// of the first matching section, before any blank line that follows it, and a new section goes at
// the end. Every result is UTF-8 with CR LF line ends and a final line end. Each line break in a
// value, with CR LF counted as one, becomes a single blank, so "x\r\ny\nz" is written as "x y z".
inline QList<WriteCase> writeCases()
{
    return {
        {"creates file", "", false, "Sec", "key", "v", "[Sec]\r\nkey=v\r\n"},
        {"replaces in place", "; head\r\n[Sec]\r\na=1\r\nkey=old\r\nb=2\r\n", true, "sec", "KEY", "new",
         "; head\r\n[Sec]\r\na=1\r\nkey=new\r\nb=2\r\n"},
        {"keeps key spelling and spacing", "[Sec]\r\n  KeY  =old\r\n", true, "Sec", "key", "new",
         "[Sec]\r\n  KeY  =new\r\n"},
        {"replaces the first of duplicates", "[Sec]\r\nk=1\r\nk=2\r\n", true, "Sec", "k", "x",
         "[Sec]\r\nk=x\r\nk=2\r\n"},
        {"new key after last line of section", "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n", true, "A", "n", "2",
         "[A]\r\na=1\r\nn=2\r\n\r\n[B]\r\nb=1\r\n"},
        {"new key goes to first of repeated sections", "[A]\r\na=1\r\n[B]\r\n[A]\r\nc=1\r\n", true, "A", "n",
         "2", "[A]\r\na=1\r\nn=2\r\n[B]\r\n[A]\r\nc=1\r\n"},
        {"new section at end", "[A]\r\na=1\r\n", true, "B", "b", "2", "[A]\r\na=1\r\n[B]\r\nb=2\r\n"},
        {"missing final newline added", "[A]\r\na=1", true, "A", "a", "2", "[A]\r\na=2\r\n"},
        {"LF file written with CR LF", "x=top\n[A]\na=1\n", true, "A", "a", "2", "x=top\r\n[A]\r\na=2\r\n"},
        {"CR-only file written with CR LF", "[A]\ra=1\rb=2\r", true, "A", "b", "3", "[A]\r\na=1\r\nb=3\r\n"},
        {"Windows-1250 file written as UTF-8", "[A]\r\nt=\xE1\r\na=1\r\n", true, "A", "a", "2",
         "[A]\r\nt=\xC3\xA1\r\na=2\r\n"},
        {"line break in value becomes blank", "", false, "A", "a", "x\r\ny\nz", "[A]\r\na=x y z\r\n"},
        {"empty value", "[A]\r\na=1\r\n", true, "A", "a", "", "[A]\r\na=\r\n"},
        {"value with = and blanks", "", false, "A", "a", " p=q ", "[A]\r\na= p=q \r\n"},
    };
}

} // namespace profilecases
