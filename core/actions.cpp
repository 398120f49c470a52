#include "core/actions.h"

#include <QAction>
#include <QKeySequence>

namespace kalamo {

ActionTable::ActionTable(QObject *owner)
    : m_owner(owner)
{
}

void ActionTable::add(const QList<ActionDef> &defs)
{
    for (const ActionDef &d : defs) {
        auto *a = new QAction(QString::fromUtf8(d.caption), m_owner);
        a->setObjectName(QString::fromLatin1(d.name));
        if (*d.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
        a->setStatusTip(QString::fromUtf8(d.hint));
        a->setToolTip(QString::fromUtf8(d.hint));
        a->setProperty("level", d.level);
        a->setCheckable(d.checkable);
        m_actions.insert(a->objectName(), a);
        m_ordered.append(a);
        m_defs.append(d);
    }
}

bool ActionTable::addKeyIfFree(const QString &name, const QKeySequence &key)
{
    QAction *target = act(name);
    if (!target)
        return false;
    for (const QAction *a : std::as_const(m_ordered))
        if (a->shortcuts().contains(key))
            return false;
    target->setShortcuts(target->shortcuts() << key);
    return true;
}

void ActionTable::enableUpTo(int level, const QStringList &exempt)
{
    for (QAction *a : std::as_const(m_ordered)) {
        if (exempt.contains(a->objectName()))
            continue;
        a->setEnabled(false);
        if (actionLevel(a) != LevelDocument && a->isCheckable())
            a->setChecked(false);
    }
    for (QAction *a : std::as_const(m_ordered))
        if (actionLevel(a) <= level)
            a->setEnabled(true);
    for (auto it = m_enablers.cbegin(); it != m_enablers.cend(); ++it)
        if (QAction *a = act(it.key()))
            a->setEnabled(it.value()());
}

void ActionTable::setEnabler(const QString &name, std::function<bool()> enabled)
{
    m_enablers.insert(name, std::move(enabled));
}

int actionLevel(const QAction *a)
{
    return a->property("level").toInt();
}

} // namespace kalamo
