/*
 * Builds a tool window that follows the system clipboard and keeps a history of the texts copied
 * into it. The constructor lays out three switches, a two-page stack and an options menu, then
 * connects the clipboard's dataChanged signal to clipboardChanged. That slot offers each new text
 * to m_history and rebuilds the list rows, and while the window is visible it also redraws the
 * current-content page. Each row command reads the selected row's full text from the item data,
 * hands it on and ends in done(). workspaceSection returns a save lambda and a load lambda for the
 * "ClipBoard" profile section.
 */
#include "tools/clipboard/clipboardwindow.h"

#include "core/documentmanager.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "editing/editinghub.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalamo {

namespace {

// Message numbers passed to egy() for the window's captions. EgyClipAskCount's text is formatted
// with a line break when the count is asked for.
enum EgyClipboard : int {
    EgyClipOther = 165,   // "Nem szöveges tartalom (pl: Állomány)"
    EgyClipText = 166,    // "Szöveges tartalom"
    EgyClipCurrent = 167, // "A Vágólap jelenlegi tartalma"
    EgyClipCount = 168,   // "Utolsó %s db előzmény tárolása"
    EgyClipAskCount = 169,
};
// Numbers passed to words() for the options button and the two push buttons.
constexpr int kWordsOperations = 77; // "Műveletek"
constexpr int kWordsCancel = 2;      // "Mégse"
constexpr int kWordsOverwrite = 30;  // "Felülír"

} // namespace

ClipboardWindow::ClipboardWindow(DocumentManager &docs, EditingHub &editing, const QString &caption, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), m_docs(docs), m_editing(editing)
{
    setObjectName(QStringLiteral("frmClipBoard"));
    setWindowTitle(caption);
    // The window appears without being activated, so the keyboard focus stays where it was when
    // the window is shown.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    m_historyOpen = new QCheckBox(QStringLiteral("Szöveges előzmények"));
    m_historyOpen->setObjectName(QStringLiteral("chk_historyopen"));
    m_recording = new QCheckBox(QStringLiteral("A szöveges előzmények tárolása"));
    m_recording->setObjectName(QStringLiteral("chk_history"));
    // Recording is on from the first start: the history page has something to show.
    m_recording->setChecked(true);
    m_shield = new QCheckBox(QStringLiteral("Vágólap védelme"));
    m_shield->setObjectName(QStringLiteral("chk_shield"));
    m_shield->setChecked(true);
    m_shield->setToolTip(QStringLiteral("Ha nincs bejelölve, a Vágólap jelenlegi tartalma kérdés nélkül felülíródik"));
    top->addWidget(m_historyOpen);
    top->addWidget(m_recording);
    top->addWidget(m_shield);
    top->addStretch(1);
    auto *options = new QToolButton;
    options->setObjectName(QStringLiteral("lbloptions"));
    options->setText(words(kWordsOperations));
    options->setPopupMode(QToolButton::InstantPopup);
    top->addWidget(options);
    layout->addLayout(top);

    // The order of addWidget sets the page indexes: 0 is the current-content page and 1 is the
    // history list. The toggle handler below relies on these indexes.
    m_pages = new QStackedWidget;
    auto *actualPage = new QWidget;
    auto *actualLayout = new QVBoxLayout(actualPage);
    actualLayout->setContentsMargins(0, 0, 0, 0);
    m_actualLabel = new QLabel;
    m_actualLabel->setObjectName(QStringLiteral("lblactual"));
    m_actual = new QPlainTextEdit;
    m_actual->setObjectName(QStringLiteral("mactual"));
    m_actual->setReadOnly(true);
    actualLayout->addWidget(m_actualLabel);
    actualLayout->addWidget(m_actual, 1);
    m_rows = new QListWidget;
    m_rows->setObjectName(QStringLiteral("lst_history"));
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pages->addWidget(actualPage);
    m_pages->addWidget(m_rows);
    layout->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *overwrite = new QPushButton(words(kWordsOverwrite));
    overwrite->setObjectName(QStringLiteral("btn_copy"));
    overwrite->setToolTip(QStringLiteral("A Vágólap jelenlegi tartalmának felülírása"));
    auto *cancel = new QPushButton(words(kWordsCancel));
    cancel->setObjectName(QStringLiteral("btnclose"));
    buttons->addWidget(overwrite);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Both buttons only hide the window. The object stays alive and clipboardChanged keeps
    // recording while it is hidden.
    connect(overwrite, &QPushButton::clicked, this, &QWidget::hide);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pOptions"));
    QAction *insert = menu->addAction(QStringLiteral("Aktuális sor beszúrása"), this, &ClipboardWindow::insertRow);
    QAction *copy = menu->addAction(QStringLiteral("Aktuális sor a Vágólapra"), this, &ClipboardWindow::copyRow);
    QAction *rowSave = menu->addAction(QStringLiteral("Aktuális sor elmentése"), this, &ClipboardWindow::saveRow);
    QAction *fullSave = menu->addAction(QStringLiteral("Összes elmentése"), this, &ClipboardWindow::saveAll);
    QAction *clear = menu->addAction(QStringLiteral("Előzménylista ürítése"), this, &ClipboardWindow::clearHistory);
    menu->addSeparator();
    // This entry has no caption yet; setLimit writes it. The prompt starts from the current limit
    // and returns early on cancel. Only a non-negative integer is taken after trimming: " 25 "
    // sets 25, while "-3" or "abc" leave the limit as it was.
    m_count = menu->addAction(QString(), this, [this] {
        QString value = QString::number(m_history.limit());
        if (!MsgBox::input(windowTitle(), fmt(egy(EgyClipAskCount), {QStringLiteral("\r\n")}), value))
            return;
        bool ok = false;
        const int n = value.trimmed().toInt(&ok);
        if (ok && n >= 0)
            setLimit(n);
    });
    m_count->setObjectName(QStringLiteral("mi_historycount"));
    m_autoHide = menu->addAction(QStringLiteral("Automatikus elrejtés"));
    m_autoHide->setObjectName(QStringLiteral("mi_close"));
    m_autoHide->setCheckable(true);
    m_autoHide->setChecked(true);
    options->setMenu(menu);
    // Before each opening of the menu, the five row commands are enabled only when a row is
    // current. With an empty history they are all greyed out. The count entry and the auto-hide
    // entry stay enabled.
    connect(menu, &QMenu::aboutToShow, this, [=, this] {
        const bool has = !currentRow().isEmpty();
        for (QAction *a : {insert, copy, rowSave, fullSave, clear})
            a->setEnabled(has);
    });
    connect(m_historyOpen, &QCheckBox::toggled, this, [this](bool on) { m_pages->setCurrentIndex(on ? 1 : 0); });
    // A double-click on a row inserts it, the same as the menu's insert command.
    connect(m_rows, &QListWidget::itemDoubleClicked, this, &ClipboardWindow::insertRow);
    // This call must come after m_count is created, because setLimit writes the count entry's
    // caption.
    setLimit(0);
    resize(593, 272);

    // The clipboard is connected last, after every widget that clipboardChanged and readCurrent
    // use already exists.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardWindow::clipboardChanged);
}

bool ClipboardWindow::recording() const
{
    return m_recording->isChecked();
}

void ClipboardWindow::setRecording(bool on)
{
    m_recording->setChecked(on);
}

bool ClipboardWindow::autoHide() const
{
    return m_autoHide->isChecked();
}

void ClipboardWindow::clipboardChanged()
{
    // Decided on what the clipboard holds now: after a file copy the next
    // text copy is recorded all the same.
    const ClipboardContent c = readClipboardContent(QApplication::clipboard()->mimeData());
    // A text is recorded only when recording is on, the content is text and it is not secret.
    // record's return value decides whether the rows are rebuilt, so a false result leaves the
    // list as it was.
    if (recording() && c.kind == ClipboardContent::Text && !c.secret && m_history.record(c.text))
        refreshRows();
    // A hidden window skips the current-content page. showEvent reads it again when the window
    // appears.
    if (isVisible())
        readCurrent();
}

void ClipboardWindow::readCurrent()
{
    // The box is cleared first, so content that is neither text nor files leaves it empty under
    // the non-text label.
    m_actual->clear();
    const ClipboardContent c = readClipboardContent(QApplication::clipboard()->mimeData());
    if (c.kind == ClipboardContent::Text) {
        m_actual->setPlainText(c.text);
        m_actualLabel->setText(egy(EgyClipCurrent) + QStringLiteral(" (") + egy(EgyClipText) + QStringLiteral(" )"));
    } else {
        // A file list is shown one path per line, under the same non-text label as any other
        // non-text content.
        if (c.kind == ClipboardContent::Files)
            m_actual->setPlainText(c.files.join(QLatin1Char('\n')));
        m_actualLabel->setText(egy(EgyClipCurrent) + QStringLiteral(" (") + egy(EgyClipOther) + QStringLiteral(" )"));
    }
}

void ClipboardWindow::refreshRows()
{
    // The current row's index is kept, not its text, so after a rebuild the cursor stays on the
    // same position.
    const int current = m_rows->currentRow();
    m_rows->clear();
    for (const QString &row : m_history.rows()) {
        // For display, line feeds become the ↵ sign and carriage returns are dropped, so "a\r\nb"
        // shows as "a↵b" on one line. The untouched text goes into UserRole, and the commands read
        // it from there.
        auto *item = new QListWidgetItem(QString(row).replace(QLatin1Char('\n'), QChar(0x21B5)).remove(QLatin1Char('\r')));
        item->setData(Qt::UserRole, row);
        item->setToolTip(row.left(2000));
        m_rows->addItem(item);
    }
    // The old index is clamped to the new list. Row 7 with 5 rows left becomes row 4. No previous
    // current row (-1) becomes row 0.
    m_rows->setCurrentRow(qBound(0, current, m_rows->count() - 1));
}

void ClipboardWindow::setLimit(int limit)
{
    m_history.setLimit(limit);
    // The caption uses the limit read back from the history, not the argument, so it shows the
    // value the history actually holds.
    m_count->setText(fmt(egy(EgyClipCount), {QString::number(m_history.limit())}));
    refreshRows();
}

// Returns the full stored text of the current row. With no current item the result is empty, and
// every row command treats an empty result as nothing to do.
QString ClipboardWindow::currentRow() const
{
    const QListWidgetItem *item = m_rows->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Every row command ends here. With auto-hide off, the window stays open after the command.
void ClipboardWindow::done()
{
    if (autoHide())
        hide();
}

void ClipboardWindow::insertRow()
{
    const QString text = currentRow();
    if (text.isEmpty())
        return;
    // The stored full text goes to the editing hub, not the display form with arrow signs.
    m_editing.KodBeszur(text, 0);
    done();
}

void ClipboardWindow::copyRow()
{
    const QString text = currentRow();
    if (text.isEmpty())
        return;
    // Writing the clipboard raises its dataChanged signal, so clipboardChanged runs and offers
    // this text to the history again.
    QApplication::clipboard()->setText(text);
    done();
}

void ClipboardWindow::saveRow()
{
    const QString text = currentRow();
    if (text.isEmpty())
        return;
    // Both save commands build a request with kind 't' carrying text. This one carries the current
    // row only.
    OpenRequest r;
    r.kind = QLatin1Char('t');
    r.text = text;
    m_docs.UjBetolt(r);
    done();
}

void ClipboardWindow::saveAll()
{
    // This check is on the history itself, not on the current row. The menu still enables the
    // command only while a row is current.
    if (m_history.rows().isEmpty())
        return;
    OpenRequest r;
    r.kind = QLatin1Char('t');
    // allRows() supplies the whole history as one text.
    r.text = m_history.allRows();
    m_docs.UjBetolt(r);
    done();
}

void ClipboardWindow::clearHistory()
{
    m_history.clear();
    refreshRows();
    done();
}

void ClipboardWindow::keyPressEvent(QKeyEvent *e)
{
    // Plain F1 is consumed and asks for the window's help topic. F1 with a modifier, and every
    // other key, goes to QWidget's handler.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        emit helpRequested(kHelpTopic);
        return;
    }
    QWidget::keyPressEvent(e);
}

void ClipboardWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The current content is read on every show, because clipboardChanged does not update this
    // page while the window is hidden.
    readCurrent();
}

WorkspaceSection ClipboardWindow::workspaceSection()
{
    const QString section = QStringLiteral("ClipBoard");
    // The switches are stored as "1" or "0". The load lambda reads them back by comparing with
    // "1".
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return WorkspaceSection{
        WorkspaceSlot::ClipBoard,
        [=, this](ProfileFile &f, const WorkspaceFlags &flags) {
            // Nothing is written unless the workspace flags include the window state. The load
            // lambda has the same gate.
            if (!flags.windowState)
                return;
            const QRect g = geometry();
            f.writeString(section, QStringLiteral("left"), QString::number(g.x()));
            f.writeString(section, QStringLiteral("top"), QString::number(g.y()));
            f.writeString(section, QStringLiteral("width"), QString::number(g.width()));
            f.writeString(section, QStringLiteral("height"), QString::number(g.height()));
            f.writeString(section, QStringLiteral("count"), QString::number(m_history.limit()));
            f.writeString(section, QStringLiteral("shield"), flag(m_shield->isChecked()));
            f.writeString(section, QStringLiteral("history"), flag(recording()));
            f.writeString(section, QStringLiteral("close"), flag(autoHide()));
        },
        [=, this](const ProfileFile &f, const WorkspaceLoad &load) {
            if (!load.flags.windowState)
                return;
            auto number = [&](const char *key, int dflt) {
                bool ok = false;
                // A missing or non-numeric key falls back to the given default.
                const int v = f.readString(section, QLatin1String(key)).trimmed().toInt(&ok);
                return ok ? v : dflt;
            };
            // The default geometry is 200, 200, 593 by 272, the same size the constructor uses.
            // The size never falls below 100 by 80: a stored width of "50" gives 100, and "abc"
            // gives 593.
            setGeometry(number("left", 200), number("top", 200), qMax(100, number("width", 593)),
                        qMax(80, number("height", 272)));
            // A negative stored count is raised to 0. setLimit also refreshes the count caption
            // and the rows.
            setLimit(qMax(0, number("count", 0)));
            // A missing key reads as "1", so each switch is off only when another value is stored.
            // Both "0" and "yes" turn it off.
            m_shield->setChecked(f.readString(section, QStringLiteral("shield"), QStringLiteral("1")) == QLatin1String("1"));
            setRecording(f.readString(section, QStringLiteral("history"), QStringLiteral("1")) == QLatin1String("1"));
            m_autoHide->setChecked(f.readString(section, QStringLiteral("close"), QStringLiteral("1")) == QLatin1String("1"));
        }};
}

} // namespace kalamo
