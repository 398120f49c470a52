/*
 * A dialog that runs searchFiles on its own QThread and fills a list with the paths found. start
 * builds a query from the fields, replaces any earlier thread, and posts each hit and the final
 * count back to the window as queued calls; a run number makes calls from an older run be dropped.
 * stop only sets the shared cancel flag, and threadDone joins and deletes the thread. Activating a
 * list entry calls the openFile callback when one is set.
 */
#include "tools/find/filesearchwindow.h"

#include "tools/find/filesearch.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace kalamo {

FileSearchWindow::FileSearchWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileSearch"));
    setWindowTitle(QStringLiteral("Állományok keresése"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("edt_folder"));
    auto *browseButton = new QPushButton(QStringLiteral("Tallózás..."), this);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browseButton);
    auto *folderLabel = new QLabel(QStringLiteral("&Mappa:"), this);
    folderLabel->setBuddy(m_folder);
    form->addRow(folderLabel, folderRow);
    m_pattern = new QLineEdit(QStringLiteral("*"), this);
    m_pattern->setObjectName(QStringLiteral("edt_pattern"));
    m_pattern->setToolTip(QStringLiteral("Állománynév-minták pontosvesszővel elválasztva, pl. *.html;*.css"));
    form->addRow(QStringLiteral("&Név:"), m_pattern);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edt_text"));
    form->addRow(QStringLiteral("&Tartalmazza:"), m_text);
    m_case = new QCheckBox(QStringLiteral("Kis és NAGY betű különböző"), this);
    form->addRow(QString(), m_case);
    layout->addLayout(form);
    m_start = new QPushButton(QStringLiteral("&Keresés"), this);
    m_start->setObjectName(QStringLiteral("btn_search"));
    m_start->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("&Bezár"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lst_found"));
    layout->addWidget(m_list, 1);
    m_status = new QLabel(this);
    layout->addWidget(m_status);
    resize(560, 420);

    connect(browseButton, &QPushButton::clicked, this, &FileSearchWindow::browse);
    // One button both starts and stops, chosen by whether a search is running.
    connect(m_start, &QPushButton::clicked, this, [this] { running() ? stop() : start(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        if (openFile)
            openFile(item->text());
    });
}

FileSearchWindow::~FileSearchWindow()
{
    // The worker is cancelled and joined before its QThread is deleted, since a running QThread
    // must not be destroyed.
    stop();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void FileSearchWindow::setFolder(const QString &folder)
{
    m_folder->setText(QDir::toNativeSeparators(folder));
}

QString FileSearchWindow::folder() const
{
    return m_folder->text();
}

void FileSearchWindow::setNamePattern(const QString &pattern)
{
    m_pattern->setText(pattern);
}

void FileSearchWindow::setText(const QString &text)
{
    m_text->setText(text);
}

QStringList FileSearchWindow::results() const
{
    QStringList r;
    for (int i = 0; i < m_list->count(); ++i)
        r << m_list->item(i)->text();
    return r;
}

void FileSearchWindow::browse()
{
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Mappa kiválasztása"), folder());
    if (!dir.isEmpty())
        setFolder(dir);
}

void FileSearchWindow::start()
{
    // An earlier search is cancelled and joined first, so only one worker runs at a time.
    if (m_thread) {
        stop();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_list->clear();
    FileSearchQuery query;
    query.folder = folder();
    query.namePattern = m_pattern->text();
    query.text = m_text->text();
    query.matchCase = m_case->isChecked();
    // A missing folder ends the search at once with zero hits and no thread.
    if (!QDir(query.folder).exists()) {
        m_status->setText(QStringLiteral("A mappa nem található: %1").arg(query.folder));
        emit finished(0);
        return;
    }
    // A fresh flag for each run: the worker holds its own shared copy, so cancelling or replacing
    // it touches only that run.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto cancel = m_cancel;
    QPointer<FileSearchWindow> self(this);
    // The run number lets queued calls from a replaced worker see they are stale: hits of run 3
    // arriving after run 4 started are ignored.
    const int run = ++m_run;
    m_thread = QThread::create([query, cancel, self, run] {
        const int count = searchFiles(
            query, [cancel] { return cancel->load(); },
            [self, run](const QString &path) {
                // Hits are found on the worker thread; the queued call carries them to the
                // window's thread, where widgets may be touched.
                QMetaObject::invokeMethod(self, [self, path, run] {
                    if (self && self->m_run == run)
                        self->addResult(path);
                }, Qt::QueuedConnection);
            });
        // Posted after every hit, so in the queue it arrives after all of them.
        QMetaObject::invokeMethod(self, [self, count, run] {
            if (self && self->m_run == run)
                self->threadDone(count);
        }, Qt::QueuedConnection);
    });
    m_start->setText(QStringLiteral("&Leállítás"));
    m_status->setText(QStringLiteral("Keresés..."));
    m_thread->start();
}

void FileSearchWindow::stop()
{
    if (m_cancel)
        m_cancel->store(true);
}

void FileSearchWindow::addResult(const QString &path)
{
    m_list->addItem(QDir::toNativeSeparators(path));
    m_status->setText(QStringLiteral("%1 találat").arg(m_list->count()));
}

void FileSearchWindow::threadDone(int count)
{
    if (m_thread) {
        // The worker posted this call as its last step, so the wait only covers its return.
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    m_start->setText(QStringLiteral("&Keresés"));
    // After a stop the count shown is the list's, which holds every hit added before the cancel.
    const bool stopped = m_cancel && m_cancel->load();
    m_status->setText(stopped ? QStringLiteral("Leállítva, %1 találat").arg(m_list->count())
                              : QStringLiteral("%1 találat").arg(count));
    emit finished(count);
}

void FileSearchWindow::closeEvent(QCloseEvent *e)
{
    // Closing only cancels; the thread stays until threadDone or the destructor joins it.
    stop();
    QDialog::closeEvent(e);
}

} // namespace kalamo
