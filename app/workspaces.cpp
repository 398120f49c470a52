/*
 * Saves the main window's state to named workspace files and restores it. snapshot() collects
 * every tab (documents with path, caret, highlighter and bookmarks counted from 1; browser tabs
 * with their location) and where each numbered toolbar sits; SaveSpace writes that through the
 * store. LoadSpace reads a file back: it closes the current documents unless at start-up, reopens
 * files and browser tabs, and reapplies the toolbar places. Menus and actions start loads and
 * saves until connectPanels moves those actions over to the dialog host's panels and fills the
 * shared spaceCommands() with callbacks into this object; the destructor empties them again.
 * m_current holds the shown workspace name, and listChanged pushes it into the tooltips.
 */
#include "app/workspaces.h"

#include "app/toolbars.h"
#include "app/webtab.h"
#include "core/actions.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/format.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/sitefiles.h"
#include "dialogs/panels/spaceloadpanel.h"
#include "dialogs/panels/spacesavepanel.h"
#include "editing/charpos.h"
#include "platform/programdir.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QAction>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include "core/browser.h"

#include <algorithm>

namespace kalamo {

namespace {

// Pairs a toolbar area with the dock name written for it in a workspace file.
struct DockName
{
    Qt::ToolBarArea area;
    const char *name;
};
// Used in both directions, by dockName when saving and by dockArea when loading.
const DockName kDocks[] = {{Qt::TopToolBarArea, kDockTop},
                           {Qt::LeftToolBarArea, kDockLeft},
                           {Qt::RightToolBarArea, kDockRight},
                           {Qt::BottomToolBarArea, kDockBottom}};

// Gives an empty name for any area outside the table, such as Qt::NoToolBarArea.
QString dockName(Qt::ToolBarArea a)
{
    for (const DockName &d : kDocks)
        if (d.area == a)
            return QString::fromLatin1(d.name);
    return QString();
}

// Matches without regard to case; an unknown or empty name falls back to the top dock, so every
// entry lands on some dock.
Qt::ToolBarArea dockArea(const QString &name)
{
    for (const DockName &d : kDocks)
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d.area;
    return Qt::TopToolBarArea;
}

// On the top and bottom docks toolbars run left to right, so the place along the dock is x and
// rows differ in y; the side docks swap the two.
bool horizontal(Qt::ToolBarArea a)
{
    return a == Qt::TopToolBarArea || a == Qt::BottomToolBarArea;
}

} // namespace

// The store works on the "Spaces" entry under the program directory.
Workspaces::Workspaces(QMainWindow &window, DocumentManager &docs, Toolbars &toolbars, WebPages &web,
                       QObject *parent)
    : QObject(parent), m_win(window), m_docs(docs), m_toolbars(toolbars), m_web(web),
      m_store(ProgramDir::file(QStringLiteral("Spaces")))
{
}

// Only after connectPanels do the shared commands hold lambdas that capture this object, so only
// then are they reset.
Workspaces::~Workspaces()
{
    // The panels ask no more of this window.
    if (m_host)
        spaceCommands() = SpaceCommands();
}

WorkspaceSnapshot Workspaces::snapshot() const
{
    WorkspaceSnapshot s;
    for (int i = 0; i < m_docs.count(); ++i) {
        WorkspaceTab t;
        t.caption = m_docs.caption(i);
        if (DocEditor *ed = m_docs.editor(i)) {
            t.kind = WorkspaceTab::Document;
            t.path = ed->identity();
            t.fileBacked = ed->fileBacked();
            t.fileExists = t.fileBacked && QFileInfo(t.path).isFile();
            // Scintilla's position is a byte offset; it is stored as a character index, and
            // LoadSpace turns it back with bytePosOfChar.
            t.caret = charIndexOfByte(ed, long(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
            if (const DocPage *p = m_docs.docPage(i))
                t.highlighter = p->highlighterIndex();
            // The file keeps them counted from 1, as the status bar shows them.
            for (int n = 0; n < DocEditor::kBookmarks; ++n)
                if (ed->hasBookmark(n))
                    t.bookmarks.insert(n, ed->bookmark(n) + QPoint(1, 1));
        } else if (auto *web = qobject_cast<WebTab *>(m_docs.page(i))) {
            // A browser tab without a view is saved with an empty location.
            t.kind = WorkspaceTab::Browser;
            if (web->view())
                t.location = web->view()->location().toString();
        }
        s.tabs.append(t);
    }
    s.toolbars = toolbarPlaces();
    // With no active tab, activeIndex may be negative; the saved index is then 0.
    s.active = std::max(0, m_docs.activeIndex());
    return s;
}

// Works in two passes: first it gathers each dock's row coordinates, then it numbers each
// toolbar's row by rank. Example: on the top dock, bars at y=0, y=0 and y=30 give rows [0, 30], so
// the third bar gets row 1 and its x as position.
QList<ToolbarPlace> Workspaces::toolbarPlaces() const
{
    QList<ToolbarPlace> out;
    // The rows of each dock: the distinct offsets across the dock.
    QMap<int, QList<int>> rows;
    for (QToolBar *tb : m_toolbars.numbered()) {
        const Qt::ToolBarArea area = m_win.toolBarArea(tb);
        // Only docked, shown toolbars define rows; floating and hidden ones add none.
        if (!tb->isFloating() && area != Qt::NoToolBarArea && !tb->isHidden()) {
            const int across = horizontal(area) ? tb->y() : tb->x();
            if (!rows[int(area)].contains(across))
                rows[int(area)].append(across);
        }
    }
    for (auto &r : rows)
        std::sort(r.begin(), r.end());
    for (QToolBar *tb : m_toolbars.numbered()) {
        ToolbarPlace p;
        p.number = Toolbars::number(tb);
        p.visible = !tb->isHidden();
        const Qt::ToolBarArea area = m_win.toolBarArea(tb);
        if (tb->isFloating() || area == Qt::NoToolBarArea) {
            p.floating = true;
            // The floating point is clamped to its own screen, so the saved place is on screen.
            p.floatingAt = clampToScreen(tb->pos(), tb->size(), tb->screen()->geometry());
        } else {
            p.dock = dockName(area);
            p.position = horizontal(area) ? tb->x() : tb->y();
            // A hidden docked bar's coordinate may not be among the rows; indexOf then gives -1,
            // which becomes row 0.
            p.row = std::max(0, int(rows.value(int(area)).indexOf(horizontal(area) ? tb->y() : tb->x())));
        }
        out.append(p);
    }
    return out;
}

// Puts docked toolbars in place first, then floats the floating ones, then sets visibility for
// every toolbar named in `places`.
void Workspaces::applyToolbarPlaces(const QMap<int, ToolbarPlace> &places)
{
    // The default layout comes first, so toolbars the workspace does not name keep their default
    // dock.
    m_toolbars.ToolDefault();
    // Per dock, row by row, each row in the saved order.
    QMap<int, QList<QPair<ToolbarPlace, QToolBar *>>> byDock;
    for (QToolBar *tb : m_toolbars.numbered()) {
        const auto it = places.find(Toolbars::number(tb));
        // An entry with a negative position is left out of docking, but the last loop still
        // applies its visibility and floating.
        if (it == places.end() || it->position < 0)
            continue;
        // A floating toolbar comes back docked on the top dock, at the end.
        ToolbarPlace p = *it;
        if (p.floating) {
            p.dock = QString::fromLatin1(kDockTop);
            // A row this large sorts after any real row, so floating bars join the end of the top
            // dock before the last loop floats them.
            p.row = 1 << 20;
        }
        byDock[int(dockArea(p.dock))].append({p, tb});
    }
    for (auto d = byDock.begin(); d != byDock.end(); ++d) {
        const Qt::ToolBarArea area = Qt::ToolBarArea(d.key());
        auto &list = d.value();
        // Sorted by row, then by position; stable, so equal keys keep the numbered() order.
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
            return a.first.row != b.first.row ? a.first.row < b.first.row : a.first.position < b.first.position;
        });
        // The toolbars of the dock that the workspace does not place stay first.
        QList<QToolBar *> unplaced;
        // After ToolDefault, these are the bars on this dock that the workspace does not name;
        // they are re-added ahead of the placed ones.
        for (QToolBar *tb : m_toolbars.numbered())
            if (m_win.toolBarArea(tb) == area && !places.contains(Toolbars::number(tb)))
                unplaced.append(tb);
        for (const auto &e : list)
            m_win.removeToolBar(e.second);
        for (QToolBar *tb : unplaced)
            m_win.removeToolBar(tb);
        for (QToolBar *tb : unplaced)
            m_win.addToolBar(area, tb);
        // A break is added only where the saved row changes. Example: rows 0, 0, 1 give A, B,
        // break, C. The first placed row shares its line with the unplaced bars.
        int row = list.isEmpty() ? 0 : list.first().first.row;
        bool first = unplaced.isEmpty();
        for (const auto &e : list) {
            if (!first && e.first.row != row)
                m_win.addToolBarBreak(area);
            first = false;
            row = e.first.row;
            m_win.addToolBar(area, e.second);
        }
    }
    for (QToolBar *tb : m_toolbars.numbered()) {
        const auto it = places.find(Toolbars::number(tb));
        if (it == places.end())
            continue;
        // Taken out of the dock and made a tool window with the main window as parent.
        if (it->floating) {
            // On the screen on its own, pulled back onto the screen.
            m_win.removeToolBar(tb);
            tb->setParent(&m_win, Qt::Tool);
            tb->adjustSize();
            // If no screen holds the saved point any more, the main window's screen is used; the
            // point is then clamped onto it.
            QScreen *screen = QGuiApplication::screenAt(it->floatingAt);
            if (!screen)
                screen = m_win.screen();
            tb->move(clampToScreen(it->floatingAt, tb->frameGeometry().size(), screen->geometry()));
        }
        // A toolbar is shown only when it was saved visible and also has commands.
        tb->setVisible(it->visible && Toolbars::hasCommands(tb));
    }
}

bool Workspaces::SaveSpace(const QString &nameIn, const WorkspaceFlags &flags, const QString &oldNameIn)
{
    QString name = nameIn, oldName = oldNameIn;
    // The folder is made at exit too; a first run may save before that.
    QDir().mkpath(m_store.folder());
    ProfileFile content;
    // The content is the current snapshot plus the flags and every registered section.
    writeWorkspace(content, snapshot(), flags, m_sections);
    QString error;
    // The callback asks whether to keep the existing file and returns true only when the user
    // answers No; a Kept result then ends quietly with false.
    const auto result = m_store.save(name, oldName, content, [](const QString &file) {
        // Keep the existing file?
        return MsgBox::question(fmt(mes(MesKeepExisting), {QStringLiteral("\r\n") + file + QStringLiteral("\r\n\r\n")}),
                                MsgBox::Yes | MsgBox::No)
            == MsgBox::No;
    }, &error);
    // Reserved and invalid names show the same text, the first as a warning, the second as
    // information.
    const QString invalid = fmt(mes(MesNameTaken), {QStringLiteral("\r\n")});
    switch (result) {
    case WorkspaceStore::SaveResult::ReservedName: MsgBox::warning(invalid); return false;
    case WorkspaceStore::SaveResult::InvalidName: MsgBox::info(invalid); return false;
    case WorkspaceStore::SaveResult::Kept: return false;
    case WorkspaceStore::SaveResult::NoFolder: MsgBox::error(mes(MesFailed)); return false;
    case WorkspaceStore::SaveResult::WriteFailed:
        MsgBox::error(mes(MesFailed) + (error.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + error));
        return false;
    case WorkspaceStore::SaveResult::Saved: break;
    }
    WorkspaceStore::checkName(name, oldName);
    // A save under the start-up workspace's file name shows the start-up display name; otherwise
    // the name as given is kept.
    m_current = name == QLatin1String(kStartupSpace) ? egy(EgyStartupSpace) : nameIn;
    emit listChanged();
    return true;
}

bool Workspaces::LoadSpace(const QString &nameIn, bool atStartup, bool keep)
{
    const QString file = m_store.fileOf(nameIn);
    // Whether this is the start-up workspace is judged by the file's base name.
    const bool startup = QFileInfo(file).completeBaseName() == QLatin1String(kStartupSpace);
    ProfileFile f(file);
    // A missing start-up file is an error only when a configuration already existed; on a first
    // run the code goes on and loads from the unread file.
    if (!QFileInfo::exists(file)) {
        if (!startup) {
            MsgBox::error(mes(MesFailed));
            return false;
        }
        // Not a box at every start (after a crash the recovery offer comes
        // instead): the note goes to the event log.
        if (Settings::instance().configExisted()) {
            EventsBe(fmt(mes(MesNoStartupSpace), {QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n")}), false);
            return false;
        }
    } else if (!f.load()) {
        MsgBox::error(mes(MesFailed) + QStringLiteral("\r\n\r\n") + f.readError());
        return false;
    }
    // A load replaces the documents; when the user keeps one open, it stops
    // rather than mixing two sets of tabs.
    if (!atStartup && !m_docs.closeAll())
        return false;
    WorkspaceLoad load;
    load.keep = keep;
    // The keep flag and the registered sections take part in reading.
    const WorkspaceContent c = readWorkspace(f, load, m_sections);
    for (const WorkspaceFileEntry &e : c.files) {
        if (e.browser) {
            // Browser entries go back to browser tabs via OldaltNyit.
            m_web.OldaltNyit(e.address);
            continue;
        }
        // Files no longer on disk are skipped without a message.
        if (!QFileInfo(e.path).isFile())
            continue;
        OpenRequest r;
        r.path = e.path;
        r.kind = QLatin1Char('o');
        r.highlighter = e.highlighter;
        // UjBetolt gives the new tab's index; editor() may still give null for it, and then caret
        // and bookmarks are skipped.
        const int index = m_docs.UjBetolt(r);
        if (DocEditor *ed = m_docs.editor(index)) {
            // The saved character index is turned back into a byte position.
            ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                              static_cast<unsigned long>(bytePosOfChar(ed, long(e.caret))));
            // Counted from 1; a line of 0 or less sets nothing.
            for (auto b = e.bookmarks.cbegin(); b != e.bookmarks.cend(); ++b)
                if (b.value().y() > 0)
                    ed->setBookmark(b.key(), b.value().y() - 1, std::max(0, b.value().x() - 1));
        }
    }
    if (c.hasToolbars)
        applyToolbarPlaces(c.toolbars);
    // Only an index within the open tabs is kept. At start-up it is not activated here; the caller
    // reads it through pendingActive().
    m_pendingActive = c.active < m_docs.count() ? c.active : -1;
    if (m_pendingActive >= 0 && !atStartup)
        m_docs.activate(m_pendingActive);
    // The name comes from the file rather than from `nameIn`.
    m_current = startup ? egy(EgyStartupSpace) : QFileInfo(file).completeBaseName();
    emit listChanged();
    return true;
}

QMenu *Workspaces::createPopupMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    fillPopupMenu(menu);
    return menu;
}

void Workspaces::fillPopupMenu(QMenu *menu)
{
    // Cleared because the menu is refilled each time it is shown; the old actions and their
    // connections go with it.
    menu->clear();
    menu->setObjectName(QStringLiteral("pMunkaBe"));
    QAction *refresh = menu->addAction(QStringLiteral("Munkakörnyezet-állományok keresése"));
    refresh->setObjectName(QStringLiteral("mi_spacerefresh"));
    QAction *keep = menu->addAction(QStringLiteral("A keresett szövegek és az ugrások megtartása"));
    keep->setObjectName(QStringLiteral("mi_spacekeep"));
    keep->setCheckable(true);
    keep->setChecked(m_keep);
    // Each load entry reads m_keep only when it is clicked, so toggling here affects the next
    // load.
    connect(keep, &QAction::toggled, this, [this](bool on) { m_keep = on; });
    menu->addSeparator();
    const QStringList names = m_store.names();
    if (names.isEmpty()) {
        QAction *none = menu->addAction(QStringLiteral("(nincs elmentett munkakörnyezet)"));
        none->setEnabled(false);
    }
    // For the start-up workspace, m_current holds the display name, so it is turned back into the
    // file name to compare.
    const QString current = m_current == egy(EgyStartupSpace) ? QLatin1String(kStartupSpace) : m_current;
    for (const QString &name : names) {
        const bool startup = name == QLatin1String(kStartupSpace);
        QAction *a = menu->addAction(startup ? WorkspaceStore::startupDisplayName() : name);
        a->setCheckable(true);
        a->setChecked(name.compare(current, Qt::CaseInsensitive) == 0);
        // The name is captured by value, so each entry loads its own workspace.
        connect(a, &QAction::triggered, this, [this, name] { LoadSpace(name, false, m_keep); });
    }
    // A refresh only signals; the names are read again the next time the menu is filled.
    connect(refresh, &QAction::triggered, this, [this] {
        // Nothing there: offer the folder in the file manager.
        if (m_store.names().isEmpty())
            offerSpacesFolder(m_store.folder());
        emit listChanged();
    });
}

void Workspaces::connectActions(ActionTable &actions)
{
    // The menu deletes itself when closed.
    auto load = [this] {
        QMenu *menu = createPopupMenu(&m_win);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(QCursor::pos());
    };
    for (const char *name : {"mi_spaceopen1", "mi_spaces"})
        if (QAction *a = actions.act(name))
            connect(a, &QAction::triggered, this, load);
    for (const char *name : {"mi_spacesave1", "mispacesave"})
        if (QAction *a = actions.act(name))
            connect(a, &QAction::triggered, this, &Workspaces::askAndSave);
    // The current workspace's name in the hints of the workspace toolbar.
    connect(this, &Workspaces::listChanged, this, [this, &actions] {
        const QString name = m_current;
        for (const char *n : {"mi_spaces", "mispacesave"})
            if (QAction *a = actions.act(n)) {
                // Any '&' in the action text is dropped before the workspace name is added in
                // parentheses.
                const QString caption = a->text().remove(QLatin1Char('&'));
                a->setToolTip(name.isEmpty() ? caption : caption + QStringLiteral(" (") + name + QLatin1Char(')'));
            }
        if (QToolBar *bar = m_toolbars.toolbar(QStringLiteral("toolspace")))
            bar->setToolTip(name);
    });
    if (QAction *a = actions.act("mi_openworkspace"))
        connect(a, &QAction::triggered, this, [this] {
            DocEditor *ed = m_docs.active();
            // With no active editor and no tabs at all, nothing is opened.
            if (!ed && m_docs.count() == 0)
                return;
            // The folder is worked out from the document's path (for file-backed ones), the
            // selection, and the projects folder.
            const QString document = ed && ed->fileBacked() ? ed->identity() : QString();
            const QString selection = ed ? ed->selectedText() : QString();
            const QString folder = workingFolder(document, selection, projectsFolder());
            if (!folder.isEmpty())
                showFolder(folder);
        });
    if (QAction *a = actions.act("mi_projects"))
        connect(a, &QAction::triggered, this, [] { showFolder(projectsFolder()); });
}

void Workspaces::askAndSave()
{
    QString name = m_current == egy(EgyStartupSpace) ? WorkspaceStore::startupDisplayName() : m_current;
    const QString old = name;
    // Asks again after each failed save, offering the text last typed; cancelling the box ends it.
    // The name first offered is passed as the old name.
    for (;;) {
        if (!MsgBox::input(QStringLiteral("Munkakörnyezet elmentése"), egy(EgySpaceName), name))
            return;
        if (SaveSpace(name.trimmed(), WorkspaceFlags(), old))
            return;
    }
}

void Workspaces::connectPanels(TfBeker &host, ActionTable &actions, std::function<void()> resetColours)
{
    m_host = &host;
    m_resetColours = std::move(resetColours);
    SpaceCommands &c = spaceCommands();
    c.folder = [this] { return m_store.folder(); };
    c.current = [this] { return m_current; };
    c.save = [this](const QString &name, const WorkspaceFlags &flags, const QString &oldName) {
        return SaveSpace(name, flags, oldName);
    };
    c.load = [this](const QString &name, bool keep) { return LoadSpace(name, false, keep); };
    c.keep = [this] { return m_keep; };
    c.setKeep = [this](bool on) { m_keep = on; };
    c.listChanged = [this] { emit listChanged(); };
    c.reset = [this](const WorkspaceResets &r) { resetToDefaults(r); };
    c.openAddress = [this](const QString &address) { m_web.OldaltNyit(address); };
    // From now on the commands open the panels.
    for (const char *name : {"mi_spaceopen1", "mi_spaces", "mi_spaceopen"})
        if (QAction *a = actions.act(name)) {
            // Removes every connection from this action's trigger to this object, including the
            // earlier menu and input-box ones.
            disconnect(a, &QAction::triggered, this, nullptr);
            connect(a, &QAction::triggered, this, &Workspaces::openLoadPanel);
        }
    for (const char *name : {"mi_spacesave1", "mispacesave", "mi_spacesave"})
        if (QAction *a = actions.act(name)) {
            disconnect(a, &QAction::triggered, this, nullptr);
            connect(a, &QAction::triggered, this, &Workspaces::openSavePanel);
        }
}

void Workspaces::openSavePanel()
{
    // Without a dialog host, saving falls back to the input box.
    if (!m_host)
        return askAndSave();
    if (m_host->isShowing())
        m_host->closeHost();
    // A null result, when the panel is not a SpaceSavePanel, shows nothing.
    auto *p = qobject_cast<SpaceSavePanel *>(
        m_host->open(QStringLiteral("pMunka"), QStringLiteral("Munkakörnyezet elmentése"), 2));
    if (!p)
        return;
    TfBeker::helpPage = HelpWorkspaces;
    p->setCurrent(m_current);
    m_host->showModal();
    if (DocEditor *ed = m_docs.active())
        ed->setFocus();
}

void Workspaces::openLoadPanel()
{
    // Without a dialog host there is no load panel, and nothing happens.
    if (!m_host)
        return;
    if (m_host->isShowing())
        m_host->closeHost();
    auto *p = qobject_cast<SpaceLoadPanel *>(
        m_host->open(QStringLiteral("pMunkaBe"), QStringLiteral("Munkakörnyezet betöltése"), 6));
    if (!p)
        return;
    TfBeker::helpPage = HelpWorkspaces;
    m_host->showModal();
    const QString name = p->chosen();
    // An empty choice means the panel closed without a workspace picked; the keep choice is kept
    // only along with a load.
    if (!name.isEmpty()) {
        m_keep = p->keepChosen();
        LoadSpace(name, false, m_keep);
    }
    if (DocEditor *ed = m_docs.active())
        ed->setFocus();
}

void Workspaces::resetToDefaults(const WorkspaceResets &r)
{
    // Only document tabs are reset; browser tabs have no editor and are skipped.
    for (int i = 0; i < m_docs.count(); ++i) {
        DocEditor *ed = m_docs.editor(i);
        if (!ed)
            continue;
        if (r.carets)
            ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
        if (r.bookmarks)
            ed->clearBookmarks();
    }
    if (r.toolbars)
        m_toolbars.ToolDefault();
    if (r.colours && m_resetColours)
        m_resetColours();
    // The find window's lists and the address history belong to those
    // windows; they register their own sections and follow their own resets.
}

void Workspaces::attachToolbarMenu(ActionTable &actions)
{
    QAction *load = actions.act("mi_spaces");
    QToolBar *bar = m_toolbars.toolbar(QStringLiteral("toolspace"));
    if (!load || !bar)
        return;
    // The toolbar's widget for the action must be a tool button to carry a menu.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(load));
    if (!button)
        return;
    auto *menu = new QMenu(button);
    // The menu belongs to the button and is refilled each time it opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillPopupMenu(menu); });
    button->setMenu(menu);
    // With this mode a click on the button runs the load action, and the arrow opens the menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
}

} // namespace kalamo
