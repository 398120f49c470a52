#pragma once
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QObject;

namespace kalamo {

// One command of the main window.  A caption that is a decimal number is a
// line of `words`, a hint "e<N>" a line of `egy` (filled at start-up).
// Level: see ActionLevel.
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

// When a command is available.
enum ActionLevel : int {
    LevelAlways = 1,   // with or without documents
    LevelDocument = 2, // any document
    LevelHtml = 3,     // an HTML document
    LevelOwn = 4,      // enabled by its own feature
};

// The one table of the program's commands.  Each area of the program adds
// its own commands (in menu order) and connects them to the object that owns
// the behaviour; the window builds its menus and toolbars from the table.
class ActionTable
{
public:
    explicit ActionTable(QObject *owner);

    // Creates the actions of `defs` after those added before.  The object
    // name is the command's name; the level is kept in the "level" property.
    void add(const QList<ActionDef> &defs);

    // The action of a command; nullptr for an unknown name.
    QAction *act(const QString &name) const { return m_actions.value(name); }
    QAction *act(const char *name) const { return act(QString::fromLatin1(name)); }
    // Gives the command `name` the further key `key` when no command has it
    // yet; false when it is taken (or the command unknown).
    bool addKeyIfFree(const QString &name, const QKeySequence &key);

    // Every action and every definition, in the order they were added.
    const QList<QAction *> &all() const { return m_ordered; }
    const QList<ActionDef> &defs() const { return m_defs; }

    // Disables every command (except those named in `exempt`), clears check
    // marks of commands that do not keep their state (levels other than 2),
    // then enables those of `level` and below.
    void enableUpTo(int level, const QStringList &exempt = {});
    // A command enabled by its own feature (level 4): after every
    // enableUpTo() it is enabled exactly when `enabled` says so.
    void setEnabler(const QString &name, std::function<bool()> enabled);
    // Whether a feature registered the enabler of a level-4 command.
    bool hasEnabler(const QString &name) const { return m_enablers.contains(name); }

private:
    QObject *m_owner;
    QHash<QString, QAction *> m_actions;
    QList<QAction *> m_ordered;
    QList<ActionDef> m_defs;
    QHash<QString, std::function<bool()>> m_enablers;
};

int actionLevel(const QAction *a);

} // namespace kalamo
