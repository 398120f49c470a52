// Highlighter menu and display configuration commands.
#include "app/highlightconfig.h"
#include "app/mainwindow.h"

#include <QAction>
#include <QEvent>

namespace kalamo {

namespace {

// Runs the scheme connection once, when the main window is first shown.
class ShowWatcher : public QObject
{
public:
    // Owned by the window, so it is also deleted if the window is never shown.
    explicit ShowWatcher(TfrmMain *win) : QObject(win), m_win(win) { win->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only the first Show runs the refresh; the filter then removes itself, and returning
        // false lets the event go on.
        if (o == m_win && e->type() == QEvent::Show) {
            m_win->removeEventFilter(this);
            m_win->HighLighterfrissit();
            deleteLater();
        }
        return false;
    }

private:
    TfrmMain *m_win;
};

} // namespace

void TfrmMain::connectHighlightActions()
{
    m_highlight = new HighlightState(this);
    new ShowWatcher(this);
    const QStringList &names = highlighterActionNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction *a = act(names[i]);
        // The tag is the entry's index in highlighterActionNames, which mihtmlClick stores as
        // m_highTag.
        a->setProperty("tag", i);
        connect(a, &QAction::triggered, this, [this, i] { mihtmlClick(i); });
    }
    // With an editor the current highlighter is applied again; when the option is off or there is
    // no editor, applyDynamicMenu(HighlightHtml) shows all HTML commands.
    connect(act(QStringLiteral("mi_dynamicmenubar")), &QAction::triggered, this, [this](bool on) {
        if (Html())
            HighLightErvenyesit(true);
        if (!on || !Html())
            applyDynamicMenu(HighlightHtml);
    });
}

} // namespace kalamo
