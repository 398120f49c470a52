#pragma once
#include "dialogs/host/hostpanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kalamo {

// pFenyUjsag: a marquee ("Nincs" or the given direction, behaviour, speed and size).
class MarqueePanel : public HostPanel
{
    Q_OBJECT
public:
    explicit MarqueePanel(TfBeker &host);

    enum Value { Delay = 0, Amount = 1, Width = 2, Height = 3 };

    // Insert mode: `selection` is the text; modify mode empties and disables it.
    void beginInsert(const QString &selection);
    void beginModify();
    bool modifyMode() const { return m_modify; }
    // Entry 0..3 (direction) / 0..2 (behaviour), the empty entry, or -1 to
    // append `value`; an appended entry is removed again when the host closes.
    void selectDirection(int entry, const QString &value = QString());
    void selectBehavior(int entry, const QString &value = QString());
    // A value's check box, its field (the numeric part) and, for width and
    // height, its unit.
    void setValue(Value v, bool on, const QString &number, bool percent = false);
    // "Megadottak:" (true) or "Nincs".
    void setSpecified(bool on);

    QComboBox *directionList() const { return m_direction; }
    QComboBox *behaviorList() const { return m_behavior; }
    QCheckBox *valueBox(Value v) const { return m_checks[v]; }
    QLineEdit *valueField(Value v) const { return m_fields[v]; }
    QComboBox *unitList(Value v) const { return v >= Width ? m_units[v - Width] : nullptr; }
    QLineEdit *textField() const { return m_text; }
    QRadioButton *specifiedChoice() const { return m_specified; }

    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }
    void closed() override;

private:
    void refreshEnabled();

    bool m_modify = false;
    QRadioButton *m_none;
    QRadioButton *m_specified;
    QComboBox *m_direction;
    QComboBox *m_behavior;
    QCheckBox *m_checks[4];
    QLineEdit *m_fields[4];
    QComboBox *m_units[2];
    QGroupBox *m_sizeGroup;
    QLineEdit *m_text;
};

} // namespace kalamo
