/*
 * Asks for a name and creates a web site folder under projectsFolder() through createWebSite. It
 * reports each failing result and offers to open the folder. Only a successful create stores the
 * name in m_created and closes the host. prepare() clears m_created on every showing, so
 * createdSite() reflects only that showing. A third button opens the projects folder at any time.
 */
#include "dialogs/panels/newsitepanel.h"

#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "dialogs/panels/sitefiles.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalamo {

HostPanel *makeNewSitePanel(TfBeker &host)
{
    return new NewSitePanel(host);
}

NewSitePanel::NewSitePanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pUjWebhely"))
{
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edt_newproject"));
    m_name->setToolTip(QString::fromUtf8("Ide írd be a létrehozandó webhely (könyvtár) nevét lehetőleg ékezetes "
                                         "karakterek és szóköz nélkül."));
    auto *create = namedButton(QStringLiteral("btncreate01"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel01"), this);
    auto *view = namedButton(QStringLiteral("btn_viewprojects"), this, QString::fromUtf8("Létező webhelyeim megnyitása"));
    view->setToolTip(QString::fromUtf8("A \"Projects\" könyvtár megnyitása egy fájlkezelő ablakban"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(fieldLabel(QStringLiteral("lbl_newproject"), QString::fromUtf8("&Név:"), m_name, this));
    row->addWidget(m_name, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(view);
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setTabOrder(m_name, create);
    setTabOrder(create, cancel);
    setTabOrder(cancel, view);
    connect(create, &QPushButton::clicked, this, &NewSitePanel::create);
    connect(cancel, &QPushButton::clicked, this, &NewSitePanel::cancel);
    // projectsFolder() is evaluated on each click.
    connect(view, &QPushButton::clicked, this, [] { showFolder(projectsFolder()); });
    setPanelSize(QSize(305, 60));
}

void NewSitePanel::prepare()
{
    // Cleared here so that a name from an earlier showing is not reported again.
    m_created.clear();
    m_name->setFocus();
    m_name->selectAll();
}

void NewSitePanel::create()
{
    const QString name = m_name->text();
    switch (createWebSite(projectsFolder(), name)) {
    case SiteResult::InvalidName:
        MsgBox::error(mes(MesInvalidName));
        break;
    case SiteResult::Exists:
        // The message gets two CRLFs in its %s. A Yes opens the projects folder so the existing
        // site can be seen.
        if (MsgBox::show(MsgBox::Information, fmt(mes(MesWebSiteExists), {QStringLiteral("\r\n\r\n")}),
                         MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
            == MsgBox::Yes)
            showFolder(projectsFolder());
        break;
    case SiteResult::Failed:
        // The message shows the attempted path as projectsFolder() + '/' + name.
        MsgBox::error(mes(MesFailed) + QStringLiteral("\r\n") + projectsFolder() + QLatin1Char('/') + name);
        break;
    case SiteResult::Created:
        // Stored before closeHost(), so it can be read once the host has closed.
        m_created = name;
        host().closeHost();
        return;
    }
    // Every result but Created lands here, and the focus returns to the name for another try.
    m_name->setFocus();
}

} // namespace kalamo
