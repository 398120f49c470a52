/*
 * Clears each editor command key, main or alternate, that equals the first key of any action
 * shortcut in the table, so that key reaches the action.
 */
#include "core/editorkeys.h"

#include "core/actions.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QKeySequence>

namespace kalamo {

void releaseActionKeys(QsciScintilla *ed, const ActionTable &actions)
{
    if (!ed)
        return;
    QsciCommandSet *set = ed->standardCommands();
    for (const QAction *a : actions.all()) {
        for (const QKeySequence &seq : a->shortcuts()) {
            if (seq.isEmpty())
                continue;
            // Only the first chord of a sequence is compared; for Ctrl+K, Ctrl+D only Ctrl+K is
            // taken from the editor.
            const int key = seq[0].toCombined();
            for (QsciCommand *cmd : set->commands()) {
                if (cmd->key() == key)
                    cmd->setKey(0);
                if (cmd->alternateKey() == key)
                    cmd->setAlternateKey(0);
            }
        }
    }
}

} // namespace kalamo
