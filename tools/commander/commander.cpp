/*
 * Runs a two-pane file manager shown as a document page. Each CommanderPane lists one folder
 * through a LocalFileModel in a tree view, keeps an editable folder history, and turns
 * double-clicks and keys into openRequested and deleteRequested. FileCommander owns both panes and
 * tracks the active one in m_active (1 or 2). Its buttons and pane signals act on the active
 * pane's marked paths, with the other pane as the target, and after each file job it refreshes
 * both panes. FileManagerCommands connects three menu actions to open(). open() builds the
 * commander on first use and remembers the pane folders in m_folders across tabs.
 */
#include "tools/commander/commander.h"

#include "core/documentmanager.h"
#include "core/format.h"
#include "core/localfilemodel.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "platform/programdir.h"
#include "tools/files/filepanel.h"
#include "tools/files/filerules.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace kalamo {

const QList<ActionDef> &fileManagerActionDefs()
{
    // The list is built once, on the first call, and the same object is returned every time.
    static const QList<ActionDef> defs{
        {"mi_manager", "Állománykezelő", "", "Kétpaneles állománykezelő dokumentumfülön", 1, false, "-mnuTools"},
        {"mi_viewl", "Állománykezelő BAL", "", "Az aktuális dokumentum kijelölése az állománykezelő bal oldalán", 2,
         false, "mnuTools"},
        {"mi_viewr", "Állománykezelő JOBB", "", "Az aktuális dokumentum kijelölése az állománykezelő jobb oldalán", 2,
         false, "mnuTools"},
    };
    return defs;
}

namespace {

// The line break used when message parts are joined.
QString crlf()
{
    return QStringLiteral("\r\n");
}

bool confirmSerious()
{
    // With the OptFileConfirm option off, every serious operation proceeds without a question.
    // Otherwise only a Yes answer lets it proceed.
    if (!Settings::instance().options().OKB(OptFileConfirm))
        return true;
    return MsgBox::question(QStringLiteral("Valóban végre kívánod hajtani a műveletet?")) == MsgBox::Yes;
}

} // namespace

// --- one pane ---

CommanderPane::CommanderPane(int number, QWidget *parent)
    : QWidget(parent)
    , m_number(number)
{
    // Pane number 1 gets the left-side names; any other number gets the right-side names.
    setObjectName(number == 1 ? QStringLiteral("pnlfilel") : QStringLiteral("pnlfiler"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    m_bar = new QToolBar(this);
    m_bar->setObjectName(number == 1 ? QStringLiteral("tbfile1") : QStringLiteral("tbfile2"));
    m_bar->setIconSize(QSize(16, 16));
    m_bar->setAutoFillBackground(true);
    lay->addWidget(m_bar);
    m_history = new QComboBox(this);
    m_history->setObjectName(number == 1 ? QStringLiteral("lstlh") : QStringLiteral("lstrh"));
    m_history->setEditable(true);
    m_history->setInsertPolicy(QComboBox::NoInsert);
    lay->addWidget(m_history);
    m_model = new LocalFileModel(this);
    m_model->setReadOnly(true);
    // Hidden and system entries are listed; the . and .. entries are not.
    m_model->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_list = new QTreeView(this);
    m_list->setObjectName(number == 1 ? QStringLiteral("lstl") : QStringLiteral("lstr"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(true);
    // A header click always sorts ascending by that column, so clicking it again does not reverse
    // the order.
    connect(m_list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_model->sort(column, Qt::AscendingOrder);
        m_list->header()->setSortIndicator(column, Qt::AscendingOrder);
    });
    lay->addWidget(m_list, 1);

    // History items carry the full path as data. An item without data falls back to its text. A
    // folder that no longer exists is reported instead of shown.
    connect(m_history, &QComboBox::activated, this, [this](int i) {
        const QString path = m_history->itemData(i).toString();
        if (!showFolder(path.isEmpty() ? m_history->itemText(i) : path))
            MsgBox::info(mes(MesFolderMissing) + crlf() + m_history->itemText(i));
    });
    // NoInsert keeps typed text out of the list. Enter tries the typed folder, and empty input is
    // ignored.
    connect(m_history->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString typed = m_history->currentText().trimmed();
        if (!typed.isEmpty() && !showFolder(typed))
            MsgBox::info(mes(MesFolderMissing) + crlf() + typed);
    });
    // A double-clicked folder is entered. A file makes the commander open the active pane's marked
    // entries.
    connect(m_list, &QTreeView::doubleClicked, this, [this](const QModelIndex &i) {
        const QString path = m_model->filePath(i);
        if (m_model->isDir(i))
            showFolder(path);
        else
            emit openRequested(m_number);
    });
    // The model loads folders asynchronously, so a pending selection is applied only once the
    // shown folder has finished loading. Signals for other folders are ignored.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString &dir) {
        if (QDir::cleanPath(dir) != m_folder)
            return;
        if (!m_pendingSelect.isEmpty())
            selectPath(m_pendingSelect);
        else if (!m_list->currentIndex().isValid())
            // The cursor on the first entry; nothing is marked by it.
            m_list->selectionModel()->setCurrentIndex(m_list->model()->index(0, 0, m_list->rootIndex()),
                                                      QItemSelectionModel::NoUpdate);
    });
    // Returning true consumes the key; false passes it on to the view.
    m_list->installEventFilter(new KeyPressFilter(m_list, [this](QKeyEvent *e) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // Shift+Enter is not handled here and goes on to the view.
            if (e->modifiers() & Qt::ShiftModifier)
                return false;
            const QModelIndex i = m_list->currentIndex();
            // Enter goes into a folder only when at most one entry is marked. With several marked,
            // it opens them instead, and openMarked skips any folders among them.
            if (i.isValid() && m_model->isDir(i) && markedPaths().size() <= 1) {
                showFolder(m_model->filePath(i));
                return true;
            }
            emit openRequested(m_number);
            return true;
        }
        case Qt::Key_Backspace: {
            // Backspace goes up a level and puts the cursor on the folder just left: from /a/b it
            // shows /a with /a/b current. At a root, cdUp fails and nothing changes.
            const QString left = m_folder;
            QDir d(m_folder);
            if (d.cdUp() && showFolder(d.absolutePath()))
                selectPath(left);
            return true;
        }
        case Qt::Key_F8:
            // F8 deletes the marked entries. With Shift held, the deletion is permanent instead of
            // going to the trash.
            emit deleteRequested(m_number, e->modifiers() & Qt::ShiftModifier);
            return true;
        case Qt::Key_F5:
            refresh();
            return true;
        default:
            return false;
        }
    }));
    // Entering the list (focus) makes its pane the active one.
    m_list->installEventFilter(this);
    m_list->setFocusPolicy(Qt::StrongFocus);
    // A right-click on the pane's toolbar activates the pane and drops down its folder history.
    m_bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_bar, &QWidget::customContextMenuRequested, this, [this] {
        emit entered(m_number);
        m_history->showPopup();
    });
}

// Focus entering the list makes this pane the active one. The event is never consumed here.
bool CommanderPane::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_list && e->type() == QEvent::FocusIn)
        emit entered(m_number);
    return QWidget::eventFilter(watched, e);
}

bool CommanderPane::showFolder(const QString &folder, bool addToHistory)
{
    const QFileInfo fi(folder);
    // An empty path, or a path that is not a directory, is refused before any state changes.
    if (folder.isEmpty() || !fi.isDir())
        return false;
    // The stored folder is absolute and cleaned, so it compares equal to the path the
    // directoryLoaded signal reports.
    m_folder = QDir::cleanPath(fi.absoluteFilePath());
    m_pendingSelect.clear();
    m_list->clearSelection();
    // setRootPath starts loading the folder. The directoryLoaded handler places the cursor once
    // the entries exist.
    m_list->setRootIndex(m_model->setRootPath(m_folder));
    m_list->setCurrentIndex(QModelIndex());
    // findData keeps each folder in the history once. Refresh passes false, so re-showing a folder
    // never adds to the history.
    if (addToHistory && Settings::instance().options().OKB(OptFileHistory) && m_history->findData(m_folder) < 0)
        m_history->addItem(m_folder, m_folder);
    // With the short-form option, only the last component is shown: "/home/u/docs" shows "docs".
    // Paths of three characters or fewer are shown in full.
    const bool shortForm = Settings::instance().options().OKB(OptFileHistoryShort) && m_folder.size() > 3;
    m_history->setEditText(shortForm ? QFileInfo(m_folder).fileName() : m_folder);
    m_list->setToolTip(m_folder);
    emit folderShown(m_folder);
    return true;
}

QStringList CommanderPane::markedPaths() const
{
    QModelIndexList rows = m_list->selectionModel()->selectedRows(0);
    // The selected rows are sorted by model row, so the paths come in list order, not in the order
    // they were selected.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex &i : rows)
        paths << m_model->filePath(i);
    return paths;
}

// Folders are never marked or unmarked. An empty extension unmarks every file and puts the cursor
// on the first row, returning 0. Otherwise matching files are added to the existing marks and the
// cursor goes to the lowest matching row; the count of matches is returned.
int CommanderPane::markByType(const QString &extension)
{
    const QModelIndex root = m_list->rootIndex();
    QItemSelectionModel *sel = m_list->selectionModel();
    // A cursor resting on a folder is cleared first.
    if (m_list->currentIndex().isValid() && m_model->isDir(m_list->currentIndex()))
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    int marked = 0;
    QModelIndex first;
    for (int r = 0; r < m_model->rowCount(root); ++r) {
        const QModelIndex i = m_model->index(r, 0, root);
        if (m_model->isDir(i))
            continue;
        if (extension.isEmpty()) {
            sel->select(i, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        } else if (hasSelectionExtension(m_model->fileName(i), extension)) {
            sel->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            if (!first.isValid() || i.row() < first.row())
                first = i;
            ++marked;
        }
    }
    if (extension.isEmpty())
        sel->setCurrentIndex(m_model->index(0, 0, root), QItemSelectionModel::NoUpdate);
    else if (first.isValid())
        sel->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    return marked;
}

void CommanderPane::markPaths(const QStringList &paths)
{
    // The given paths replace the whole selection.
    m_list->clearSelection();
    for (const QString &p : paths)
        m_list->selectionModel()->select(m_model->index(p), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CommanderPane::selectPath(const QString &path)
{
    const QModelIndex i = m_model->index(path);
    // An entry that is not loaded yet, or that is not directly in the shown folder, is kept in
    // m_pendingSelect. The directoryLoaded handler retries it.
    if (!i.isValid() || i.parent() != m_list->rootIndex()) {
        m_pendingSelect = path;
        return;
    }
    m_pendingSelect.clear();
    m_list->setCurrentIndex(i);
    m_list->scrollTo(i);
}

void CommanderPane::refresh()
{
    const QString folder = m_folder;
    // The root is set to an empty path first, so the following setRootPath is a change of root
    // rather than a repeat of the same one.
    m_model->setRootPath(QString());
    showFolder(folder, false);
}

void CommanderPane::setActiveLook(bool active)
{
    QPalette p = m_bar->palette();
    // The active pane's toolbar takes the highlight colour. setAutoFillBackground makes the
    // palette's Window colour visible.
    p.setColor(QPalette::Window, active ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
    m_bar->setPalette(p);
}

// --- the file manager ---

FileCommander::FileCommander(DocumentManager &docs, FilePanel &files, QWidget *parent)
    : QWidget(parent)
    , m_docs(docs)
    , m_files(files)
{
    setObjectName(QStringLiteral("pcommander"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splf"));
    m_left = buildPane(1);
    m_right = buildPane(2);
    split->addWidget(m_left);
    split->addWidget(m_right);
    lay->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    // Each button is defined by its object name, caption and command. NoFocus keeps the keyboard
    // focus, and so the active pane, where it was when a button is clicked.
    const struct
    {
        const char *name;
        const char *caption;
        std::function<void()> run;
    } defs[] = {
        {"btn_file1", "Megnyitás [Enter]", [this] { openMarked(); }},
        {"btn_file2", " Új állomány", [this] { newFile(); }},
        {"btn_file3", " Átnevezés", [this] { renameMarked(); }},
        {"btn_file4", " Másolás ", [this] { transfer(FileJob::Copy); }},
        {"btn_file5", " Áthelyezés", [this] { transfer(FileJob::Move); }},
        {"btn_file6", " Törlés", [this] { deleteMarked(false); }},
    };
    for (const auto &d : defs) {
        auto *b = new QPushButton(QString::fromUtf8(d.caption), this);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, d.run);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    // The left pane starts as the active one.
    setActivePane(1);
}

CommanderPane *FileCommander::buildPane(int number)
{
    auto *p = new CommanderPane(number, this);
    QToolBar *bar = p->toolbar();
    QAction *up = bar->addAction(QIcon::fromTheme(QStringLiteral("go-up")), QStringLiteral("Fel"));
    up->setObjectName(number == 1 ? QStringLiteral("mi_fileup") : QStringLiteral("mifileup"));
    up->setToolTip(QStringLiteral("Egy szinttel feljebb (Ugrás a szülőkönyvtárra)"));
    // Same as Backspace in the list, and it also activates the pane and gives focus back to the
    // list.
    connect(up, &QAction::triggered, this, [this, p] {
        setActivePane(p->number());
        const QString left = p->folder();
        QDir d(left);
        if (d.cdUp() && p->showFolder(d.absolutePath()))
            p->selectPath(left);
        p->list()->setFocus();
    });
    QAction *refresh = bar->addAction(QIcon::fromTheme(QStringLiteral("view-refresh")), QStringLiteral("Frissítés"));
    refresh->setObjectName(number == 1 ? QStringLiteral("mirefresh2") : QStringLiteral("mirefresh3"));
    connect(refresh, &QAction::triggered, p, &CommanderPane::refresh);
    QAction *select = bar->addAction(QIcon::fromTheme(QStringLiteral("edit-select-all")), QStringLiteral("Kijelölés"));
    select->setObjectName(number == 1 ? QStringLiteral("mi_filefilter") : QStringLiteral("mifilefilter"));
    connect(select, &QAction::triggered, this, [this, p] {
        setActivePane(p->number());
        selectByType();
    });
    auto *favMenu = new QMenu(QStringLiteral("Kedvencek"), p);
    // The favourites menu is refilled from the pane's current folder each time it opens. A choice
    // goes through showFolder, which reports missing folders.
    connect(favMenu, &QMenu::aboutToShow, this, [this, favMenu, p] {
        m_files.fillFavouritesMenu(favMenu, p->folder(), [this, p](const QString &folder) { showFolder(p->number(), folder); });
    });
    auto *fav = new QToolButton(bar);
    fav->setObjectName(number == 1 ? QStringLiteral("mifavorites") : QStringLiteral("mifavorites2"));
    fav->setIcon(QIcon::fromTheme(QStringLiteral("bookmarks")));
    fav->setText(QStringLiteral("Kedvencek"));
    fav->setToolTip(QStringLiteral("Kedvencek"));
    fav->setMenu(favMenu);
    fav->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(fav);
    QAction *projects = bar->addAction(QIcon::fromTheme(QStringLiteral("folder-documents")), QStringLiteral("Projects"));
    projects->setObjectName(number == 1 ? QStringLiteral("miprojects1") : QStringLiteral("miprojects2"));
    projects->setToolTip(QStringLiteral("A program Projects könyvtára"));
    connect(projects, &QAction::triggered, this, [this, p] { showProjects(p->number()); });
    // Only the left pane's toolbar carries the options menu, whose two entries act on both panes.
    if (number == 1) {
        auto *opt = new QMenu(QStringLiteral("Beállítások"), p);
        opt->setObjectName(QStringLiteral("mi_fileopt"));
        connect(opt->addAction(QStringLiteral("Panel1 = Panel2")), &QAction::triggered, this, &FileCommander::syncPanes);
        connect(opt->addAction(QStringLiteral("Panel1 <> Panel2")), &QAction::triggered, this, &FileCommander::swapPanes);
        auto *b = new QToolButton(bar);
        b->setIcon(QIcon::fromTheme(QStringLiteral("configure")));
        b->setText(QStringLiteral("Beállítások"));
        b->setToolTip(QStringLiteral("Beállítások"));
        b->setMenu(opt);
        b->setPopupMode(QToolButton::InstantPopup);
        bar->addWidget(b);
    }
    connect(p, &CommanderPane::entered, this, &FileCommander::setActivePane);
    connect(p, &CommanderPane::openRequested, this, [this](int n) {
        setActivePane(n);
        // Shift is read at the moment of the request, so Shift+double-click opens the files
        // through the desktop instead of as documents.
        openMarked(QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(p, &CommanderPane::deleteRequested, this, [this](int n, bool permanent) {
        setActivePane(n);
        deleteMarked(permanent);
    });
    // Qt calls the filter installed last first, so this one activates the pane before the pane's
    // own key filter handles F8 or Enter. It never consumes the key.
    p->list()->installEventFilter(new KeyPressFilter(p->list(), [this, p](QKeyEvent *) {
        setActivePane(p->number());
        return false;
    }));
    return p;
}

void FileCommander::setActivePane(int number)
{
    // Any number other than 2 is treated as 1.
    m_active = number == 2 ? 2 : 1;
    m_left->setActiveLook(m_active == 1);
    m_right->setActiveLook(m_active == 2);
}

bool FileCommander::showFolder(int number, const QString &folder)
{
    // Unlike the pane's own showFolder, this one reports a missing folder to the user and focuses
    // the list on success.
    if (!pane(number)->showFolder(folder)) {
        MsgBox::info(mes(MesFolderMissing) + crlf() + folder);
        return false;
    }
    pane(number)->list()->setFocus();
    return true;
}

int FileCommander::openMarked(bool external)
{
    int opened = 0;
    for (const QString &path : pane(m_active)->markedPaths()) {
        // Only regular files are opened; folders and missing paths are skipped. The return value
        // counts the opened files.
        if (!QFileInfo(path).isFile())
            continue;
        if (external)
            opened += QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? 1 : 0;
        else
            opened += m_docs.UjBetolt(path) >= 0 ? 1 : 0;
    }
    return opened;
}

void FileCommander::transfer(FileJob::Mode mode)
{
    CommanderPane *from = pane(m_active);
    CommanderPane *to = other();
    const QStringList sources = from->markedPaths();
    // The failure list is cleared before the early returns, so a list left from an earlier job
    // never remains.
    m_lastFailures.clear();
    if (sources.isEmpty() || to->folder().isEmpty())
        return;
    if (mode == FileJob::Move && !confirmSerious())
        return;
    // For each existing target: Yes replaces it, No skips it, and any other answer cancels the
    // whole plan.
    const TransferPlan plan = planTransfer(sources, to->folder(), [](const QString &target) {
        const MsgBox::Button b = MsgBox::show(
            MsgBox::Warning,
            QStringLiteral("A cél már létezik:%1Felülírod?").arg(crlf() + target + crlf()),
            MsgBox::Yes | MsgBox::No | MsgBox::Cancel);
        return b == MsgBox::Yes ? ConflictAnswer::Replace : b == MsgBox::No ? ConflictAnswer::Skip : ConflictAnswer::Cancel;
    });
    m_lastFailures = plan.refused;
    // When the plan was cancelled or nothing is left to do, only the refused entries are reported.
    if (plan.cancelled || plan.items.isEmpty()) {
        if (!plan.refused.isEmpty())
            MsgBox::error(mes(MesFailed) + crlf() + plan.refused.join(crlf()));
        return;
    }
    // The document manager's file snapshot is taken before the job changes anything on disk.
    m_docs.snapshotFiles();
    FileJob job(mode, plan.items);
    runFileJob(job, mode == FileJob::Copy ? QStringLiteral("Másolás...") : QStringLiteral("Áthelyezés..."), this);
    // Job failures are added to the refusals from planning, so a single message lists both.
    m_lastFailures += job.failures();
    from->refresh();
    to->refresh();
    if (!m_lastFailures.isEmpty())
        MsgBox::error(mes(MesFailed) + crlf() + m_lastFailures.join(crlf()));
    // Only a move changes the source files, so only a move is followed by the outside-change
    // check.
    if (mode == FileJob::Move)
        m_docs.checkOutsideChanges();
    from->list()->setFocus();
}

void FileCommander::deleteMarked(bool permanent)
{
    CommanderPane *from = pane(m_active);
    const QStringList sources = from->markedPaths();
    m_lastFailures.clear();
    if (sources.isEmpty())
        return;
    // Deleting for good is always confirmed; to the trash when the settings ask for it.
    if (permanent ? MsgBox::question(mes(MesDeleteSelected)) != MsgBox::Yes : !confirmSerious())
        return;
    QList<TransferItem> items;
    // Deletions have no target path.
    for (const QString &s : sources)
        items << TransferItem{s, QString(), false};
    m_docs.snapshotFiles();
    FileJob job(permanent ? FileJob::Delete : FileJob::Trash, items);
    runFileJob(job, QStringLiteral("Törlés..."), this);
    m_lastFailures = job.failures();
    from->refresh();
    other()->refresh();
    if (!m_lastFailures.isEmpty())
        MsgBox::error(mes(MesFailed) + crlf() + m_lastFailures.join(crlf()));
    m_docs.checkOutsideChanges();
    from->list()->setFocus();
}

void FileCommander::renameMarked()
{
    const QStringList marked = pane(m_active)->markedPaths();
    if (marked.isEmpty())
        return;
    // Only the first marked entry is renamed. The active document's caption, or an empty text,
    // goes to the rename dialog.
    const QString oldPath = marked.first();
    const RenameCheck check =
        FilePanel::askRename(oldPath, m_docs.activeIndex() >= 0 ? m_docs.caption(m_docs.activeIndex()) : QString());
    switch (check.result) {
    case RenameCheck::Unchanged:
    case RenameCheck::Invalid:
        return;
    case RenameCheck::Exists:
        MsgBox::info(fmt(mes(5), {crlf()}));
        return;
    case RenameCheck::Ok:
        break;
    }
    if (!QFile::rename(oldPath, check.newPath)) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    // FilePanel is told about the new path before the panes refresh. The cursor then goes to the
    // new name, and is deferred if the entry is not loaded yet.
    m_files.documentRenamed(oldPath, check.newPath);
    pane(m_active)->refresh();
    other()->refresh();
    pane(m_active)->selectPath(check.newPath);
}

void FileCommander::newFile()
{
    m_files.newFile(pane(m_active)->folder(), false);
}

void FileCommander::selectByType()
{
    QString typed;
    if (!MsgBox::input(QStringLiteral("Kijelölés"), fmt(mes(127), {crlf()}), typed))
        return;
    // The typed text is turned into an extension by selectionExtension. An empty result unmarks
    // every file.
    pane(m_active)->markByType(selectionExtension(typed));
    pane(m_active)->list()->setFocus();
}

void FileCommander::syncPanes()
{
    other()->showFolder(pane(m_active)->folder());
}

void FileCommander::swapPanes()
{
    // Both folders are read before either pane changes.
    const QString a = m_left->folder();
    const QString b = m_right->folder();
    m_left->showFolder(b);
    m_right->showFolder(a);
}

void FileCommander::showProjects(int number)
{
    const QString projects = ProgramDir::file(QStringLiteral("Projects"));
    // The Projects folder is created if it is missing, so showing it does not fail.
    QDir().mkpath(projects);
    showFolder(number, projects);
}

// --- the commands ---

FileManagerCommands::FileManagerCommands(DocumentManager &docs, FilePanel &files, ActionTable &actions, QObject *parent)
    : QObject(parent)
    , m_docs(docs)
    , m_files(files)
{
    // An action missing from the table is simply left unconnected. 0 only opens the tab; 1 and 2
    // also show the active document in that pane.
    if (QAction *a = actions.act("mi_manager"))
        connect(a, &QAction::triggered, this, [this] { open(0); });
    if (QAction *a = actions.act("mi_viewl"))
        connect(a, &QAction::triggered, this, [this] { open(1); });
    if (QAction *a = actions.act("mi_viewr"))
        connect(a, &QAction::triggered, this, [this] { open(2); });
}

FileCommander *FileManagerCommands::open(int which)
{
    const DocEditor *ed = m_docs.active();
    // A document path is used only when the active editor is backed by a file.
    const QString document = ed && ed->fileBacked() ? ed->identity() : QString();
    const QString base = m_files.previewFolder();
    if (!m_commander) {
        m_commander = new FileCommander(m_docs, m_files);
        for (int n = 1; n <= 2; ++n) {
            const QString kept = m_folders[n - 1];
            // Each pane reopens its remembered folder while that folder is still a directory, and
            // the preview folder otherwise.
            m_commander->pane(n)->showFolder(QFileInfo(kept).isDir() ? kept : base);
            // The panes' folders outlive the tab.
            connect(m_commander->pane(n), &CommanderPane::folderShown, this,
                    [this, n](const QString &folder) { m_folders[n - 1] = folder; });
        }
        m_docs.addPage(m_commander, QStringLiteral("Állománykezelő"));
    } else {
        // Later calls bring the existing page to the front instead of building another one.
        m_docs.activate(m_docs.indexOfPage(m_commander));
    }
    // The chosen pane shows the document's folder, selects the document once it is loaded, and
    // becomes the active pane.
    if ((which == 1 || which == 2) && !document.isEmpty()) {
        CommanderPane *p = m_commander->pane(which);
        p->showFolder(QFileInfo(document).absolutePath());
        p->selectPath(document);
        m_commander->setActivePane(which);
    }
    m_commander->pane(m_commander->activePane())->list()->setFocus();
    return m_commander;
}

} // namespace kalamo
