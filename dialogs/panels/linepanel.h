#pragma once
#include "dialogs/host/hostpanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kalamo {

// pVonal: a horizontal line (align, width with its unit, height, colour, no shade).
class LinePanel : public HostPanel
{
    Q_OBJECT
public:
    explicit LinePanel(TfBeker &host);

    // Align list: entries "Bal", "Közép", "Jobb", the empty entry; an
    // appended entry lasts until the next command.
    void resetAlign();
    void selectAlign(int entry, const QString &value = QString());
    void setWidth(const QString &number, bool percent);
    void setHeight(const QString &value);
    // "Nincs" (empty) or the colour as the list's second entry.
    void setColour(const QString &colour);
    void setNoShade(bool on);
    void setSlotOpen(bool open) { m_slotOpen = open; }

    QComboBox *alignList() const { return m_align; }
    QComboBox *colourList() const { return m_colour; }
    QLineEdit *widthField() const { return m_width; }
    QLineEdit *heightField() const { return m_height; }
    QRadioButton *percentUnit() const { return m_percent; }
    QCheckBox *noShadeBox() const { return m_noshade; }

    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }

private:
    void colourChosen(int index);

    bool m_slotOpen = false;
    QComboBox *m_align;
    QGroupBox *m_widthGroup;
    QGroupBox *m_heightGroup;
    QLineEdit *m_width;
    QRadioButton *m_points;
    QRadioButton *m_percent;
    QLineEdit *m_height;
    QComboBox *m_colour;
    QCheckBox *m_noshade;
};

} // namespace kalamo
