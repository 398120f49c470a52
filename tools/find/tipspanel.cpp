/*
 * Builds the tips panel's widgets and shows one tip at a time from a TipsText. showTip is the only
 * place that sets m_current, always through normalise, so previous and next wrap at both ends.
 * load and store exchange the startup box and the current tip number with the settings' option
 * table. loadForStartup steps one tip on and writes the new number back at once. Both copy
 * commands read the same TipsText, so they follow setTips.
 */
#include "tools/find/tipspanel.h"

#include "core/names.h"
#include "core/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

TipsPanel::TipsPanel(QWidget *parent)
    : QWidget(parent)
    , m_tips(builtinTips())
{
    // These object names let other code and settings find the panel and its parts by name.
    setObjectName(QStringLiteral("pTipp"));
    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-information")).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lbl1"));
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.1);
    m_title->setFont(bold);
    m_title->setWordWrap(true);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lbl2"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // With plain text, tips that contain tag text such as "<br>" or "&nbsp;" show those characters
    // literally instead of rendering them.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Reserves room for five lines of text, so a short tip does not shrink the panel below that.
    m_text->setMinimumHeight(m_text->fontMetrics().lineSpacing() * 5);
    m_startup = new QCheckBox(QStringLiteral("Tippek induláskor"), this);
    m_startup->setObjectName(QStringLiteral("chk_tip"));
    m_previous = new QPushButton(QStringLiteral("< Előző"), this);
    m_previous->setObjectName(QStringLiteral("btn_tipprev"));
    m_previous->setAutoDefault(false);
    m_next = new QPushButton(QStringLiteral("Következő >"), this);
    m_next->setObjectName(QStringLiteral("btn_tipnext"));
    // Next is the default button, so Enter steps forward inside a dialog. Previous and Bezár have
    // autoDefault off, so they do not take over Enter when they get focus.
    m_next->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("btn_tipclose"));
    close->setAutoDefault(false);
    auto *copy = new QToolButton(this);
    copy->setObjectName(QStringLiteral("btn_tipcopy"));
    copy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    copy->setToolTip(QStringLiteral("Tippek kimásolása a Vágólapra"));
    copy->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(copy);
    m_menu->setObjectName(QStringLiteral("pTippMenu"));
    QAction *one = m_menu->addAction(QStringLiteral("Aktuális tipp kimásolása a Vágólapra"), this, &TipsPanel::copyCurrent);
    one->setObjectName(QStringLiteral("mi_tip1"));
    QAction *all = m_menu->addAction(QStringLiteral("Az összes tipp kimásolása a Vágólapra"), this, &TipsPanel::copyAll);
    all->setObjectName(QStringLiteral("mi_tip2"));
    copy->setMenu(m_menu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click anywhere on the panel opens the same menu as the copy button, placed at the
    // click point in screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { m_menu->exec(mapToGlobal(at)); });

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_title);
    texts->addWidget(m_text, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_startup);
    bottom->addWidget(copy);
    bottom->addStretch();
    bottom->addWidget(m_previous);
    bottom->addWidget(m_next);
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    setMinimumWidth(480);

    connect(m_previous, &QPushButton::clicked, this, &TipsPanel::previous);
    connect(m_next, &QPushButton::clicked, this, &TipsPanel::next);
    connect(close, &QPushButton::clicked, this, &TipsPanel::closeRequested);
}

void TipsPanel::setTips(const QString &text)
{
    m_tips = TipsText(text);
    // The old number is normalised again against the new text. For example, a current tip of 15
    // with a new text of 10 tips gives 15 > 10, which shows tip 1.
    showTip(m_current);
}

void TipsPanel::load()
{
    const OptionTable &o = Settings::instance().options();
    m_startup->setChecked(o.OKB(OptTips));
    // The stored number goes through normalise, so a stored 0 shows the last tip and a number
    // beyond the count shows tip 1.
    showTip(o.OBSzam(OptActTip));
}

void TipsPanel::loadForStartup()
{
    load();
    // Steps past the tip that load showed. For example, 21 of 21 tips gives 22, which wraps to 1.
    // The result is stored at once, so the next start moves on even if store is never called.
    showTip(m_current + 1);
    Settings::instance().options().OBI(OptActTip, m_current);
}

void TipsPanel::store() const
{
    OptionTable &o = Settings::instance().options();
    o.OBB(OptTips, m_startup->isChecked());
    o.OBI(OptActTip, m_current);
}

void TipsPanel::showTip(int n)
{
    // m_current becomes 0 when there are no tips, and then the title and text are set empty.
    m_current = m_tips.normalise(n);
    const Tip t = m_tips.tip(m_current);
    m_title->setText(t.title);
    // body gives CR LF line ends, which become LF for the label. The trim drops the break after
    // the last line.
    m_text->setText(m_tips.body(m_current).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
}

QString TipsPanel::title() const
{
    return m_title->text();
}

QString TipsPanel::text() const
{
    return m_text->text();
}

void TipsPanel::copyCurrent() const
{
    // m_current is 0 only when there are no tips, and then the clipboard gets an empty string.
    QApplication::clipboard()->setText(m_tips.clipboardText(m_current));
}

void TipsPanel::copyAll() const
{
    // Copies the whole text as it was given, line ends included. The trim removes the leading
    // blank line that opens a tips text.
    QApplication::clipboard()->setText(m_tips.text().trimmed());
}

} // namespace kalamo
