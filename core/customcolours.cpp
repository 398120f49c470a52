#include "core/customcolours.h"

#include <QColorDialog>
#include <QRegularExpression>

namespace kalamo {

namespace {

QString slotName(int i)
{
    return QStringLiteral("Color") + QChar(QLatin1Char('A').unicode() + i) + QLatin1Char('=');
}

QString hex2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

CustomColours::CustomColours()
{
    for (int i = 0; i < kSlots; ++i)
        m_entries << slotName(i) + QStringLiteral("FFFFFFFF");
}

void CustomColours::setEntries(const QStringList &entries)
{
    for (int i = 0; i < kSlots; ++i)
        m_entries[i] = i < entries.size() && entries[i].startsWith(slotName(i)) ? entries[i]
                                                                                  : slotName(i) + QStringLiteral("FFFFFFFF");
}

QString CustomColours::rgbHex(const QColor &c)
{
    return hex2(c.red()) + hex2(c.green()) + hex2(c.blue());
}

QString CustomColours::bgrHex(const QColor &c)
{
    return hex2(c.blue()) + hex2(c.green()) + hex2(c.red());
}

int CustomColours::store(const QColor &c)
{
    const QString v = bgrHex(c);
    for (int i = 0; i < kSlots; ++i)
        if (m_entries[i] == slotName(i) + v)
            return -1;
    int slot = -1;
    for (int i = 0; i < kSlots && slot < 0; ++i) {
        const QString value = m_entries[i].mid(slotName(i).size());
        if (value.isEmpty() || value.compare(QLatin1String("FFFFFFFF"), Qt::CaseInsensitive) == 0)
            slot = i;
    }
    if (slot < 0) {
        slot = m_counter;
        m_counter = (m_counter + 1) % kSlots;
    }
    m_entries[slot] = slotName(slot) + v;
    return slot;
}

QColor CustomColours::colour(int slot) const
{
    if (slot < 0 || slot >= kSlots)
        return QColor();
    const QString v = m_entries[slot].mid(slotName(slot).size());
    bool ok = false;
    const uint bgr = v.toUInt(&ok, 16);
    if (!ok || v.size() != 6)
        return QColor();
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QColor CustomColours::fromField(const QString &textIn)
{
    QString t = textIn.trimmed();
    if (t.startsWith(QLatin1Char('#')))
        t = t.mid(1);
    static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})$"));
    if (!hex.match(t).hasMatch())
        return QColor(Qt::black);
    if (t.size() == 3)
        t = QString(t[0]) + t[0] + t[1] + t[1] + t[2] + t[2];
    return QColor(QLatin1Char('#') + t);
}

void applyToColourDialog(const CustomColours &c)
{
    for (int i = 0; i < CustomColours::kSlots; ++i) {
        const QColor col = c.colour(i);
        QColorDialog::setCustomColor(i, col.isValid() ? col : QColor(Qt::white));
    }
}

} // namespace kalamo
