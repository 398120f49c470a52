#pragma once
#include "dialogs/download/componentfetcher.h"
#include "dialogs/download/downloadlogic.h"
#include "dialogs/host/hostpanel.h"

#include <QHash>
#include <QList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace kalamo {

// pletoltesek, the download centre "Letöltőközpont": a wizard of six pages
//   0 welcome, 1 the component list, 2 nothing to offer / unreachable,
//   3 progress, 4 downloads finished, 5 installation finished.
// The list comes from the update service (option row 71); the chosen
// archives are downloaded with their signatures into a private temporary
// folder, checked against the trusted key (option row 72), unpacked into
// the program folder, and files that must wait for the next start are
// named in Data/update.___.  The rules are plain code in downloadlogic.h.
class DownloadCentrePanel : public HostPanel
{
    Q_OBJECT
public:
    enum Page { WelcomePage, ListPage, NothingPage, ProgressPage, DownloadedPage, InstalledPage };

    explicit DownloadCentrePanel(TfBeker &host);
    ~DownloadCentrePanel() override;

    // Each opening: the component kind and its name for the welcome text.
    void start(int kind, const QString &name);
    // The user chose "Újraindítás" (or OK to the restart question).
    bool restartRequested() const { return m_restart; }

    int page() const;
    bool busy() const { return m_busy; }
    void next();
    void back();
    void cancel() override;
    void defaultAction() override;
    void prepare() override;
    bool enterRunsDefault(QWidget *focus) const override;
    void closed() override;

    // For the tests and the opener.
    QListWidget *list() const { return m_list; }
    QTableWidget *grid() const { return m_grid; }
    QPlainTextEdit *details() const { return m_details; }
    QPushButton *sizeButton() const { return m_size; }
    QPushButton *allButton() const { return m_all; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *backButton() const { return m_back; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPlainTextEdit *resultBox() const { return m_result; }
    QCheckBox *scriptBox() const { return m_showScript; }
    QLabel *progressLabel() const { return m_progressLabel; }
    QLabel *nothingText() const { return m_nothing; }
    QProgressBar *progressBar() const { return m_bar; }
    QList<ComponentRow> rows() const { return m_rows; }
    qint64 total() const { return m_total; }
    QString archiveFolder() const { return m_temp ? m_temp->path() : QString(); }
    void toggleAll();
    void toggleGrid();

signals:
    // A step of the wizard finished (tests wait for it).
    void pageShown(int page);

private:
    void setPage(int p);
    void requestList();
    void listArrived(bool ok, const QString &text, const QString &error);
    void showNothing(int reason);
    void fillList();
    void updateDetails();
    QList<bool> checkedRows() const;
    void startDownload();
    void rowFinished(int row, bool ok, const QString &error, const QByteArray &signature);
    void downloadsFinished();
    void startInstall();
    void installNext();
    void finishInstall();
    void showScript(bool on);
    void dropArchives();
    void report(const QString &where, const QString &why);
    QString updateFilePath() const;

    int m_kind = 0;
    QString m_name;
    QList<ComponentRow> m_rows;
    qint64 m_total = 0;
    bool m_restart = false;
    bool m_busy = false;
    int m_afterWait = ListPage;

    ComponentFetcher *m_fetcher;
    std::unique_ptr<QTemporaryDir> m_temp;
    QHash<int, QString> m_archives;       // row -> archive in the private folder
    QHash<int, QByteArray> m_signatures;  // row -> its verified signature file
    QList<QPair<QString, QString>> m_failures; // address, reason
    QList<int> m_installQueue;
    int m_installCount = 0;
    int m_installed = 0;
    QStringList m_scriptLines;
    QString m_resultText;

    QStackedWidget *m_pages;
    QPlainTextEdit *m_welcome;
    QLineEdit *m_address;
    QListWidget *m_list;
    QTableWidget *m_grid;
    QPlainTextEdit *m_details;
    QPushButton *m_size;
    QPushButton *m_all;
    QLabel *m_nothing;
    QLabel *m_progressLabel;
    QProgressBar *m_bar;
    QProgressBar *m_meter;
    QPlainTextEdit *m_result;
    QCheckBox *m_showScript;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_cancel;
};

// Opens the centre on the host for a component kind; the restart flag, or
// nothing when the centre could not be shown.
std::optional<bool> showDownloadCentre(TfBeker &host, int kind, const QString &name, const QString &caption);

} // namespace kalamo
