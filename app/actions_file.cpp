#include "app/actions.h"

namespace kalamo {

// Opening and saving beyond the basic document commands.
const QList<ActionDef> &fileActionDefs()
{
    static const QList<ActionDef> defs = {};
    return defs;
}

} // namespace kalamo
