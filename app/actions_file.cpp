#include "app/appactions.h"

namespace kalamo {

// Opening and saving beyond the basic document commands.
const QList<ActionDef> &fileActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_openbrowser", "Új böngészőablak", "", "Új böngészőablak megnyitása", 1, false, "mnuFile"},
        {"mi_exportrtf", "Rtf állományba", "", "A dokumentum exportálása színezve RTF állományba", 2, false, "-mnuFile"},
        {"mi_exporthtml", "Html állományba", "", "A dokumentum exportálása színezve HTML állományba", 2, false, "mnuFile"},
        // Workspaces: the File submenu's entries and the workspace toolbar's.
        {"mi_spaceopen1", "&Betöltés", "", "Munkakörnyezet betöltése", 1, false, "mnuFile/mnuSpace"},
        {"mi_spacesave1", "&Mentés", "", "Munkakörnyezet elmentése", 1, false, "mnuFile/mnuSpace"},
        {"mi_spaces", "Betöltés", "", "Munkakörnyezet betöltése", 1, false},
        {"mispacesave", "Mentés", "", "Munkakörnyezet elmentése", 1, false},
        // The folders of the work.
        {"mi_openworkspace", "Munkakönyvtár megnyitása", "", "Az aktuális dokumentum könyvtárának megnyitása", 2, false,
         "-mnuFile/mnuSpace"},
        {"mi_projects", "Létrehozott webhelyeim", "", "A létrehozott webhelyek könyvtárának megnyitása", 1, false,
         "mnuFile/mnuSpace"},
    };
    return defs;
}

} // namespace kalamo
