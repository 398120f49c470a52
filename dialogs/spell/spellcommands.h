#pragma once
#include "core/actions.h"
#include "core/workspace.h"

#include <QList>

namespace kalamo {

class TfBeker;

// mi_spell ("Szóellenőrzés").
const QList<ActionDef> &spellActionDefs();

// The spelling check of the active document: the checks of the opener,
// then the panel (on its settings page with `settingsPage`).
void openSpelling(TfBeker &host, bool settingsPage = false);

// Connects mi_spell and starts the underlining of misspelt words.
void connectSpellCommands(ActionTable &actions, TfBeker &host);

// The workspace section Spell: the spelling language (key lang).
WorkspaceSection spellWorkspaceSection();

} // namespace kalamo
