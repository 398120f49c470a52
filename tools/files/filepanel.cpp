/*
 * Builds the editor's left panel: a tab widget with a folder tree, a mask-filtered file list and
 * two favourite lists, all wired to the shared action table. The constructor builds the three
 * pages, restores settings and shows a starting folder. connectActions, which the constructor does
 * not call, attaches each named action's behaviour. showFolder sets m_root, which the list model,
 * MaskProxy and both list views share. selectInList keeps a path pending until the directoryLoaded
 * handler can select it. Unless the list is pinned or the frame is hidden, it follows the folder
 * of the active document.
 */
#include "tools/files/filepanel.h"

#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/format.h"
#include "core/localfilemodel.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/characters.h"
#include "editing/charpos.h"
#include "editing/editinghub.h"
#include "platform/programdir.h"
#include "tools/run/runlogic.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace kalamo {

bool KeyPressFilter::eventFilter(QObject *, QEvent *e)
{
    // The press is consumed only when the handler returns true; other events, and keys the handler
    // declines, reach the watched widget as usual.
    return e->type() == QEvent::KeyPress && m_handle(static_cast<QKeyEvent *>(e));
}

const QList<ActionDef> &fileBrowserActionDefs()
{
    // A function-local static: it is built on the first call and the same list is returned
    // afterwards. The panel looks these actions up by name through m_actions.act, which can give
    // null, hence the checks around most lookups below.
    static const QList<ActionDef> defs{
        {"mi_leftbar", "Bal eszköztár", "", "A bal oldali eszköztár megjelenítése, illetve elrejtése", 1, true,
         "-mnuView"},
        {"mi_view1", "Állomány&lista", "", "A bal eszköztár állománylistája az aktuális dokumentum helyén", 1, false,
         "mnuView"},
        {"mi_filecopy", "Másolás", "Ctrl+Shift+F4", "Az aktuális dokumentum állományának másolása", 2, false,
         "-mnuFile"},
        {"mi_filemove", "Áthelyezés", "Ctrl+Shift+F6", "Az aktuális dokumentum állományának áthelyezése", 2, false,
         "mnuFile"},
        {"mi_filerename", "Átnevezés", "Ctrl+Shift+F2", "Az aktuális dokumentum állományának átnevezése", 2, false,
         "mnuFile"},
        {"mi_filedelete", "Törlés", "Ctrl+Shift+F8", "Az aktuális dokumentum állományának törlése", 2, false,
         "mnuFile"},
        {"mi_filecopyclipboard", "Másolás a Vágólapra", "Ctrl+Shift+F5",
         "Az aktuális dokumentum állományának másolása a Vágólapra", 2, false, "mnuFile"},
        {"mi_copyfilepath", "Állománynév másolása", "", "Az aktuális dokumentum teljes útvonala a Vágólapra", 2,
         false, "mnuEdit"},
        {"mi_favfile", "Fájl", "", "Az aktuális dokumentum felvétele a Kedvencek közé", 2, false},
        {"mi_favdir", "Könyvtár", "", "Aktuális dokumentum helyének felvétele a Kedvencek közé", 1, false},
        {"mi_favfiledel", "Fájl", "", "A kijelölt kedvenc állomány eltávolítása", 1, false},
        {"mi_favdirdel", "Könyvtár", "", "A kijelölt kedvenc könyvtár eltávolítása", 1, false},
        {"mi_favpath", "Útvonal megjelenítésének ki/be kapcsolása", "", "A kedvencek teljes útvonallal", 1, true},
        {"mi_up", "Fel", "", "Egy szinttel feljebb (Ugrás a szülőkönyvtárra)", 1, false},
        {"mi_open", "Megnyitás", "", "A kijelölt állomány megnyitása", 1, false},
        {"mi_run", "Futtatás", "", "A kijelölt elem megnyitása a hozzá rendelt programmal", 1, false},
        {"mi_cmdleft", "parancsssor", "", "Terminál megnyitása a kijelölt elem könyvtárában", 1, false},
        {"mi_refresh", "Frissítés", "", "A könyvtárfa és az állománylista frissítése", 1, false},
        {"mi_newfile", "Új állomány", "", "Új állomány létrehozása a lista könyvtárában", 1, false},
        {"mi_newdir", "Új könyvtár", "", "Új könyvtár létrehozása a lista könyvtárában", 1, false},
        {"mi_store", "Az aktuális hely rögzítése", "", "A lista nem követi a dokumentumfüleket", 1, true},
        {"mi_preview", "Elonézet", "", "Elonezet", 1, true},
        {"mi_showfiles", "Megjelenítés az állománylistában", "", "A kijelölt könyvtár tartalma az állománylistában",
         1, false},
        {"mi_dirs", "Kijelölés a könyvtárlistában", "", "A kijelölt elem megkeresése a könyvtárfában", 1, false},
        {"mi_changedir", "Könyvtárváltás...", "", "Másik könyvtár megjelenítése a listában", 1, false},
        {"mi_pathrestore", "Visszalépés a kiindulóhelyre", "", "", 1, false},
        {"mi_returnmaindir", "Programkönyvtár", "", "A program könyvtára", 1, false},
        {"mi_inscontent", "A tartalom beszúrása", "", "A kijelölt állomány tartalmának beszúrása", 2, false},
        {"mi_instag", "Beszúrás TAG-ként", "", "A kijelölt állomány beszúrása hivatkozásként", 2, false},
        {"mi_inspath", "Csak az útvonal beszúrása", "", "A kijelölt állomány útvonalának beszúrása", 2, false},
    };
    return defs;
}

// --- the mask proxy ---

void MaskProxy::setMask(const QString &mask)
{
    m_mask = mask;
    // Invalidating reruns filterAcceptsRow over the model, so a new mask shows at once.
    invalidateFilter();
}

void MaskProxy::setRootPath(const QString &path)
{
    // The root is normalised the same way as the path filterAcceptsRow compares it with.
    m_root = QDir::cleanPath(path);
    invalidateFilter();
}

bool MaskProxy::filterAcceptsRow(int row, const QModelIndex &parent) const
{
    auto *fs = qobject_cast<QFileSystemModel *>(sourceModel());
    // Without a QFileSystemModel source, nothing is filtered.
    if (!fs)
        return true;
    // Only the shown folder's entries are filtered; the way down to it stays.
    if (QDir::cleanPath(fs->filePath(parent)) != m_root)
        return true;
    const QModelIndex index = fs->index(row, 0, parent);
    // With root /home/u, only rows whose parent is /home/u reach maskAccepts, which sees the name
    // and whether it is a folder. Rows leading down to the root index, such as /home and /home/u
    // themselves, always pass.
    return maskAccepts(m_mask, fs->fileName(index), fs->isDir(index));
}

namespace {

QToolButton *menuButton(QToolBar *bar, const QString &text, QMenu *menu, const QString &icon)
{
    // The button opens its menu on any click. Without an icon name it shows its text; with one it
    // shows only the icon, and the text serves as its tip.
    auto *b = new QToolButton(bar);
    b->setText(text);
    b->setToolTip(text);
    b->setIcon(QIcon::fromTheme(icon));
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(icon.isEmpty() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    bar->addWidget(b);
    return b;
}

QString crlf()
{
    return QStringLiteral("\r\n");
}

} // namespace

// --- the panel ---

FilePanel::FilePanel(DocumentManager &docs, EditingHub &editing, ActionTable &actions, QWidget *parent)
    : QTabWidget(parent)
    , m_docs(docs)
    , m_editing(editing)
    , m_actions(actions)
{
    // The three pages are added in the order that PageDirs and PageFiles index, and
    // setCurrentIndex below relies on that order.
    setObjectName(QStringLiteral("pgBalPages"));
    setDocumentMode(true);
    addTab(buildDirsPage(), QStringLiteral("Könyvtár"));
    addTab(buildFilesPage(), QStringLiteral("Állományok"));
    addTab(buildFavouritesPage(), QStringLiteral("Kedvencek"));

    // Settings are applied only after the pages exist, because the lists and actions they set are
    // created by the build functions. The favourites are loaded before rebuildFavourites draws
    // them.
    const Settings &s = Settings::instance();
    m_favs.setFiles(s.favFiles);
    m_favs.setFolders(s.favFolders);
    if (QAction *a = m_actions.act("mi_favpath"))
        a->setChecked(s.favPath);
    if (QAction *a = m_actions.act("mi_store"))
        a->setChecked(s.leftStore);
    if (QAction *a = m_actions.act("mi_preview"))
        a->setChecked(s.leftPreView);
    m_previewSize = s.leftPreViewSize;
    rebuildFavourites();
    // A saved folder that no longer exists falls back to the program folder.
    const QString start = QFileInfo(s.leftPath).isDir() ? s.leftPath : ProgramDir::path();
    showFolder(start);
    // A saved page index out of range is clamped; 7 with three tabs gives 2.
    setCurrentIndex(qBound(0, s.leftPage, count() - 1));

    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        // Switching tabs moves keyboard focus to that page's view, so arrow keys work at once.
        if (page == PageDirs)
            m_tree->setFocus();
        else if (page == PageFiles)
            fileList()->setFocus();
    });
    connect(&m_docs, &DocumentManager::activeChanged, this, [this] { followActiveDocument(); });
}

QWidget *FilePanel::buildDirsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tb_dirs"));
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    // Mount points take the place of drives.
    m_drive = new QComboBox(page);
    m_drive->setObjectName(QStringLiteral("Drive"));
    m_drive->addItem(QStringLiteral("/"));
    // Mount points under /proc, /sys and /dev are left out and / is listed first. The home folder
    // is added unless a mount point already has that exact path.
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && v.rootPath() != QLatin1String("/") && !v.rootPath().startsWith(QLatin1String("/proc"))
            && !v.rootPath().startsWith(QLatin1String("/sys")) && !v.rootPath().startsWith(QLatin1String("/dev")))
            m_drive->addItem(v.rootPath());
    if (m_drive->findText(QDir::homePath()) < 0)
        m_drive->addItem(QDir::homePath());
    lay->addWidget(m_drive);

    auto *bar = new QToolBar(page);
    bar->setIconSize(QSize(16, 16));
    auto *treeFilter = new QMenu(QStringLiteral("Szűrő"), page);
    treeFilter->setObjectName(QStringLiteral("pKonyvtarFilter"));
    m_filterDirs = treeFilter->addAction(QStringLiteral("Könyvtár"));
    m_filterDirs->setObjectName(QStringLiteral("mifilterdir"));
    m_filterFiles = treeFilter->addAction(QStringLiteral("Állomány"));
    m_filterFiles->setObjectName(QStringLiteral("mifilterfile"));
    m_filterHidden = treeFilter->addAction(QStringLiteral("Rejtett"));
    m_filterHidden->setObjectName(QStringLiteral("mifilterhidden"));
    // Each of the three filters reapplies the tree filter when toggled; folders and hidden entries
    // start checked, files unchecked.
    for (QAction *a : {m_filterDirs, m_filterFiles, m_filterHidden}) {
        a->setCheckable(true);
        connect(a, &QAction::toggled, this, [this] { applyTreeFilter(); });
    }
    // These setChecked calls fire applyTreeFilter before the tree model exists, and
    // applyTreeFilter returns early in that case.
    m_filterDirs->setChecked(true);
    m_filterHidden->setChecked(true);
    if (QAction *a = m_actions.act("mi_showfiles"))
        bar->addAction(a);
    menuButton(bar, QStringLiteral("Szűrő"), treeFilter, QStringLiteral("view-filter"));
    auto *favMenu = new QMenu(QStringLiteral("Kedvencek"), page);
    favMenu->setObjectName(QStringLiteral("pKonyvtarak"));
    // The menu is refilled each time it opens, from the tree's current path or, with none, the
    // active document's folder. A picked folder opens its favourite row, or row 0 when it is not
    // among the favourites.
    connect(favMenu, &QMenu::aboutToShow, this, [this, favMenu] {
        const QString current = m_treeModel->filePath(m_tree->currentIndex());
        fillFavouritesMenu(favMenu, current.isEmpty() ? previewFolder() : current, [this](const QString &folder) {
            const int row = int(m_favs.folders().indexOf(folder));
            openFavouriteFolder(row < 0 ? 0 : row);
        });
    });
    menuButton(bar, QStringLiteral("Kedvencek"), favMenu, QStringLiteral("bookmarks"))
        ->setObjectName(QStringLiteral("mifavorites0"));
    lay->addWidget(bar);

    m_treeModel = new QFileSystemModel(this);
    m_treeModel->setReadOnly(true);
    m_tree = new QTreeView(page);
    m_tree->setAccessibleName(QStringLiteral("Könyvtár"));
    m_tree->setObjectName(QStringLiteral("ShellTreeView"));
    m_tree->setModel(m_treeModel);
    m_tree->setHeaderHidden(true);
    // Only the name column stays, so the tree shows names without size, type or date.
    for (int c = 1; c < m_treeModel->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    applyTreeFilter();
    lay->addWidget(m_tree, 1);
    // Choosing a mount point re-roots both the model and the tree, and the current text is applied
    // once at build time.
    const auto setDrive = [this](const QString &root) {
        m_treeModel->setRootPath(root);
        m_tree->setRootIndex(m_treeModel->index(root));
    };
    connect(m_drive, &QComboBox::currentTextChanged, this, setDrive);
    setDrive(m_drive->currentText());
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        const QString path = m_treeModel->filePath(i);
        m_tree->setToolTip(path);
        emit statusText(path);
    });
    const auto openTreeFile = [this] {
        const QString path = m_treeModel->filePath(m_tree->currentIndex());
        // Only files open here. A folder, or a failed open, gives false, so the key handler below
        // lets Return go on to the tree.
        return QFileInfo(path).isFile() && openEntry(path);
    };
    connect(m_tree, &QTreeView::doubleClicked, this, openTreeFile);
    m_tree->installEventFilter(new KeyPressFilter(m_tree, [openTreeFile, treeFilter](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            return openTreeFile();
        // Space pops the filter menu at the mouse pointer instead of reaching the tree.
        if (e->key() == Qt::Key_Space) {
            treeFilter->popup(QCursor::pos());
            return true;
        }
        return false;
    }));
    return page;
}

QWidget *FilePanel::buildFilesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tb_files"));
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    auto *bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("TBFileBar"));
    bar->setIconSize(QSize(16, 16));
    for (const char *name : {"mi_up", "mi_refresh", "mi_newfile", "mi_newdir", "mi_store", "mi_preview"})
        if (QAction *a = m_actions.act(name))
            bar->addAction(a);

    m_filterMenu = new QMenu(page);
    m_filterMenu->setObjectName(QStringLiteral("mi_filter"));
    m_filterGroup = new QActionGroup(this);
    // Each caption's index is carried into chooseFilter, which also turns the caption into the
    // proxy's mask.
    const QStringList captions = fileFilterCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        QAction *a = m_filterMenu->addAction(captions[i]);
        a->setCheckable(true);
        m_filterGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { chooseFilter(i); });
    }
    // The button starts with the first caption, and chooseFilter renames it whenever the filter
    // changes.
    menuButton(bar, captions.first(), m_filterMenu, QString())->setObjectName(QStringLiteral("mi_filterButton"));

    m_viewMenu = new QMenu(QStringLiteral("Állománylista nézete"), page);
    m_viewMenu->setObjectName(QStringLiteral("mi_fileview"));
    m_viewGroup = new QActionGroup(this);
    // The index of each caption is the one chooseView takes; 3, Részletek, means the details tree
    // and the others are modes of the icon list.
    const QStringList views{QStringLiteral("Ikon"), QStringLiteral("Kis ikonok"), QStringLiteral("Lista"),
                            QStringLiteral("Részletek")};
    for (int i = 0; i < views.size(); ++i) {
        QAction *a = m_viewMenu->addAction(views[i]);
        a->setCheckable(true);
        m_viewGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { chooseView(i); });
    }
    menuButton(bar, QStringLiteral("Nézet"), m_viewMenu, QStringLiteral("view-list-details"));
    lay->addWidget(bar);

    m_listModel = new LocalFileModel(this);
    m_listModel->setReadOnly(true);
    // Hidden and system entries are listed too, while . and .. are left out; the mask proxy
    // filters further.
    m_listModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_proxy = new MaskProxy(this);
    // Both views read through the proxy, so their indexes must be mapped back to the source model
    // before asking for a path.
    m_proxy->setSourceModel(m_listModel);

    m_views = new QStackedWidget(page);
    m_details = new QTreeView(m_views);
    m_details->setObjectName(QStringLiteral("ShellView"));
    m_details->setRootIsDecorated(false);
    m_details->setItemsExpandable(false);
    m_details->setModel(m_proxy);
    m_details->header()->setSectionsClickable(true);
    m_details->header()->setSortIndicatorShown(true);
    connect(m_details->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Sorting is done on the source model, always ascending, and the header indicator is set
        // by hand to match.
        m_listModel->sort(column, Qt::AscendingOrder);
        m_details->header()->setSortIndicator(column, Qt::AscendingOrder);
    });
    m_icons = new QListView(m_views);
    m_icons->setObjectName(QStringLiteral("ShellViewIcons"));
    m_icons->setModel(m_proxy);
    m_icons->setResizeMode(QListView::Adjust);
    m_views->addWidget(m_icons);
    m_views->addWidget(m_details);
    lay->addWidget(buildPreview(page), 1);

    m_listMenu = new QMenu(page);
    m_listMenu->setObjectName(QStringLiteral("TBAllomanyok"));
    for (const char *name : {"mi_up", "mi_dirs", "mi_open", "mi_run", "-", "mi_inscontent", "mi_instag", "mi_inspath",
                             "-", "mi_changedir", "mi_cmdleft", "-", "mi_newfile", "mi_newdir", "mi_refresh"}) {
        // A "-" entry becomes a separator, and names missing from the table are skipped.
        if (name[0] == '-')
            m_listMenu->addSeparator();
        else if (QAction *a = m_actions.act(name))
            m_listMenu->addAction(a);
    }
    m_listMenu->addMenu(m_filterMenu)->setText(QStringLiteral("Szűrő"));
    m_listMenu->addMenu(m_viewMenu);
    connect(m_listMenu, &QMenu::aboutToShow, this, [this] { updateListMenu(); });

    // Both views get the same menu, keys and double-click handling, so switching view changes
    // nothing but the look.
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_details), static_cast<QAbstractItemView *>(m_icons)}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QAbstractItemView::customContextMenuRequested, this,
                [this, v](const QPoint &p) { m_listMenu->popup(v->viewport()->mapToGlobal(p)); });
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) { listActivated(i); });
        connect(v->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, v] {
            const QString path = selectedPath();
            v->setToolTip(path);
            emit statusText(path);
            // The pane follows once the selection rests (arrow keys held down read nothing).
            m_previewTimer->start();
        });
        v->installEventFilter(new KeyPressFilter(v, [this, v](QKeyEvent *e) {
            switch (e->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter: {
                const QString path = selectedPath();
                // A folder is entered unless it is m_root, which selectedPath gives when nothing
                // is selected. That case, and files, go to openEntry, which refuses anything that
                // is not a file.
                if (QFileInfo(path).isDir() && path != m_root) {
                    showFolder(path);
                    return true;
                }
                return openEntry(path);
            }
            case Qt::Key_Backspace:
                // Backspace goes up a folder through the same action as the toolbar, so the folder
                // just left ends up selected.
                m_actions.act("mi_up")->trigger();
                return true;
            case Qt::Key_Space:
                // Space opens the filter menu at the centre of the current row, not at the mouse.
                m_filterMenu->popup(v->viewport()->mapToGlobal(v->visualRect(v->currentIndex()).center()));
                return true;
            default:
                return false;
            }
        }));
    }
    // The entry asked for is selected once the folder has been read.
    connect(m_listModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &dir) {
        // Only a load of the shown folder applies the pending selection; loads of any other folder
        // are ignored.
        if (!m_pendingSelect.isEmpty() && QDir::cleanPath(dir) == m_root)
            selectInList(m_pendingSelect);
    });
    // The list starts with the first filter and the details view.
    chooseFilter(0);
    chooseView(3);
    return page;
}

QWidget *FilePanel::buildFavouritesPage()
{
    auto *page = new QSplitter(Qt::Vertical, this);
    page->setObjectName(QStringLiteral("tb_favorites"));
    // Builds one half of the splitter: a disabled action serving as a title, add and remove
    // buttons, and the list. The buttons forward to the named actions and borrow their tips; those
    // actions are dereferenced directly, so they must exist in the table.
    const auto section = [this, page](const QString &title, const char *add, const char *del, const QString &name) {
        auto *box = new QWidget(page);
        auto *lay = new QVBoxLayout(box);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(2);
        auto *bar = new QToolBar(box);
        bar->setIconSize(QSize(16, 16));
        auto *label = new QAction(title, bar);
        label->setEnabled(false);
        bar->addAction(label);
        QAction *addAct = bar->addAction(QIcon::fromTheme(QStringLiteral("list-add")), QStringLiteral("Felvétel"));
        addAct->setToolTip(m_actions.act(add)->toolTip());
        connect(addAct, &QAction::triggered, m_actions.act(add), &QAction::trigger);
        QAction *delAct = bar->addAction(QIcon::fromTheme(QStringLiteral("list-remove")), QStringLiteral("Eltávolítás"));
        delAct->setToolTip(m_actions.act(del)->toolTip());
        connect(delAct, &QAction::triggered, m_actions.act(del), &QAction::trigger);
        if (QAction *a = m_actions.act("mi_favpath"))
            bar->addAction(a);
        lay->addWidget(bar);
        auto *list = new QListWidget(box);
        list->setObjectName(name);
        lay->addWidget(list, 1);
        page->addWidget(box);
        return list;
    };
    m_favFiles = section(QStringLiteral("Fájlok"), "mi_favfile", "mi_favfiledel", QStringLiteral("lstfavfile"));
    m_favFolders = section(QStringLiteral("Könyvtárak"), "mi_favdir", "mi_favdirdel", QStringLiteral("lstfavdir"));
    // The files half gets its saved height and the folders half 200, and the splitter scales both
    // to its own height.
    page->setSizes({Settings::instance().favFileHeight, 200});
    connect(m_favFiles, &QListWidget::itemActivated, this, [this] { openFavouriteFile(m_favFiles->currentRow()); });
    connect(m_favFolders, &QListWidget::itemActivated, this, [this] { openFavouriteFolder(m_favFolders->currentRow()); });
    for (QListWidget *l : {m_favFiles, m_favFolders})
        connect(l, &QListWidget::currentRowChanged, this, [this, l] {
            if (QListWidgetItem *it = l->currentItem()) {
                // The item's UserRole data becomes the list's tip and the status text, whether or
                // not full paths are shown in the rows.
                l->setToolTip(it->data(Qt::UserRole).toString());
                emit statusText(l->toolTip());
            }
        });
    return page;
}

void FilePanel::connectActions()
{
    // The toolbars of the pages show icons; the captions are their tips.
    const struct
    {
        const char *name;
        const char *icon;
    } icons[] = {{"mi_showfiles", "go-next"},    {"mi_up", "go-up"},
                 {"mi_refresh", "view-refresh"}, {"mi_newfile", "document-new"},
                 {"mi_newdir", "folder-new"},    {"mi_store", "object-locked"},
                 {"mi_favpath", "view-list-tree"}, {"mi_open", "document-open"},
                 {"mi_preview", "document-print-preview"}};
    // An icon is set only where the action has none, so an icon set elsewhere is kept.
    for (const auto &i : icons)
        if (QAction *a = m_actions.act(i.name); a && a->icon().isNull())
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(i.icon)));
    // on connects the slot only when the named action exists.
    const auto on = [this](const char *name, auto slot) {
        if (QAction *a = m_actions.act(name))
            connect(a, &QAction::triggered, this, slot);
    };
    if (QAction *a = m_actions.act("mi_leftbar"))
        connect(a, &QAction::toggled, this, [this](bool shown) { setPanelVisible(shown); });
    // Checking mi_leftbar makes the panel visible through its toggled handler. The document's
    // folder is then shown, and its file is selected once the folder is read.
    on("mi_view1", [this] {
        m_actions.act("mi_leftbar")->setChecked(true);
        setCurrentIndex(PageFiles);
        showFolder(previewFolder());
        if (const DocEditor *ed = m_docs.active(); ed && ed->fileBacked())
            selectInList(ed->identity());
        fileList()->setFocus();
    });
    // After going up, the folder just left is selected: from /a/b to /a, with b selected. At the
    // root, cdUp fails and nothing changes.
    on("mi_up", [this] {
        QDir d(m_root);
        const QString left = m_root;
        if (d.cdUp() && showFolder(d.absolutePath()))
            selectInList(left);
    });
    on("mi_refresh", [this] { refresh(); });
    on("mi_open", [this] { openEntry(selectedPath()); });
    on("mi_run", [this] {
        // The desktop's program for a file, its file manager for a folder.
        const QString path = selectedPath();
        // A path that does not exist gives the error message without anything being run.
        if (!QFileInfo::exists(path) || !ExecuteFile(QString(), {QFileInfo(path).absoluteFilePath()}))
            MsgBox::error(mes(MesFailed));
    });
    on("mi_cmdleft", [this] {
        const QFileInfo fi(selectedPath());
        // A file opens the terminal in its own folder; with nothing selected, selectedPath gives
        // m_root, which is a folder.
        const QString folder = fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath();
        const QString terminal = terminalProgram();
        if (terminal.isEmpty() || !QFileInfo(folder).isDir() || !ExecuteFile(terminal, {}, folder))
            MsgBox::error(mes(MesFailed));
    });
    on("mi_newfile", [this] { newFile(m_root); });
    on("mi_newdir", [this] { newFolder(m_root); });
    if (QAction *a = m_actions.act("mi_store"))
        connect(a, &QAction::toggled, this, [this](bool pin) {
            // Unpinning catches up with the active document at once.
            if (!pin)
                followActiveDocument();
        });
    if (QAction *a = m_actions.act("mi_preview")) {
        connect(a, &QAction::toggled, this, [this](bool on) { setPreviewShown(on); });
        // The check state was restored by the constructor before this connection existed, so it is
        // applied once here.
        setPreviewShown(a->isChecked());
    }
    on("mi_showfiles", [this] {
        QString path = m_treeModel->filePath(m_tree->currentIndex());
        if (path.isEmpty())
            return;
        const QFileInfo fi(path);
        // A folder in the tree is shown itself; a file shows its folder, and then the file is
        // selected.
        showFolder(fi.isDir() ? path : fi.absolutePath());
        setCurrentIndex(PageFiles);
        if (!fi.isDir())
            selectInList(path);
    });
    on("mi_dirs", [this] {
        QString path = selectedPath();
        // With files hidden in the tree, a file has no row there, so its folder is looked up
        // instead.
        if (!QFileInfo(path).isDir() && !m_filterFiles->isChecked())
            path = QFileInfo(path).absolutePath();
        const QModelIndex i = m_treeModel->index(path);
        m_tree->setCurrentIndex(i);
        m_tree->scrollTo(i);
        setCurrentIndex(PageDirs);
    });
    on("mi_changedir", [this] {
        const QString dir = QFileDialog::getExistingDirectory(MsgBox::parent(), mes(3) + QLatin1Char(':'), previewFolder());
        // Cancelling the dialog gives an empty string, and the shown folder stays.
        if (!dir.isEmpty())
            showFolder(dir);
    });
    on("mi_pathrestore", [this] { showFolder(previewFolder()); });
    on("mi_returnmaindir", [this] { showFolder(ProgramDir::path()); });
    on("mi_inscontent", [this] { insertFileContent(m_editing, selectedPath()); });
    on("mi_instag", [this] { insertFileAsTag(m_editing, selectedPath()); });
    on("mi_inspath", [this] { insertFilePath(m_editing, selectedPath()); });
    on("mi_favfile", [this] {
        DocEditor *ed = m_docs.active();
        if (!ed || !ed->fileBacked())
            return;
        // SCI_GETCURRENTPOS gives a byte offset, which charIndexOfByte turns into a character
        // index, so text before the caret with multi-byte characters is counted in characters. The
        // last row is then selected.
        const long caret = charIndexOfByte(ed, long(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
        m_favs.addFile(ed->identity(), caret);
        rebuildFavourites();
        m_favFiles->setCurrentRow(m_favFiles->count() - 1);
    });
    on("mi_favdir", [this] { addFavourite(previewFolder()); });
    on("mi_favfiledel", [this] {
        // A current row of -1 means no favourite is selected, so there is nothing to remove.
        const int row = m_favFiles->currentRow();
        if (row < 0)
            return;
        m_favs.removeFile(row);
        rebuildFavourites();
        m_favFiles->setCurrentRow(Favourites::rowAfterRemoval(row, m_favFiles->count()));
    });
    on("mi_favdirdel", [this] {
        const int row = m_favFolders->currentRow();
        if (row < 0)
            return;
        m_favs.removeFolder(row);
        rebuildFavourites();
        m_favFolders->setCurrentRow(Favourites::rowAfterRemoval(row, m_favFolders->count()));
    });
    on("mi_favpath", [this] { rebuildFavourites(); });
    on("mi_filecopy", [this] { copyDocument(false); });
    on("mi_filemove", [this] { copyDocument(true); });
    on("mi_filerename", [this] { renameDocument(); });
    on("mi_filedelete", [this] { deleteDocument(); });
    on("mi_filecopyclipboard", [this] { copyDocumentToClipboard(); });
    on("mi_copyfilepath", [this] {
        if (const DocEditor *ed = m_docs.active(); ed && ed->fileBacked())
            QGuiApplication::clipboard()->setText(ed->identity());
    });
}

void FilePanel::setPanelVisible(bool on)
{
    // The parent frame is shown or hidden, not only the tab widget. Showing it catches up with the
    // active document, which followActiveDocument skips while the frame is hidden.
    if (QWidget *frame = parentWidget())
        frame->setVisible(on);
    if (on) {
        followActiveDocument();
        m_previewTimer->start();
    }
    emit shownChanged(on);
}

// --- the list ---

QAbstractItemView *FilePanel::fileList() const
{
    // Index 3 is the details tree, and 0 to 2 are modes of the single icon list.
    return m_viewIndex == 3 ? static_cast<QAbstractItemView *>(m_details) : static_cast<QAbstractItemView *>(m_icons);
}

QString FilePanel::pathOf(const QModelIndex &proxyIndex) const
{
    // Proxy indexes are mapped to the source model before asking for a path; an invalid index
    // gives an empty string.
    return proxyIndex.isValid() ? m_listModel->filePath(m_proxy->mapToSource(proxyIndex)) : QString();
}

bool FilePanel::showFolder(const QString &folder)
{
    const QFileInfo fi(folder);
    if (folder.isEmpty() || !fi.isDir())
        return false;
    // The root is normalised so that MaskProxy, the directoryLoaded check and the comparisons with
    // previewFolder see one spelling. A pending selection belonged to the old folder, so it is
    // dropped.
    m_root = QDir::cleanPath(fi.absoluteFilePath());
    m_pendingSelect.clear();
    m_proxy->setRootPath(m_root);
    const QModelIndex source = m_listModel->setRootPath(m_root);
    // The model returns its index for the new root, and that index goes through the proxy because
    // both views show the proxy.
    const QModelIndex root = m_proxy->mapFromSource(source);
    m_details->setRootIndex(root);
    m_icons->setRootIndex(root);
    fileList()->setToolTip(m_root);
    return true;
}

QString FilePanel::selectedPath() const
{
    const QModelIndex i = fileList()->currentIndex();
    // With no selected current row, the shown folder stands for the selection, and callers compare
    // the result with m_root to tell the two apart.
    if (!i.isValid() || !fileList()->selectionModel()->isSelected(i))
        return m_root;
    return pathOf(i);
}

void FilePanel::selectInList(const QString &path)
{
    const QModelIndex source = m_listModel->index(path);
    const QModelIndex i = m_proxy->mapFromSource(source);
    // If the row is not loaded yet, or the path is not directly in the shown folder, it is kept as
    // pending for the directoryLoaded handler. Otherwise both views get it, so switching view
    // keeps it.
    if (!i.isValid() || QDir::cleanPath(QFileInfo(path).absolutePath()) != m_root) {
        m_pendingSelect = path;
        return;
    }
    m_pendingSelect.clear();
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_details), static_cast<QAbstractItemView *>(m_icons)}) {
        v->setCurrentIndex(i);
        v->scrollTo(i);
    }
}

void FilePanel::chooseFilter(int index)
{
    const QStringList captions = fileFilterCaptions();
    // An out-of-range index, such as -1 or one past the last caption, falls back to the first
    // filter.
    if (index < 0 || index >= captions.size())
        index = 0;
    m_filterIndex = index;
    m_filterGroup->actions().at(index)->setChecked(true);
    m_filterMenu->setTitle(captions[index]);
    // Every tool button that holds the filter menu shows the chosen caption.
    for (QToolButton *b : findChildren<QToolButton *>())
        if (b->menu() == m_filterMenu)
            b->setText(captions[index]);
    m_proxy->setMask(maskOfFilter(captions[index]));
}

void FilePanel::chooseView(int index)
{
    // An out-of-range index falls back to details. The selection is read before the switch,
    // because selectedPath asks the current view, and selectInList reapplies it to both views
    // after.
    if (index < 0 || index > 3)
        index = 3;
    const QString keep = selectedPath();
    m_viewIndex = index;
    m_viewGroup->actions().at(index)->setChecked(true);
    if (index == 3) {
        m_views->setCurrentWidget(m_details);
    } else {
        // 0 gives 32-pixel icons in wrapping rows, 1 gives 16-pixel icons in one unwrapped row,
        // and 2 gives 16-pixel icons in wrapping columns.
        m_icons->setViewMode(index == 0 ? QListView::IconMode : QListView::ListMode);
        m_icons->setIconSize(index == 0 ? QSize(32, 32) : QSize(16, 16));
        m_icons->setFlow(index == 2 ? QListView::TopToBottom : QListView::LeftToRight);
        m_icons->setWrapping(index != 1);
        m_views->setCurrentWidget(m_icons);
    }
    if (keep != m_root)
        selectInList(keep);
}

bool FilePanel::pinned() const
{
    // A missing action counts as not pinned.
    const QAction *a = m_actions.act("mi_store");
    return a && a->isChecked();
}

bool FilePanel::openEntry(const QString &path)
{
    const QFileInfo fi(path);
    // Only existing regular files open. When D_Tipus gives 2 for the name, the file goes to the
    // desktop's handler; otherwise it is loaded as a document, and a negative result counts as
    // failure.
    if (path.isEmpty() || !fi.isFile())
        return false;
    if (D_Tipus(fi.fileName().toUtf8().constData()) == 2)
        return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
    if (m_docs.UjBetolt(fi.absoluteFilePath()) < 0)
        return false;
    if (DocEditor *ed = m_docs.active())
        ed->setFocus();
    return true;
}

void FilePanel::listActivated(const QModelIndex &index)
{
    const QString path = pathOf(index);
    // A double-clicked folder is entered and a file is opened, the same split the Return key
    // makes.
    if (QFileInfo(path).isDir())
        showFolder(path);
    else
        openEntry(path);
}

void FilePanel::updateListMenu()
{
    const QString path = selectedPath();
    const bool folder = QFileInfo(path).isDir();
    const bool editor = m_docs.active() != nullptr;
    if (QAction *a = m_actions.act("mi_open")) {
        // The caption follows the same D_Tipus test as openEntry. The action is disabled for
        // folders, including m_root when nothing is selected. Inserting content or a tag needs a
        // file and an editor; inserting the path needs only an editor.
        a->setText(!folder && D_Tipus(QFileInfo(path).fileName().toUtf8().constData()) == 2 ? egy(13) : words(7));
        a->setEnabled(!folder);
    }
    for (const char *name : {"mi_inscontent", "mi_instag"})
        if (QAction *a = m_actions.act(name))
            a->setEnabled(!folder && editor);
    if (QAction *a = m_actions.act("mi_inspath"))
        a->setEnabled(editor);
}

QString FilePanel::previewFolder() const
{
    const DocEditor *ed = m_docs.active();
    // A document without a file, or no document at all, falls back to the Projects folder under
    // the program folder.
    if (ed && ed->fileBacked())
        return QFileInfo(ed->identity()).absolutePath();
    return ProgramDir::file(QStringLiteral("Projects"));
}

void FilePanel::followActiveDocument()
{
    // Nothing moves while the list is pinned or its frame is hidden. A missing folder, or the one
    // already shown, is skipped, so the current selection stays.
    if (pinned() || !parentWidget() || !parentWidget()->isVisible())
        return;
    const QString folder = previewFolder();
    if (QFileInfo(folder).isDir() && folder != m_root)
        showFolder(folder);
}

void FilePanel::refresh()
{
    // The file system model follows the disk by itself; a new root reads it anew.
    const QString root = m_root;
    // The selection is read before the reset, because the reset clears it.
    const QString keep = selectedPath();
    // Clearing the model root and setting it again makes the folder be read anew. The kept entry
    // is then selected, or left pending until that read completes.
    m_listModel->setRootPath(QString());
    showFolder(root);
    if (keep != root)
        selectInList(keep);
    // The tree model gets the same clear and reset with its own root, so new and removed folders
    // appear there too.
    const QString tree = m_treeModel->rootPath();
    m_treeModel->setRootPath(QString());
    m_treeModel->setRootPath(tree);
}

void FilePanel::BalFrissit(bool follow)
{
    // Refreshes only when asked to follow, when the frame is visible, and when the list shows the
    // active document's folder; with /p/a.txt active and /p shown, /p is read again.
    if (!follow || !parentWidget() || !parentWidget()->isVisible())
        return;
    if (QDir::cleanPath(m_root) == QDir::cleanPath(previewFolder()))
        refresh();
}

void FilePanel::applyTreeFilter()
{
    // This filter is called while the tree model does not exist yet, from the setChecked calls in
    // buildDirsPage.
    if (!m_treeModel)
        return;
    const QString keep = m_tree ? m_treeModel->filePath(m_tree->currentIndex()) : QString();
    // NoDotAndDotDot and Drives are always set, and each checked action adds folders, files or
    // hidden entries.
    QDir::Filters f = QDir::NoDotAndDotDot | QDir::Drives;
    if (m_filterDirs->isChecked())
        f |= QDir::AllDirs;
    if (m_filterFiles->isChecked())
        f |= QDir::Files;
    if (m_filterHidden->isChecked())
        f |= QDir::Hidden;
    m_treeModel->setFilter(f);
    // The current path is restored only if it still exists on disk; it may still have no row when
    // its kind is filtered out.
    if (m_tree && !keep.isEmpty() && QFileInfo::exists(keep))
        m_tree->setCurrentIndex(m_treeModel->index(keep));
}

} // namespace kalamo
