#pragma once
// The find window: one modal window showing one panel at a time, the find
// and replace panel (pCserel) or the go-to panel (pUgras).  It keeps the
// search, replacement and go-to histories for the whole run (and in the
// workspace's Search and Goto sections), reads its check boxes from the
// option table when made and writes them back when it closes.  While it is
// open, the element dialogs hand it attributes instead of inserting them.
#include "core/helptopics.h"
#include "core/workspace.h"
#include "editing/insertion.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QsciScintilla;

namespace kalamo {

class FindHost;
class TipsPanel;

class FindWindow : public QDialog, public AttributeSlot
{
    Q_OBJECT
public:
    enum Scope { FromCaret = 0, WholeFile = 1, InSelection = 2 };

    FindWindow(FindHost &host, QWidget *parent = nullptr);

    // The commands.  Each prepares its panel and shows the window (modal,
    // without blocking the caller); the editor gets the focus back when it closes.
    void find(bool fromMenu = true);
    void replace();
    void gotoLine();
    // F3: the next occurrence with the last settings, without the window.
    void findMore();
    // The tips panel; at start-up the window neither blocks the program nor
    // takes the keyboard.
    void showTips(bool atStartup = false);
    TipsPanel *tipsPanel() const { return m_tipsPanel; }
    bool tipsShown() const;

    // The buttons.
    void next();
    void replaceOne();
    void replaceAll();
    void gotoEntered();

    bool replaceMode() const;
    Scope scope() const;
    void setScope(Scope s);
    QString searchText() const;
    void setSearchText(const QString &t);
    QString replacementText() const;
    void setReplacementText(const QString &t);
    QString gotoText() const;
    void setGotoText(const QString &t);
    // The flags of a search from the check boxes, the direction and the scope.
    int flags() const;

    const QStringList &searchHistory() const { return m_searchHistory; }
    const QStringList &replaceHistory() const { return m_replaceHistory; }
    const QStringList &gotoHistory() const { return m_gotoHistory; }
    int helpTopic() const { return m_helpTopic; }

    // The Search and Goto sections of the workspace.
    WorkspaceSection workspaceSection();

    // AttributeSlot
    bool isOpen() const override { return isVisible(); }
    void fill(const QString &attributes) override;
    void bringToFront() override;
    int slotFlag() const { return m_slotFlag; }
    QString slotText() const { return m_slotText; }

signals:
    // F1: the help page of the current topic.
    void helpRequested(int topic);

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void build();
    void loadOptions();
    void saveOptions();
    void showPanel(QWidget *panel, const QString &caption, const QSize &size);
    void refreshHistories();
    void openModal();
    void finish();
    QsciScintilla *editor() const;
    void notFound();
    void reportReplacements(int count);

    FindHost &m_host;
    QWidget *m_current = nullptr;
    QWidget *m_findPanel = nullptr;
    QWidget *m_gotoPanel = nullptr;
    TipsPanel *m_tipsPanel = nullptr;
    QComboBox *m_find = nullptr;
    QComboBox *m_replace = nullptr;
    QComboBox *m_goto = nullptr;
    QCheckBox *m_case = nullptr;
    QCheckBox *m_whole = nullptr;
    QCheckBox *m_ask = nullptr;
    QCheckBox *m_regex = nullptr;
    QRadioButton *m_up = nullptr;
    QRadioButton *m_down = nullptr;
    QRadioButton *m_scopes[3] = {};
    QPushButton *m_next = nullptr;
    QPushButton *m_replaceOne = nullptr;
    QPushButton *m_replaceAll = nullptr;
    QStringList m_searchHistory;
    QStringList m_replaceHistory;
    QStringList m_gotoHistory;
    int m_helpTopic = HelpFind;
    int m_slotFlag = 0;
    QString m_slotText;
    bool m_closing = false;
};

} // namespace kalamo
