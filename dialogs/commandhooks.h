#pragma once
// Connecting a dialog command of the action table to its handler, and the
// command's caption as the dialogs show it.
#include "core/actions.h"

#include <QAction>
#include <QObject>

namespace kalamo {

// Connects the command's triggered() to `slot`, run in `receiver`'s context;
// nothing for a command the table does not have.
template <typename Slot>
void onCommand(const ActionTable &actions, const char *name, QObject *receiver, Slot slot)
{
    if (QAction *a = actions.act(name))
        QObject::connect(a, &QAction::triggered, receiver, std::move(slot));
}

// The command's caption without its access-key mark; empty for an unknown command.
inline QString commandCaption(const ActionTable &actions, const char *name)
{
    QAction *a = actions.act(name);
    return a ? a->text().remove(QLatin1Char('&')) : QString();
}

} // namespace kalamo
