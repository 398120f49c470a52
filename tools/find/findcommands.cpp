/*
 * Wires the search menu commands to the find window and to the file searches. The action table
 * lists six commands with their shortcuts and menu places, and connectActions routes each
 * triggered action to the find window, the file search or the browser-tab callback. A file search
 * first tries the desktop's own tool through startProgram and falls back to the program's
 * FileSearchWindow, which is made on first use and kept as a child of the main window.
 */
#include "tools/find/findcommands.h"

#include "platform/programdir.h"
#include "tools/find/filesearch.h"
#include "tools/find/filesearchwindow.h"
#include "tools/find/findhost.h"
#include "tools/find/findwindow.h"

#include "core/doceditor.h"

#include <QAction>
#include <QFileInfo>
#include <QProcess>

namespace kalamo {

namespace {
const char *const kSearchEngineHome = "https://www.google.com/";
}

const QList<ActionDef> &findActionDefs()
{
    // Built on the first call only; the returned reference stays valid for the rest of the run.
    static const QList<ActionDef> defs = {
        {"mi_find", "Keresés", "Ctrl+F", "Szöveg keresése a dokumentumban", 2, false, "-mnuEdit"},
        {"mi_findmore", "Továbbkeresés", "F3", "A legutóbb keresett szöveg következő előfordulása", 2, false, "mnuEdit"},
        {"mi_change", "Csere", "Ctrl+R", "Szöveg cseréje a dokumentumban", 2, false, "mnuEdit"},
        {"mi_goto", "Ugrás", "Ctrl+G", "Ugrás megadott sorra és oszlopra", 2, false, "mnuEdit"},
        {"mi_filesearch", "Állományok keresése", "Alt+F7", "Állományok keresése név és tartalom szerint", 2, false,
         "-mnuTools"},
        {"mi_internetsearch", "Keresés az Interneten", "", "Keresőoldal megnyitása böngészőfülön", 1, false, "mnuTools"},
    };
    return defs;
}

FindCommands::FindCommands(FindHost &host, QWidget *window)
    : QObject(window)
    , m_host(host)
    , m_parent(window)
    , m_window(new FindWindow(host, window))
{
    // The default starter: an empty command gives false without starting anything; the first item
    // is the program and the rest are its arguments, so {"tool", "/home"} starts tool with one
    // argument.
    startProgram = [](const QStringList &command) {
        return !command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1));
    };
}

void FindCommands::connectActions(ActionTable &actions)
{
    connect(actions.act("mi_find"), &QAction::triggered, this, [this] { m_window->find(); });
    connect(actions.act("mi_findmore"), &QAction::triggered, this, [this] { m_window->findMore(); });
    connect(actions.act("mi_change"), &QAction::triggered, this, [this] { m_window->replace(); });
    connect(actions.act("mi_goto"), &QAction::triggered, this, [this] { m_window->gotoLine(); });
    connect(actions.act("mi_filesearch"), &QAction::triggered, this, [this] {
        // With no tabs open, the file search command does nothing.
        if (m_host.tabCount() > 0)
            searchFiles(fileSearchFolder());
    });
    connect(actions.act("mi_internetsearch"), &QAction::triggered, this, [this] {
        // Without a browser-tab callback set, the command does nothing.
        if (openAddress)
            openAddress(QString::fromLatin1(kSearchEngineHome));
    });
}

QString FindCommands::fileSearchFolder() const
{
    // Only a document saved to a file has a folder; an unsaved document or a tab without a
    // document editor falls back to the program directory.
    if (auto *ed = qobject_cast<DocEditor *>(m_host.editor()); ed && ed->fileBacked())
        return QFileInfo(ed->identity()).absolutePath();
    return ProgramDir::path();
}

FileSearchWindow &FindCommands::fileSearchWindow()
{
    if (!m_files) {
        m_files = new FileSearchWindow(m_parent);
        // The window's callback reads this object's openFile at call time, so an openFile set
        // after the window is made still takes effect.
        m_files->openFile = [this](const QString &path) {
            if (openFile)
                openFile(path);
        };
    }
    return *m_files;
}

void FindCommands::searchFiles(const QString &folder)
{
    const QStringList tool = desktopFileSearch(folder);
    // A desktop tool that fails to start also falls back to the program's own window.
    if (!tool.isEmpty() && startProgram && startProgram(tool))
        return;
    FileSearchWindow &w = fileSearchWindow();
    // A running search keeps its folder; only an idle window is pointed at the new one.
    if (!w.running())
        w.setFolder(folder);
    w.show();
    w.raise();
    w.activateWindow();
}

} // namespace kalamo
