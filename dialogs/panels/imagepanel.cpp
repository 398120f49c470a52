/*
 * Builds the picture-insertion panel with two tabs. The local tab has a folder tree that drives a
 * file list filtered to picture extensions, plus a scaled preview. The web tab has an editable
 * address list and an embedded browser that is made on demand. Choosing a file stores its absolute
 * path in m_picture, loads it into m_pixmap and sets m_shown, the size written to the width and
 * height fields. The preview menu, the width and height edits and setOptions all change m_shown
 * and redraw through refreshPreview. insert checks the source and the number fields, builds image
 * markup and closes the host with it.
 */
#include "dialogs/panels/imagepanel.h"

#include "core/documentmanager.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/elements/elementvalues.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/panelkit.h"
#include "editing/characters.h"
#include "editing/insertion.h"
#include "platform/systemlanguage.h"
#include "varnel/varnel.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include "core/browser.h"
#include <Qsci/qsciscintilla.h>

namespace kalamo {

namespace {
// Name filters shared by the file list model and by the chooser in searchComputer.
const QStringList kPictureFilters = {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.gif"),
                                     QStringLiteral("*.bmp"), QStringLiteral("*.ico"),  QStringLiteral("*.emf"),
                                     QStringLiteral("*.wmf"), QStringLiteral("*.png")};
// Side length in pixels of the square preview label; refreshPreview fits pictures into a box 4
// pixels smaller in each direction.
constexpr int kPreviewBox = 170;

// Accepts an optional sign followed by digits and nothing else: "12" and "-3" pass, while "",
// "1.5" and "12px" fail; insert skips empty fields before asking.
bool wholeNumber(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re.match(t).hasMatch();
}

QLineEdit *edit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
} // namespace

HostPanel *makeImagePanel(TfBeker &host)
{
    return new ImagePanel(host);
}

ImagePanel::ImagePanel(TfBeker &host)
    : HostPanel(host, QStringLiteral("pKepBeker"))
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pc_pic"));

    // Local page: folders, pictures, preview.
    auto *local = new QWidget(m_tabs);
    // Lists only directories, without "." and "..", from the filesystem root so that the tree can
    // reach any folder.
    m_dirs = new QFileSystemModel(this);
    m_dirs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_dirs->setRootPath(QStringLiteral("/"));
    m_dirView = new QTreeView(local);
    m_dirView->setObjectName(QStringLiteral("lst_picdir"));
    m_dirView->setAccessibleName(QStringLiteral("Mappák"));
    m_dirView->setModel(m_dirs);
    // Keeps only the name column; the model's other columns are hidden.
    for (int c = 1; c < m_dirs->columnCount(); ++c)
        m_dirView->hideColumn(c);
    m_dirView->header()->hide();
    m_dirView->setMinimumWidth(200);
    // A second model for the files of the folder picked in the tree; showFolder switches its root
    // path.
    m_files = new QFileSystemModel(this);
    m_files->setFilter(QDir::Files);
    m_files->setNameFilters(kPictureFilters);
    // With disabling turned off, files that don't match the filters are hidden rather than shown
    // greyed out.
    m_files->setNameFilterDisables(false);
    m_fileView = new QListView(local);
    m_fileView->setObjectName(QStringLiteral("lst_picfile"));
    m_fileView->setAccessibleName(QStringLiteral("Képek"));
    m_fileView->setModel(m_files);
    m_fileView->setMinimumWidth(170);
    m_preview = new QLabel(local);
    m_preview->setObjectName(QStringLiteral("img_preview"));
    m_preview->setFixedSize(kPreviewBox, kPreviewBox);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    // The custom menu is the one built in the customContextMenuRequested handler below.
    m_preview->setContextMenuPolicy(Qt::CustomContextMenu);
    m_preview->setToolTip(QStringLiteral("Jobb egérgomb: nagyítás, kicsinyítés, szerkesztés"));
    m_pathLabel = new QLabel(local);
    m_pathLabel->setObjectName(QStringLiteral("lbl_picpath"));
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *lists = new QGridLayout(local);
    lists->addWidget(fieldLabel(QStringLiteral("lbl_picdir"), QStringLiteral("Kön&yvtár:"), m_dirView, local), 0, 0);
    lists->addWidget(fieldLabel(QStringLiteral("lbl_picfile"), QStringLiteral("Ké&pek:"), m_fileView, local), 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Előnézet:"), local), 0, 2);
    lists->addWidget(m_dirView, 1, 0);
    lists->addWidget(m_fileView, 1, 1);
    lists->addWidget(m_preview, 1, 2, Qt::AlignTop);
    lists->addWidget(m_pathLabel, 2, 0, 1, 3);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 2);
    // Added first, so this tab is index 0; page() and setPage treat index 1 as WebPage and
    // anything else as LocalPage, so the order of the addTab calls matters.
    m_tabs->addTab(local, QStringLiteral("&Helyi állomány"));

    // Web page: an address and a view of it.
    m_webPage = new QWidget(m_tabs);
    m_address = new QComboBox(m_webPage);
    m_address->setObjectName(QStringLiteral("lst_picweb"));
    m_address->setEditable(true);
    const QStringList prefixes = QString::fromUtf8(D_WebAddress()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    m_address->addItems(prefixes);
    m_address->setCurrentText(QStringLiteral("http://"));
    auto *view = new QPushButton(QStringLiteral("A kép megtekintése / Frissítése  (Időigényes)"), m_webPage);
    view->setObjectName(QStringLiteral("btn_picview"));
    auto *search = new QPushButton(QStringLiteral("Képkeresés az &Interneten"), m_webPage);
    search->setObjectName(QStringLiteral("btn_picsearch"));
    auto *computer = new QPushButton(QStringLiteral("Keresés a s&zámítógépen"), m_webPage);
    computer->setObjectName(QStringLiteral("btn_piccomputer"));
    auto *web = new QGridLayout(m_webPage);
    web->addWidget(fieldLabel(QStringLiteral("lbl_picweb"), QStringLiteral("A kép &címe:"), m_address, m_webPage), 0, 0);
    web->addWidget(m_address, 0, 1, 1, 2);
    web->addWidget(view, 1, 0, 1, 3);
    auto *searches = new QHBoxLayout;
    searches->addStretch();
    searches->addWidget(search);
    searches->addWidget(computer);
    web->addLayout(searches, 2, 0, 1, 3);
    web->setRowStretch(3, 1);
    web->setColumnStretch(1, 1);
    m_tabs->addTab(m_webPage, QStringLiteral("I&nternetes kép"));

    // The picture's attributes.
    auto *options = new QGroupBox(QStringLiteral("A kép tulajdonságai"), this);
    options->setObjectName(QStringLiteral("grp_picoptions"));
    m_name = edit(QStringLiteral("edt_picname"), options);
    m_width = edit(QStringLiteral("edt_picwidth"), options);
    m_height = edit(QStringLiteral("edt_picheight"), options);
    m_border = edit(QStringLiteral("edt_picborder"), options);
    m_title = edit(QStringLiteral("edt_pictitle"), options);
    m_alt = edit(QStringLiteral("edt_picalt"), options);
    m_alt->setAccessibleName(QStringLiteral("Helyettesítő szöveg"));
    m_alt->setToolTip(QStringLiteral("A kép helyett megjelenő szöveg, ha a kép nem látható"));
    // Width, height and border get the same number-field setup and a narrow width; insert still
    // checks them with wholeNumber.
    for (QLineEdit *n : {m_width, m_height, m_border}) {
        makeNumberField(n, 0, true);
        n->setMaximumWidth(90);
    }
    auto *og = new QGridLayout(options);
    og->addWidget(fieldLabel(QStringLiteral("lbl_picname"), QStringLiteral("Né&v:"), m_name, options), 0, 0);
    og->addWidget(m_name, 0, 1);
    og->addWidget(fieldLabel(QStringLiteral("lbl_pictitle"), QStringLiteral("&Felirat (title):"), m_title, options), 1, 0);
    og->addWidget(m_title, 1, 1);
    og->addWidget(fieldLabel(QStringLiteral("lbl_picalt"), QStringLiteral("Helyettesítő szöve&g (alt):"), m_alt, options), 2, 0);
    og->addWidget(m_alt, 2, 1);
    og->addWidget(fieldLabel(QStringLiteral("lbl_picwidth"), QStringLiteral("&Szélesség:"), m_width, options), 0, 2);
    og->addWidget(m_width, 0, 3);
    og->addWidget(fieldLabel(QStringLiteral("lbl_picheight"), QStringLiteral("&Magasság:"), m_height, options), 1, 2);
    og->addWidget(m_height, 1, 3);
    og->addWidget(fieldLabel(QStringLiteral("lbl_picborder"), QStringLiteral("&Keret:"), m_border, options), 2, 2);
    og->addWidget(m_border, 2, 3);
    og->setColumnStretch(1, 1);

    auto *insertButton = namedButton(QStringLiteral("btninsert02"), this);
    auto *cancel = namedButton(QStringLiteral("btncancel02"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(options);
    addButtonRow(layout, {insertButton, cancel});

    // The tab order runs through the local page, then the web page, then name, title, alt, width,
    // height and border, then the buttons.
    setTabOrder(m_tabs, m_dirView);
    setTabOrder(m_dirView, m_fileView);
    setTabOrder(m_fileView, m_address);
    setTabOrder(m_address, view);
    setTabOrder(view, search);
    setTabOrder(search, computer);
    setTabOrder(computer, m_name);
    setTabOrder(m_name, m_title);
    setTabOrder(m_title, m_alt);
    setTabOrder(m_alt, m_width);
    setTabOrder(m_width, m_height);
    setTabOrder(m_height, m_border);
    setTabOrder(m_border, insertButton);
    setTabOrder(insertButton, cancel);

    connect(insertButton, &QPushButton::clicked, this, &ImagePanel::insert);
    connect(cancel, &QPushButton::clicked, this, &ImagePanel::cancel);
    // The model reads folders in the background; when a loaded path is a string prefix of the
    // folder being shown, revealFolder runs again so the tree can open one level further, e.g. a
    // load of /home/a while showing /home/a/pics.
    connect(m_dirs, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        if (m_shownFolder.startsWith(path))
            revealFolder();
    });
    // Moving in the tree shows that folder's pictures; revealFolder blocks this signal while it
    // sets the current index itself, so it doesn't loop back into showFolder.
    connect(m_dirView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    showFolder(m_dirs->filePath(current));
            });
    // A click always chooses the file again, even the one already chosen; keyboard moves reach
    // choosePicture through currentChanged, which skips the path already in m_picture.
    connect(m_fileView, &QListView::clicked, this,
            [this](const QModelIndex &i) { choosePicture(m_files->filePath(i)); });
    connect(m_fileView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        if (i.isValid() && m_files->filePath(i) != m_picture)
            choosePicture(m_files->filePath(i));
    });
    // A double-click inserts only when the file could be chosen.
    connect(m_fileView, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
        if (choosePicture(m_files->filePath(i)))
            insert();
    });
    connect(view, &QPushButton::clicked, this, &ImagePanel::viewWebPicture);
    connect(search, &QPushButton::clicked, this, &ImagePanel::searchWeb);
    connect(computer, &QPushButton::clicked, this, &ImagePanel::searchComputer);
    // The option fields are enabled on the web tab, or on the local tab once a picture is chosen.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        setOptionsEnabled(page() == WebPage || !m_picture.isEmpty());
    });
    // A positive width changes only m_shown's width; zero, negative or non-numeric text (toInt
    // gives 0) leaves m_shown as it was, but the preview is redrawn either way.
    connect(m_width, &QLineEdit::textEdited, this, [this] {
        if (m_width->text().toInt() > 0)
            m_shown.setWidth(m_width->text().toInt());
        refreshPreview();
    });
    // Same rule as the width field, for the height.
    connect(m_height, &QLineEdit::textEdited, this, [this] {
        if (m_height->text().toInt() > 0)
            m_shown.setHeight(m_height->text().toInt());
        refreshPreview();
    });
    // Every entry except the separator is disabled while no picture has loaded into m_pixmap.
    connect(m_preview, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("&Kicsinyítés"), this, &ImagePanel::shrink);
        menu.addAction(QStringLiteral("&Nagyítás"), this, &ImagePanel::enlarge);
        menu.addAction(QStringLiteral("&Eredeti méret"), this, &ImagePanel::originalSize);
        menu.addSeparator();
        menu.addAction(QStringLiteral("&Szerkesztés"), this, &ImagePanel::editPicture);
        for (QAction *a : menu.actions())
            a->setEnabled(a->isSeparator() || !m_pixmap.isNull());
        menu.exec(m_preview->mapToGlobal(p));
    });
    // Starts with no picture: the fields are empty and, with the local tab current, disabled.
    clearPicture();
    setPanelSize(QSize(720, 520));
}

void ImagePanel::setPage(Page p)
{
    m_tabs->setCurrentIndex(p == WebPage ? 1 : 0);
    setOptionsEnabled(p == WebPage || !m_picture.isEmpty());
}

ImagePanel::Page ImagePanel::page() const
{
    return m_tabs->currentIndex() == 1 ? WebPage : LocalPage;
}

void ImagePanel::showFolder(const QString &folderIn)
{
    // Made absolute so that m_shownFolder matches the models' paths; a path that isn't a folder
    // leaves everything unchanged.
    const QString folder = QFileInfo(folderIn).absoluteFilePath();
    if (!QFileInfo(folder).isDir())
        return;
    // Setting the root path makes the model read that folder; the root index then points the list
    // at it.
    m_files->setRootPath(folder);
    m_fileView->setRootIndex(m_files->index(folder));
    m_shownFolder = folder;
    revealFolder();
}

void ImagePanel::revealFolder()
{
    // The folder tree opens down to the folder shown (its nodes load as
    // the model reads the folders, so this runs again after each load).
    const QModelIndex d = m_dirs->index(m_shownFolder);
    // The index is invalid until the folder model has read down to this folder; the
    // directoryLoaded handler calls back later.
    if (!d.isValid())
        return;
    for (QModelIndex p = d.parent(); p.isValid(); p = p.parent())
        m_dirView->expand(p);
    // The blocker keeps currentChanged from firing, so selecting the node here doesn't call
    // showFolder again.
    if (m_dirView->currentIndex() != d) {
        const QSignalBlocker block(m_dirView->selectionModel());
        m_dirView->setCurrentIndex(d);
    }
    m_dirView->scrollTo(d, QAbstractItemView::PositionAtCenter);
}

QString ImagePanel::folder() const
{
    // The last folder given to showFolder, read back from the file model.
    return m_files->rootPath();
}

bool ImagePanel::choosePicture(const QString &path)
{
    // A missing path or a folder fails here, with an error box and false.
    if (!QFileInfo(path).isFile()) {
        MsgBox::error(QStringLiteral("A forrásként megadott helyi állomány nem található!"));
        return false;
    }
    // The path is stored and the fields enabled before loading, so a file that won't decode can
    // still be inserted.
    m_picture = QFileInfo(path).absoluteFilePath();
    m_pathLabel->setText(m_picture);
    setOptionsEnabled(true);
    QImageReader reader(m_picture);
    // Applies the file's orientation metadata, so the size and preview match the picture as it is
    // displayed.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        // A picture that cannot be loaded leaves the fields as they were.
        m_pixmap = QPixmap();
        m_preview->clear();
        return true;
    }
    m_pixmap = QPixmap::fromImage(image);
    // Width and height take the loaded pixel size and the border resets to "0"; name, title and
    // alt keep their text.
    m_shown = m_pixmap.size();
    sizeFields(m_shown);
    m_border->setText(QStringLiteral("0"));
    refreshPreview();
    return true;
}

void ImagePanel::clearPicture()
{
    m_picture.clear();
    m_pixmap = QPixmap();
    m_preview->clear();
    m_pathLabel->clear();
    for (QLineEdit *e : {m_name, m_width, m_height, m_border, m_title, m_alt})
        e->clear();
    // Without a picture the fields stay usable only on the web tab.
    setOptionsEnabled(page() == WebPage);
}

void ImagePanel::setWebAddress(const QString &address)
{
    m_address->setCurrentText(address);
}

void ImagePanel::setOptions(const QString &name, const QString &width, const QString &height, const QString &border,
                            const QString &title, const QString &alt)
{
    m_name->setText(name);
    m_width->setText(width);
    m_height->setText(height);
    m_border->setText(border);
    m_title->setText(title);
    m_alt->setText(alt);
    // m_shown is replaced only when both sizes are positive: "120" and "80" give 120x80, while ""
    // and "80" keep the earlier size. setText doesn't emit textEdited, so the edit handlers don't
    // run here.
    if (width.toInt() > 0 && height.toInt() > 0) {
        m_shown = QSize(width.toInt(), height.toInt());
        refreshPreview();
    }
}

QSize ImagePanel::previewSize() const
{
    // The size the picture will have in the markup, not the size the preview label draws.
    return m_shown;
}

void ImagePanel::setOptionsEnabled(bool on)
{
    for (QLineEdit *e : {m_name, m_width, m_height, m_border, m_title, m_alt})
        e->setEnabled(on);
}

void ImagePanel::sizeFields(const QSize &s)
{
    m_width->setText(QString::number(s.width()));
    m_height->setText(QString::number(s.height()));
}

void ImagePanel::refreshPreview()
{
    // An invalid m_shown, such as a zero width, clears the preview instead of drawing.
    if (m_pixmap.isNull() || !m_shown.isValid()) {
        m_preview->clear();
        return;
    }
    QSize s = m_shown;
    // Only sizes over the box are shrunk, keeping their ratio: 400x200 becomes 166x83, while
    // 100x50 is drawn as it is.
    if (s.width() > kPreviewBox - 4 || s.height() > kPreviewBox - 4)
        s.scale(kPreviewBox - 4, kPreviewBox - 4, Qt::KeepAspectRatio);
    // The pixmap is stretched to s without keeping its own ratio, so width and height that change
    // the ratio show distorted, as the page would.
    m_preview->setPixmap(m_pixmap.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void ImagePanel::shrink()
{
    // Both sides drop by 5 only when both exceed 5: 6x6 becomes 1x1, while 5x40 stays.
    if (m_shown.width() > 5 && m_shown.height() > 5) {
        m_shown -= QSize(5, 5);
        sizeFields(m_shown);
        refreshPreview();
    }
}

void ImagePanel::enlarge()
{
    // No upper limit; each step adds 5 to both sides and refills the fields.
    m_shown += QSize(5, 5);
    sizeFields(m_shown);
    refreshPreview();
}

void ImagePanel::originalSize()
{
    if (m_pixmap.isNull())
        return;
    // Back to the decoded pixel size, which may differ from the width and height that setOptions
    // loaded.
    m_shown = m_pixmap.size();
    sizeFields(m_shown);
    refreshPreview();
}

void ImagePanel::editPicture()
{
    const QString editor = Settings::instance().picter.trimmed();
    if (editor.isEmpty()) {
        // The %s receives two CRLF pairs, splitting the message into paragraphs.
        MsgBox::info(fmt(QStringLiteral("Nincs beállítva az alapértelmezett képszerkesztő program!%s"
                                        "Nyisd meg a Műveletek menü > Beállítások panelját, ott menj a \"Programok\" "
                                        "fülre és add meg a használni kívánt képszerkesztő program indítóállományát."),
                         {QStringLiteral("\r\n\r\n")}));
        return;
    }
    // The editor gets the picture path as its only argument and runs in the picture's folder,
    // detached from this program.
    if (!m_picture.isEmpty())
        QProcess::startDetached(editor, {m_picture}, QFileInfo(m_picture).absolutePath());
}

void ImagePanel::viewWebPicture()
{
    const QString address = m_address->currentText().trimmed();
    // The only check is for a dot: "example" is rejected, "a.b" passes; QUrl::fromUserInput then
    // adds a scheme to a bare host.
    if (!address.contains(QLatin1Char('.'))) {
        MsgBox::error(QStringLiteral("A megadott internetes hivatkozás érvénytelen."));
        m_address->setFocus();
        return;
    }
    // The browser is made when it is first needed.
    if (!m_browser) {
        m_browser = makeBrowser(m_webPage);
        // When makeBrowser gives null, nothing is shown and the next click tries again.
        if (!m_browser)
            return;
        m_browser->setObjectName(QStringLiteral("wb_pic"));
        // Row 3 of the web grid is the stretched row, so the browser takes the free space.
        static_cast<QGridLayout *>(m_webPage->layout())->addWidget(m_browser, 3, 0, 1, 3);
    }
    m_browser->navigate(QUrl::fromUserInput(address));
}

void ImagePanel::searchWeb()
{
    QString page = QString::fromUtf8(D_Pages(36, nullptr, nullptr));
    // The page address from D_Pages switches its "hl=en" parameter to "hl=hu" on a Hungarian
    // system.
    if (systemLanguageIsHungarian())
        page.replace(QStringLiteral("hl=en"), QStringLiteral("hl=hu"));
    // The host closes before the address opens in the system's default browser.
    host().closeHost();
    QDesktopServices::openUrl(QUrl(page));
}

void ImagePanel::searchComputer()
{
    FileChooserRequest r;
    r.title = QStringLiteral("Keresés a számítógépen");
    r.startDir = folder();
    // The chooser starts in the folder now shown and offers the same picture extensions.
    r.filters = {fileFilter(egy(179), kPictureFilters.join(QLatin1Char(' ')))};
    const std::optional<FileChoice> c = chooseFiles(this, r);
    if (!c || c->files.isEmpty())
        return;
    // Only the first chosen file is used: the local tab is shown, its folder opened and the file
    // chosen.
    setPage(LocalPage);
    showFolder(QFileInfo(c->files.first()).absolutePath());
    choosePicture(c->files.first());
}

void ImagePanel::insert()
{
    const bool web = page() == WebPage;
    QString src;
    if (web) {
        src = m_address->currentText().trimmed();
        // A web source must be non-empty and contain a dot, the same test as viewWebPicture.
        if (src.isEmpty() || !src.contains(QLatin1Char('.'))) {
            MsgBox::error(QStringLiteral("A megadott internetes hivatkozás érvénytelen."));
            m_address->setFocus();
            return;
        }
    } else if (!m_name->isEnabled() || m_picture.isEmpty()) {
        return; // no picture chosen
    }
    for (QLineEdit *n : {m_width, m_height, m_border}) {
        // Empty fields pass and are written as they are; "120" passes, while "12.5" stops with an
        // error and focus on that field.
        if (!n->text().isEmpty() && !wholeNumber(n->text())) {
            MsgBox::error(QStringLiteral("Egy vagy több kép tulajdonság-érték nem szabályos.\r\n"
                                         "A továbblépéshez javítás szükséges."));
            n->setFocus();
            return;
        }
    }
    if (web) {
        // A new address goes to the top of the list unless a case-insensitive match is already
        // there, so it's offered again while the panel lives.
        if (m_address->findText(src, Qt::MatchFixedString) < 0)
            m_address->insertItem(0, src);
    } else {
        // A local path is made relative to the document's path from HtmlUt(); an empty result
        // falls back to the absolute path.
        src = relativeForMarkup(m_picture, host().documents().HtmlUt());
        if (src.isEmpty())
            src = m_picture;
    }
    ImageFields f;
    f.src = src;
    f.name = m_name->text();
    f.width = m_width->text();
    f.height = m_height->text();
    f.border = m_border->text();
    f.title = m_title->text();
    f.alt = m_alt->text();
    const Markup m = imageMarkup(f);
    // The markup's text and back parts go to the host, which closes with them.
    host().closeWith(m.text, m.back);
}

void ImagePanel::prepare()
{
    // Focus goes to where the user will act next: the address, the file list holding a chosen
    // picture, or the folder tree.
    if (page() == WebPage)
        m_address->setFocus();
    else if (!m_picture.isEmpty())
        m_fileView->setFocus();
    else
        m_dirView->setFocus();
}

bool ImagePanel::enterRunsDefault(QWidget *focus) const
{
    // Enter does nothing in the number fields.
    if (focus == m_width || focus == m_height || focus == m_border)
        return false;
    return HostPanel::enterRunsDefault(focus);
}

bool ImagePanel::functionKey(int key)
{
    // F5 is the only key handled; other keys return false.
    if (key != Qt::Key_F5)
        return false;
    // F5: the folders and files again.
    const QString current = folder();
    // Clearing the root path first makes the following showFolder set it again, so the model reads
    // the folder anew; current is taken beforehand because folder() reads that root path.
    m_files->setRootPath(QString());
    showFolder(current);
    return true;
}

void ImagePanel::cancel()
{
    // With a receiving editor, its selection is collapsed to the caret position before the base
    // cancel runs.
    if (QsciScintilla *ed = host().core().receivingEditor()) {
        const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        ed->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
    }
    HostPanel::cancel();
}

void ImagePanel::closed()
{
    // Stops loading and empties the page; the browser is kept for the next viewWebPicture.
    if (m_browser) {
        m_browser->stop();
        m_browser->setHtml(QString(), QUrl());
    }
}

} // namespace kalamo
