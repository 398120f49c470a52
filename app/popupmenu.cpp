/*
 * Paints every visible entry of a QMenu itself and passes the hovered entry's hint to a label.
 * Hovering an action sends its status tip through longHint into the label given to setHintLabel.
 * paintEvent walks actions() in order and relies on QMenu's own actionGeometry for where each
 * entry sits. For each entry it draws the background or highlight, then the checked frame, the
 * icon, and finally the text built by entryText.
 */
#include "app/popupmenu.h"

#include <QAction>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPaintEvent>

namespace kalamo {

KalamoPopupMenu::KalamoPopupMenu(QWidget *parent)
    : QMenu(parent)
{
    connect(this, &QMenu::hovered, this, [this](QAction *a) {
        // m_hint stays null until setHintLabel is called, and hovering then changes nothing.
        if (m_hint)
            m_hint->setText(longHint(a->statusTip()));
    });
}

QString KalamoPopupMenu::longHint(const QString &hint)
{
    // Only the first bar splits the hint: "Open|Opens a file" gives "Opens a file", and a tip
    // without a bar comes back whole.
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar >= 0 ? hint.mid(bar + 1) : hint;
}

QString KalamoPopupMenu::entryText(const QAction *a)
{
    QString text = a->text();
    // Every ampersand is dropped, so "&Save" with Ctrl+S reads "Save   [ Ctrl+S ]".
    text.remove(QLatin1Char('&'));
    if (!a->shortcut().isEmpty())
        text += QStringLiteral("   [ ") + a->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(" ]");
    return text;
}

void KalamoPopupMenu::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    const QColor face = palette().button().color();
    for (QAction *a : actions()) {
        if (!a->isVisible())
            continue;
        const QRect r = actionGeometry(a);
        // Entries outside the area being repainted are skipped.
        if (!r.isValid() || !e->rect().intersects(r))
            continue;
        // Each entry's background runs from the button colour on the left to white on the right.
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, face);
        g.setColorAt(1, Qt::white);
        if (a->isSeparator()) {
            p.fillRect(r, g);
            p.setPen(Qt::gray);
            p.drawLine(r.left(), r.center().y(), r.right(), r.center().y());
            if (!a->text().isEmpty()) {
                p.setPen(Qt::black);
                p.drawText(r.adjusted(0, 0, -15, 0), Qt::AlignRight | Qt::AlignVCenter, a->text());
            }
            continue;
        }
        const bool highlighted = a == activeAction() && a->isEnabled();
        // The 23-pixel gap leaves room for the 16-pixel icon drawn 3 pixels in; highlighted text
        // sits one pixel further right.
        QRect textRect = r.adjusted(23, 0, 0, 0);
        if (highlighted) {
            p.setPen(Qt::gray);
            p.drawRect(r.adjusted(0, 0, -1, -1));
            const QRect inner = r.adjusted(2, 2, -2, -2);
            QLinearGradient hg(inner.topLeft(), inner.topRight());
            const QVariant tag = a->property("tag");
            // A "tag" property, read as an RGB value, sets the highlight's left colour; without it
            // the blue default is used.
            hg.setColorAt(0, tag.isValid() ? QColor::fromRgb(tag.toUInt()) : QColor(52, 128, 220));
            hg.setColorAt(1, Qt::white);
            p.fillRect(inner, hg);
            textRect = r.adjusted(24, 0, 0, 0);
        } else {
            p.fillRect(r, g);
        }
        if (a->isChecked()) {
            p.setPen(Qt::black);
            p.drawRect(highlighted ? r.adjusted(0, 0, -1, -1) : r.adjusted(2, 2, -3, -3));
        }
        if (!a->icon().isNull()) {
            const QSize s(16, 16);
            a->icon().paint(&p, QRect(QPoint(r.left() + 3, r.center().y() - s.height() / 2), s));
        }
        p.setPen(!a->isEnabled() ? Qt::gray : highlighted ? Qt::white : Qt::black);
        // Entries that open a submenu show an arrow instead of a shortcut.
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   a->menu() ? a->text().remove(QLatin1Char('&')) + QStringLiteral("  ▸") : entryText(a));
    }
}

} // namespace kalamo
