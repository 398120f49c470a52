#pragma once
#include "dialogs/host/hostpanel.h"

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kalamo {

// pPatterns: the file templates of the Patterns folder, with a preview;
// one of them opens as a new document.
class TemplatesPanel : public HostPanel
{
    Q_OBJECT
public:
    explicit TemplatesPanel(TfBeker &host);

    QListWidget *list() const { return m_list; }
    QPlainTextEdit *preview() const { return m_preview; }
    QCheckBox *previewSwitch() const { return m_previewOn; }

    // The list anew from the folder.
    void refresh();
    // An entry was chosen: remember its path, preview it.
    void choose();
    void deleteChosen();
    // Sets the open request and closes when the chosen file exists.
    void openChosen();
    // The template to open after the host closed (empty: none).
    QString openRequest() const { return m_openRequest; }

    void prepare() override;
    void defaultAction() override { openChosen(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPreview();

    QListWidget *m_list;
    QPlainTextEdit *m_preview;
    QCheckBox *m_previewOn;
    QPushButton *m_delete;
    QPushButton *m_open;
    QString m_chosen;
    QString m_openRequest;
};

} // namespace kalamo
