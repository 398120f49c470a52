/*
 * Defines the script-related menu actions and binds each one to an opener that runs a single panel
 * modally in the shared dialog host. Every opener first closes any panel already showing, then
 * opens its panel by name with a caption and blocks in showModal. After that call returns, the
 * panel's request flags decide what comes next. This lets the browser lead on to the download
 * centre or the conversion panel, and the conversion panel lead back to the browser. The editor
 * and the browser also require the script library to be ready.
 */
#include "dialogs/scripts/scriptcommands.h"

#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/format.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "dialogs/commandhooks.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/scripts/scriptconvertpanel.h"
#include "dialogs/scripts/scriptspanel.h"
#include "editing/editinghub.h"
#include "editing/insertion.h"
#include "editing/scripts/scriptlibrary.h"

#include <QAction>

namespace kalamo {

const QList<ActionDef> &scriptActionDefs()
{
    // The status tip of aJavaScriptek holds two parts split by '|'; hintOf keeps only the last
    // part as a caption.
    static const QList<ActionDef> defs = {
        {"mi_scriptnew", "Ú&j forráskód...", "", "Új forráskód létrehozása", 1, false, "mnuTools/mnuScripts"},
        {"mi_saveasscript", "&Forráskódként", "", "Az aktuális dokumentum tartalmának mentése forráskódként a Scripts alkönyvtárba",
         2, false, "mnuTools/mnuScripts"},
        {"mi_scriptopen", "Forráskód &beszúrása...", "", "Létező forráskód beszúrása a dokumentumba", 1, false,
         "mnuTools/mnuScripts"},
        {"mi_scriptconvert", "Forráskódok &szabványosítása", "", "Forráskód állományok konvertálása szabványos formátumúvá",
         1, false, "-mnuTools/mnuScripts"},
        {"aJavaScriptek", "JavaScript", "", "JavaScript kódok|JavaScript kód kiválasztása és beszúrása", 2, false,
         "-mnuInsert"},
    };
    return defs;
}

namespace {
QString hintOf(TfBeker &host, const char *name)
{
    QAction *a = host.actions().act(name);
    // section with -1 gives the text after the last '|', or the whole tip when there is none; an
    // unknown action name gives an empty caption.
    return a ? a->statusTip().section(QLatin1Char('|'), -1) : QString();
}

// The download centre for the script library (component kind 3).
void openSourcesDownload()
{
    // Letoltes is a replaceable hook; when it is unset, only a failure message is shown.
    if (TfBeker::Letoltes)
        TfBeker::Letoltes(3, QStringLiteral("Forráskódok"));
    else
        MsgBox::info(mes(MesFailed));
}

// The library must be there: the starter library is laid out the first
// time; without either the download centre is offered.
bool libraryReady()
{
    // When the library is missing, the user is asked about the download centre, but false is
    // returned whatever the answer, so the caller never opens its panel.
    if (ensureScriptLibrary())
        return true;
    const QString q = fmt(QStringLiteral("A választott programösszetevő jelenleg nem érhető el, mert egy vagy több "
                                         "szükséges állomány nem található.%sSzeretnéd megnyitni a Letöltőközpontot az "
                                         "összetevő telepítéséhez? "),
                          {QStringLiteral("\r\n\r\n")});
    if (MsgBox::show(MsgBox::Warning, q, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) == MsgBox::Yes)
        openSourcesDownload();
    return false;
}

void focusDocument(TfBeker &host)
{
    host.core().focus();
}
} // namespace

void openScriptEditor(TfBeker &host, bool wholeDocument)
{
    if (!libraryReady())
        return;
    if (host.isShowing())
        host.closeHost();
    // The command name only chooses which status hint becomes the caption; both modes use the same
    // pscripts panel.
    const char *command = wholeDocument ? "mi_saveasscript" : "mi_scriptnew";
    auto *p = qobject_cast<ScriptsPanel *>(host.open(QStringLiteral("pscripts"), hintOf(host, command)));
    // A missing panel, or one of another type, ends the command silently.
    if (!p)
        return;
    QString code;
    // With no active editor, or with no selection in new mode, the code stays empty.
    if (DocEditor *ed = host.documents().active()) {
        if (wholeDocument)
            code = ed->text();
        else if (ed->hasSelectedText())
            code = ed->selectedText();
    }
    // Line ends are normalised to '\n' with CRLF handled first, so "\r\n" becomes one break and
    // not two.
    code.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    p->startEditor(code);
    TfBeker::helpPage = HelpScriptLibrary;
    // showModal blocks until the host closes; the main window is then brought forward again.
    host.showModal();
    if (QWidget *w = host.mainWindow())
        w->activateWindow();
}

void openScriptBrowser(TfBeker &host)
{
    if (!libraryReady())
        return;
    if (host.isShowing())
        host.closeHost();
    auto *p = qobject_cast<ScriptsPanel *>(host.open(QStringLiteral("pscripts"), hintOf(host, "mi_scriptopen")));
    if (!p)
        return;
    p->startBrowser();
    TfBeker::helpPage = HelpScriptInsert;
    host.showModal();
    // The requests are read and then cleared before acting, so a later opening does not repeat
    // them; a download request wins over a conversion request.
    const bool download = p->downloadRequested();
    const bool convert = p->conversionRequested();
    const QStringList foreign = p->foreignFiles();
    p->clearRequests();
    if (download) {
        openSourcesDownload();
    } else if (convert) {
        // The foreign files are handed to the conversion panel before it opens; its start keeps
        // the file list, so they show up on page 0.
        if (auto *c = host.panelAs<ScriptConvertPanel>(QStringLiteral("pScriptKonvert")))
            c->addFiles(foreign);
        openScriptConversion(host);
    } else {
        focusDocument(host);
    }
}

void openScriptConversion(TfBeker &host)
{
    if (host.isShowing())
        host.closeHost();
    auto *p = qobject_cast<ScriptConvertPanel *>(
        host.open(QStringLiteral("pScriptKonvert"), hintOf(host, "mi_scriptconvert")));
    if (!p)
        return;
    p->start();
    TfBeker::helpPage = HelpScriptConvert;
    host.showModal();
    // Going back to the browser recurses through openScriptBrowser, which can in turn reopen
    // conversion; each step waits for a close, so the chain follows the user's choices.
    const bool browse = p->browserRequested();
    p->clearRequest();
    if (browse)
        openScriptBrowser(host);
    else if (QWidget *w = host.mainWindow())
        w->activateWindow();
}

void openSnippets(TfBeker &host)
{
    // The snippet goes into the editor: a preview in its place steps aside.
    if (PreviewPaste *preview = host.core().preview(); preview && preview->editorHidden())
        preview->putAway();
    if (host.isShowing())
        host.closeHost();
    HostPanel *p = host.open(QStringLiteral("pJavaScript"), QStringLiteral("JavaScript program beszúrása"));
    if (!p)
        return;
    host.showModal();
    // Focus returns to the document whether or not a snippet was inserted.
    focusDocument(host);
}

void connectScriptCommands(ActionTable &actions, TfBeker &host)
{
    TfBeker *h = &host;
    // on forwards each command name and handler to onCommand together with the host pointer. The
    // handlers capture h by value so they stay valid after this call, while actions is used only
    // during it.
    const auto on = [&actions, h](const char *name, auto slot) { onCommand(actions, name, h, std::move(slot)); };
    on("mi_scriptnew", [h] { openScriptEditor(*h, false); });
    on("mi_saveasscript", [h] { openScriptEditor(*h, true); });
    on("mi_scriptopen", [h] { openScriptBrowser(*h); });
    on("mi_scriptconvert", [h] { openScriptConversion(*h); });
    on("aJavaScriptek", [h] { openSnippets(*h); });
}

} // namespace kalamo
