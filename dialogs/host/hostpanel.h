#pragma once
#include <QSize>
#include <QString>
#include <QWidget>

namespace kalamo {

class TfBeker;

// One dialog of the dialog host.  The host shows exactly one panel at a
// time; a panel collects its fields, and its actions either hand markup to
// the host (TfBeker::closeWith) or close it (TfBeker::closeHost).
class HostPanel : public QWidget
{
    Q_OBJECT
public:
    HostPanel(TfBeker &host, const QString &name);

    TfBeker &host() const { return m_host; }
    // The panel's name ("pFont", "pKepBeker", ...), also its object name.
    QString panelName() const { return objectName(); }

    // The size the host takes for this panel: the one the panel asks for,
    // at least what its contents need.
    virtual QSize panelSize() const { return sizeHint().expandedTo(m_panelSize); }
    void setPanelSize(const QSize &s) { m_panelSize = s; }
    // Help section of the help table (0: none) and help page; set by the
    // opener, kept with the panel.
    int helpSection() const { return m_helpSection; }
    void setHelpSection(int s) { m_helpSection = s; }

    // Every showing: focus the first field and load what the panel shows.
    virtual void prepare() {}
    // Enter: the panel's default action (insert, create, save...).
    virtual void defaultAction() {}
    // Whether Enter pressed in `focus` runs the default action; multi-line
    // fields and fields that use Enter themselves keep it.
    virtual bool enterRunsDefault(QWidget *focus) const;
    // Esc and the cancel buttons.
    virtual void cancel();
    // Esc is left to the panel (the host consumes it otherwise).
    virtual bool keepsEscape() const { return false; }
    // F2, F5, F9 and other keys the panel answers; true when handled.
    virtual bool functionKey(int key)
    {
        Q_UNUSED(key)
        return false;
    }
    // The host closed: stop previews, remove list entries added for one showing.
    virtual void closed() {}

    // The web-site list of a wizard (filled by the host's folder search).
    virtual bool isWizard() const { return false; }
    virtual void clearSites() {}
    virtual void addSite(const QString &name) { Q_UNUSED(name) }
    virtual int siteCount() const { return 0; }
    // After the search: select the first site (or the one used last time).
    virtual void selectSite() {}

protected:
    // Dragging the panel's background moves the host.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    TfBeker &m_host;
    int m_helpSection = 0;
    QSize m_panelSize;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace kalamo
