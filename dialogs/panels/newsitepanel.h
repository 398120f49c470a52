#pragma once
#include "dialogs/host/hostpanel.h"

class QLineEdit;

namespace kalamo {

// pUjWebhely: a new web site, a folder under Projects.
class NewSitePanel : public HostPanel
{
    Q_OBJECT
public:
    explicit NewSitePanel(TfBeker &host);

    QLineEdit *nameField() const { return m_name; }
    // The folder made by this showing's create (empty until one succeeds).
    QString createdSite() const { return m_created; }

    void create();
    void prepare() override;
    void defaultAction() override { create(); }

private:
    QLineEdit *m_name;
    QString m_created;
};

} // namespace kalamo
