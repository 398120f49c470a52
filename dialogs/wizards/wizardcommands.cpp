/*
 * Declares the menu actions for the three page wizards and the document-template commands, and
 * connects each one to its handler. Each wizard opener closes a showing host, points help at the
 * wizard topic and opens its panel by name. The download wizard first fetches its panel to reset
 * it and to give it a callback that opens the body dialog. The template commands write either the
 * active document's bytes in its own format or a built-in template into the Patterns folder.
 * newPageWorkspaceSection links workspace loading and saving to a new page panel that may not
 * exist yet.
 */
#include "dialogs/wizards/wizardcommands.h"
#include "dialogs/commandhooks.h"

#include "core/doccodec.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/format.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/sitefiles.h"
#include "dialogs/wizards/downloadlistpanel.h"
#include "dialogs/wizards/framepanel.h"
#include "dialogs/wizards/newpagepanel.h"
#include "editing/editinghub.h"
#include "editing/templates/codetemplates.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

namespace kalamo {

const QList<ActionDef> &wizardActionDefs()
{
    // The action names here must match the ones connectWizardCommands binds; any name missing from
    // either list leaves a command unbound or an action without a handler.
    static const QList<ActionDef> defs = {
        {"mi_newhtmlwizard", "HTML dokumentum tündérrel...", "Ctrl+Shift+N", "Új HTML dokumentum létrehozása egy webhelyen, tündér segítségével",
         1, false, "-mnuFile/mnuNew"},
        {"mi_newframewizard", "Keretdokumentum tündérrel...", "", "Keretdokumentum (Frame) létrehozása egy webhelyen", 1,
         false, "mnuFile/mnuNew"},
        {"mi_newdownwizard", "Letöltési lista tündérrel...", "", "Letöltési lista oldal készítése egy webhelyen", 1, false,
         "mnuFile/mnuNew"},
        {"mi_savepatternHTML", "Html", "", "Az alapértelmezett HTML sablon lecserélése az aktális állomány tartalmára", 2, false,
         "mnuFile/mnuSavePattern"},
        {"mi_savepatternJS", "JavaScript", "", "Az alapértelmezett JavaScript sablon lecserélése az aktális állomány tartalmára",
         2, false, "mnuFile/mnuSavePattern"},
        {"mi_savepatternPHP", "PHP", "", "Az alapértelmezett PHP sablon lecserélése az aktális állomány tartalmára", 2, false,
         "mnuFile/mnuSavePattern"},
        {"mi_savepatternother", "Egyéb", "", "Egyedi típusú szövegsablon létrehozása", 2, false, "mnuFile/mnuSavePattern"},
    };
    return defs;
}

namespace {
QByteArray documentBytes(const DocEditor &ed)
{
    // The editor's bytes are encoded into the document's own format; if encoding fails, the raw
    // bytes are written instead so the template still gets content.
    QByteArray out;
    if (encodeDocument(ed.bytes(), ed.format(), &out))
        return out;
    return ed.bytes();
}

void newPageWizard(TfBeker &host)
{
    // A host that is already showing another panel is closed before the wizard opens in it.
    if (host.isShowing())
        host.closeHost();
    TfBeker::helpPage = HelpPageWizards;
    host.openWizard(QStringLiteral("pTunder"), QStringLiteral("HTML dokumentum létrehozása "), 3);
}

void frameWizard(TfBeker &host)
{
    if (host.isShowing())
        host.closeHost();
    TfBeker::helpPage = HelpPageWizards;
    host.openWizard(QStringLiteral("pKeretTunder"), QStringLiteral("Keretdokumentum (Frame) létrehozása"));
}

void downloadWizard(TfBeker &host)
{
    if (host.isShowing())
        host.closeHost();
    // A null panel makes the command do nothing. reset runs on every opening, before the callback
    // is set.
    auto *p = host.panelAs<DownloadListPanel>(QStringLiteral("pLetoltesTunder"));
    if (!p)
        return;
    p->reset();
    TfBeker::helpPage = HelpPageWizards;
    // The callback outlives this call, so it captures a pointer to the host rather than the
    // reference.
    TfBeker *h = &host;
    // "Színek testreszabása": the body dialog on the new page's <BODY>.
    p->bodyDialog = [h] {
        // Works on whichever document is active when the button is pressed; with none it does
        // nothing. The body dialog opens only if a "<BODY>" match is found.
        DocEditor *ed = h->documents().active();
        if (!ed)
            return;
        if (QWidget *w = h->mainWindow())
            w->activateWindow();
        if (ed->findFirst(QStringLiteral("<BODY>"), false, false, false, false, true, 0, 0))
            h->editing().TAGmodosit(QStringLiteral("body"));
    };
    host.openWizard(QStringLiteral("pLetoltesTunder"), QStringLiteral("Letöltési lista oldal készítése"));
}
} // namespace

void replaceDocumentTemplate(TfBeker &host, const QString &type)
{
    const QString patterns = patternsFolder();
    // mkpath also succeeds when the folder already exists; only a real failure stops here.
    if (!QDir().mkpath(patterns)) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    const QString q = fmt(QStringLiteral("%s sablonállományának módosítását választottad.%sAz aktuális állományra "
                                         "szeretnéd cserélni?%sVálassz az alábbi lehetőségek közül:%s\"Igen\" gomb -> A "
                                         "sablonállomány cseréje az aktuális dokumentumra;%s\"Nem\" gomb -> Az "
                                         "alapértelmezett sablonállomány visszaállítása;%s\"Mégse\" gomb -> Most nem "
                                         "módosítom semmire sem."),
                          {type, QStringLiteral("\r\n"), QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"),
                           QStringLiteral("\r\n"), QStringLiteral("\r\n")});
    // "Igen" (Yes) takes the active document and silently returns when there is none. "Nem" (No)
    // restores the built-in template as UTF-8. Any other answer leaves the file untouched.
    const MsgBox::Button b = MsgBox::question(q, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No | MsgBox::Cancel);
    QByteArray bytes;
    if (b == MsgBox::Yes) {
        DocEditor *ed = host.documents().active();
        if (!ed)
            return;
        bytes = documentBytes(*ed);
    } else if (b == MsgBox::No) {
        bytes = builtInDocumentTemplate(type).toUtf8();
    } else {
        return;
    }
    // The file name depends only on the type, so each type always overwrites its own single
    // template file.
    const QString path = QDir(patterns).filePath(documentTemplateFileName(type));
    QString error;
    // The warning shows both the target path and the error text returned by writeTemplateFile.
    if (!writeTemplateFile(path, bytes, &error))
        MsgBox::warning(mes(MesSaveFailed) + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + error);
}

void storeCustomTemplate(TfBeker &host, const QStringList &menuPath)
{
    DocEditor *ed = host.documents().active();
    if (!ed)
        return;
    const QString prompt =
        fmt(QStringLiteral("Az aktuális dokumentum beállítása mintának.%sTudnivalók:%s - A sablon fizikai helye a program %s "
                           "alkönyvtárában lesz;%s - Erősen ajánlott kerülni az ékezetes karakterek és a szóköz "
                           "használatát!%s - Az elmentett sablonok a következő útvonalon érhetők el a programban: %s > %s > "
                           "%s.%sAdd meg a sablon nevét és kiterjesztését:%s(Például: %s)"),
            {QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"), QStringLiteral("Patterns"), QStringLiteral("\r\n"),
             QStringLiteral("\r\n"), menuPath.value(0), menuPath.value(1), menuPath.value(2), QStringLiteral("\r\n\r\n"),
             QStringLiteral("\r\n"), QStringLiteral("html1.html")});
    QString name;
    // The prompt repeats only after an invalid name. Cancelling or entering an empty name leaves,
    // and any write attempt, successful or not, ends the loop.
    for (;;) {
        name.clear();
        if (!MsgBox::input(QStringLiteral("Egyedi típusú szövegsablon létrehozása"), prompt, name) || name.isEmpty())
            return;
        const QString patterns = patternsFolder();
        if (!QDir().mkpath(patterns)) {
            MsgBox::error(mes(MesFailed));
            return;
        }
        // Only a plain name: the template stays inside Patterns.
        const QString path = childPath(patterns, name);
        if (path.isEmpty()) {
            MsgBox::info(mes(MesInvalidName) + QStringLiteral("\r\n") + name);
            continue;
        }
        QString error;
        // Success requires both a successful write and the file existing afterwards; the error
        // text is added only when there is some.
        if (!writeTemplateFile(path, documentBytes(*ed), &error) || !QFileInfo::exists(path))
            MsgBox::error(mes(MesFailed) + (error.isEmpty() ? QString() : QStringLiteral("\r\n") + error));
        return;
    }
}

// The pending holder is shared by the panelMade handler and both section lambdas, so a load that
// happens before the panel exists and a later save see the same waiting values.
WorkspaceSection newPageWorkspaceSection(TfBeker &host)
{
    TfBeker *h = &host;
    // The wizard is made when first opened; values loaded before that wait
    // here and reach it when it is made (or are written back unchanged).
    auto pending = std::make_shared<std::optional<ProfileFile>>();
    const QString name = QStringLiteral("pTunder");
    // The made name is compared with the panel name in lower case. The handler acts only when
    // values are waiting.
    QObject::connect(h, &TfBeker::panelMade, h, [pending, name](const QString &made, HostPanel *panel) {
        if (made != name.toLower() || !pending->has_value())
            return;
        if (auto *p = qobject_cast<NewPagePanel *>(panel))
            p->readSettings(**pending);
        // Cleared after use, so making the panel again later does not re-apply old values over
        // newer edits.
        pending->reset();
    });
    return WorkspaceSection{
        WorkspaceSlot::NewHtml,
        [h, pending, name](ProfileFile &file, const WorkspaceFlags &) {
            // Nothing is written when there is neither a panel nor any waiting values. With
            // waiting values but no panel, panelAs obtains the panel so that its settings can be
            // written.
            auto *p = qobject_cast<NewPagePanel *>(h->madePanel(name));
            if (!p && pending->has_value())
                p = h->panelAs<NewPagePanel>(name);
            if (p)
                p->writeSettings(file);
        },
        [h, pending, name](const ProfileFile &file, const WorkspaceLoad &) {
            // A panel that already exists takes the values at once; otherwise they are kept in
            // pending, replacing any earlier waiting values.
            if (auto *p = qobject_cast<NewPagePanel *>(h->madePanel(name)))
                p->readSettings(file);
            else
                *pending = file;
        }};
}

void connectWizardCommands(ActionTable &actions, TfBeker &host)
{
    TfBeker *h = &host;
    // Binds each action name to a slot on the host; caption reads an action's current caption.
    const auto on = [&actions, h](const char *name, auto slot) { onCommand(actions, name, h, std::move(slot)); };
    const auto caption = [&actions](const char *name) { return commandCaption(actions, name); };
    on("mi_newhtmlwizard", [h] { newPageWizard(*h); });
    on("mi_newframewizard", [h] { frameWizard(*h); });
    on("mi_newdownwizard", [h] { downloadWizard(*h); });
    on("mi_savepatternHTML", [h] { replaceDocumentTemplate(*h, QStringLiteral("HTML")); });
    on("mi_savepatternJS", [h] { replaceDocumentTemplate(*h, QStringLiteral("JavaScript")); });
    on("mi_savepatternPHP", [h] { replaceDocumentTemplate(*h, QStringLiteral("PHP")); });
    // The third menu step is the caption of mi_otherpatterns as it stands when the commands are
    // connected; it appears only in the custom template prompt.
    const QStringList path{QStringLiteral("Állomány"), QStringLiteral("Új"), caption("mi_otherpatterns")};
    on("mi_savepatternother", [h, path] { storeCustomTemplate(*h, path); });
}

} // namespace kalamo
