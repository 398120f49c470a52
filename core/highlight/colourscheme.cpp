/*
 * Provides the default colour scheme and converts it to and from the configuration file's numeric
 * form. readScheme starts from a base scheme and overwrites only the attributes that the stored
 * Count covers. schemeEntries writes every attribute back, so a list it produces, once stored,
 * reads back in full. Colours travel as integers with red in the low byte, using NoColourValue for
 * a missing colour, and styles travel as four-bit numbers.
 */
#include "core/highlight/colourscheme.h"

namespace kalamo {

ColourScheme ColourScheme::defaults()
{
    ColourScheme s;
    const QColor grey(128, 128, 128), silver(192, 192, 192), sky(166, 202, 240);
    // Every default has an invalid background, so the editor's own background shows through.
    s[AttrComment] = {QColor(), grey, StyleItalic};
    s[AttrIdentifier] = {QColor(), silver, StyleBold};
    s[AttrReservedWord] = {QColor(), sky, StyleBold};
    s[AttrSpace] = {QColor(), sky, 0};
    s[AttrSymbol] = {QColor(), sky, StyleBold};
    s[AttrText] = {QColor(), silver, 0};
    s[AttrUnknownWord] = {QColor(), QColor(255, 0, 0), StyleBold};
    s[AttrValue] = {QColor(), QColor(52, 128, 220), 0};
    s[AttrEscapedAmpersand] = {QColor(), QColor(0, 255, 0), StyleBold};
    return s;
}

int colourValue(const QColor &c)
{
    if (!c.isValid())
        return NoColourValue;
    // Example: QColor(52, 128, 220) gives 0xDC8034.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor colourFromValue(qint64 value)
{
    // Any value outside 24 bits, NoColourValue included, comes back invalid, so a missing colour
    // stays missing after a write and a read.
    if (value < 0 || value > 0xFFFFFF)
        return QColor();
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont fontWithStyle(const QFont &base, int styleNumber)
{
    QFont f(base);
    // Each flag is either set or cleared, so none of the base font's own bold, italic, underline
    // or strike-out settings survive.
    f.setBold(styleNumber & StyleBold);
    f.setItalic(styleNumber & StyleItalic);
    f.setUnderline(styleNumber & StyleUnderline);
    f.setStrikeOut(styleNumber & StyleStrikeOut);
    return f;
}

static qint64 readInt(const std::function<QString(const QString &, const QString &)> &get,
                      const QString &key, qint64 fallback)
{
    const QString text = get(SchemeSection, key);
    // An absent key and text that is not a whole number both give the fallback; spaces around the
    // number are ignored.
    if (text.isNull())
        return fallback;
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : fallback;
}

ColourScheme readScheme(const std::function<QString(const QString &, const QString &)> &get,
                        bool commonBackgroundOn, const QColor &commonBackground,
                        const ColourScheme &base)
{
    ColourScheme s = base;
    const qint64 count = readInt(get, QStringLiteral("Count"), -1);
    if (count < 0)
        return s;
    // Count is a last index, not a number of entries: Count 3 reads attributes 0 to 3, and any
    // Count above 8 still reads only 0 to 8. Attributes past it keep base's values.
    const int last = int(qMin<qint64>(count, SchemeAttributeCount - 1));
    const qint64 commonValue = colourValue(commonBackground);
    for (int i = 0; i <= last; ++i) {
        const QString n = QString::number(i);
        SchemeEntry e;
        // With the common background on, the stored B values are never read.
        e.background = commonBackgroundOn ? commonBackground
                                          : colourFromValue(readInt(get, QStringLiteral("B") + n, 1));
        // A missing foreground keeps the attribute's own colour (never the
        // background, which would make the attribute invisible).
        e.foreground = colourFromValue(readInt(get, QStringLiteral("F") + n, colourValue(base[i].foreground)));
        if (!e.foreground.isValid()) // a system colour: keep what the attribute had
            e.foreground = base[i].foreground;
        e.style = fontStyleNumber(int(readInt(get, QStringLiteral("S") + n, 0)));
        s[i] = e;
    }
    return s;
}

QList<ConfigEntry> schemeEntries(const ColourScheme &scheme)
{
    QList<ConfigEntry> out;
    out.reserve(1 + 3 * SchemeAttributeCount);
    // Writes the last index, 8, as Count, which readScheme reads back as all nine attributes.
    out.append({SchemeSection, QStringLiteral("Count"), QString::number(SchemeAttributeCount - 1)});
    for (int i = 0; i < SchemeAttributeCount; ++i) {
        const QString n = QString::number(i);
        out.append({SchemeSection, QStringLiteral("B") + n, QString::number(colourValue(scheme[i].background))});
        out.append({SchemeSection, QStringLiteral("F") + n, QString::number(colourValue(scheme[i].foreground))});
        out.append({SchemeSection, QStringLiteral("S") + n, QString::number(scheme[i].style)});
    }
    return out;
}

} // namespace kalamo
