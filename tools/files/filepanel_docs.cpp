// The favourites of the file browser panel, the commands on the active
// document's file and the panel's stored state.
#include "tools/files/filepanel.h"

#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/charpos.h"
#include "varnel/varnel.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSplitter>
#include <QUrl>

namespace kalamo {

namespace {

// The line break put between a message and a path and passed into fmt() placeholders.
QString crlf()
{
    return QStringLiteral("\r\n");
}

// One icon provider serves every call; a path that does not exist gets the theme's question icon
// instead of a provider icon, which is how missing favourites stand out in the lists.
QIcon iconOf(const QString &path)
{
    static QFileIconProvider provider;
    if (!QFileInfo::exists(path))
        return QIcon::fromTheme(QStringLiteral("dialog-question"));
    return provider.icon(QFileInfo(path));
}

// A favourite that is not there any more: keep it?
bool keepMissingFavourite()
{
    // Any answer but No keeps the favourite; only an explicit No removes it.
    return MsgBox::show(MsgBox::Warning,
                        QStringLiteral("A válaszott elem nem található! Meg szeretnéd tartani a kedvencek közt?"),
                        MsgBox::Yes | MsgBox::No)
           != MsgBox::No;
}

} // namespace

// --- favourites ---

bool FilePanel::addFavourite(const QString &path, long caret)
{
    // A file is stored with its absolute path and caret, but a folder is stored as given. A path
    // that is neither is logged with a line break before it and refused with false.
    const QFileInfo fi(path);
    if (fi.isFile()) {
        m_favs.addFile(fi.absoluteFilePath(), caret);
        rebuildFavourites();
        // After the rebuild the last row is selected, so the panel points at the end of the list.
        m_favFiles->setCurrentRow(m_favFiles->count() - 1);
        return true;
    }
    if (fi.isDir()) {
        m_favs.addFolder(path);
        rebuildFavourites();
        m_favFolders->setCurrentRow(m_favFolders->count() - 1);
        return true;
    }
    EventsBe(mes(MesFolderMissing) + crlf() + path, true);
    return false;
}

void FilePanel::rebuildFavourites()
{
    // Without the mi_favpath action the short captions are used. Each item keeps the full path
    // under Qt::UserRole, so a shortened caption loses nothing.
    const bool full = m_actions.act("mi_favpath") && m_actions.act("mi_favpath")->isChecked();
    // Both lists are cleared and refilled in m_favs order, so a list row equals the index into
    // m_favs.files() or m_favs.folders() that the open and remove methods use.
    m_favFiles->clear();
    for (const FavouriteFile &f : m_favs.files()) {
        auto *it = new QListWidgetItem(iconOf(f.file), Favourites::fileCaption(f.file, full), m_favFiles);
        it->setData(Qt::UserRole, f.file);
    }
    m_favFolders->clear();
    for (const QString &d : m_favs.folders()) {
        auto *it = new QListWidgetItem(iconOf(d), Favourites::folderCaption(d, full), m_favFolders);
        it->setData(Qt::UserRole, d);
    }
}

void FilePanel::openFavouriteFile(int row)
{
    // Rows outside the favourites, such as -1 for no selection, are ignored.
    if (row < 0 || row >= m_favs.files().size())
        return;
    const FavouriteFile f = m_favs.files().at(row);
    // A favourite file that is gone is not opened. The user is asked, and only a No removes it and
    // rebuilds the lists.
    if (!QFileInfo(f.file).isFile()) {
        if (!keepMissingFavourite()) {
            m_favs.removeFile(row);
            rebuildFavourites();
        }
        return;
    }
    OpenRequest r;
    r.path = f.file;
    bool number = false;
    // The caret is stored as text. When it is not a number, the file still opens but the cursor is
    // not moved.
    const long caret = f.caret.toLong(&number);
    const int tab = m_docs.UjBetolt(r);
    // A negative tab from UjBetolt means no document was opened, so there is no editor to place
    // the caret in.
    if (tab >= 0 && number)
        if (DocEditor *ed = m_docs.editor(tab)) {
            // The stored caret counts characters, while SCI_GOTOPOS takes a byte position. In a
            // UTF-8 document with one two-byte character before it, caret 5 becomes byte 6.
            const long pos = bytePosOfChar(ed, caret);
            ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(pos));
            ed->setFocus();
        }
}

void FilePanel::openFavouriteFolder(int row)
{
    // Same bounds rule as for files: an out-of-range row does nothing.
    if (row < 0 || row >= m_favs.folders().size())
        return;
    const QString folder = m_favs.folders().at(row);
    if (!QFileInfo(folder).isDir()) {
        if (!keepMissingFavourite()) {
            m_favs.removeFolder(row);
            rebuildFavourites();
        }
        return;
    }
    // The row is selected before the folder is shown. The panel then switches to the Files page
    // and gives the keyboard to the list.
    m_favFolders->setCurrentRow(row);
    showFolder(folder);
    setCurrentIndex(PageFiles);
    fileList()->setFocus();
}

void FilePanel::fillFavouritesMenu(QMenu *menu, const QString &current,
                                   const std::function<void(const QString &)> &chosen)
{
    // The menu is emptied first, so filling it again for each popup does not repeat entries.
    menu->clear();
    for (const QString &folder : m_favs.folders()) {
        // Captions always end in one slash. For example, "/home/x" is shown as "/home/x/", and
        // "/home/x/" is shown unchanged.
        const QString caption = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        QAction *a = menu->addAction(iconOf(folder), caption);
        // Folder and callback are captured by value, and the folder's existence is checked when
        // the item is clicked, not when the menu is filled.
        connect(a, &QAction::triggered, this, [folder, chosen] {
            if (!QFileInfo(folder).isDir()) {
                MsgBox::info(mes(MesFolderMissing) + crlf() + folder);
                return;
            }
            chosen(folder);
        });
    }
    menu->addSeparator();
    QAction *add = menu->addAction(QIcon::fromTheme(QStringLiteral("bookmark-new")),
                                   QStringLiteral("Aktuális hely felvétele a Kedvencek közé"));
    // The location is fixed when the menu is filled. The tooltip shows exactly the string the add
    // action will pass to addFavourite.
    const QString location = Favourites::withoutTrailingSeparator(current);
    add->setToolTip(location);
    connect(add, &QAction::triggered, this, [this, location] { addFavourite(location); });
}

// --- the active document's file ---

void FilePanel::afterDocumentPathChange(int tab, const QString &oldPath, const QString &newPath)
{
    // A tab without an editor changes nothing, not even the recent-files list.
    DocEditor *ed = m_docs.editor(tab);
    if (!ed)
        return;
    // The identity is a cleaned absolute path, the same form copyDocument compares its target
    // with.
    ed->setIdentity(QDir::cleanPath(QFileInfo(newPath).absoluteFilePath()));
    ed->setFileBacked(true);
    // The caption as the tabs show file names: lower case, marked when modified or read-only.
    const QString name = QFileInfo(newPath).fileName().toLower();
    // Read-only wins over modified. A read-only "Notes.TXT" shows "|| notes.txt ||"; a modified
    // one shows "notes.txt *".
    m_docs.setCaption(tab, ed->isReadOnly()    ? QStringLiteral("|| ") + name + QStringLiteral(" ||")
                           : ed->docModified() ? name + QStringLiteral(" *")
                                               : name);
    // The recent-files entry of the old path is the new path, in place.
    QStringList &recent = Settings::instance().recentFiles;
    // The match is on the exact old string. When the old path is not in the list, no entry
    // changes, but listeners are still told and the file snapshot is still taken.
    const int at = int(recent.indexOf(oldPath));
    if (at >= 0)
        recent[at] = newPath;
    emit m_docs.recentFilesChanged();
    m_docs.snapshotFiles();
}

RenameCheck FilePanel::askRename(const QString &oldPath, const QString &tabCaption)
{
    // The input starts with the current file name. A cancelled input returns a default RenameCheck
    // without calling checkRename.
    QString name = QFileInfo(oldPath).fileName();
    if (!MsgBox::input(QStringLiteral("Átnevezés"), fmt(mes(6), {crlf(), QStringLiteral("2_") + tabCaption}), name))
        return RenameCheck{};
    // Only the Invalid result is reported here; the caller handles Exists and does the rename
    // itself.
    const RenameCheck check = checkRename(oldPath, name);
    if (check.result == RenameCheck::Invalid)
        MsgBox::info(mes(MesInvalidName));
    return check;
}

void FilePanel::documentRenamed(const QString &oldPath, const QString &newPath)
{
    // Only a document open in a tab is retargeted. A renamed file that is not open leaves the tabs
    // and recent list as they are.
    const int tab = m_docs.BevanToltve(oldPath);
    if (tab >= 0)
        afterDocumentPathChange(tab, oldPath, newPath);
}

void FilePanel::copyDocument(bool move)
{
    DocEditor *ed = m_docs.active();
    // Only a document with a file on disk can be copied, moved, renamed, deleted or put on the
    // clipboard; a new, unsaved document is ignored.
    if (!ed || !ed->fileBacked())
        return;
    // Tab and source are taken before the file chooser opens, so the move retargets the document
    // that was active when the command started.
    const int tab = m_docs.activeIndex();
    const QString source = ed->identity();
    const QString title = words(move ? 17 : 16);
    FileChooserRequest request;
    request.save = true;
    request.title = title;
    request.startDir = previewFolder();
    request.proposedName = QFileInfo(source).fileName();
    // A single filter lets any file name be chosen as the target.
    request.filters = {fileFilter(fmt(egy(EgyAllFiles), {QString()}).trimmed(), QStringLiteral("*"))};
    const std::optional<FileChoice> choice = chooseFiles(MsgBox::parent(), request);
    // A cancelled chooser, or one with no file, leaves an empty target and ends the command.
    const QString target = choice && !choice->files.isEmpty() ? choice->files.first() : QString();
    if (target.isEmpty())
        return;
    // The target is normalised like the identity. Picking the document's own file therefore
    // matches the source and stops here, instead of copying a file onto itself.
    const QString to = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    if (to == source)
        return;
    // An existing target: "keep the existing file?" -- Yes keeps both as they were.
    if (!DocumentManager::Letrehoz(to))
        return;
    QString error;
    bool ok;
    if (move) {
        // Only a successful move retargets the tab to the new path; a copy leaves the tab on the
        // source file.
        ok = moveReplacing(source, to, &error);
        if (ok)
            afterDocumentPathChange(tab, source, to);
    } else {
        ok = copyReplacing(source, to, &error);
    }
    if (!ok) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    // The panel is refreshed only after a successful copy or move.
    BalFrissit(true);
}

void FilePanel::renameDocument()
{
    DocEditor *ed = m_docs.active();
    if (!ed || !ed->fileBacked())
        return;
    const int tab = m_docs.activeIndex();
    const QString oldPath = ed->identity();
    // The tab's caption goes into the rename prompt beside the old name.
    const RenameCheck check = askRename(oldPath, m_docs.caption(tab));
    switch (check.result) {
    case RenameCheck::Unchanged:
    case RenameCheck::Invalid:
        return;
    // The new name is taken: nothing is renamed, and a Yes opens the folder holding that name in
    // the system file manager.
    case RenameCheck::Exists:
        if (MsgBox::show(MsgBox::Information,
                         fmt(mes(17), {crlf() + QStringLiteral("( ") + check.newPath + QStringLiteral(" )") + crlf() + crlf()}),
                         MsgBox::Yes | MsgBox::No)
            == MsgBox::Yes)
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(check.newPath).absolutePath()));
        return;
    case RenameCheck::Ok:
        break;
    }
    // The rename also counts as failed when the new path does not exist afterwards. QFile::rename
    // does not overwrite an existing file.
    if (!QFile::rename(oldPath, check.newPath) || !QFileInfo::exists(check.newPath)) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    // The tab, caption and recent-files entry follow the new name before the panel is refreshed.
    afterDocumentPathChange(tab, oldPath, check.newPath);
    BalFrissit(true);
}

void FilePanel::deleteDocument()
{
    DocEditor *ed = m_docs.active();
    if (!ed || !ed->fileBacked())
        return;
    const QString path = ed->identity();
    // A Yes to this first warning ends the command with nothing deleted; only No goes on.
    if (MsgBox::show(MsgBox::Warning, fmt(mes(18), {crlf()}), MsgBox::Yes | MsgBox::No) == MsgBox::Yes)
        return;
    // Yes moves the file to the trash and No removes it for good. Cancel, or a box closed without
    // a choice, stops here.
    const MsgBox::Button how = MsgBox::show(MsgBox::Question, fmt(mes(19), {crlf() + crlf(), crlf(), crlf(), crlf()}),
                                            MsgBox::Yes | MsgBox::No | MsgBox::Cancel);
    if (how == MsgBox::Cancel || how == MsgBox::None)
        return;
    // The owner's write permission is added before either kind of removal.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    // Yes: to the trash only; when there is none, nothing is deleted for good in its place.
    const bool done = how == MsgBox::Yes ? moveToTrash(path) : QFile::remove(path);
    // Success also requires that the path no longer exists.
    if (!done || QFileInfo::exists(path)) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    emit m_docs.recentFilesChanged();
    BalFrissit(true);
    // The document's file is gone: the tab closes without asking to save.
    ed->setDocModified(false);
    // The tab is looked up again by its editor rather than by an index taken before the message
    // boxes.
    m_docs.close(m_docs.indexOf(ed));
}

void FilePanel::copyDocumentToClipboard()
{
    DocEditor *ed = m_docs.active();
    if (!ed || !ed->fileBacked())
        return;
    const QUrl url = QUrl::fromLocalFile(ed->identity());
    // The clipboard takes ownership of the QMimeData. Besides the plain URL list, the GNOME "copy"
    // format lets file managers that read it paste the file itself.
    auto *data = new QMimeData;
    data->setUrls({url});
    data->setData(QStringLiteral("x-special/gnome-copied-files"), QByteArray("copy\n") + url.toEncoded());
    QApplication::clipboard()->setMimeData(data);
}

// --- new file, new folder ---

void FilePanel::newFile(const QString &folder, bool refreshAfter)
{
    QString name;
    // The prompt gives " index.html" as an example name and shows the target folder.
    const QString text = fmt(egy(10), {crlf(), QStringLiteral(" index.html")}) + crlf() + crlf()
                         + fmt(egy(12), {crlf() + folder});
    // A cancelled input or an empty name ends the command.
    if (!MsgBox::input(egy(9), text, name) || name.isEmpty())
        return;
    // A slash is refused here, so the name cannot reach into another folder. Every other rule is
    // left to D_ErvenyesFajlNev on the name's UTF-8 bytes.
    if (name.contains(QLatin1Char('/')) || !D_ErvenyesFajlNev(name.toUtf8().constData())) {
        MsgBox::info(mes(MesInvalidName));
        return;
    }
    const QString path = QDir(folder).filePath(name);
    // For an existing file, Yes keeps it and stops. No goes on and opens the existing file without
    // writing to it.
    if (QFileInfo::exists(path)
        && MsgBox::show(MsgBox::Warning, fmt(mes(MesKeepExisting), {crlf(), crlf()}), MsgBox::Yes | MsgBox::No)
               == MsgBox::Yes)
        return;
    const int type = D_Tipus(name.toUtf8().constData());
    // An existing file is always opened as kind ' '. For a new file, type 1 gives 'h', type 4
    // gives 'p', and any other type gives ' '.
    const QChar kind = QFileInfo::exists(path) ? QLatin1Char(' ')
                       : type == 1            ? QLatin1Char('h')
                       : type == 4            ? QLatin1Char('p')
                                              : QLatin1Char(' ');
    // Only a new file of kind ' ' is created here, empty and closed when f leaves scope. New 'h'
    // and 'p' files are left to UjBetolt with their kind.
    if (!QFileInfo::exists(path) && kind == QLatin1Char(' ')) {
        // Any other type starts empty, on disk at once.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            MsgBox::error(mes(MesFailed));
            return;
        }
    }
    m_docs.UjBetolt(path, kind);
    // Callers that refresh the panel themselves pass false and avoid a second refresh.
    if (refreshAfter)
        refresh();
    if (DocEditor *ed = m_docs.active())
        ed->setFocus();
}

void FilePanel::newFolder(const QString &folder)
{
    QString name;
    const QString text = fmt(egy(11), {crlf()}) + crlf() + crlf() + fmt(egy(12), {crlf() + folder});
    if (!MsgBox::input(egy(9), text, name) || name.isEmpty())
        return;
    if (name.contains(QLatin1Char('/')) || !D_ErvenyesFajlNev(name.toUtf8().constData())) {
        MsgBox::info(mes(MesInvalidName));
        return;
    }
    const QString path = QDir(folder).filePath(name);
    // Unlike newFile, any existing entry with that name, file or folder, stops the command with a
    // message.
    if (QFileInfo::exists(path)) {
        MsgBox::info(fmt(mes(5), {crlf()}));
        return;
    }
    // QDir::mkdir makes only the last path component, so a folder whose parent is missing fails
    // here.
    if (!QDir().mkdir(path)) {
        MsgBox::error(mes(MesFailed));
        return;
    }
    refresh();
}

// --- stored state ---

WorkspaceSection FilePanel::workspaceSection()
{
    // Every key of the panel is written to and read from the "Left" section.
    const QString left = QStringLiteral("Left");
    return WorkspaceSection{
        WorkspaceSlot::Left,
        [this, left](ProfileFile &f, const WorkspaceFlags &flags) {
            // Nothing is written unless the workspace stores window state.
            if (!flags.windowState)
                return;
            const bool shown = m_actions.act("mi_leftbar") && m_actions.act("mi_leftbar")->isChecked();
            f.writeString(left, QStringLiteral("V"), shown ? QStringLiteral("1") : QStringLiteral("0"));
            f.writeString(left, QStringLiteral("P"), QString::number(currentIndex()));
            // The live width is stored only while the panel is shown and has a parent; otherwise
            // the remembered Settings width is stored.
            f.writeString(left, QStringLiteral("W"),
                          QString::number(shown && parentWidget() ? parentWidget()->width() : Settings::instance().leftWidth));
            const auto bit = [](const QAction *a) { return a->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
            f.writeString(left, QStringLiteral("Dir0"), bit(m_filterDirs));
            f.writeString(left, QStringLiteral("File0"), bit(m_filterFiles));
            f.writeString(left, QStringLiteral("Hidden0"), bit(m_filterHidden));
            f.writeString(left, QStringLiteral("Filterpoz"), QString::number(m_filterIndex));
            f.writeString(left, QStringLiteral("View"), QString::number(m_viewIndex));
            f.writeString(left, QStringLiteral("PreView"), previewShown() ? QStringLiteral("1") : QStringLiteral("0"));
            f.writeString(left, QStringLiteral("PreViewSize"), QString::number(previewHeight()));
            f.writeString(left, QStringLiteral("Store"), pinned() ? QStringLiteral("1") : QStringLiteral("0"));
            // FileBar is always written as "1".
            f.writeString(left, QStringLiteral("FileBar"), QStringLiteral("1"));
        },
        [this, left](const ProfileFile &f, const WorkspaceLoad &load) {
            // A workspace without the panel's state (the empty one of the first start) leaves it as it is.
            if (!load.flags.windowState || !f.contains(left, QStringLiteral("V")))
                return;
            // The panel is switched off while its state is applied and switched on again at the
            // end, only when V was "1".
            QAction *bar = m_actions.act("mi_leftbar");
            if (bar)
                bar->setChecked(false);
            // The width defaults to 200, and a zero or negative stored width keeps the current
            // setting.
            const int width = f.readInt(left, QStringLiteral("W"), 200);
            if (width > 0)
                Settings::instance().leftWidth = width;
            const int page = f.readInt(left, QStringLiteral("P"), 0);
            // An out-of-range page falls back to the first. For example, P=7 on a panel with three
            // pages gives page 0.
            setCurrentIndex(page >= 0 && page < count() ? page : 0);
            // Only the exact text "1" counts as on. A missing key uses the given default, so Dir0
            // and Hidden0 default on and File0 defaults off.
            const auto on = [&f, left](const char *key, const char *dflt) {
                return f.readString(left, QString::fromLatin1(key), QString::fromLatin1(dflt)) == QLatin1String("1");
            };
            m_filterDirs->setChecked(on("Dir0", "1"));
            m_filterFiles->setChecked(on("File0", "0"));
            m_filterHidden->setChecked(on("Hidden0", "1"));
            // The tree filter is applied once, after all three switches are set.
            applyTreeFilter();
            const int filter = f.readInt(left, QStringLiteral("Filterpoz"), 0);
            // A filter index beyond the captions the panel offers falls back to 0.
            chooseFilter(filter >= 0 && filter < fileFilterCaptions().size() ? filter : 0);
            const int view = f.readInt(left, QStringLiteral("View"), 3);
            // Views 0 to 3 are accepted, and anything else gives view 3.
            chooseView(view >= 0 && view <= 3 ? view : 3);
            // The pane takes its height from the file first, then its switch.
            const int previewSize = f.readInt(left, QStringLiteral("PreViewSize"), 0);
            if (QAction *preview = m_actions.act("mi_preview")) {
                // The switch is turned off first, so turning it on afterwards is a change from off
                // even when it was already on. m_previewSize is set in between.
                preview->setChecked(false);
                if (previewSize > 0)
                    m_previewSize = previewSize;
                preview->setChecked(on("PreView", "1"));
            }
            if (QAction *store = m_actions.act("mi_store"))
                store->setChecked(on("Store", "1"));
            // V defaults to "0", so a section without it would leave the panel hidden.
            if (bar && on("V", "0"))
                bar->setChecked(true);
        }};
}

void FilePanel::storeSettings() const
{
    Settings &s = Settings::instance();
    // Favourites and panel state are copied into the shared Settings; nothing is written to disk
    // here.
    s.leftPath = m_root;
    s.leftPage = currentIndex();
    s.leftStore = pinned();
    s.leftPreView = previewShown();
    s.leftPreViewSize = previewHeight();
    s.favPath = m_actions.act("mi_favpath") && m_actions.act("mi_favpath")->isChecked();
    s.favFiles = m_favs.files();
    s.favFolders = m_favs.folders();
    // The favourite-files height is kept only when the splitter reports a positive first size. A
    // collapsed or not yet laid out splitter leaves the earlier height.
    if (auto *split = qobject_cast<QSplitter *>(widget(PageFavourites)))
        if (!split->sizes().isEmpty() && split->sizes().first() > 0)
            s.favFileHeight = split->sizes().first();
}

} // namespace kalamo
