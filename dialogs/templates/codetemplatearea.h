#pragma once
// The code templates of the program: the template sets of Patterns, the
// current set (whose templates the abbreviation expander also uses), the
// keyword grid's page and the template panel pujSablon.  The area owns the
// state; the page and the panel show it.
#include "core/actions.h"
#include "core/workspace.h"
#include "editing/templates/codetemplates.h"

#include <QObject>
#include <QStringList>

class QDockWidget;

namespace kalamo {

class ActionTable;
class TfBeker;

class CodeTemplateArea : public QObject
{
    Q_OBJECT
public:
    explicit CodeTemplateArea(TfBeker &host, QObject *parent = nullptr);

    QString folder() const; // <program>/Patterns
    QStringList sets() const { return m_sets; }
    // The current set name (upper case; empty: none).
    QString currentSet() const { return m_current; }
    const TemplateSet &set() const { return m_set; }

    // mi_updtemp (and the first filling): searches the set files again,
    // keeps the current set when it is still there (else the first one) and
    // loads it.  `silent` passes the "nothing found" messages over.
    void refresh(bool silent = false);
    // A set chosen in the set box.
    void chooseSet(const QString &name, bool silent = false);

    // Inserts the template of `keyword` at the insertion target: the
    // selection goes where the cursor mark was.
    void insertTemplate(const QString &keyword);

    // Opens the template panel: 1 new (the code is `code`, or the insertion
    // target's selection when it is empty), 2 modify, 3 delete `keyword`.
    void openPanel(int mode, const QString &keyword = QString(), const QString &code = QString());

    // The template panel's action; false with the message shown when a
    // check failed (the panel stays open).
    bool apply(int mode, const QString &panelSet, const QString &oldKeyword, const QString &keyword, const QString &code,
               int caret);

    // Whether the insert list pops up after "<" now.
    bool popupAfterLt() const;

    // The current set name in the workspace (section Left, PatternIndex).
    WorkspaceSection workspaceSection();

signals:
    // The sets or the current set's templates changed; `select` is the
    // keyword the grid selects (empty: keep the selection).
    void changed(const QString &select);

private:
    void load(bool silent);
    void publish();

    TfBeker &m_host;
    QStringList m_sets;
    QString m_current;
    TemplateSet m_set;
};

// The "Kódsablonok" page: the set box and the keyword grid, in a dock of the
// main window, and the template commands.
QList<ActionDef> codeTemplateActionDefs();
QDockWidget *connectCodeTemplates(ActionTable &actions, TfBeker &host, QWidget *window, CodeTemplateArea **area = nullptr);

} // namespace kalamo
