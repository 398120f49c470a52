#pragma once
#include "dialogs/host/hostpanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kalamo {

// pszovegkezeles: text, numbers or letters put at the start or the end of
// every selected line, or characters cut there.  Shown beside the main
// window, it can be used again and again while it stays open.
class LineEndsPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit LineEndsPanel(TfBeker &host);

    QGroupBox *extendGroup() const { return m_extend; }
    QRadioButton *textChoice() const { return m_withText; }
    QRadioButton *numberChoice() const { return m_withNumber; }
    QRadioButton *letterChoice() const { return m_withLetter; }
    QLineEdit *offsetField() const { return m_offset; }
    QCheckBox *appendText() const { return m_append; }
    QRadioButton *cutChoice() const { return m_cut; }
    QLineEdit *cutField() const { return m_cutCount; }
    QRadioButton *atStart() const { return m_atStart; }
    QRadioButton *atEnd() const { return m_atEnd; }
    // The text box of the chosen side.
    QComboBox *textBox() const;
    QCheckBox *jumpBack() const { return m_jumpBack; }

    // Applies the choices to the selected lines; false when a number was
    // invalid and nothing changed.
    bool run();
    void prepare() override;
    void defaultAction() override { run(); }

private:
    void sideChanged();

    QGroupBox *m_extend;
    QRadioButton *m_withText;
    QRadioButton *m_withNumber;
    QRadioButton *m_withLetter;
    QLineEdit *m_offset;
    QCheckBox *m_append;
    QRadioButton *m_cut;
    QLineEdit *m_cutCount;
    QRadioButton *m_atStart;
    QRadioButton *m_atEnd;
    QComboBox *m_startText;
    QComboBox *m_endText;
    QCheckBox *m_jumpBack;
};

} // namespace kalamo
