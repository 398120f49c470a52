#pragma once
#include "dialogs/host/hostpanel.h"

class QRadioButton;

namespace kalamo {

// pEkezetatiras: accented letters to HTML entities or back, in the
// selection or in the whole document.
class AccentPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit AccentPanel(TfBeker &host);

    QRadioButton *toEntities() const { return m_toEntities; }
    QRadioButton *toLetters() const { return m_toLetters; }
    QRadioButton *selectionScope() const { return m_selection; }
    QRadioButton *documentScope() const { return m_document; }

    void convert();
    void prepare() override;
    void defaultAction() override { convert(); }

private:
    QRadioButton *m_toEntities;
    QRadioButton *m_toLetters;
    QRadioButton *m_selection;
    QRadioButton *m_document;
};

} // namespace kalamo
