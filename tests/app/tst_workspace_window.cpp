// Workspaces in the main window: a saved workspace brings back the same
// tabs, carets, highlighters, toolbars and active tab; the start-up workspace
// written at exit brings back the last session; a load the user cancels
// changes nothing.
#include "tests/support/mainwindowtest.h"

#include "app/toolbars.h"
#include "app/workspaces.h"
#include "core/names.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/panels/spaceloadpanel.h"
#include "dialogs/panels/spacesavepanel.h"
#include "editing/charpos.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>

using namespace kalamo;
using namespace kalamo::test;

class TstWorkspaceWindow : public MainWindowTest
{
    Q_OBJECT

    QString writeDoc(const QString &name, const QByteArray &bytes)
    {
        // Documents go under Projects/ in the temporary folder, and the full path is returned so
        // that callers can compare it with the entries that openPaths() collects.
        const QString path = m_dir->file(QStringLiteral("Projects/") + name);
        writeFile(path, bytes);
        return path;
    }
    static long caretChars(DocEditor *ed)
    {
        // Scintilla reports the caret as a byte offset into its UTF-8 buffer, and charIndexOfByte
        // turns it into a character count, so a multi-byte letter counts once and expected
        // positions can be written in characters.
        return charIndexOfByte(ed, long(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    }
    static void setCaretChars(DocEditor *ed, long chars)
    {
        // This is the inverse of caretChars(): the character index is turned into a byte position
        // before SCI_GOTOPOS, so a caret set here and read back with caretChars() gives the same
        // number.
        ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(bytePosOfChar(ed, chars)));
    }
    QStringList openPaths() const
    {
        QStringList out;
        // There is one entry per tab, in tab order. A tab without an editor gives an empty string,
        // so the list still lines up with the tab indices.
        for (int i = 0; i < docs().count(); ++i)
            out << (docs().editor(i) ? docs().editor(i)->identity() : QString());
        return out;
    }

private slots:
    void init()
    {
        // Each test function gets a fresh window. The Spaces folder is created so that SaveSpace
        // and the hand-written .spc files have somewhere to go.
        startWindow();
        QDir().mkpath(m_dir->file("Spaces"));
    }
    void cleanup()
    {
        // The runner is cleared before the window stops, so that a lambda capturing locals of a
        // finished test cannot run during shutdown.
        TfBeker::modalRunner = {};
        stopWindow();
    }

    void aSavedWorkspaceComesBack()
    {
        // CRLF line ends and multi-byte characters make the caret and bookmark checks depend on
        // the character counting done by the helpers.
        const QString a = writeDoc("a.html", "<p>\xc3\xa1rv\xc3\xadz</p>\r\n<p>m\xc3\xa1sodik</p>\r\n");
        const QString b = writeDoc("b.css", "body { color: red; }\r\n");
        const QString c = writeDoc("c.txt", "egy\r\nketto\r\nharom\r\n");
        // Opening a, b and c in this order makes them tabs 0, 1 and 2, which is the order the load
        // must reproduce. A negative result means the open failed.
        for (const QString &p : {a, b, c})
            QVERIFY(docs().UjBetolt(p) >= 0);
        // The fourth tab has no file, so the saved workspace must stop at [File3].
        docs().UjBetolt(QString(), QLatin1Char('h')); // untitled: not saved
        // Worked example for c.txt at 12: "egy" plus CR LF is 5 characters and "ketto" plus CR LF
        // is 7, so position 12 is the start of "harom".
        setCaretChars(docs().editor(0), 6);
        setCaretChars(docs().editor(1), 3);
        setCaretChars(docs().editor(2), 12);
        // Bookmark 3 at the second line's third column, bookmark 0 at the first line.
        docs().editor(2)->setBookmark(3, 1, 2);
        docs().editor(2)->setBookmark(0, 0, 0);
        // Tab 1 is made active so that the restored active index, checked later, is not just the
        // default.
        docs().activate(1);
        // The highlighter indices are whatever the file types selected. They are recorded so they
        // can be compared after the reload.
        const int high0 = docs().docPage(0)->highlighterIndex();
        const int high1 = docs().docPage(1)->highlighterIndex();
        Toolbars &bars = m_win->toolbars();
        // Hiding toolTeszt makes the saved toolbar layout differ from the default. ToolDefault
        // shows it again, so only the load can hide it once more.
        QToolBar *hidden = bars.toolbar("toolTeszt");
        QVERIFY(hidden);
        hidden->hide();

        Workspaces &w = m_win->workspaces();
        // Saving also makes "harom" the current workspace name.
        QVERIFY(w.SaveSpace("harom", WorkspaceFlags(), QString()));
        QCOMPARE(w.current(), QStringLiteral("harom"));
        const QByteArray saved = readFile(m_dir->file("Spaces/harom.spc"));
        // File sections are numbered from 1 in tab order, so c, in tab 2, is [File3]. Keys are
        // written as Name=value lines ending in CRLF.
        QVERIFY(saved.contains("[File3]\r\nN=" + c.toUtf8()));
        QVERIFY(!saved.contains("[File4]"));
        // Counted from 1 in the file.
        QVERIFY(saved.contains("BX0=1\r\nBY0=1\r\nBX3=3\r\nBY3=2\r\n"));

        // Every message box is answered No while this object lives, so closeAll discards the
        // untitled tab instead of asking to save it.
        BoxAnswerer no;
        no.setDefault(MsgBox::No);
        // Closing everything means the load has to rebuild every tab, caret and bookmark from the
        // file alone.
        QVERIFY(docs().closeAll());
        bars.ToolDefault();
        QVERIFY(!hidden->isHidden());

        QVERIFY(w.LoadSpace("harom", false));
        QCOMPARE(openPaths(), QStringList({a, b, c}));
        QCOMPARE(caretChars(docs().editor(0)), 6L);
        QCOMPARE(caretChars(docs().editor(1)), 3L);
        QCOMPARE(caretChars(docs().editor(2)), 12L);
        // bookmark() returns QPoint(column, line), whereas setBookmark took the line before the
        // column. So setBookmark(3, 1, 2) reads back as (2, 1), stored as BX3=3 and BY3=2.
        QCOMPARE(docs().editor(2)->bookmark(3), QPoint(2, 1));
        QCOMPARE(docs().editor(2)->bookmark(0), QPoint(0, 0));
        // No bookmark numbers or editors gain marks that were not saved.
        QVERIFY(!docs().editor(2)->hasBookmark(1));
        QVERIFY(!docs().editor(0)->hasBookmark(3));
        QCOMPARE(docs().docPage(0)->highlighterIndex(), high0);
        QCOMPARE(docs().docPage(1)->highlighterIndex(), high1);
        QCOMPARE(docs().activeIndex(), 1);
        QVERIFY(hidden->isHidden());
        // Restoring carets and bookmarks must not mark any document as changed.
        for (int i = 0; i < docs().count(); ++i)
            QVERIFY(!docs().editor(i)->docModified());
    }

    void aCancelledCloseStopsTheLoad()
    {
        const QString a = writeDoc("a.html", "<p>a</p>");
        const QString b = writeDoc("b.html", "<p>b</p>");
        docs().UjBetolt(a);
        // The saved workspace holds only a. The unsaved change to b then forces a close question
        // during the load.
        QVERIFY(m_win->workspaces().SaveSpace("egy", WorkspaceFlags(), QString()));
        docs().UjBetolt(b);
        docs().editor(1)->append("x");
        QVERIFY(docs().editor(1)->docModified());
        BoxAnswerer cancel;
        // The only close question is answered Cancel, so LoadSpace has to report failure and keep
        // the window as it was.
        cancel.push(MsgBox::Cancel);
        QVERIFY(!m_win->workspaces().LoadSpace("egy", false));
        // Nothing mixed: the document kept open is alone, with its change.
        QCOMPARE(openPaths(), QStringList({b}));
        QVERIFY(docs().editor(0)->docModified());
    }

    void theLastSessionComesBackAtStart()
    {
        const QString a = writeDoc("a.html", "<p>a</p>");
        const QString b = writeDoc("b.html", "<p>bb</p>");
        docs().UjBetolt(a);
        docs().UjBetolt(b);
        // Position 4 in "<p>bb</p>" is between the two b letters.
        setCaretChars(docs().editor(1), 4);
        docs().activate(0);
        // The restart writes the start-up workspace as the window closes, and the new window reads
        // it back, so tabs, caret and active tab come from that file.
        restartWindow();
        QCOMPARE(openPaths(), QStringList({a, b}));
        QCOMPARE(caretChars(docs().editor(1)), 4L);
        QCOMPARE(docs().activeIndex(), 0);
        // lstspc0.spc is the file that holds the start-up workspace.
        QVERIFY(QFile::exists(m_dir->file("Spaces/lstspc0.spc")));
    }

    void bookmarksByKeysFollowTheText()
    {
        const QString a = writeDoc("a.html", "egy\r\nketto\r\nharom\r\n");
        docs().UjBetolt(a);
        DocEditor *ed = docs().editor(0);
        setCaretChars(ed, 7); // "ke|tto"
        QTest::keyClick(ed, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ed->bookmark(2), QPoint(2, 1));
        // A line inserted above: the mark goes with its line.
        ed->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "uj\r\n");
        QCOMPARE(ed->bookmark(2), QPoint(2, 2));
        setCaretChars(ed, 0);
        QTest::keyClick(ed, Qt::Key_2, Qt::ControlModifier);
        // Ctrl+2 jumps to bookmark 2. "uj" plus CR LF is 4 characters, "egy" plus CR LF is 5, and
        // column 2 adds 2, giving 11.
        QCOMPARE(caretChars(ed), long(4 + 5 + 2));
        // Again on its line: removed.
        QTest::keyClick(ed, Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!ed->hasBookmark(2));
    }

    void aFloatingToolbarComesBackOnTheScreen()
    {
        QToolBar *bar = m_win->toolbars().toolbar("toolTeszt");
        QVERIFY(bar);
        // The toolbar number chooses the [ToolN] section that the load reads.
        const int number = Toolbars::number(bar);
        QVERIFY(writeFile(m_dir->file("Spaces/lebego.spc"),
                          QStringLiteral("[Tool%1]\r\nW=\r\nX=100000\r\nY=20\r\nV=1\r\n").arg(number).toUtf8()));
        QVERIFY(m_win->workspaces().LoadSpace("lebego", false));
        QVERIFY(bar->isFloating());
        QVERIFY(bar->isVisible());
        const QRect screen = bar->screen()->geometry();
        QCOMPARE(bar->frameGeometry().right(), screen.right());
        QCOMPARE(bar->y(), 20);
        // Saved again as floating, at its place on the screen.
        QVERIFY(m_win->workspaces().SaveSpace("lebego2", WorkspaceFlags(), QString()));
        const QByteArray saved = readFile(m_dir->file("Spaces/lebego2.spc"));
        // The saved X is the bar's actual position after clamping, not the 100000 that was read,
        // while Y=20 is kept as it was.
        QVERIFY(saved.contains(QStringLiteral("[Tool%1]\r\nW=\r\nX=%2\r\nY=20\r\n")
                                   .arg(number).arg(bar->x()).toUtf8()));
        // The default layout docks it again.
        m_win->toolbars().ToolDefault();
        QVERIFY(!bar->isFloating());
        QCOMPARE(m_win->toolBarArea(bar), Qt::TopToolBarArea);
    }

    void theSaveAndLoadPanels()
    {
        const QString a = writeDoc("a.html", "<p>a</p>\r\n<p>b</p>\r\n");
        const QString b = writeDoc("b.html", "<p>b</p>");
        docs().UjBetolt(a);
        docs().UjBetolt(b);
        docs().editor(0)->setBookmark(1, 1, 0);
        setCaretChars(docs().editor(0), 5);
        Workspaces &w = m_win->workspaces();
        // Save panel: the start-up workspace is the current one (the window
        // started with it); a new name typed, the bookmarks left out.
        TfBeker::modalRunner = [](TfBeker &h) {
            // The runner is called with the host while the panel is shown, and acts in place of
            // the user.
            auto *p = qobject_cast<SpaceSavePanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->nameField()->text(), WorkspaceStore::startupDisplayName());
            QVERIFY(p->saveButton()->text().contains("Felülír"));
            p->nameField()->setText("panel");
            // Unchecking option 1 leaves bookmarks out of the saved file.
            p->option(1)->setChecked(false);
            p->save();
        };
        w.openSavePanel();
        QCOMPARE(w.current(), QStringLiteral("panel"));
        const QByteArray saved = readFile(m_dir->file("Spaces/panel.spc"));
        // The caret of a is written as P=5 right after the file name, followed by the highlighter
        // key.
        QVERIFY(saved.contains("[File1]\r\nN=" + a.toUtf8() + "\r\nP=5\r\nHigh="));
        QVERIFY(!saved.contains("BX1"));
        // Again: the current name offered, "Felülír"; the resets apply at once.
        TfBeker::modalRunner = [](TfBeker &h) {
            auto *p = qobject_cast<SpaceSavePanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->nameField()->text(), QStringLiteral("panel"));
            QVERIFY(p->saveButton()->text().contains("Felülír"));
            p->resetBox(0)->setChecked(true);
            p->resetBox(1)->setChecked(true);
            // applyResets clears carets and bookmarks at once: the caret of a goes to 0 and
            // bookmark 1 disappears. It also unchecks the boxes it has applied.
            p->applyResets();
            QVERIFY(!p->resetBox(0)->isChecked());
            // The panel is closed without saving, so only the resets take effect.
            h.closeHost();
        };
        w.openSavePanel();
        QCOMPARE(caretChars(docs().editor(0)), 0L);
        QVERIFY(!docs().editor(0)->hasBookmark(1));

        // Load panel: the list, the contents, "open only the current" for a
        // file, then the load of the selected workspace.
        BoxAnswerer answers;
        answers.setDefault(MsgBox::No);
        // With No as the default answer, closeAll drops the documents so that the load panel
        // starts from an empty window.
        QVERIFY(docs().closeAll());
        TfBeker::modalRunner = [&](TfBeker &h) {
            auto *p = qobject_cast<SpaceLoadPanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->list()->count(), 1);
            QCOMPARE(p->list()->currentItem()->text(), QStringLiteral("panel"));
            // The contents view lists the workspace's file paths, one per line.
            QCOMPARE(p->contents()->toPlainText(), a + "\n" + b);
            QTextCursor c = p->contents()->textCursor();
            c.movePosition(QTextCursor::End);
            // The cursor at the end sits on b's line, so openOne opens only b.
            p->contents()->setTextCursor(c);
            p->openOne();
            QCOMPARE(openPaths(), QStringList({b}));
            // Loading the whole workspace afterwards adds a to the already open b, in saved order,
            // and restores the caret of 5.
            p->loadSelected();
        };
        w.openLoadPanel();
        TfBeker::modalRunner = {};
        QCOMPARE(openPaths(), QStringList({a, b}));
        QCOMPARE(caretChars(docs().editor(0)), 5L);
    }

    void theLoadPanelDeletesAndAsksWhenEmpty()
    {
        // The workspace holds one file entry. Only its listing and deletion matter here.
        QVERIFY(writeFile(m_dir->file("Spaces/torlendo.spc"), "[File1]\r\nN=/nincs\r\n"));
        BoxAnswerer answers;
        // Yes answers the delete question. It is the only box expected during the first opening.
        answers.push(MsgBox::Yes); // delete?
        TfBeker::modalRunner = [](TfBeker &h) {
            auto *p = qobject_cast<SpaceLoadPanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->list()->count(), 1);
            p->deleteSelected();
            QCOMPARE(p->list()->count(), 0);
            // With no workspaces left, the list is disabled.
            QVERIFY(!p->list()->isEnabled());
            h.closeHost();
        };
        m_win->workspaces().openLoadPanel();
        QVERIFY(!QFile::exists(m_dir->file("Spaces/torlendo.spc")));
        QCOMPARE(answers.requests.size(), 1);
        // Opened with none: the question whether to open the folder.
        answers.push(MsgBox::No);
        TfBeker::modalRunner = [&](TfBeker &h) { h.closeHost(); };
        m_win->workspaces().openLoadPanel();
        TfBeker::modalRunner = {};
        QCOMPARE(answers.requests.size(), 2);
        QVERIFY(answers.requests[1].text.startsWith("Nem találtam rögzített munkakörnyezet-állományt"));
        // The window stays empty, because opening the panel with nothing to list loads nothing.
        QVERIFY(docs().count() == 0);
    }
};

QTEST_MAIN(TstWorkspaceWindow)
#include "tst_workspace_window.moc"
