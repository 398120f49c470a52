// The find window on the main window: find from a selection, not found,
// replace all with and without the question, the go-to entry, find again,
// the histories and their workspace sections, the options written back; the
// program's own file search.
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"
#include "tests/support/waiting.h"

#include "core/helptopics.h"
#include "core/names.h"
#include "core/settings.h"
#include "core/workspace.h"
#include "tools/find/filesearch.h"
#include "tools/find/filesearchwindow.h"
#include "tools/find/findcommands.h"
#include "tools/find/findhost.h"
#include "tools/find/findwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;
using Sci = QsciScintillaBase;

namespace {

// The program around the find window as the element inspector leaves it: a
// value picked in its grid, the test view in front of the editor or not.
class InspectorHost : public FindHost
{
public:
    // The host's editor; editor() and mainWindow() are const in FindHost, so they hand out these
    // members through const_cast.
    QsciScintilla editor_;
    QWidget window;
    // Returned by inspectorValue(); the handover rows expect it to become the search text when the
    // test view is in front or the grid has focus.
    QString picked;
    bool gridFocus = false;
    // Starts true, meaning the test view covers the editor; switchTestViewOff() is the only thing
    // that clears it.
    bool hidden = true;
    // Counts switchTestViewOff() calls, so the test can expect exactly one call when the view was
    // in front and none otherwise.
    int switchedOff = 0;

    QsciScintilla *editor() const override { return const_cast<QsciScintilla *>(&editor_); }
    int tabCount() const override { return 1; }
    QWidget *mainWindow() const override { return const_cast<QWidget *>(&window); }
    bool editorHidden() const override { return hidden; }
    // Brings the editor to the front the way the real program would, and records the call.
    void switchTestViewOff() override
    {
        hidden = false;
        ++switchedOff;
    }
    QString inspectorValue() const override { return picked; }
    bool inspectorHasFocus() const override { return gridFocus; }
};

} // namespace

// Runs each case on a fresh main window, drives its find window through the public calls, and
// answers message boxes with BoxAnswerer, whose requests list records every box text in order.
class TstFind : public MainWindowTest
{
    Q_OBJECT

    FindWindow &win() const { return m_win->findCommands().window(); }

    // A new document holding the marked text.
    void document(const QString &marked)
    {
        // A negative result means no new document was made, so the check stops the helper before
        // it loads text into a document that isn't there.
        QVERIFY(docs().UjBetolt(QString(), QLatin1Char('h')) >= 0);
        // In the marked text, | sets the caret and {...} sets the selection; in "alma {alma} alma"
        // the selection starts at 5.
        loadMarked(active(), marked, DocEol::Lf);
    }
    QString text() const { return QString::fromUtf8(active()->bytes()); }
    QString selected() const { return active()->selectedText(); }
    // A Scintilla position counts bytes, not characters, so it matches the character index only
    // for ASCII text before the caret.
    long caret() const { return active()->SendScintilla(Sci::SCI_GETCURRENTPOS); }

private slots:
    void init()
    {
        startWindow();
        // With the option at 1, the replace tests get their question and report boxes;
        // replaceAllWithoutTheQuestionIsOneStep sets it to 0 to show that no box appears.
        Settings::instance().setOption(ByteInsertionBoxes, 1);
    }
    void cleanup()
    {
        // The find window belongs to the main window's find commands, so it is hidden before
        // stopWindow() takes the main window down.
        win().hide();
        stopWindow();
    }

    // The selected "alma" becomes both the search text and the scope, so next() finds the copy at
    // 5 inside the selection and not the ones at 0 or 12, then hides the window.
    void aSelectionIsSearchedInItself()
    {
        document("alma {alma} alma");
        m_win->findCommands().window().find();
        QVERIFY(win().isVisible());
        QCOMPARE(win().windowTitle(), QStringLiteral("Szöveg keresése"));
        QVERIFY(!win().replaceMode());
        QCOMPARE(win().searchText(), QStringLiteral("alma"));
        QCOMPARE(win().scope(), FindWindow::InSelection);
        win().next();
        QVERIFY(!win().isVisible());
        QCOMPARE(active()->SendScintilla(Sci::SCI_GETSELECTIONSTART), 5L);
        QCOMPARE(selected(), QStringLiteral("alma"));
    }

    void notFoundLeavesTheCaret()
    {
        document("alma| körte");
        BoxAnswerer boxes;
        win().find();
        win().setSearchText(QStringLiteral("szilva"));
        win().next();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text,
                 QString::fromUtf8("A következő keresett szöveg (többször) nem található:\r\n\"szilva\""));
        QVERIFY(!win().isVisible());
        // A failed search shows one box and leaves the caret where it was, at 4 right after
        // "alma".
        QCOMPARE(caret(), 4L);
    }

    // The caret sits at the end of each match: "a" at 0 gives 1, and the find-again action then
    // moves on to the matches at 4 and 8, giving 5 and 9.
    void findAgain()
    {
        document("|a b a b a");
        win().findMore(); // an empty search box: nothing happens
        QCOMPARE(caret(), 0L);
        win().find();
        win().setSearchText(QStringLiteral("a"));
        win().next();
        QCOMPARE(caret(), 1L);
        m_win->act(QStringLiteral("mi_findmore"))->trigger();
        QCOMPARE(caret(), 5L);
        m_win->act(QStringLiteral("mi_findmore"))->trigger();
        QCOMPARE(caret(), 9L);
    }

    // Each row's answers are queued for the question boxes in order; any box after them gets the
    // default Ok, which is the final count report.
    void replaceAllWithTheQuestion_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("report");
        // Two Yes answers replace the first two x's, and Cancel stops the run, so the report
        // counts 2.
        QTest::newRow("yes, yes, cancel") << "|x x x x" << int(FindWindow::FromCaret)
                                          << QList<int>{MsgBox::Yes, MsgBox::Yes, MsgBox::Cancel} << "yy yy x x"
                                          << "2 db csere történt.";
        QTest::newRow("no to every one") << "|x x x" << int(FindWindow::FromCaret)
                                         << QList<int>{MsgBox::No, MsgBox::No, MsgBox::No} << "x x x"
                                         << "Nem történt csere.";
        // No skips the first x, and All replaces the remaining three without asking again.
        QTest::newRow("no, then all") << "|x x x x" << int(FindWindow::FromCaret)
                                      << QList<int>{MsgBox::No, MsgBox::All} << "x yy yy yy" << "3 db csere történt.";
        // The scope ends with the selection, even though the replacements
        // make the text longer.
        QTest::newRow("in the selection") << "x {x x} x" << int(FindWindow::InSelection)
                                          << QList<int>{MsgBox::Yes, MsgBox::Yes, MsgBox::Yes} << "x yy yy x"
                                          << "2 db csere történt.";
        QTest::newRow("all in the selection") << "x {x x} x" << int(FindWindow::InSelection)
                                              << QList<int>{MsgBox::All} << "x yy yy x" << "2 db csere történt.";
        // With the whole file as scope and the caret after the first x, three questions come up;
        // only the third gets Yes, and it changes the last x.
        QTest::newRow("whole file goes on after the first") << "x |x x" << int(FindWindow::WholeFile)
                                                            << QList<int>{MsgBox::No, MsgBox::No, MsgBox::Yes}
                                                            << "x x yy" << "1 db csere történt.";
    }

    void replaceAllWithTheQuestion()
    {
        QFETCH(QString, marked);
        QFETCH(int, scope);
        QFETCH(QList<int>, answers);
        QFETCH(QString, result);
        QFETCH(QString, report);
        document(marked);
        win().replace();
        QCOMPARE(win().windowTitle(), QStringLiteral("Szöveg cseréje"));
        win().setSearchText(QStringLiteral("x"));
        win().setReplacementText(QStringLiteral("yy"));
        // With chk_find3 checked, replaceAll asks about each match, as the queued answers show;
        // replaceAllWithoutTheQuestionIsOneStep clears it for the opposite case.
        win().findChild<QCheckBox *>(QStringLiteral("chk_find3"))->setChecked(true);
        win().setScope(FindWindow::Scope(scope));
        BoxAnswerer boxes;
        for (int a : answers)
            boxes.push(MsgBox::Button(a));
        boxes.setDefault(MsgBox::Ok);
        win().replaceAll();
        QCOMPARE(text(), result);
        QVERIFY(!boxes.requests.isEmpty());
        // The first box is the question for the first match, and the last one is the count report.
        QCOMPARE(boxes.requests.first().text, QStringLiteral("Csere a következőre: \"yy\""));
        QCOMPARE(boxes.requests.last().text, report);
        QVERIFY(!win().isVisible());
    }

    void replaceAllWithoutTheQuestionIsOneStep()
    {
        document("|alma körte alma");
        win().replace();
        win().setSearchText(QStringLiteral("alma"));
        win().setReplacementText(QStringLiteral("szilva"));
        win().findChild<QCheckBox *>(QStringLiteral("chk_find3"))->setChecked(false);
        BoxAnswerer boxes;
        win().replaceAll();
        QCOMPARE(text(), QStringLiteral("szilva körte szilva"));
        // Without the question, the only box is the report, and the caret goes back to where it
        // started.
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("2 db csere történt."));
        QCOMPARE(caret(), 0L);
        // A single undo brings back both copies, so the whole replace-all is recorded as one undo
        // step.
        active()->undo();
        QCOMPARE(text(), QStringLiteral("alma körte alma"));
        // Without the warnings no box at all.
        Settings::instance().setOption(ByteInsertionBoxes, 0);
        win().replace();
        win().setSearchText(QStringLiteral("alma"));
        win().replaceAll();
        // Still only the one box from before: with the option at 0, the second replace-all adds
        // none.
        QCOMPARE(boxes.requests.size(), 1);
    }

    void replaceOneAndNext()
    {
        document("|a1 a2 a3");
        win().replace();
        // A regular expression with one capture group; "b\\1" puts the captured digit back, so a1
        // becomes b1 and a2 becomes b2.
        win().setSearchText(QStringLiteral("a(\\d)"));
        win().setReplacementText(QStringLiteral("b\\1"));
        win().findChild<QCheckBox *>(QStringLiteral("chk_regex"))->setChecked(true);
        win().next();
        QVERIFY(win().isVisible()); // the replace panel stays for "Cserél"
        QCOMPARE(selected(), QStringLiteral("a1"));
        win().replaceOne();
        win().next();
        // Only two replaceOne calls are made, so a3 is left as it is.
        win().replaceOne();
        QCOMPARE(text(), QStringLiteral("b1 b2 a3"));
        // The history keeps the replacement pattern as typed, not the text it expanded to.
        QCOMPARE(win().replaceHistory(), QStringList{QStringLiteral("b\\1")});
    }

    void histories()
    {
        document("|text");
        BoxAnswerer boxes;
        // Eighteen different searches; the history is capped at 17 entries, newest first, so s1
        // drops out and s2 is the oldest one left.
        for (int i = 1; i <= 18; ++i) {
            win().find();
            win().setSearchText(QStringLiteral("s%1").arg(i));
            win().next();
        }
        QCOMPARE(win().searchHistory().size(), 17);
        QCOMPARE(win().searchHistory().first(), QStringLiteral("s18"));
        QCOMPARE(win().searchHistory().last(), QStringLiteral("s2"));
        // Replace all keeps the limit too.
        win().replace();
        win().setSearchText(QStringLiteral("s19"));
        win().setReplacementText(QStringLiteral("r"));
        win().replaceAll();
        QCOMPARE(win().searchHistory().size(), 17);
        // s19 goes in front and s2 drops out, which leaves s19 through s3; that is why F16 below
        // is s3.
        QCOMPARE(win().searchHistory().first(), QStringLiteral("s19"));

        // The workspace's Search and Goto sections.
        win().gotoLine();
        win().setGotoText(QStringLiteral("1 2"));
        win().gotoEntered();
        ProfileFile file;
        // The section writes each history under numbered keys, newest at index 0: F for search, R
        // for replacement, G for goto.
        const WorkspaceSection section = win().workspaceSection();
        section.write(file, WorkspaceFlags());
        QCOMPARE(file.readString(QStringLiteral("Search"), QStringLiteral("F0")), QStringLiteral("s19"));
        QCOMPARE(file.readString(QStringLiteral("Search"), QStringLiteral("F16")), QStringLiteral("s3"));
        QCOMPARE(file.readString(QStringLiteral("Search"), QStringLiteral("R0")), QStringLiteral("r"));
        QCOMPARE(file.readString(QStringLiteral("Goto"), QStringLiteral("G0")), QStringLiteral("1 2"));

        ProfileFile other;
        // The file being read has only two search entries and no R or G keys.
        other.writeString(QStringLiteral("Search"), QStringLiteral("F0"), QStringLiteral("új"));
        other.writeString(QStringLiteral("Search"), QStringLiteral("F1"), QStringLiteral("s19"));
        WorkspaceLoad keep;
        // With keep set, the entries read in are merged into the current history: the size stays
        // at the limit, s19 is not added twice, and the replacement history is left untouched.
        keep.keep = true;
        section.read(other, keep);
        QCOMPARE(win().searchHistory().size(), 17);
        QVERIFY(win().searchHistory().contains(QStringLiteral("s19")));
        QCOMPARE(win().replaceHistory(), QStringList{QStringLiteral("r")}); // no R values: unchanged
        WorkspaceLoad replace;
        // A default load replaces the search history with exactly the file's entries; the goto
        // history has no G keys in the file and keeps "1 2".
        section.read(other, replace);
        QCOMPARE(win().searchHistory(), (QStringList{QStringLiteral("új"), QStringLiteral("s19")}));
        QCOMPARE(win().gotoHistory(), QStringList{QStringLiteral("1 2")});
    }

    void gotoLine()
    {
        document("első\nmásodik\nÁrvíztűrő tükör\n|");
        BoxAnswerer boxes;
        win().gotoLine();
        QCOMPARE(win().windowTitle(), QStringLiteral("Ugrás megadott sorra"));
        QCOMPARE(win().helpTopic(), int(HelpGoto));
        win().setGotoText(QStringLiteral("x"));
        // Input that isn't a number makes the window show one box, stay open and empty the field.
        win().gotoEntered();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text,
                 QString::fromUtf8("A következő mezőnek mindenféleképp érvényes értéket kell adnod:\r\nY X pozíció"));
        QVERIFY(win().isVisible());
        QVERIFY(win().gotoText().isEmpty());
        win().setGotoText(QStringLiteral("3 7"));
        win().gotoEntered();
        QVERIFY(!win().isVisible());
        int line = 0, index = 0;
        active()->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        // Counting characters rather than bytes from the line start: column 7 puts six characters
        // before the caret, but the accented letters take two bytes each in UTF-8, so the byte
        // offset would be larger than 6.
        QCOMPARE(active()->SendScintilla(Sci::SCI_COUNTCHARACTERS,
                                         static_cast<unsigned long>(active()->SendScintilla(Sci::SCI_POSITIONFROMLINE, 2UL)),
                                         caret()),
                 6L);
        QVERIFY(!active()->hasSelectedText());
    }

    void optionsAreWrittenBackOnClose()
    {
        document("|x");
        OptionTable &o = Settings::instance().options();
        o.OBB(OptFindCase, false);
        o.OBB(OptFindRegex, false);
        win().find();
        win().findChild<QCheckBox *>(QStringLiteral("chk_find1"))->setChecked(true);
        win().findChild<QCheckBox *>(QStringLiteral("chk_regex"))->setChecked(true);
        // Ticking the boxes alone does not change the stored options; they are written back only
        // when the window closes.
        QVERIFY(!o.OKB(OptFindCase));
        win().close();
        QVERIFY(o.OKB(OptFindCase));
        QVERIFY(o.OKB(OptFindRegex));
    }

    void inspectorHandOver_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("gridFocus");
        // Rows where the handover searches give the expected selection start instead.
        QTest::addColumn<int>("foundAt"); // -1: no search, the window opens
        // The view in front: it goes, and the picked value is searched in the whole file.
        QTest::newRow("from the test view") << true << false << 0;
        // From the grid: searched from the caret on.
        QTest::newRow("from the grid") << false << true << 9;
        // The editor in front and the grid without focus: an ordinary find.
        QTest::newRow("editor in front") << false << false << -1;
    }

    void inspectorHandOver()
    {
        QFETCH(bool, hidden);
        QFETCH(bool, gridFocus);
        QFETCH(int, foundAt);
        InspectorHost host;
        host.editor_.setUtf8(true);
        // The picked value occurs at 0 and at 9, and the caret sits at 9, so a search from the
        // caret lands on 9 while a whole-file search lands on 0.
        loadMarked(&host.editor_, "id=\"a\" x |id=\"a\"", DocEol::Lf);
        host.picked = QStringLiteral("id=\"a\"");
        host.hidden = hidden;
        host.gridFocus = gridFocus;
        // The window is built on this host alone, so it sees only the host's editor, focus and
        // picked value, not the main window's.
        FindWindow w(host);
        w.find();
        QCOMPARE(host.switchedOff, hidden ? 1 : 0);
        QCOMPARE(w.isVisible(), foundAt < 0);
        if (foundAt >= 0) {
            QCOMPARE(host.editor_.SendScintilla(Sci::SCI_GETSELECTIONSTART), long(foundAt));
            // A handed-over value enters the search history like a typed one.
            QCOMPARE(w.searchHistory().first(), host.picked);
        }
        w.hide();
    }

    void fileSearch()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.html"), QByteArray("<p>Árvíztűrő tükör</p>")));
        QVERIFY(writeFile(dir.filePath("sub/b.html"), QByteArray("<p>árvíztűrő</p>")));
        QVERIFY(writeFile(dir.filePath("sub/c.css"), QByteArray("p{color:red} /* árvíztűrő */")));
        QVERIFY(writeFile(dir.filePath("d.html"), QByteArray("<p>semmi</p>")));
        QVERIFY(writeFile(dir.filePath("latin2.txt"), QByteArray("tuk\xf6r")));
        // A link back to the folder: walked once, never in a loop.
        QVERIFY(QFile::link(dir.path(), dir.filePath("sub/loop")));

        // Builds a query, collects the paths relative to the folder, and sorts them, so the order
        // of the walk doesn't matter.
        auto run = [&](const QString &pattern, const QString &text, bool matchCase) {
            FileSearchQuery q;
            q.folder = dir.path();
            q.namePattern = pattern;
            q.text = text;
            q.matchCase = matchCase;
            QStringList found;
            searchFiles(q, {}, [&](const QString &p) { found << QDir(dir.path()).relativeFilePath(p); });
            found.sort();
            return found;
        };
        // Without matchCase, the upper-case text matches both lower- and mixed-case pages; c.css
        // is left out by the name pattern and d.html by its text.
        QCOMPARE(run("*.html", "ÁRVÍZTŰRŐ", false), (QStringList{"a.html", "sub/b.html"}));
        // With matchCase, only a.html has the capitalised form.
        QCOMPARE(run("*.html", "Árvíztűrő", true), QStringList{"a.html"});
        // A semicolon separates name patterns, so both .html and .css files are searched.
        QCOMPARE(run("*.html;*.css", "árvíztűrő", true), (QStringList{"sub/b.html", "sub/c.css"}));
        // An empty text matches every file the pattern admits: the five written files, each once.
        QCOMPARE(run("*", "", false).size(), 5);
        // The file's last byte is not valid UTF-8 on its own, yet the search still matches it.
        QCOMPARE(run("*.txt", "tuk\u00f6r", false), QStringList{"latin2.txt"});
        int calls = 0;
        FileSearchQuery q;
        q.folder = dir.path();
        // The stop callback returns true from its third call on; the search then ends early and
        // returns 2.
        QCOMPARE(searchFiles(q, [&] { return ++calls > 2; }, [](const QString &) {}), 2);

        // The window runs it on a worker thread and lists what it found.
        FileSearchWindow &w = m_win->findCommands().fileSearchWindow();
        QSignalSpy done(&w, &FileSearchWindow::finished);
        w.setFolder(dir.path());
        w.setNamePattern(QStringLiteral("*.html"));
        w.setText(QStringLiteral("tükör"));
        w.start();
        // The search runs on a worker thread, so the test waits up to ten seconds for finished.
        QVERIFY(done.wait(10000));
        // The window lists full paths with native separators; b.html is not listed because it
        // lacks the lowercase "tükör".
        QCOMPARE(w.results(), QStringList{QDir::toNativeSeparators(dir.filePath("a.html"))});
        w.setFolder(dir.filePath("missing"));
        w.start();
        // For a missing folder, finished has already been emitted when start() returns, without
        // any wait, and the list is empty.
        QCOMPARE(done.size(), 2);
        QVERIFY(w.results().isEmpty());
        w.close();
    }
};

QTEST_MAIN(TstFind)
#include "tst_find.moc"
