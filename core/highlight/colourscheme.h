#pragma once
// The one colour scheme every highlighter shares, its defaults, and its form in
// the configuration file (section HightLighter_Html).
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <array>
#include <functional>

namespace kalamo {

// Attribute indices of the scheme; the index is also the number used in the
// configuration keys (B0, F0, S0, ...).
enum SchemeAttribute : int {
    AttrComment = 0,
    AttrIdentifier = 1,
    AttrReservedWord = 2, // tag names
    AttrSpace = 3,
    AttrSymbol = 4,
    AttrText = 5,
    AttrUnknownWord = 6,
    AttrValue = 7,
    AttrEscapedAmpersand = 8, // character references
    SchemeAttributeCount = 9
};

// Font style number: bit 0 bold, bit 1 italic, bit 2 underline, bit 3 strike-out.
enum FontStyleBit : int { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

struct SchemeEntry
{
    QColor background; // invalid = none (the editor background shows through)
    QColor foreground;
    int style = 0; // font style number, 0..15

    bool operator==(const SchemeEntry &o) const
    {
        return background == o.background && foreground == o.foreground && style == o.style;
    }
};

struct ColourScheme
{
    std::array<SchemeEntry, SchemeAttributeCount> entries;

    static ColourScheme defaults();
    SchemeEntry &operator[](int i) { return entries[size_t(i)]; }
    const SchemeEntry &operator[](int i) const { return entries[size_t(i)]; }
    bool operator==(const ColourScheme &o) const { return entries == o.entries; }
    bool operator!=(const ColourScheme &o) const { return !(*this == o); }
};

// The stored copy (what the configuration file holds) and the working copy
// (what the editors show and the options dialog edits).
struct SchemeCopies
{
    ColourScheme stored = ColourScheme::defaults();
    ColourScheme working = ColourScheme::defaults();

    void accept() { stored = working; } // options dialog accepted
    void revert() { working = stored; } // options dialog cancelled
};

// Colour value of the configuration file: red in the low byte, then green, then blue.
int colourValue(const QColor &c);
QColor colourFromValue(qint64 value); // values beyond 24 bits (system colours, "none") give an invalid colour
// The value written for a missing colour ("none").
constexpr int NoColourValue = 0x1FFFFFFF;

// Font style number <-> font; the number keeps only its low four bits.
inline int fontStyleNumber(int value) { return value & 15; }
QFont fontWithStyle(const QFont &base, int styleNumber);

// One configuration entry, for the settings store to write.
struct ConfigEntry
{
    QString section;
    QString key;
    QString value;
    bool operator==(const ConfigEntry &o) const
    {
        return section == o.section && key == o.key && value == o.value;
    }
};

inline const QString SchemeSection = QStringLiteral("HightLighter_Html");

// Reads the scheme from the configuration. `get(section, key)` returns the
// stored text or a null QString when the key is absent. `commonBackgroundOn`
// and `commonBackground` are option rows 15 and 16 (one common text background).
// Without a Count key (or Count < 0) the result is `base` unchanged.
ColourScheme readScheme(const std::function<QString(const QString &, const QString &)> &get,
                        bool commonBackgroundOn, const QColor &commonBackground,
                        const ColourScheme &base = ColourScheme::defaults());

// The entries written at exit: Count, then B, F and S of every attribute.
QList<ConfigEntry> schemeEntries(const ColourScheme &scheme);

} // namespace kalamo
