/*
 * Registers the spelling command, opens the spelling panel after checking the document and the
 * dictionary state, and keeps the spelling language in the workspace. openSpelling takes the
 * language from the loaded checker, then from the settings, and for a first check from the
 * interface language. A missing language or dictionary either offers the download centre or sends
 * the panel to its settings page. The panel then runs modally, and its close requests (more
 * options, download) are acted on after it returns. connectSpellCommands wires mi_spell and starts
 * LiveSpelling, and spellWorkspaceSection writes and reads key lang in section Spell.
 */
#include "dialogs/spell/spellcommands.h"

#include "core/documentmanager.h"
#include "core/helptopics.h"
#include "core/msgbox.h"
#include "core/settings.h"
#include "dialogs/commandhooks.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/options/optionscommands.h"
#include "dialogs/spell/spellpanel.h"
#include "editing/spell/livespelling.h"
#include "editing/spell/spellservice.h"

namespace kalamo {

const QList<ActionDef> &spellActionDefs()
{
    // Built on the first call and returned by reference, so every caller shares the same list.
    static const QList<ActionDef> defs = {
        {"mi_spell", "Szóellenőrzés", "", "A dokumentum helyesírásának ellenőrzése a kurzortól", 2, false,
         "mnuTools"},
    };
    return defs;
}

void openSpelling(TfBeker &host, bool settingsPage)
{
    // Without an active document nothing else runs: no dictionary check and no panel.
    if (!host.documents().active()) {
        MsgBox::info(QStringLiteral(
            "Nincs betöltve dokumentum, vagy nem tartalmaz szöveget, így a művelet nem indítható."));
        return;
    }
    SpellService &spell = SpellService::instance();
    QString language = spell.language();
    // The loaded checker's language wins over the stored setting.
    if (language.isEmpty())
        language = Settings::instance().spellLanguage;
    // The first check with no language chosen yet starts at once in the
    // interface language when its dictionary is there.
    bool startNow = false;
    if (language.isEmpty() && !settingsPage) {
        language = SpellDictionaries::interfaceLanguage();
        if (!language.isEmpty()) {
            // The interface language is stored as the setting at once, before the affix check
            // below.
            Settings::instance().spellLanguage = language;
            startNow = true;
        }
    }
    if (language.isEmpty()) {
        // With no dictionaries at all the download is offered; Yes leaves without opening the
        // panel, No falls through to the settings page.
        if (SpellDictionaries::names().isEmpty()) {
            const QString q = QStringLiteral("A Szóellenőrző modul telepítve van, de nincsenek szógyűjtemények a program "
                                             "dict könyvtárában.\r\n\r\n")
                              + dictionaryDownloadQuestion();
            if (MsgBox::show(MsgBox::Information, q, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No) == MsgBox::Yes) {
                openDictionaryDownload(4);
                return;
            }
        }
        settingsPage = true;
    } else if (SpellDictionaries::affixPath(language).isEmpty()) {
        spell.forgetLanguage();
        Settings::instance().spellLanguage.clear();
        if (MsgBox::show(MsgBox::Warning,
                         missingLanguageText(language) + QStringLiteral("\r\n\r\n") + dictionaryDownloadQuestion(),
                         MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
            == MsgBox::Yes) {
            openDictionaryDownload(5);
            return;
        }
        settingsPage = true;
    }
    // A host that is already showing is closed first, so the spelling panel gets its own showing.
    if (host.isShowing())
        host.closeHost();
    QAction *command = host.actions().act("mi_spell");
    // Mnemonic ampersands are removed from the action text, e.g. "&Szóellenőrzés" becomes
    // "Szóellenőrzés"; without the action the fixed text is used.
    const QString caption = command ? command->text().remove(QLatin1Char('&')) : QStringLiteral("Szóellenőrzés");
    auto *p = qobject_cast<SpellPanel *>(host.open(QStringLiteral("pspell"), caption));
    if (!p)
        return;
    // start resets the panel and switches to the word page, so the page choice has to come after
    // it.
    p->start(caption);
    // The title shows the language chosen here, as "caption (language)", which may still be empty
    // when the settings page opens.
    host.setWindowTitle(caption + QStringLiteral(" (") + language + QLatin1Char(')'));
    if (settingsPage)
        p->showPage(SpellPanel::SettingsPage);
    else if (startNow)
        p->startWhenShown();
    TfBeker::helpPage = HelpSpelling;
    // showModal returns only when the panel closes, so the request flags below are read after the
    // user is done.
    host.showModal();
    // The options request is checked first; only without it is a download request followed.
    if (p->moreRequested())
        openOptions(host, 94);
    else if (p->downloadRequested())
        openDictionaryDownload(5);
}

void connectSpellCommands(ActionTable &actions, TfBeker &host)
{
    TfBeker *h = &host;
    // The command always opens on the word page, using the default of settingsPage.
    onCommand(actions, "mi_spell", h, [h] { openSpelling(*h); });
    new LiveSpelling(host.documents(), h);
}

WorkspaceSection spellWorkspaceSection()
{
    return WorkspaceSection{
        WorkspaceSlot::Spell,
        [](ProfileFile &f, const WorkspaceFlags &) {
            // Saves the language in the same order openSpelling reads it: the loaded checker
            // first, then the setting.
            QString language = SpellService::instance().language();
            if (language.isEmpty())
                language = Settings::instance().spellLanguage;
            f.writeString(QStringLiteral("Spell"), QStringLiteral("lang"), language);
        },
        [](const ProfileFile &f, const WorkspaceLoad &) {
            const QString language = f.readString(QStringLiteral("Spell"), QStringLiteral("lang"), QString());
            // An empty or missing key leaves the current setting unchanged.
            if (language.isEmpty())
                return;
            Settings::instance().spellLanguage = language;
            // The checker of another language is made again on the next check.
            if (SpellService::instance().language() != language)
                SpellService::instance().forgetLanguage();
        }};
}

} // namespace kalamo
