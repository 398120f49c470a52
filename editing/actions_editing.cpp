#include "app/actions.h"

namespace kalamo {

// Commands that put markup into a document.
const QList<ActionDef> &editingActionDefs()
{
    static const QList<ActionDef> defs = {};
    return defs;
}

} // namespace kalamo
