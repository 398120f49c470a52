#pragma once
#include "core/actions.h"

#include <QWidget>

class QListWidget;
class QMenu;

namespace kalamo {

class DocumentManager;
class RunCommands;

// The commands of the helpful programs' list.
const QList<ActionDef> &helpfulProgramActionDefs();

// The helpful programs of the left panel's "Hasznos" page: programs the user
// keeps at hand, started plainly, with the active document or its folder, or
// with switches typed in.  The list is the settings' `programs` (section Left).
class HelpfulProgramsPage : public QWidget
{
    Q_OBJECT
public:
    HelpfulProgramsPage(DocumentManager &docs, ActionTable &actions, RunCommands &run, QWidget *parent = nullptr);

    QListWidget *list() const { return lst_helpfulprograms; }
    // Reloads the rows from the settings.
    void reload();

    // How a program is started.
    enum class Start { Plain, WithDocument, WithFolder, WithSwitches };
    // Starts the selected program; false when nothing was started.
    bool mi_prgrunExecute(Start how = Start::Plain);
    void mi_prgaddExecute();
    void mi_prgdelExecute();
    void mi_prgopenExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString selectedPath() const;
    void selectRow(int row);
    void updateActions();
    void store(const QStringList &programs);
    void prepareParamMenu();
    bool startWithSwitches(const QString &program);

    DocumentManager &m_docs;
    ActionTable &m_actions;
    RunCommands &m_run;
    QListWidget *lst_helpfulprograms = nullptr;
    QMenu *m_paramMenu = nullptr;
    QAction *miprp1 = nullptr;
    QAction *miprp2 = nullptr;
};

} // namespace kalamo
