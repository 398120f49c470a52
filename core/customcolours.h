#pragma once
// The sixteen custom colours of the colour dialog, as the colour picker and
// the workspaces keep them: "Color" + a letter from A to P + "=" + six
// hexadecimal digits in blue-green-red order; "FFFFFFFF" or an empty value is
// an unused slot.  A new colour goes into the first unused slot, or, when all
// are used, into the slots in turn from A.
#include <QColor>
#include <QString>
#include <QStringList>

namespace kalamo {

class CustomColours
{
public:
    CustomColours();
    static constexpr int kSlots = 16;

    QStringList entries() const { return m_entries; }
    // Takes up to sixteen entries; missing ones are unused.
    void setEntries(const QStringList &entries);
    int counter() const { return m_counter; }
    void setCounter(int c) { m_counter = qBound(0, c, kSlots - 1); }

    // Stores a colour; the slot written, or -1 when it was there already.
    int store(const QColor &c);
    // The colour of a slot (invalid when unused).
    QColor colour(int slot) const;

    // "FF0000" for red (red-green-blue, upper case) and "0000FF" (blue-green-red).
    static QString rgbHex(const QColor &c);
    static QString bgrHex(const QColor &c);
    // A colour field's text read leniently: "#RRGGBB", "RRGGBB", "RGB";
    // anything else (an English name, an empty field) is black.
    static QColor fromField(const QString &text);

private:
    QStringList m_entries;
    int m_counter = 0;
};

// The colour dialog's custom colours follow the slots, and back.
void applyToColourDialog(const CustomColours &c);

} // namespace kalamo
