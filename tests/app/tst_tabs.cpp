// Document tabs driven through the real main window.
#include "app/appactions.h"
#include "core/doceditor.h"
#include "app/doctabwidget.h"
#include "core/eventlog.h"
#include "app/mainwindow.h"
#include "core/messages.h"
#include "app/hintwindow.h"
#include "app/popupmenu.h"
#include "core/doccodec.h"
#include "core/settings.h"
#include "core/skeletons.h"
#include "tests/support/mainwindowtest.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::test;

// Tabs are driven through m_win's documents, tab bar and commands; message boxes are answered by
// BoxAnswerer objects created inside each test.
class TstTabs : public MainWindowTest
{
    Q_OBJECT


    QString caption(int i) const { return m_win->documents().caption(i); }

private slots:
    void init()
    {
        startWindow();
    }
    void cleanup()
    {
        stopWindow();
    }

    void startsWithStartPanelAndLevelOne()
    {
        // With no documents the start panel shows and only level-one commands work, with
        // mi_htmledit on at this level too.
        QCOMPARE(m_win->documents().count(), 0);
        QVERIFY(m_win->startPanel()->isVisible());
        QVERIFY(m_win->act("mi_newhtml")->isEnabled());
        QVERIFY(!m_win->act("mi_save")->isEnabled());
        QVERIFY(!m_win->act("mi_close")->isEnabled());
        QVERIFY(m_win->act("mi_htmledit")->isEnabled());
    }

    void untitledNamesReuseSmallestFreeNumber()
    {
        // Kinds 'h' and 't' both draw from one numbering: the first two untitled documents are
        // numbered 1 and 2.
        m_win->documents().UjBetolt(QString(), 'h');
        m_win->documents().UjBetolt(QString(), 't');
        QCOMPARE(m_win->documents().editor(0)->identity(), QString::fromUtf8("Névtelen 1"));
        QCOMPARE(m_win->documents().editor(1)->identity(), QString::fromUtf8("Névtelen 2"));
        // New documents start modified: lower-case caption with " *".
        QCOMPARE(caption(0), QString::fromUtf8("névtelen 1 *"));
        QCOMPARE(caption(1), QString::fromUtf8("névtelen 2 *"));
        // Closing a modified untitled document asks a question; answering No by default closes
        // without saving.
        BoxAnswerer answers;
        answers.setDefault(MsgBox::No);
        m_win->tabs()->setCurrentIndex(0);
        QVERIFY(m_win->documents().closeActive());
        // Number 1 is free again after its tab closed, so the new document takes it even though 2
        // is still open.
        m_win->documents().UjBetolt(QString(), 'h');
        QCOMPARE(m_win->documents().active()->identity(), QString::fromUtf8("Névtelen 1"));
        // Exactly one question was asked, and it named the closed document.
        QCOMPARE(answers.requests.size(), 1);
        QVERIFY(answers.requests[0].text.contains(QString::fromUtf8("Névtelen 1")));
    }

    void captionsFollowModifiedAndReadOnly()
    {
        const QString path = m_dir->file("Projects/Index.HTML");
        QVERIFY(writeFile(path, "<p>x</p>\n"));
        m_win->documents().UjBetolt(path, ' ');
        // The caption is the lower-cased file name without its folder: "Index.HTML" shows as
        // "index.html".
        QCOMPARE(caption(0), QString("index.html"));
        QVERIFY(!m_win->documents().active()->isModified());
        QVERIFY(!m_win->act("mi_save")->isEnabled());
        m_win->documents().active()->insert("a");
        QCOMPARE(caption(0), QString("index.html *"));
        QVERIFY(m_win->act("mi_save")->isEnabled());
        m_win->act("mi_readonly")->trigger();
        // Read-only wraps the caption in "|| ... ||" and turns saving off even though the text is
        // modified.
        QCOMPARE(caption(0), QString("|| index.html ||"));
        QVERIFY(!m_win->act("mi_save")->isEnabled());
        m_win->act("mi_readonly")->trigger();
        QVERIFY(!caption(0).contains('|'));
        // Turning read-only off again restores the caption with " *", so the modified flag
        // survived.
        QCOMPARE(caption(0), QString("index.html *"));
    }

    void closingReturnsToPreviouslyActiveTab()
    {
        BoxAnswerer answers;
        answers.setDefault(MsgBox::No);
        for (int i = 0; i < 4; ++i)
            m_win->documents().UjBetolt(QString(), 't');
        m_win->tabs()->setCurrentIndex(1);
        m_win->tabs()->setCurrentIndex(3);
        m_win->act("mi_close")->trigger();
        QCOMPARE(m_win->documents().count(), 3);
        // Tabs 0 to 3 hold Névtelen 1 to 4; the current tab went 1 then 3, so closing tab 3
        // returns to tab 1, Névtelen 2.
        QCOMPARE(m_win->documents().active()->identity(), QString::fromUtf8("Névtelen 2"));
        // The previous document is gone: closing the last tab in order activates the new last one.
        m_win->tabs()->setCurrentIndex(2);
        m_win->act("mi_close")->trigger();
        QCOMPARE(m_win->documents().active()->identity(), QString::fromUtf8("Névtelen 2"));
    }

    void cancelKeepsTabAndText()
    {
        m_win->documents().UjBetolt(QString(), 'h');
        const QByteArray before = m_win->documents().active()->bytes();
        BoxAnswerer answers;
        // push queues a single answer, used by the next question only.
        answers.push(MsgBox::Cancel);
        m_win->act("mi_close")->trigger();
        QCOMPARE(m_win->documents().count(), 1);
        QCOMPARE(m_win->documents().active()->bytes(), before);
        QCOMPARE(answers.requests.size(), 1);
        // The close question offers Yes, No and Cancel.
        QCOMPARE(answers.requests[0].buttons, MsgBox::Buttons(MsgBox::Yes | MsgBox::No | MsgBox::Cancel));
        // Cancel also keeps the window open.
        answers.push(MsgBox::Cancel);
        // close() returns false when a document's question is cancelled, and the document stays.
        QVERIFY(!m_win->close());
        QCOMPARE(m_win->documents().count(), 1);
    }

    void closeAllButCurrent()
    {
        BoxAnswerer answers;
        answers.setDefault(MsgBox::No);
        m_win->documents().UjBetolt(QString(), 't');
        m_win->act("mi_closeall2")->trigger();
        QCOMPARE(m_win->documents().count(), 1); // a single tab: nothing happens
        QCOMPARE(answers.requests.size(), 0);
        m_win->documents().UjBetolt(QString(), 't');
        m_win->documents().UjBetolt(QString(), 't');
        m_win->tabs()->setCurrentIndex(0);
        // With three tabs and tab 0 current, the other two close, leaving Névtelen 1.
        m_win->act("mi_closeall2")->trigger();
        QCOMPARE(m_win->documents().count(), 1);
        QCOMPARE(m_win->documents().active()->identity(), QString::fromUtf8("Névtelen 1"));
        // The new document takes number 2, the smallest free one; closing all but tab 1 keeps it.
        m_win->documents().UjBetolt(QString(), 't');
        m_win->tabs()->setCurrentIndex(1);
        m_win->act("mi_closeall2")->trigger();
        QCOMPARE(m_win->documents().active()->identity(), QString::fromUtf8("Névtelen 2"));
        // Closing everything returns to the start panel and level one.
        m_win->act("mi_closeall")->trigger();
        QCOMPARE(m_win->documents().count(), 0);
        QVERIFY(m_win->startPanel()->isVisible());
        QVERIFY(!m_win->act("mi_close")->isEnabled());
    }

    void levelsEnableExactlyTheirActions_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("no document") << 1;
        QTest::newRow("other document") << 2;
        QTest::newRow("html document") << 3;
    }
    void levelsEnableExactlyTheirActions()
    {
        QFETCH(int, level);
        // ToolFalse sets the window to the given level directly, without opening documents.
        m_win->ToolFalse(level);
        for (QAction *a : m_win->actions().all()) {
            if (a->objectName() == "mi_htmledit") {
                QVERIFY(a->isEnabled());
                continue;
            }
            // A command is on exactly when its level does not exceed the window's, except that
            // mi_saveas stays off at level 1; mi_htmledit, handled above, is on at every level.
            const bool expected = actionLevel(a) <= level && !(level == 1 && a->objectName() == "mi_saveas");
            QVERIFY2(a->isEnabled() == expected, qPrintable(a->objectName()));
        }
    }

    void openingAnOpenFileActivatesItsTab()
    {
        const QString path = m_dir->file("Projects/a.html");
        QVERIFY(writeFile(path, "x"));
        m_win->documents().UjBetolt(path, ' ');
        m_win->documents().UjBetolt(QString(), 't');
        // The path with "Projects/../" names the already open file: no tab is added, the call
        // returns its index 0, and that tab becomes current.
        QCOMPARE(m_win->documents().UjBetolt(m_dir->path() + "Projects/../Projects/a.html", ' '), 0);
        QCOMPARE(m_win->documents().count(), 2);
        QCOMPARE(m_win->tabs()->currentIndex(), 0);
        // Paths are compared exactly: another case is another file.
        QVERIFY(writeFile(m_dir->file("Projects/A.html"), "y"));
        m_win->documents().UjBetolt(m_dir->file("Projects/A.html"), ' ');
        QCOMPARE(m_win->documents().count(), 3);
    }

    void newHtmlCaretInsideBody_data()
    {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("crlf") << QByteArray("\r\n");
        QTest::newRow("lf") << QByteArray("\n");
        QTest::newRow("cr") << QByteArray("\r");
    }
    void newHtmlCaretInsideBody()
    {
        QFETCH(QByteArray, eol);
        // The template is written with the row's line end to the pattern file that new 'h'
        // documents are built from.
        QByteArray tmpl = "<HTML>" + eol + "<BODY>" + eol + eol + "</BODY>" + eol + "</HTML>";
        QVERIFY(writeFile(m_dir->file("Patterns/html.ptr"), tmpl));
        m_win->documents().UjBetolt(QString(), 'h');
        DocEditor *ed = m_win->documents().active();
        const QByteArray text = ed->bytes();
        // A blank is inserted on the empty line between the BODY tags, using the template's own
        // line end.
        QCOMPARE(text, "<HTML>" + eol + "<BODY>" + eol + eol + " " + eol + "</BODY>" + eol + "</HTML>");
        const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        // The caret sits right after that blank; with "\n" the text before it is 16 bytes:
        // 6+1+6+1+1+1.
        QCOMPARE(text.left(pos), "<HTML>" + eol + "<BODY>" + eol + eol + " ");
    }

    void builtInSkeletonCaretAfterBlank()
    {
        m_win->documents().UjBetolt(QString(), 'h');
        DocEditor *ed = m_win->documents().active();
        const QByteArray text = ed->bytes();
        const long pos = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        QVERIFY(text.startsWith("<!DOCTYPE HTML PUBLIC"));
        // Here no pattern is written: the text starts with a DOCTYPE line, uses CRLF, and the
        // caret follows a blank just before the closing BODY tag.
        QVERIFY(text.mid(pos).startsWith("\r\n</BODY>\r\n</HTML>"));
        QCOMPARE(text.at(pos - 1), ' ');
        QCOMPARE(ed->kindCode(), int(KindHtml));
    }

    void handOverOfMissingFileIsLogged()
    {
        BoxAnswerer answers;
        m_win->handOver(m_dir->file("nincs.html"));
        QCOMPARE(m_win->documents().count(), 0);
        QCOMPARE(answers.requests.size(), 1);
        // A missing file opens no tab; one message starting with mes(20) is shown, and the event
        // log records both the file name and that message.
        QVERIFY(answers.requests[0].text.startsWith(mes(20)));
        const QByteArray log = readFile(eventLogPath());
        QVERIFY(log.contains("nincs.html"));
        QVERIFY(log.contains(mes(20).toUtf8()));
    }

    void handOverOpensFileWithLowerCaseCaption()
    {
        QVERIFY(writeFile(m_dir->file("Projects/Page.HTM"), "<b>x</b>"));
        m_win->handOver(m_dir->file("Projects/Page.HTM"));
        QCOMPARE(m_win->documents().count(), 1);
        // A file handed over shows its lower-cased name and is backed by the file.
        QCOMPARE(caption(0), QString("page.htm"));
        QVERIFY(m_win->documents().active()->fileBacked());
        // A name may hold the character that once separated hand-overs.
        QVERIFY(writeFile(m_dir->file("Projects/a|b.html"), "x"));
        m_win->handOver(m_dir->file("Projects/a|b.html"));
        // The whole path including '|' is taken as one file name, not split.
        QCOMPARE(m_win->documents().active()->identity(), m_dir->file("Projects/a|b.html"));
    }

    void popupShowsOnlyApplicableEntries()
    {
        std::unique_ptr<QMenu> none(m_win->createPopHtml());
        // With no document the menu holds a single entry.
        QCOMPARE(none->actions().size(), 1); // only Close
        m_win->documents().UjBetolt(QString(), 't');
        std::unique_ptr<QMenu> menu(m_win->createPopHtml());
        QStringList names;
        for (QAction *a : menu->actions())
            names << (a->isSeparator() ? QString("-") : a->menu() ? a->menu()->objectName() : a->objectName());
        // In an editor the clipboard entries and select-all come first, as
        // in every editor; with nothing selected cut and copy are there but
        // disabled.  An empty history: no undo, redo.
        QCOMPARE(names.mid(0, 6), (QStringList{"mi_cut", "mi_copy", "mi_paste", "mi_selectall", "-", "pop_close"}));
        QVERIFY(!m_win->act("mi_cut")->isEnabled());
        QVERIFY(!m_win->act("mi_copy")->isEnabled());
        QVERIFY(m_win->act("mi_selectall")->isEnabled());
        QVERIFY(!names.contains("mi_undo"));
        QVERIFY(names.contains("pop_fav"));
        // Inserting text gives an undo history and select-all gives a selection, so cut, copy and
        // undo become available.
        m_win->documents().active()->insert("abc");
        m_win->documents().active()->selectAll();
        std::unique_ptr<QMenu> menu2(m_win->createPopHtml());
        QStringList names2;
        for (QAction *a : menu2->actions())
            names2 << a->objectName();
        QVERIFY(m_win->act("mi_cut")->isEnabled());
        QVERIFY(m_win->act("mi_copy")->isEnabled());
        // Cut is listed once even though it is enabled.
        QCOMPARE(names2.count("mi_cut"), 1);
        QVERIFY(names2.contains("mi_undo"));
    }

    void localisesNumericCaptions()
    {
        // Command captions come from the words table by number, not from fixed text.
        QCOMPARE(m_win->act("mi_save")->text(), words(9));
        QCOMPARE(m_win->act("mi_open2")->text(), words(7));
    }

    void popupEntriesShowShortcutsAndLongHints()
    {
        QAction a("Mentés");
        a.setShortcut(QKeySequence("Ctrl+S"));
        // An entry shows the caption, three spaces, and the key in brackets; a long hint is the
        // text after '|', or the whole text when there is none.
        QCOMPARE(KalamoPopupMenu::entryText(&a), QString("Mentés   [ Ctrl+S ]"));
        QCOMPARE(KalamoPopupMenu::longHint("Mentés|A dokumentum mentése"), QString("A dokumentum mentése"));
        QCOMPARE(KalamoPopupMenu::longHint("Csak ez"), QString("Csak ez"));
    }

    void hintWindowGradientAndPlacement()
    {
        // The grey starts at 255 for 1, is 254 for 2 and 3, and is 170 for 500.
        QCOMPARE(TGraphicHintWindow::gradientGrey(1), 255);
        QCOMPARE(TGraphicHintWindow::gradientGrey(2), 254);
        QCOMPARE(TGraphicHintWindow::gradientGrey(3), 254);
        QCOMPARE(TGraphicHintWindow::gradientGrey(500), 170);
        const QRect desk(0, 0, 800, 600);
        // Rectangles are shifted inside the desktop keeping their size: x 790+50 exceeds 800 so x
        // becomes 750, y 590+20 exceeds 600 so y becomes 580; negative corners move to 0.
        QCOMPARE(TGraphicHintWindow::fitInside(QRect(790, 590, 50, 20), desk), QRect(750, 580, 50, 20));
        QCOMPARE(TGraphicHintWindow::fitInside(QRect(-5, -3, 50, 20), desk), QRect(0, 0, 50, 20));
    }

    void optionTableViewWithTestMod()
    {
        // test.mod must exist before the window starts, so the window is closed, the file written,
        // and a new window started.
        closeWindow();
        QVERIFY(writeFile(m_dir->file("test.mod"), ""));
        restartWindow();
        auto *grid = m_win->findChild<QTableWidget *>("sgopt");
        QVERIFY(grid);
        QVERIFY(grid->isVisible());
        QVERIFY(grid->rowCount() > 50);
        QVERIFY(grid->toolTip().endsWith(". Duplakatt: elrejtes"));
        // Double-clicking any cell hides the grid and shows the start panel.
        emit grid->cellDoubleClicked(0, 0);
        QVERIFY(!grid->isVisible());
        QVERIFY(m_win->startPanel()->isVisible());
        // test.mod is removed again after the check.
        QFile::remove(m_dir->file("test.mod"));
    }

    void readOnlyCommandCaption()
    {
        QCOMPARE(m_win->act("mi_readonly")->text(), QString::fromUtf8("Írásvédett"));
    }

    // The encoding and line-end panel shows the active document after every
    // way of closing a tab.
    void formatPanelFollowsTheActiveDocumentAfterClosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Bezár") << "mi_close";
        QTest::newRow("tab menu") << "pop_close";
        QTest::newRow("another tab") << "other";
        QTest::newRow("all but the active") << "mi_closeall2";
    }
    void formatPanelFollowsTheActiveDocumentAfterClosing()
    {
        QFETCH(QString, how);
        const QString a = m_dir->file("Projects/a.html"), b = m_dir->file("Projects/b.txt"),
                      c = m_dir->file("Projects/c.css");
        // The three files differ in bytes and line ends: a has CRLF, b has LF, c has CRLF.
        QVERIFY(writeFile(a, "<p>\xc3\xa1rv\xc3\xadz</p>\r\n"));
        QVERIFY(writeFile(b, "\xe1rv\xedz\nm\xe1sik\n"));
        QVERIFY(writeFile(c, "p { }\r\n"));
        for (const QString &f : {a, b, c})
            QVERIFY(m_win->documents().UjBetolt(f) >= 0);
        // The expected panel text is the active document's encoding name, " | ", then its line-end
        // name; with no document it is empty.
        auto expected = [this] {
            DocEditor *ed = m_win->documents().active();
            return ed ? docEncodingName(ed->format()) + QStringLiteral(" | ") + docEolName(ed->format()) : QString();
        };
        m_win->documents().activate(1); // b: its own encoding and line ends
        const QString shownForB = m_win->formatPanel()->text();
        QCOMPARE(shownForB, expected());
        m_win->documents().activate(0);
        // Switching to a must change the text, so the panel is shown to follow activation and not
        // merely keep a fixed value.
        QVERIFY(m_win->formatPanel()->text() != shownForB);
        m_win->documents().activate(1);
        // Each pass must close at least one tab and leave the panel matching whichever document is
        // now active.
        while (m_win->documents().count() > 0) {
            const int before = m_win->documents().count();
            BoxAnswerer no;
            no.setDefault(MsgBox::No);
            if (how == QLatin1String("pop_close")) {
                std::unique_ptr<QMenu> menu(m_win->createPopHtml());
                menu->findChild<QAction *>("pop_close")->trigger();
            } else if (how == QLatin1String("other") && before > 1) {
                // Closes a tab that is not active: the last one, or tab 0 if the last is active;
                // e.g. with 3 tabs and tab 1 active it closes tab 2. With one tab left it falls
                // through to mi_close.
                m_win->documents().close(before - 1 == m_win->documents().activeIndex() ? 0 : before - 1);
            } else if (how == QLatin1String("mi_closeall2") && before > 1) {
                m_win->act("mi_closeall2")->trigger();
            } else {
                m_win->act("mi_close")->trigger();
            }
            QVERIFY(m_win->documents().count() < before);
            QCOMPARE(m_win->formatPanel()->text(), expected());
        }
        // Once every tab is closed the panel is empty.
        QCOMPARE(m_win->formatPanel()->text(), QString());
    }

    void startPanelOffersRecentFilesAndABrowserTab()
    {
        QWidget *start = m_win->startPanel();
        // The two start-panel buttons are found by object name: lbl15 for recent files, lbl17 for
        // a browser tab.
        auto *recent = start->findChild<QPushButton *>("lbl15");
        auto *browser = start->findChild<QPushButton *>("lbl17");
        QVERIFY(recent && browser);
        QVERIFY(recent->isVisible() && browser->isVisible());
        QCOMPARE(browser->text(), QString::fromUtf8("Új böngészőablak"));
        QVERIFY(!browser->icon().isNull());
        // The browser entry runs the browser-tab command.
        QObject::disconnect(m_win->act("mi_openbrowser"), &QAction::triggered, nullptr, nullptr);
        QSignalSpy again(m_win->act("mi_openbrowser"), &QAction::triggered);
        browser->click();
        QCOMPARE(again.count(), 1);
        // The recent-files entry drops the recent files down; without any it is off.
        Settings::instance().recentFiles.clear();
        // With the recent list empty, refreshing turns the recent-files button off.
        m_win->fileCommands().UjranyitFrissit();
        QVERIFY(!recent->isEnabled());
        const QString page = m_dir->file("Projects/a.html");
        QVERIFY(writeFile(page, "<p>x</p>"));
        Settings::instance().recentFiles = {page};
        m_win->fileCommands().UjranyitFrissit();
        QVERIFY(recent->isEnabled());
        QVERIFY(!recent->icon().isNull());
        QMenu *drop = m_win->fileCommands().reopenDropDown();
        QVERIFY(!drop->isVisible());
        recent->click();
        // The drop-down is shown through the event loop, so its visibility is polled.
        QTRY_VERIFY(drop->isVisible());
        QCOMPARE(drop->actions().first()->text(), page);
        drop->actions().first()->trigger();
        drop->close();
        // Choosing the first entry opens that file, which hides the start panel.
        QCOMPARE(m_win->documents().active()->identity(), page);
        QVERIFY(!m_win->startPanel()->isVisible());
    }

    void previewBrowserIsNotCreatedWithTheTab()
    {
        m_win->documents().UjBetolt(QString(), 'h');
        // A new HTML tab does not create its preview browser yet.
        QVERIFY(!m_win->documents().docPage(0)->hasBrowser());
    }
};

QTEST_MAIN(TstTabs)
#include "tst_tabs.moc"
