// The left panel and the file manager in the main window: opening from the
// list, the filters, the favourites, the commands on the document's file
// (rename, move onto an existing file, delete) and the two panes.
#include "core/filechooser.h"
#include "core/msgbox.h"
#include "core/profilefile.h"
#include "core/workspace.h"
#include "core/settings.h"
#include "tests/support/mainwindowtest.h"
#include "tools/commander/commander.h"
#include "tools/files/filepanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QListWidget>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// The names the view shows under its root, once the folder has been read.
QStringList shownNames(QAbstractItemView *v)
{
    // Reads column 0 of every row directly under the view's root. The list is sorted so
    // comparisons don't depend on the model's row order. It is only complete once the model has
    // finished reading the folder, so callers poll it with QTRY.
    QStringList names;
    const QModelIndex root = v->rootIndex();
    for (int r = 0; r < v->model()->rowCount(root); ++r)
        names << v->model()->index(r, 0, root).data().toString();
    names.sort();
    return names;
}

// Returns the column-0 index of the first row under the root whose text equals name exactly, or an
// invalid index when no row matches. Passing that invalid index to visualRect yields an empty
// rectangle.
QModelIndex rowOf(QAbstractItemView *v, const QString &name)
{
    const QModelIndex root = v->rootIndex();
    for (int r = 0; r < v->model()->rowCount(root); ++r)
        if (v->model()->index(r, 0, root).data().toString() == name)
            return v->model()->index(r, 0, root);
    return {};
}

// Records the addresses the desktop would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Only the pointer is kept, so the list must outlive the recorder; each call of open appends
    // to it.
    explicit UrlRecorder(QList<QUrl> *urls) : m_urls(urls) {}
public slots:
    // QDesktopServices::setUrlHandler calls this slot by the name passed to it ("open"), once for
    // each file URL the window asks the desktop to open.
    void open(const QUrl &u) { *m_urls << u; }

private:
    QList<QUrl> *m_urls;
};

} // namespace

// Each test gets a fresh main window from init and loses it in cleanup, so open documents, checked
// actions and a file chooser hook never carry over to the next test.
class TstFilePanel : public MainWindowTest
{
    Q_OBJECT

    FilePanel &panel() const { return m_win->filePanel(); }
    // Actions are found by object name among the window's children; a misspelt name gives nullptr,
    // and the call that follows crashes instead of failing the test.
    QAction *act(const char *name) const { return m_win->findChild<QAction *>(QString::fromLatin1(name)); }

    // A folder with a few files, shown in the panel's list.
    void showWork(QTemporaryDir &dir)
    {
        // Three files plus the folder "sub" make the four entries that the last line waits for.
        QVERIFY(writeFile(dir.filePath("page.htm"), "<p>htm</p>"));
        QVERIFY(writeFile(dir.filePath("page.html"), "<p>html</p>"));
        QVERIFY(writeFile(dir.filePath("style.css"), "p{}"));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        act("mi_store")->setChecked(true);
        act("mi_leftbar")->setChecked(true);
        panel().setCurrentIndex(FilePanel::PageFiles);
        QVERIFY(panel().showFolder(dir.path()));
        // The list fills in after showFolder returns, so the count is polled: page.htm, page.html,
        // style.css and sub give 4.
        QTRY_COMPARE(shownNames(panel().fileList()).size(), 4);
    }

private slots:
    void init() { startWindow(); }
    void cleanup()
    {
        // Removes the chooser hook that moveDocumentOntoExisting installs, so the next window
        // starts with the ordinary chooser.
        setFileChooser(nullptr);
        stopWindow();
    }

    void doubleClickInTheListOpensTheFile()
    {
        QTemporaryDir dir;
        showWork(dir);
        QAbstractItemView *list = panel().fileList();
        const QModelIndex i = rowOf(list, "page.html");
        QVERIFY(i.isValid());
        // The row is scrolled into view so that the centre of visualRect lies inside the viewport.
        // The single click selects the row before the double click acts on it.
        list->scrollTo(i);
        const QPoint at = list->visualRect(i).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // Opening is polled for, because the document may appear only after the event loop has
        // run.
        QTRY_VERIFY(docs().BevanToltve(dir.filePath("page.html")) >= 0);
        QCOMPARE(active()->identity(), dir.filePath("page.html"));
        // A folder is entered instead.
        list = panel().fileList();
        const QPoint subAt = list->visualRect(rowOf(list, "sub")).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, subAt);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, subAt);
        // Double-clicking a folder changes the list's root to it instead of opening a document.
        QTRY_COMPARE(panel().listRoot(), dir.filePath("sub"));
    }

    void filterHtmHidesHtml()
    {
        QTemporaryDir dir;
        showWork(dir);
        // The filter is chosen by the position of the "HTM" caption. Its mask matches only the
        // .htm extension, while folders stay visible under any mask, leaving page.htm and sub.
        panel().chooseFilter(int(fileFilterCaptions().indexOf("HTM")));
        QTRY_COMPARE(shownNames(panel().fileList()), (QStringList{"page.htm", "sub"}));
        // Index 0 is the "*.*" caption, which tst_filerules checks, so all four entries come back.
        panel().chooseFilter(0);
        QTRY_COMPARE(shownNames(panel().fileList()).size(), 4);
        // Every view shows the same entries.
        for (int view = 0; view < 4; ++view) {
            panel().chooseView(view);
            QCOMPARE(shownNames(panel().fileList()).size(), 4);
        }
    }

    void workspaceKeepsThePanelsState()
    {
        QTemporaryDir dir;
        showWork(dir);
        // These values differ from the ones set before reading (filter 0, view 3), so each
        // restored value shows that read really changed it.
        panel().chooseFilter(2);
        panel().chooseView(1);
        panel().setCurrentIndex(FilePanel::PageFavourites);
        const WorkspaceSection section = panel().workspaceSection();
        ProfileFile f(dir.filePath("space.ini"));
        section.write(f, WorkspaceFlags());
        QCOMPARE(f.readString("Left", "Filterpoz"), QStringLiteral("2"));
        QCOMPARE(f.readString("Left", "View"), QStringLiteral("1"));
        // Filterpoz and View hold the indices as text. In this state V and Store both read "1".
        QCOMPARE(f.readString("Left", "V"), QStringLiteral("1"));
        QCOMPARE(f.readString("Left", "Store"), QStringLiteral("1"));
        // Filter, view and both actions are changed away from the written state, so read has to
        // restore every one of them.
        panel().chooseFilter(0);
        panel().chooseView(3);
        act("mi_leftbar")->setChecked(false);
        act("mi_store")->setChecked(false);
        section.read(f, WorkspaceLoad());
        QCOMPARE(panel().filterIndex(), 2);
        QCOMPARE(panel().viewIndex(), 1);
        QCOMPARE(panel().currentIndex(), int(FilePanel::PageFavourites));
        QVERIFY(act("mi_leftbar")->isChecked());
        QVERIFY(act("mi_store")->isChecked());
        // A file without the panel's keys (the first start's) changes nothing.
        ProfileFile empty(dir.filePath("empty.ini"));
        // A file without the Left keys leaves the current state alone, here the leftbar action
        // that read has just checked.
        section.read(empty, WorkspaceLoad());
        QVERIFY(act("mi_leftbar")->isChecked());
        // Out-of-range values fall back to the defaults.
        f.writeString("Left", "Filterpoz", "99");
        f.writeString("Left", "View", "-4");
        section.read(f, WorkspaceLoad());
        QCOMPARE(panel().filterIndex(), 0);
        QCOMPARE(panel().viewIndex(), 3);
    }

    // "Futtatás" hands the selected file to the desktop; "parancsssor" starts
    // the terminal in the selected entry's folder.
    void runAndTerminalFromTheList()
    {
        QTemporaryDir dir;
        showWork(dir);
        panel().selectInList(dir.filePath("page.htm"));
        QCOMPARE(panel().selectedPath(), dir.filePath("page.htm"));
        QList<QUrl> opened;
        UrlRecorder desktop(&opened);
        // File URLs go to the recorder, so no real program is started. The handler is removed
        // before the comparison, so a failing QCOMPARE cannot leave it installed.
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        act("mi_run")->trigger();
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("page.htm"))});

        QTemporaryDir bin;
        const QString where = bin.filePath("where.txt");
        QVERIFY(writeFile(bin.filePath("x-terminal-emulator"), "#!/bin/sh\npwd > '" + where.toUtf8() + "'\n"));
        // Owner read and execute is all the shell needs to run the script.
        QFile::setPermissions(bin.filePath("x-terminal-emulator"), QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ":" + path);
        act("mi_cmdleft")->trigger();
        // PATH is put back right after the trigger. The test therefore relies on the terminal
        // program being looked up while the action runs.
        qputenv("PATH", path);
        // pwd ends its output with a newline, so waiting for '\n' waits until the script has
        // finished writing.
        QTRY_VERIFY(readFile(where).endsWith('\n'));
        // Both sides are compared in canonical form, so a symbolic link in the temporary path does
        // not make the check fail.
        QCOMPARE(QString::fromUtf8(readFile(where)).trimmed(), QDir(dir.path()).canonicalPath());
    }

    void theSelectedFileFeedsTheInsertCommands()
    {
        QTemporaryDir dir;
        showWork(dir);
        // page.html becomes the active document, and style.css is then made current in the list.
        // The insert action puts a reference to the selected file into the active document.
        QVERIFY(docs().UjBetolt(dir.filePath("page.html")) >= 0);
        QAbstractItemView *list = panel().fileList();
        list->setCurrentIndex(rowOf(list, "style.css"));
        QCOMPARE(panel().selectedPath(), dir.filePath("style.css"));
        act("mi_inspath")->trigger();
        // Only containment is checked, so whether the inserted path is relative or absolute is
        // left open.
        QVERIFY(active()->text().contains("style.css"));
    }

    void theDocumentsFileOnTheClipboard()
    {
        QTemporaryDir dir;
        // The space in the name tells the two clipboard forms apart: it is percent-encoded in the
        // URL forms and kept as is in the plain path.
        QVERIFY(writeFile(dir.filePath("a b.html"), "A"));
        QVERIFY(docs().UjBetolt(dir.filePath("a b.html")) >= 0);
        act("mi_filecopyclipboard")->trigger();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(dir.filePath("a b.html"))});
        // The GNOME format is the word copy, a newline, then the encoded URL. For this name
        // toEncoded writes %20 for the space.
        QCOMPARE(data->data("x-special/gnome-copied-files"),
                 "copy\n" + QUrl::fromLocalFile(dir.filePath("a b.html")).toEncoded());
        act("mi_copyfilepath")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), dir.filePath("a b.html"));
    }

    void favouritesSurviveARestart()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.html"), "<p>0123456789</p>"));
        QVERIFY(docs().UjBetolt(dir.filePath("a.html")) >= 0);
        active()->setCursorPosition(0, 5);
        act("mi_favfile")->trigger();
        active()->setCursorPosition(0, 8);
        act("mi_favfile")->trigger();
        // The trailing slash is dropped when the folder is stored, and the list shows only the
        // folder's last name.
        QVERIFY(panel().addFavourite(dir.path() + "/"));
        QCOMPARE(panel().favourites().files().size(), 1);
        QCOMPARE(panel().favouriteFolders()->item(0)->text(), QFileInfo(dir.path()).fileName());
        // Favourites are reloaded from the saved configuration by the new window.
        restartWindow();
        QCOMPARE(panel().favourites().files(), (QList<FavouriteFile>{{dir.filePath("a.html"), "8"}}));
        QCOMPARE(panel().favourites().folders(), QStringList{dir.path()});
        // Opening it puts the caret where it was.
        docs().closeAll();
        panel().openFavouriteFile(0);
        QVERIFY(active());
        int line = -1, col = -1;
        active()->getCursorPosition(&line, &col);
        QCOMPARE(col, 8);
        // A missing favourite is offered for removal: No removes it.
        QFile::remove(dir.filePath("a.html"));
        BoxAnswerer answers;
        answers.push(MsgBox::No);
        panel().openFavouriteFile(0);
        // Exactly one box is shown for the missing file, and it takes the queued No.
        QCOMPARE(answers.requests.size(), 1);
        QVERIFY(panel().favourites().files().isEmpty());
    }

    // Each row gives the name typed, the document's file name afterwards and the number of boxes
    // shown after the input box.
    void renameDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // the document's file afterwards
        QTest::addColumn<int>("boxes");        // boxes after the input box
        QTest::newRow("same name") << "a.html" << "a.html" << 0;
        // A name that already exists is refused after one box, so the document keeps a.html and
        // b.html keeps "B".
        QTest::newRow("onto an existing file") << "b.html" << "a.html" << 1;
        QTest::newRow("with a slash") << "sub/c.html" << "a.html" << 1;
        QTest::newRow("new name") << "c.html" << "c.html" << 0;
    }
    void renameDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(int, boxes);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.html"), "A"));
        QVERIFY(writeFile(dir.filePath("b.html"), "B"));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QVERIFY(docs().UjBetolt(dir.filePath("a.html")) >= 0);
        BoxAnswerer answers;
        // The first answer fills the input box with name. The No is there for a second box and
        // stays unused when boxes is 0.
        answers.push(MsgBox::Ok, name);
        answers.push(MsgBox::No);
        act("mi_filerename")->trigger();
        // requests counts every box shown, the input box included.
        QCOMPARE(answers.requests.size(), 1 + boxes);
        QCOMPARE(active()->identity(), dir.filePath(expected));
        QCOMPARE(docs().caption(docs().activeIndex()), expected); // file names are shown in lower case
        QCOMPARE(readFile(dir.filePath(expected)), QByteArray("A"));
        QCOMPARE(readFile(dir.filePath("b.html")), QByteArray("B"));
        // No row may create a file inside sub.
        QVERIFY(!QFile::exists(dir.filePath("sub/c.html")));
        if (expected != "a.html")
            QVERIFY(!QFile::exists(dir.filePath("a.html")));
    }

    void moveDocumentOntoExisting_data()
    {
        QTest::addColumn<int>("keepExisting");
        // Yes to keeping the existing file means nothing moves; No lets the source replace it.
        QTest::newRow("keep the existing file: nothing moves") << int(MsgBox::Yes);
        QTest::newRow("do not keep it: replaced") << int(MsgBox::No);
    }
    void moveDocumentOntoExisting()
    {
        QFETCH(int, keepExisting);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.html"), "source"));
        QVERIFY(writeFile(dir.filePath("t/a.html"), "target"));
        QVERIFY(docs().UjBetolt(dir.filePath("a.html")) >= 0);
        // This hook stands in for the dialog and always chooses t/a.html. The check sits in a void
        // lambda that is called at once, because QCOMPARE returns from its function on failure and
        // this lambda has to return an optional.
        setFileChooser([&](const FileChooserRequest &r) -> std::optional<FileChoice> {
            [&] { QCOMPARE(r.proposedName, QStringLiteral("a.html")); }();
            return FileChoice{{dir.filePath("t/a.html")}, 1};
        });
        BoxAnswerer answers;
        answers.push(MsgBox::Button(keepExisting));
        act("mi_filemove")->trigger();
        // One question only: whether to keep the existing target.
        QCOMPARE(answers.requests.size(), 1);
        if (keepExisting == MsgBox::Yes) {
            QCOMPARE(readFile(dir.filePath("a.html")), QByteArray("source"));
            QCOMPARE(readFile(dir.filePath("t/a.html")), QByteArray("target"));
            QCOMPARE(active()->identity(), dir.filePath("a.html"));
        } else {
            QVERIFY(!QFile::exists(dir.filePath("a.html")));
            QCOMPARE(readFile(dir.filePath("t/a.html")), QByteArray("source"));
            // After the replacing move the open document follows its file to its new path.
            QCOMPARE(active()->identity(), dir.filePath("t/a.html"));
        }
    }

    void deleteDocument_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("gone");
        // A Yes at the first question stops, so the file and its document stay. A No goes on to
        // the second question.
        QTest::newRow("stop at the first question") << int(MsgBox::Yes) << int(MsgBox::Yes) << false;
        QTest::newRow("cancel at the second") << int(MsgBox::No) << int(MsgBox::Cancel) << false;
        // After a first No, the second answer decides: Cancel keeps the file, Yes sends it to the
        // trash, and No deletes it for good.
        QTest::newRow("to the trash") << int(MsgBox::No) << int(MsgBox::Yes) << true;
        QTest::newRow("for good") << int(MsgBox::No) << int(MsgBox::No) << true;
    }
    void deleteDocument()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, gone);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.html"), "A"));
        QVERIFY(docs().UjBetolt(dir.filePath("a.html")) >= 0);
        BoxAnswerer answers;
        answers.push(MsgBox::Button(first));
        answers.push(MsgBox::Button(second));
        act("mi_filedelete")->trigger();
        QCOMPARE(QFile::exists(dir.filePath("a.html")), !gone);
        // The document stays open exactly when the file stays.
        QCOMPARE(docs().BevanToltve(dir.filePath("a.html")) >= 0, !gone);
    }

    void fileManagerCopiesAndMovesBetweenPanes()
    {
        // Folder a holds the sources. Folder b already has an older one.html, so copying and
        // moving both hit an existing file.
        QTemporaryDir a, b;
        QVERIFY(writeFile(a.filePath("one.html"), "1"));
        QVERIFY(writeFile(a.filePath("two.css"), "2"));
        QVERIFY(writeFile(b.filePath("one.html"), "old"));
        act("mi_manager")->trigger();
        FileCommander *fm = m_win->fileManager().commander();
        QVERIFY(fm);
        // The manager opens as a document tab, shown under its own caption.
        QCOMPARE(docs().caption(docs().activeIndex()), QStringLiteral("Állománykezelő"));
        // The panes are numbered 1 and 2, and pane 1 is made active as the source.
        QVERIFY(fm->showFolder(1, a.path()));
        QVERIFY(fm->showFolder(2, b.path()));
        fm->setActivePane(1);
        QTRY_COMPARE(shownNames(fm->pane(1)->list()).size(), 2);
        // Select by type marks the CSS file alone.
        {
            // Each BoxAnswerer lives inside braces, so its queued answers end with the scope and
            // cannot answer a later command's boxes.
            BoxAnswerer answers;
            answers.push(MsgBox::Ok, "CSS");
            // "CSS" answers the input box and marks two.css only.
            fm->selectByType();
        }
        QCOMPARE(fm->pane(1)->markedPaths(), QStringList{a.filePath("two.css")});
        fm->pane(1)->markPaths({a.filePath("one.html"), a.filePath("two.css")});
        {
            // The existing one.html is skipped (No), the other is copied.
            BoxAnswerer answers;
            answers.push(MsgBox::No);
            // Copying to the other pane asks once, about b's existing one.html. No skips that file
            // while two.css is still copied.
            fm->transfer(FileJob::Copy);
            QCOMPARE(answers.requests.size(), 1);
        }
        QCOMPARE(readFile(b.filePath("one.html")), QByteArray("old"));
        QCOMPARE(readFile(b.filePath("two.css")), QByteArray("2"));
        // Moving asks first (option row 49); No changes nothing.
        fm->pane(1)->markPaths({a.filePath("one.html")});
        {
            BoxAnswerer answers;
            answers.push(MsgBox::No);
            // The single No answers the first move question, and nothing moves.
            fm->transfer(FileJob::Move);
        }
        QVERIFY(QFile::exists(a.filePath("one.html")));
        fm->pane(1)->markPaths({a.filePath("one.html")});
        {
            BoxAnswerer answers;
            answers.push(MsgBox::Yes); // go on
            answers.push(MsgBox::Yes); // replace
            fm->transfer(FileJob::Move);
        }
        QVERIFY(!QFile::exists(a.filePath("one.html")));
        // b's one.html now holds a's "1", and the source is gone.
        QCOMPARE(readFile(b.filePath("one.html")), QByteArray("1"));
        // Swapping twice restores both panes.
        fm->swapPanes();
        QCOMPARE(fm->pane(1)->folder(), b.path());
        fm->swapPanes();
        QCOMPARE(fm->pane(1)->folder(), a.path());
        // A second request brings the same tab forward.
        const int tabs = docs().count();
        act("mi_manager")->trigger();
        QCOMPARE(docs().count(), tabs);
        QCOMPARE(m_win->fileManager().commander(), fm);
    }

    void fileManagerOpensOnlyTheMarkedFiles()
    {
        QTemporaryDir a;
        QVERIFY(writeFile(a.filePath("one.html"), "1"));
        QVERIFY(writeFile(a.filePath("two.txt"), "2"));
        QVERIFY(QDir(a.path()).mkdir("folder"));
        // open returns the commander directly, without going through the action.
        FileCommander *fm = m_win->fileManager().open();
        QVERIFY(fm->showFolder(1, a.path()));
        fm->setActivePane(1);
        QTRY_COMPARE(shownNames(fm->pane(1)->list()).size(), 3);
        fm->pane(1)->markPaths({a.filePath("one.html"), a.filePath("two.txt"), a.filePath("folder")});
        // Three entries are marked but 2 are opened, because the folder is skipped.
        QCOMPARE(fm->openMarked(), 2);
        QVERIFY(docs().BevanToltve(a.filePath("one.html")) >= 0);
        QVERIFY(docs().BevanToltve(a.filePath("two.txt")) >= 0);
    }

    void fileManagerRenamesTheFirstMarkedItem()
    {
        QTemporaryDir a;
        QVERIFY(writeFile(a.filePath("one.html"), "1"));
        QVERIFY(docs().UjBetolt(a.filePath("one.html")) >= 0);
        FileCommander *fm = m_win->fileManager().open();
        QVERIFY(fm->showFolder(1, a.path()));
        fm->setActivePane(1);
        QTRY_COMPARE(shownNames(fm->pane(1)->list()).size(), 1);
        fm->pane(1)->markPaths({a.filePath("one.html")});
        QCOMPARE(fm->pane(1)->markedPaths(), QStringList{a.filePath("one.html")});
        BoxAnswerer answers;
        // A name with a slash is refused, like the Invalid case in checkRename, so one.html stays
        // put.
        answers.push(MsgBox::Ok, "../escaped.html");
        fm->renameMarked();
        QVERIFY(QFile::exists(a.filePath("one.html")));
        answers.push(MsgBox::Ok, "renamed.html");
        fm->renameMarked();
        // The second queued answer renames the file within its folder.
        QVERIFY(QFile::exists(a.filePath("renamed.html")));
        // The open document follows its file.
        QVERIFY(docs().BevanToltve(a.filePath("renamed.html")) >= 0);
    }

    // The file lists write sizes and times the Hungarian way although the
    // tests run with the C locale.
    void listsShowHungarianSizesAndTimes()
    {
        // The test proves nothing under a Hungarian system locale, so that is ruled out first.
        QVERIFY(QLocale::system().language() != QLocale::Hungarian);
        QTemporaryDir dir;
        const QString path = dir.filePath("adat.html");
        // 299 bytes shows as an exact count. 1536 * 1024 = 1,572,864 bytes is 1.5 in units of 1024
        // * 1024, written with a decimal comma.
        QVERIFY(writeFile(path, QByteArray(299, 'x')));
        QVERIFY(writeFile(dir.filePath("nagy.bin"), QByteArray(1536 * 1024, 'y')));
        // A fixed time with zero seconds makes the expected time text exact.
        const QDateTime stamp(QDate(2026, 12, 14), QTime(23, 39));
        for (const QString &name : {QStringLiteral("adat.html"), QStringLiteral("nagy.bin")}) {
            QFile f(dir.filePath(name));
            // setFileTime works on an opened file, so each file is opened before its modification
            // time is set.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        // Column 1 holds the size and column 3 the time. A missing row gives a placeholder text,
        // so a failing comparison names that case instead of showing an empty string.
        const auto cellText = [](QAbstractItemView *v, const QString &name, int column) {
            const QModelIndex i = rowOf(v, name);
            return i.isValid() ? i.sibling(i.row(), column).data().toString() : QStringLiteral("(nincs sor)");
        };
        act("mi_store")->setChecked(true);
        act("mi_leftbar")->setChecked(true);
        panel().setCurrentIndex(FilePanel::PageFiles);
        QVERIFY(panel().showFolder(dir.path()));
        QTRY_COMPARE(shownNames(panel().fileList()).size(), 2);
        FileCommander *fm = m_win->fileManager().open();
        QVERIFY(fm->showFolder(1, dir.path()));
        QTRY_COMPARE(shownNames(fm->pane(1)->list()).size(), 2);
        // The left panel's list and the manager's pane must give the same texts.
        for (QAbstractItemView *v : {panel().fileList(), static_cast<QAbstractItemView *>(fm->pane(1)->list())}) {
            // The size column may fill in after the names, so the first cell is polled.
            QTRY_COMPARE(cellText(v, "adat.html", 1), QStringLiteral("299 bájt"));
            QCOMPARE(cellText(v, "nagy.bin", 1), QStringLiteral("1,5 MB"));
            QCOMPARE(cellText(v, "adat.html", 3), QStringLiteral("2026. 12. 14. 23:39"));
        }
    }
};

QTEST_MAIN(TstFilePanel)
#include "tst_filepanel.moc"
