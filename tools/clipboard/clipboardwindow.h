#pragma once
// The clipboard manager: a small window that stays on top without taking the
// focus, showing what the clipboard holds now and the history of the texts
// copied while the program runs (recorded while the window is hidden too).
// Its rows go back onto the clipboard, into the active document, or into new
// documents.  The window's place, the limit and the switches go into the
// workspace's ClipBoard section.
#include "core/clipboardhistory.h"
#include "core/helptopics.h"
#include "core/workspace.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;

namespace kalamo {

class DocumentManager;
class EditingHub;

class ClipboardWindow : public QWidget
{
    Q_OBJECT
public:
    ClipboardWindow(DocumentManager &docs, EditingHub &editing, const QString &caption, QWidget *owner);

    ClipboardHistory &history() { return m_history; }
    // "A szöveges előzmények tárolása".
    bool recording() const;
    void setRecording(bool on);
    bool autoHide() const;
    // The clipboard changed: a text is recorded (when recording is on), a
    // secret one never; the shown content follows when the window is visible.
    void clipboardChanged();
    // Shows what the clipboard holds now.
    void readCurrent();
    // The history's shown rows follow the model.
    void refreshRows();
    // Sets the limit and the count entry's caption; the history is cut to it.
    void setLimit(int limit);

    // The row commands on the current row.
    void insertRow();
    void copyRow();
    void saveRow();
    void saveAll();
    void clearHistory();

    // The workspace section of the window.
    WorkspaceSection workspaceSection();
    // The help topic of the window (the number its F1 asks for).
    static constexpr int kHelpTopic = HelpClipboard;

signals:
    // F1 in the window.
    void helpRequested(int topic);

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString currentRow() const;
    void done();

    DocumentManager &m_docs;
    EditingHub &m_editing;
    ClipboardHistory m_history;
    QLabel *m_actualLabel = nullptr;
    QPlainTextEdit *m_actual = nullptr;
    QListWidget *m_rows = nullptr;
    QStackedWidget *m_pages = nullptr;
    QCheckBox *m_historyOpen = nullptr;
    QCheckBox *m_recording = nullptr;
    QCheckBox *m_shield = nullptr;
    QAction *m_count = nullptr;
    QAction *m_autoHide = nullptr;
};

} // namespace kalamo
