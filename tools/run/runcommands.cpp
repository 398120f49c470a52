/*
 * Turns the active tab into something another program can open and starts it: a document, or a
 * page built from the table panel, becomes a target through the TestView, while a browser tab
 * gives its address. An empty program means the associated one, tried first through the desktop
 * and then through the listed test programs and installed browsers in turn. The two run menus are
 * built from the settings' test program list at construction and again whenever the settings
 * change; each entry is parented to this object so the next rebuild can delete it. m_fallbackUsed
 * carries the program an associated run fell back to into run-in-all, so that program is not
 * started twice.
 */
#include "tools/run/runcommands.h"

#include "core/browser.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "platform/programdir.h"
#include "tools/preview/previewlogic.h"
#include "tools/preview/testview.h"
#include "tools/run/runlogic.h"
#include "tools/table/tablepanel.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QUrl>
#include <Qsci/qsciscintilla.h>

namespace kalamo {

// Built once on first call; the constructor wires mi_rundoc, aFuttat, mi_cmd, mi_opentemp and
// mi_picedit by these names, and each menu rebuild copies mi_rundoc's shortcut.
const QList<ActionDef> &runActionDefs()
{
    static const QList<ActionDef> defs = {
        {"mi_rundoc", "Futtatás", "F5", "Futtatás az alapértelmezett programban", 2, false, ""},
        {"aFuttat", "Alapértelmezett", "F10",
         "Futtatás|F10 - Az aktuális állapot betöltése a kiválasztott programba", 2, false, ""},
        {"mi_cmd", "Parancssor megnyitása", "", "Terminál megnyitása a dokumentum könyvtárában", 1, false, "-mnuTools"},
        {"mi_opentemp", "Ideiglenes állományok megnyitása", "", "A beépített böngésző gyorsítótárának megnyitása", 1,
         false, "mnuTools"},
        {"mi_picedit", "Képszerkesztő", "", "A kijelölt kép megnyitása a képszerkesztő programban", 1, false,
         "mnuTools"},
    };
    return defs;
}

RunCommands::RunCommands(DocumentManager &docs, ActionTable &actions, TestView &view, TablePanel *table,
                         QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_actions(actions)
    , m_view(view)
    , m_table(table)
{
    setObjectName(QStringLiteral("runCommands"));
    // When the parent is not a widget, the menus get no parent and no keys are added to a window.
    QWidget *window = qobject_cast<QWidget *>(parent);
    mi_runs = new QMenu(QStringLiteral("Futtatás"), window);
    mi_runs->setObjectName(QStringLiteral("mi_runs"));
    pRun = new QMenu(window);
    pRun->setObjectName(QStringLiteral("pRun"));
    // The run keys work wherever the window has the focus.
    for (const char *name : {"mi_rundoc", "aFuttat"})
        if (QAction *a = actions.act(name); a && window)
            window->addAction(a);
    if (QAction *a = actions.act("mi_rundoc"))
        connect(a, &QAction::triggered, this, [this] { Futtatas(QString()); });
    // F10 runs the document in its associated program, like F5.
    if (QAction *a = actions.act("aFuttat"))
        connect(a, &QAction::triggered, this, [this] { Futtatas(QString()); });
    if (QAction *a = actions.act("mi_cmd"))
        connect(a, &QAction::triggered, this, &RunCommands::mi_cmdExecute);
    if (QAction *a = actions.act("mi_opentemp"))
        connect(a, &QAction::triggered, this, &RunCommands::mi_opentempExecute);
    if (QAction *a = actions.act("mi_picedit"))
        connect(a, &QAction::triggered, this, &RunCommands::mi_piceditExecute);
    // Builds the menus now so they exist before the settings first change.
    FuttatMenuFrissit();
    // The options may have changed the test program list.
    connect(&Settings::instance(), &Settings::changed, this, &RunCommands::FuttatMenuFrissit);
}

// Deletes only the actions this object made, leaving table actions such as mi_rundoc alone;
// deleting an action also takes it out of both menus and the window, so its shortcut does not
// linger.
void RunCommands::FuttatMenuFrissit()
{
    // The entries of the old menus go with them.
    for (QAction *a : mi_runs->actions())
        if (a->parent() == this)
            delete a;
    // clear then drops the separators and anything else left.
    mi_runs->clear();
    pRun->clear();
    // The browser search entry ends the main menu whether or not any test program is listed.
    auto addSearch = [this] {
        mi_runs->addSeparator();
        QAction *search = mi_runs->addAction(QStringLiteral("Böngészők keresése"));
        search->setObjectName(QStringLiteral("mi_findbrowsers"));
        connect(search, &QAction::triggered, this, [this] {
            // Searches the PATH folders plus the fixed browser folders and reports how many
            // browsers were newly listed.
            const int added = findInstalledBrowsers(browserSearchFolders(qEnvironmentVariable("PATH")));
            MsgBox::info(added > 0 ? QStringLiteral("%1 új böngészőprogram került a tesztprogramok listájára.").arg(added)
                                   : QStringLiteral("Nem találtam új böngészőprogramot."));
        });
    };
    QAction *def = m_actions.act("mi_rundoc");
    // A new associated entry is made on each rebuild and deleted by the next one, since this
    // object parents it.
    auto *associated = new QAction(QStringLiteral("Alapértelmezett"), this);
    associated->setToolTip(QStringLiteral("Futtatás az alapértelmezett programban"));
    associated->setShortcut(def ? def->shortcut() : QKeySequence());
    // With a widget context, the copied key is shown in the menu without competing with the
    // window-wide one.
    associated->setShortcutContext(Qt::WidgetShortcut); // F5 itself belongs to mi_rundoc
    connect(associated, &QAction::triggered, this, [this] { Futtatas(QString()); });
    mi_runs->addAction(associated);
    mi_runs->addSeparator();
    pRun->addAction(associated);
    const QStringList testers = Settings::instance().testers;
    // Paths under three characters are left out; a missing program keeps its entry, marked, and
    // adds a log line.
    const RunMenuModel model = runMenuModel(testers, [](const QString &p) { return QFileInfo(p).isFile(); });
    for (const QString &line : model.logLines)
        EventsBe(line, false);
    // With no usable entry the drop-down holds only the associated entry, and the main menu adds
    // just the search entry.
    if (model.entries.isEmpty()) {
        addSearch();
        return;
    }
    pRun->addSeparator();
    QWidget *window = qobject_cast<QWidget *>(parent());
    for (const RunMenuEntry &e : model.entries) {
        auto *a = new QAction(e.caption, this);
        a->setToolTip(e.path);
        a->setData(e.path);
        a->setIcon(QIcon::fromTheme(e.exists ? QStringLiteral("system-run") : QStringLiteral("dialog-warning")));
        // Only the first three list positions carry F6 to F8; see runMenuModel.
        if (!e.shortcut.isEmpty()) {
            a->setShortcut(QKeySequence(e.shortcut));
            if (window)
                window->addAction(a); // the keys work with the menus closed
        }
        // Copied so the lambda keeps its own path once the model is gone.
        const QString path = e.path;
        connect(a, &QAction::triggered, this, [this, path] { ProgramFuttat(path); });
        mi_runs->addAction(a); // both menus share each entry, and so its key
        pRun->addAction(a);
    }
    // Run-in-all and search come after the entries, once per rebuild.
    auto *all = new QAction(QStringLiteral("Megnyitás az összesben"), this);
    all->setObjectName(QStringLiteral("mi_runall"));
    connect(all, &QAction::triggered, this, &RunCommands::ProgramFuttatOsszes);
    mi_runs->addSeparator();
    mi_runs->addAction(all);
    pRun->addSeparator();
    pRun->addAction(all);
    addSearch();
}

// Compares canonical paths, so a listed link and the file it points to count as one; the settings'
// testers list is changed in place. Example: with /usr/bin/firefox listed and a search finding
// /usr/bin/firefox and /usr/bin/chromium, only chromium is added and 1 is returned.
int RunCommands::findInstalledBrowsers(const QStringList &folders)
{
    QStringList &testers = Settings::instance().testers;
    int added = 0;
    for (const QString &b : findBrowsers(folders)) {
        bool listed = false;
        for (const QString &t : testers)
            listed = listed || QFileInfo(t).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
        if (!listed) {
            testers << b;
            ++added;
        }
    }
    // The menus are rebuilt only when something was added.
    if (added)
        FuttatMenuFrissit();
    return added;
}

// With no active document the program's folder, cleaned, is used; otherwise kalamo::previewFolder
// decides from the document's identity and whether it is file-backed.
QString RunCommands::previewFolder() const
{
    DocEditor *ed = m_docs.active();
    if (!ed)
        return QDir::cleanPath(ProgramDir::path());
    return kalamo::previewFolder(ed->identity(), ed->fileBacked(), ProgramDir::path());
}

// Finds the target for the active tab and hands it to startTarget; false means nothing started,
// with or without a box.
bool RunCommands::Futtatas(const QString &program)
{
    QWidget *page = m_docs.page(m_docs.activeIndex());
    DocEditor *ed = m_docs.active();
    DocPage *docPage = m_docs.activePage();
    // A tab with no document editor or page is handled as a browser tab.
    if (!ed || !docPage) {
        // A browser tab passes its address to the chosen program (or to the
        // associated one).
        if (!page)
            return false;
        auto *b = page->findChild<Browser *>();
        if (!b)
            return false;
        // The address box's text, when not empty, wins over the browser's location.
        QString address = b->location().toString();
        if (auto *box = page->findChild<QComboBox *>())
            if (!box->currentText().isEmpty())
                address = box->currentText();
        // A blank page has nothing to open elsewhere.
        if (address.isEmpty() || address == QLatin1String("about:blank")) {
            MsgBox::error(mes(MesFailed));
            return false;
        }
        return startTarget(program, address);
    }
    QString target;
    // While the table panel is visible and the editor lacks focus, the table is run instead of the
    // document.
    if (m_table && m_table->isVisible() && !ed->hasFocus()) {
        // The table inside the head of the document.
        QString table;
        // If the panel cannot make its table, nothing runs.
        if (!m_table->TablazatKeszit(true, &table))
            return false;
        const QString text = ed->text();
        // Case-insensitive search for the end of the style block: found past position 0,
        // everything before it is kept and the head is closed after it; otherwise a bare HTML and
        // BODY start is used. Example: text beginning <HTML><HEAD><STYLE>p{}</STYLE> keeps
        // <HTML><HEAD><STYLE>p{}, adds </STYLE>, </HEAD> and <BODY> on lines ending in CR LF, then
        // the table and the closing tags.
        const int style = int(text.indexOf(QLatin1String("</STYLE>"), 0, Qt::CaseInsensitive));
        QString html = style > 0 ? text.left(style) + QStringLiteral("</STYLE>\r\n</HEAD>\r\n<BODY>")
                                 : QStringLiteral("<HTML>\r\n<BODY>");
        html += table + QStringLiteral("</BODY>\r\n</HTML>");
        const QByteArray bytes = html.toUtf8();
        // The view is given the page as UTF-8 bytes and fills target with what to open.
        if (!m_view.writePreview(docPage, ed, &bytes, &target))
            return false;
    } else if (!m_view.documentTarget(docPage, ed, &target)) {
        return false;
    }
    return startTarget(program, target);
}

bool RunCommands::startTarget(const QString &program, const QString &target)
{
    if (program.isEmpty())
        return openInAssociated(target);
    if (ExecuteFile(program, {target}))
        return true;
    // The program's path is added to the box so the user sees which one failed.
    MsgBox::error(mes(MesFailed) + QStringLiteral("\r\n") + program);
    return false;
}

// Clears m_fallbackUsed first, so afterwards it names a program only if this call fell back to it.
bool RunCommands::openInAssociated(const QString &target)
{
    m_fallbackUsed.clear();
    QStringList testers;
    // Only test programs that exist and are executable are tried; paths under three characters are
    // ignored as in the menus.
    for (const QString &t : Settings::instance().testers)
        if (t.size() >= 3 && QFileInfo(t).isFile() && QFileInfo(t).isExecutable())
            testers << t;
    // Folders set by setBrowserFolders replace the default search.
    const QStringList folders =
        m_browserFolders.isEmpty() ? browserSearchFolders(qEnvironmentVariable("PATH")) : m_browserFolders;
    // The association is looked up from the target's type: a scheme handler type for addresses, a
    // file type from the extension otherwise.
    const OpenPlan plan = associatedOpenPlan(desktopAssociation(runTargetType(target)), testers, findBrowsers(folders));
    // The desktop is tried unless it is known to have no program for the type, so an Unknown
    // answer still tries it; its success leaves m_fallbackUsed empty.
    if (plan.desktop && ExecuteFile(QString(), {target}))
        return true;
    // Then test programs before installed browsers, repeats dropped, stopping at the first that
    // starts.
    for (const QString &p : plan.programs) {
        if (ExecuteFile(p, {target})) {
            m_fallbackUsed = p;
            return true;
        }
    }
    // Nothing could open it: the user learns what to install or set.
    if (MsgBox::show(MsgBox::Warning, noBrowserMessage(target), MsgBox::Yes | MsgBox::No) == MsgBox::Yes)
        openProgramOptions();
    return false;
}

// Runs the active tab in a listed test program, or offers the options when its file is gone.
void RunCommands::ProgramFuttat(const QString &program)
{
    if (QFileInfo(program).isFile()) {
        Futtatas(program);
        return;
    }
    const auto answer = MsgBox::show(
        MsgBox::Warning,
        fmt(QStringLiteral("A következő -tesztelésként- megadott program nem található:%sKattints a Programbeállítások "
                           "panelen a \"Program\" fülre és frissítsd az adatokat.%sSzeretnéd most megnyitni -és kezelni- "
                           "a felvett tesztprogramok listáját?"),
            {QStringLiteral("\r\n") + program + QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n\r\n")}),
        MsgBox::Yes | MsgBox::No);
    if (answer == MsgBox::Yes)
        openProgramOptions();
}

// Runs the associated program first, then each existing test program except the default browser
// and the one the associated run fell back to. Example: testers firefox and chromium, default
// browser firefox, desktop fails and firefox serves as fallback; runAllPlan drops firefox,
// chromium differs from it and starts, so each runs once.
void RunCommands::ProgramFuttatOsszes()
{
    // Cleared here too because Futtatas can return before openInAssociated clears it, and a stale
    // name would skip a program.
    m_fallbackUsed.clear();
    Futtatas(QString());
    const QString served = m_fallbackUsed;
    const RunAllPlan plan = runAllPlan(Settings::instance().testers, defaultBrowser(),
                                       [](const QString &p) { return QFileInfo(p).isFile(); });
    for (const QString &p : plan.programs)
        if (p != served)
            Futtatas(p);
    // The missing ones are listed only while OptAlert is on; runAllPlan counts as missing only
    // paths with a slash whose file is gone.
    if (!plan.missing.isEmpty() && Settings::instance().options().OKB(OptAlert)) {
        const auto answer = MsgBox::show(
            MsgBox::Warning,
            fmt(QStringLiteral("A következő tesztprogram(ok) nem található(ak):%sSzeretnéd most megnyitni -és kezelni- a "
                               "felvett tesztprogramok listáját?"),
                {QStringLiteral("\r\n") + plan.missing.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")}),
            MsgBox::Yes | MsgBox::No);
        if (answer == MsgBox::Yes)
            openProgramOptions();
    }
}

// Triggers mi_options when the table has it; otherwise nothing happens.
void RunCommands::openProgramOptions()
{
    if (QAction *a = m_actions.act("mi_options"))
        a->trigger();
}

// Opens a terminal with the preview folder as its working folder; no terminal found, no such
// folder or a failed start give the failure box.
void RunCommands::mi_cmdExecute()
{
    const QString terminal = terminalProgram();
    const QString folder = previewFolder();
    if (terminal.isEmpty() || !QFileInfo(folder).isDir() || !ExecuteFile(terminal, {}, folder))
        MsgBox::error(mes(MesFailed));
}

void RunCommands::mi_opentempExecute()
{
    // The web engine's cache takes the place of the temporary internet files.
    QString folder = browserCacheFolder();
    // Falls back to this application's cache location, then to the system temporary folder, each
    // only when the step before gave no existing folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    if (!QFileInfo(folder).isDir() || !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        MsgBox::error(mes(MesFailed));
}

// Chooses the picture first, then the editor.
void RunCommands::mi_piceditExecute()
{
    QString picture;
    DocEditor *ed = m_docs.active();
    // A selected path is trimmed and, when relative, taken from the preview folder; a selection
    // naming no file ends here with its own error, before the editor is checked.
    if (ed && ed->hasSelectedText()) {
        const QString selected = ed->selectedText().trimmed();
        const QString full = QFileInfo(selected).isAbsolute() ? selected : QDir(previewFolder()).filePath(selected);
        if (!QFileInfo(full).isFile()) {
            MsgBox::error(QStringLiteral("A kijelölt/megadott képállomány nem található."));
            return;
        }
        picture = QDir::cleanPath(full);
    } else if (QAction *a = m_actions.act("mi_picedit")) {
        const QString hinted = a->property("picture").toString();
        if (QFileInfo(hinted).isFile())
            picture = hinted;
    }
    const QString editor = Settings::instance().picter.trimmed();
    // With no editor set, Yes opens the options, No opens the picture in the desktop's default
    // program or, with no picture, starts gimp if found on the PATH, and Cancel does nothing.
    if (editor.isEmpty()) {
        const auto answer = MsgBox::question(
            fmt(QStringLiteral("Nem adtál még meg képszerkesztő programot.%sSzeretnéd most beállítani ezt a szolgáltatást, "
                               "vagy használod -a Nem gombbal- az alapértelmezett programot?"),
                {QStringLiteral("\r\n\r\n")}),
            MsgBox::Yes | MsgBox::No | MsgBox::Cancel);
        if (answer == MsgBox::Yes) {
            openProgramOptions();
        } else if (answer == MsgBox::No) {
            bool ok = false;
            if (!picture.isEmpty())
                ok = ExecuteFile(QString(), {picture});
            else if (const QString paint = QStandardPaths::findExecutable(QStringLiteral("gimp")); !paint.isEmpty())
                ok = ExecuteFile(paint, {});
            if (!ok)
                MsgBox::error(mes(MesFailed));
        }
        return;
    }
    // A set editor gets the picture as its only argument, or no argument.
    if (!ExecuteFile(editor, picture.isEmpty() ? QStringList() : QStringList{picture}))
        MsgBox::error(mes(MesFailed));
}

} // namespace kalamo
