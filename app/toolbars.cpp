/*
 * Builds the main window's toolbars from a fixed definition table and the ActionTable's named
 * actions, and gives commands and submenus their icons. The Toolbars constructor runs the steps in
 * the order each later one needs. Icons go onto the actions, build creates every toolbar into
 * m_bars, setUpButtons turns chosen buttons into drop-downs, and showCaptionsAsHints sets the
 * tooltips. Then the toolbar menu is added to the View menu, and ToolDefault docks everything.
 * Later lookups go through m_bars by object name, and the toolbar menus find their toolbar again
 * from the menu action's "tbm_" name.
 */
#include "app/toolbars.h"

#include "core/actions.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

// The program's own icons are compiled in (app/icons.qrc).
static void initIconResources()
{
    // Q_INIT_RESOURCE has to be expanded outside any namespace, hence this file-level helper.
    Q_INIT_RESOURCE(icons);
}

namespace kalamo {

namespace {

// Property names set on each toolbar: its number from the definition, and whether it is an HTML
// toolbar.
const char *const kNumber = "toolbarNumber";
const char *const kHtml = "htmlToolbar";
// The highlighter menu stands on its toolbar as a drop-down button.
const char *const kHighlighterMenu = "pHigh";

// The default layout of the top dock: the toolbars of each row, in order.
const QList<QList<const char *>> &defaultRows()
{
    // Built once, on first use; a name here that has no toolbar is skipped when the rows are laid
    // out. Toolbars not named here, such as tool_high and tb_12, are placed after the second row
    // by ToolDefault when they sit on the top dock or on none.
    static const QList<QList<const char *>> rows = {
        {"toolbarbasic", "toolSzerk", "toolTeszt", "toolCim", "toolSzoveg", "toolKar", "toolspace", "tb_help"},
        {"toolIgazitas", "toolBetu", "toolothers", "toolHiv", "tooltable"},
    };
    return rows;
}

// The entries of the toolbar menus: caption and toolbar.  The View menu's
// submenu spells one entry differently and has no workspace entry.
struct MenuEntry
{
    // Caption in the right-click menu of the toolbars.
    const char *popupCaption;
    const char *viewCaption; // nullptr: not in the View menu
    // Object name of the toolbar this entry shows and hides.
    const char *toolbar;
};
// The order here is the menu order. tool_high, tb_12 and tb_help have no entry, so neither menu
// can show or hide them.
const MenuEntry kMenuEntries[] = {
    {"Alapeszköztár", "Alapeszköztár", "toolbarbasic"},
    {"Szerkesztő", "Szerkesztő", "toolSzerk"},
    {"Tesztelés", "Tesztelés", "toolTeszt"},
    {"Címsor", "Címsor", "toolCim"},
    {"Munkakörnyezet", nullptr, "toolspace"},
    {"Szövegkinézet", "Szövegkinézet", "toolSzoveg"},
    {"Speciális karakterek", "Speciális karakterek", "toolKar"},
    {"Igazítás és stílus", "Igazítás és stílus", "toolIgazitas"},
    {"Szöveg", "Szöveg", "toolBetu"},
    {"Általános beszúrandók I.", "Általános beszúrandók I.", "toolothers"},
    {"Hivatkozások", "Hivatkozások", "toolHiv"},
    {"Táblázat", "Táblázat", "tooltable"},
};

// Buttons that drop down the submenu of their command's choices; the
// repeat buttons among them show the value they repeat.
struct DropDown
{
    // Object name of the command whose toolbar button drops down.
    const char *action;
    // Object name of the submenu, searched for in the main window.
    const char *menu;
    // Text-only buttons are also made bold and at least as wide as they are tall.
    Qt::ToolButtonStyle style;
};
const DropDown kDropDowns[] = {
    {"mi_newhtml", "mnuNew", Qt::ToolButtonIconOnly},
    {"aCimsor", "mnuHeading", Qt::ToolButtonTextOnly},
    {"aFNagyobb", "mnuFontBigger", Qt::ToolButtonTextBesideIcon},
    {"aFKisebb", "mnuFontSmaller", Qt::ToolButtonTextBesideIcon},
    {"aEkezet", "mnuAccents", Qt::ToolButtonTextOnly},
    {"mi_datetime", "mnuDate", Qt::ToolButtonIconOnly},
};

// Submenus and their icons.
const std::pair<const char *, const char *> kSubmenuIcons[] = {
    {"mnuNew", "document-new"},         {"mireopen", "document-open-recent"}, {"mnuHeading", ":heading"},
    {"mnuFontBigger", ":font-bigger"},  {"mnuFontSmaller", ":font-smaller"},  {"mnuAlign", ":align-left"},
    {"mnuAccents", ":accent"},          {"mnuDate", "x-office-calendar"},      {"mnuAnchor", ":anchor"},
};

// Icons: "theme-name", or ":name" for one of the program's own.
const QHash<QString, QString> &iconNames()
{
    // Keyed by the action's object name; actions without a key keep whatever icon they had.
    static const QHash<QString, QString> names = {
        // Documents
        {QStringLiteral("mi_newhtml"), QStringLiteral("document-new")},
        {QStringLiteral("mi_newphp"), QStringLiteral("application-x-php")},
        {QStringLiteral("mi_newjs"), QStringLiteral("application-javascript")},
        {QStringLiteral("mi_newtxt"), QStringLiteral("text-plain")},
        {QStringLiteral("mi_open2"), QStringLiteral("document-open")},
        {QStringLiteral("mi_save"), QStringLiteral("document-save")},
        {QStringLiteral("mi_saveas"), QStringLiteral("document-save-as")},
        {QStringLiteral("mi_close"), QStringLiteral("document-close")},
        {QStringLiteral("mi_closeall"), QStringLiteral("tab-close")},
        {QStringLiteral("mi_closeall2"), QStringLiteral("tab-close-other")},
        {QStringLiteral("mi_exit"), QStringLiteral("application-exit")},
        {QStringLiteral("mi_properties"), QStringLiteral("document-properties")},
        {QStringLiteral("mi_openbrowser"), QStringLiteral("internet-web-browser")},
        {QStringLiteral("mi_exportrtf"), QStringLiteral("document-export")},
        {QStringLiteral("mi_exporthtml"), QStringLiteral("document-export")},
        // Workspaces and tools
        {QStringLiteral("mi_spaces"), QStringLiteral("document-open-recent")},
        {QStringLiteral("mi_spaceopen1"), QStringLiteral("document-open-recent")},
        {QStringLiteral("mispacesave"), QStringLiteral("document-save-all")},
        {QStringLiteral("mi_spacesave1"), QStringLiteral("document-save-all")},
        {QStringLiteral("mi_openworkspace"), QStringLiteral("folder-open")},
        {QStringLiteral("mi_projects"), QStringLiteral("folder")},
        {QStringLiteral("mi_clipboard"), QStringLiteral("edit-paste")},
        {QStringLiteral("TBItem79"), QStringLiteral("color-picker")},
        {QStringLiteral("mi_openftp"), QStringLiteral("network-server")},
        // Editing
        {QStringLiteral("mi_undo"), QStringLiteral("edit-undo")},
        {QStringLiteral("mi_redo"), QStringLiteral("edit-redo")},
        {QStringLiteral("mi_cut"), QStringLiteral("edit-cut")},
        {QStringLiteral("mi_copy"), QStringLiteral("edit-copy")},
        {QStringLiteral("mi_paste"), QStringLiteral("edit-paste")},
        {QStringLiteral("mi_selectall"), QStringLiteral("edit-select-all")},
        {QStringLiteral("mi_readonly"), QStringLiteral("object-locked")},
        {QStringLiteral("aWordWrap"), QStringLiteral("text-wrap")},
        {QStringLiteral("mi_lstedt"), QStringLiteral("go-jump")},
        {QStringLiteral("mi_upper"), QStringLiteral("format-text-uppercase")},
        {QStringLiteral("mi_lower"), QStringLiteral("format-text-lowercase")},
        {QStringLiteral("mi_capital"), QStringLiteral("format-text-capitalize")},
        {QStringLiteral("mi_stringurl"), QStringLiteral("edit-link")},
        {QStringLiteral("mi_stringurlback"), QStringLiteral("format-text-code")},
        // View
        {QStringLiteral("mi_dynamicmenubar"), QStringLiteral("view-filter")},
        {QStringLiteral("mi_htmledit"), QStringLiteral("document-edit")},
        {QStringLiteral("mihtml"), QStringLiteral("text-html")},
        {QStringLiteral("mijavascript"), QStringLiteral("application-javascript")},
        {QStringLiteral("miphp"), QStringLiteral("application-x-php")},
        {QStringLiteral("micss"), QStringLiteral("text-css")},
        {QStringLiteral("mijava"), QStringLiteral("text-x-java")},
        {QStringLiteral("mixml"), QStringLiteral("text-xml")},
        {QStringLiteral("mitext"), QStringLiteral("text-plain")},
        // Markup: the program's own
        {QStringLiteral("mi_bold"), QStringLiteral(":bold")},
        {QStringLiteral("mi_italic"), QStringLiteral(":italic")},
        {QStringLiteral("mi_underline"), QStringLiteral(":underline")},
        {QStringLiteral("mi_strike"), QStringLiteral(":strike")},
        {QStringLiteral("mi_sub"), QStringLiteral(":subscript")},
        {QStringLiteral("mi_sup"), QStringLiteral(":superscript")},
        {QStringLiteral("mi_big"), QStringLiteral(":big")},
        {QStringLiteral("mi_small"), QStringLiteral(":small")},
        {QStringLiteral("aCimsor"), QStringLiteral(":heading")},
        {QStringLiteral("aFNagyobb"), QStringLiteral(":font-bigger")},
        {QStringLiteral("aFKisebb"), QStringLiteral(":font-smaller")},
        {QStringLiteral("mi_alignleft"), QStringLiteral(":align-left")},
        {QStringLiteral("mi_aligncenter"), QStringLiteral(":align-center")},
        {QStringLiteral("mi_aligncenterbr"), QStringLiteral(":align-center-paragraph")},
        {QStringLiteral("mi_alignright"), QStringLiteral(":align-right")},
        {QStringLiteral("mi_br"), QStringLiteral(":line-break")},
        {QStringLiteral("mi_nbsp"), QStringLiteral(":nbsp")},
        {QStringLiteral("mi_hr"), QStringLiteral(":hr")},
        {QStringLiteral("mi_comment"), QStringLiteral(":comment")},
        {QStringLiteral("mi_link"), QStringLiteral(":link")},
        {QStringLiteral("mi_img"), QStringLiteral(":image")},
        {QStringLiteral("aHorgony"), QStringLiteral(":anchor")},
        {QStringLiteral("mi_linkdownload"), QStringLiteral("edit-download")},
        {QStringLiteral("mi_print"), QStringLiteral("document-print")},
        {QStringLiteral("mi_newtable"), QStringLiteral(":table")},
        {QStringLiteral("mi_tablebar"), QStringLiteral("view-split-top-bottom")},
        {QStringLiteral("mi_color"), QStringLiteral(":colour")},
        {QStringLiteral("mi_specchars"), QStringLiteral(":accent")},
        {QStringLiteral("aKarakter"), QStringLiteral("accessories-character-map")},
        {QStringLiteral("mi_datetime"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("mi_email"), QStringLiteral("mail-message-new")},
        {QStringLiteral("mi_font"), QStringLiteral("preferences-desktop-font")},
        {QStringLiteral("mi_openhelp"), QStringLiteral("help-contents")},
        {QStringLiteral("mi_opentip"), QStringLiteral("dialog-information")},
        {QStringLiteral("mi_prginfo"), QStringLiteral("applications-other")},
        {QStringLiteral("TBItem113"), QStringLiteral("bookmarks")},
        {QStringLiteral("aNevjegy"), QStringLiteral("help-about")},
    };
    return names;
}

// ":bold" becomes the resource ":/icons/bold.svg". Any other spec is looked up in the icon theme
// and its fallback, which yields a null icon when neither has it.
QIcon iconFor(const QString &spec)
{
    if (spec.startsWith(QLatin1Char(':'))) {
        initIconResources();
        return QIcon(QStringLiteral(":/icons/") + spec.mid(1) + QStringLiteral(".svg"));
    }
    return QIcon::fromTheme(spec);
}

// A command goes on a toolbar when it exists and can work.
bool usable(const ActionTable &actions, const QString &name)
{
    // An action whose actionLevel is LevelOwn is used only when the table also has an enabler
    // registered under its name; a missing action is never used.
    QAction *a = actions.act(name);
    return a && (actionLevel(a) != LevelOwn || actions.hasEnabler(name));
}

QString captionHint(const QAction *a)
{
    // "&Save" with Ctrl+S gives "Save (Ctrl+S)": the shortcut goes in parentheses rather than the
    // popup menu's brackets.
    QString caption = a->text();
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    if (!a->shortcut().isEmpty())
        caption += QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
    return caption;
}

} // namespace

const QList<ToolbarDef> &toolbarDefs()
{
    // Each entry gives the object name, title, number, HTML flag and items. An item is an action
    // name, "-" for a separator, or kHighlighterMenu for the highlighter submenu. The list order
    // is the order in which build creates the toolbars in m_bars.
    static const QList<ToolbarDef> defs = {
        {"toolbarbasic", "Alapeszköztár", 1, false,
         {"mi_newhtml", "mi_open2", "mi_save", "mi_saveas", "-", "mi_print", "-", "mi_close", "mi_properties"}},
        {"toolSzerk", "Szerkesztő", 2, false, {"mi_undo", "mi_redo", "-", "mi_cut", "mi_copy", "mi_paste"}},
        {"toolTeszt", "Tesztelés", 3, false, {"mi_openbrowser"}},
        {"toolCim", "Címsor <HTML>", 4, true, {"aCimsor"}},
        {"toolSzoveg", "Szövegkinézet <HTML>", 5, true,
         {"mi_bold", "mi_italic", "mi_underline", "mi_strike", "-", "mi_sub", "mi_sup", "-", "mi_big", "mi_small"}},
        {"toolKar", "Speciális karakterek", 6, false, {"aEkezet", "aKarakter", "mi_specchars"}},
        {"toolIgazitas", "Igazítás és stílus <HTML>", 7, true,
         {"mi_alignleft", "mi_aligncenter", "mi_aligncenterbr", "mi_alignright"}},
        {"toolBetu", "Font <HTML>", 8, true, {"mi_font", "aFNagyobb", "aFKisebb"}},
        {"toolothers", "Általános <HTML>", 9, true, {"mi_br", "mi_nbsp", "mi_hr", "-", "mi_color", "mi_datetime"}},
        {"toolHiv", "Hivatkozások <HTML>", 10, true, {"mi_link", "aHorgony", "mi_email", "mi_linkdownload", "mi_img"}},
        {"tooltable", "Táblázat <HTML>", 11, true, {"mi_newtable", "mi_tablebar"}},
        {"toolspace", "Munkakörnyezet", 12, false, {"mi_spaces", "mispacesave"}},
        {"tool_high", "Színkiemelés", 13, false, {kHighlighterMenu, "aWordWrap", "mi_dynamicmenubar"}},
        {"tb_12", "Szövegkezelés", 14, false,
         {"mi_selectall", "mi_readonly", "-", "mi_upper", "mi_lower", "mi_capital", "-", "mi_stringurl",
          "mi_stringurlback", "mi_comment"}},
        {"tb_help", "Segítség", 15, false, {"mi_openhelp", "mi_opentip"}},
    };
    return defs;
}

QIcon commandIcon(const QString &actionName)
{
    const QString spec = iconNames().value(actionName);
    // An unknown name gives a null icon, which the constructor leaves unapplied.
    return spec.isEmpty() ? QIcon() : iconFor(spec);
}

QIcon recentFileIcon(int imageIndex)
{
    // The numbers are those recentFileImage returns: 0 for HTML, 91 for .JSS, 92 for CSS, 93 for
    // XML, 77 for the PHP family, 96 for a missing file and 42 for the recent list's management
    // entry. 48 and anything else get the plain text icon.
    switch (imageIndex) {
    case 0: return iconFor(QStringLiteral("text-html"));
    case 91: return iconFor(QStringLiteral("application-javascript"));
    case 92: return iconFor(QStringLiteral("text-css"));
    case 93: return iconFor(QStringLiteral("text-xml"));
    case 77: return iconFor(QStringLiteral("application-x-php"));
    case 96: return iconFor(QStringLiteral(":file-missing"));
    case 42: return iconFor(QStringLiteral("configure"));
    default: return iconFor(QStringLiteral("text-plain"));
    }
}

void useIconTheme()
{
    // Platforms without a desktop theme (offscreen, a bare X server) search
    // no icon folder of the system: the standard data folders' "icons".
    QStringList paths = QIcon::themeSearchPaths();
    // Each standard data folder's "icons" directory that is not yet searched is appended; the
    // search paths are set only when something was added.
    for (const QString &dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(dir))
            paths.append(dir);
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
    const QString fallback = QStringLiteral("breeze");
    const QString theme = QIcon::themeName();
    // An empty or hicolor theme, or one that cannot provide document-open, is replaced by breeze.
    // Breeze is also the fallback for any icon the chosen theme lacks.
    if (theme.isEmpty() || theme == QLatin1String("hicolor") || !QIcon::hasThemeIcon(QStringLiteral("document-open")))
        QIcon::setThemeName(fallback);
    QIcon::setFallbackThemeName(fallback);
}

Toolbars::Toolbars(QMainWindow &window, ActionTable &actions)
    : QObject(&window)
    , m_win(window)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("toolbars"));
    useIconTheme();
    // Icons go onto the actions before build, so the toolbar buttons are created with them.
    for (QAction *a : actions.all()) {
        const QIcon icon = commandIcon(a->objectName());
        if (!icon.isNull())
            a->setIcon(icon);
    }
    // The submenus of choices show the icon of what they choose.
    for (const auto &[menu, icon] : kSubmenuIcons)
        if (QMenu *m = m_win.findChild<QMenu *>(QString::fromLatin1(menu)))
            m->setIcon(iconFor(QString::fromLatin1(icon)));
    // build fills m_bars, which setUpButtons, showCaptionsAsHints, the menus and ToolDefault all
    // search, so it must run first.
    build();
    setUpButtons();
    showCaptionsAsHints();
    if (QMenu *view = m_win.menuBar()->findChild<QMenu *>(QStringLiteral("mnuView"))) {
        // The View menu's copy leaves out the workspace toolbar. It is inserted before the View
        // menu's first entry, or appended when the menu is empty.
        m_viewMenu = makeToolbarMenu(new QMenu(QString::fromUtf8("Eszköztárak"), view), false);
        m_viewMenu->setObjectName(QStringLiteral("mnuToolbars"));
        m_viewMenu->setIcon(iconFor(QStringLiteral("configure-toolbars")));
        view->insertMenu(view->actions().value(0), m_viewMenu);
    }
    // ToolDefault runs last so the new toolbars are docked in the default rows and shown or hidden
    // by their content.
    ToolDefault();
}

QToolBar *Toolbars::toolbar(const QString &name) const
{
    // Linear search by object name; returns null when no toolbar has it.
    for (QToolBar *tb : m_bars)
        if (tb->objectName() == name)
            return tb;
    return nullptr;
}

int Toolbars::number(const QToolBar *tb)
{
    // A null or unnumbered toolbar gives 0; the definitions number them from 1.
    return tb ? tb->property(kNumber).toInt() : 0;
}

bool Toolbars::hasCommands(const QToolBar *tb)
{
    // Separators do not count, so a toolbar holding nothing but separators is empty.
    for (QAction *a : tb->actions())
        if (!a->isSeparator())
            return true;
    return false;
}

void Toolbars::build()
{
    for (const ToolbarDef &d : toolbarDefs()) {
        auto *tb = new QToolBar(QString::fromUtf8(d.title), &m_win);
        tb->setObjectName(QString::fromLatin1(d.name));
        tb->setProperty(kNumber, d.number);
        tb->setProperty(kHtml, d.html);
        tb->setIconSize(QSize(16, 16));
        // A "-" asks for a separator only once the toolbar has a command, and the separator is
        // added just before the next command actually placed. Leading dashes, trailing dashes and
        // runs of them therefore collapse. If mi_print were unusable, toolbarbasic's "mi_saveas,
        // -, mi_print, -, mi_close" would get one separator between mi_saveas and mi_close.
        bool separatorDue = false;
        for (const char *item : d.items) {
            const QString name = QString::fromLatin1(item);
            if (name == QLatin1String("-")) {
                separatorDue = hasCommands(tb);
                continue;
            }
            QAction *a = nullptr;
            if (name == QLatin1String(kHighlighterMenu)) {
                // The highlighter item is the submenu's own menu action, found by object name in
                // the main window; without that menu it is left out.
                if (QMenu *menu = m_win.findChild<QMenu *>(name))
                    a = menu->menuAction();
            } else if (usable(m_actions, name)) {
                a = m_actions.act(name);
            }
            // Unusable or unknown commands are dropped without leaving a gap, and a pending
            // separator stays due for the next command.
            if (!a)
                continue;
            if (separatorDue)
                tb->addSeparator();
            separatorDue = false;
            tb->addAction(a);
        }
        m_bars.append(tb);
    }
}

void Toolbars::setUpButtons()
{
    // Returns the button of the first toolbar that shows the action, or null when none does.
    auto buttonOf = [this](QAction *a) -> QToolButton * {
        for (QToolBar *tb : std::as_const(m_bars))
            if (auto *b = qobject_cast<QToolButton *>(tb->widgetForAction(a)))
                return b;
        return nullptr;
    };
    // UjranyitFrissit finds the Open button by this name to give it the recent-files drop-down.
    if (QToolButton *open = buttonOf(m_actions.act("mi_open2")))
        open->setObjectName(QStringLiteral("tbMegnyit"));
    for (const DropDown &d : kDropDowns) {
        QAction *a = m_actions.act(d.action);
        QToolButton *b = a ? buttonOf(a) : nullptr;
        QMenu *menu = m_win.findChild<QMenu *>(QString::fromLatin1(d.menu));
        // Commands on no toolbar are skipped. A button whose submenu is missing still gets its
        // name and style, but no drop-down.
        if (!b)
            continue;
        b->setObjectName(QStringLiteral("tb_") + QString::fromLatin1(d.action));
        b->setToolButtonStyle(d.style);
        if (d.style == Qt::ToolButtonTextOnly) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
            // Text-only buttons are never narrower than their height.
            b->setMinimumWidth(b->sizeHint().height());
        }
        if (menu) {
            b->setMenu(menu);
            // With MenuButtonPopup, a click runs the command and the arrow opens the submenu.
            b->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    // The highlighter menu: a drop-down showing the current highlighter.
    if (QMenu *high = m_win.findChild<QMenu *>(QString::fromLatin1(kHighlighterMenu)))
        if (QToolButton *b = buttonOf(high->menuAction())) {
            b->setObjectName(QStringLiteral("tb_pHigh"));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // InstantPopup opens the highlighter menu on any click on the button.
            b->setPopupMode(QToolButton::InstantPopup);
        }
}

void Toolbars::showCaptionsAsHints()
{
    // On a toolbar the caption is the button's hint; the long hint goes to
    // the status bar as in the menus.
    for (QAction *a : m_actions.all()) {
        // Only actions placed on some toolbar get a caption tooltip, and changed keeps it in step
        // with later caption or shortcut changes.
        const bool onToolbar = std::any_of(m_bars.cbegin(), m_bars.cend(),
                                           [a](const QToolBar *tb) { return tb->actions().contains(a); });
        if (!onToolbar)
            continue;
        a->setToolTip(captionHint(a));
        connect(a, &QAction::changed, this, [a] { a->setToolTip(captionHint(a)); });
    }
    if (QMenu *high = m_win.findChild<QMenu *>(QString::fromLatin1(kHighlighterMenu))) {
        QAction *a = high->menuAction();
        // Setting the tooltip, icon text or icon on the menu action emits changed, which calls
        // follow again. m_following blocks that re-entry and is restored when the call ends.
        auto follow = [this, high, a] {
            // The button shows the highlighter in use: its name and icon.
            if (m_following)
                return;
            const QScopedValueRollback<bool> following(m_following, true);
            const QString name = a->text().trimmed();
            a->setToolTip(name);
            a->setIconText(name);
            QIcon icon;
            // The icon is the first checked entry's, or a null icon when no entry is checked.
            for (QAction *entry : high->actions())
                if (entry->isChecked()) {
                    icon = entry->icon();
                    break;
                }
            // Comparing cache keys avoids replacing an equal icon and the extra changed signal
            // that would bring.
            if (icon.cacheKey() != a->icon().cacheKey())
                a->setIcon(icon);
        };
        // Runs once now, then whenever the menu action changes or any entry present now is
        // toggled.
        follow();
        connect(a, &QAction::changed, this, follow);
        for (QAction *entry : high->actions())
            connect(entry, &QAction::toggled, this, follow);
    }
}

QMenu *Toolbars::createPopupMenu(QWidget *parent)
{
    // The right-click menu over the toolbars lists every entry with its popup caption, the
    // workspace toolbar included.
    QMenu *menu = makeToolbarMenu(new QMenu(parent), true);
    menu->setObjectName(QStringLiteral("TBPopMenu"));
    return menu;
}

QMenu *Toolbars::makeToolbarMenu(QMenu *menu, bool withWorkspace)
{
    for (const MenuEntry &e : kMenuEntries) {
        // For the View menu, entries without a View caption are left out.
        if (!withWorkspace && !e.viewCaption)
            continue;
        QToolBar *tb = toolbar(QString::fromLatin1(e.toolbar));
        if (!tb)
            continue;
        QAction *a = menu->addAction(QString::fromUtf8(withWorkspace ? e.popupCaption : e.viewCaption));
        // showChecks strips these four characters with mid(4) to find the toolbar again, so the
        // prefix and that length go together.
        a->setObjectName(QStringLiteral("tbm_") + tb->objectName());
        a->setCheckable(true);
        // A toolbar without commands yet has nothing to show.
        a->setVisible(hasCommands(tb));
        // Triggering the entry shows or hides the toolbar directly.
        connect(a, &QAction::triggered, tb, [tb](bool on) { tb->setVisible(on); });
    }
    // isHidden is used rather than isVisible, so a toolbar whose window is not shown yet still
    // counts as shown.
    auto showChecks = [this, menu] {
        for (QAction *a : menu->actions())
            if (QToolBar *tb = toolbar(a->objectName().mid(4)))
                a->setChecked(!tb->isHidden());
    };
    showChecks();
    // The checks are read again before each showing, since toolbars can be hidden elsewhere.
    connect(menu, &QMenu::aboutToShow, this, showChecks);
    return menu;
}

void Toolbars::ToolDefault()
{
    // The toolbars outside the default layout keep their dock; those on the
    // top dock follow the default rows.
    // A toolbar a workspace put on the screen on its own is a window of the
    // main window: it becomes a child again before it is docked.
    for (QToolBar *tb : std::as_const(m_bars))
        if (tb->isWindow() && m_win.toolBarArea(tb) == Qt::NoToolBarArea) {
            // Changing the window flags makes it a plain child again and hides it; it is then
            // docked on the top dock, and the last loop sets its visibility again.
            tb->setWindowFlags(Qt::Widget);
            m_win.addToolBar(Qt::TopToolBarArea, tb);
        }
    QList<QToolBar *> others;
    // Names of every toolbar in the default rows, used for membership tests.
    QHash<QString, bool> inDefault;
    for (const QList<const char *> &row : defaultRows())
        for (const char *name : row)
            inDefault.insert(QString::fromLatin1(name), true);
    for (QToolBar *tb : std::as_const(m_bars)) {
        if (inDefault.contains(tb->objectName()))
            continue;
        const Qt::ToolBarArea area = m_win.toolBarArea(tb);
        // Toolbars outside the default rows that sit on the top dock or on none are collected to
        // follow the rows. Floating ones belonging to another dock are re-added to that dock,
        // which docks them.
        if (area == Qt::NoToolBarArea || area == Qt::TopToolBarArea)
            others.append(tb);
        else if (tb->isFloating())
            m_win.addToolBar(area, tb); // docked again on its own dock
    }
    // Every toolbar about to be placed is removed first, so the adds below put them in the listed
    // order.
    for (QToolBar *tb : std::as_const(m_bars))
        if (inDefault.contains(tb->objectName()) || others.contains(tb))
            m_win.removeToolBar(tb);
    bool firstRow = true;
    for (const QList<const char *> &row : defaultRows()) {
        // A break precedes every row but the first, so each row of defaultRows starts a new line
        // of the top dock.
        if (!firstRow)
            m_win.addToolBarBreak(Qt::TopToolBarArea);
        firstRow = false;
        for (const char *name : row)
            if (QToolBar *tb = toolbar(QString::fromLatin1(name)))
                m_win.addToolBar(Qt::TopToolBarArea, tb);
    }
    // The collected toolbars go after the last row, on its line.
    for (QToolBar *tb : std::as_const(others))
        m_win.addToolBar(Qt::TopToolBarArea, tb);
    for (QToolBar *tb : std::as_const(m_bars)) {
        // Docked and visible; an empty toolbar would show only its handle.
        tb->setVisible(hasCommands(tb));
        // The dynamicHidden flag is cleared on every toolbar, whatever it was before.
        tb->setProperty("dynamicHidden", false);
    }
}

} // namespace kalamo
