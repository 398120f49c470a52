// The table builder panel in the main window: showing it, typing into the
// selected cells, the selected-cell controls, the cell clipboard, moving
// between cells, and inserting the table into the document.
#include "editing/table/tablemodel.h"
#include "core/filechooser.h"
#include "editing/table/tablefile.h"
#include "tests/support/docxbuilder.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/spreadsheetreader.h"
#include "tests/support/waiting.h"
#include "tools/table/tablepanel.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

// Test class for the table builder panel. Each private slot gets a fresh main window from init and
// has it stopped by cleanup, so no slot sees panel contents, files or settings left by another;
// the helpers below reach the panel and its named child widgets.
class TstTablePanel : public MainWindowTest
{
    Q_OBJECT

    TablePanel &panel() const { return m_win->tableBuilder(); }
    // Finds a child widget of the panel by object name and type. On a miss it returns null after a
    // warning that names the object, so a renamed widget is identified in the test log.
    template<typename T>
    T *child(const char *name) const
    {
        T *w = panel().findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("no %s", name);
        return w;
    }
    // Opens a new document through UjBetolt with an empty path and 'h', then returns the active
    // editor, so each test has a document for the panel to insert into.
    DocEditor *newDoc()
    {
        docs().UjBetolt(QString(), QLatin1Char('h'));
        return active();
    }
    // The menu action toggles the panel, as the first test shows, so calling this while the panel
    // is already shown would hide it and fail the check.
    void openPanel()
    {
        m_win->act("mi_tablebar")->trigger();
        QVERIFY(panel().isVisible());
    }

private slots:
    // Runs before every test slot, so each test starts from a newly started window.
    void init() { startWindow(); }
    // Runs after every test slot, including failed ones, and stops the window again.
    void cleanup() { stopWindow(); }

    // Showing and hiding the panel must change its visibility, the checked state of its command
    // and the insertion target together.
    void panelCommandShowsAndHides()
    {
        DocEditor *ed = newDoc();
        // The text is taken before the panel opens, so the later comparison proves that an
        // insertion made while the panel had focus left the document untouched.
        const QString skeleton = ed->text();
        QVERIFY(!panel().isVisible());
        // Before the panel has been shown, the table's own commands are disabled.
        QVERIFY(!m_win->act("mi_newrow")->isEnabled());
        openPanel();
        QVERIFY(m_win->act("mi_tablebar")->isChecked());
        // Focus reaches the cell editor after the panel is shown, not at once, so this polls for
        // up to 5000 ms; the target flag checked next depends on that focus.
        QVERIFY(waitUntil([&] { return QApplication::focusWidget() == panel().cellEditor(); }, 5000));
        // The cell editor is where insertion goes while it has the focus.
        QCOMPARE(m_win->editing().core().targetFlag(), int(InsertionCore::CellTarget));
        // With CellTarget active, the whole snippet lands in cell (0,0) of the model, and the
        // document stays equal to the skeleton.
        m_win->editing().KodBeszur(QStringLiteral("<b></b>"), 4);
        QCOMPARE(panel().model().text(0, 0), QStringLiteral("<b></b>"));
        QCOMPARE(ed->text(), skeleton);
        // Shown once: the table's own commands are available.
        QVERIFY(m_win->act("mi_newrow")->isEnabled());
        // A second trigger hides the panel, unchecks the command and puts insertion back on the
        // document.
        m_win->act("mi_tablebar")->trigger();
        QVERIFY(!panel().isVisible());
        QVERIFY(!m_win->act("mi_tablebar")->isChecked());
        QCOMPARE(m_win->editing().core().targetFlag(), int(InsertionCore::DocumentTarget));
    }

    // Text typed into the cell editor is copied into every cell of the selection, and into no
    // other cell.
    void typingFillsEverySelectedCell()
    {
        newDoc();
        openPanel();
        // The current cell is placed inside the range before the range is selected, the same order
        // the other tests use.
        panel().setCurrentCell(1, 0);
        // The range runs from (1,0) to (1,2), so columns 0, 1 and 2 of row 1 are filled, while
        // column 3 of that row and row 0 stay empty.
        panel().selectRange(1, 0, 1, 2);
        panel().cellEditor()->setText(QStringLiteral("közös"));
        for (int c = 0; c < 3; ++c)
            QCOMPARE(panel().model().text(1, c), QStringLiteral("közös"));
        QCOMPARE(panel().model().text(1, 3), QString());
        QCOMPARE(panel().model().text(0, 0), QString());
        // An edit made through the cell editor sets the modified flag, unlike the direct model
        // writes used elsewhere.
        QVERIFY(panel().isModified());
    }

    // Loading a cell into the alignment and colour controls must not write anything back; only a
    // user's click on a control does.
    void showingACellNeverWritesFormats()
    {
        newDoc();
        openPanel();
        TableModel &m = panel().model();
        // Format strings are attribute lists that begin with a space. From this one the controls
        // are expected to show 00FF00 without the '#', a width of 40, check_pt3 and rIg6 selected,
        // and check_horizontal ticked.
        m.setFormat(0, 0, QStringLiteral(" Align=\"Right\" BgColor=\"#00FF00\" Width=\"40\""));
        m.setFormat(0, 1, QStringLiteral(" vAlign=\"Top\""));
        // Cleared after the direct model writes, so the later check of the flag proves that
        // showing the cells set nothing.
        panel().setModified(false);
        panel().setCurrentCell(0, 0);
        // The 2x2 selection includes (1,1), which has no format, so the test also covers a blank
        // cell being shown.
        panel().selectRange(0, 0, 1, 1);
        QCOMPARE(child<QLineEdit>("edit_cellcolor")->text(), QStringLiteral("00FF00"));
        QCOMPARE(child<QLineEdit>("edit_tablewidth")->text(), QStringLiteral("40"));
        QVERIFY(child<QRadioButton>("check_pt3")->isChecked());
        QVERIFY(child<QCheckBox>("check_horizontal")->isChecked());
        QVERIFY(child<QRadioButton>("rIg6")->isChecked());
        // Cell (0,1) has only vAlign Top, so the vertical box is ticked and rIg2 is both checked
        // and enabled.
        panel().setCurrentCell(0, 1);
        QVERIFY(child<QCheckBox>("check_vertical")->isChecked());
        QVERIFY(child<QRadioButton>("rIg2")->isChecked());
        QVERIFY(child<QRadioButton>("rIg2")->isEnabled());
        // Nothing was written by showing the cells.
        QCOMPARE(m.format(0, 0), QStringLiteral(" Align=\"Right\" BgColor=\"#00FF00\" Width=\"40\""));
        QCOMPARE(m.format(0, 1), QStringLiteral(" vAlign=\"Top\""));
        // An unformatted cell inside the selection still has no format string after being shown.
        QCOMPARE(m.format(1, 1), QString());
        QVERIFY(!panel().isModified());
        // A user's click writes the controls into the selected cells.
        panel().selectRange(0, 1, 1, 1);
        child<QRadioButton>("rIg8")->click();
        QCOMPARE(m.format(0, 1), QStringLiteral(" vAlign=\"Bottom\""));
        QCOMPARE(m.format(1, 1), QStringLiteral(" vAlign=\"Bottom\""));
        QVERIFY(panel().isModified());
    }

    // Ticking an alignment box enables its radio buttons and writes a default choice; unticking it
    // removes that attribute again.
    void alignmentBoxesEnableTheChoices()
    {
        newDoc();
        openPanel();
        auto *h = child<QCheckBox>("check_horizontal");
        auto *v = child<QCheckBox>("check_vertical");
        // No range is selected, so the click writes the current cell of a freshly opened panel,
        // which the format check below shows to be (0,0).
        h->click();
        // The horizontal box alone selects rIg5 and writes Align Center; rIg1 and rIg2 stay
        // disabled until the vertical box is ticked.
        QVERIFY(child<QRadioButton>("rIg5")->isChecked());
        QVERIFY(child<QRadioButton>("rIg4")->isEnabled());
        QVERIFY(!child<QRadioButton>("rIg1")->isEnabled());
        QVERIFY(!child<QRadioButton>("rIg2")->isEnabled());
        QCOMPARE(panel().model().format(0, 0), QStringLiteral(" Align=\"Center\""));
        // The vertical default, vAlign Middle, is appended after the existing Align attribute.
        v->click();
        QVERIFY(child<QRadioButton>("rIg1")->isEnabled());
        QCOMPARE(panel().model().format(0, 0), QStringLiteral(" Align=\"Center\" vAlign=\"Middle\""));
        // Unticking both boxes removes both attributes, leaving an empty format string, and leaves
        // rIg5 unchecked and disabled.
        h->click();
        v->click();
        QVERIFY(!child<QRadioButton>("rIg5")->isEnabled());
        QVERIFY(!child<QRadioButton>("rIg5")->isChecked());
        QCOMPARE(panel().model().format(0, 0), QString());
    }

    // Emptying the cell colour must remove only the BgColor attribute from the format string.
    void blankInTheCellColourRemovesOnlyTheColour()
    {
        newDoc();
        openPanel();
        panel().model().setFormat(0, 0, QStringLiteral(" Align=\"Left\" BgColor=\"#ABCDEF\" Height=\"3\""));
        panel().setCurrentCell(0, 0);
        auto *colour = child<QLineEdit>("edit_cellcolor");
        QCOMPARE(colour->text(), QStringLiteral("ABCDEF"));
        colour->setFocus();
        // A space empties the colour field, and only BgColor is dropped; Align and Height keep
        // their order.
        QTest::keyClick(colour, Qt::Key_Space);
        QCOMPARE(colour->text(), QString());
        QCOMPARE(panel().model().format(0, 0), QStringLiteral(" Align=\"Left\" Height=\"3\""));
        // Typed letters are upper-cased; six characters make a colour.
        QTest::keyClicks(colour, QStringLiteral("ff00aa"));
        QCOMPARE(colour->text(), QStringLiteral("FF00AA"));
        QVERIFY(panel().model().format(0, 0).contains(QStringLiteral(" BgColor=\"#FF00AA\"")));
    }

    // Keys in the row-count field step the value, and the field's text resizes the grid only when
    // it is a number.
    void numericFields()
    {
        newDoc();
        openPanel();
        auto *rows = child<QLineEdit>("edt_tablerowcount");
        // The default grid has 4 rows, so Up gives 5 and the model resizes to 5 at once.
        QTest::keyClick(rows, Qt::Key_Up);
        QCOMPARE(rows->text(), QStringLiteral("5"));
        QCOMPARE(panel().model().rows(), 5);
        QTest::keyClick(rows, Qt::Key_PageDown);
        QCOMPARE(rows->text(), QStringLiteral("5")); // never to zero or below
        // A letter key is ignored by the field.
        QTest::keyClick(rows, Qt::Key_A);
        QCOMPARE(rows->text(), QStringLiteral("5"));
        // setText bypasses the key handling, so "x" reaches the field, but the model keeps its 5
        // rows.
        rows->setText(QStringLiteral("x"));
        QCOMPARE(panel().model().rows(), 5); // not a number: the grid stays
        // Down on a non-number gives "0", and a space then empties the field.
        QTest::keyClick(rows, Qt::Key_Down);
        QCOMPARE(rows->text(), QStringLiteral("0"));
        QTest::keyClick(rows, Qt::Key_Space);
        QCOMPARE(rows->text(), QString());
        // More than five columns: 110 pixels each.
        child<QLineEdit>("edt_tablecolcount")->setText(QStringLiteral("6"));
        // Index 5 is the sixth column, so this checks the width used once there are more than five
        // columns.
        QCOMPARE(panel().grid()->columnWidth(5), 110);
    }

    // Rows and columns added after shrinking the grid come back empty, and the selection commands
    // count cells of the new size.
    void newRowAndColumnAreEmpty()
    {
        newDoc();
        openPanel();
        // Cell (3,3) is written in the default 4x4 grid. Shrinking to 3 rows drops it, so the row
        // restored by mi_newrow is empty.
        panel().model().setText(3, 3, QStringLiteral("x"));
        child<QLineEdit>("edt_tablerowcount")->setText(QStringLiteral("3"));
        m_win->act("mi_newrow")->trigger();
        QCOMPARE(panel().model().rows(), 4);
        QCOMPARE(panel().model().text(3, 3), QString());
        // The column count goes from 4 to 5.
        m_win->act("mi_newcol")->trigger();
        QCOMPARE(panel().model().cols(), 5);
        // mi_selectcol selects the current column over all 4 rows, and mi_selecttable selects 4 ×
        // 5 = 20 indexes.
        m_win->act("mi_selectcol")->trigger();
        QCOMPARE(panel().grid()->selectionModel()->selectedIndexes().size(), 4);
        m_win->act("mi_selecttable")->trigger();
        QCOMPARE(panel().grid()->selectionModel()->selectedIndexes().size(), 20);
    }

    // Copying, cutting, pasting and clearing cells through the panel's cell clipboard.
    void cellClipboard()
    {
        newDoc();
        openPanel();
        TableModel &m = panel().model();
        m.setText(0, 0, QStringLiteral("forrás"));
        m.setFormat(0, 0, QStringLiteral(" Width=\"5\""));
        m.setText(0, 1, QStringLiteral("más"));
        // A new window starts with nothing on the cell clipboard.
        QVERIFY(panel().clipboardEmpty());
        panel().setCurrentCell(0, 0);
        panel().selectRange(0, 0, 0, 1);
        // The selection spans (0,0) to (0,1), but only the current cell (0,0) is copied, text and
        // format together.
        panel().copyCell(TablePanel::BothParts); // only the current cell
        panel().setCurrentCell(2, 0);
        // Pasting one copied cell into the 2x2 range from (2,0) to (3,1) fills all four cells. The
        // cell editor shows the pasted text because the current cell (2,0) lies in the range.
        panel().selectRange(2, 0, 3, 1);
        panel().pasteCells();
        for (int r : {2, 3})
            for (int c : {0, 1}) {
                QCOMPARE(m.text(r, c), QStringLiteral("forrás"));
                QCOMPARE(m.format(r, c), QStringLiteral(" Width=\"5\""));
            }
        QCOMPARE(panel().cellEditor()->text(), QStringLiteral("forrás"));
        panel().setCurrentCell(0, 1);
        // With TextPart and true, the source cell's text is also emptied, as the next check shows.
        // The clipboard then holds text only, so pasting into (1,1) sets "más" and leaves its
        // format empty.
        panel().copyCell(TablePanel::TextPart, true);
        QCOMPARE(m.text(0, 1), QString());
        panel().setCurrentCell(1, 1);
        panel().pasteCells();
        QCOMPARE(m.text(1, 1), QStringLiteral("más"));
        QCOMPARE(m.format(1, 1), QString());
        // FormatPart clears only the formats of column 0, rows 2 and 3; their text stays, and
        // column 1 keeps its Width.
        panel().selectRange(2, 0, 3, 0);
        panel().clearCells(TablePanel::FormatPart);
        QCOMPARE(m.format(2, 0), QString());
        QCOMPARE(m.text(2, 0), QStringLiteral("forrás"));
        QCOMPARE(m.format(2, 1), QStringLiteral(" Width=\"5\""));
    }

    // Alt+arrow moves between cells, loads the new cell into the editor, and is not counted as an
    // edit.
    void movingBetweenCells()
    {
        newDoc();
        openPanel();
        panel().model().setText(0, 0, QStringLiteral("első"));
        panel().model().setText(0, 1, QStringLiteral("második"));
        panel().setCurrentCell(0, 0);
        // The editor is given the cell's own text and the flag is then cleared, so the final check
        // covers only the moves.
        panel().cellEditor()->setText(QStringLiteral("első"));
        panel().setModified(false);
        // At column 0, Alt+Left does not move, and the editor text stays the same.
        QTest::keyClick(panel().cellEditor(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(panel().currentCol(), 0);
        QCOMPARE(panel().cellEditor()->text(), QStringLiteral("első"));
        QTest::keyClick(panel().cellEditor(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(panel().currentCol(), 1);
        QCOMPARE(panel().cellEditor()->text(), QStringLiteral("második"));
        // Row 0, column 1 is shown as "2:1": the column comes first and both numbers count from
        // one.
        QCOMPARE(panel().findChild<QLabel *>(QStringLiteral("label_cellpoz"))->text(), QStringLiteral("2:1"));
        // Loading a cell is not an edit.
        QVERIFY(!panel().isModified());
        QCOMPARE(panel().model().text(0, 0), QStringLiteral("első"));
    }

    // Ctrl+Shift+Enter writes the table as markup at the document's cursor and closes the panel.
    void insertingTheTable()
    {
        DocEditor *ed = newDoc();
        ed->setText(QStringLiteral("<p>"));
        ed->setCursorPosition(0, 3);
        openPanel();
        child<QLineEdit>("edt_tablerowcount")->setText(QStringLiteral("2"));
        child<QLineEdit>("edt_tablecolcount")->setText(QStringLiteral("2"));
        panel().model().setText(0, 0, QStringLiteral("a"));
        // A CRLF inside a cell is written as <BR>, and the empty column 1 cells become &nbsp;.
        panel().model().setText(1, 0, QStringLiteral("b\r\nc"));
        // Ctrl+Shift+Enter in the cell editor is the insert button.
        QTest::keyClick(panel().cellEditor(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!panel().isVisible());
        // The expected line ends follow the editor's EOL mode, so the check holds for Windows and
        // Unix line ends.
        const QString eol = ed->eolMode() == QsciScintilla::EolWindows ? QStringLiteral("\r\n") : QStringLiteral("\n");
        // The empty last item makes the join end with a line end after </Table>.
        const QString expected = QStringList{QStringLiteral("<p>"),
                                             QStringLiteral("<Table Width=\"100%\" CellPadding=\"0\" CellSpacing=\"0\">"),
                                             QStringLiteral("<tr><td>a</td><td>&nbsp;</td></tr>"),
                                             QStringLiteral("<tr><td>b<BR>c</td><td>&nbsp;</td></tr>"),
                                             QStringLiteral("</Table>"), QString()}
                                     .join(eol);
        QCOMPARE(ed->text(), expected);
    }

    // The "Egyéb" page: a header row, a caption, colours typed with "#";
    // the table is as high as its rows, and what is typed is written escaped.
    void headerRowCaptionAndHashColours()
    {
        // The table goes into an empty document, so the empty first item makes the output begin
        // with a line end.
        DocEditor *ed = newDoc();
        ed->setText(QString());
        openPanel();
        child<QLineEdit>("edt_tablerowcount")->setText(QStringLiteral("2"));
        child<QLineEdit>("edt_tablecolcount")->setText(QStringLiteral("1"));
        panel().model().setText(0, 0, QStringLiteral("Név"));
        panel().model().setText(1, 0, QStringLiteral("Anna"));
        // The horizontal size field starts empty.
        QVERIFY(child<QLineEdit>("edit_tablehorizontalsize")->text().isEmpty());
        auto *header = child<QCheckBox>("check_tableheader");
        auto *caption = child<QLineEdit>("edit_tablecaption");
        auto *border = child<QLineEdit>("edit_bordercolor");
        QVERIFY(header && caption && border);
        QVERIFY(!header->isChecked());
        QCOMPARE(header->accessibleName(), QStringLiteral("Az első sor fejlécsor"));
        QCOMPARE(caption->accessibleName(), QStringLiteral("Táblázatfelirat"));
        auto *pages = panel().findChild<QTabWidget *>();
        QVERIFY(pages);
        // The page is found by its tab text, not by index. The header box becomes visible only
        // once that page is current, hence the wait before the click.
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == QStringLiteral("Egyéb"))
                pages->setCurrentIndex(i);
        QVERIFY(waitUntil([&] { return header->isVisible(); }, 5000));
        header->click();
        QVERIFY(header->isChecked());
        // The caption is written with & escaped to &amp;, while the quotes stay as typed.
        QTest::keyClicks(caption, QStringLiteral("Tagok & \"vendegek\""));
        // Unlike the cell colour field, the border colour keeps the typed '#' and is upper-cased.
        // The value is written as BorderColor right after Width.
        QTest::keyClicks(border, QStringLiteral("#00ff00"));
        QCOMPARE(border->text(), QStringLiteral("#00FF00"));
        // With the header box ticked, the first row's cells are written as TH, and the caption
        // line comes before the rows.
        QTest::keyClick(panel().cellEditor(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!panel().isVisible());
        const QString eol = ed->eolMode() == QsciScintilla::EolWindows ? QStringLiteral("\r\n") : QStringLiteral("\n");
        const QString expected =
            QStringList{QString(),
                        QStringLiteral("<Table Width=\"100%\" BorderColor=\"#00FF00\" CellPadding=\"0\" CellSpacing=\"0\">"),
                        QStringLiteral("<Caption>Tagok &amp; \"vendegek\"</Caption>"),
                        QStringLiteral("<tr><TH>Név</TH></tr>"), QStringLiteral("<tr><td>Anna</td></tr>"),
                        QStringLiteral("</Table>"), QString()}
                .join(eol);
        QCOMPARE(ed->text(), expected);
    }

    // An invalid value stops the insertion: one message is shown, nothing is written, and the
    // panel stays open.
    void failedCheckInsertsNothing()
    {
        DocEditor *ed = newDoc();
        const QString skeleton = ed->text();
        openPanel();
        // Both fields are invalid, yet only one message appears, and it is about the row count.
        child<QLineEdit>("edt_tablerowcount")->setText(QStringLiteral("0"));
        child<QLineEdit>("edit_grossness")->setText(QStringLiteral("abc"));
        // Records each message-box request made while it exists, so it is created before the
        // click.
        BoxAnswerer boxes;
        child<QPushButton>("button_insert1")->click();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("A megadott sor szám értéke érvénytelen! Kérem javítani!"));
        QCOMPARE(ed->text(), skeleton);
        QVERIFY(panel().isVisible());
    }

    // A new table requested while the current one is modified asks first: Cancel keeps the table,
    // No drops it.
    void newTableAsksAboutTheModifiedOne()
    {
        newDoc();
        openPanel();
        panel().cellEditor()->setText(QStringLiteral("munka"));
        QVERIFY(panel().isModified());
        BoxAnswerer boxes;
        // Cancel leaves the typed text in cell (0,0).
        boxes.push(MsgBox::Cancel);
        m_win->act("mi_newtable")->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text,
                 QStringLiteral("Új táblázat készítése előtt mented az aktuális táblázat állapotát?"));
        QCOMPARE(panel().model().text(0, 0), QStringLiteral("munka"));
        boxes.push(MsgBox::No);
        // The row field is set to 7, yet the new table has 4 rows and equals
        // TableSettings::newTable(), so a new table does not take its size from this field.
        child<QLineEdit>("edt_tablerowcount")->setText(QStringLiteral("7"));
        m_win->act("mi_newtable")->trigger();
        QCOMPARE(panel().model().text(0, 0), QString());
        QCOMPARE(panel().model().rows(), 4);
        QCOMPARE(panel().settings(), TableSettings::newTable());
        // The new table starts unmodified.
        QVERIFY(!panel().isModified());
    }

    // Saves a table to a .tbl file and opens it again with text, formats and settings intact.
    void saveAndOpenTableFile()
    {
        newDoc();
        openPanel();
        // Saved, the CRLF becomes <BR> followed by a CRLF line end, and the text is written as
        // UTF-8.
        panel().model().setText(0, 0, QStringLiteral("két\r\nsor"));
        panel().model().setFormat(1, 2, QStringLiteral(" BgColor=\"#AABBCC\""));
        // A value of 2 here is saved as Border="2" and comes back as settings().border.
        child<QLineEdit>("edit_grossness")->setText(QStringLiteral("2"));
        const QString path = m_dir->file(QStringLiteral("Projects/tabla"));
        int asked = 0;
        // The stub counts the dialogs. Saving is given a path without an extension and filter 1,
        // and the saved name gets .tbl added.
        setFileChooser([&](const FileChooserRequest &r) -> std::optional<FileChoice> {
            ++asked;
            if (r.save) {
                // Only what is written is offered.
                [&] { QCOMPARE(r.filters.size(), 2); }();
                return FileChoice{{path}, 1};
            }
            return FileChoice{{path + QStringLiteral(".tbl")}, 1};
        });
        m_win->act("mi_tablesave")->trigger();
        // The table had no file name, so saving asked exactly once.
        QCOMPARE(asked, 1);
        QCOMPARE(panel().tableFileName(), path + QStringLiteral(".tbl"));
        QVERIFY(!panel().isModified());
        const QByteArray bytes = readFile(path + QStringLiteral(".tbl"));
        QVERIFY(bytes.contains("Border=\"2\""));
        QVERIFY(bytes.contains("k\xc3\xa9t<BR>sor\r\n"));

        // No question comes up here, because saving cleared the modified flag.
        m_win->act("mi_newtable")->trigger();
        QCOMPARE(panel().model().text(0, 0), QString());
        // Opening restores the CRLF text, the format of (1,2) and the border, loads cell (0,0)
        // into the editor and leaves the flag clear.
        m_win->act("mi_tableopen")->trigger();
        QCOMPARE(panel().model().text(0, 0), QStringLiteral("két\r\nsor"));
        QCOMPARE(panel().model().format(1, 2), QStringLiteral(" BgColor=\"#AABBCC\""));
        QCOMPARE(panel().settings().border, QStringLiteral("2"));
        QCOMPARE(panel().cellEditor()->text(), QStringLiteral("két\r\nsor"));
        QVERIFY(!panel().isModified());
        // Cleared so that later code does not call a lambda that refers to this test's locals.
        setFileChooser({});
    }

    // Rows: the answer given, whether the table has a file name, whether the window closes, and
    // whether the file is written.
    void exitAsksAboutTheModifiedTable_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("mégse marad") << int(MsgBox::Cancel) << false << false << false;
        QTest::newRow("nem: eldobja") << int(MsgBox::No) << false << true << false;
        // Yes is paired only with a named table, so saving goes to a known path that the existence
        // check can read.
        QTest::newRow("igen: menti") << int(MsgBox::Yes) << true << true << true;
        QTest::newRow("mégse névvel") << int(MsgBox::Cancel) << true << false << false;
    }
    void exitAsksAboutTheModifiedTable()
    {
        QFETCH(int, answer);
        QFETCH(bool, named);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        newDoc();
        openPanel();
        const QString path = m_dir->file(QStringLiteral("Projects/kilepes.tbl"));
        // With a name, the path is built into the question through %1.
        if (named)
            panel().setTableFileName(path);
        panel().cellEditor()->setText(QStringLiteral("el nem mentett"));
        QVERIFY(panel().isModified());
        BoxAnswerer boxes;
        boxes.push(MsgBox::Button(answer));
        // close() returns whether the window really closed.
        QCOMPARE(m_win->close(), closes);
        // The table's question comes first (the documents' follow it).
        QVERIFY(boxes.requests.size() >= 1);
        // When the window is kept, the table's question is the only one asked.
        if (!closes)
            QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text,
                 named ? QStringLiteral("A Táblázatszerkesztőben lévő táblázat (%1) megváltozott. Kilépés előtt mented "
                                        "a módosításait?").arg(path)
                       : QStringLiteral("A Táblázatszerkesztőben lévő táblázat megváltozott. Kilépés előtt mented a "
                                        "módosításait?"));
        // The file exists only in the Yes row, and it then holds the unsaved text.
        QCOMPARE(QFileInfo::exists(path), saved);
        if (saved)
            QVERIFY(readFile(path).contains("el nem mentett"));
        if (!closes) {
            // Kept: the window and the table's text are still there.
            QVERIFY(m_win->isVisible());
            QCOMPARE(panel().model().text(0, 0), QStringLiteral("el nem mentett"));
            QVERIFY(panel().isModified());
            // Cleared so that the table left open is no longer modified when cleanup stops the
            // window.
            panel().setModified(false);
        }
    }

    void spreadsheetExport_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter"); // 1 the table file, 2 the spreadsheet
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("spreadsheet");
        // Without an extension, the filter decides: 2 adds .xls and writes a spreadsheet, 1 adds
        // .tbl and writes a table file.
        QTest::newRow("no extension, spreadsheet type") << "export" << 2 << "export.xls" << true;
        QTest::newRow("no extension, table type") << "export" << 1 << "export.tbl" << false;
        // The extension typed names the format, whichever type is chosen.
        QTest::newRow(".xls typed, table type") << "export.xls" << 1 << "export.xls" << true;
        // The extension is matched without regard to case, and the typed case is kept in the name.
        QTest::newRow(".XLS typed, table type") << "export.XLS" << 1 << "export.XLS" << true;
        QTest::newRow(".tbl typed, spreadsheet type") << "export.tbl" << 2 << "export.tbl" << false;
        // Another extension is kept and the type decides.
        QTest::newRow(".txt typed, table type") << "export.txt" << 1 << "export.txt" << false;
        QTest::newRow(".txt typed, spreadsheet type") << "export.txt" << 2 << "export.txt" << true;
    }

    // Save As writes a table file or a spreadsheet, depending on the typed extension and the
    // chosen filter.
    void spreadsheetExport()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(bool, spreadsheet);
        newDoc();
        openPanel();
        child<QLineEdit>("edt_tablerowcount")->setText(QStringLiteral("3"));
        child<QLineEdit>("edt_tablecolcount")->setText(QStringLiteral("2"));
        panel().setCurrentCell(0, 0);
        panel().selectRange(0, 0, 0, 0);
        // Cell (0,0) is the only cell selected, so the typed text goes into it alone.
        panel().cellEditor()->setText(QStringLiteral("Győr"));
        // This value must read back as a cell of kind "number".
        panel().model().setText(2, 1, QStringLiteral("1848"));
        // Each data row gets its own folder named after its tag, so the file list below sees only
        // that row's file.
        const QString folder = m_dir->file(QStringLiteral("Projects/export_%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QLatin1Char('/') + typed;
        setFileChooser(
            [&](const FileChooserRequest &) { return std::optional<FileChoice>(FileChoice{{path}, filter}); });
        // Noted before Save As, so the test can show that a spreadsheet export leaves the table's
        // file name as it was.
        const QString tableFile = panel().tableFileName();
        m_win->act("mi_tablesaveas")->trigger();
        setFileChooser({});
        // Exactly one file is written, under the expected name.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{written});
        const QString file = folder + QLatin1Char('/') + written;
        const QByteArray bytes = readFile(file);
        if (!spreadsheet) {
            // A table file starts with the first of TableFile::commentLines() and becomes the
            // panel's table file.
            QVERIFY(bytes.startsWith(TableFile::commentLines().first().toUtf8()));
            QCOMPARE(panel().tableFileName(), file);
            return;
        }
        // The bytes must equal SpreadsheetFile::bytes() for the model, and the file is then read
        // back on its own as 3 × 2 cells.
        QCOMPARE(bytes, SpreadsheetFile::bytes(panel().model()));
        // A spreadsheet is not the table's file.
        QCOMPARE(panel().tableFileName(), tableFile);
        const SpreadsheetRead read = readSpreadsheet(file);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.rows(), 3);
        QCOMPARE(read.cols(), 2);
        QCOMPARE(read.cells[0][0].text, QStringLiteral("Győr"));
        QCOMPARE(read.cells[2][1].kind, QStringLiteral("number"));
        QCOMPARE(read.cells[2][1].text, QStringLiteral("1848"));
    }

    // Writing a table file over a file already open as a document is refused, and the file stays
    // as it was.
    void savingOverAnOpenDocumentIsRefused()
    {
        const QString path = m_dir->file(QStringLiteral("Projects/nyitott.tbl"));
        QVERIFY(writeFile(path, "regi"));
        // The file is opened as a document, and a new document is then made active before the
        // panel is used.
        docs().UjBetolt(path);
        newDoc();
        openPanel();
        BoxAnswerer boxes;
        boxes.push(MsgBox::No);
        // writeTableFile is called directly. With the box answered No, it returns false.
        QVERIFY(!panel().writeTableFile(path));
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(
            QStringLiteral("A választott állománynévvel már be van töltve egy fájl a programba.")));
        QCOMPARE(readFile(path), QByteArray("regi"));
    }

    // Importing tables from a .docx file, choosing which table through an input box.
    void importFromADocument()
    {
        newDoc();
        openPanel();
        const QString path = m_dir->file(QStringLiteral("Projects/ket tabla.docx"));
        QVERIFY(writeDocx(path, twoTablesBody()));
        BoxAnswerer boxes;
        // Answers the input box with "1", the first of the document's two tables.
        boxes.push(MsgBox::Ok, QStringLiteral("1"));
        setFileChooser([&](const FileChooserRequest &r) {
            // The void lambda lets QVERIFY run inside a chooser that returns a value. The choice
            // names filter 2, and the second entry, at(1), must offer *.docx.
            [&] { QVERIFY(r.filters.at(1).contains(QStringLiteral("*.docx"))); }();
            return std::optional<FileChoice>(FileChoice{{path}, 2});
        });
        m_win->act("mi_tableopen")->trigger();
        setFileChooser({});
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].isInput);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("Add meg, hogy a dokumentum hányadik táblázatát töltsük be (1-2):"));
        QCOMPARE(panel().model().rows(), 2);
        QCOMPARE(panel().model().cols(), 2);
        QCOMPARE(panel().model().text(0, 0), QStringLiteral("Név"));
        // A line break inside a Word cell arrives as CRLF, and "a <b> & c" is kept as literal
        // text.
        QCOMPARE(panel().model().text(1, 0), QStringLiteral("Árvíztűrő\r\ntükörfúrógép"));
        QCOMPARE(panel().model().text(1, 1), QStringLiteral("a <b> & c"));
        // The rows setting takes the imported count as the string "2".
        QCOMPARE(panel().settings().rows, QStringLiteral("2"));

        // The second table: its merged cells are named as unreadable and stay empty.
        boxes.push(MsgBox::Ok, QStringLiteral("2"));
        setFileChooser([&](const FileChooserRequest &) { return std::optional<FileChoice>(FileChoice{{path}, 2}); });
        m_win->act("mi_tableopen")->trigger();
        setFileChooser({});
        QCOMPARE(boxes.requests.size(), 3);
        QCOMPARE(boxes.requests[2].text,
                 QStringLiteral("A táblázat 4 cellája nem olvasható (egyesített cellák), ezek üresen maradtak."));
        // The second table gives a 3x3 grid in which the unreadable cells, such as (0,0), stay
        // empty.
        QCOMPARE(panel().model().rows(), 3);
        QCOMPARE(panel().model().cols(), 3);
        QCOMPARE(panel().model().text(0, 0), QString());
        QCOMPARE(panel().model().text(0, 2), QStringLiteral("x"));
        QCOMPARE(panel().model().text(2, 2), QStringLiteral("f"));
    }

    // The view mode and the selected page are stored, and they come back after the window
    // restarts.
    void layoutIsRemembered()
    {
        newDoc();
        openPanel();
        // One click switches to mini view and changes the button text from "Mini" to "Cella",
        // which is also the text expected after the restart.
        child<QPushButton>("button_tableviews")->click();
        QVERIFY(panel().miniView());
        panel().pages()->setCurrentIndex(TablePanel::PageAlign);
        restartWindow();
        QVERIFY(panel().miniView());
        QCOMPARE(panel().pages()->currentIndex(), int(TablePanel::PageAlign));
        QCOMPARE(child<QPushButton>("button_tableviews")->text(), QStringLiteral("Cella"));
    }

    // The document's line-break shortcut writes into the cell while the cell editor has focus.
    void lineBreakCommandGoesIntoTheCell()
    {
        DocEditor *ed = newDoc();
        const QString skeleton = ed->text();
        openPanel();
        // The shortcut reaches the cell only while the editor has focus, so this waits for focus
        // first.
        QVERIFY(waitUntil([&] { return QApplication::focusWidget() == panel().cellEditor(); }, 5000));
        // The document's own line-break command (Ctrl+Enter) writes into the cell.
        QTest::keyClick(panel().cellEditor(), Qt::Key_Return, Qt::ControlModifier);
        // startsWith is used because the cell may hold more after the <BR>; the document stays as
        // it was.
        QVERIFY(panel().model().text(0, 0).startsWith(QStringLiteral("<BR>")));
        QCOMPARE(ed->text(), skeleton);
    }

    // With no converter found, importing an old .doc file fails with a message and leaves the
    // table alone.
    void oldDocumentWithoutConverter()
    {
        newDoc();
        openPanel();
        const QString path = m_dir->file(QStringLiteral("Projects/regi.doc"));
        QVERIFY(writeFile(path, "\xd0\xcf\x11\xe0"));
        panel().model().setText(0, 0, QStringLiteral("marad"));
        panel().setModified(false);
        // No converter on the search path.
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", m_dir->file(QStringLiteral("nincs")).toLocal8Bit());
        BoxAnswerer boxes;
        const bool imported = panel().importWordTable(path);
        qputenv("PATH", oldPath);
        QVERIFY(!imported);
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text,
                 QStringLiteral("Ehhez a művelethez szükség van arra, hogy a számítógépeden telepítve legyen a Microsoft "
                                "Word program, mivel az importáláshoz a program használja azt.\r\nAz importálás nem "
                                "lehetséges, mert nincs elérhető telepített Word alkalmazás."));
        // The failed import leaves cell (0,0) as it was.
        QCOMPARE(panel().model().text(0, 0), QStringLiteral("marad"));
    }

    // The view button cycles through "Mini", "Cella" and "Tábla"; the grid is hidden in mini view
    // and shown again after the next click.
    void viewsSwitch()
    {
        newDoc();
        openPanel();
        auto *view = child<QPushButton>("button_tableviews");
        QCOMPARE(view->text(), QStringLiteral("Mini"));
        view->click();
        QCOMPARE(view->text(), QStringLiteral("Cella"));
        QVERIFY(panel().miniView());
        QVERIFY(!panel().grid()->isVisible());
        view->click();
        QCOMPARE(view->text(), QStringLiteral("Tábla"));
        QVERIFY(panel().grid()->isVisible());
    }
};

// Builds the program's main, which runs each private slot in turn between init and cleanup.
QTEST_MAIN(TstTablePanel)
#include "tst_tablepanel.moc"
