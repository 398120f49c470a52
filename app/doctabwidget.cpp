/*
 * Tab bar drawn by its own code. DocTabWidget installs a DocTabBar, which fills each visible tab,
 * the current one in the colours from setSelectedColours, and centres its text.
 */
#include "app/doctabwidget.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

namespace kalamo {

DocTabBar::DocTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setMovable(true);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
}

void DocTabBar::setSelectedColours(const QColor &back, const QColor &text)
{
    m_back = back;
    m_text = text;
    // Repaints so the current tab takes the new colours at once.
    update();
}

void DocTabBar::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        const bool selected = i == currentIndex();
        QRect r = tabRect(i);
        // Tabs scrolled out of the bar are not drawn.
        if (!r.isValid() || !rect().intersects(r))
            continue;
        p.fillRect(r.adjusted(0, 0, -1, 0), selected ? m_back : palette().button());
        p.setPen(palette().mid().color());
        // The outline is one pixel smaller because a one-pixel pen draws the right and bottom
        // edges just outside the rectangle.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(selected ? m_text : palette().buttonText().color());
        // One line, centred, one pixel lower than the rectangle.
        p.drawText(r.translated(0, 1), Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
    }
}

DocTabWidget::DocTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
    setTabBar(new DocTabBar(this));
    setDocumentMode(true);
}

} // namespace kalamo
