/*
 * Shows results in a panel made of a toolbar and a stack that holds either a five-column grid of
 * rows or a centred message. Each row keeps tag, value, position, colour and note as cell text,
 * and row() parses them back into a ResultRow. setHeader() resets the panel for an owner before
 * rows are added. The owner decides whether rows are coloured and whether the note column shows.
 * Clicks, Enter, navigation keys and the context menu on the grid become rowClicked, rowActivated
 * and menuRequested. Up to four extra buttons mirror bound actions.
 */
#include "tools/links/resultpanel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {
QToolButton *makeButton(QWidget *parent, const char *name, const QString &text, const char *icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    // A theme without the named icon leaves the button with a null icon; the close button checks
    // for that below.
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}
} // namespace

ResultPanel::ResultPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pKijelzo"));
    m_abortButton = makeButton(this, "mi_displayabort", QString::fromUtf8("Megszakít"), "process-stop");
    m_saveButton = makeButton(this, "mi_displaysave", QString::fromUtf8("Mentés"), "document-save");
    m_infoButton = makeButton(this, "mi_displayinfo", QString::fromUtf8("Információ"), "dialog-information");
    // Abort and info start disabled; abort is disabled again by its own click.
    m_abortButton->setEnabled(false);
    m_infoButton->setEnabled(false);
    auto *close = makeButton(this, "btn_displayclose", QString(), "window-close");
    close->setToolButtonStyle(Qt::ToolButtonIconOnly);
    close->setToolTip(QString::fromUtf8("Bezár"));
    // Without a theme icon the icon-only close button would be blank, so it falls back to a text
    // glyph.
    if (close->icon().isNull())
        close->setText(QStringLiteral("×"));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    bar->addWidget(m_abortButton);
    bar->addWidget(m_saveButton);
    bar->addWidget(m_infoButton);
    // The four spare buttons stay hidden until an action is bound and setToolButtonsVisible(true)
    // is called.
    for (int i = 0; i < 4; ++i) {
        m_tools[i] = new QToolButton(this);
        m_tools[i]->setObjectName(QStringLiteral("btn_display%1").arg(i + 1));
        m_tools[i]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_tools[i]->setAutoRaise(true);
        m_tools[i]->hide();
        bar->addWidget(m_tools[i]);
    }
    bar->addStretch();
    bar->addWidget(close);

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("sg"));
    m_grid->verticalHeader()->hide();
    // Single-line rows, as close as a list.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(ColValue, QHeaderView::Stretch);
    // Hidden columns still hold their text, which row() and paintRow() read back.
    m_grid->setColumnHidden(ColPosition, true);
    m_grid->setColumnHidden(ColColour, true);
    m_grid->setColumnHidden(ColNote, true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(false);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter turns keys on the grid into row signals; see eventFilter().
    m_grid->installEventFilter(this);
    QFont headerFont = m_grid->horizontalHeader()->font();
    headerFont.setBold(true);
    m_grid->horizontalHeader()->setFont(headerFont);

    auto *messagePage = new QWidget(this);
    m_message = new QLabel(messagePage);
    m_message->setObjectName(QStringLiteral("lbl_displaymessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_detail = new QLabel(messagePage);
    m_detail->setObjectName(QStringLiteral("lbl_displaydetail"));
    m_detail->setAlignment(Qt::AlignCenter);
    // Plain text shows any markup in the detail literally.
    m_detail->setTextFormat(Qt::PlainText);
    auto *ml = new QVBoxLayout(messagePage);
    ml->addStretch();
    ml->addWidget(m_message);
    ml->addWidget(m_detail);
    ml->addStretch();

    // Index 0 is the grid and 1 the message page; messageShown() tests index 1.
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_grid);
    m_stack->addWidget(messagePage);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_stack, 1);
    setMinimumHeight(140);
    hide();

    // m_abort stays set until the next setHeader().
    connect(m_abortButton, &QToolButton::clicked, this, [this] {
        m_abort = true;
        m_abortButton->setEnabled(false);
        emit abortClicked();
    });
    connect(m_saveButton, &QToolButton::clicked, this, &ResultPanel::saveClicked);
    connect(m_infoButton, &QToolButton::clicked, this, &ResultPanel::infoClicked);
    connect(close, &QToolButton::clicked, this, [this] { showPanel(false); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int r, int) { emit rowClicked(r); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { emit rowActivated(r); });
    // A right-click selects the row under the pointer; below the last row r is -1 and the menu is
    // still requested.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const int r = m_grid->rowAt(p.y());
        if (r >= 0)
            m_grid->setCurrentCell(r, ColValue);
        emit menuRequested(r, m_grid->viewport()->mapToGlobal(p));
    });
}

// Enter on a current row is consumed as activation. Navigation keys are handled on release, when
// the current row has already moved, so the new row is reported.
bool ResultPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_grid->currentRow() >= 0) {
            emit rowActivated(m_grid->currentRow());
            return true;
        }
    }
    if (watched == m_grid && event->type() == QEvent::KeyRelease && m_grid->currentRow() >= 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
            || key == Qt::Key_Home || key == Qt::Key_End)
            emit rowClicked(m_grid->currentRow());
    }
    return QWidget::eventFilter(watched, event);
}

void ResultPanel::setHeader(const QString &header, Owner owner)
{
    m_owner = owner;
    m_finalRow = false;
    m_abort = false;
    m_grid->setRowCount(0);
    // The header splits at the first '|': "Tag|Address" gives "Tag" and "Address"; without a bar
    // the first label is empty and the whole text is the second.
    const qsizetype bar = header.indexOf(QLatin1Char('|'));
    const QString first = bar < 0 ? QString() : header.left(bar);
    const QString second = bar < 0 ? header : header.mid(bar + 1);
    m_grid->setHorizontalHeaderLabels({first, second, QString(), QString(), QStringLiteral("Megjegyzés")});
    m_grid->setColumnWidth(ColTag, owner == LinkCheckerOwner ? 45 : 75);
    m_grid->setColumnHidden(ColNote, owner != LinkCheckerOwner);
    if (owner == LinkCheckerOwner)
        m_grid->setColumnWidth(ColNote, qMax(220, m_grid->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 24));
}

// New items replace any that are in the row's cells.
void ResultPanel::fillRow(int r, const ResultRow &row)
{
    m_grid->setItem(r, ColTag, new QTableWidgetItem(row.tag));
    m_grid->setItem(r, ColValue, new QTableWidgetItem(row.value));
    m_grid->setItem(r, ColPosition, new QTableWidgetItem(QString::number(row.position)));
    m_grid->setItem(r, ColColour, new QTableWidgetItem(QString::number(row.colour)));
    m_grid->setItem(r, ColNote, new QTableWidgetItem(row.note));
    paintRow(r);
}

int ResultPanel::addRow(const QString &tag, const QString &value, long position, int colour, const QString &note)
{
    const int r = m_grid->rowCount();
    m_grid->insertRow(r);
    fillRow(r, ResultRow{tag, value, position, colour, note});
    return r;
}

void ResultPanel::addRows(const QList<ResultRow> &rows)
{
    if (rows.isEmpty())
        return;
    // Repainting is suspended for the batch, and the earlier state is restored instead of forcing
    // it on.
    const bool updates = m_grid->updatesEnabled();
    m_grid->setUpdatesEnabled(false);
    const int first = m_grid->rowCount();
    m_grid->setRowCount(first + int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        fillRow(first + i, rows.at(i));
    m_grid->setUpdatesEnabled(updates);
}

void ResultPanel::setRow(int r, const QString &value, int colour, const QString &note)
{
    // Out-of-range rows are ignored; the value and colour items are expected to exist, as addRow()
    // and addRows() create them.
    if (r < 0 || r >= m_grid->rowCount())
        return;
    m_grid->item(r, ColValue)->setText(value);
    m_grid->item(r, ColColour)->setText(QString::number(colour));
    if (QTableWidgetItem *n = m_grid->item(r, ColNote))
        n->setText(note);
    else
        m_grid->setItem(r, ColNote, new QTableWidgetItem(note));
    paintRow(r);
}

void ResultPanel::paintRow(int r)
{
    QTableWidgetItem *value = m_grid->item(r, ColValue);
    if (!value)
        return;
    value->setToolTip(value->text());
    // Other owners get the tooltip only and keep the default colours.
    if (m_owner != LinkCheckerOwner)
        return;
    const int colour = m_grid->item(r, ColColour)->text().toInt();
    // Colour values keep red in the low byte.
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    value->setForeground(c);
    if (QTableWidgetItem *note = m_grid->item(r, ColNote)) {
        note->setForeground(c);
        note->setToolTip(note->text());
    }
}

void ResultPanel::setFinalRow(bool on)
{
    m_finalRow = on;
    const int last = m_grid->rowCount() - 1;
    // Turning the flag off only clears it; the styling is applied only when it is on and a row
    // exists.
    if (!on || last < 0)
        return;
    QTableWidgetItem *cell = m_grid->item(last, ColValue);
    QFont f = cell->font();
    f.setUnderline(true);
    cell->setFont(f);
    cell->setForeground(Qt::blue);
}

int ResultPanel::rowCount() const
{
    return m_grid->rowCount();
}

ResultRow ResultPanel::row(int r) const
{
    ResultRow out;
    // Out of range gives a default ResultRow; missing cells read as empty text, so position and
    // colour become 0.
    if (r < 0 || r >= m_grid->rowCount())
        return out;
    auto text = [this, r](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString(); };
    out.tag = text(ColTag);
    out.value = text(ColValue);
    out.position = text(ColPosition).toLong();
    out.colour = text(ColColour).toInt();
    out.note = text(ColNote);
    return out;
}

QList<ResultRow> ResultPanel::rows() const
{
    QList<ResultRow> out;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        out.append(row(r));
    return out;
}

int ResultPanel::currentRow() const
{
    return m_grid->currentRow();
}

void ResultPanel::setCurrentRow(int r)
{
    m_grid->setCurrentCell(r, ColValue);
}

void ResultPanel::showMessage(const QString &main, const QString &detail)
{
    m_message->setText(main);
    m_detail->setText(detail);
    m_stack->setCurrentIndex(1);
    // Saving is disabled while the message covers the grid; hideMessage() enables it again.
    m_saveButton->setEnabled(false);
    emit messageChanged(main);
}

void ResultPanel::setDetail(const QString &detail)
{
    m_detail->setText(detail);
}

void ResultPanel::hideMessage()
{
    m_message->clear();
    m_detail->clear();
    m_stack->setCurrentIndex(0);
    m_saveButton->setEnabled(true);
    // An empty string tells listeners that no message is shown.
    emit messageChanged(QString());
}

bool ResultPanel::messageShown() const
{
    return m_stack->currentIndex() == 1;
}

QString ResultPanel::messageText() const
{
    // Both accessors return empty text while the grid is showing.
    return messageShown() ? m_message->text() : QString();
}

QString ResultPanel::messageDetail() const
{
    return messageShown() ? m_detail->text() : QString();
}

void ResultPanel::bindButton(int i, QAction *action)
{
    // Only indexes 0 to 3 exist; a null action hides the button and clears the binding used by the
    // next two methods.
    if (i < 0 || i > 3)
        return;
    m_bound[i] = action;
    if (action)
        m_tools[i]->setDefaultAction(action);
    else
        m_tools[i]->hide();
}

void ResultPanel::setToolButtonsVisible(bool on)
{
    for (int i = 0; i < 4; ++i)
        m_tools[i]->setVisible(on && m_bound[i]);
}

void ResultPanel::setToolButtonsEnabled(bool on)
{
    for (int i = 0; i < 4; ++i)
        if (m_bound[i])
            m_bound[i]->setEnabled(on);
}

void ResultPanel::showPanel(bool show)
{
    // Returns when already in the requested state, so shownChanged fires only on a real change.
    if (show == !isHidden())
        return;
    setVisible(show);
    emit shownChanged(show);
}

} // namespace kalamo
