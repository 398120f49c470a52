#pragma once
#include "dialogs/host/hostpanel.h"

class QLineEdit;

namespace kalamo {

// pHorgony: an anchor (a name unique in the document, letter case ignored).
class AnchorPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit AnchorPanel(TfBeker &host);

    // The tab and text of the document when the command ran.
    void rememberDocument(int tab, const QString &text);
    QLineEdit *nameField() const { return m_name; }
    // Inserts the anchor; false when nothing was inserted (empty or duplicate name).
    bool insert();
    void prepare() override;
    void defaultAction() override { insert(); }

private:
    QLineEdit *m_name;
    int m_tab = -1;
    QString m_text;
};

} // namespace kalamo
