/*
 * Builds a download-time dialog: a read-only explanation on top, then a bold size label, a two-row
 * table with one column per entry of lineSpeeds() (captions in row 0, figures in row 1) and a
 * field for a speed the user types. prepare() stores the total of the three sizes in m_sum, fills
 * the size label and the figure row through the helplogic functions and empties the own-speed
 * field. ShowSpeed() runs prepare(), centres the window and runs it modally. Each edit of the
 * own-speed field recomputes its result from m_sum, so the result belongs to the sizes of the last
 * prepare().
 */
#include "dialogs/help/speedwindow.h"

#include "core/messages.h"
#include "core/names.h"
#include "dialogs/help/helplogic.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalamo {

namespace {
// Shown in the top memo only when prepare() gets `info` true.
const char *const kExplanation =
    "A letöltési méret a böngészőbe betöltendő összes adat mennyisége: maga a dokumentum, "
    "valamint a benne hivatkozott képek, stíluslapok és programkódok együtt.\n"
    "A letöltés ideje függ az olvasó internetkapcsolatának sebességétől, a kiszolgáló "
    "terhelésétől és a hálózat pillanatnyi forgalmától is, ezért a táblázat csak tájékoztató "
    "jellegű: a számok a letöltési méret és az adott vonalsebesség (Kbit/s) hányadosát "
    "mutatják, ezért a letöltés idejével arányosak: minél kisebb a szám, annál gyorsabban "
    "jelenik meg a lap.\n"
    "Egy jól használható weblap lehetőleg néhány másodperc alatt betöltődik a lassabb "
    "kapcsolatokon is.";
}

TfrmSpeed::TfrmSpeed(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TfrmSpeed"));
    setWindowTitle(words(WordsAnalysis)); // "Elemzés"
    m_info = new QPlainTextEdit(QString::fromUtf8(kExplanation), this);
    m_info->setObjectName(QStringLiteral("memo_info"));
    m_info->setReadOnly(true);

    m_lower = new QWidget(this);
    m_lower->setObjectName(QStringLiteral("pnl_lower"));
    m_size = new QLabel(m_lower);
    m_size->setObjectName(QStringLiteral("lbl_size"));
    QFont bold = m_size->font();
    bold.setBold(true);
    m_size->setFont(bold);
    // The cells of both rows are made here once; prepare() and figure() only change or read their
    // text.
    m_table = new QTableWidget(2, int(lineSpeeds().size()), m_lower);
    m_table->setObjectName(QStringLiteral("grd_speed"));
    // Headers are hidden because row 0 carries the captions itself; with no edit triggers the
    // figures cannot be typed over.
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < lineSpeeds().size(); ++c) {
        auto *head = new QTableWidgetItem(QString::fromUtf8(lineSpeeds()[c].caption));
        head->setTextAlignment(Qt::AlignCenter);
        head->setFont(bold);
        m_table->setItem(0, c, head);
        auto *cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(1, c, cell);
    }
    // Captions on two lines; every column wide enough for its figure.
    m_table->setWordWrap(true);
    // Nothing is cut short with an ellipsis; the column width computed below makes room for the
    // text instead.
    m_table->setTextElideMode(Qt::ElideNone);
    const QFontMetrics fm(bold);
    // Each caption is measured word by word because word wrap breaks it at spaces. For "64 (ISDN)"
    // the column must fit the wider of "(ISDN)" and the sample figure, plus 10 pixels.
    int column = fm.horizontalAdvance(QStringLiteral("0,000000")) + 10;
    for (const LineSpeed &s : lineSpeeds())
        for (const QString &word : QString::fromUtf8(s.caption).split(QLatin1Char(' ')))
            column = qMax(column, fm.horizontalAdvance(word) + 10);
    m_table->horizontalHeader()->setMinimumSectionSize(column);
    // Stretching never squeezes a column below that width: the table is at least one column width
    // per line speed plus both frames.
    m_table->setMinimumWidth(column * int(lineSpeeds().size()) + 2 * m_table->frameWidth());
    // Row 0 holds two wrapped caption lines and row 1 one figure line; the fixed height is their
    // sum plus the frames, so with scroll bars off every row stays in view.
    m_table->setRowHeight(0, 2 * fm.lineSpacing() + 6);
    m_table->setRowHeight(1, fm.lineSpacing() + 8);
    m_table->setFixedHeight(m_table->rowHeight(0) + m_table->rowHeight(1) + 2 * m_table->frameWidth());

    auto *own = new QGroupBox(QStringLiteral(" Saját sebességméret megadása "), m_lower);
    own->setObjectName(QStringLiteral("grp_ownspeed"));
    m_own = new QLineEdit(own);
    m_own->setObjectName(QStringLiteral("edt_speed"));
    // Only whole numbers from 0 to 1000000000 can be typed, but the text may still be empty when
    // ownSpeedChanged() passes it on.
    m_own->setValidator(new QIntValidator(0, 1000000000, m_own));
    m_own->setMaximumWidth(90);
    auto *unit = new QLabel(QStringLiteral("Kbit/sec ="), own);
    m_ownResult = new QLabel(own);
    m_ownResult->setObjectName(QStringLiteral("lbl_ownspeed"));
    // The result can be selected and copied but not edited.
    m_ownResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *ownLayout = new QHBoxLayout(own);
    ownLayout->addWidget(m_own);
    ownLayout->addWidget(unit);
    ownLayout->addWidget(m_ownResult, 1);
    auto *ok = new QPushButton(QStringLiteral("Rendben"), m_lower);
    ok->setObjectName(QStringLiteral("btnok_speed"));
    // Enter in the dialog presses this button and accepts it.
    ok->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(own, 1);
    bottom->addWidget(ok, 0, Qt::AlignBottom);
    auto *lowerLayout = new QVBoxLayout(m_lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(m_size);
    lowerLayout->addWidget(m_table);
    lowerLayout->addLayout(bottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_info, 1);
    layout->addWidget(m_lower);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_own, &QLineEdit::textChanged, this, &TfrmSpeed::ownSpeedChanged);
}

void TfrmSpeed::prepare(bool info, qint64 size, qint64 extra1, qint64 extra2)
{
    // The total is kept for ownSpeedChanged(); the label gets the three sizes separately.
    m_sum = size + extra1 + extra2;
    m_size->setText(speedSizeLabel(size, extra1, extra2));
    const QStringList row = speedRow(m_sum);
    for (int c = 0; c < row.size(); ++c)
        m_table->item(1, c)->setText(row[c]);
    // Clearing the field may fire ownSpeedChanged(), so the result is cleared after it to leave it
    // empty whatever the empty text yields.
    m_own->clear();
    m_ownResult->clear();
    m_info->setVisible(info);
    // The layout is settled first so that minimumSizeHint() reflects whether the explanation is
    // shown: 435×380 with it, 435×195 without, grown to the hint when that is larger.
    layout()->activate();
    const QSize want(435, info ? 380 : 195);
    resize(want.expandedTo(minimumSizeHint()));
}

void TfrmSpeed::ShowSpeed(bool info, qint64 size, qint64 extra1, qint64 extra2, QWidget *centreOn)
{
    prepare(info, size, extra1, extra2);
    // The dialog's centre is put on the centre of that window's frame: a frame centred at
    // (800,500) and a 435×195 dialog (rect centre 217,97) give move(583,403). With no window to
    // centre on, the position is left as it is.
    if (QWidget *c = centreOn ? centreOn : parentWidget()) {
        const QRect g = c->window()->frameGeometry();
        move(g.center() - rect().center());
    }
    // The own-speed field gets focus so the user can type at once; exec() returns only when the
    // dialog closes.
    m_own->setFocus();
    exec();
}

QString TfrmSpeed::sizeText() const
{
    return m_size->text();
}

QString TfrmSpeed::figure(const QString &caption) const
{
    // Captions are compared exactly; an unknown caption gives an empty string.
    for (int c = 0; c < m_table->columnCount(); ++c)
        if (m_table->item(0, c)->text() == caption)
            return m_table->item(1, c)->text();
    return {};
}

QString TfrmSpeed::ownSpeedText() const
{
    return m_ownResult->text();
}

bool TfrmSpeed::infoShown() const
{
    // isHidden() tells whether the explanation was switched on, even while the dialog itself is
    // not shown.
    return !m_info->isHidden();
}

void TfrmSpeed::ownSpeedChanged()
{
    m_ownResult->setText(ownSpeedFigure(m_sum, m_own->text()));
}

} // namespace kalamo
