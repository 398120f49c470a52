#pragma once
// The link checker: lists the links of the active document in the result
// panel and checks their targets (local files and web addresses, many at
// once), and the commands of the result rows: jump, edit, open, download,
// re-check, download every target of one tag, save the list, information;
// the download-centre opener and the event-log viewer.
#include "core/actions.h"
#include "tools/links/linklogic.h"
#include "tools/links/linknet.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QMenu;
class QTimer;

namespace kalamo {

class DocEditor;
class DocumentManager;
class EditingHub;
class ResultPanel;

const QList<ActionDef> &linkActionDefs();

// Where and how the targets of one tag are saved (the download panel).
struct DownloadChoice
{
    QString folder;
    bool domainFolder = true;
    enum OpenAfter { Nothing, FilePanel, FileManager } openAfter = FilePanel;
};

class LinkChecker : public QObject
{
    Q_OBJECT
public:
    LinkChecker(DocumentManager &docs, ActionTable &actions, EditingHub &editing, ResultPanel &panel,
                QObject *parent = nullptr);

    void connectActions();

    // mi_linkcontrol (asks for the settings) and mi_controllall (mode 2 with
    // the last settings, without asking).
    void run(bool withoutPanel);
    bool running() const { return m_running; }
    // Stops the run (and every download) at once.
    void abort();
    const LinkCheckSettings &settings() const { return m_settings; }
    void setSettings(const LinkCheckSettings &s) { m_settings = s; }
    // The page size sum of the last run (targets of every tag but "A").
    qint64 pageSizeSum() const;
    // The folder relative local targets are taken in (the checked document's).
    QString previewFolder() const { return m_folder; }
    LinkNet &net() { return m_net; }

    // Row commands (the current row of the panel).
    void jump();
    void edit();
    void openTarget();
    void downloadOne();
    void recheckOne();
    void downloadAll(const QString &tag);
    void saveList();
    void showInfo();
    void copyValue();
    // mi_showlog: the event log as a text document.
    void showLog();
    // mi_update: the download centre for every component.
    void openDownloadCentre(int kind, const QString &name);

    // The link panel: fills the settings; false when cancelled.  Unset:
    // "A művelet nem sikerült!".
    std::function<bool(LinkCheckSettings &)> askSettings;
    // The download panel with its default folder; false when not confirmed.
    std::function<bool(DownloadChoice &)> askDownload;
    // The download-time table for a page of so many bytes.
    std::function<void(qint64)> showDownloadTime;
    // A web address in a browser tab.
    std::function<void(const QString &)> openAddress;
    // A folder in the file panel or the file manager.
    std::function<void(const QString &, DownloadChoice::OpenAfter)> showFolder;
    // The download centre (kind, component name, caption); returns true when
    // it reported a program update.  Unset: the centre is not available.
    std::function<std::optional<bool>(int, const QString &, const QString &)> downloadCentre;
    // Ends the program through its normal exit and starts it again.
    std::function<void()> restartProgram;

    // The submenu of tag kinds (miall) and the grid's menu (bcKijelzo).
    QMenu *tagMenu() const { return m_tagMenu; }
    QMenu *rowMenu() const { return m_rowMenu; }

signals:
    // A run finished (aborted or not).
    void runFinished();
    // A single re-check or a download of all targets finished.
    void rowChecked(int row);
    void downloadsFinished(const QStringList &failures);

private:
    struct Pending
    {
        int index = -1;  // entry (run) or row (re-check)
        bool recheck = false;
    };
    void startRun(const LinkCheckSettings &s);
    void startCheck(int index, const QString &target, bool recheck, LinkFailure skipped = LinkFailure::None);
    void checked(int index, bool recheck, bool exists, qint64 size, const QString &note = QString());
    // Adds the rows whose results are in (in document order) to the grid,
    // at most every kFlushMs while results arrive.
    void flush();
    void scheduleFlush();
    void addReadyRows();
    void finishRun();
    void netFinished(int id, const NetResult &r);
    void rowMenuAt(int row, const QPoint &globalPos);
    void rowClicked(int row);
    void rowActivated(int row);
    bool isFinalRow(int row) const;
    int dataRowCount() const;
    QUrl webUrl(const QString &address) const;
    void setBusy(bool busy);

    DocumentManager &m_docs;
    ActionTable &m_actions;
    EditingHub &m_editing;
    ResultPanel &m_panel;
    LinkNet m_net;
    LinkCheckSettings m_settings;
    QPointer<DocEditor> m_doc;
    QString m_folder;
    bool m_running = false;
    int m_mode = 0;
    // The run: the listed entries, their results as they arrive, how many
    // were added to the grid in document order.
    QList<LinkEntry> m_entries;
    QList<int> m_results;       // -1 pending, else the colour
    QList<qint64> m_entrySizes;
    QList<QString> m_notes;
    QTimer *m_flushTimer = nullptr;
    int m_added = 0;
    int m_done = 0;
    QList<qint64> m_rowSizes;   // per grid row
    QHash<int, Pending> m_pending;
    // Downloads of one tag kind.
    QHash<int, QString> m_downloads; // id -> address
    QStringList m_downloadFailures;
    DownloadChoice m_downloadChoice;
    QMenu *m_tagMenu = nullptr;
    QMenu *m_rowMenu = nullptr;
    QMenu *m_inspectorMenu = nullptr;
};

} // namespace kalamo
