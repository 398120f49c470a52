/*
 * Builds a panel for a horizontal line's alignment, width with its unit, height, colour and shade,
 * and turns the choices into markup. Callers fill the fields through the setters and set whether a
 * slot is open. They may also append a nonstandard alignment, which resetAlign later removes.
 * insert checks the two numbers, gathers a LineFields, gets the markup from lineMarkup and hands
 * its text and back value to the host's closeWith. The colour list's second entry holds either the
 * placeholder "Van" or a colour code picked in the chooser.
 */
#include "dialogs/panels/linepanel.h"

#include "core/checks.h"
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"
#include "editing/characters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// Count of fixed alignment entries; anything past index 3 was appended by selectAlign.
constexpr int kStandardAligns = 4; // with the empty entry
}

HostPanel *makeLinePanel(TfBeker &host)
{
    return new LinePanel(host);
}

LinePanel::LinePanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pVonal"))
{
    m_align = new QComboBox(this);
    m_align->setObjectName(QStringLiteral("lst_hr1"));
    m_align->addItems({QStringLiteral("Bal"), QStringLiteral("Közép"), QStringLiteral("Jobb"), QString()});
    // No alignment is chosen until a caller selects one.
    m_align->setCurrentIndex(-1);

    m_widthGroup = new QGroupBox(QStringLiteral("Szélesség"), this);
    m_widthGroup->setObjectName(QStringLiteral("grp_hr1"));
    m_width = new QLineEdit(m_widthGroup);
    m_width->setObjectName(QStringLiteral("edt_hr1"));
    makeNumberField(m_width, 1);
    m_points = new QRadioButton(QStringLiteral("&pont"), m_widthGroup);
    m_points->setObjectName(QStringLiteral("rb_hr1"));
    m_percent = new QRadioButton(QStringLiteral("&%"), m_widthGroup);
    m_percent->setObjectName(QStringLiteral("rb_hr2"));
    m_percent->setChecked(true);
    auto *wl = new QHBoxLayout(m_widthGroup);
    wl->addWidget(m_width, 1);
    wl->addWidget(m_points);
    wl->addWidget(m_percent);

    m_heightGroup = new QGroupBox(QStringLiteral("Magasság"), this);
    m_heightGroup->setObjectName(QStringLiteral("grp_hr2"));
    m_height = new QLineEdit(m_heightGroup);
    m_height->setObjectName(QStringLiteral("edt_hr2"));
    makeNumberField(m_height, 1);
    auto *hl = new QHBoxLayout(m_heightGroup);
    hl->addWidget(m_height);
    hl->addWidget(new QLabel(QStringLiteral("pont"), m_heightGroup));

    m_colour = new QComboBox(this);
    m_colour->setObjectName(QStringLiteral("lst_hr2"));
    // Entry 1 starts as the placeholder "Van" and is overwritten with the colour code itself once
    // one is set or chosen.
    m_colour->addItems({QStringLiteral("Nincs"), QStringLiteral("Van")});
    m_noshade = new QCheckBox(QStringLiteral("Árnyék &nélkül (NOSHADE)"), this);
    m_noshade->setObjectName(QStringLiteral("chk_hr1"));

    auto *form = new QGridLayout;
    form->addWidget(fieldLabel(QStringLiteral("lbl_hr1"), QStringLiteral("&Igazítás:"), m_align, this), 0, 0);
    form->addWidget(m_align, 0, 1);
    form->addWidget(m_widthGroup, 1, 0, 1, 2);
    form->addWidget(m_heightGroup, 2, 0, 1, 2);
    form->addWidget(fieldLabel(QStringLiteral("lbl_hr2"), QStringLiteral("&Szín:"), m_colour, this), 3, 0);
    form->addWidget(m_colour, 3, 1);
    form->addWidget(m_noshade, 4, 0, 1, 2);
    form->setColumnStretch(1, 1);

    auto *insertButton = namedButton(QStringLiteral("btninsert04"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel04"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    addButtonRow(layout, {insertButton, cancel});
    setTabOrder(m_align, m_width);
    setTabOrder(m_width, m_points);
    setTabOrder(m_points, m_percent);
    setTabOrder(m_percent, m_height);
    setTabOrder(m_height, m_colour);
    setTabOrder(m_colour, m_noshade);
    setTabOrder(m_noshade, insertButton);
    setTabOrder(insertButton, cancel);

    // activated fires on every user pick, even of the current entry, so picking entry 1 again
    // reopens the chooser.
    connect(m_colour, &QComboBox::activated, this, &LinePanel::colourChosen);
    connect(insertButton, &QPushButton::clicked, this, &LinePanel::insert);
    connect(cancel, &QPushButton::clicked, this, &LinePanel::cancel);
    setPanelSize(QSize(380, 300));
}

void LinePanel::resetAlign()
{
    // Removes index 4 until only the fixed entries remain; with 6 entries, two calls to
    // removeItem(4) leave 4.
    while (m_align->count() > kStandardAligns)
        m_align->removeItem(kStandardAligns);
}

void LinePanel::selectAlign(int entry, const QString &value)
{
    // A negative entry means the value is not a standard one: it is appended and selected until
    // resetAlign drops it.
    if (entry < 0) {
        m_align->addItem(value);
        m_align->setCurrentIndex(m_align->count() - 1);
        return;
    }
    m_align->setCurrentIndex(entry);
}

void LinePanel::setWidth(const QString &number, bool percent)
{
    m_width->setText(number);
    (percent ? m_percent : m_points)->setChecked(true);
}

void LinePanel::setHeight(const QString &value)
{
    m_height->setText(value);
}

void LinePanel::setColour(const QString &colour)
{
    // An empty colour restores the placeholder and selects "Nincs"; otherwise the value itself
    // becomes entry 1 and is selected.
    m_colour->setItemText(1, colour.isEmpty() ? QStringLiteral("Van") : colour);
    m_colour->setCurrentIndex(colour.isEmpty() ? 0 : 1);
}

void LinePanel::setNoShade(bool on)
{
    m_noshade->setChecked(on);
}

void LinePanel::colourChosen(int index)
{
    if (index != 1)
        return;
    // The stored code loses its leading '#' before parsing; unparsable text, including the
    // placeholder, starts the chooser at black.
    QString current = m_colour->itemText(1);
    if (current.startsWith(QLatin1Char('#')))
        current.remove(0, 1);
    const QColor initial = colourOfCode(current).value_or(QColor(Qt::black));
    // Without a chooser function this acts like a cancelled choice.
    const std::optional<QColor> c = ColourField::chooser ? ColourField::chooser(initial, window()) : std::nullopt;
    if (c)
        m_colour->setItemText(1, QLatin1Char('#') + colourCode(*c));
    // A cancel that leaves the placeholder falls back to "Nincs", so the list never shows a colour
    // that was not set.
    if (m_colour->itemText(1) == QLatin1String("Van"))
        m_colour->setCurrentIndex(0);
}

void LinePanel::insert()
{
    // number only receives the parsed value for checking; the fields are passed on as text.
    int number = 0;
    // An empty or blank width is allowed. Other text must pass Szam, captioned with the group
    // title, or focus goes back and nothing is inserted. The height follows the same rule.
    if (!m_width->text().trimmed().isEmpty() && !Szam(m_width->text(), m_widthGroup->title(), number)) {
        m_width->setFocus();
        return;
    }
    if (!m_height->text().trimmed().isEmpty() && !Szam(m_height->text(), m_heightGroup->title(), number)) {
        m_height->setFocus();
        return;
    }
    LineFields f;
    // Index and text are both passed, since an appended entry carries its value only as text.
    f.align = lineAlignValue(m_align->currentIndex(), m_align->currentText());
    f.height = m_height->text();
    f.width = m_width->text();
    f.percent = m_percent->isChecked();
    // The colour is set only when entry 1 holds a real code, not the placeholder.
    if (m_colour->currentIndex() == 1 && m_colour->currentText() != QLatin1String("Van"))
        f.colour = m_colour->currentText();
    f.noshade = m_noshade->isChecked();
    f.slotOpen = m_slotOpen;
    const Markup m = lineMarkup(f);
    host().closeWith(m.text, m.back);
}

void LinePanel::prepare()
{
    m_align->setFocus();
}

} // namespace kalamo
