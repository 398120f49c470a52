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
struct ActionDef
{
    const char *name;
    const char *caption;
    const char *shortcut;
    const char *hint;
    int level;
    bool checkable;
};

// Every command of the main window, in one place.
const QList<ActionDef> &actionDefs();

// Creates the actions on `owner`; the object name is the command's name and
// the level is kept in the "level" property.
QHash<QString, QAction *> createActions(QObject *owner);

int actionLevel(const QAction *a);

} // namespace kalamo
