#include "app/appactions.h"

#include <QStringList>

namespace kalamo {

// Highlighter choice and display commands.  The entries of the highlighter
// menu carry their highlighter index in the order of the menu (tag = index).
const QList<ActionDef> &highlightActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mihtml", "HTML", "", "HTML kiemelés", 2, true, "mnuView/pHigh"},
        {"mijavascript", "JavaScript", "", "JavaScript kiemelés", 2, true, "mnuView/pHigh"},
        {"miphp", "PHP", "", "PHP kiemelés", 2, true, "mnuView/pHigh"},
        {"micss", "CSS", "", "CSS kiemelés", 2, true, "mnuView/pHigh"},
        {"mijava", "Java", "", "Java kiemelés", 2, true, "mnuView/pHigh"},
        {"mixml", "XML", "", "XML kiemelés", 2, true, "mnuView/pHigh"},
        {"mitext", "TEXT", "", "Kiemelés nélkül", 2, true, "mnuView/pHigh"},
        {"mi_dynamicmenubar", "Dinamikus menü és eszköztár", "",
         "A csak HTML dokumentumokra vonatkozó parancsok elrejtése más nyelveknél", 2, true, "-mnuView"},
    };
    return defs;
}

// The action names of the highlighter menu, by index.
const QStringList &highlighterActionNames()
{
    static const QStringList names = {QStringLiteral("mihtml"), QStringLiteral("mijavascript"),
                                      QStringLiteral("miphp"),  QStringLiteral("micss"),
                                      QStringLiteral("mijava"), QStringLiteral("mixml"),
                                      QStringLiteral("mitext")};
    return names;
}

} // namespace kalamo
