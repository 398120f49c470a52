/*
 * Base behaviour shared by the dialog host's panels. Each panel keeps its TfBeker host and uses
 * its name as object name. It decides whether Enter runs the default action, closes the host on
 * cancel, and lets a left-button drag on its background move the host window.
 */
#include "dialogs/host/hostpanel.h"

#include "dialogs/host/dialoghost.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kalamo {

HostPanel::HostPanel(TfBeker &host, const QString &name)
    : QWidget(nullptr)
    , m_host(host)
{
    setObjectName(name);
}

bool HostPanel::enterRunsDefault(QWidget *focus) const
{
    // Walks from the focused widget up through its parents until it reaches this panel. A null
    // focus or a focus outside the panel ends the walk and yields true.
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        // Multi-line fields take the line break; a focused button is pressed
        // by Enter itself; some fields use Enter for their own purpose.
        if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w))
            return false;
        if (qobject_cast<QAbstractButton *>(w))
            return false;
        if (w->property("kalamoOwnEnter").toBool())
            return false;
    }
    return true;
}

void HostPanel::cancel()
{
    m_host.closeHost();
}

void HostPanel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_dragging = true;
        // The offset is taken from the host frame's top-left corner in global coordinates, so
        // later moves keep the grabbed point under the cursor.
        m_dragOffset = e->globalPosition().toPoint() - m_host.frameGeometry().topLeft();
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void HostPanel::mouseMoveEvent(QMouseEvent *e)
{
    if (m_dragging && (e->buttons() & Qt::LeftButton)) {
        m_host.move(e->globalPosition().toPoint() - m_dragOffset);
        e->accept();
        return;
    }
    // Any move without the left button held ends the drag, so a release elsewhere cannot leave it
    // active.
    m_dragging = false;
    QWidget::mouseMoveEvent(e);
}

} // namespace kalamo
