#pragma once
#include "varnel/profile_core.h"

#include <QString>
#include <QStringList>

namespace kalamo {

// A profile (INI) file held in memory: read once, queried and changed many
// times, written whole in one atomic step.  It follows exactly the rules of
// the service library's profile functions (it is built from the same code):
// sections and keys without case, the first match wins, values whole,
// UTF-8 or Windows-1250 read, UTF-8 with CR LF written.
class ProfileFile
{
public:
    explicit ProfileFile(const QString &path = QString()) : m_path(path) {}

    QString path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // Reads the file.  A missing file gives an empty profile (existed() false);
    // false only when the file exists but cannot be read or is refused (not a
    // regular file, too large); readError() then tells why in Hungarian.
    bool load();
    bool existed() const { return m_existed; }
    QString readError() const { return m_readError; }

    // Writes the whole file through a temporary file and a rename; on failure
    // the old file is left as it was, errorText() says "Unable to write to
    // <path>" and writeReason() the cause in Hungarian (when it is known).
    bool save();
    QString errorText() const { return m_error; }
    QString writeReason() const { return m_writeReason; }

    void clear() { m_doc.clear(); }

    bool contains(const QString &section, const QString &key) const { return m_doc.contains(section, key); }
    QString readString(const QString &section, const QString &key, const QString &dflt = QString()) const;
    // Integers in the run-time library's syntax; the default when missing or not a number.
    int readInt(const QString &section, const QString &key, int dflt) const;
    // True for any non-zero number; the default when missing or not a number.
    bool readBool(const QString &section, const QString &key, bool dflt) const;
    // prefix + 0, 1, ... up to the first missing or empty value.
    QStringList readList(const QString &section, const QString &prefix) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInt(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Line i as prefix + i; keys with higher numbers stay.
    void writeList(const QString &section, const QString &prefix, const QStringList &lines);
    void eraseSection(const QString &section) { m_doc.eraseSection(section); }

    const ini::Document &document() const { return m_doc; }
    ini::Document &document() { return m_doc; }

private:
    QString m_path;
    ini::Document m_doc;
    bool m_existed = false;
    QString m_error;
    QString m_readError;
    QString m_writeReason;
};

} // namespace kalamo
