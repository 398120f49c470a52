#pragma once
#include "core/actions.h"

#include <QStringList>

namespace kalamo {

// The commands the window shell declares: documents (new, open, save, close,
// exit, edit, view), opening and saving extras (export, browser tab), the
// highlighter menu.
const QList<ActionDef> &documentActionDefs();
const QList<ActionDef> &fileActionDefs();
const QList<ActionDef> &highlightActionDefs();

// The action names of the highlighter menu's entries, by highlighter index.
const QStringList &highlighterActionNames();

// The main menus: object name and caption, in menu-bar order.
struct MenuDef
{
    const char *name;
    const char *caption;
};
const QList<MenuDef> &menuDefs();

} // namespace kalamo
