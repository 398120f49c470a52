#pragma once
#include "core/actions.h"

#include <QList>

namespace kalamo {

class TfBeker;

// mi_options ("Programbeállítások").
const QList<ActionDef> &optionsActionDefs();

// Shows the options dialog (on the page of words-table number `page` when
// given), then carries out what it asked for.
void openOptions(TfBeker &host, int page = -1);

void connectOptionsCommands(ActionTable &actions, TfBeker &host);

} // namespace kalamo
