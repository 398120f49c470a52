/*
 * Builds the marquee panel: a "Nincs"/"Megadottak" choice, direction and behaviour lists, four
 * optional numeric values each behind a check box (width and height with a unit list), and the
 * text. beginInsert or beginModify sets the mode. selectDirection, selectBehavior, setValue and
 * setSpecified then fill in the values. refreshEnabled keeps the enabled states in line with the
 * radio buttons and check boxes. insert() checks the text and the sizes, packs MarqueeFields for
 * marqueeMarkup and closes the host. closed() unticks the boxes and drops appended list entries.
 */
#include "dialogs/panels/marqueepanel.h"

#include "core/checks.h"
#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// closed() removes direction entries from this index on, which are the ones appended by
// selectDirection(-1).
constexpr int kDirections = 5; // four and the empty entry
// The same limit for the behaviour list.
constexpr int kBehaviors = 4;  // three and the empty entry
} // namespace

HostPanel *makeMarqueePanel(TfBeker &host)
{
    return new MarqueePanel(host);
}

MarqueePanel::MarqueePanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pFenyUjsag"))
{
    m_none = new QRadioButton(QStringLiteral("&Nincs"), this);
    m_none->setObjectName(QStringLiteral("rb_mq1"));
    m_specified = new QRadioButton(QStringLiteral("Me&gadottak:"), this);
    m_specified->setObjectName(QStringLiteral("rb_mq2"));
    auto *choice = new QButtonGroup(this);
    choice->addButton(m_none);
    choice->addButton(m_specified);
    // Starting on "Nincs" means the refreshEnabled() at the end of the constructor disables every
    // value widget.
    m_none->setChecked(true);

    m_direction = new QComboBox(this);
    m_direction->setObjectName(QStringLiteral("lst_mq1"));
    m_direction->addItems({QStringLiteral("jobbról -> balra"), QStringLiteral("balról   -> jobbra"),
                           QStringLiteral("lentről  -> felfele"), QStringLiteral("fentről  -> lefele"), QString()});
    m_behavior = new QComboBox(this);
    m_behavior->setObjectName(QStringLiteral("lst_mq2"));
    m_behavior->addItems({QStringLiteral("Megáll"), QStringLiteral("Újrakezd"), QStringLiteral("Irányt vált"), QString()});

    const char *const captions[4] = {"&Késleltetés:", "&Lépésköz:", "&Szélesség:", "&Magasság:"};
    // Captions go in Value order (Delay, Amount, Width, Height), so m_checks and m_fields can be
    // indexed by the enum. Each box's toggle reruns refreshEnabled.
    for (int i = 0; i < 4; ++i) {
        m_checks[i] = new QCheckBox(QString::fromUtf8(captions[i]), this);
        m_checks[i]->setObjectName(QStringLiteral("chk_mq%1").arg(i + 1));
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("edt_mq%1").arg(i + 1));
        m_fields[i]->setMaximumWidth(90);
        makeNumberField(m_fields[i], 1);
        connect(m_checks[i], &QCheckBox::toggled, this, &MarqueePanel::refreshEnabled);
    }
    // m_units[0] belongs to Width and m_units[1] to Height. Index 1, "%", means percent.
    for (int i = 0; i < 2; ++i) {
        m_units[i] = new QComboBox(this);
        m_units[i]->setObjectName(QStringLiteral("lst_mqunit%1").arg(i + 1));
        m_units[i]->addItems({QStringLiteral("pont"), QStringLiteral("%")});
    }
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edt_mq5"));

    auto *values = new QGroupBox(this);
    values->setObjectName(QStringLiteral("grp_mq0"));
    auto *vl = new QGridLayout(values);
    vl->addWidget(fieldLabel(QStringLiteral("lbl_mq1"), QStringLiteral("M&ozgatás:"), m_direction, values), 0, 0);
    vl->addWidget(m_direction, 0, 1, 1, 2);
    vl->addWidget(fieldLabel(QStringLiteral("lbl_mq2"), QStringLiteral("&Animálás végén:"), m_behavior, values), 1, 0);
    vl->addWidget(m_behavior, 1, 1, 1, 2);
    vl->addWidget(m_checks[Delay], 2, 0);
    vl->addWidget(m_fields[Delay], 2, 1);
    vl->addWidget(m_checks[Amount], 3, 0);
    vl->addWidget(m_fields[Amount], 3, 1);
    m_sizeGroup = new QGroupBox(QStringLiteral("Szélesség  /   Magasság "), values);
    m_sizeGroup->setObjectName(QStringLiteral("grp_mq1"));
    auto *sl = new QGridLayout(m_sizeGroup);
    sl->addWidget(m_checks[Width], 0, 0);
    sl->addWidget(m_fields[Width], 0, 1);
    sl->addWidget(m_units[0], 0, 2);
    sl->addWidget(m_checks[Height], 1, 0);
    sl->addWidget(m_fields[Height], 1, 1);
    sl->addWidget(m_units[1], 1, 2);
    sl->setColumnStretch(3, 1);
    vl->addWidget(m_sizeGroup, 4, 0, 1, 3);
    vl->setColumnStretch(2, 1);

    auto *insertButton = namedButton(QStringLiteral("btninsert11"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel11"), this);
    auto *radios = new QHBoxLayout;
    radios->addWidget(m_none);
    radios->addWidget(m_specified);
    radios->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(radios);
    layout->addWidget(values);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(fieldLabel(QStringLiteral("lbl_mq5"), QStringLiteral("S&zöveg:"), m_text, this));
    textRow->addWidget(m_text, 1);
    layout->addLayout(textRow);
    layout->addStretch();
    addButtonRow(layout, {insertButton, cancel});

    QWidget *order[] = {m_none, m_specified, m_direction, m_behavior, m_checks[Delay], m_fields[Delay],
                        m_checks[Amount], m_fields[Amount], m_checks[Width], m_fields[Width], m_units[0],
                        m_checks[Height], m_fields[Height], m_units[1], m_text, insertButton, cancel};
    // Chains each widget to the next: 17 widgets give 16 setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The radios share an exclusive group, so m_specified toggles whenever either one is chosen.
    // This one connection is therefore enough.
    connect(m_specified, &QRadioButton::toggled, this, &MarqueePanel::refreshEnabled);
    connect(insertButton, &QPushButton::clicked, this, &MarqueePanel::insert);
    connect(cancel, &QPushButton::clicked, this, &MarqueePanel::cancel);
    refreshEnabled();
    setPanelSize(QSize(430, 380));
}

void MarqueePanel::beginInsert(const QString &selection)
{
    m_modify = false;
    m_text->setEnabled(true);
    m_text->setText(selection);
}

// With the text disabled, insert() skips the empty-text check and sends f.modify as true.
void MarqueePanel::beginModify()
{
    m_modify = true;
    m_text->clear();
    m_text->setEnabled(false);
}

// A negative entry appends value and selects it. The entry stays until closed().
void MarqueePanel::selectDirection(int entry, const QString &value)
{
    if (entry < 0) {
        m_direction->addItem(value);
        m_direction->setCurrentIndex(m_direction->count() - 1);
        return;
    }
    m_direction->setCurrentIndex(entry);
}

void MarqueePanel::selectBehavior(int entry, const QString &value)
{
    if (entry < 0) {
        m_behavior->addItem(value);
        m_behavior->setCurrentIndex(m_behavior->count() - 1);
        return;
    }
    m_behavior->setCurrentIndex(entry);
}

// Width (2) maps to m_units[0] and Height (3) to m_units[1]. A changed tick fires toggled, which
// updates the enabled states.
void MarqueePanel::setValue(Value v, bool on, const QString &number, bool percent)
{
    m_checks[v]->setChecked(on);
    m_fields[v]->setText(number);
    if (v >= Width)
        m_units[v - Width]->setCurrentIndex(percent ? 1 : 0);
}

void MarqueePanel::setSpecified(bool on)
{
    (on ? m_specified : m_none)->setChecked(true);
    // Called explicitly because choosing the already checked radio emits no toggled.
    refreshEnabled();
}

// A field is enabled only when "Megadottak" is on and its own box is ticked. Each unit list
// follows the Width or Height box.
void MarqueePanel::refreshEnabled()
{
    const bool on = m_specified->isChecked();
    m_direction->setEnabled(on);
    m_behavior->setEnabled(on);
    m_sizeGroup->setEnabled(on);
    for (int i = 0; i < 4; ++i) {
        m_checks[i]->setEnabled(on);
        m_fields[i]->setEnabled(on && m_checks[i]->isChecked());
    }
    for (int i = 0; i < 2; ++i)
        m_units[i]->setEnabled(on && m_checks[Width + i]->isChecked());
}

void MarqueePanel::insert()
{
    const bool textEnabled = m_text->isEnabled() && !m_modify;
    // Nothing happens without a text, unless only the tag is modified.
    if (textEnabled && m_text->text().isEmpty()) {
        m_text->setFocus();
        return;
    }
    MarqueeFields f;
    f.specified = m_specified->isChecked();
    // Only width and height go through Szam, and only when ticked and not blank. A failure focuses
    // that field and aborts, and the size group's title is passed to Szam.
    if (f.specified) {
        int number = 0;
        for (Value v : {Width, Height}) {
            if (m_checks[v]->isChecked() && !m_fields[v]->text().trimmed().isEmpty()
                && !Szam(m_fields[v]->text(), m_sizeGroup->title(), number)) {
                m_fields[v]->setFocus();
                return;
            }
        }
    }
    // All values are collected even under "Nincs". f.specified tells marqueeMarkup which ones
    // apply.
    f.direction = marqueeDirectionValue(m_direction->currentIndex(), m_direction->currentText());
    f.behavior = marqueeBehaviorValue(m_behavior->currentIndex(), m_behavior->currentText());
    f.delayOn = m_checks[Delay]->isChecked();
    f.delay = m_fields[Delay]->text();
    f.amountOn = m_checks[Amount]->isChecked();
    f.amount = m_fields[Amount]->text();
    f.widthOn = m_checks[Width]->isChecked();
    f.width = m_fields[Width]->text();
    f.widthPercent = m_units[0]->currentIndex() == 1;
    f.heightOn = m_checks[Height]->isChecked();
    f.height = m_fields[Height]->text();
    f.heightPercent = m_units[1]->currentIndex() == 1;
    f.text = m_text->text();
    // Modify whenever the text cannot be taken, either because beginModify ran or because the
    // field is disabled.
    f.modify = !textEnabled;
    const Markup m = marqueeMarkup(f);
    host().closeWith(m.text, m.back);
}

void MarqueePanel::prepare()
{
    (m_specified->isChecked() ? m_specified : m_none)->setFocus();
}

void MarqueePanel::closed()
{
    // The four value check boxes start unticked, appended entries go.
    for (QCheckBox *b : m_checks)
        b->setChecked(false);
    // With six entries, index 5 is removed, leaving the four directions and the empty entry.
    while (m_direction->count() > kDirections)
        m_direction->removeItem(kDirections);
    while (m_behavior->count() > kBehaviors)
        m_behavior->removeItem(kBehaviors);
}

} // namespace kalamo
