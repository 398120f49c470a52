/*
 * Keeps the name-to-maker table of the dialog host's panels. One list macro both declares every
 * maker function and fills a single static list in list order on first use. Lookups compare names
 * without case and take the first match. setPanelMaker edits that same list, so later panelMaker
 * and panelNames calls see its replacements, removals and additions.
 */
#include "dialogs/host/panelregistry.h"

#include <QHash>
#include <QList>

namespace kalamo {

// The panels of the dialog host: one line each, the panel's name and the
// function (in the panel's own file) that makes it.
#define KALAMO_HOST_PANELS(PANEL)          \
    PANEL("pFont", makeFontPanel)          \
    PANEL("pKepBeker", makeImagePanel)     \
    PANEL("pHivatkozas", makeLinkPanel)    \
    PANEL("pEmail", makeEmailPanel)        \
    PANEL("pLetoltes", makeDownloadPanel)  \
    PANEL("pVonal", makeLinePanel)         \
    PANEL("pFenyUjsag", makeMarqueePanel)  \
    PANEL("pVillog", makeBlinkPanel)       \
    PANEL("pHorgony", makeAnchorPanel)     \
    PANEL("pHorUgras", makeJumpPanel)      \
    PANEL("pKarakter", makeCharacterPanel) \
    PANEL("pBody", makeBodyPanel)            \
    PANEL("pUjWebhely", makeNewSitePanel)    \
    PANEL("pPatterns", makeTemplatesPanel)   \
    PANEL("pMegjegyzes", makeCommentPanel)   \
    PANEL("pszovegkezeles", makeLineEndsPanel) \
    PANEL("pEkezetatiras", makeAccentPanel)  \
    PANEL("pTulaj", makePropertiesPanel)     \
    PANEL("pLinkcontrol", makeLinkCheckPanel) \
    PANEL("pDownload", makeLinkDownloadPanel) \
    PANEL("pMunka", makeSpaceSavePanel)      \
    PANEL("pMunkaBe", makeSpaceLoadPanel)    \
    PANEL("pTunder", makeNewPagePanel) \
    PANEL("pKeretTunder", makeFramePanel) \
    PANEL("pLetoltesTunder", makeDownloadListPanel) \
    PANEL("pujSablon", makeCodeTemplatePanel) \
    PANEL("pscripts", makeScriptsPanel) \
    PANEL("pJavaScript", makeSnippetPanel) \
    PANEL("pScriptKonvert", makeScriptConvertPanel) \
    PANEL("pOptions", makeOptionsPanel) \
    PANEL("pspell", makeSpellPanel) \
    PANEL("pletoltesek", makeDownloadCentrePanel)

// Expands each list line into a maker declaration, so the table below can take that function's
// address.
#define KALAMO_DECLARE_PANEL(name, maker) HostPanel *maker(TfBeker &host);
KALAMO_HOST_PANELS(KALAMO_DECLARE_PANEL)
#undef KALAMO_DECLARE_PANEL

namespace {
struct Entry
{
    QString name;
    PanelMaker make;
};

QList<Entry> &table()
{
#define KALAMO_PANEL_ENTRY(name, maker) Entry{QStringLiteral(name), PanelMaker(&maker)},
    // Built once, on the first call; every function here shares this one list for the rest of the
    // program's run.
    static QList<Entry> t = {KALAMO_HOST_PANELS(KALAMO_PANEL_ENTRY)};
#undef KALAMO_PANEL_ENTRY
    return t;
}
} // namespace

PanelMaker panelMaker(const QString &name)
{
    // std::as_const keeps the range loop from detaching the implicitly shared QList.
    for (const Entry &e : std::as_const(table())) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.make;
    }
    // Callers get an empty std::function and must test it before calling, since calling an empty
    // one throws std::bad_function_call.
    return {};
}

QStringList panelNames()
{
    QStringList names;
    for (const Entry &e : std::as_const(table()))
        names << e.name;
    return names;
}

void setPanelMaker(const QString &name, PanelMaker maker)
{
    QList<Entry> &t = table();
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Only the first case-insensitive match is replaced or removed, and a replaced entry keeps
        // its stored spelling. An empty maker for an unknown name changes nothing, and a new name
        // is appended last under the caller's spelling.
        if (t[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            if (maker)
                t[i].make = std::move(maker);
            else
                t.removeAt(i);
            return;
        }
    }
    if (maker)
        t.append(Entry{name, std::move(maker)});
}

} // namespace kalamo
