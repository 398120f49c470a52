#include "app/actions.h"

namespace kalamo {

// Highlighter choice and display commands.
const QList<ActionDef> &highlightActionDefs()
{
    static const QList<ActionDef> defs = {};
    return defs;
}

} // namespace kalamo
