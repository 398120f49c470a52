/*
 * Holds two static tables used to build the main window's commands and menus. documentActionDefs()
 * lists the document, editing, view and tool commands, each with a name, caption, shortcut, hint,
 * level, checkable flag and menu path. menuDefs() lists each menu's object name and caption.
 * Top-level menus come first, in menu-bar order, followed by submenus named by "parent/child"
 * paths. Each menu path used by the actions here, with any leading "-" removed, appears in
 * menuDefs(). Both tables are built once, on the first call, and are returned by reference.
 */
#include "app/appactions.h"


namespace kalamo {

// Captions "7", "9" and "10" are decimal numbers and so are resolved from lines of `words` at
// start-up. Level 1 commands are always available, while level 2 commands need an open document. A
// menu path starting with "-" gets a separator placed before the entry.
const QList<ActionDef> &documentActionDefs()
{
    // A function-local static is initialised once, safely across threads, and lives until exit, so
    // the returned reference never dangles.
    static const QList<ActionDef> defs = {
        // Documents
        {"mi_newhtml", "Új HTML dokumentum", "Ctrl+N", "Új HTML dokumentum létrehozása", 1, false, "mnuFile/mnuNew"},
        {"mi_newphp", "Új PHP dokumentum", "", "Új PHP dokumentum létrehozása", 1, false, "mnuFile/mnuNew"},
        {"mi_newjs", "Új JavaScript állomány", "", "Új JavaScript állomány létrehozása", 1, false, "mnuFile/mnuNew"},
        {"mi_newtxt", "Új szöveges állomány", "", "Új, üres szöveges állomány létrehozása", 1, false, "mnuFile/mnuNew"},
        {"mi_open2", "7", "Ctrl+O", "Állomány(ok) megnyitása", 1, false, "mnuFile"},
        {"mi_save", "9", "Ctrl+S", "Az aktuális dokumentum mentése", 2, false, "-mnuFile"},
        {"mi_saveas", "Mentés másként...", "", "Az aktuális dokumentum mentése más néven", 2, false, "mnuFile"},
        {"mi_close", "10", "Ctrl+F4", "Az aktuális dokumentum bezárása", 2, false, "-mnuFile"},
        {"mi_closeall", "Mindet bezár", "", "Az összes dokumentum bezárása", 2, false, "mnuFile"},
        {"mi_closeall2", "Akt. kivételével mind bezárja", "", "Az aktuális kivételével minden dokumentum bezárása", 2, false, "mnuFile"},
        {"mi_exit", "Kilépés", "Alt+X", "Kilépés a programból", 1, false, "-mnuFile"},
        // Editing
        {"mi_undo", "Visszavonás", "Ctrl+Z", "Az utolsó művelet visszavonása", 2, false, "mnuEdit"},
        {"mi_redo", "Ismét", "Ctrl+Shift+Z", "A visszavont művelet ismételt végrehajtása", 2, false, "mnuEdit"},
        {"mi_cut", "Kivágás", "Ctrl+X", "A kijelölt szöveg kivágása a vágólapra", 2, false, "-mnuEdit"},
        {"mi_copy", "Másolás", "Ctrl+C", "A kijelölt szöveg másolása a vágólapra", 2, false, "mnuEdit"},
        {"mi_paste", "Beillesztés", "Ctrl+V", "A vágólap tartalmának beillesztése", 2, false, "mnuEdit"},
        {"mi_selectall", "Mindent kijelöl", "Ctrl+A", "A dokumentum teljes szövegének kijelölése", 2, false, "mnuEdit"},
        {"mi_readonly", "Írásvédett", "", "A dokumentum írásvédetté tétele, illetve a védelem feloldása", 2, true, "-mnuEdit"},
        {"aWordWrap", "Hosszú sorok tördelése", "", "A hosszú sorok tördelése az ablak szélességében", 2, true, "mnuEdit"},
        // View
        {"mi_tabvisible", "Fülek", "", "A dokumentumfülek megjelenítése, illetve elrejtése", 2, true, "mnuView"},
        {"mi_htmledit", "Szerkesztőnézet", "", "Vissza a szerkesztőbe", 1, false, "mnuView"},
        {"aNextTab", "Következő dokumentum", "Ctrl+Tab", "Váltás a következő dokumentumfülre", 2, false, "mnuView"},
        // Tools
        {"mi_clipboard", "Vágólapkezelő", "", "A Vágólap tartalma és a szöveges előzmények", 1, false, "mnuTools"},
        {"TBItem79", "Szinlopás", "", "Színérték lopása a monitor egy megadott pontjáról", 2, false, "mnuTools"},
        {"mi_openftp", "FTP kapcsolat", "", "Állományok feltöltése webkiszolgálóra FTP kapcsolattal", 1, false, "mnuTools"},
    };
    return defs;
}

// Submenu entries name their parent menu before the "/", so each parent's entry sits earlier in
// the list than its children. A '&' in a caption marks the keyboard accelerator letter.
const QList<MenuDef> &menuDefs()
{
    // Built on the first call and shared by every caller afterwards.
    static const QList<MenuDef> defs = {
        {"mnuFile", "&Állomány"},   {"mnuEdit", "&Szerkesztés"}, {"mnuView", "&Nézet"},
        {"mnuInsert", "&Beszúrás"}, {"mnuFormat", "&Formázás"},   {"mnuTable", "&Táblázat"},
        {"mnuTools", "&Műveletek"},
        {"mnuHelp", "&Súgó"},
        {"mnuFile/mnuNew", "Új"},
        {"mnuFile/mnuSpace", "Munka&környezet"},
        {"mnuFormat/mnuHeading", "Címsorok"},
        {"mnuFormat/mnuFontBigger", "Nagyobb betűméret"},
        {"mnuFormat/mnuFontSmaller", "Kisebb betűméret"},
        {"mnuFormat/mnuAlign", "Igazítás"},
        {"mnuInsert/mnuAccents", "Ékezetes betűk"},
        {"mnuEdit/mnuText", "Szöve&gkezelés"},
        {"mnuEdit/mnuSelect", "Szöveg kijelölés"},
        {"mnuTools/mnuCheck", "Ellenőrzés"},
        {"mnuTools/mnuConvert", "Konvertálás"},
        {"mnuInsert/mnuDate", "Dátum és idő"},
        {"mnuInsert/mnuAnchor", "&Horgony"},
        {"mnuView/pHigh", "HTML      "},
        {"mnuTable/mnuTableAdd", "Hozzáadás"},
        {"mnuTable/mnuTableSelect", "Kijelölés"},
        {"mnuFile/mnuSavePattern", "Mentés sablonként"},
        {"mnuTools/mnuScripts", "&Forráskódok"},
    };
    return defs;
}

} // namespace kalamo
