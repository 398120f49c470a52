#pragma once
#include "dialogs/host/hostpanel.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kalamo {

class WorkspaceStore;

// pMunkaBe: the list of saved workspaces with the contents of the selected
// one; load, delete, refresh, and opening one line of the contents.
class SpaceLoadPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit SpaceLoadPanel(TfBeker &host);

    QListWidget *list() const { return m_list; }
    QPlainTextEdit *contents() const { return m_contents; }
    QCheckBox *keepBox() const { return m_keep; }
    // The workspace name the last accepted close asked for (empty: none).
    QString chosen() const { return m_chosen; }
    bool keepChosen() const;

    // Refresh: the list anew (asks what to do when there is none), the
    // current workspace (or the first) selected.
    void refresh(bool ask = true);
    // The selected entry's contents.
    void showContents();
    // Opens the line of the contents box under its caret.
    void openOne();
    void deleteSelected();
    // Load: with an entry selected, the host closes as accepted.
    void loadSelected();

    void prepare() override;
    void defaultAction() override { loadSelected(); }
    bool enterRunsDefault(QWidget *focus) const override;

private:
    QListWidget *m_list;
    QGroupBox *m_contentsGroup;
    QPlainTextEdit *m_contents;
    QCheckBox *m_keep;
    QPushButton *m_load;
    QString m_chosen;
};

} // namespace kalamo
