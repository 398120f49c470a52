#pragma once
#include "dialogs/wizards/wizardpages.h"
#include "dialogs/wizards/wizardpanel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace kalamo {

// pLetoltesTunder: the download list page wizard.  Page 1 the place and
// name, page 2 the files offered, page 3 the columns, order, texts and the
// return link; the page is written into the site and opened, optionally
// followed by the body dialog.
class DownloadListPanel : public WizardPanel
{
    Q_OBJECT
public:
    explicit DownloadListPanel(TfBeker &host);

    DownloadFields fields() const;
    int page() const;
    QLineEdit *nameField() const { return m_name; }
    QListWidget *fileList() const { return m_files; }
    QComboBox *sortField() const { return m_sort; }
    QCheckBox *sizeColumn() const { return m_size; }
    QCheckBox *timeColumn() const { return m_time; }
    QCheckBox *coloursAfter() const { return m_colours; }

    // Adds files (paths made relative to the site folder) not yet listed.
    void addFiles(const QStringList &files);
    void next();
    void back();
    void test();

    // The opener: empties the name, the list and "Színek testreszabása".
    void reset();
    void prepare() override;
    void defaultAction() override { next(); }
    void closed() override;

    // Called with the new document's path when the body dialog should follow.
    std::function<void()> bodyDialog;

private:
    void showPage(int page);
    void create();
    void browseFiles();
    void removeSelected();
    void openSelected();
    void browseBack();
    void refreshSortEnabled();

    QStackedWidget *m_pages;
    QLineEdit *m_name;
    QListWidget *m_files;
    QCheckBox *m_size;
    QCheckBox *m_time;
    QGroupBox *m_back;
    QLineEdit *m_backPath;
    QComboBox *m_sort;
    QCheckBox *m_ascending;
    QCheckBox *m_colours;
    QPlainTextEdit *m_before;
    QPlainTextEdit *m_after;
    QPushButton *m_backButton;
    QPushButton *m_next;
    QPushButton *m_test;
    QString m_target;
    bool m_bodyPending = false;
};

} // namespace kalamo
