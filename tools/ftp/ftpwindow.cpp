/*
 * The FTP dialog: a local pane (volumes, folder tree, file list) and a remote pane filled from the
 * server's listing, above a session log and a status bar. Each server operation is queued on
 * FtpClient, and every result comes back through clientDone, which acts according to the
 * operation. A transfer runs as a TransferBatch: runStep carries out each step the batch gives,
 * and a finished upload or download feeds the batch its result and asks it for the next step.
 * Shared flags tie the steps together: m_connecting spans from connecting to the first listing,
 * m_transferRunning spans from starting a transfer to its done(), and m_deletesLeft counts the
 * queued deletes until the refreshing listing.
 */
#include "tools/ftp/ftpwindow.h"

#include "core/documentmanager.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "platform/programdir.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStorageInfo>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalamo {

namespace {

// Captions of the transfer button. transfer() switches it to the abort caption when a batch
// starts, and endBatch() switches it back.
const char *const kIdleCaption = "Feltöltés / Letöltés (F5)";
const char *const kAbortCaption = "Megszakít (F5)";
const char *const kNewDirFailed = "Nem sikerült létrehoznom a megadott könyvtárat!";

// The interface texts contain accented letters, so these literals are read as UTF-8.
QString u(const char *t)
{
    return QString::fromUtf8(t);
}

// In MultiSelection mode a click toggles a row's mark. The key filter moves the current row with
// NoUpdate, so moving never marks rows.
QTreeWidget *makeList(const char *name)
{
    auto *list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels({QStringLiteral("Név"), QStringLiteral("Méret"), QStringLiteral("Módosítva")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setStretchLastSection(false);
    list->header()->resizeSection(1, 90);
    list->header()->resizeSection(2, 130);
    return list;
}

QLineEdit *field(const char *name, const QString &hint)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setStatusTip(hint);
    return e;
}

} // namespace

QString FtpWindow::defaultServer()
{
    // No made-up host: the field starts empty until the user names a server.
    return QString();
}

// The window owns the client, so the client is destroyed with the window.
FtpWindow::FtpWindow(DocumentManager &docs, QWidget *parent)
    : QDialog(parent)
    , m_docs(docs)
{
    setObjectName(QStringLiteral("frmFTP"));
    setWindowTitle(QStringLiteral("Állományok feltöltése webkiszolgálóra FTP kapcsolattal"));
    setWindowModality(Qt::ApplicationModal);
    m_client = new FtpClient(this);
    // The question returns true only when the user answers Yes; any other answer rejects the
    // unknown key.
    m_client->hostKeyQuestion = [](const QString &host, const QString &fingerprint) {
        return MsgBox::question(u("A kiszolgáló (%1) SSH-kulcsát még nem ismerem:\r\n%2\r\n\r\n"
                                  "Csak akkor fogadd el, ha a kiszolgáló üzemeltetője ugyanezt az "
                                  "ujjlenyomatot adta meg. Elfogadod és megjegyzem?")
                                    .arg(host, fingerprint))
            == MsgBox::Yes;
    };
    connect(m_client, &FtpClient::done, this, &FtpWindow::clientDone);
    // Every line goes to the log. Lines beginning with "< " are also shown, without that prefix,
    // in the status bar while the transfer panels are hidden.
    connect(m_client, &FtpClient::logLine, this, [this](const QString &line) {
        m_log->appendPlainText(line);
        if (!m_panelMode && line.startsWith(QLatin1String("< ")))
            setSingleText(line.mid(2));
    });
    // A new transfer restarts the meter, resets the gauge and names the file in the third panel;
    // m_transferName has been set by runStep before the transfer was queued.
    connect(m_client, &FtpClient::transferBegins, this, [this](bool upload, qint64 total) {
        m_transferRunning = true;
        m_transferUpload = upload;
        m_meter.begin(total, QDateTime::currentMSecsSinceEpoch());
        m_gauge->setValue(0);
        m_panels[2]->setText(m_transferName
                             + (upload ? QStringLiteral(" feltöltése folyamatban...")
                                       : QStringLiteral(" letöltése folyamatban...")));
    });
    connect(m_client, &FtpClient::progress, this, [this](qint64 done, qint64 total) {
        // If a total arrives that differs from the one announced, the meter restarts with it, so
        // the speed and remaining time are measured against the new total.
        if (total > 0 && total != m_meter.total()) {
            const qint64 start = QDateTime::currentMSecsSinceEpoch();
            m_meter.begin(total, start);
        }
        m_meter.update(done, QDateTime::currentMSecsSinceEpoch());
        // The gauge runs from 0 to 1000 so that progress shows in tenths of a percent. Example:
        // 250 of 1000 bytes sets 250; the value never exceeds 1000.
        m_gauge->setValue(m_meter.total() > 0 ? int(qMin<qint64>(1000, done * 1000 / m_meter.total())) : 0);
        m_panels[0]->setText(m_meter.speedLine(m_transferUpload));
        m_panels[1]->setText(m_meter.remainingLine());
    });
    build();
    setConnectedLook();
}

FtpWindow::~FtpWindow() = default;

void FtpWindow::build()
{
    auto *top = new QGridLayout;
    m_address = field("edit_ftpaddress", u("A kiszolgáló címe (név:port is lehet; sftp:// előtaggal SSH-n át)"));
    m_user = field("edit_ftpusername", u("Felhasználónév"));
    m_password = field("edit_ftppassword", u("Jelszó (a program nem tárolja)"));
    m_password->setEchoMode(QLineEdit::Password);
    m_time = field("edit_ftptime", u("Próbálkozási idő ezredmásodpercben"));
    m_time->setText(QStringLiteral("5000"));
    m_connect = new QPushButton(QStringLiteral("Kapcsolódás"));
    m_connect->setObjectName(QStringLiteral("button_ftpconnect"));
    auto *tip = new QPushButton(QStringLiteral("!"));
    tip->setObjectName(QStringLiteral("buttontip"));
    tip->setToolTip(QStringLiteral("Tipp"));
    tip->setStatusTip(QStringLiteral("Tipp"));
    tip->setFixedWidth(40);
    top->addWidget(new QLabel(QStringLiteral("FTP kiszolgáló:")), 0, 0);
    top->addWidget(m_address, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Felhasználónév: ")), 0, 2);
    top->addWidget(m_user, 0, 3);
    top->addWidget(m_connect, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("Jelszó: ")), 1, 0);
    top->addWidget(m_password, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Próbálkozási idő:")), 1, 2);
    top->addWidget(m_time, 1, 3);
    top->addWidget(tip, 1, 4, Qt::AlignLeft);
    // Enter in any login field acts like the connect button, which is why no button may be the
    // default button.
    for (QLineEdit *e : {m_address, m_user, m_password, m_time})
        connect(e, &QLineEdit::returnPressed, this, &FtpWindow::connectClicked);
    connect(m_connect, &QPushButton::clicked, this, &FtpWindow::connectClicked);
    connect(tip, &QPushButton::clicked, this, &FtpWindow::showTips);

    // The local pane.
    auto *local = new QWidget;
    local->setObjectName(QStringLiteral("pLocal"));
    auto *lv = new QVBoxLayout(local);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *lh = new QHBoxLayout;
    m_drives = new QComboBox;
    m_drives->setObjectName(QStringLiteral("list_ftplocaldrives"));
    m_drives->setStatusTip(u("Csatolt kötetek"));
    // Pseudo file systems under /proc and /sys are left out; the home folder is always added last.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady() && !v.rootPath().startsWith(QLatin1String("/proc"))
            && !v.rootPath().startsWith(QLatin1String("/sys")))
            m_drives->addItem(v.rootPath());
    }
    m_drives->addItem(QDir::homePath());
    m_drives->setMaximumWidth(160);
    connect(m_drives, &QComboBox::activated, this, [this](int i) { setLocalFolder(m_drives->itemText(i)); });
    m_localPath = new QLineEdit;
    m_localPath->setObjectName(QStringLiteral("edit_ftplocalcurrent"));
    m_localPath->setAccessibleName(u("Helyi mappa"));
    m_localPath->setStatusTip(u("Helyi mappa (írd be az útvonalat, majd nyomj Entert)"));
    // A folder typed here is followed; anything else puts the current one back.
    connect(m_localPath, &QLineEdit::returnPressed, this, [this] {
        const QString typed = QDir::fromNativeSeparators(m_localPath->text().trimmed());
        // A leading "~" is expanded, so "~/docs" becomes the home folder followed by "/docs".
        const QString path = typed.startsWith(QLatin1String("~/")) || typed == QLatin1String("~")
                                 ? QDir::homePath() + typed.mid(1)
                                 : typed;
        if (QFileInfo(path).isDir()) {
            setLocalFolder(path);
            return;
        }
        setSingleText(u("Nincs ilyen mappa: ") + typed);
        m_localPath->setText(m_localFolder);
    });
    auto *up1 = new QPushButton(QStringLiteral(".."));
    up1->setObjectName(QStringLiteral("button_ftpup1"));
    up1->setFixedWidth(40);
    up1->setFocusPolicy(Qt::NoFocus);
    up1->setStatusTip(u("Egy szinttel feljebb"));
    connect(up1, &QPushButton::clicked, this, &FtpWindow::localUp);
    lh->addWidget(m_drives);
    lh->addWidget(m_localPath, 1);
    lh->addWidget(up1);
    lv->addLayout(lh);
    m_dirModel = new QFileSystemModel(this);
    // The tree shows folders only; the files of the chosen folder appear in m_localList.
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_dirModel->setRootPath(QStringLiteral("/"));
    m_dirTree = new QTreeView;
    m_dirTree->setObjectName(QStringLiteral("dir"));
    m_dirTree->setModel(m_dirModel);
    for (int c = 1; c < m_dirModel->columnCount(); ++c)
        m_dirTree->hideColumn(c);
    m_dirTree->setHeaderHidden(true);
    m_dirTree->setMinimumHeight(50);
    // Both activation and a single click open the folder, so keyboard and mouse act alike.
    connect(m_dirTree, &QTreeView::activated, this,
            [this](const QModelIndex &i) { setLocalFolder(m_dirModel->filePath(i)); });
    connect(m_dirTree, &QTreeView::clicked, this,
            [this](const QModelIndex &i) { setLocalFolder(m_dirModel->filePath(i)); });
    m_localList = makeList("list_ftplocalfiles");
    auto *localSplit = new QSplitter(Qt::Vertical);
    localSplit->addWidget(m_dirTree);
    localSplit->addWidget(m_localList);
    localSplit->setStretchFactor(1, 2);
    lv->addWidget(localSplit, 1);

    // The remote pane.
    auto *remote = new QWidget;
    remote->setObjectName(QStringLiteral("pFTP"));
    auto *rv = new QVBoxLayout(remote);
    rv->setContentsMargins(0, 0, 0, 0);
    auto *rh = new QHBoxLayout;
    m_remotePath = new QLineEdit(QStringLiteral("/"));
    m_remotePath->setObjectName(QStringLiteral("edit_ftpcurrent"));
    m_remotePath->setReadOnly(true);
    auto *up2 = new QPushButton(QStringLiteral(".."));
    up2->setObjectName(QStringLiteral("button_ftpup2"));
    up2->setFixedWidth(40);
    up2->setFocusPolicy(Qt::NoFocus);
    up2->setStatusTip(u("Egy szinttel feljebb a kiszolgálón"));
    connect(up2, &QPushButton::clicked, this, &FtpWindow::remoteUp);
    rh->addWidget(m_remotePath, 1);
    rh->addWidget(up2);
    rv->addLayout(rh);
    m_remoteList = makeList("list_ftpfiles");
    connect(m_remoteList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // The rows are created in the order of m_entries, so a row number indexes its entry.
        // Folders open only outside a batch.
        const int row = m_remoteList->indexOfTopLevelItem(item);
        if (row >= 0 && row < m_entries.size() && m_entries[row].folder && !batchRunning())
            changeRemoteFolder(remoteChild(m_remoteFolder, m_entries[row].name));
    });
    rv->addWidget(m_remoteList, 1);
    // The filter sets the active list on focus and handles the keys that the lists would otherwise
    // use for their own purposes.
    for (QTreeWidget *list : {m_localList, m_remoteList})
        list->installEventFilter(this);

    m_split = new QSplitter(Qt::Horizontal);
    m_split->addWidget(local);
    m_split->addWidget(remote);

    m_log = new QPlainTextEdit;
    m_log->setObjectName(QStringLiteral("memo_ftplog"));
    m_log->setReadOnly(true);
    // The log keeps at most 1000 lines; the oldest ones drop off.
    m_log->setMaximumBlockCount(1000);
    m_log->setStatusTip(u("A kapcsolat naplója (a jelszó nélkül)"));
    auto *middle = new QSplitter(Qt::Vertical);
    middle->addWidget(m_split);
    middle->addWidget(m_log);
    middle->setStretchFactor(0, 4);
    middle->setStretchFactor(1, 1);

    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("pFTPalso"));
    auto *bh = new QHBoxLayout(bottom);
    bh->setContentsMargins(0, 0, 0, 0);
    m_transfer = new QPushButton(u(kIdleCaption));
    m_transfer->setObjectName(QStringLiteral("button_ftpupdownload"));
    m_newDir = new QPushButton(QStringLiteral("Új könyvtár (F7)"));
    m_newDir->setObjectName(QStringLiteral("button_ftpnewdir"));
    m_delete = new QPushButton(QStringLiteral("Törlés (F8)"));
    m_delete->setObjectName(QStringLiteral("button_ftpdellocalfile"));
    for (QPushButton *b : {m_transfer, m_newDir, m_delete}) {
        // The buttons leave the focus on the list they act on.
        b->setFocusPolicy(Qt::NoFocus);
        bh->addWidget(b);
    }
    m_transfer->setStatusTip(u("A kijelölt állományok feltöltése vagy letöltése"));
    m_newDir->setStatusTip(u("Új könyvtár létrehozása az aktív oldalon"));
    m_delete->setStatusTip(u("A kijelölt elemek törlése az aktív oldalon"));
    connect(m_transfer, &QPushButton::clicked, this, &FtpWindow::transfer);
    connect(m_newDir, &QPushButton::clicked, this, &FtpWindow::newFolder);
    connect(m_delete, &QPushButton::clicked, this, &FtpWindow::deleteMarked);

    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setSizeGripEnabled(true);
    m_gauge = new QProgressBar;
    m_gauge->setObjectName(QStringLiteral("Folyamatjelzo"));
    m_gauge->setRange(0, 1000);
    m_gauge->setTextVisible(false);
    m_gauge->setMaximumWidth(140);
    m_status->addWidget(m_gauge);
    // The panels are the speed, the remaining time and the file or result text; only the third one
    // stretches.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel;
        m_status->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    m_panels[0]->setMinimumWidth(150);
    m_panels[1]->setMinimumWidth(150);
    // The window starts in single-text mode: gauge and panels hidden, status tips and messages
    // shown.
    setPanelMode(false);

    auto *all = new QVBoxLayout(this);
    all->setContentsMargins(6, 6, 6, 0);
    all->addLayout(top);
    all->addWidget(middle, 1);
    all->addWidget(bottom);
    all->addWidget(m_status);
    // Enter belongs to the fields and the lists, not to a default button.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    resize(820, 560);
    // Until a list takes the focus, actions are applied to the local side.
    m_activeList = m_localList;
}

void FtpWindow::setServer(const QString &address, const QString &user)
{
    m_address->setText(address);
    m_user->setText(user);
}

QString FtpWindow::statusText() const
{
    // In panel mode the third panel holds the status; otherwise the status bar message does.
    return m_panelMode ? m_panels[2]->text() : m_status->currentMessage();
}

QString FtpWindow::sessionLog() const
{
    return m_log->toPlainText();
}

void FtpWindow::setSingleText(const QString &text)
{
    m_status->showMessage(text);
}

void FtpWindow::setPanelMode(bool on)
{
    m_panelMode = on;
    m_gauge->setVisible(on);
    for (QLabel *l : m_panels) {
        l->setVisible(on);
        // Switching mode in either direction empties the panels.
        l->clear();
    }
    if (on)
        m_status->clearMessage();
}

// ---------------------------------------------------------------------------
// Connecting

void FtpWindow::connectClicked()
{
    // The empty-field check applies only while the window is active; the timeout and address
    // checks are always made.
    if (!m_client->connected()) {
        if (isActiveWindow()) {
            if (m_address->text().trimmed().isEmpty() || m_user->text().isEmpty() || m_password->text().isEmpty()) {
                MsgBox::info(u("Add meg az összes belépési paramétert!"));
                return;
            }
        }
        bool ok = false;
        // "abc", "0" and negative values are rejected before any connection is attempted.
        const int ms = m_time->text().trimmed().toInt(&ok);
        if (!ok || ms <= 0) {
            MsgBox::info(u("A megadott próbálkozási idő értéke érvénytelen!\r\nKérem javítani!"));
            m_time->setFocus();
            return;
        }
        if (!parseFtpAddress(m_address->text()).valid) {
            MsgBox::info(u("A megadott kiszolgálócím érvénytelen!\r\nKérem javítani!"));
            m_address->setFocus();
            return;
        }
        m_connect->setEnabled(false);
        m_connect->setText(QStringLiteral("Kapcsolódás"));
        FtpSite site;
        site.address = m_address->text().trimmed();
        site.user = m_user->text();
        site.password = m_password->text();
        site.timeoutMs = ms;
        site.caFile = Settings::instance().options().OKS(OptFtpCaFile);
        // The known-hosts file is kept under the program's Data folder, which is created before
        // connecting so the file can be written.
        site.knownHostsFile = ProgramDir::file(QStringLiteral("Data/known_hosts"));
        QDir().mkpath(ProgramDir::file(QStringLiteral("Data")));
        // The connect sequence ends only with the first listing; clientDone uses this flag to tell
        // that listing from later ones.
        m_connecting = true;
        setSingleText(u("Kapcsolódás: ") + site.address);
        m_client->connectTo(site);
        return;
    }
    disconnectQuietly();
}

void FtpWindow::disconnectQuietly()
{
    // The batch and the running transfer are stopped before the session ends.
    if (m_batch.running() || m_transferRunning) {
        m_batch.abort();
        m_client->abort();
    }
    m_client->disconnectFrom();
    m_connecting = false;
    m_remoteFolder = QStringLiteral("/");
    m_remotePath->setText(m_remoteFolder);
    m_entries.clear();
    m_remoteList->clear();
    // The batch state is checked again here because endBatch restores the caption and the panels
    // and ends a batch that is still marked as running.
    if (m_batch.running() || m_transferRunning) {
        m_transferRunning = false;
        endBatch();
    }
    setConnectedLook();
}

void FtpWindow::setConnectedLook()
{
    // Runs after every state change; leaving the connected state also clears the password field,
    // so a new connection needs it typed again.
    const bool on = m_client->connected();
    m_connect->setEnabled(true);
    m_remoteList->setEnabled(on);
    for (QPushButton *b : {m_transfer, m_newDir, m_delete})
        b->setEnabled(on);
    m_connect->setText(on ? QStringLiteral("Szétkapcsolás") : QStringLiteral("Kapcsolódás"));
    if (!on)
        m_password->clear();
}

void FtpWindow::changeRemoteFolder(const QString &folder)
{
    if (!m_client->connected())
        return;
    // m_remoteFolder changes only when the listing succeeds, so a failed listing leaves the window
    // in the old folder.
    m_pendingFolder = folder;
    m_client->list(folder);
}

void FtpWindow::remoteUp()
{
    if (m_client->connected() && !batchRunning())
        changeRemoteFolder(remoteParent(m_remoteFolder));
}

void FtpWindow::fillRemote(const QByteArray &raw)
{
    m_entries = parseListing(raw);
    m_remoteList->clear();
    for (const RemoteEntry &e : m_entries) {
        auto *item = new QTreeWidgetItem(m_remoteList);
        // Folders are displayed as "<name>", which is why markRows and markedNames take names from
        // m_entries instead of the row text. An unknown size (-1) shows as blank.
        item->setText(0, e.folder ? QLatin1Char('<') + e.name + QLatin1Char('>') : e.name);
        item->setText(1, e.size >= 0 ? QString::number(e.size) : QString());
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, e.modified.isValid() ? e.modified.toString(QStringLiteral("yyyy/MM/dd hh:mm")) : QString());
    }
    if (m_remoteList->topLevelItemCount() > 0)
        m_remoteList->setCurrentItem(m_remoteList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void FtpWindow::clientDone(const FtpClient::Result &r)
{
    switch (r.op) {
    case FtpClient::Op::Connect:
        if (!r.ok) {
            // The fields stay as they were for another try.
            m_connecting = false;
            m_connect->setEnabled(true);
            setSingleText(r.error);
            MsgBox::error(r.error);
            return;
        }
        // The folder the server gave at login, unless another was asked for.
        changeRemoteFolder(m_remotePath->text() == QLatin1String("/") ? m_client->entryPath() : m_remotePath->text());
        return;
    case FtpClient::Op::List:
        if (r.ok) {
            m_remoteFolder = r.path;
            m_remotePath->setText(r.path);
            fillRemote(r.data);
        }
        // The batch's closing text is shown again after the listing, so it replaces whatever text
        // the listing put in the status bar.
        if (!m_endText.isEmpty()) {
            setSingleText(m_endText);
            m_endText.clear();
        }
        // When the first listing after connecting fails, the whole connection is dropped;
        // otherwise the remote list takes the focus.
        if (m_connecting) {
            m_connecting = false;
            if (!r.ok) {
                m_client->disconnectFrom();
                m_connect->setEnabled(true);
                MsgBox::error(r.error);
                return;
            }
            setConnectedLook();
            m_remoteList->setFocus();
            m_activeList = m_remoteList;
            return;
        }
        // When the refreshing listing after a delete fails, only its error is shown, and the
        // collected delete failures are dropped.
        if (!r.ok && !m_deleteFailures.isEmpty() && m_deletesLeft == 0)
            m_deleteFailures.clear();
        if (!r.ok)
            MsgBox::error(r.error);
        if (!m_deleteFailures.isEmpty()) {
            const QString text = u("A következő elemek törlése nem sikerült:\r\n") + m_deleteFailures.join(QStringLiteral("\r\n"));
            m_deleteFailures.clear();
            MsgBox::warning(text);
        }
        return;
    case FtpClient::Op::Upload:
    case FtpClient::Op::Download:
        // The result goes into the batch, and the next step starts at once; a Done step ends the
        // batch.
        m_transferRunning = false;
        m_meter.update(m_meter.done(), QDateTime::currentMSecsSinceEpoch());
        m_panels[2]->setText(r.ok ? u("Művelet kész!") : r.error);
        m_panels[0]->clear();
        m_panels[1]->clear();
        m_gauge->setValue(0);
        m_batch.finished(r.ok, r.error);
        runStep(m_batch.next());
        return;
    case FtpClient::Op::Delete:
    case FtpClient::Op::RemoveDir:
        // Each queued delete counts down, and the last one, failed or not, triggers the listing
        // that shows the collected failures.
        --m_deletesLeft;
        if (!r.ok)
            m_deleteFailures << r.path + QStringLiteral(": ") + r.error;
        if (m_deletesLeft <= 0)
            changeRemoteFolder(m_remoteFolder);
        return;
    case FtpClient::Op::MakeDir:
        if (!r.ok)
            MsgBox::error(u(kNewDirFailed) + QStringLiteral("\r\n") + r.error);
        // The folder is listed again whether or not it was created.
        changeRemoteFolder(m_remoteFolder);
        return;
    }
}

// ---------------------------------------------------------------------------
// The local pane

void FtpWindow::setLocalFolder(const QString &folder)
{
    const QFileInfo fi(folder);
    if (!fi.isDir())
        return;
    // Relative paths and ".." parts are resolved, so the path field and the tree always show one
    // clean absolute path.
    m_localFolder = QDir::cleanPath(fi.absoluteFilePath());
    m_localPath->setText(m_localFolder);
    m_localPath->setCursorPosition(m_localFolder.size());
    const QModelIndex index = m_dirModel->index(m_localFolder);
    if (index.isValid()) {
        m_dirTree->setCurrentIndex(index);
        m_dirTree->scrollTo(index);
    }
    refreshLocal();
}

void FtpWindow::refreshLocal()
{
    // Marks are remembered by name and restored after rereading, so files that still exist stay
    // marked.
    const QStringList keep = markedNames(m_localList);
    m_localList->clear();
    const QFileInfoList files = QDir(m_localFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : files) {
        auto *item = new QTreeWidgetItem(m_localList);
        item->setText(0, f.fileName());
        item->setText(1, QString::number(f.size()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, f.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm")));
    }
    markRows(m_localList, keep);
    if (m_localList->topLevelItemCount() > 0 && !m_localList->currentItem())
        m_localList->setCurrentItem(m_localList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void FtpWindow::localUp()
{
    // Example: "/a/b" moves to "/a"; at "/" nothing happens.
    if (m_localFolder.isEmpty() || m_localFolder == QLatin1String("/"))
        return;
    setLocalFolder(QFileInfo(m_localFolder).absolutePath());
}

void FtpWindow::markRows(QTreeWidget *list, const QStringList &names)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        // Remote rows are matched by entry name; local rows by their displayed name, which is the
        // file name.
        const QString name = list == m_remoteList && i < m_entries.size() ? m_entries[i].name : item->text(0);
        item->setSelected(names.contains(name));
    }
}

QStringList FtpWindow::markedNames(QTreeWidget *list) const
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->isSelected())
            out << (list == m_remoteList && i < m_entries.size() ? m_entries[i].name : list->topLevelItem(i)->text(0));
    }
    return out;
}

QList<RemoteEntry> FtpWindow::markedEntries() const
{
    QList<RemoteEntry> out;
    // Both counts bound the loop, so rows without a matching entry are never read.
    for (int i = 0; i < m_remoteList->topLevelItemCount() && i < m_entries.size(); ++i) {
        if (m_remoteList->topLevelItem(i)->isSelected())
            out << m_entries[i];
    }
    return out;
}

// ---------------------------------------------------------------------------
// Transfers

void FtpWindow::transfer()
{
    if (!m_client->connected()) {
        MsgBox::info(u("Nem vagy csatlokozva FTP szerverhez!\r\nAdd meg fent a belépési adatokat, majd kattints a "
                       "\"Kapcsolódás\" gombra!"));
        m_address->setFocus();
        return;
    }
    // A second press while a batch runs aborts it. If no transfer is in flight, the batch ends
    // here; otherwise it ends when the transfer's done() arrives.
    if (batchRunning()) {
        // The second press: the running transfer stops, the rest is skipped.
        m_batch.abort();
        m_client->abort();
        if (!m_transferRunning)
            endBatch();
        return;
    }
    QTreeWidget *list = m_activeList;
    if (list != m_localList && list != m_remoteList)
        return;
    // On the remote side a highlighted folder, or no highlighted row, stops the transfer, even
    // when other rows are marked.
    if (list == m_remoteList) {
        const int row = m_remoteList->indexOfTopLevelItem(m_remoteList->currentItem());
        if (row < 0 || row >= m_entries.size() || m_entries[row].folder)
            return;
    }
    QList<BatchItem> items;
    BatchDirection direction = BatchDirection::Upload;
    // The marked rows, or the highlighted one when nothing is marked.
    const int current = list->indexOfTopLevelItem(list->currentItem());
    if (list == m_localList) {
        QStringList names = markedNames(m_localList);
        if (names.isEmpty() && current >= 0)
            names << m_localList->topLevelItem(current)->text(0);
        for (const QString &name : names)
            items << BatchItem{name, false, QFileInfo(QDir(m_localFolder).filePath(name)).size()};
    } else {
        direction = BatchDirection::Download;
        // After a download the local list is reread so the new files appear.
        m_refreshLocalAfter = true;
        QList<RemoteEntry> entries = markedEntries();
        if (entries.isEmpty() && current >= 0 && current < m_entries.size())
            entries << m_entries[current];
        for (const RemoteEntry &e : entries)
            items << BatchItem{e.name, e.folder, e.size};
    }
    if (items.isEmpty())
        return;
    m_transfer->setText(u(kAbortCaption));
    setPanelMode(true);
    // The batch gets a way to read a local file's size: -1 when the file does not exist.
    m_batch.start(direction, m_localFolder, items, [](const QString &path) -> qint64 {
        const QFileInfo fi(path);
        return fi.exists() ? fi.size() : -1;
    });
    runStep(m_batch.next());
}

void FtpWindow::runStep(const TransferBatch::Step &s)
{
    // A Transfer step waits for the client's done(). The questions feed their answer back to the
    // batch and run the step it returns straight away.
    switch (s.kind) {
    case TransferBatch::Step::Transfer:
        m_transferName = s.name;
        m_transferRunning = true;
        if (m_batch.direction() == BatchDirection::Upload)
            m_client->upload(s.localPath, remoteChild(m_remoteFolder, s.name));
        else
            m_client->download(remoteChild(m_remoteFolder, s.name), s.localPath, s.offset);
        return;
    case TransferBatch::Step::AskResume: {
        const bool yes = MsgBox::question(u("Az állomány már létezik! Valóban folytatod a letöltést?")) == MsgBox::Yes;
        runStep(m_batch.answer(yes));
        return;
    }
    case TransferBatch::Step::AskOverwrite: {
        const bool yes = MsgBox::question(u("A helyi állomány nagyobb a kiszolgálón lévőnél, így nem lehet annak "
                                            "része:\r\n%1\r\n\r\nFelülírod a letöltött állománnyal?")
                                              .arg(s.localPath))
            == MsgBox::Yes;
        runStep(m_batch.answer(yes));
        return;
    }
    case TransferBatch::Step::EnterFolder:
        // A folder in the batch ends it and opens that folder on the server instead.
        endBatch();
        changeRemoteFolder(remoteChild(m_remoteFolder, s.name));
        return;
    case TransferBatch::Step::Done:
        endBatch();
        return;
    }
}

void FtpWindow::endBatch()
{
    // The direction and report are read before the batch is aborted, since they describe the batch
    // that just finished.
    const BatchDirection direction = m_batch.direction();
    const QString report = m_batch.report();
    m_transfer->setText(u(kIdleCaption));
    setPanelMode(false);
    m_transferRunning = false;
    if (m_batch.running())
        m_batch.abort();
    // Only an upload changes the remote folder, so only an upload relists it.
    if (m_client->connected()) {
        if (direction == BatchDirection::Upload)
            changeRemoteFolder(m_remoteFolder);
    }
    if (m_refreshLocalAfter || direction == BatchDirection::Upload) {
        m_refreshLocalAfter = false;
        refreshLocal();
    }
    // The closing text stays after the listing that follows an upload.
    m_endText = report.isEmpty() ? (m_batch.aborted() ? u("Megszakítva.") : u("Művelet kész!"))
                                 : u("%1 állomány átvitele nem sikerült.").arg(m_batch.failures().size());
    setSingleText(m_endText);
    // If no listing is queued, none will show the text again, so it is cleared now; otherwise
    // clientDone shows it after the listing and clears it there.
    if (!m_client->busy())
        m_endText.clear();
    emit batchEnded(report);
    if (!report.isEmpty())
        MsgBox::warning(report);
}

// ---------------------------------------------------------------------------
// New folder, delete

void FtpWindow::newFolder()
{
    // A connection is required even for a local folder, because the transfer buttons are enabled
    // only while connected.
    if (!m_client->connected() || batchRunning())
        return;
    if (m_activeList == m_localList) {
        QString location = m_localFolder;
        if (!location.endsWith(QLatin1Char('/')))
            location += QLatin1Char('/');
        QString name;
        if (!MsgBox::input(u("Új könyvtár létrehozása"), u("A könyvtár leendő helye:\r\n") + location, name)
            || name.isEmpty())
            return;
        // An existing folder is reported before any name check.
        if (QFileInfo(location + name).isDir()) {
            MsgBox::info(u("A most megadott könyvtár már létezik!\r\n") + location + name + QStringLiteral("\r\n\r\n")
                         + u("Válassz egy másik nevet!"));
            return;
        }
        // Names with slashes or control characters are refused here, so the folder is created only
        // directly inside the current one.
        if (!safeEntryName(name) || !QDir().mkdir(location + name)) {
            MsgBox::error(u(kNewDirFailed));
            return;
        }
        refreshLocal();
        return;
    }
    if (m_activeList != m_remoteList)
        return;
    QString name;
    if (!MsgBox::input(u("Új könyvtár létrehozása FTP kiszolgálón"),
                       u("A könyvtár leendő helye:\r\n - Kiszolgáló: ") + m_address->text() + QStringLiteral("\r\n")
                           + u(" - Hely: ") + m_remoteFolder,
                       name)
        || name.isEmpty())
        return;
    if (!safeEntryName(name)) {
        MsgBox::error(u(kNewDirFailed));
        return;
    }
    // The result arrives in clientDone, which relists the folder.
    m_client->makeDir(remoteChild(m_remoteFolder, name));
}

void FtpWindow::deleteMarked()
{
    // Deletes are refused while any client operation is queued, so the count of pending deletes
    // cannot mix with other results.
    if (batchRunning() || m_client->busy())
        return;
    const bool local = m_activeList == m_localList;
    if (!local && !(m_activeList == m_remoteList && m_client->connected()))
        return;
    // The confirmation is asked only when the alert option is on.
    if (Settings::instance().options().OKB(OptAlert)
        && MsgBox::show(MsgBox::Warning, u("Valóban törölni szeretnéd a kijelölt elemeket?"),
                        MsgBox::Buttons(MsgBox::Yes) | MsgBox::No)
            != MsgBox::Yes)
        return;
    if (local) {
        QString folder = m_localFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // Only marked files are deleted (the highlighted row alone is not enough), and each
        // failure gets its own message.
        for (const QString &name : markedNames(m_localList)) {
            if (!QFile::remove(folder + name))
                MsgBox::info(u("Nem sikerült a következő állomány törlése:\r\n") + folder + name);
        }
        refreshLocal();
        return;
    }
    const QList<RemoteEntry> marked = markedEntries();
    if (marked.isEmpty())
        return;
    m_deleteFailures.clear();
    m_deletesLeft = 0;
    for (const RemoteEntry &e : marked) {
        // Unsafe names are recorded as failures and never sent to the server.
        if (!safeEntryName(e.name)) {
            m_deleteFailures << e.name + u(": érvénytelen név, kihagyva");
            continue;
        }
        ++m_deletesLeft;
        if (e.folder)
            m_client->removeDir(remoteChild(m_remoteFolder, e.name));
        else
            m_client->remove(remoteChild(m_remoteFolder, e.name));
    }
    // When every name was skipped, nothing will count down, so the listing is requested here to
    // show the failures.
    if (m_deletesLeft == 0)
        changeRemoteFolder(m_remoteFolder);
}

void FtpWindow::showTips()
{
    MsgBox::info(u("Hasznos tanácsok és tudnivalók az FTP szolgáltatáshoz:\r\n\r\n"
                   "- Az FTP szolgáltatás használatához Internet-hozzáférés szükséges.\r\n"
                   "- Ha tűzfal fut a gépeden, a \"Kapcsolódás\" gomb megnyomása előtt szükség lehet a "
                   "felfüggesztésére.\r\n"
                   "- Kapcsolódás után ne húzd el a másolást, mert a kapcsolat időkorlátos lehet.\r\n"
                   "- Megjelenhetnek a kiszolgáló angol nyelvű tájékoztató és hibaüzenetei is.\r\n"
                   "- A program az alapértelmezett 21-es kapunál kapcsolódik, ha a cím nem ad meg mást "
                   "(kiszolgáló:kapu); titkosított (TLS) kapcsolatot kér, ha a kiszolgáló kínál ilyet, és az "
                   "sftp:// kezdetű címeken SSH-n át kapcsolódik.\r\n\r\n"
                   "A program futtatásának folytatásához kattints az OK gombra!"));
}

// ---------------------------------------------------------------------------
// Window events

void FtpWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (QWidget *main = parentWidget()) {
        const QRect m = main->frameGeometry();
        // The window is centered on its parent's frame each time it is shown.
        move(m.left() + m.width() / 2 - width() / 2, m.top() + m.height() / 2 - height() / 2);
    }
    // The document manager's folder is shown first; when it is not a folder, the program folder is
    // used instead.
    QString folder = m_docs.HtmlUt();
    if (!QFileInfo(folder).isDir())
        folder = ProgramDir::path();
    setLocalFolder(folder);
    m_split->setSizes({width() / 2, width() - width() / 2});
    // After the first download, the local list is reread.
    m_refreshLocalAfter = true;
}

void FtpWindow::moveEvent(QMoveEvent *e)
{
    QDialog::moveEvent(e);
    keepOnScreen();
}

void FtpWindow::keepOnScreen()
{
    QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    QRect g = frameGeometry();
    // Each axis is clamped separately. Example: with an area 0–1919 wide and a frame 820 wide at x
    // 1500, x becomes 1100.
    int x = qMax(g.x(), area.left());
    if (x + g.width() > area.right() + 1)
        x = qMax(area.left(), area.right() + 1 - g.width());
    int y = qMax(g.y(), area.top());
    if (y + g.height() > area.bottom() + 1)
        y = qMax(area.top(), area.bottom() + 1 - g.height());
    if (x != g.x() || y != g.y())
        move(x, y);
}

void FtpWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        emit helpRequested(kHelpTopic);
        return;
    }
    // Escape is swallowed during a batch so the dialog cannot close while a transfer runs.
    if (e->key() == Qt::Key_Escape && batchRunning())
        return;
    QDialog::keyPressEvent(e);
}

bool FtpWindow::event(QEvent *e)
{
    if (e->type() == QEvent::StatusTip) {
        QString tip = static_cast<QStatusTipEvent *>(e)->tip();
        // Only the part after a "|" is shown, and "//" clears the status. Tips are ignored in
        // panel mode and while the mouse is grabbed; the event is consumed in every case.
        const qsizetype bar = tip.indexOf(QLatin1Char('|'));
        if (bar >= 0)
            tip = tip.mid(bar + 1);
        if (!m_panelMode && QWidget::mouseGrabber() == nullptr)
            setSingleText(tip == QLatin1String("//") ? QString() : tip);
        return true;
    }
    return QDialog::event(e);
}

bool FtpWindow::eventFilter(QObject *watched, QEvent *e)
{
    auto *list = qobject_cast<QTreeWidget *>(watched);
    if (!list)
        return false;
    if (e->type() == QEvent::FocusIn) {
        // Focus decides which side the buttons and function keys act on.
        m_activeList = list;
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    const int rows = list->topLevelItemCount();
    const int row = list->indexOfTopLevelItem(list->currentItem());
    switch (k->key()) {
    // Insert toggles the current row's mark and moves to the next row without marking it.
    case Qt::Key_Insert:
        if (row >= 0) {
            QTreeWidgetItem *item = list->topLevelItem(row);
            item->setSelected(!item->isSelected());
            if (row + 1 < rows)
                list->setCurrentItem(list->topLevelItem(row + 1), 0, QItemSelectionModel::NoUpdate);
        }
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        // Movement stops at the first and last rows. On the remote side, moving down clears the
        // mark of the row that is reached.
        const int to = k->key() == Qt::Key_Down ? qMin(rows - 1, row + 1) : qMax(0, row - 1);
        if (to >= 0 && to < rows) {
            list->setCurrentItem(list->topLevelItem(to), 0, QItemSelectionModel::NoUpdate);
            if (list == m_remoteList && k->key() == Qt::Key_Down && to != row)
                list->topLevelItem(to)->setSelected(false);
        }
        return true;
    }
    case Qt::Key_Backspace:
        if (list == m_localList)
            localUp();
        else
            remoteUp();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter opens a remote folder only while connected and outside a batch; it is consumed on
        // both sides so the dialog never sees it.
        if (list == m_remoteList && m_transfer->isEnabled() && !batchRunning() && row >= 0 && row < m_entries.size()
            && m_entries[row].folder)
            changeRemoteFolder(remoteChild(m_remoteFolder, m_entries[row].name));
        return true;
    case Qt::Key_F5:
    case Qt::Key_F7:
    case Qt::Key_F8:
        // F5 works as its button does (on the highlighted file when nothing
        // is marked); F8 on the local side needs marked files.
        if (rows > 0 && row >= 0 && m_transfer->isEnabled()
            && (k->key() != Qt::Key_F8 || list == m_remoteList || !markedNames(m_localList).isEmpty()
                || batchRunning())) {
            m_activeList = list;
            if (k->key() == Qt::Key_F5)
                transfer();
            else if (k->key() == Qt::Key_F7)
                newFolder();
            else
                deleteMarked();
        }
        return true;
    default:
        return false;
    }
}

} // namespace kalamo
