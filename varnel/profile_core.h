// Profile (INI) file rules, kept in one place.  This file and profile_core.cpp
// are compiled into the service library (hidden there) and, through
// app/profilefile.cpp, into the program, so both read and write these files
// the same way.
//
// Reading goes through readOwnFile (varnel/safefile.cpp, compiled into the
// service library as well).
//
// Rules:
// - A section starts with a line whose first non-blank character is "["; the
//   name runs to the next "]" (or the end of the line) and is trimmed.
// - Inside a section, a line holding "=" is a key line: the key is the text
//   before the first "=", trimmed; the value is everything after it, exactly
//   (no trimming, no quote handling, no length limit).
// - Sections and keys are compared without case.  When a key occurs more than
//   once (also in a repeated section) the first one in file order wins, for
//   reading and for replacing.  Lines before the first section hold no keys.
// - Reading accepts CR LF, LF and lone CR line ends, a UTF-8 byte order mark,
//   and Windows-1250 text for a file that is not valid UTF-8.
// - Writing keeps every other line as it was, replaces a value in place (the
//   key's own spelling and spacing stay), appends a new key after the last
//   non-empty line of the section and a new section at the end of the file.
//   The file is written as UTF-8 with CR LF, through a temporary file and a
//   rename, so a failed write leaves the old file untouched.
#pragma once

#include "varnel/safefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kalamo::ini {

// Windows-1250 bytes to text; every byte maps to one character (the five
// bytes the code page leaves undefined map to the C1 controls of the same value).
QString decodeCp1250(const QByteArray &bytes);
// File bytes to text: BOM dropped, UTF-8 when valid, Windows-1250 otherwise.
QString decodeText(const QByteArray &bytes);

// Integer syntax of the run-time library: optional leading blanks, optional
// sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x"
// or "0X" (hexadecimal values up to FFFFFFFF wrap into the signed range).
// The whole text must be the number.
std::optional<int> parseInt(const QString &text);

class Document
{
public:
    Document() = default;
    explicit Document(const QString &text) { setText(text); }

    void setText(const QString &text);
    void clear() { m_lines.clear(); }

    // The value, or nothing when the section or key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &dflt) const;
    bool contains(const QString &section, const QString &key) const { return value(section, key).has_value(); }
    bool hasSection(const QString &section) const;

    // Sets the value; a line break in the value becomes a blank (a value is one line).
    void setValue(const QString &section, const QString &key, const QString &value);
    // Removes every section of that name with its lines.
    void eraseSection(const QString &section);
    // Removes the (first) key line.
    void removeKey(const QString &section, const QString &key);

    // Numbered lists: prefix + "0", prefix + "1", ...
    // stopAtEmpty false: stops at the first missing key (an empty first value
    // gives an empty list); true: stops at the first missing or empty value.
    QStringList list(const QString &section, const QString &prefix, bool stopAtEmpty) const;
    void setList(const QString &section, const QString &prefix, const QStringList &lines);

    const QStringList &lines() const { return m_lines; }
    // UTF-8, CR LF after every line.
    QByteArray toBytes() const;

private:
    struct KeyPos
    {
        qsizetype line = -1;
        qsizetype eq = -1;
    };
    KeyPos find(const QString &section, const QString &key) const;

    QStringList m_lines;
};

// The largest profile file read.
constexpr qint64 kMaxFileBytes = FileLimit::Profile;

// Reads a file into a document.  A missing file gives an empty document and
// *existed = false.  Only a regular file (or a symbolic link to one) of at
// most kMaxFileBytes is read, without ever blocking; anything else at the
// path (a folder, FIFO, device, dangling link), a file too large or one that
// cannot be read returns false, and *reason then says why in Hungarian.
bool readFile(const QString &path, Document &doc, bool *existed = nullptr, QString *reason = nullptr);
// Writes the document atomically.  Returns an empty text on success, or
// "Unable to write to <path>"; `reason` then gets the cause in Hungarian
// (no space, read-only file system, no permission, ...) when it is known.
QString writeFile(const QString &path, const Document &doc, QString *reason = nullptr);

} // namespace kalamo::ini
