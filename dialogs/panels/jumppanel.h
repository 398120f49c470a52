/*
 * Declares a host panel with a list of anchor names and a text field, which setAnchors and setText
 * fill; its default action runs insert, the same as calling it directly.
 */
#pragma once
#include "dialogs/host/hostpanel.h"

class QLineEdit;
class QListWidget;

namespace kalamo {

// pHorUgras: a link to one of the document's anchors.
class JumpPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit JumpPanel(TfBeker &host);

    void setAnchors(const QStringList &names);
    void setText(const QString &text);
    QListWidget *anchorList() const { return m_list; }
    QLineEdit *textField() const { return m_text; }
    void insert();
    void prepare() override;
    void defaultAction() override { insert(); }

private:
    QListWidget *m_list;
    QLineEdit *m_text;
};

} // namespace kalamo
