#pragma once
// The commands of the script library, the snippet panel and the script
// file conversion.
#include "core/actions.h"

#include <QList>

namespace kalamo {

class TfBeker;

const QList<ActionDef> &scriptActionDefs();
void connectScriptCommands(ActionTable &actions, TfBeker &host);

// The openers (also reached from each other after a close request).
void openScriptEditor(TfBeker &host, bool wholeDocument);
void openScriptBrowser(TfBeker &host);
void openScriptConversion(TfBeker &host);
void openSnippets(TfBeker &host);

} // namespace kalamo
