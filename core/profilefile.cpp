/*
 * Wraps an ini::Document from the shared profile code with a path and the error texts of the last
 * load and save. Reads return the caller's default when a key is missing or unparsable, and writes
 * change only memory until save() writes the whole document.
 */
#include "core/profilefile.h"

// The profile rules are compiled in here from the service library's own
// source, so that the program and the library share one implementation.
#include "varnel/profile_core.cpp"

namespace kalamo {

bool ProfileFile::load()
{
    // Both error texts are cleared first, so a successful load leaves no text from an earlier
    // failure.
    m_error.clear();
    m_readError.clear();
    return ini::readFile(m_path, m_doc, &m_existed, &m_readError);
}

bool ProfileFile::save()
{
    m_writeReason.clear();
    // writeFile returns the error text, and an empty text is the success that save() reports.
    m_error = ini::writeFile(m_path, m_doc, &m_writeReason);
    return m_error.isEmpty();
}

QString ProfileFile::readString(const QString &section, const QString &key, const QString &dflt) const
{
    return m_doc.value(section, key, dflt);
}

int ProfileFile::readInt(const QString &section, const QString &key, int dflt) const
{
    const auto v = m_doc.value(section, key);
    if (!v)
        return dflt;
    return ini::parseInt(*v).value_or(dflt);
}

bool ProfileFile::readBool(const QString &section, const QString &key, bool dflt) const
{
    // The default passes through as 1 or 0, so a missing key or "abc" gives back dflt, while "2"
    // or "-1" reads as true.
    return readInt(section, key, dflt ? 1 : 0) != 0;
}

QStringList ProfileFile::readList(const QString &section, const QString &prefix) const
{
    return m_doc.list(section, prefix, true);
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    m_doc.setValue(section, key, value);
}

void ProfileFile::writeInt(const QString &section, const QString &key, int value)
{
    m_doc.setValue(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value)
{
    m_doc.setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProfileFile::writeList(const QString &section, const QString &prefix, const QStringList &lines)
{
    m_doc.setList(section, prefix, lines);
}

} // namespace kalamo
