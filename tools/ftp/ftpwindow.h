#pragma once
// The FTP window (TfrmFTP): the local folder on the left, the server's
// current folder on the right, and between them upload and download batches,
// deletion and new folders in the manner of a two-pane file commander
// (Insert marks, F5 transfers, F7 makes a folder, F8 deletes, Backspace goes
// one level up).  The protocol work is FtpClient's, on its own thread; the
// batches are TransferBatch.  Nothing of the connection is stored; the
// password lives in its field until the next disconnect.
#include "tools/ftp/ftpbatch.h"
#include "core/helptopics.h"
#include "tools/ftp/ftpclient.h"
#include "tools/ftp/ftplisting.h"
#include "tools/ftp/ftpprogress.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalamo {

class DocumentManager;

class FtpWindow : public QDialog
{
    Q_OBJECT
public:
    FtpWindow(DocumentManager &docs, QWidget *parent = nullptr);
    ~FtpWindow() override;

    static constexpr int kHelpTopic = HelpFtp;
    // The server address offered at the first start.
    static QString defaultServer();

    // Start-up fills these from the old settings record or the defaults.
    void setServer(const QString &address, const QString &user);
    // Connect / disconnect (the connect button).
    void connectClicked();
    // Disconnects without questions (the main window's closing).
    void disconnectQuietly();
    bool connected() const { return m_client->connected(); }
    FtpClient &client() { return *m_client; }

    // The panes; the commands act on the one whose list had the focus last.
    void setLocalFolder(const QString &folder);
    QString localFolder() const { return m_localFolder; }
    QString remoteFolder() const { return m_remoteFolder; }
    void changeRemoteFolder(const QString &folder);
    void localUp();
    void remoteUp();
    void refreshLocal();
    QTreeWidget *localList() const { return m_localList; }
    QTreeWidget *remoteList() const { return m_remoteList; }
    const QList<RemoteEntry> &remoteEntries() const { return m_entries; }
    // Marks rows by name (tests and keyboard alike use the selection as the marks).
    void markRows(QTreeWidget *list, const QStringList &names);
    void setActivePane(QTreeWidget *list) { m_activeList = list; }

    // F5, F7, F8.
    void transfer();
    void newFolder();
    void deleteMarked();
    void showTips();

    bool batchRunning() const { return m_batch.running() || m_transferRunning; }
    bool busy() const { return m_client->busy() || batchRunning(); }
    QString statusText() const;
    QString sessionLog() const;

signals:
    void helpRequested(int topic);
    // A batch ended: its report (empty when nothing failed).
    void batchEnded(const QString &report);

protected:
    void showEvent(QShowEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    bool event(QEvent *e) override;

private:
    void build();
    void clientDone(const FtpClient::Result &r);
    void setConnectedLook();
    void fillRemote(const QByteArray &raw);
    void runStep(const TransferBatch::Step &s);
    void endBatch();
    void setPanelMode(bool on);
    void setSingleText(const QString &text);
    QStringList markedNames(QTreeWidget *list) const;
    QList<RemoteEntry> markedEntries() const;
    void keepOnScreen();

    DocumentManager &m_docs;
    FtpClient *m_client = nullptr;
    TransferBatch m_batch;
    TransferMeter m_meter;
    QList<RemoteEntry> m_entries;
    QString m_localFolder;
    QString m_remoteFolder = QStringLiteral("/");
    QString m_pendingFolder;
    bool m_connecting = false;
    bool m_transferRunning = false;
    bool m_transferUpload = false;
    bool m_refreshLocalAfter = false;
    QString m_transferName;
    QString m_endText;
    int m_deletesLeft = 0;
    QStringList m_deleteFailures;
    QTreeWidget *m_activeList = nullptr;

    QLineEdit *m_address = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_time = nullptr;
    QPushButton *m_connect = nullptr;
    QComboBox *m_drives = nullptr;
    QLineEdit *m_localPath = nullptr;
    QTreeView *m_dirTree = nullptr;
    QFileSystemModel *m_dirModel = nullptr;
    QTreeWidget *m_localList = nullptr;
    QLineEdit *m_remotePath = nullptr;
    QTreeWidget *m_remoteList = nullptr;
    QSplitter *m_split = nullptr;
    QPlainTextEdit *m_log = nullptr;
    QPushButton *m_transfer = nullptr;
    QPushButton *m_newDir = nullptr;
    QPushButton *m_delete = nullptr;
    QStatusBar *m_status = nullptr;
    QProgressBar *m_gauge = nullptr;
    QLabel *m_panels[3] = {};
    bool m_panelMode = false;
};

} // namespace kalamo
