/*
 * Registers the options command and runs the options dialog in the host: the menu entry's
 * definition, the panel factory, and a showing that afterwards applies or drops colour edits and
 * may chain to the spelling dialog.
 */
#include "dialogs/options/optionscommands.h"

#include "core/documentmanager.h"
#include "core/editordisplay.h"
#include "core/helptopics.h"
#include "dialogs/commandhooks.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/options/optionspanel.h"
#include "dialogs/spell/spellcommands.h"

namespace kalamo {

HostPanel *makeOptionsPanel(TfBeker &host)
{
    return new OptionsPanel(host);
}

const QList<ActionDef> &optionsActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_options", "&Programbeállítások", "", "A program beállításainak megtekintése és módosítása", 1, false,
         "-mnuTools"},
    };
    return defs;
}

void openOptions(TfBeker &host, int page)
{
    if (host.isShowing())
        host.closeHost();
    auto *p = qobject_cast<OptionsPanel *>(host.open(QStringLiteral("pOptions"), QStringLiteral("Programbeállítások")));
    if (!p)
        return;
    // Without this, flags left from an earlier showing would be acted on again.
    p->clearRequests();
    if (page >= 0)
        p->showPage(page);
    TfBeker::helpPage = HelpOptions;
    host.showModal();
    // Colour edits stay only when the options were saved.
    host.documents().display().finishColourEditing(p->requests().saved);
    // Checked only after the modal loop has returned, so the spelling dialog opens once the
    // options dialog is gone.
    if (p->requests().spellSettings)
        openSpelling(host, true);
}

void connectOptionsCommands(ActionTable &actions, TfBeker &host)
{
    TfBeker *h = &host;
    // No page is passed, so showPage is not called.
    onCommand(actions, "mi_options", h, [h] { openOptions(*h); });
}

} // namespace kalamo
