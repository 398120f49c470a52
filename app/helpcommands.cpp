/*
 * Wires the Help menu and the help toolbar of the main window to their commands. The constructor
 * registers the help window's workspace section and creates the speed table and about box. It
 * hooks the download-time callbacks and connects each named action to its slot. It then builds the
 * two page menus before the look-up box, which places the actions carrying those menus on the
 * toolbar. Most commands end in openAddress, which records the address in m_lastAddress before
 * handing a non-empty one to the web pages. F1 and the look-up box share m_box and m_site.
 */
#include "app/helpcommands.h"

#include "app/aboutbox.h"
#include "app/mainwindow.h"
#include "app/toolbars.h"
#include "app/webtab.h"
#include "app/workspaces.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/format.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/help/helplogic.h"
#include "dialogs/help/helpwindow.h"
#include "dialogs/help/speedwindow.h"
#include "dialogs/host/dialoghost.h"
#include "platform/programdir.h"
#include "tools/clipboard/clipboardwindow.h"
#include "tools/find/findcommands.h"
#include "tools/find/findwindow.h"
#include "tools/links/linkchecker.h"
#include "tools/run/runlogic.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace kalamo {

namespace {
// The program name handed to the feedback mail text.
const char *const kTitle = "HTML-Kalamo";
// The name of the help pages in the download centre.
const char *const kHelpComponent = "A program súgója";

// A site the look-up button can search: caption is the button and menu text, tag the site code
// stored in m_site and given to lookUpAddress.
struct SiteEntry
{
    const char *caption;
    int tag;
};
// The order here is the order of the site menu; m_site starts as 2, and setLookUpSite only
// relabels the button when one of these tags equals it.
const SiteEntry kSites[] = {{"PHP", SitePhp}, {"JavaScript", SiteTutorial}, {"Google", SiteSearch},
                            {"Wiki", SiteWiki}, {"W3C", SiteW3c}};

// name becomes the action's object name, tag plus the table's offset gives the external page
// number, and inSubmenu puts the entry into the one submenu the table shares, created on its first
// use.
struct PageEntry
{
    const char *name;
    const char *caption;
    int tag;
    bool inSubmenu;
};
// The recommended programs (pages tag + 19).
const PageEntry kProgramPages[] = {
    {"mi_HlpLnk1", "Képnézegető és képformátum-átalakító program", 1, false},
    {"mi_HlpLnk2", "SFTP és FTP állományátviteli program", 2, false},
    {"mi_HlpLnk3", "Vágólapkezelő program", 3, false},
    {"mi_HlpLnk4", "Gombszerkesztő program (1)", 4, true},
    {"mi_HlpLnk5", "Gombszerkesztő program (2)", 5, true},
};
// The useful pages (pages tag + 29).
const PageEntry kUsefulPages[] = {
    {"mi_HlpPrg1", "A program honlapja", 1, false},
    {"mi_HlpPrg2", "Ingyenes webtárhely regisztrálása", 2, false},
    {"mi_HlpPrg3", "Ingyenes e-mail cím regisztrálása", 3, false},
    {"mi_HlpPrg4", "Bejelentés több keresőoldalon egyszerre", 4, true},
    {"mi_HlpPrg5", "Webhely bejelentése egy keresőoldalon", 5, true},
    {"mi_HlpPrg6", "Webhely bejelentése egy másik keresőoldalon", 6, true},
    {"mi_HlpPrg7", "Részletes képkeresés", 7, false},
};
} // namespace

// Built on the first call and returned by reference, so every caller shares one list; the
// constructor finds actions by these names, and a name the window does not know just leaves that
// command unconnected.
const QList<ActionDef> &helpActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_openhelp", "Súgó ", "F1", "A program súgója, illetve a kijelölt szó keresése", 1, false, "-mnuHelp"},
        {"mi_openhtmlhelp", "HTML tananyag", "", "Rövid bevezetés a weblapok készítéséhez", 1, false, "mnuHelp"},
        {"mi_opentip", "Hasznos tippek,trükkök", "", "Hasznos tippek és információk a program használatáról", 1, false,
         "mnuHelp"},
        {"mi_prginfo", "Programajánló", "", "Hasznos programok internetes honlapjainak megtekintése", 1, false,
         "-mnuHelp"},
        {"TBItem113", "Hasznos weboldalak", "", "Ajánlott programok letöltési helyei az Internetrol", 1, false,
         "mnuHelp"},
        {"aProgramHonlap", "A program honlapja", "", "A program honlapjának megnyitása", 1, false, "mnuHelp"},
        {"aHiba", "Hibajelentés", "", "Hibajelentés küldése e-mailben a program készítőjének", 1, false, "-mnuHelp"},
        {"mOtlet", "Észrevételek, megjegyzések", "", "Észrevételek és javaslatok küldése e-mailben", 1, false,
         "mnuHelp"},
        {"HIBABEJELENTS1", "Hiba- és ötletbejelentés", "",
         "A hiba- és ötletbejelentő kérdőív megnyitása új dokumentumban", 1, false, "mnuHelp"},
        {"aNevjegy", "Névjegy", "", "A program névjegye", 1, false, "-mnuHelp"},
        {"mi_ping", "PING", "", "Egy kiszolgáló elérhetőségének vizsgálata a ping paranccsal", 1, false, "-mnuTools"},
        {"mi_domain", "Domain információk", "", "Egy domain adatainak lekérdezése", 1, false, "mnuTools"},
    };
    return defs;
}

HelpCommands::HelpCommands(TfrmMain &w)
    : QObject(&w)
    , m_w(w)
{
    // The help window and the feedback address belong to the dialog host of this window's dialog
    // area.
    TfBeker &host = DialogArea::of(&w)->host();
    // The help window lives from the start; its browser comes when first needed.
    TfrmHelp &help = host.help();
    w.workspaces().sections().add(help.workspaceSection());
    // Read now and read again on each Settings::changed, so the host follows edits of the maker's
    // address.
    host.feedbackAddress = Settings::instance().options().OKS(OptMakerMail);

    m_speed = new TfrmSpeed(&w);
    m_about = new TfrmNevjegy(&w);
    // The about box's home-page link goes through openAddress, so it is recorded as the last
    // address like the menu command.
    m_about->openHomePage = [this] { openAddress(QString::fromUtf8(D_ProgramWebPage(nullptr))); };
    // The download-time table for the dialogs and the link checker's result rows.
    TfBeker::ShowSpeed = [this](bool info, qint64 size, qint64 extra1, qint64 extra2) {
        m_speed->ShowSpeed(info, size, extra1, extra2, &m_w);
    };
    // The link checker reports only a total, shown as an info table with both extras zero; nothing
    // happens while no ShowSpeed hook is set.
    w.linkChecker().showDownloadTime = [](qint64 total) {
        if (TfBeker::ShowSpeed)
            TfBeker::ShowSpeed(true, total, 0, 0);
    };

    // Connects a named action's triggered signal to a slot; a name with no action is skipped
    // without any message.
    const auto on = [this](const char *name, auto slot) {
        if (QAction *a = m_w.act(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
    };
    on("mi_openhelp", [this] { mi_openhelpExecute(); });
    on("mi_openhtmlhelp", [this] { mi_openhtmlhelpExecute(); });
    on("mi_opentip", [this] { mi_opentipExecute(); });
    on("aProgramHonlap", [this] { openAddress(QString::fromUtf8(D_ProgramWebPage(nullptr))); });
    on("aHiba", [this] { feedbackMail(true); });
    on("mOtlet", [this] { feedbackMail(false); });
    on("HIBABEJELENTS1", [this] { reportTemplate(); });
    on("mi_ping", [this] { mi_pingExecute(); });
    on("mi_domain", [this] { mi_domainExecute(); });
    on("aNevjegy", [this] { aNevjegyExecute(); });
    connect(&Settings::instance(), &Settings::changed, this, [&host] {
        host.feedbackAddress = Settings::instance().options().OKS(OptMakerMail);
    });

    // F1 in the find window and the tool windows: their help page.
    connect(&w.findCommands().window(), &FindWindow::helpRequested, this,
            [this](int topic) { openHelpTopic(topic, m_w.findCommands().window().windowTitle()); });
    buildMenus();
    buildLookUp();
}

// Records even an empty address, which clears the previous one; only a non-empty address is opened
// as a page.
void HelpCommands::openAddress(const QString &address)
{
    m_lastAddress = address;
    if (!address.isEmpty())
        m_w.webPages().OldaltNyit(address);
}

// --- F1 and the help pages ---

void HelpCommands::mi_openhelpExecute()
{
    // Gathers what routeF1 decides on: whether the clipboard window is visible, the tab count,
    // whether the active page is the file manager, and the active editor's selection.
    F1State s;
    s.clipboardVisible = m_w.clipboardWindow().isVisible();
    DocumentManager &docs = m_w.documents();
    s.tabCount = docs.count();
    // The page is only looked up when there are tabs; with none, fileManagerActive stays false.
    QWidget *page = docs.count() > 0 ? docs.page(docs.activeIndex()) : nullptr;
    s.fileManagerActive = page && page->objectName() == QLatin1String("pcommander");
    if (DocEditor *ed = docs.active()) {
        s.editorActive = true;
        s.selection = ed->selectedText();
    }
    const F1Route r = routeF1(s);
    if (!r.lookUp) {
        // The clipboard topic gets the clipboard window's title as caption; other topics get none.
        openHelpTopic(r.topic, r.topic == TopicClipboard ? m_w.clipboardWindow().windowTitle() : QString());
        return;
    }
    // A look-up route adds its text to the box's history unless already there, shows it in the box
    // and searches it on the current site.
    if (m_box->findText(r.text, Qt::MatchExactly) < 0)
        m_box->addItem(r.text);
    m_box->setEditText(r.text);
    lookUp(r.text);
}

void HelpCommands::openHelpTopic(int topic, const QString &caption)
{
    // Set before the existence check, so the requested topic is recorded even when its page is
    // missing.
    TfBeker::helpPage = topic;
    if (helpTopicExists(topic)) {
        DialogArea::of(&m_w)->host().help().showTopic(helpTopicPath(topic), caption);
        return;
    }
    // The download centre is only called on Yes and when the Letoltes hook is set; otherwise the
    // command just ends.
    if (MsgBox::show(MsgBox::Warning, fmt(mes(MesComponentMissing), {QStringLiteral("\r\n\r\n")}),
                     MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
            == MsgBox::Yes
        && TfBeker::Letoltes)
        TfBeker::Letoltes(6, QString::fromUtf8(kHelpComponent));
}

void HelpCommands::mi_openhtmlhelpExecute()
{
    // The tutorial is a local file opened as a file URL; when it is missing the download is
    // offered the same way as for a help page.
    const QString path = ProgramDir::file(QStringLiteral("Data/htmlhelp.html"));
    if (QFileInfo(path).isFile()) {
        openAddress(QUrl::fromLocalFile(path).toString());
        return;
    }
    if (MsgBox::show(MsgBox::Warning, fmt(mes(MesTutorialMissing), {QStringLiteral("\r\n\r\n")}),
                     MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
            == MsgBox::Yes
        && TfBeker::Letoltes)
        TfBeker::Letoltes(1, egy(EgyHtmlTutorial));
}

// --- tips ---

void HelpCommands::mi_opentipExecute()
{
    // The menu command passes false; the start-up path below passes true.
    m_w.findCommands().window().showTips(false);
}

void HelpCommands::startupTips()
{
    // The option is checked on every attempt, so switching tips off while waiting stops the
    // retries.
    if (!Settings::instance().options().OKB(OptTips))
        return;
    // Not over a question the start-up asks (the unsaved work of the last run).
    if (QApplication::activeModalWidget()) {
        // While a modal dialog is open, this retries every 500 ms until none is.
        QTimer::singleShot(500, this, &HelpCommands::startupTips);
        return;
    }
    FindWindow &find = m_w.findCommands().window();
    // Tips are not shown again over a find window that is already visible.
    if (!find.isVisible())
        find.showTips(true);
}

// --- the look-up box ---

void HelpCommands::buildLookUp()
{
    QToolBar *bar = m_w.toolbars().toolbar(QStringLiteral("tb_help"));
    // Without the tb_help toolbar nothing is built, and m_box, m_siteButton and m_siteMenu stay
    // null.
    if (!bar)
        return;
    m_box = new QComboBox(bar);
    m_box->setObjectName(QStringLiteral("chlp"));
    m_box->setEditable(true);
    // The combo never inserts typed text itself; lookUp adds each new trimmed, non-empty text
    // once.
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setMinimumContentsLength(14);
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setToolTip(QStringLiteral("Keresés a kiválasztott oldalon (Enter)"));
    m_box->lineEdit()->setPlaceholderText(QStringLiteral("Keresett szó"));
    m_siteButton = new QToolButton(bar);
    m_siteButton->setObjectName(QStringLiteral("tb_mihlpidx"));
    // The main part of the button searches the current site; its arrow opens the site menu.
    m_siteButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_siteButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_siteMenu = new QMenu(m_siteButton);
    m_siteMenu->setObjectName(QStringLiteral("mihlpidx"));
    for (const SiteEntry &e : kSites) {
        QAction *a = m_siteMenu->addAction(QString::fromLatin1(e.caption));
        a->setData(e.tag);
        // Choosing a site both switches to it and searches the box's current text at once.
        connect(a, &QAction::triggered, this, [this, tag = e.tag] {
            setLookUpSite(tag);
            lookUp(m_box->currentText());
        });
    }
    m_siteButton->setMenu(m_siteMenu);
    connect(m_siteButton, &QToolButton::clicked, this, [this] { lookUp(m_box->currentText()); });
    bar->addSeparator();
    bar->addWidget(m_box);
    bar->addWidget(m_siteButton);
    // Labels the button with the starting site, since the button has no text until now.
    setLookUpSite(m_site);
    // Enter, or an entry chosen from the list.
    connect(m_box->lineEdit(), &QLineEdit::returnPressed, this, [this] { lookUp(m_box->currentText()); });
    // activated gives an index, so a history entry picked from the list is searched again by its
    // item text.
    connect(m_box, qOverload<int>(&QComboBox::activated), this, [this](int i) { lookUp(m_box->itemText(i)); });
    // The two menus on the toolbar as drop-down buttons.
    for (const char *name : {"mi_prginfo", "TBItem113"}) {
        QAction *a = m_w.act(QString::fromLatin1(name));
        if (!a)
            continue;
        bar->addAction(a);
        if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            b->setPopupMode(QToolButton::InstantPopup);
    }
}

void HelpCommands::setLookUpSite(int tag)
{
    // The tag is stored even when no entry matches or the button does not exist; the button then
    // keeps its old text.
    m_site = tag;
    for (const SiteEntry &e : kSites)
        if (e.tag == tag && m_siteButton) {
            m_siteButton->setText(QString::fromLatin1(e.caption));
            m_siteButton->setToolTip(QStringLiteral("Keresés itt: ") + QString::fromLatin1(e.caption));
        }
}

void HelpCommands::lookUp(const QString &textIn)
{
    const QString text = textIn.trimmed();
    // Blank text does nothing, not even a change of the last address.
    if (text.isEmpty())
        return;
    if (m_box && m_box->findText(text, Qt::MatchExactly) < 0)
        m_box->addItem(text);
    // The address comes from the current site and the trimmed text, with external page numbers
    // resolved by externalPageAddress.
    openAddress(lookUpAddress(m_site, text, [](unsigned page) { return externalPageAddress(page); }));
}

// --- the menus of recommended programs and useful pages ---

void HelpCommands::buildMenus()
{
    // Example: program entry tag 4 opens page 4 + 19 = 23, and entries 4 and 5 share one submenu
    // placed after entries 1 to 3; useful page 7 opens page 36 and follows that table's submenu in
    // the main menu.
    const auto build = [this](QMenu *menu, const PageEntry *entries, int count, const QString &submenuCaption,
                              unsigned offset) {
        QMenu *sub = nullptr;
        for (int i = 0; i < count; ++i) {
            const PageEntry &e = entries[i];
            QMenu *target = menu;
            if (e.inSubmenu) {
                if (!sub)
                    sub = menu->addMenu(submenuCaption);
                target = sub;
            }
            QAction *a = target->addAction(QString::fromUtf8(e.caption));
            a->setObjectName(QString::fromLatin1(e.name));
            a->setData(e.tag);
            const unsigned page = unsigned(e.tag) + offset;
            connect(a, &QAction::triggered, this, [this, page] { openAddress(externalPageAddress(page)); });
        }
    };
    // Both menus are owned by the main window; they reach the Help menu only through the actions
    // at the end, when those exist.
    m_programs = new QMenu(&m_w);
    m_programs->setObjectName(QStringLiteral("pHelpLinks"));
    build(m_programs, kProgramPages, int(std::size(kProgramPages)), QStringLiteral("Weblap-gomb szerkesztő programok"),
          19);
    m_pages = new QMenu(&m_w);
    m_pages->setObjectName(QStringLiteral("pHelpPrgs"));
    build(m_pages, kUsefulPages, int(std::size(kUsefulPages)),
          QStringLiteral("Weblapregisztrálás internetes keresőoldalakon"), 29);
    if (QAction *a = m_w.act(QStringLiteral("mi_prginfo")))
        a->setMenu(m_programs);
    if (QAction *a = m_w.act(QStringLiteral("TBItem113")))
        a->setMenu(m_pages);
}

// --- feedback ---

void HelpCommands::feedbackMail(bool bug)
{
    // bug chooses the mail's subject text; the same mail text is recorded as the last address.
    const QString text = feedbackMailText(bug, Settings::instance().options().OKS(OptMakerMail),
                                          QString::fromLatin1(kTitle), egy(bug ? EgyMailBug : EgyMailIdea));
    m_lastAddress = text;
    // The system's mail handler opens the mail; when it cannot, a failure message is shown.
    if (!QDesktopServices::openUrl(feedbackMailUrl(text)))
        MsgBox::error(mes(MesFailed));
}

void HelpCommands::reportTemplate()
{
    // The report form's lines are joined with CRLF and the maker's address is filled into its
    // placeholder.
    const QString form = fmt(Messages::table(Messages::MHibabejelento).join(QStringLiteral("\r\n")),
                             {Settings::instance().options().OKS(OptMakerMail)});
    OpenRequest r;
    r.kind = QLatin1Char('h');
    r.text = form;
    // A negative result means no document was opened, so nothing further is done.
    if (m_w.documents().UjBetolt(r) < 0)
        return;
    m_w.showDocumentsOrStart();
    if (DocEditor *ed = m_w.documents().active()) {
        // The new form starts with the cursor at its top.
        ed->setCursorPosition(0, 0);
        ed->setFocus();
    }
}

// --- ping and domain look-up ---

bool HelpCommands::askTarget(const QString &caption, const QString &prompt, QString &target)
{
    // The active editor's selection is used first; the input box is shown only when there is none.
    target.clear();
    if (DocEditor *ed = m_w.documents().active())
        target = ed->selectedText().trimmed();
    // False on a cancelled input box, on text that is blank once trimmed, and on text isHostTarget
    // rejects, the last after an explanatory message.
    if (target.isEmpty() && !MsgBox::input(caption, prompt, target))
        return false;
    target = target.trimmed();
    if (target.isEmpty())
        return false;
    if (!isHostTarget(target)) {
        MsgBox::info(fmt(mes(MesNotStandard), {QStringLiteral("\r\n") + caption + QStringLiteral("\r\n\r\n"),
                                               QStringLiteral("\r\n")}));
        return false;
    }
    return true;
}

void HelpCommands::mi_pingExecute()
{
    const QString host = Settings::instance().options().OKS(OptExampleHost);
    QString prompt = fmt(egy(EgyPingPrompt), {QStringLiteral(" "), QStringLiteral("\r\n\r\n")});
    // The example host in the prompt is replaced by the one set in the options.
    prompt.replace(QStringLiteral("www.example.com"), host);
    QString target;
    if (!askTarget(QStringLiteral("PING"), prompt, target))
        return;
    // ping is looked up on the search path and run inside the terminal program; a missing ping or
    // terminal, or a failed start, all give the same failure message.
    const QString ping = QStandardPaths::findExecutable(QStringLiteral("ping"));
    const QString terminal = terminalProgram();
    m_lastAddress = target;
    if (ping.isEmpty() || terminal.isEmpty() || !ExecuteFile(terminal, pingArguments(ping, target)))
        MsgBox::error(mes(MesFailed));
}

void HelpCommands::mi_domainExecute()
{
    // The caption is the action's text without its mnemonic ampersand.
    QString caption = m_w.act(QStringLiteral("mi_domain"))->text();
    caption.remove(QLatin1Char('&'));
    QString example = Settings::instance().options().OKS(OptExampleHost);
    if (example.startsWith(QLatin1String("www.")))
        example = example.mid(4);
    const QString prompt = fmt(egy(EgyDomainPrompt), {QStringLiteral("\r\n"), QLatin1Char(' ') + example});
    QString domain;
    if (!askTarget(caption, prompt, domain))
        return;
    // The domain is percent-encoded and filled into the address of external page 38.
    openAddress(fmt(externalPageAddress(38), {QString::fromLatin1(QUrl::toPercentEncoding(domain))}));
}

// --- the about box ---

void HelpCommands::aNevjegyExecute()
{
    m_about->showAbout();
    // The main window takes back activation and focus once the about box has been shown.
    m_w.activateWindow();
    m_w.Focus();
}

} // namespace kalamo
