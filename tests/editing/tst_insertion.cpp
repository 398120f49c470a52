// Putting markup into documents through the main window: Beszur, KodBeszur,
// the formatting commands, the attribute hand-over slot and the preview.
#include "core/doceditor.h"
#include "app/doctabwidget.h"
#include "core/docscintilla.h"
#include "app/mainwindow.h"
#include "core/messages.h"
#include "editing/editinghub.h"
#include "editing/insertion.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"

#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Every case runs after accented text and a line break, in all three line-end styles.
const QString kPrefix = QString::fromUtf8("Árvíztűrő\ntükör ");

// Attribute slot double: open decides whether it reports itself open, and fill records the text it
// gets, setting flag to 1.
class FakeSlot : public AttributeSlot
{
public:
    bool open = true;
    int flag = 0;
    QString text;
    bool isOpen() const override { return open; }
    void fill(const QString &a) override
    {
        flag = 1;
        text = a;
    }
};

// Preview double: loaded and edit answer the two queries. pasteHtml records the html and returns
// true only while pasteWorks, so the failure path can be tested.
class FakePreview : public PreviewPaste
{
public:
    bool loaded = true;
    bool edit = false;
    bool pasteWorks = true;
    QStringList pasted;
    bool hasIdleDocument() const override { return loaded; }
    bool editMode() const override { return edit; }
    bool pasteHtml(const QString &html) override
    {
        if (pasteWorks)
            pasted << html;
        return pasteWorks;
    }
    // The remaining overrides do nothing.
    bool editorHidden() const override { return false; }
    void putAway() override {}
    void switchOff() override {}
};

// Cell-editor target double around a QsciScintilla; shown drives isAvailable, which hides or shows
// the target.
class FakeCell : public InsertionTarget
{
public:
    explicit FakeCell(QsciScintilla *e) : ed(e) {}
    QsciScintilla *ed;
    bool shown = true;
    QsciScintilla *editor() const override { return ed; }
    bool isAvailable() const override { return shown; }
};

} // namespace

// Insertion tests through the main window's editing hub. Most cases load marked text into a fresh
// document and compare the marked bytes afterwards.
class TstInsertion : public MainWindowTest
{
    Q_OBJECT


    DocEditor *newDoc()
    {
        // An empty path opens a new unsaved document, which becomes the active editor.
        m_win->documents().UjBetolt(QString(), QLatin1Char('h'));
        return m_win->documents().active();
    }

private slots:
    void init()
    {
        startWindow();
    }
    void cleanup()
    {
        stopWindow();
    }

    void insertion_data()
    {
        // In before and after, "|" marks the caret and braces mark a selection.
        QTest::addColumn<bool>("general"); // KodBeszur instead of Beszur
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("back");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");

        QTest::newRow("bold, no selection") << false << "<b></b>" << 4 << "|x" << "<b>|</b>x";
        // With a selection, Beszur puts it after the first ">" and leaves the caret after the
        // whole insertion rather than at the back count.
        QTest::newRow("bold wraps the selection") << false << "<b></b>" << 4 << "{szó} x" << "<b>szó</b>| x";
        // A template with no closing part replaces the selection.
        QTest::newRow("BR replaces the selection") << false << "<BR>" << 0 << "{szó} x" << "<BR>| x";
        QTest::newRow("nbsp replaces the selection") << false << "&nbsp;" << 0 << "{szó} x" << "&nbsp;| x";
        // The split point is the first ">" in the text, even inside a quoted value, so the
        // selection lands inside Title.
        QTest::newRow("first > inside an attribute value")
            << false << "<A Title=\"a>b\"></a>" << 4 << "{szó}" << "<A Title=\"a>szób\"></a>|";
        QTest::newRow("selection with a line break keeps it")
            << false << "<b></b>" << 4 << "{a\nő}" << "<b>a\nő</b>|";
        // The template's CR LF counts two in back whatever the document's line ends: "\r\n</pre>"
        // is 8 characters, which puts the caret on the empty middle line.
        QTest::newRow("multi-line template, back count over a line break")
            << false << "<PRE>\r\n\r\n</pre>" << 8 << "|" << "<PRE>\n|\n</pre>";
        // The last 12 characters are "\n<LI>\r\n</UL>". The count therefore lands between CR and
        // LF, and the caret goes after the line break, at the start of the second line.
        QTest::newRow("multi-line template, caret after the first line")
            << false << "<UL>\r\n<LI>\r\n</UL>" << 12 << "x|" << "x<UL>\n|<LI>\n</UL>";
        // KodBeszur replaces the selection instead of wrapping it and leaves the caret at the end.
        QTest::newRow("KodBeszur replaces a selection, even a pair of tags")
            << true << "<b></b>" << 4 << "{szó}" << "<b></b>|";
        QTest::newRow("KodBeszur without a selection") << true << "<b></b>" << 4 << "|x" << "<b>|</b>x";
        QTest::newRow("KodBeszur removes blanks before the final >")
            << true << "<font color=\"red\"  >" << 0 << "|" << "<font color=\"red\">|";
        // "</td>\r\n</tr>" is 12 characters, so the caret lands inside the td pair.
        QTest::newRow("KodBeszur multi-line") << true << "<tr>\r\n<td></td>\r\n</tr>" << 12 << "|"
                                              << "<tr>\n<td>|</td>\n</tr>";
    }
    void insertion()
    {
        QFETCH(bool, general);
        QFETCH(QString, text);
        QFETCH(int, back);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // Each case runs with CR LF, LF and CR documents; the template's CR LF is turned into the
        // document's own line end.
        for (DocEol eol : {DocEol::CrLf, DocEol::Lf, DocEol::Cr}) {
            DocEditor *ed = newDoc();
            loadMarked(ed, kPrefix + before, eol);
            // Saved so the test can show that one undo restores the bytes exactly.
            const QByteArray original = ed->bytes();
            if (general)
                m_win->editing().KodBeszur(text, back);
            else
                m_win->editing().Beszur(text, back);
            QCOMPARE(markedBytes(ed), expectedBytes(kPrefix + after, eol));
            // One undo takes the whole insertion back.
            ed->undo();
            QCOMPARE(ed->bytes(), original);
        }
    }

    // With the keep flag, the pending attributes go in before the final ">" and the blank already
    // there stays, giving two spaces. Without the flag, the blanks are removed and the attributes
    // are dropped.
    void pendingAttributes_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("result");
        QTest::newRow("kept") << true << "<font color=\"red\"  size=\"2\">|";
        QTest::newRow("dropped without the keep-flag") << false << "<font color=\"red\">|";
    }
    void pendingAttributes()
    {
        QFETCH(bool, keep);
        QFETCH(QString, result);
        for (DocEol eol : {DocEol::CrLf, DocEol::Lf, DocEol::Cr}) {
            DocEditor *ed = newDoc();
            loadMarked(ed, kPrefix + "|", eol);
            m_win->editing().core().setPendingAttributes(QStringLiteral("size=\"2\""));
            m_win->editing().core().setKeepFlag(keep);
            m_win->editing().KodBeszur(QStringLiteral("<font color=\"red\" >"), 0);
            QCOMPARE(markedBytes(ed), expectedBytes(kPrefix + result, eol));
            // Either way the pending attributes are used up by one KodBeszur.
            QVERIFY(m_win->editing().core().pendingAttributes().isEmpty());
        }
    }

    // While the slot is open, KodBeszur passes only the attribute part, the text between the tag
    // name and ">", to fill. The document is left untouched.
    void findWindowSlotTakesTheAttributes()
    {
        DocEditor *ed = newDoc();
        loadMarked(ed, kPrefix + "|", DocEol::CrLf);
        const QByteArray original = ed->bytes();
        FakeSlot slot;
        m_win->editing().core().setAttributeSlot(&slot);
        m_win->editing().KodBeszur(QStringLiteral("<hr noshade>"), 0);
        QCOMPARE(slot.flag, 1);
        QCOMPARE(slot.text, QStringLiteral("noshade"));
        QCOMPARE(ed->bytes(), original);
        m_win->editing().KodBeszur(QStringLiteral("<font face=\"Arial\" size=\"2\">"), 0);
        QCOMPARE(slot.text, QStringLiteral("face=\"Arial\" size=\"2\""));
        // Closed: the document gets the text again.
        slot.open = false;
        m_win->editing().KodBeszur(QStringLiteral("<hr>"), 0);
        QCOMPARE(markedBytes(ed), expectedBytes(kPrefix + "<hr>|", DocEol::CrLf));
        m_win->editing().core().setAttributeSlot(nullptr);
    }

    // With a preview set, KodBeszur outside edit mode changes neither the preview nor the editor.
    // In edit mode both calls paste into the preview.
    void previewTakesThePaste()
    {
        DocEditor *ed = newDoc();
        loadMarked(ed, kPrefix + "|", DocEol::Lf);
        const QByteArray original = ed->bytes();
        FakePreview preview;
        m_win->editing().core().setPreview(&preview);
        // Records every message box, so the failed paste can be checked.
        BoxAnswerer boxes;
        // KodBeszur pastes only in edit mode; it never falls back to the hidden editor.
        m_win->editing().KodBeszur(QStringLiteral("<i></i>"), 4);
        QCOMPARE(preview.pasted.size(), 0);
        QCOMPARE(ed->bytes(), original);
        preview.edit = true;
        m_win->editing().Beszur(QStringLiteral("<b></b>"), 4);
        QCOMPARE(preview.pasted, QStringList{QStringLiteral("<b></b>")});
        m_win->editing().KodBeszur(QStringLiteral("<i></i>"), 4);
        QCOMPARE(preview.pasted.size(), 2);
        QVERIFY(boxes.requests.isEmpty());
        // A failed paste shows one box with mes(2) and does not fall back to the editor.
        preview.pasteWorks = false;
        m_win->editing().KodBeszur(QStringLiteral("<u></u>"), 4);
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, mes(2));
        QCOMPARE(ed->bytes(), original);
        // A page that only shows the document: Beszur goes to the editor.
        preview.edit = false;
        preview.pasteWorks = true;
        m_win->editing().Beszur(QStringLiteral("<b></b>"), 4);
        QCOMPARE(preview.pasted.size(), 2);
        QCOMPARE(markedBytes(ed), expectedBytes(kPrefix + "<b>|</b>", DocEol::Lf));
        m_win->editing().core().setPreview(nullptr);
    }

    // Without any tab both calls must return quietly; a read-only document must keep its bytes.
    void nothingGoesIntoAReadOnlyDocumentOrWithoutOne()
    {
        m_win->editing().Beszur(QStringLiteral("<b></b>"), 4); // no tab: nothing happens
        m_win->editing().KodBeszur(QStringLiteral("<b></b>"), 4);
        DocEditor *ed = newDoc();
        loadMarked(ed, kPrefix + "{x}", DocEol::CrLf);
        ed->setReadOnly(true);
        const QByteArray original = ed->bytes();
        m_win->editing().Beszur(QStringLiteral("<b></b>"), 4);
        m_win->editing().KodBeszur(QStringLiteral("<b></b>"), 4);
        QCOMPARE(ed->bytes(), original);
        // The cell editor as target while the table builder is absent: nothing either.
        ed->setReadOnly(false);
        // With CellTarget chosen but no cell target set, neither KodBeszur nor KodKijelol reaches
        // the document.
        m_win->editing().core().setTargetFlag(InsertionCore::CellTarget);
        m_win->editing().KodBeszur(QStringLiteral("<b></b>"), 4);
        m_win->editing().KodKijelol(0, 3);
        QCOMPARE(ed->bytes(), original);
        m_win->editing().core().setTargetFlag(InsertionCore::DocumentTarget);
    }

    void cellEditorAsTarget()
    {
        DocEditor *doc = newDoc();
        loadMarked(doc, "doc|", DocEol::Lf);
        const QByteArray docText = doc->bytes();
        QsciScintilla cell;
        putIntoEditor(&cell, QByteArray("cella"), DocEol::CrLf);
        cell.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        FakeCell target(&cell);
        m_win->editing().core().setCellTarget(&target);
        // attach with true hooks the cell editor so that its focus events switch the insertion
        // target.
        m_win->editing().attach(&cell, true);
        // Focus on the cell editor makes it the target.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(&cell, &in);
        QCOMPARE(m_win->editing().core().targetFlag(), int(InsertionCore::CellTarget));
        // The text is 11 characters and back 7 puts the caret after "<td>", 4 characters in. After
        // "cella" that is position 9, and the CR LF stays as written because the cell uses CR LF.
        m_win->editing().KodBeszur(QStringLiteral("<td>\r\n</td>"), 7);
        QCOMPARE(cell.text(), QStringLiteral("cella<td>\r\n</td>"));
        QCOMPARE(cell.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 9L);
        QCOMPARE(doc->bytes(), docText);
        // KodKijelol selects by character index in the current target; the following Beszur then
        // wraps that selection.
        m_win->editing().KodKijelol(0, 5);
        QCOMPARE(m_win->editing().KijeloltKod(), QStringLiteral("cella"));
        m_win->editing().Beszur(QStringLiteral("<b></b>"), 4);
        QCOMPARE(cell.text(), QStringLiteral("<b>cella</b><td>\r\n</td>"));
        // The table builder hidden: the cell editor takes nothing.
        target.shown = false;
        // When the target is unavailable, the insertion is dropped rather than redirected to the
        // document.
        m_win->editing().KodBeszur(QStringLiteral("<hr>"), 0);
        QCOMPARE(cell.text(), QStringLiteral("<b>cella</b><td>\r\n</td>"));
        QCOMPARE(doc->bytes(), docText);
        // Back in the document editor.
        QApplication::sendEvent(doc, &in);
        QCOMPARE(m_win->editing().core().targetFlag(), int(InsertionCore::DocumentTarget));
        m_win->editing().KodBeszur(QStringLiteral("<hr>"), 0);
        QCOMPARE(doc->bytes(), QByteArray("doc<hr>"));
        m_win->editing().core().setCellTarget(nullptr);
    }

    // The active tab holds a page with no editor. KodBeszur then does nothing unless a remembered
    // tab is set; with tab 0 it switches there and inserts.
    void rememberedTabIsActivatedWhenTheActiveTabHasNoEditor()
    {
        DocEditor *ed = newDoc();
        loadMarked(ed, "|", DocEol::CrLf);
        m_win->documents().addPage(new DocPage, QStringLiteral("web"));
        QVERIFY(!m_win->documents().active());
        m_win->editing().KodBeszur(QStringLiteral("<hr>"), 0); // no remembered tab: nothing
        QCOMPARE(m_win->tabs()->currentIndex(), 1);
        m_win->editing().core().setRememberedTab(0);
        m_win->editing().KodBeszur(QStringLiteral("<hr>"), 0);
        QCOMPARE(m_win->tabs()->currentIndex(), 0);
        QCOMPARE(ed->bytes(), QByteArray("<hr>"));
        // -1 clears the remembered tab, so later cases start without one.
        m_win->editing().core().setRememberedTab(-1);
    }

    // A 16-bit count would keep 70004 − 65536 = 4468 and leave the caret at 70007 − 4468 = 65539
    // instead of 3, right after "<p>".
    void backCountIsNotCutTo16Bits()
    {
        DocEditor *ed = newDoc();
        loadMarked(ed, "|", DocEol::Lf);
        const QString text = QStringLiteral("<p>") + QString(70000, QLatin1Char('x')) + QStringLiteral("</p>");
        m_win->editing().KodBeszur(text, 70004);
        QCOMPARE(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 3L);
    }

    void selectAndReadByCharacterIndex()
    {
        for (DocEol eol : {DocEol::CrLf, DocEol::Lf, DocEol::Cr}) {
            DocEditor *ed = newDoc();
            loadMarked(ed, "ár\nvíz|", eol);
            const int lineBreak = eol == DocEol::CrLf ? 2 : 1;
            // The arguments are a start and a length in characters: á is one character, and a CR
            // LF break counts two. So length 2 + lineBreak covers "r", the line end and "v".
            m_win->editing().KodKijelol(1, 2 + lineBreak);
            QCOMPARE(m_win->editing().KijeloltKod(), QString::fromUtf8("r") + QString::fromLatin1(eolBytes(eol)) + "v");
        }
    }

    // zaro tells word characters from separators: letters, accented letters, digits, "#" and "&"
    // are word characters.
    void zaro_data()
    {
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("word");
        QTest::newRow("letter") << QChar('b') << false << true;
        QTest::newRow("accented") << QChar(u'ő') << false << true;
        QTest::newRow("digit") << QChar('5') << false << true;
        QTest::newRow("hash") << QChar('#') << false << true;
        QTest::newRow("ampersand") << QChar('&') << false << true;
        // The row names use the character code because several separators are control characters.
        for (char c : QByteArray("\"'()-<=>[]{},./:;?\\\t\r\n"))
            QTest::newRow(qPrintable(QStringLiteral("separator %1").arg(int(c)))) << QChar(c) << false << false;
        QTest::newRow("blank") << QChar(' ') << false << false;
        // The blank is in the library's separator set, so the flag cannot make it a word character.
        QTest::newRow("blank with flag") << QChar(' ') << true << false;
    }
    void zaro()
    {
        QFETCH(QChar, c);
        QFETCH(bool, blank);
        QFETCH(bool, word);
        QCOMPARE(InsertionCore::zaro(c, blank), word);
    }

    // Each action inserts its tag pair with the caret between the tags, or after a single tag.
    void formattingCommands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("result");
        QTest::newRow("bold") << "mi_bold" << "<b>|</b>";
        QTest::newRow("italic") << "mi_italic" << "<i>|</i>";
        QTest::newRow("underline") << "mi_underline" << "<u>|</u>";
        QTest::newRow("strike") << "mi_strike" << "<s>|</s>";
        QTest::newRow("sub") << "mi_sub" << "<Sub>|</Sub>";
        QTest::newRow("sup") << "mi_sup" << "<SuP>|</SuP>";
        QTest::newRow("big") << "mi_big" << "<BIG>|</BIG>";
        QTest::newRow("small") << "mi_small" << "<Small>|</Small>";
        QTest::newRow("br") << "mi_br" << "<BR>|";
        QTest::newRow("nbsp") << "mi_nbsp" << "&nbsp;|";
        QTest::newRow("left") << "mi_alignleft" << "<P Align=\"Left\">|</P>";
        QTest::newRow("center") << "mi_aligncenter" << "<Center>|</Center>";
        QTest::newRow("center paragraph") << "mi_aligncenterbr" << "<P Align=\"Center\">|</P>";
        QTest::newRow("right") << "mi_alignright" << "<P Align=\"Right\">|</P>";
        // The heading button starts as H1.
        QTest::newRow("heading") << "aCimsor" << "<H1>|</H1>";
        QTest::newRow("heading 4 then the button") << "aH4" << "<H4>|</H4>";
        QTest::newRow("bigger font") << "aFNagyobb" << "<Font Size=\"+1\">|</Font>";
        QTest::newRow("bigger font +3") << "aNF3" << "<Font Size=\"+3\">|</Font>";
        QTest::newRow("smaller font -6") << "aKF6" << "<Font Size=\"-6\">|</Font>";
    }
    void formattingCommands()
    {
        QFETCH(QString, action);
        QFETCH(QString, result);
        DocEditor *ed = newDoc();
        loadMarked(ed, kPrefix + "|", DocEol::CrLf);
        QAction *a = m_win->act(action);
        QVERIFY(a);
        QVERIFY(a->isEnabled());
        a->trigger();
        QCOMPARE(markedBytes(ed), expectedBytes(kPrefix + result, DocEol::CrLf));
    }

    // Choosing H3 or -2 from a submenu makes the heading and step buttons repeat that choice. Each
    // insertion leaves the caret inside, so the Font pair nests in the H3 pair.
    void headingAndStepButtonsRepeatTheLastChoice()
    {
        DocEditor *ed = newDoc();
        loadMarked(ed, "|", DocEol::Lf);
        m_win->act("aH3")->trigger();
        QCOMPARE(m_win->act("aCimsor")->text(), QStringLiteral("H3"));
        m_win->act("aKF2")->trigger();
        QCOMPARE(m_win->act("aFKisebb")->text(), QStringLiteral("-2"));
        // Reloading clears the text of the earlier triggers before the buttons are tried.
        loadMarked(ed, "|", DocEol::Lf);
        m_win->act("aCimsor")->trigger();
        m_win->act("aFKisebb")->trigger();
        QCOMPARE(markedBytes(ed), QByteArray("<H3><Font Size=\"-2\">|</Font></H3>"));
    }

    void shortcutsAndLevels()
    {
        const QList<QPair<const char *, const char *>> keys = {
            {"mi_bold", "Ctrl+Shift+F"},       {"mi_italic", "Ctrl+Shift+D"},     {"mi_underline", "Ctrl+Shift+A"},
            {"mi_strike", "Ctrl+Shift+S"},     {"mi_br", "Ctrl+Return"},          {"mi_nbsp", "Ctrl+Space"},
            {"mi_alignleft", "Ctrl+Shift+Down"}, {"mi_aligncenter", "Ctrl+Shift+Ins"},
            {"mi_aligncenterbr", "Ctrl+Shift+Del"}, {"mi_alignright", "Ctrl+Shift+PgDown"}};
        for (const auto &k : keys)
            QCOMPARE(m_win->act(k.first)->shortcut(), QKeySequence(QString::fromLatin1(k.second)));
        QCOMPARE(m_win->act("mi_bold")->text(), QString::fromUtf8("Félkövér"));
        // The heading and font-size step submenus hold their six entries.
        for (const char *menu : {"mnuHeading", "mnuFontBigger", "mnuFontSmaller"}) {
            auto *m = m_win->findChild<QMenu *>(QString::fromLatin1(menu));
            QVERIFY2(m, menu);
            QCOMPARE(m->actions().size(), 6);
        }
        QCOMPARE(m_win->findChild<QMenu *>("mnuHeading")->actions().value(5)->text(), QStringLiteral("Heading 6"));
        QVERIFY(m_win->findChild<QMenu *>("mnuFormat")->actions().contains(m_win->act("aCimsor")));
        // Formatting actions stay disabled until an HTML document is open.
        QVERIFY(!m_win->act("mi_bold")->isEnabled()); // no HTML document yet
        newDoc();
        QVERIFY(m_win->act("mi_bold")->isEnabled());
    }
};

// QTEST_MAIN, because the main window and the focus events need a GUI application.
QTEST_MAIN(TstInsertion)
#include "tst_insertion.moc"
