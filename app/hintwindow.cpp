/*
 * Replaces Qt's tool tips across the application. HintInstaller filters every event, takes a
 * ToolTip event's text up to the first '|' and shows it in one TGraphicHintWindow, which is made
 * on first use and then reused. The window is sized to the text, kept on the pointer's screen and
 * painted as a grey gradient with black text. It hides after five seconds, or at the next leave,
 * mouse press or key press that the filter sees.
 */
#include "app/hintwindow.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kalamo {

TGraphicHintWindow::TGraphicHintWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("GraphicHintWindow"));
    // The hint window shows without taking focus from the widget under the pointer.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    f.setBold(false);
    setFont(f);
}

int TGraphicHintWindow::gradientGrey(int x)
{
    // Starts at 255 and drops by one at every even column, never below 170.
    return qMax(170, 255 - x / 2);
}

QRect TGraphicHintWindow::fitInside(QRect r, const QRect &desktop)
{
    // Bottom and right are pulled in first, then left and top. For example, a 100-pixel-wide
    // rectangle at left 1900 on a desktop whose right edge is 1919 moves to left 1820.
    if (r.bottom() > desktop.bottom())
        r.moveBottom(desktop.bottom());
    if (r.right() > desktop.right())
        r.moveRight(desktop.right());
    if (r.left() < desktop.left())
        r.moveLeft(desktop.left());
    if (r.top() < desktop.top())
        r.moveTop(desktop.top());
    return r;
}

void TGraphicHintWindow::showHint(const QString &text, const QPoint &globalPos)
{
    m_text = text;
    const QFontMetrics fm(font());
    // The box starts 20 pixels below the pointer, sized to the text advance plus 6 and the line
    // height plus 2. The adjust adds 3 and 4, so 50 by 14 text gives a 59 by 20 window.
    QRect r(globalPos + QPoint(0, 20), QSize(fm.horizontalAdvance(text) + 6, fm.height() + 2));
    r.adjust(0, 0, 3, 4);
    QScreen *s = QGuiApplication::screenAt(globalPos);
    // Falls back to the primary screen when no screen contains the point. With neither screen, the
    // rectangle is used unclamped.
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (s)
        r = fitInside(r, s->availableGeometry());
    setGeometry(r);
    show();
    raise();
    update();
}

void TGraphicHintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const int w = width(), h = height();
    // Columns 1 to w-2 and rows 1 to h-2 leave the black fill as a one-pixel border.
    for (int x = 1; x <= w - 2; ++x) {
        const int g = gradientGrey(x);
        p.setPen(QColor(g, g, g));
        p.drawLine(x, 1, x, h - 2);
    }
    p.setPen(Qt::black);
    const QFontMetrics fm(font());
    // The baseline is placed so the text's height is centred vertically, 3 pixels from the left.
    p.drawText(3, h / 2 - fm.height() / 2 + fm.ascent(), m_text);
}

HintInstaller::HintInstaller(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool HintInstaller::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *w = qobject_cast<QWidget *>(obj);
        auto *he = static_cast<QHelpEvent *>(e);
        QString tip = w ? w->toolTip() : QString();
        // Only the part before '|' is the hint; the main window's StatusTip handling uses the part
        // after it.
        const int bar = tip.indexOf(QLatin1Char('|'));
        if (bar >= 0)
            tip = tip.left(bar);
        // An empty hint hides any shown window and passes the event on unhandled.
        if (tip.isEmpty()) {
            if (m_window)
                m_window->hide();
            return false;
        }
        if (!m_window)
            m_window = new TGraphicHintWindow;
        m_window->showHint(tip, he->globalPos());
        // The timer is tied to the window, so it cannot fire after the window is gone.
        QTimer::singleShot(5000, m_window, &QWidget::hide);
        // Consuming the event keeps Qt's own tool tip from appearing as well.
        return true;
    }
    // These events from any object hide a visible hint and are still passed on.
    if (m_window && m_window->isVisible()
        && (e->type() == QEvent::Leave || e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress))
        m_window->hide();
    return false;
}

} // namespace kalamo
