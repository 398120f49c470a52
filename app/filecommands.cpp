/*
 * Wires the window's file and edit commands to the document manager, and keeps the two Reopen
 * menus in step with the recent-files list. The constructor builds the menus before it connects
 * the actions, so a recentFilesChanged signal finds them ready for UjranyitFrissit to refill. Each
 * edit command is offered first to a page in design mode and reaches the active editor only when
 * that page declines. Closing and opening switch the window off while they run and switch it back
 * on at the end.
 */
#include "app/filecommands.h"

#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "app/toolbars.h"
#include "app/webtab.h"
#include "core/actions.h"
#include "core/browser.h"
#include "core/doceditor.h"
#include "core/documentmanager.h"
#include "core/eventlog.h"
#include "core/exporter.h"
#include "core/filechooser.h"
#include "core/format.h"
#include "core/messages.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/recentfiles.h"
#include "core/settings.h"
#include "editing/typingaids.h"
#include "tools/preview/testview.h"
#include "varnel/varnel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

namespace kalamo {

namespace {
bool isWebAddress(const QString &text)
{
    // The prefixes come as one text, one per CRLF-separated line, and blank lines are dropped.
    const QStringList prefixes = QString::fromUtf8(D_WebAddress()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &p : prefixes) {
        // A match needs more than the bare prefix and at least one dot. For a four-character
        // prefix, the text must have five or more characters and contain a '.'.
        if (text.startsWith(p, Qt::CaseInsensitive) && text.size() > p.size() && text.contains(QLatin1Char('.')))
            return true;
    }
    return false;
}
} // namespace

FileCommands::FileCommands(TfrmMain &window)
    : QObject(&window)
    , m_win(window)
{
    // The menus must exist before connectActions hooks recentFilesChanged to UjranyitFrissit,
    // which clears and refills them.
    setObjectName(QStringLiteral("fileCommands"));
    buildReopenMenus();
    connectActions();
}

void FileCommands::connectActions()
{
    DocumentManager &docs = m_win.documents();
    auto on = [this](const char *name, auto fn) { connect(m_win.act(QString::fromLatin1(name)), &QAction::triggered, this, fn); };
    // The four New commands differ only in the kind letter passed to UjBetolt with an empty path.
    auto create = [this, &docs](QChar kind) {
        docs.UjBetolt(QString(), kind);
        m_win.Focus();
    };
    on("mi_newhtml", [create] { create(QLatin1Char('h')); });
    on("mi_newphp", [create] { create(QLatin1Char('p')); });
    on("mi_newjs", [create] { create(QLatin1Char('j')); });
    on("mi_newtxt", [create] { create(QLatin1Char('t')); });
    on("mi_open2", [this] { mi_open2Execute(); });
    on("mi_save", [this, &docs] {
        // Focus returns to the editing place only when the save went through.
        if (docs.saveActive())
            m_win.Focus();
    });
    on("mi_saveas", [this, &docs] {
        if (docs.saveAs(docs.active()))
            m_win.Focus();
    });
    on("mi_exportrtf", [this, &docs] {
        // The dialog title is the command's caption without its accelerator '&'. The false or true
        // selects the export that matches the command.
        exportDocument(docs.active(), false, m_win.act(QStringLiteral("mi_exportrtf"))->text().remove(QLatin1Char('&')));
    });
    on("mi_exporthtml", [this, &docs] {
        exportDocument(docs.active(), true, m_win.act(QStringLiteral("mi_exporthtml"))->text().remove(QLatin1Char('&')));
    });
    // The tag properties give 1 to RTF and 2 to HTML.
    m_win.act(QStringLiteral("mi_exportrtf"))->setProperty("tag", 1);
    m_win.act(QStringLiteral("mi_exporthtml"))->setProperty("tag", 2);
    on("mi_exit", [this] { m_win.close(); });
    on("mi_close", [this] { closeActive(); });
    on("mi_closeall", [this] { closeAll(false); });
    on("mi_closeall2", [this] { closeAll(true); });
    on("mi_readonly", [&docs] { docs.toggleReadOnly(); });
    on("mi_tabvisible", [this, &docs] {
        // With no documents the check mark changes but the tab bar is left alone.
        if (docs.count() == 0)
            return;
        m_win.tabs()->tabBar()->setVisible(m_win.act(QStringLiteral("mi_tabvisible"))->isChecked());
        m_win.Focus();
    });
    on("aNextTab", [&docs] {
        docs.activate(nextTabIndex(docs.activeIndex(), docs.count()));
    });

    // The edit commands of the active editor.  A page in design mode takes
    // them itself; a test view that only shows the document gives way to
    // the editor first.
    const auto toPage = [this, &docs](Browser::EditCommand c) {
        TestView &view = m_win.testView();
        // Returning true tells the caller the page handled the command, so the editor is not
        // touched.
        if (view.designModeActive()) {
            view.activeBrowser()->editCommand(c);
            return true;
        }
        if (DocEditor *ed = docs.active(); ed && !ed->isVisible() && view.inView(docs.activePage()))
            view.mi_testExecute();
        // False lets the caller go on to the active editor.
        return false;
    };
    on("mi_undo", [this, &docs, toPage] {
        if (toPage(Browser::Undo))
            return;
        if (DocEditor *ed = docs.active()) {
            ed->undo();
            // The state is set again at once, so Undo greys out when the stack empties without
            // waiting for the next status update.
            m_win.act(QStringLiteral("mi_undo"))->setEnabled(ed->isUndoAvailable());
        }
    });
    on("mi_redo", [this, &docs, toPage] {
        if (toPage(Browser::Redo))
            return;
        if (DocEditor *ed = docs.active()) {
            const bool could = ed->isRedoAvailable();
            if (could)
                ed->redo();
            m_win.act(QStringLiteral("mi_redo"))->setEnabled(could);
        }
    });
    on("mi_cut", [&docs, toPage] {
        if (toPage(Browser::Cut))
            return;
        if (DocEditor *ed = docs.active())
            ed->cut();
    });
    on("mi_copy", [&docs, toPage] {
        if (toPage(Browser::Copy))
            return;
        if (DocEditor *ed = docs.active())
            ed->copy();
    });
    on("mi_selectall", [&docs, toPage] {
        if (toPage(Browser::SelectAll))
            return;
        if (DocEditor *ed = docs.active())
            ed->selectAll();
    });
    on("mi_paste", [&docs, toPage] {
        if (toPage(Browser::Paste))
            return;
        DocEditor *ed = docs.active();
        // Paste is skipped when there is no editor or the clipboard holds no text.
        if (!ed || !QApplication::clipboard()->mimeData()->hasText())
            return;
        ed->paste();
    });

    connect(&docs, &DocumentManager::recentFilesChanged, this, &FileCommands::UjranyitFrissit);
    // Files changed by other programs: a snapshot when the program loses the
    // focus, the questions when it gets it back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [&docs](Qt::ApplicationState st) {
        if (st == Qt::ApplicationActive)
            docs.checkOutsideChanges();
        else
            docs.snapshotFiles();
    });
}

bool FileCommands::closeActive()
{
    // The window takes no input while the manager closes the document. It then shows the remaining
    // documents or the start panel, takes the focus, and passes the manager's result on.
    m_win.setEnabled(false);
    const bool closed = m_win.documents().closeActive();
    m_win.setEnabled(true);
    m_win.showDocumentsOrStart();
    m_win.Focus();
    return closed;
}

void FileCommands::closeAll(bool keepActive)
{
    DocumentManager &docs = m_win.documents();
    // Keeping the active document with at most one open leaves nothing to close.
    if (keepActive && docs.count() <= 1)
        return;
    // The override cursor is pushed here and popped by restoreOverrideCursor below, so the two
    // stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_win.showBusy(egy(EgyPleaseWait));
    docs.closeAll(keepActive);
    m_win.backgroundPanel()->clear();
    m_win.showDocumentsOrStart();
    QApplication::restoreOverrideCursor();
    m_win.setEnabled(true);
}

void FileCommands::openPath(const QString &path)
{
    // A file name that D_Tipus classes as 2 goes to the desktop's own handler for the file instead
    // of an editor tab.
    if (D_Tipus(QFileInfo(path).fileName().toUtf8().constData()) == 2) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    m_win.documents().UjBetolt(path);
    m_win.showDocumentsOrStart();
}

QString FileCommands::newFileInFolder(const QString &folderIn, int tag)
{
    const QString folder = QDir::cleanPath(folderIn);
    // Tag 1 gives "htm", tag 2 gives "php", and any other tag gives no extension, so the name
    // field starts empty rather than with a dot.
    const QString ext = tag == 1 ? QStringLiteral("htm") : tag == 2 ? QStringLiteral("php") : QString();
    const QString title = QStringLiteral("Új .") + ext + QStringLiteral(" állomány létrehozása");
    const QString prompt = QStringLiteral("Az állomány helye:\r\n") + folder
        + QStringLiteral("\r\n\r\nAdd meg az állomány nevét kiterjesztéssel:");
    QString name = ext.isEmpty() ? QString() : QLatin1Char('.') + ext;
    // The question repeats until it gets a usable name. Cancel returns an empty path, a blank name
    // or one containing '/' asks again, and an existing file is reported and asked again.
    for (;;) {
        if (!MsgBox::input(title, prompt, name))
            return QString();
        if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')))
            continue;
        const QString path = folder + QLatin1Char('/') + name.trimmed();
        if (QFileInfo::exists(path)) {
            MsgBox::info(QStringLiteral("A megadott elérési úton már létezik ilyen nevű állomány:\r\n") + path);
            continue;
        }
        const QString suffix = QFileInfo(path).suffix();
        // The kind is the first letter of the suffix in lower case, or a space without a suffix.
        // For "Index.HTML" the suffix is "HTML" and the kind is 'h'.
        const QChar kind = suffix.isEmpty() ? QLatin1Char(' ') : suffix.at(0).toLower();
        // If UjFile fails, nothing is loaded and the caller gets an empty path.
        if (!DocumentManager::UjFile(path, kind))
            return QString();
        m_win.documents().UjBetolt(path, kind);
        return path;
    }
}

void FileCommands::mi_open2Execute()
{
    DocumentManager &docs = m_win.documents();
    if (DocEditor *ed = docs.active()) {
        const QString sel = ed->selectedText().trimmed();
        // Selected text is tried before the dialog. A web address opens as a page, and a name that
        // FajlFizikaihely resolves to an existing regular file opens directly.
        if (!sel.isEmpty()) {
            if (isWebAddress(sel)) {
                m_win.webPages().OldaltNyit(sel);
                return;
            }
            const QString file = docs.FajlFizikaihely(sel);
            if (QFileInfo(file).isFile()) {
                openPath(file);
                return;
            }
        }
    }
    m_win.setEnabled(false);
    FileChooserRequest req;
    req.multiple = true;
    req.title = m_win.act(QStringLiteral("mi_open2"))->text().remove(QLatin1Char('&'));
    req.filters = openFilters();
    req.startDir = m_openDir;
    // The start folder is the last one opened from, unless the option asks for the active
    // document's folder through HtmlUt.
    if (Settings::instance().option(ByteStartInDocumentFolder) == 1 && docs.active())
        req.startDir = docs.HtmlUt();
    // The filter preselected is the one that fits the active document's file, and 1 when no
    // document is active.
    req.filterIndex = docs.active() ? openFilterForPath(docs.active()->identity()) : 1;
    const std::optional<FileChoice> choice = chooseFiles(&m_win, req);
    if (choice && !choice->files.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_win.showBusy(egy(EgyPleaseWait));
        for (const QString &f : choice->files) {
            docs.UjBetolt(f);
            // Events other than user input are handled between loads, so the window repaints
            // without taking new commands during a long batch.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        m_win.backgroundPanel()->clear();
        m_win.showDocumentsOrStart();
        // The next dialog starts in the folder of the last file chosen.
        m_openDir = QFileInfo(choice->files.last()).absolutePath();
        QApplication::restoreOverrideCursor();
    }
    // This runs whether or not anything was chosen, undoing the setEnabled(false) above.
    m_win.setEnabled(true);
    m_win.Focus();
}

// ---------------------------------------------------------------- recent files

void FileCommands::buildReopenMenus()
{
    // The Reopen submenu follows Open in the File menu; the toolbar's Open
    // button drops down the same list.
    m_mireopen = new QMenu(QString::fromUtf8("Ú&jranyit"), &m_win);
    m_mireopen->setObjectName(QStringLiteral("mireopen"));
    m_pReopen = new QMenu(&m_win);
    m_pReopen->setObjectName(QStringLiteral("pReopen"));
    if (auto *file = m_win.menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile"))) {
        const QList<QAction *> entries = file->actions();
        const qsizetype at = entries.indexOf(m_win.act(QStringLiteral("mi_open2")));
        // Reopen goes right after Open. When Open is missing or is the last entry, Reopen is
        // appended at the end.
        if (at >= 0 && at + 1 < entries.size())
            file->insertMenu(entries.at(at + 1), m_mireopen);
        else
            file->addMenu(m_mireopen);
    }
    // Both the menu and its entry stay disabled until UjranyitFrissit finds entries.
    m_mireopen->setEnabled(false);
    m_mireopen->menuAction()->setEnabled(false);
    // The start panel's recent-files entry drops the same list down, a little
    // left of and above the mouse.
    if (auto *b = m_win.startPanel()->findChild<QPushButton *>(QStringLiteral("lbl15")))
        connect(b, &QPushButton::clicked, this, [this] { m_pReopen->popup(QCursor::pos() - QPoint(30, 3)); });
}

void FileCommands::UjranyitFrissit()
{
    // Both menus are rebuilt from the settings' list each time, with the same entries in each.
    m_mireopen->clear();
    m_pReopen->clear();
    const QStringList &list = Settings::instance().recentFiles;
    bool missing = false;
    auto addEntry = [this](QMenu *menu, const QString &caption, int image) {
        QString shown = caption;
        // The shown caption doubles each '&' so it displays literally instead of marking an
        // accelerator. The trigger still receives the caption as stored.
        QAction *a = menu->addAction(recentFileIcon(image), shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setProperty("imageIndex", image);
        const QString hint = words(WordsReopen) + QStringLiteral(": ") + caption;
        a->setStatusTip(hint);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, [this, caption] { UjranyitBetolt(caption); });
        return a;
    };
    for (const QString &path : list) {
        const int image = recentFileImage(path);
        // An entry whose image is 96 is still listed, but it is logged as an open error and makes
        // the management entry appear.
        if (image == 96) {
            missing = true;
            EventsBe(fmt(egy(EgyOpenError), {QStringLiteral("(") + egy(EgyReopenMenu) + QLatin1Char(')')}) + QLatin1Char(' ')
                         + path,
                     false);
        }
        addEntry(m_mireopen, path, image);
        addEntry(m_pReopen, path, image);
    }
    if (missing) {
        for (QMenu *m : {m_mireopen, m_pReopen}) {
            m->addSeparator();
            // The management entry uses image 42 and is tagged with the "management" property. Its
            // tips are set again to its own caption, without the Reopen prefix.
            QAction *a = addEntry(m, egy(EgyManageReopen), 42);
            a->setProperty("management", true);
            a->setStatusTip(egy(EgyManageReopen));
            a->setToolTip(egy(EgyManageReopen));
        }
    }
    // The management entry is only added next to listed files, so the menus are empty exactly when
    // the list is.
    const bool any = !m_mireopen->isEmpty();
    m_mireopen->setEnabled(any);
    m_mireopen->menuAction()->setEnabled(any);
    if (auto *b = m_win.startPanel()->findChild<QPushButton *>(QStringLiteral("lbl15"))) {
        b->setEnabled(any);
        b->setIcon(QIcon::fromTheme(QStringLiteral("document-open-recent")));
    }
    // The Open button has its drop-down arrow only while there is something to show.
    if (auto *b = m_win.findChild<QToolButton *>(QStringLiteral("tbMegnyit"))) {
        // Without entries, the Open button has no menu and uses delayed popup mode.
        b->setMenu(any ? m_pReopen : nullptr);
        b->setPopupMode(any ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
}

void FileCommands::UjranyitBetolt(const QString &entryCaption)
{
    // Menus may have put an accelerator "&" into a caption.
    QString path = entryCaption;
    // Only the first '&' is removed, and only when the caption as given is not an existing path,
    // so a real name containing '&' stays intact. For example, a missing "a&b.htm" becomes
    // "ab.htm".
    const int amp = path.indexOf(QLatin1Char('&'));
    if (amp >= 0 && !QFileInfo::exists(path))
        path.remove(amp, 1);
    // The management entry's caption skips the not-found question and goes straight to the log
    // message.
    const bool management = path == egy(EgyManageReopen);
    // An existing regular file is simply loaded. Anything else is treated as missing.
    if (!management && QFileInfo(path).isFile()) {
        m_win.documents().UjBetolt(path);
        return;
    }
    if (!management) {
        QString optionsCaption = QString::fromUtf8("Programbeállítások");
        const auto answer = MsgBox::show(
            MsgBox::Critical,
            fmt(mes(MesRecentNotFound), {QStringLiteral("\r\n") + path + QStringLiteral("\r\n\r\n"), optionsCaption,
                                         words(WordsSurface)}),
            MsgBox::Yes | MsgBox::No);
        // Only a Yes answer goes on to the log line. Any other answer ends here.
        if (answer != MsgBox::Yes)
            return;
    }
    // The options dialog's page for the list is not available in this build.
    EventsBe(egy(EgyManageReopen) + QStringLiteral(": ") + words(WordsSurface) + QStringLiteral(" - ")
                 + QString::fromUtf8("a beállítások ablaka még nem érhető el."),
             false);
}

} // namespace kalamo
