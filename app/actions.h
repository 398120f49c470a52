#pragma once
#include <QHash>
#include <QString>

class QAction;
class QObject;

namespace kalamo {

// One command of the main window.  A caption that is a decimal number is a
// line of `words`, a hint "e<N>" a line of `egy` (filled at start-up).
// Level: 1 always available, 2 any document, 3 HTML document, 4 enabled by
// its own feature.
// Menu: the object name path of the main menu it appears in ("mnuFile",
// "mnuFile/mnuNew"; empty: in no menu); a leading "-" puts a separator before it.
struct ActionDef
{
    const char *name;
    const char *caption;
    const char *shortcut;
    const char *hint;
    int level;
    bool checkable;
    const char *menu = "";
};

// The commands of each area of the program; actionDefs() lists them all, in
// menu order.
const QList<ActionDef> &documentActionDefs(); // new, open, save, close, exit, edit commands
const QList<ActionDef> &fileActionDefs();     // opening and saving extras: export, recent files
const QList<ActionDef> &highlightActionDefs();
const QList<ActionDef> &editingActionDefs();  // markup commands
const QList<ActionDef> &actionDefs();

// The main menus: object name and caption, in menu-bar order.
struct MenuDef
{
    const char *name;
    const char *caption;
};
const QList<MenuDef> &menuDefs();

// Creates the actions on `owner`; the object name is the command's name and
// the level is kept in the "level" property.
QHash<QString, QAction *> createActions(QObject *owner);

int actionLevel(const QAction *a);

} // namespace kalamo
