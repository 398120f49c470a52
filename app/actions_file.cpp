#include "app/appactions.h"

namespace kalamo {

// Opening and saving beyond the basic document commands.
const QList<ActionDef> &fileActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_openbrowser", "Új böngészőablak", "", "Új böngészőablak megnyitása", 1, false, "mnuFile"},
        {"mi_exportrtf", "Rtf állományba", "", "A dokumentum exportálása színezve RTF állományba", 2, false, "-mnuFile"},
        {"mi_exporthtml", "Html állományba", "", "A dokumentum exportálása színezve HTML állományba", 2, false, "mnuFile"},
    };
    return defs;
}

} // namespace kalamo
