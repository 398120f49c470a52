/*
 * Builds the fixed table of editing commands once and hands it out by reference. Each entry holds
 * an identifier, a caption, a key sequence (empty when the command has none), a Hungarian status
 * text, a small number, a flag and a menu path. In the menu path, "/" nests a submenu under its
 * parent menu. Each command that repeats the last choice of a submenu (aCimsor, aFNagyobb,
 * aFKisebb, aEkezet, mi_datetime) sits directly on the parent menu, just ahead of that submenu's
 * entries. The character commands look entries up by identifier, so identifiers must stay unique
 * and unchanged.
 */
#include "core/actions.h"

namespace kalamo {

// Commands that put markup into a document.
const QList<ActionDef> &editingActionDefs()
{
    // The function-local static is built on the first call and kept for the rest of the run. The
    // aEkezet1 to aEkezet19 entries must follow the order of accentMenuLetters, because the
    // character commands connect aEkezet(i+1) to the i-th letter of that string. For example,
    // aEkezet7 pairs with ő and inserts &otilde;, and it also sets aEkezet's caption to ő. The
    // repeat entry aEkezet starts with caption á, so triggering it before any choice inserts
    // &aacute;. The aD1 to aD6 captions are only placeholders until refreshDateCaptions replaces
    // them with the texts of dateTexts, in the same order.
    static const QList<ActionDef> defs = {
        // Text style
        {"mi_bold", "Félkövér", "Ctrl+Shift+F", "A kijelölt szöveg félkövérré tétele", 3, false, "mnuFormat"},
        {"mi_italic", "Dőlt", "Ctrl+Shift+D", "A kijelölt szöveg dőltté tétele", 3, false, "mnuFormat"},
        {"mi_underline", "Aláhúzott", "Ctrl+Shift+A", "A kijelölt szöveg aláhúzása", 3, false, "mnuFormat"},
        {"mi_strike", "Áthúzott", "Ctrl+Shift+S", "A kijelölt szöveg áthúzása", 3, false, "mnuFormat"},
        {"mi_sub", "Alsó index", "", "A kijelölt szöveg alsó indexbe tétele", 3, false, "-mnuFormat"},
        {"mi_sup", "Felső index", "", "A kijelölt szöveg felső indexbe tétele", 3, false, "mnuFormat"},
        {"mi_big", "Nagyított betűk", "", "A kijelölt szöveg nagyított betűkkel", 3, false, "mnuFormat"},
        {"mi_small", "Összenyomott betűk", "", "A kijelölt szöveg összenyomott betűkkel", 3, false, "mnuFormat"},
        // Headings: the button repeats the last level chosen.
        {"aCimsor", "H1", "", "Címsor a legutóbb választott szinttel", 3, false, "-mnuFormat"},
        {"aH1", "Heading 1", "", "Címsor, 1. szint", 3, false, "mnuFormat/mnuHeading"},
        {"aH2", "Heading 2", "", "Címsor, 2. szint", 3, false, "mnuFormat/mnuHeading"},
        {"aH3", "Heading 3", "", "Címsor, 3. szint", 3, false, "mnuFormat/mnuHeading"},
        {"aH4", "Heading 4", "", "Címsor, 4. szint", 3, false, "mnuFormat/mnuHeading"},
        {"aH5", "Heading 5", "", "Címsor, 5. szint", 3, false, "mnuFormat/mnuHeading"},
        {"aH6", "Heading 6", "", "Címsor, 6. szint", 3, false, "mnuFormat/mnuHeading"},
        // Font-size steps: the buttons repeat the last step chosen.
        {"aFNagyobb", "+1", "", "Nagyobb betűméret a legutóbb választott lépéssel", 3, false, "mnuFormat"},
        {"aNF1", "+1", "", "Betűméret +1", 3, false, "mnuFormat/mnuFontBigger"},
        {"aNF2", "+2", "", "Betűméret +2", 3, false, "mnuFormat/mnuFontBigger"},
        {"aNF3", "+3", "", "Betűméret +3", 3, false, "mnuFormat/mnuFontBigger"},
        {"aNF4", "+4", "", "Betűméret +4", 3, false, "mnuFormat/mnuFontBigger"},
        {"aNF5", "+5", "", "Betűméret +5", 3, false, "mnuFormat/mnuFontBigger"},
        {"aNF6", "+6", "", "Betűméret +6", 3, false, "mnuFormat/mnuFontBigger"},
        {"aFKisebb", "-1", "", "Kisebb betűméret a legutóbb választott lépéssel", 3, false, "mnuFormat"},
        {"aKF1", "-1", "", "Betűméret -1", 3, false, "mnuFormat/mnuFontSmaller"},
        {"aKF2", "-2", "", "Betűméret -2", 3, false, "mnuFormat/mnuFontSmaller"},
        {"aKF3", "-3", "", "Betűméret -3", 3, false, "mnuFormat/mnuFontSmaller"},
        {"aKF4", "-4", "", "Betűméret -4", 3, false, "mnuFormat/mnuFontSmaller"},
        {"aKF5", "-5", "", "Betűméret -5", 3, false, "mnuFormat/mnuFontSmaller"},
        {"aKF6", "-6", "", "Betűméret -6", 3, false, "mnuFormat/mnuFontSmaller"},
        // Alignment
        {"mi_alignleft", "Balra", "Ctrl+Shift+Down", "Balra igazított bekezdés", 3, false, "mnuFormat/mnuAlign"},
        {"mi_aligncenter", "Középre", "Ctrl+Shift+Ins", "Középre igazítás", 3, false, "mnuFormat/mnuAlign"},
        {"mi_aligncenterbr", "Középre bekezdéssel", "Ctrl+Shift+Del", "Középre igazított bekezdés", 3, false,
         "mnuFormat/mnuAlign"},
        {"mi_alignright", "Jobbra", "Ctrl+Shift+PgDown", "Jobbra igazított bekezdés", 3, false, "mnuFormat/mnuAlign"},
        // Breaks
        {"mi_br", "Soremelés", "Ctrl+Return", "Sortörés beszúrása", 3, false, "mnuInsert"},
        {"mi_nbsp", "Törhetetlen szóköz", "Ctrl+Space", "Törhetetlen szóköz beszúrása", 3, false, "mnuInsert"},
        // Characters, colours and dates
        {"aEkezet", "á", "", "A legutóbb választott ékezetes betű HTML kódja", 3, false, "-mnuInsert"},
        {"aEkezet1", "&á", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet2", "&é", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet3", "&í", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet4", "&ó", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet5", "&ú", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet6", "&ö", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet7", "&ő", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet8", "&ü", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet9", "&ű", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet10", "&Á", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet11", "&É", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet12", "&Í", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet13", "&Ó", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet14", "&Ú", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet15", "&Ö", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet16", "&Ő", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet17", "&Ü", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet18", "&Ű", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aEkezet19", "&<", "", "Az ékezetes betű HTML kódja", 3, false, "mnuInsert/mnuAccents"},
        {"aKarakter", "Karaktertábla", "Ctrl+F9", "Speciális karakter beszúrása", 3, false, "mnuInsert"},
        {"mi_specchars", "Ékezetátírás", "", "HTML ékezet -><- Magyar ékezet konverzió", 3, false, "mnuTools"},
        {"mi_color", "Színérték", "", "Színkód kiválasztása és beszúrása", 3, false, "mnuInsert"},
        {"mi_datetime", "Dátum", "", "Az aktuális dátum beszúrása", 2, false, "-mnuInsert"},
        {"aD1", "aD1", "", "A dátum, illetve az idő beszúrása", 2, false, "mnuInsert/mnuDate"},
        {"aD2", "aD2", "", "A dátum, illetve az idő beszúrása", 2, false, "mnuInsert/mnuDate"},
        {"aD3", "aD3", "", "A dátum, illetve az idő beszúrása", 2, false, "mnuInsert/mnuDate"},
        {"aD4", "aD4", "", "A dátum, illetve az idő beszúrása", 2, false, "mnuInsert/mnuDate"},
        {"aD5", "aD5", "", "A dátum, illetve az idő beszúrása", 2, false, "mnuInsert/mnuDate"},
        {"aD6", "aD6", "", "A dátum, illetve az idő beszúrása", 2, false, "mnuInsert/mnuDate"},
        {"mi_properties", "Tulajdonságok", "Alt+Return", "Az aktuális dokumentum tulajdonságai", 2, false, "-mnuFile"},
        // Typing aids
        {"mi_lstedt", "Szerkesztett pozíció", "", "Vissza a legutóbb szerkesztett helyre", 4, false, "-mnuEdit"},
    };
    // Returns the static list itself, so the reference stays valid after the call and every call
    // yields the same list.
    return defs;
}

} // namespace kalamo
