/*
 * Builds the dialog area of a main window and wires its commands. The action definitions list the
 * element commands and print. DialogArea, a QObject child of the window, holds the dialog host and
 * the element command set. connectDialogCommands creates the area, hands the element commands to
 * post-editing and connects each command to a handler that runs in the area's context. Tag
 * commands go through the editing hub and the others through the element command set. The
 * document, wizard, script, options and spell commands are connected by their own functions
 * against the same host.
 */
#include "dialogs/dialogcommands.h"
#include "dialogs/wizards/wizardcommands.h"
#include "dialogs/scripts/scriptcommands.h"

#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/documentcommands.h"
#include "dialogs/elements/elementcommands.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/options/optionscommands.h"
#include "dialogs/spell/spellcommands.h"
#include "editing/editinghub.h"
#include "editing/postedit.h"

#include <QAction>
#include <QWidget>

namespace kalamo {

const QList<ActionDef> &dialogActionDefs()
{
    // A function-local static, built on the first call and returned by reference, so every caller
    // gets the same list.
    static const QList<ActionDef> defs = {
        // Element commands
        {"mi_font", "Formázott szöveg", "Ctrl+F5", "Formázott szöveg készítése", 3, false, "-mnuInsert"},
        {"mi_img", "Kép", "Ctrl+F6", "Kép beszúrása", 3, false, "mnuInsert"},
        {"mi_link", "Hivatkozás", "Ctrl+F7", "Hivatkozás készítése", 3, false, "mnuInsert"},
        {"mi_email", "E-mail hivatkozás", "", "E-mail hivatkozás elhelyezése", 3, false, "mnuInsert"},
        {"mi_linkdownload", "Letölthető állomány", "Ctrl+F8", "Letölthető állomány elhelyezése", 3, false, "mnuInsert"},
        {"aHorgony", "Elhelyezés", "Ctrl+Shift+H", "Horgony elhelyezése", 3, false, "mnuInsert/mnuAnchor"},
        {"aHorgonyra", "Ugrás horgonyra", "Ctrl+Shift+U", "Horgonyra ugrás", 3, false, "mnuInsert/mnuAnchor"},
        {"mi_hr", "Vízszintes vonal", "", "Vonal beszúrása", 3, false, "-mnuInsert"},
        {"mi_marquee", "Fényreklám (I. Explorer)", "", "Fényreklám Internet Explorer böngészőben", 3, false, "mnuInsert"},
        {"mi_blink", "Villogás (Netscape)", "", "Villogó szöveg Netscape böngészőben", 3, false, "mnuInsert"},
        // Not built yet: it says so.
        {"mi_print", "Nyomtatás", "Ctrl+P", "A dokumentum nyomtatása", 2, false, "-mnuFile"},
    };
    return defs;
}

DialogArea::DialogArea(ActionTable &actions, DocumentManager &docs, EditingHub &editing, QWidget *window)
    : QObject(window)
{
    // of() finds the area by this exact object name among the window's direct children, so the two
    // must stay in step.
    setObjectName(QStringLiteral("dialogArea"));
    m_host = new TfBeker(docs, editing, actions, window);
    // The element set is built on the host, so the host has to exist first.
    m_elements = new ElementCommandSet(*m_host, this);
}

DialogArea *DialogArea::of(QWidget *window)
{
    // A null window gives null, and so does an area that is not a direct child.
    return window ? window->findChild<DialogArea *>(QStringLiteral("dialogArea"), Qt::FindDirectChildrenOnly) : nullptr;
}

DialogArea *connectDialogCommands(ActionTable &actions, DocumentManager &docs, EditingHub &editing, QWidget *window)
{
    auto *area = new DialogArea(actions, docs, editing, window);
    ElementCommandSet *el = &area->elements();
    editing.postEditor().setElementCommands(el);
    EditingHub *hub = &editing;
    // Unlike onCommand, this helper uses `area` as the context, so the connections end when the
    // area is destroyed. A name the table lacks is skipped, which covers aKarakter and
    // mi_specchars, neither of which is in the definitions above.
    const auto on = [&actions, area](const char *name, auto slot) {
        if (QAction *a = actions.act(name))
            QObject::connect(a, &QAction::triggered, area, slot);
    };
    // Tag commands edit the selected tag of their kind, or insert a new element.
    for (const auto &[name, tag] : {std::pair{"mi_font", "font"}, std::pair{"mi_img", "img"}, std::pair{"mi_link", "a"},
                                    std::pair{"mi_hr", "hr"}, std::pair{"mi_marquee", "marquee"}}) {
        // The tag name is converted once for each command and captured by value, so every lambda
        // keeps its own copy after the loop ends.
        const QString t = QString::fromLatin1(tag);
        on(name, [hub, t] { hub->TAGmodosit(t); });
    }
    on("mi_blink", [el] { el->blink(); });
    on("mi_email", [el] { el->Email(0); });
    on("aHorgony", [el] { el->anchor(); });
    on("aHorgonyra", [el] { el->jumpToAnchor(); });
    on("mi_linkdownload", [el] { el->downloadLink(); });
    on("aKarakter", [el] { el->specialCharacter(); });
    QAction *specchars = actions.act("mi_specchars");
    // The status tip is read at each trigger rather than at connect time, so a later change to the
    // tip reaches the conversion.
    on("mi_specchars", [el, specchars] { el->accentConversion(specchars ? specchars->statusTip() : QString()); });
    on("mi_print", [] { MsgBox::info(mes(MesUnderDevelopment)); });
    // The other command groups are connected against this area's host, which exists by now.
    connectDocumentPanelCommands(actions, area->host());
    connectWizardCommands(actions, area->host());
    connectScriptCommands(actions, area->host());
    connectOptionsCommands(actions, area->host());
    connectSpellCommands(actions, area->host());
    return area;
}

} // namespace kalamo
