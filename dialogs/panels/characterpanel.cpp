/*
 * Shows the character codes 33 to 255 in two 14-by-16 grids: one in Arial, and one in the symbol
 * font when it is installed. Two radio buttons pick which grid a stacked widget shows. Picking a
 * cell calls choose, which stores the code in m_code and calls showChosen to refresh the large
 * preview, the "&#n;" label and the warning. insert turns m_code and the active grid into markup
 * through characterMarkup and closes the host with it. A double click chooses and inserts in one
 * step. An m_code of -1 means nothing is chosen; reset and switching grids both return to it.
 */
#include "dialogs/panels/characterpanel.h"

#include "dialogs/elements/elementmarkup.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/panelkit.h"
#include "editing/insertion.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalamo {

namespace {
constexpr int kFirst = 33;
constexpr int kLast = 255;
constexpr int kColumns = 16;
// This is a ceiling division: (255 − 33 + 16) / 16 = 238 / 16 = 14 rows for the 223 codes. The
// last row holds 223 − 13·16 = 15 codes, so its final cell (row 13, column 15) has no item.
constexpr int kRows = (kLast - kFirst + kColumns) / kColumns; // 14
const QString kSymbolFont = QStringLiteral("Wingdings");
} // namespace

HostPanel *makeCharacterPanel(TfBeker &host)
{
    return new CharacterPanel(host);
}

bool CharacterPanel::symbolFontInstalled()
{
    // The match ignores case. The font database is queried again on each call: from the
    // constructor and from each makeGrid.
    return QFontDatabase::families().contains(kSymbolFont, Qt::CaseInsensitive);
}

CharacterPanel::CharacterPanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pKarakter"))
{
    m_asciiChoice = new QRadioButton(QStringLiteral("&ASCII"), this);
    m_asciiChoice->setObjectName(QStringLiteral("rb_char1"));
    m_symbolChoice = new QRadioButton(QStringLiteral("&Windings"), this);
    m_symbolChoice->setObjectName(QStringLiteral("rb_char2"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_asciiChoice);
    group->addButton(m_symbolChoice);
    // The ASCII button is checked before the toggled connection below exists, so the
    // grid-switching lambda does not run during construction.
    m_asciiChoice->setChecked(true);

    m_ascii = makeGrid(false);
    m_symbols = makeGrid(true);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_ascii);
    m_stack->addWidget(m_symbols);

    m_big = new QLabel(this);
    m_big->setObjectName(QStringLiteral("lbl_charbig"));
    m_big->setAlignment(Qt::AlignCenter);
    m_big->setFixedSize(96, 96);
    m_big->setFrameShape(QFrame::StyledPanel);
    m_big->setAutoFillBackground(true);
    QPalette bp = m_big->palette();
    bp.setColor(QPalette::Window, Qt::white);
    bp.setColor(QPalette::WindowText, Qt::black);
    m_big->setPalette(bp);
    m_code_label = new QLabel(this);
    m_code_label->setObjectName(QStringLiteral("lbl_charcode"));
    m_code_label->setAlignment(Qt::AlignCenter);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("lbl_charwarning"));
    m_warning->setWordWrap(true);
    m_warning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette wp = m_warning->palette();
    wp.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    m_warning->setPalette(wp);
    m_warning->setMinimumWidth(120);

    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("lbl_charfont"));
    note->setWordWrap(true);
    // Without the symbol font the second grid shows letters; the note says why.
    if (!symbolFontInstalled())
        note->setText(QStringLiteral("A Wingdings betűtípus nincs telepítve ezen a gépen, ezért a Windings táblában "
                                     "a jelek helyén a betűk látszanak; a böngészőben a Wingdings jelei jelennek meg."));
    // When the font is installed the text stays empty, so the note is hidden and takes no space.
    note->setVisible(!note->text().isEmpty());

    auto *insertButton = namedButton(QStringLiteral("btninsert12"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel12"), this);

    auto *choices = new QHBoxLayout;
    choices->addWidget(m_asciiChoice);
    choices->addWidget(m_symbolChoice);
    choices->addStretch();
    auto *side = new QVBoxLayout;
    side->addWidget(m_big, 0, Qt::AlignHCenter);
    side->addWidget(m_code_label);
    side->addWidget(m_warning, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_stack, 1);
    middle->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(middle, 1);
    layout->addWidget(note);
    addButtonRow(layout, {insertButton, cancel});
    setTabOrder(m_asciiChoice, m_symbolChoice);
    setTabOrder(m_symbolChoice, m_ascii);
    setTabOrder(m_ascii, m_symbols);
    setTabOrder(m_symbols, insertButton);
    setTabOrder(insertButton, cancel);

    // Only the symbol button is connected, but because the button group is exclusive it emits
    // toggled in both directions. Index 0 is the ASCII grid and 1 the symbol grid, matching the
    // order of addWidget. The chosen code is dropped and the newly shown grid's selection is
    // cleared, so a code never carries over between grids.
    connect(m_symbolChoice, &QRadioButton::toggled, this, [this](bool on) {
        m_stack->setCurrentIndex(on ? 1 : 0);
        m_code = -1;
        grid(on)->clearSelection();
        showChosen();
    });
    connect(insertButton, &QPushButton::clicked, this, &CharacterPanel::insert);
    connect(cancel, &QPushButton::clicked, this, &CharacterPanel::cancel);
    setPanelSize(QSize(600, 420));
}

QTableWidget *CharacterPanel::makeGrid(bool symbols)
{
    auto *t = new QTableWidget(kRows, kColumns, this);
    t->setObjectName(symbols ? QStringLiteral("sg_char2") : QStringLiteral("sg_char1"));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without the symbol font the symbol grid also uses Arial, which is why it then shows letters.
    QFont f = symbols && symbolFontInstalled() ? QFont(kSymbolFont) : QFont(QStringLiteral("Arial"));
    f.setPointSize(12);
    t->setFont(f);
    // Rows and columns both use this size, so the cells are square: the font's line height plus 8
    // pixels.
    const int cell = QFontMetrics(f).height() + 8;
    for (int c = 0; c < kColumns; ++c)
        t->setColumnWidth(c, cell);
    for (int r = 0; r < kRows; ++r)
        t->setRowHeight(r, cell);
    for (int code = kFirst; code <= kLast; ++code) {
        auto *item = new QTableWidgetItem(characterOfCode(code));
        item->setTextAlignment(Qt::AlignCenter);
        // The code is stored in the item so the signal handlers read it back directly instead of
        // recomputing it from the cell's position.
        item->setData(Qt::UserRole, code);
        item->setToolTip(QStringLiteral("&#%1;").arg(code));
        // Code 65, for example, has offset 32 and lands in row 2, column 0. choose uses the same
        // formula to find the item again.
        t->setItem((code - kFirst) / kColumns, (code - kFirst) % kColumns, item);
    }
    // The whole grid is visible at once.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed size is the cells plus both frame borders and 2 more pixels. With the scroll bars
    // off, the grid must fit exactly or cells would be cut off.
    const int frame = 2 * t->frameWidth() + 2;
    t->setFixedSize(cell * kColumns + frame, cell * kRows + frame);
    connect(t, &QTableWidget::currentItemChanged, this, [this](QTableWidgetItem *item) {
        // A null current item, as after reset sets it to nullptr, and the empty last cell are both
        // skipped.
        if (item && item->data(Qt::UserRole).isValid())
            choose(item->data(Qt::UserRole).toInt());
    });
    // A double click also inserts, so it closes the host with the markup.
    connect(t, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem *item) {
        if (item && item->data(Qt::UserRole).isValid()) {
            choose(item->data(Qt::UserRole).toInt());
            insert();
        }
    });
    return t;
}

void CharacterPanel::reset()
{
    m_code = -1;
    m_ascii->clearSelection();
    m_symbols->clearSelection();
    m_ascii->setCurrentItem(nullptr);
    m_symbols->setCurrentItem(nullptr);
    showChosen();
}

void CharacterPanel::choose(int code)
{
    // A code outside 33..255 leaves m_code and the selection unchanged.
    if (code < kFirst || code > kLast)
        return;
    m_code = code;
    // choose works on the grid that is shown, not on one passed in. To choose in the other grid,
    // call setSymbolGrid first.
    QTableWidget *t = grid(symbolGrid());
    QTableWidgetItem *item = t->item((code - kFirst) / kColumns, (code - kFirst) % kColumns);
    if (item && t->currentItem() != item) {
        // Signals are blocked so that moving the current cell does not fire currentItemChanged and
        // call choose again.
        const QSignalBlocker block(t);
        t->setCurrentItem(item);
    }
    showChosen();
}

// Checking the other button makes the toggled handler clear m_code. Checking the one already
// checked changes nothing.
void CharacterPanel::setSymbolGrid(bool symbols)
{
    (symbols ? m_symbolChoice : m_asciiChoice)->setChecked(true);
}

bool CharacterPanel::symbolGrid() const
{
    return m_symbolChoice->isChecked();
}

void CharacterPanel::showChosen()
{
    if (m_code < 0) {
        m_big->clear();
        m_code_label->clear();
        m_warning->clear();
        return;
    }
    // The preview copies the active grid's font at 40 pt, so symbol glyphs appear when the font is
    // installed.
    QFont f = grid(symbolGrid())->font();
    f.setPointSize(40);
    m_big->setFont(f);
    m_big->setText(characterOfCode(m_code));
    m_code_label->setText(QStringLiteral("&#%1;").arg(m_code));
    // The warning appears only in the ASCII grid, for codes that characterLooksDifferent reports.
    m_warning->setText(!symbolGrid() && characterLooksDifferent(m_code)
                           ? QStringLiteral("FIGYELEM!  Ez a karakter máshogy fog kinézni a böngésződben!")
                           : QString());
}

void CharacterPanel::insert()
{
    // With nothing chosen, insert does nothing and the panel stays open.
    if (m_code < 0)
        return;
    host().core().setPendingAttributes(QString());
    const Markup m = characterMarkup(m_code, symbolGrid(), characterOfCode(m_code));
    host().closeWith(m.text, m.back);
}

void CharacterPanel::prepare()
{
    // Focus goes to whichever grid the radio buttons currently show.
    grid(symbolGrid())->setFocus();
}

} // namespace kalamo
