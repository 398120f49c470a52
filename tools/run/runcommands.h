#pragma once
#include "core/actions.h"

#include <QObject>
#include <QPointer>

class QMenu;

namespace kalamo {

class DocumentManager;
class TablePanel;
class TestView;

// The run commands.
const QList<ActionDef> &runActionDefs();

// Running the active tab in other programs: the run menus built from the
// test program list (the main menu's "Futtatás" submenu and the toolbar
// drop-down share their entries), the associated program, all of them; the
// terminal, the web engine's cache folder and the picture editor.  Every
// start is a program and an argument list.
class RunCommands : public QObject
{
    Q_OBJECT
public:
    RunCommands(DocumentManager &docs, ActionTable &actions, TestView &view, TablePanel *table, QObject *parent);

    QMenu *runMenu() const { return mi_runs; }
    QMenu *runDropDown() const { return pRun; }
    // Rebuilds the run menus from the test program list.
    void FuttatMenuFrissit();
    // Runs the active tab in `program`; empty: the associated program.
    bool Futtatas(const QString &program);
    void ProgramFuttat(const QString &program);
    void ProgramFuttatOsszes();
    // Adds the installed browsers not yet listed to the test programs and
    // rebuilds the menus; returns how many were added.
    int findInstalledBrowsers(const QStringList &folders);
    // The preview folder of the active document (its folder, or Projects).
    QString previewFolder() const;
    // The folders looked in for installed browsers when the desktop cannot
    // open a page (by default the search path and the standard folders).
    void setBrowserFolders(const QStringList &folders) { m_browserFolders = folders; }

private:
    // Starts `program` with `target`, or with an empty program opens `target`
    // in the associated program; says so in a box when nothing started.
    bool startTarget(const QString &program, const QString &target);
    bool openInAssociated(const QString &target);
    void mi_cmdExecute();
    void mi_opentempExecute();
    void mi_piceditExecute();
    void openProgramOptions();

    DocumentManager &m_docs;
    ActionTable &m_actions;
    TestView &m_view;
    QPointer<TablePanel> m_table;
    QMenu *mi_runs = nullptr;
    QMenu *pRun = nullptr;
    QStringList m_browserFolders;
    // The program the last run in the associated program fell back to (empty:
    // the desktop opened it), so that "run in all" does not start it twice.
    QString m_fallbackUsed;
};

} // namespace kalamo
