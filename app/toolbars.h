#pragma once
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QWidget;

namespace kalamo {

class ActionTable;

// One numbered toolbar of the main window.  Its number is its tag: distinct
// for every toolbar, it names the toolbar's section in a workspace file.
struct ToolbarDef
{
    const char *name;  // object name
    const char *title; // the toolbar's caption
    int number;
    // Goes with the HTML commands when the dynamic menu hides them.
    bool html;
    // Command names in order, "-" for a separator.  A command the table does
    // not hold, or one enabled by a feature that is not there (level 4
    // without an enabler), is left out: a toolbar shows only buttons that work.
    QList<const char *> items;
};
const QList<ToolbarDef> &toolbarDefs();

// The icon of a command: a standard icon of the freedesktop icon theme, or
// one of the program's own for the markup commands; a null icon when it has none.
QIcon commandIcon(const QString &actionName);
// The icon of a recent-files entry by its image number (by file type; 96 a
// missing file, 42 the list's management entry).
QIcon recentFileIcon(int imageIndex);
// Makes sure a freedesktop icon theme with the standard icons is in use: the
// desktop's own when it has them, else the one the program depends on.
void useIconTheme();

// The toolbars of the main window and the two menus that show and switch
// them: the pop-up menu of the menu bar and the toolbars (TBPopMenu) and the
// View menu's "Eszköztárak".
class Toolbars : public QObject
{
    Q_OBJECT
public:
    Toolbars(QMainWindow &window, ActionTable &actions);

    QToolBar *toolbar(const QString &name) const;
    // The numbered toolbars, in number order.
    const QList<QToolBar *> &numbered() const { return m_bars; }
    static int number(const QToolBar *tb);
    // Whether a toolbar holds any command today (the empty ones stay hidden
    // and are left out of the menus).
    static bool hasCommands(const QToolBar *tb);

    // Every numbered toolbar docked and visible, the default ones on the top
    // dock in their default order and rows; the others keep their dock.
    void ToolDefault();

    // The pop-up menu of the menu bar and the toolbars (made anew each time;
    // the caller owns it) and the View menu's submenu.
    QMenu *createPopupMenu(QWidget *parent);
    QMenu *viewMenu() const { return m_viewMenu; }

private:
    void build();
    void setUpButtons();
    QMenu *makeToolbarMenu(QMenu *menu, bool withWorkspace);
    void showCaptionsAsHints();

    QMainWindow &m_win;
    ActionTable &m_actions;
    QList<QToolBar *> m_bars;
    QMenu *m_viewMenu = nullptr;
    bool m_following = false;
};

} // namespace kalamo
