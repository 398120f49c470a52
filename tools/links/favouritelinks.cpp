/*
 * Keeps the favourite web addresses, held in Settings::instance().links, in a list widget and
 * edits them through four actions from an action table. Every edit copies the settings list,
 * changes the copy, writes it back and calls reload(), which rebuilds the items and keeps the old
 * row only while it is still in range. selectRow() then moves to the edited row, sets the tooltip
 * to the full address and enables the three row-bound actions only when a row is current. Opening
 * goes through the openAddress callback set by the owner. Delete, Return/Enter and Insert on the
 * list are routed to the commands by the event filter.
 */
#include "tools/links/favouritelinks.h"

#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "tools/files/filerules.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kalamo {

const QList<ActionDef> &favouriteLinkActionDefs()
{
    // mi_linknew alone is LevelAlways; the other three are the ones kOwnActions ties to a current
    // row.
    static const QList<ActionDef> defs = {
        {"mi_linkopen", "Megnyitás", "", "A kiválasztott webcím megnyitása", LevelOwn, false, ""},
        {"mi_linknew", "Új", "", "Új webcím felvétele", LevelAlways, false, ""},
        {"mi_linkmodify", "Módosítás", "", "A kiválasztott webcím módosítása", LevelOwn, false, ""},
        {"mi_linkdel", "Törlés", "", "A kiválasztott webcím törlése a listából", LevelOwn, false, ""},
    };
    return defs;
}

// Both ends are stripped and the lookup is exact and case-sensitive. Example: with {"a", "b"}, "
// c " is appended as "c" and gives 2, "b" gives 1 and adds nothing, and "   " gives -1 and leaves
// the list as it was.
int FavouriteLinks::add(QStringList &links, const QString &address)
{
    QString a = address;
    while (!a.isEmpty() && a.front().isSpace())
        a.remove(0, 1);
    a = a.trimmed();
    if (a.isEmpty())
        return -1;
    const qsizetype at = links.indexOf(a);
    if (at >= 0)
        return int(at);
    links << a;
    return int(links.size() - 1);
}

namespace {
// Commands that need a current row: their enablers and updateActions() check currentRow() >= 0.
const char *const kOwnActions[] = {"mi_linkopen", "mi_linkmodify", "mi_linkdel"};
QString addressPrompt()
{
    return QStringLiteral("Kérem a honlap címét:\r\n(Nem kötelező a \"http://\" és a \"www.\" előtag)");
}
} // namespace

FavouriteLinksList::FavouriteLinksList(DocumentManager &docs, ActionTable &actions, QWidget *parent)
    : QWidget(parent)
    , m_docs(docs)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("pFavouriteLinks"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *caption = new QLabel(QStringLiteral("Kedvenc hivatkozások"), this);
    layout->addWidget(caption);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbFavouriteLinks"));
    bar->setIconSize(QSize(16, 16));
    layout->addWidget(bar);
    lst_helpfullinks = new QListWidget(this);
    lst_helpfullinks->setObjectName(QStringLiteral("lst_helpfullinks"));
    lst_helpfullinks->installEventFilter(this);
    layout->addWidget(lst_helpfullinks, 1);
    // mi_linknew has no member pointer because mi_linknewExecute takes a QString argument and does
    // not fit void (FavouriteLinksList::*)(). The loop connects it through a lambda instead, so
    // the triggered signal never passes a value into it.
    const struct { const char *name; const char *icon; void (FavouriteLinksList::*run)(); } commands[] = {
        {"mi_linkopen", "internet-web-browser", &FavouriteLinksList::mi_linkopenExecute},
        {"mi_linknew", "list-add", nullptr},
        {"mi_linkmodify", "document-edit", &FavouriteLinksList::mi_linkmodifyExecute},
        {"mi_linkdel", "list-remove", &FavouriteLinksList::mi_linkdelExecute},
    };
    for (const auto &c : commands) {
        QAction *a = actions.act(c.name);
        // An action missing from the table is neither shown nor connected.
        if (!a)
            continue;
        // A theme icon is only a fallback; an icon already set on the action is kept.
        if (a->icon().isNull())
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(c.icon)));
        bar->addAction(a);
        if (c.run)
            connect(a, &QAction::triggered, this, c.run);
        else
            connect(a, &QAction::triggered, this, [this] { mi_linknewExecute(); });
    }
    // The enabler answers queries from the table, while updateActions() pushes the same state at
    // once on each row change.
    for (const char *name : kOwnActions)
        actions.setEnabler(QString::fromLatin1(name), [this] { return lst_helpfullinks->currentRow() >= 0; });
    // The tooltip carries the whole address of the current row, which a narrow list may cut off.
    connect(lst_helpfullinks, &QListWidget::currentRowChanged, this, [this] {
        const QListWidgetItem *item = lst_helpfullinks->currentItem();
        lst_helpfullinks->setToolTip(item ? item->text() : QString());
        updateActions();
    });
    connect(lst_helpfullinks, &QListWidget::itemDoubleClicked, this, &FavouriteLinksList::mi_linkopenExecute);
    reload();
}

void FavouriteLinksList::reload()
{
    // The row is read before clear(). Example: row 3 is kept only if at least four links remain;
    // otherwise nothing is selected.
    const int row = lst_helpfullinks->currentRow();
    lst_helpfullinks->clear();
    const QIcon icon = QIcon::fromTheme(QStringLiteral("text-html"));
    for (const QString &link : Settings::instance().links)
        lst_helpfullinks->addItem(new QListWidgetItem(icon, link));
    selectRow(row < lst_helpfullinks->count() ? row : -1);
}

void FavouriteLinksList::selectRow(int row)
{
    // The tooltip and actions are set here again because setCurrentRow() emits currentRowChanged
    // only when the row really changes.
    lst_helpfullinks->setCurrentRow(row);
    const QListWidgetItem *item = lst_helpfullinks->currentItem();
    lst_helpfullinks->setToolTip(item ? item->text() : QString());
    updateActions();
}

void FavouriteLinksList::updateActions()
{
    const bool selected = lst_helpfullinks->currentRow() >= 0;
    for (const char *name : kOwnActions)
        if (QAction *a = m_actions.act(name))
            a->setEnabled(selected);
}

void FavouriteLinksList::mi_linkopenExecute()
{
    const QListWidgetItem *item = lst_helpfullinks->currentItem();
    if (!item)
        return;
    // Without the callback the address cannot be opened, so an error message is shown.
    if (openAddress)
        openAddress(item->text());
    else
        MsgBox::error(mes(MesFailed));
}

void FavouriteLinksList::mi_linknewExecute(const QString &address)
{
    // A passed address is taken without a dialog. Otherwise the dialog starts with the active
    // editor's selection, or empty text, and Cancel adds nothing.
    QString text = address;
    if (text.isEmpty()) {
        DocEditor *ed = m_docs.active();
        text = ed ? ed->selectedText() : QString();
        if (!MsgBox::input(QStringLiteral("Új webcím felvétele"), addressPrompt(), text))
            return;
    }
    QStringList links = Settings::instance().links;
    // A duplicate gives the row that already holds it, so that row is selected and added() is
    // still emitted. An empty address (-1) leaves the settings untouched.
    const int row = FavouriteLinks::add(links, text);
    if (row < 0)
        return;
    Settings::instance().links = links;
    reload();
    // reload() restores the previous row first; this then moves the selection to the new or found
    // address.
    selectRow(row);
    emit added();
}

void FavouriteLinksList::mi_linkmodifyExecute()
{
    const int row = lst_helpfullinks->currentRow();
    QStringList links = Settings::instance().links;
    // The row is checked against the settings list as well as the widget, because the two are only
    // in step after reload().
    if (row < 0 || row >= links.size())
        return;
    QString text = links.at(row);
    // Cancel or blank text leaves the entry as it was. Only the ends are trimmed; inner spaces
    // stay.
    if (!MsgBox::input(QStringLiteral("Webcím módosítása"), addressPrompt(), text) || text.trimmed().isEmpty())
        return;
    links[row] = text.trimmed();
    Settings::instance().links = links;
    reload();
    selectRow(row);
}

void FavouriteLinksList::mi_linkdelExecute()
{
    const int row = lst_helpfullinks->currentRow();
    QStringList links = Settings::instance().links;
    if (row < 0 || row >= links.size())
        return;
    // Any answer other than Yes keeps the link.
    if (MsgBox::question(QStringLiteral("Biztosan törölni kívánod a következő hivatkozást a listából?\r\n")
                         + links.at(row))
        != MsgBox::Yes)
        return;
    links.removeAt(row);
    Settings::instance().links = links;
    reload();
    // The row to select comes from the removed row and the new count.
    selectRow(Favourites::rowAfterRemoval(row, int(links.size())));
}

bool FavouriteLinksList::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the list are handled here. Each handled key is consumed; every other
    // event goes to the base filter.
    if (watched == lst_helpfullinks && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Delete:
            mi_linkdelExecute();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            mi_linkopenExecute();
            return true;
        case Qt::Key_Insert:
            mi_linknewExecute();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kalamo
