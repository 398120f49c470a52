/*
 * Sets up the table builder's menu commands and joins them to TablePanel. tableActionDefs gives
 * each command its name, caption, hint, a number, a flag and its menu path. tableOwnCommands picks
 * the seven commands that work on the table in the panel. connectActions hooks every defined
 * command to its handler and makes those seven depend on m_everShown.
 */
#include "core/actions.h"
#include "tools/table/tablepanel.h"

#include <QAction>

namespace kalamo {

const QList<ActionDef> &tableActionDefs()
{
    // Built once, on the first call, and handed out by reference afterwards; the names here are
    // the keys that connectActions and tableOwnCommands look commands up by.
    static const QList<ActionDef> defs = {
        {"mi_tablebar", "Táblázat szerkesztőfelület", "", "A táblaszerkesztő ablakrész ki/be kapcsolása", 2, true,
         "mnuTable"},
        {"mi_newtable", "Táblázat", "", "Új táblázat készítése", 2, false, "-mnuTable"},
        {"mi_tableopen", "Táblázat betöltése", "",
         "Egy előzőleg már elmentett táblázat betöltése a Táblázatszerkesztő felületre", 2, false, "mnuTable"},
        {"mi_tablesave", "Mentés", "", "Az aktuális táblázat mentése", 4, false, "mnuTable"},
        {"mi_tablesaveas", "Mentés másként...", "",
         "Az aktuális táblázat mentése más néven (Az eredeti néven is megmarad)", 4, false, "mnuTable"},
        {"mi_newrow", "Sor", "", "Új sor hozzáadása a táblázathoz", 4, false, "-mnuTable/mnuTableAdd"},
        {"mi_newcol", "Oszlop", "", "Új oszlop hozzáadása a táblázathoz", 4, false, "mnuTable/mnuTableAdd"},
        {"mi_selectrow", "Sor", "", "A táblázat aktuális sorának kijelölése", 4, false, "mnuTable/mnuTableSelect"},
        {"mi_selectcol", "Oszlop", "", "A táblázat aktuális oszlopának kijelölése", 4, false,
         "mnuTable/mnuTableSelect"},
        {"mi_selecttable", "Táblázat", "", "A teljes táblázat kijelölése", 4, false, "mnuTable/mnuTableSelect"},
    };
    return defs;
}

const QStringList &tableOwnCommands()
{
    static const QStringList names = {QStringLiteral("mi_newrow"),    QStringLiteral("mi_newcol"),
                                      QStringLiteral("mi_selectrow"), QStringLiteral("mi_selectcol"),
                                      QStringLiteral("mi_selecttable"), QStringLiteral("mi_tablesave"),
                                      QStringLiteral("mi_tablesaveas")};
    return names;
}

// A name with no action in m_actions is skipped by on, so the panel works with any subset of the
// definitions.
void TablePanel::connectActions()
{
    auto on = [this](const char *name, auto slot) {
        if (QAction *a = m_actions.act(name))
            connect(a, &QAction::triggered, this, slot);
    };
    on("mi_tablebar", [this] { mi_tablebarExecute(); });
    on("mi_newtable", [this] { mi_newtableExecute(); });
    on("mi_tableopen", [this] { mi_tableopenExecute(); });
    on("mi_tablesave", [this] { mi_tablesaveExecute(); });
    on("mi_tablesaveas", [this] { mi_tablesaveasExecute(); });
    // A save handler set before this call is kept; otherwise save runs the panel's own Save and
    // passes on its success.
    if (!save)
        save = [this] { return mi_tablesaveExecute(); };
    on("mi_newrow", [this] { addRow(); });
    on("mi_newcol", [this] { addColumn(); });
    on("mi_selectrow", [this] { selectRow(); });
    on("mi_selectcol", [this] { selectColumn(); });
    on("mi_selecttable", [this] { selectTable(); });
    // The open, new and panel-toggle commands are not in this list, so only save, save as and the
    // row, column and selection commands get m_everShown as their enabler.
    for (const QString &name : tableOwnCommands())
        if (m_actions.act(name))
            m_actions.setEnabler(name, [this] { return m_everShown; });
}

} // namespace kalamo
