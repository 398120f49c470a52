// Commands of opening and saving beyond the basic document commands, the
// reopen menus, the format panel of the status bar and the focus watch.
#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "app/outsidechange.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace kalamo {

void TfrmMain::connectFileActions()
{
    auto on = [this](const char *name, auto fn) {
        connect(act(QString::fromLatin1(name)), &QAction::triggered, this, fn);
    };
    on("mi_open2", [this] { mi_open2Execute(); });
    on("mi_exportrtf", [this] { exportActive(1); });
    on("mi_exporthtml", [this] { exportActive(2); });
    on("mi_openbrowser", [this] { OldaltNyit(act(QStringLiteral("mi_openbrowser")), QStringLiteral("|")); });
    act(QStringLiteral("mi_exportrtf"))->setProperty("tag", 1);
    act(QStringLiteral("mi_exporthtml"))->setProperty("tag", 2);

    // The Reopen submenu follows Open in the File menu; the toolbar's Open
    // button drops down the same list.
    m_mireopen = new QMenu(QString::fromUtf8("Ú&jranyit"), this);
    m_mireopen->setObjectName(QStringLiteral("mireopen"));
    m_pReopen = new QMenu(this);
    m_pReopen->setObjectName(QStringLiteral("pReopen"));
    if (auto *file = menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile"))) {
        const QList<QAction *> entries = file->actions();
        const qsizetype at = entries.indexOf(act(QStringLiteral("mi_open2")));
        if (at >= 0 && at + 1 < entries.size())
            file->insertMenu(entries.at(at + 1), m_mireopen);
        else
            file->addMenu(m_mireopen);
    }
    if (auto *tb = findChild<QToolBar *>(QStringLiteral("tbFile")))
        if (auto *b = qobject_cast<QToolButton *>(tb->widgetForAction(act(QStringLiteral("mi_open2"))))) {
            b->setObjectName(QStringLiteral("tbMegnyit"));
            b->setMenu(m_pReopen);
        }
    m_mireopen->setEnabled(false);
    m_mireopen->menuAction()->setEnabled(false);

    // Encoding and line-end style of the active document.
    m_formatPanel = new QLabel(statusBar());
    m_formatPanel->setObjectName(QStringLiteral("Status2_4"));
    statusBar()->addPermanentWidget(m_formatPanel);
    connect(tabs(), &QTabWidget::currentChanged, this, [this](int) { updateFormatPanel(); });

    m_watch = new OutsideChangeWatch(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState st) {
        if (st == Qt::ApplicationActive)
            AppActivate();
        else if (!m_checkingOutside)
            AppDeactivate();
    });
}

} // namespace kalamo
