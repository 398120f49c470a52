/*
 * Declares the blinking-text panel, which exposes its text field and runs insert as its default
 * action.
 */
#pragma once
#include "dialogs/host/hostpanel.h"

class QLineEdit;

namespace kalamo {

// pVillog: blinking text.
class BlinkPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit BlinkPanel(TfBeker &host);
    QLineEdit *textField() const { return m_text; }
    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }

private:
    QLineEdit *m_text;
};

} // namespace kalamo
