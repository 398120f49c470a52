/*
 * Opens the small site and document panels through the dialog host and connects their commands.
 * Each opener calls openPanel, which first closes a showing host and then opens the named panel
 * with a caption and a section. When a help topic is given, openPanel stores it in
 * TfBeker::helpPage. The panel is then shown modal or modeless, and its result is read after
 * showModal returns. askLinkCheck and askLinkDownload hand a confirmed panel back to the caller,
 * documentProperties can trigger mi_linkcontrol afterwards, and newFromTemplate loads the chosen
 * file through the document manager.
 */
#include "dialogs/documentcommands.h"
#include "dialogs/commandhooks.h"

#include "core/docfile.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/linkcheckpanel.h"
#include "dialogs/panels/linkdownloadpanel.h"
#include "dialogs/panels/propertiespanel.h"
#include "dialogs/panels/templatespanel.h"
#include "editing/editinghub.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>

namespace kalamo {

const QList<ActionDef> &documentPanelActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_newspace", "Webhely", "", "Új webhely készítése", 1, false, "-mnuFile/mnuNew"},
        {"mi_otherpatterns", "Egyéb sablontípus", "", "Új állomány létrehozása egy elmentett egyedi sablonból", 1, false,
         "mnuFile/mnuNew"},
        {"mi_stringother", "Szöveg elejének és végének kezelése", "",
         "Karakterek beszúrása, illetve törlése a kijelölt szöveg elején és végén ", 2, false, "-mnuEdit/mnuText"},
        {"mi_linkcontrol", "Hivatkozások ellenőrzése", "", "", 2, false, "mnuTools/mnuCheck"},
    };
    return defs;
}

namespace {
// The opener keeps the help topic of the last command.
constexpr int kNoHelpTopic = -1;

// Every opener closes a host that is showing (beside the main window) first.
HostPanel *openPanel(TfBeker &host, const QString &name, const QString &caption, int section, int page)
{
    if (host.isShowing())
        host.closeHost();
    HostPanel *p = host.open(name, caption, section);
    // helpPage is shared by all panels. With kNoHelpTopic it keeps whatever the previous opener
    // set, and a failed open leaves it unchanged.
    if (p && page != kNoHelpTopic)
        TfBeker::helpPage = page;
    return p;
}

void newWebSite(TfBeker &host)
{
    if (!openPanel(host, QStringLiteral("pUjWebhely"), egy(EgyNewWebSite), -1, HelpNewWebSite))
        return;
    host.showModal();
    // This runs after showModal returns, that is, once the panel has closed.
    host.core().focus();
}

void commentPanel(TfBeker &host)
{
    if (openPanel(host, QStringLiteral("pMegjegyzes"), egy(EgyCommentCaption), -1, kNoHelpTopic))
        host.showModal();
}

void lineEnds(TfBeker &host, const QString &caption)
{
    // Nothing opens without an active document. Unlike the other panels this one is shown
    // modeless, so showModeless returns at once.
    if (!host.documents().active())
        return;
    if (openPanel(host, QStringLiteral("pszovegkezeles"), caption, 8, HelpTextHandling))
        host.showModeless();
}

} // namespace

LinkCheckPanel *askLinkCheck(TfBeker &host, const QString &caption)
{
    if (!host.documents().active())
        return nullptr;
    // qobject_cast gives null when the opened panel is not a LinkCheckPanel, and the caller then
    // gets null as well.
    auto *p = qobject_cast<LinkCheckPanel *>(
        openPanel(host, QStringLiteral("pLinkcontrol"), caption, -1, HelpLinkCheck));
    if (!p)
        return nullptr;
    host.showModal();
    // The mode is read after the modal run, and a mode of 0 or less counts as no answer.
    return p->mode() > 0 ? p : nullptr;
}

LinkDownloadPanel *askLinkDownload(TfBeker &host, const QString &defaultFolder)
{
    auto *p = qobject_cast<LinkDownloadPanel *>(
        openPanel(host, QStringLiteral("pDownload"), words(WordsDownload), -1, kNoHelpTopic));
    if (!p)
        return nullptr;
    // The folder is set before the modal run so that the panel shows it.
    p->setDefaultFolder(defaultFolder);
    host.showModal();
    return p->confirmed() ? p : nullptr;
}

void documentProperties(TfBeker &host)
{
    DocumentManager &docs = host.documents();
    DocEditor *ed = docs.active();
    if (!ed)
        return;
    const QString file = ed->identity();
    // A document that is not file-backed, or whose identity names no existing regular file, is
    // refused. After a Yes the document is saved, but the panel is not shown, so the command has
    // to be run again.
    if (!ed->fileBacked() || !QFileInfo(file).isFile()) {
        const QString q = QString::fromUtf8("Csak mentett állománynak tudom lekérni az adatait!%1"
                                            "Szeretnéd most menteni az állományt?")
                              .arg(QStringLiteral("\n"));
        if (MsgBox::question(q, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) == MsgBox::Yes)
            docs.saveActive();
        return;
    }
    // There are three outcomes: Yes saves and stops, No carries on with the file as it is on disk,
    // and Cancel or any other button stops.
    if (ed->docModified()) {
        const QString q = QString::fromUtf8("A dokumentumon változások történtek, és az így lekért dokumentum "
                                            "tulajdonságok%1nem a valós értékeket mutathatják, ezért ajánlott "
                                            "menteni az állományt.%2Mented most az állomány legutóbbi módosításait?")
                              .arg(QStringLiteral("\n"), QStringLiteral("\n\n"));
        const MsgBox::Button b = MsgBox::question(q, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No | MsgBox::Cancel);
        if (b == MsgBox::Yes) {
            docs.saveActive();
            return;
        }
        if (b != MsgBox::No)
            return;
    }
    auto *p = qobject_cast<PropertiesPanel *>(
        openPanel(host, QStringLiteral("pTulaj"), egy(EgyDocProperties), -1, HelpDocumentProperties));
    if (!p)
        return;
    p->setFile(file);
    host.showModal();
    // The check runs only after this panel has closed. It is triggered through the mi_linkcontrol
    // action, so the menu command's handler is used, and nothing happens if the table lacks that
    // action.
    if (p->linkCheckRequested()) {
        if (QAction *check = host.actions().act("mi_linkcontrol"))
            check->trigger();
    }
}

void newFromTemplate(TfBeker &host, const QString &caption)
{
    auto *p = qobject_cast<TemplatesPanel *>(
        openPanel(host, QStringLiteral("pPatterns"), caption, 1, HelpFileTemplates));
    if (!p)
        return;
    host.showModal();
    const QString path = p->openRequest();
    // An empty path means that no template was chosen.
    if (path.isEmpty())
        return;
    OpenRequest r;
    QByteArray raw;
    QString error;
    if (!readWholeFile(path, &raw, &error)) {
        // A file that exists but cannot be read shows the reader's error. A missing file shows the
        // not-found message followed by the path on a new line.
        MsgBox::warning(QFileInfo::exists(path) ? error : mes(MesNotFoundAt) + QStringLiteral("\r\n") + path);
        return;
    }
    r.raw = raw;
    // kind is the first character of what D_Tipus2 returns for the template's file name.
    r.kind = QLatin1Char(*D_Tipus2(QFileInfo(path).fileName().toUtf8().constData()));
    // A template starts with the HTML highlighter, whatever its kind.
    r.highlighter = 0;
    host.documents().UjBetolt(r);
}

void connectDocumentPanelCommands(ActionTable &actions, TfBeker &host)
{
    TfBeker *h = &host;
    // Both helpers go through commandhooks, so an unknown name connects nothing and gives an empty
    // caption. The handlers run in the host's context.
    const auto on = [&actions, h](const char *name, auto slot) { onCommand(actions, name, h, std::move(slot)); };
    const auto caption = [&actions](const char *name) { return commandCaption(actions, name); };
    on("mi_newspace", [h] { newWebSite(*h); });
    // Captions are read once at connect time and captured by value, already without the access-key
    // mark.
    const QString patterns = caption("mi_otherpatterns");
    on("mi_otherpatterns", [h, patterns] { newFromTemplate(*h, patterns); });
    const QString lineEndsCaption = caption("mi_stringother");
    on("mi_stringother", [h, lineEndsCaption] { lineEnds(*h, lineEndsCaption); });
    // One key per command: a second one for the keypad's Enter makes the
    // X keyboard's Return match twice, and an ambiguous key runs nothing.
    on("mi_properties", [h] { documentProperties(*h); });
    // The comment panel is reached through the editing hub's stored function instead of an action
    // connection.
    host.editing().commentPanel = [h] { commentPanel(*h); };
}

} // namespace kalamo
