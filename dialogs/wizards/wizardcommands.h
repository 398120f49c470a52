#pragma once
// The page wizards' commands and the document-template commands.
#include "core/actions.h"
#include "core/workspace.h"

#include <QList>

namespace kalamo {

class TfBeker;

const QList<ActionDef> &wizardActionDefs();
void connectWizardCommands(ActionTable &actions, TfBeker &host);

// The new page wizard's workspace section (New_Html).
WorkspaceSection newPageWorkspaceSection(TfBeker &host);

// mi_savepatternHTML / JS / PHP: replace ("Igen") or reset ("Nem") the
// document template of a type ("HTML", "JavaScript", "PHP").
void replaceDocumentTemplate(TfBeker &host, const QString &type);
// mi_savepatternother: the active document stored as a template under a
// name typed by the user, inside Patterns.
void storeCustomTemplate(TfBeker &host, const QStringList &menuPath);

} // namespace kalamo
