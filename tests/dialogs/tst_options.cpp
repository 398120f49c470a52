// The options dialog: the rules of saving, the test-program list, the
// recent-files editor and the colours page as plain functions, and the real
// panel on a main window: what "Mentés" stores and refuses, the defaults of
// one page, the "Open with" entry and the colours kept or restored.
#include "dialogs/host/dialoghost.h"
#include "dialogs/options/optionslogic.h"
#include "dialogs/options/optionspanel.h"
#include "core/doceditor.h"
#include "core/editordisplay.h"
#include "core/highlight/colourscheme.h"
#include "core/names.h"
#include "core/settings.h"
#include "editing/completionpopup.h"
#include "platform/desktopentry.h"
#include "tests/support/mainwindowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Each test function runs between init and cleanup, so a main window is started and stopped even
// for the plain-function tests that never touch it. The panel tests reach the options dialog only
// through withOptions.
class TstOptions : public MainWindowTest
{
    Q_OBJECT

    std::function<void(OptionsPanel &)> m_user;

    // Opens the options dialog; `user` works on the panel while it shows.
    void withOptions(std::function<void(OptionsPanel &)> user)
    {
        // The dialog runs through the modal runner set in init, which calls m_user on the visible
        // panel. The callback is kept in the member so that runner can reach it, and it is cleared
        // afterwards so a later open of the dialog does nothing to the panel.
        m_user = std::move(user);
        // Triggering the menu action is what brings the dialog host to TfBeker::modalRunner, where
        // the stored callback runs.
        m_win->act(QStringLiteral("mi_options"))->trigger();
        m_user = {};
    }
    // Looks a control up by its object name. When no child has that name it logs the name and
    // returns null, so a renamed widget shows in the test log.
    template <typename T>
    static T *control(OptionsPanel &p, const char *name)
    {
        T *c = p.findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qWarning("no control %s", name);
        return c;
    }

private slots:
    // ------------------------------------------------------------ plain rules
    void saveChecks_data()
    {
        // The fields are kept as the strings typed into the dialog. The expected kind is an int so
        // the SaveCheck enum can sit in a plain data column.
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("recent");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        // Common prefix of every Information message. The field's label follows, with the rejected
        // text in quotes for every field except the digit count.
        const QString field = QStringLiteral("A következő mezőnek mindenféleképp érvényes értéket kell adnod:\r\n");
        const QString badTemp = QStringLiteral("A megadott átmeneti-állománynév érvénytelen.\r\n\r\nKérem javítani!");
        // Only an all-valid set gives Ok, and then the message is empty.
        QTest::newRow("all valid") << "5000" << "15" << "3" << "tmp.html" << int(SaveCheck::Ok) << "";
        QTest::newRow("undo not a number") << "sok" << "15" << "3" << "tmp.html" << int(SaveCheck::Information)
                                           << field + "\"sok\" darab visszavonási lehetőség";
        QTest::newRow("undo negative") << "-5" << "15" << "3" << "tmp.html" << int(SaveCheck::Information)
                                       << field + "\"-5\" darab visszavonási lehetőség";
        QTest::newRow("recent count empty") << "10" << "" << "3" << "tmp.html" << int(SaveCheck::Information)
                                            << field + "\"\" db állomány-hivatkozást tároljunk el maximálisan";
        QTest::newRow("digits") << "10" << "4" << "3x" << "tmp.html" << int(SaveCheck::Information)
                                << field + "Számjegyek száma";
        // The temporary name must be a bare file name: a folder part, a "..", only dots or an
        // empty name are all refused with Error, not Information.
        QTest::newRow("temp name with a folder") << "10" << "4" << "3" << "sub/tmp.html" << int(SaveCheck::Error)
                                                 << badTemp;
        QTest::newRow("temp name going up") << "10" << "4" << "3" << "../tmp.html" << int(SaveCheck::Error) << badTemp;
        QTest::newRow("temp name dots") << "10" << "4" << "3" << ".." << int(SaveCheck::Error) << badTemp;
        QTest::newRow("temp name empty") << "10" << "4" << "3" << "" << int(SaveCheck::Error) << badTemp;
        // Two fields are bad here: undo "x" alone would give Information. The Error for the
        // temporary name comes out instead, so the name is checked first.
        QTest::newRow("temp name checked first") << "x" << "4" << "3" << "/etc/passwd" << int(SaveCheck::Error)
                                                 << badTemp;
    }
    // Each field goes into SaveFields as typed, and checkSave's kind and exact message are
    // compared.
    void saveChecks()
    {
        QFETCH(QString, undo);
        QFETCH(QString, recent);
        QFETCH(QString, digits);
        QFETCH(QString, temp);
        QFETCH(int, kind);
        QFETCH(QString, message);
        SaveFields f;
        f.undoCount = undo;
        f.recentCount = recent;
        f.digitCount = digits;
        f.tempName = temp;
        const SaveCheck c = checkSave(f);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(c.message, message);
    }

    // A running browser search outweighs the bad undo count "x": the message is about the search,
    // not the field.
    void searchRunningStopsSaving()
    {
        SaveFields f;
        f.searchRunning = true;
        f.undoCount = QStringLiteral("x");
        const SaveCheck c = checkSave(f);
        QCOMPARE(c.kind, SaveCheck::Information);
        QVERIFY(c.message.startsWith(QStringLiteral("Böngészőprogramok keresése folyik")));
        // The search message has a second paragraph after a blank line, written with CRLF line
        // ends.
        QVERIFY(c.message.contains(QStringLiteral("gombra!\r\n\r\nA keresés")));
    }

    // TesterList keeps paths in order and refuses duplicates. Only the first five are reachable in
    // the program, which is why a note appears past five.
    void testerList()
    {
        TesterList list;
        // The first five additions are each added with no note.
        for (int i = 1; i <= 5; ++i) {
            const TesterList::AddResult r = list.add(QStringLiteral("/usr/bin/p%1").arg(i), true);
            QVERIFY(r.added);
            QVERIFY(r.note.isEmpty());
        }
        // The sixth is added, after the note.
        TesterList::AddResult sixth = list.add(QStringLiteral("/usr/bin/p6"), true);
        // The sixth path is still stored. The note only explains that it is not reachable until
        // moved into the top five.
        QVERIFY(sixth.added);
        QCOMPARE(sixth.note, QStringLiteral("A programban egyidőben csak 5 tesztelőprogramot tudsz elérni!\r\nA többi, "
                                            "itt bejegyzett programokat csak akkor, ha a listában az első 5 közé "
                                            "emeled!"));
        // Without the warning option no note.
        QVERIFY(list.add(QStringLiteral("/usr/bin/p7"), false).note.isEmpty());
        // A path already listed is not added again.
        const TesterList::AddResult dup = list.add(QStringLiteral("/usr/bin/p3"), true);
        // "/usr/bin/p3" is already listed, so nothing is added and the duplicate text is filled
        // instead of the note. The list stays at p1..p7, seven items.
        QVERIFY(!dup.added);
        QCOMPARE(dup.duplicate,
                 QStringLiteral("A megadott elem már szerepel a rögzítettek között.\r\nÚjból nem került rögzítésre"));
        QCOMPARE(list.items().size(), 7);
        // Up and down; the ends stay.
        QCOMPARE(list.moveUp(2), 1);
        // moveUp(2) swaps items 2 and 1 and returns the new index 1, giving p1, p3, p2.
        QCOMPARE(list.items().mid(0, 3), (QStringList{"/usr/bin/p1", "/usr/bin/p3", "/usr/bin/p2"}));
        // Moving the first item up or the last (index 6) down changes nothing and returns the same
        // index.
        QCOMPARE(list.moveUp(0), 0);
        QCOMPARE(list.moveDown(6), 6);
        // moveDown(0) swaps p1 and p3 and returns 1, so the order starts p3, p1, p2.
        QCOMPARE(list.moveDown(0), 1);
        QCOMPARE(list.items().mid(0, 2), (QStringList{"/usr/bin/p3", "/usr/bin/p1"}));
        // Removing keeps the place, or moves to the one before at the end.
        QCOMPARE(list.remove(1), 1);
        // remove(1) drops p1 and returns 1, where p2 now sits. That leaves p3, p2, p4, p5, p6, p7.
        QCOMPARE(list.items()[1], QStringLiteral("/usr/bin/p2"));
        // Index 5 is the last item (p7). Removing it returns 4, the one before, and five items
        // remain.
        QCOMPARE(list.remove(5), 4);
        QCOMPARE(list.items().size(), 5);
    }

    // recentFilesFromEditor drops empty and blank lines, accepts CRLF, and keeps at most `count`
    // lines from the top. For example, "/a", "", "  ", "/b", "/c" with count 2 gives "/a", "/b".
    void recentFilesCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("count 3 of five lines") << "/a\n/b\n/c\n/d\n/e" << 3 << QStringList{"/a", "/b", "/c"};
        QTest::newRow("empty lines dropped") << "/a\n\n  \n/b\r\n/c" << 2 << QStringList{"/a", "/b"};
        QTest::newRow("fewer lines than the count") << "/a\n/b" << 15 << QStringList{"/a", "/b"};
        // A count of 0 keeps nothing, even with lines present.
        QTest::newRow("count 0") << "/a\n/b" << 0 << QStringList{};
    }
    void recentFilesCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QStringList, kept);
        QCOMPARE(recentFilesFromEditor(text, count), kept);
    }

    // Each row names a substring of the colour page's preview text and an offset into it. The
    // expected attribute and whole word must come back at that position.
    void colourWords_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("attribute");
        QTest::addColumn<QString>("word");
        QTest::newRow("opening bracket") << "<HTML>" << 0 << int(AttrSymbol) << "<";
        QTest::newRow("closing bracket") << "<BRR>" << 4 << int(AttrSymbol) << ">";
        QTest::newRow("tag name") << "<HTML>" << 2 << int(AttrReservedWord) << "HTML";
        QTest::newRow("body tag") << "<BODY " << 3 << int(AttrReservedWord) << "BODY";
        QTest::newRow("attribute name") << "BgColor" << 3 << int(AttrIdentifier) << "BgColor";
        QTest::newRow("attribute value") << "E9E4B6" << 2 << int(AttrValue) << "E9E4B6";
        QTest::newRow("plain text") << "Hello" << 1 << int(AttrText) << "Hello";
        QTest::newRow("more plain text") << "World" << 4 << int(AttrText) << "World";
        QTest::newRow("entity") << "nbsp" << 2 << int(AttrEscapedAmpersand) << "nbsp";
        QTest::newRow("unknown tag") << "BRR" << 1 << int(AttrUnknownWord) << "BRR";
        QTest::newRow("comment") << "comment" << 3 << int(AttrComment) << "comment";
        // A position in the whitespace after a line break gives -1 and an empty word, not the
        // neighbouring text.
        QTest::newRow("between two blanks") << "\r\n  Hello" << 3 << -1 << "";
    }
    void colourWords()
    {
        QFETCH(QString, at);
        QFETCH(int, offset);
        QFETCH(int, attribute);
        QFETCH(QString, word);
        const QString text = colourPreviewText();
        // If the substring is missing, indexOf gives -1 and pos becomes offset-1. The check below
        // then fails instead of testing the wrong place.
        const int pos = int(text.indexOf(at)) + offset;
        QVERIFY(pos >= offset);
        QString found;
        QCOMPARE(colourAttributeAt(text, pos, &found), attribute);
        QCOMPARE(found, word);
    }

    // Fourteen pages. Page 4's list entry is indented by three spaces, and its group caption shows
    // the parent page, ">" and the page name, padded with one space on each side. The colour
    // caption adds the chosen word and its attribute name in brackets.
    void pageCaptions()
    {
        QCOMPARE(optionsPages().size(), 14);
        QCOMPARE(optionsPageEntry(optionsPages()[4]), QStringLiteral("   Színek"));
        QCOMPARE(optionsGroupCaption(4), QStringLiteral(" Szerkesztő > Színek "));
        QCOMPARE(optionsGroupCaption(12), QStringLiteral(" Összetevők "));
        QCOMPARE(colourGroupCaption(QStringLiteral("BgColor"), AttrIdentifier),
                 QStringLiteral("Beállítások  (BgColor [Tulajdonságnév])"));
    }

    // ------------------------------------------------------------ the panel
    void init()
    {
        // Runs before every test function, so each panel test starts from a fresh window.
        startWindow();
        // Stands in for the modal run of the dialog host. The visible panel must be the options
        // panel before the stored callback gets it.
        TfBeker::modalRunner = [this](TfBeker &h) {
            auto *p = qobject_cast<OptionsPanel *>(h.visiblePanel());
            QVERIFY(p);
            if (m_user)
                m_user(*p);
        };
    }
    void cleanup()
    {
        // Both static hooks are reset so the next test neither reuses this test's runner nor skips
        // the real font dialog.
        TfBeker::modalRunner = {};
        OptionsPanel::fontChooser = {};
        stopWindow();
    }

    // A refused save must store no field at all, not even the valid ones changed alongside the bad
    // one.
    void nonNumericUndoStoresNothing()
    {
        BoxAnswerer boxes;
        OptionTable &o = Settings::instance().options();
        const QString wrapBefore = o.OKS(OptWrap);
        bool saved = true;
        withOptions([&](OptionsPanel &p) {
            // The wrap box is set to the opposite of the stored value, so a partial store would
            // show as a changed OptWrap.
            control<QCheckBox>(p, "chk_opt8")->setChecked(wrapBefore == QLatin1String("0"));
            control<QLineEdit>(p, "edt_opt1")->setText(QStringLiteral("sok"));
            saved = p.save();
        });
        QVERIFY(!saved);
        // Exactly one message box, ending with the undo field's label and the quoted rejected
        // text.
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.endsWith(QStringLiteral("\"sok\" darab visszavonási lehetőség")));
        QCOMPARE(o.OKS(OptWrap), wrapBefore);
        // The undo limit keeps its stored "5000".
        QCOMPARE(o.OKS(OptUndoLimit), QStringLiteral("5000"));
    }

    // The list after "<" has two switches: the templates page's check box
    // (program option byte 15, at once) and "Dinamikus HTML kódbeszúrás" of
    // the options (row 13).  Each change of one shows in the other and in
    // what typing "<" does.
    void popupAfterLtSwitches()
    {
        Settings &s = Settings::instance();
        auto *box = m_win->findChild<QCheckBox *>(QStringLiteral("check_dynamicinsert"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("&Sablonablak a < karakter után"));
        QVERIFY(!box->accessibleName().isEmpty());
        // An empty name with kind 'h' opens a new HTML document, so typing "<" can open the
        // completion popup.
        docs().UjBetolt(QString(), QLatin1Char('h'));
        DocEditor *ed = active();
        CompletionPopup *popup = m_win->editing().popupOf(ed);
        // Each call starts from an empty editor, types "<" and reads the popup state. It then
        // presses Escape, so the next call starts with the popup closed.
        const auto popsUp = [&] {
            ed->clear();
            QTest::keyClicks(ed, "<");
            const bool open = popup->isOpen();
            QTest::keyClick(ed, Qt::Key_Escape);
            return open;
        };
        // Fresh: on by both switches.
        QVERIFY(box->isChecked());
        QVERIFY(popsUp());
        // Clicking the box acts without any save: the option byte becomes 0, dynamicInsert goes
        // off, and "<" no longer opens the list.
        box->click();
        QCOMPARE(s.option(BytePopupAfterLt), 0);
        QVERIFY(!s.dynamicInsert);
        QVERIFY(!popsUp());
        box->click();
        QCOMPARE(s.option(BytePopupAfterLt), 1);
        QVERIFY(popsUp());
        // Row 13 switched off in the options: the box follows, nothing pops up.
        withOptions([&](OptionsPanel &p) {
            // chk_opt9 is the options' row 13. Saving it off clears OptDynamic, the option byte
            // and the templates page's box together.
            control<QCheckBox>(p, "chk_opt9")->setChecked(false);
            QVERIFY(p.save());
        });
        QVERIFY(!s.options().OKB(OptDynamic));
        QCOMPARE(s.option(BytePopupAfterLt), 0);
        QVERIFY(!box->isChecked());
        QVERIFY(!popsUp());
        // Saving the options without touching row 13 leaves the box alone.
        box->click();
        QVERIFY(s.options().OKB(OptDynamic));
        QCOMPARE(s.option(BytePopupAfterLt), 1);
        // A save that leaves row 13 as shown must not reset the box the user switched on outside
        // the dialog.
        withOptions([&](OptionsPanel &p) { QVERIFY(p.save()); });
        QVERIFY(box->isChecked());
        QVERIFY(popsUp());
    }

    // A name climbing out with ".." gets one Critical box, and the stored temporary name stays
    // "tmp.html".
    void badTemporaryNameRefused()
    {
        BoxAnswerer boxes;
        withOptions([&](OptionsPanel &p) {
            control<QLineEdit>(p, "edt_opt4")->setText(QStringLiteral("../../evil.html"));
            QVERIFY(!p.save());
        });
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Critical);
        QCOMPARE(Settings::instance().options().OKS(OptTempFile), QStringLiteral("tmp.html"));
    }

    // Count 3 keeps the first three non-empty lines: the blank line is skipped, and d and e are
    // dropped. The count is stored in fileCount and OptReopenCount.
    void recentCountKeepsAtMostThatMany()
    {
        withOptions([&](OptionsPanel &p) {
            control<QLineEdit>(p, "edt_opt5")->setText(QStringLiteral("3"));
            p.recentEditor()->setPlainText(QStringLiteral("/p/a.html\n/p/b.html\n\n/p/c.html\n/p/d.html\n/p/e.html"));
            QVERIFY(p.save());
        });
        Settings &s = Settings::instance();
        QCOMPARE(s.recentFiles, (QStringList{"/p/a.html", "/p/b.html", "/p/c.html"}));
        QCOMPARE(s.fileCount, 3);
        QCOMPARE(s.options().OKS(OptReopenCount), QStringLiteral("3"));
        // The next file opened still keeps three.
        docs().addRecentFile(QStringLiteral("/p/f.html"));
        QCOMPARE(s.recentFiles, (QStringList{"/p/f.html", "/p/a.html", "/p/b.html"}));
    }

    // The list is replaced on the panel and shown again with row 1 passed. The up button then puts
    // "/usr/bin/b" first.
    void testersStoredAndOrdered()
    {
        withOptions([&](OptionsPanel &p) {
            p.testers() = TesterList({QStringLiteral("/usr/bin/a"), QStringLiteral("/usr/bin/b")});
            p.refreshTesters(1);
            p.findChild<QPushButton *>(QStringLiteral("btn_optup"))->click();
            QVERIFY(p.save());
        });
        QCOMPARE(Settings::instance().testers, (QStringList{"/usr/bin/b", "/usr/bin/a"}));
        // The configuration file holds the testers under [Testers] as F0, F1 in list order, with
        // CRLF line ends.
        QVERIFY(readFile(Settings::configPath()).contains("[Testers]\r\nF0=/usr/bin/b\r\nF1=/usr/bin/a\r\n"));
    }

    // Defaults resets only the page on show. Page 89 holds chk_opt10 and edtopt1 (default "3"),
    // page 90 holds chk_opt14, and page 84 holds chk_opt8 and the font sample.
    void defaultsOfOnePage()
    {
        withOptions([&](OptionsPanel &p) {
            control<QCheckBox>(p, "chk_opt10")->setChecked(false);
            control<QLineEdit>(p, "edtopt1")->setText(QStringLiteral("7"));
            control<QCheckBox>(p, "chk_opt8")->setChecked(true);
            control<QCheckBox>(p, "chk_opt14")->setChecked(false);
            p.showPage(89);
            p.defaults();
            QVERIFY(control<QCheckBox>(p, "chk_opt10")->isChecked());
            QCOMPARE(control<QLineEdit>(p, "edtopt1")->text(), QStringLiteral("3"));
            // Other pages keep what was there.
            QVERIFY(control<QCheckBox>(p, "chk_opt8")->isChecked());
            QVERIFY(!control<QCheckBox>(p, "chk_opt14")->isChecked());
            p.showPage(90);
            p.defaults();
            QVERIFY(control<QCheckBox>(p, "chk_opt14")->isChecked());
            // The editor page puts the font back too.
            auto *sample = control<QLabel>(p, "lblopt1");
            QFont other = sample->font();
            other.setPointSize(17);
            sample->setFont(other);
            // The defaults of page 84 also clear chk_opt8 and put the sample back to size 10. The
            // label text ends in ", 10", since it reads family, comma, size.
            p.showPage(84);
            p.defaults();
            QVERIFY(!control<QCheckBox>(p, "chk_opt8")->isChecked());
            QCOMPARE(sample->font().pointSize(), 10);
            QVERIFY(sample->text().endsWith(QStringLiteral(", 10")));
        });
        // Nothing was saved.
        QCOMPARE(Settings::instance().options().OKS(OptMarginLineNumbers), QStringLiteral("1"));
    }

    void fontChosenAndStored()
    {
        // Stands in for the font dialog: returning a font counts as a choice, so no dialog opens.
        // The bold style is stored as "1".
        OptionsPanel::fontChooser = [](const QFont &initial, QWidget *) {
            QFont f = initial;
            f.setFamily(QStringLiteral("DejaVu Sans Mono"));
            f.setPointSize(14);
            f.setBold(true);
            return std::optional<QFont>(f);
        };
        withOptions([&](OptionsPanel &p) {
            p.findChild<QPushButton *>(QStringLiteral("btnmodify04"))->click();
            QCOMPARE(control<QLabel>(p, "lblopt1")->text(), QStringLiteral("DejaVu Sans Mono, 14"));
            QVERIFY(p.save());
        });
        const OptionTable &o = Settings::instance().options();
        QCOMPARE(o.OKS(OptFontName), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(o.OKS(OptFontSize), QStringLiteral("14"));
        QCOMPARE(o.OKS(OptFontStyle), QStringLiteral("1"));
        // Applied at once: the editors' font follows.
        docs().UjBetolt(QString(), QLatin1Char('h'));
        QCOMPARE(m_win->display().highlighters().editorFont().pointSize(), 14);
        QCOMPARE(m_win->display().highlighters().editorFont().family(), QStringLiteral("DejaVu Sans Mono"));
    }

    // The editor background of the options: with the uniform background on,
    // its colour covers the whole editing area of every open editor as soon
    // as it is saved (behind the characters and the empty area alike), and
    // the editor font's sample on the page shows it while it is chosen; with
    // it off the stored editor background stays.
    void editorBackgroundAppliesAtOnce_data()
    {
        // Kind 'h' opens an HTML document and 't' a text one. The expected colour is what both the
        // sample and the editor must show.
        QTest::addColumn<QChar>("kind");
        QTest::addColumn<bool>("uniform");
        QTest::addColumn<QColor>("expected");
        const QColor chosen(0x33, 0x66, 0x99);
        QTest::newRow("HTML document") << QChar('h') << true << chosen;
        QTest::newRow("text document") << QChar('t') << true << chosen;
        // With the uniform background off, the typed colour is not used, and the stored black
        // background stays.
        QTest::newRow("uniform background off") << QChar('h') << false << QColor(Qt::black);
    }
    void editorBackgroundAppliesAtOnce()
    {
        QFETCH(QChar, kind);
        QFETCH(bool, uniform);
        QFETCH(QColor, expected);
        docs().UjBetolt(QString(), kind);
        DocEditor *ed = active();
        QVERIFY(ed);
        ed->setText(QStringLiteral("<p>Szia</p>\n"));
        // Under a skin that colours every widget's text and background.
        const QString skin = qApp->styleSheet();
        // The skin colours every widget. The page's sample and the editors must still show the
        // chosen background over it, and the old sheet is put back afterwards.
        qApp->setStyleSheet(QStringLiteral("QWidget { color: #1d2a3a; background-color: #eef3fa; }"));
        QColor sample;
        withOptions([&](OptionsPanel &p) {
            p.showPage(84);
            control<QCheckBox>(p, "chk_opt19")->setChecked(uniform);
            control<QLineEdit>(p, "edtcolor10")->setText(QStringLiteral("336699"));
            auto *label = control<QLabel>(p, "lblopt1");
            // The label is made at least 200 by 30 so pixel (1, 1) falls inside it.
            label->resize(label->sizeHint().expandedTo(QSize(200, 30)));
            sample = label->grab().toImage().pixelColor(1, 1);
            QVERIFY(p.save());
            // The dialog is closed after the save, and the saved values stay.
            p.cancel();
        });
        qApp->setStyleSheet(skin);
        QCOMPARE(sample, expected);
        using Sci = QsciScintillaBase;
        // Reads a Scintilla style's background and turns it into a QColor.
        const auto back = [ed](long style) {
            return colourFromValue(ed->SendScintilla(Sci::SCI_STYLEGETBACK, static_cast<unsigned long>(style)));
        };
        // Styling the whole text first assigns real styles to the positions read below.
        ed->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
        QCOMPARE(back(Sci::STYLE_DEFAULT), expected);
        // The first eight positions cover "<p>Szia<", each in whatever style it got. Every one
        // must have the chosen background.
        for (int pos = 0; pos < 8; ++pos)
            QCOMPARE(back(long(ed->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)))), expected);
        // The empty area below and beside the text, as drawn.
        const QImage drawn = ed->viewport()->grab().toImage();
        QVERIFY(!drawn.isNull());
        // Three pixels in from the bottom-right corner lies the empty area beyond the text, as
        // actually drawn.
        QCOMPARE(QColor(drawn.pixel(drawn.width() - 3, drawn.height() - 3)), expected);
        QCOMPARE(m_win->display().tabBackground(), expected);
    }

    void registrationFollowsSave()
    {
        // The entry file is removed first so its creation can only come from this save.
        QFile::remove(DesktopEntry::path());
        withOptions([&](OptionsPanel &p) {
            control<QCheckBox>(p, "chk_opt5")->setChecked(true);
            QVERIFY(p.save());
        });
        QVERIFY(QFile::exists(DesktopEntry::path()));
        QVERIFY(readFile(DesktopEntry::path()).contains("MimeType="));
        withOptions([&](OptionsPanel &p) {
            // On reopening, the box shows the stored state. Unchecking it and saving deletes the
            // entry file.
            QVERIFY(control<QCheckBox>(p, "chk_opt5")->isChecked());
            control<QCheckBox>(p, "chk_opt5")->setChecked(false);
            QVERIFY(p.save());
        });
        QVERIFY(!QFile::exists(DesktopEntry::path()));
    }

    void colourEditsRestoredOnCancelKeptOnSave()
    {
        EditorDisplay &display = m_win->display();
        const ColourScheme before = display.schemeCopies().working;
        // XOR toggles only the bold bit, giving the identifier style after one click of the bold
        // box.
        const int bold = before[AttrIdentifier].style ^ StyleBold;
        // Two characters into "BgColor", which the colour-word test shows to be an identifier.
        const int at = int(colourPreviewText().indexOf(QStringLiteral("BgColor"))) + 2;
        withOptions([&](OptionsPanel &p) {
            p.showPage(88);
            p.chooseAttributeAt(at);
            auto *box = control<QCheckBox>(p, "chk_bold");
            // The box is toggled from whatever it shows, so the test does not depend on the stored
            // style.
            box->setChecked(!box->isChecked());
            // The working scheme changes while editing, before any save.
            QCOMPARE(display.schemeCopies().working[AttrIdentifier].style, bold);
            p.cancel();
        });
        // Cancel brings the working scheme back to its copy from before the dialog.
        QCOMPARE(display.schemeCopies().working, before);
        withOptions([&](OptionsPanel &p) {
            p.showPage(88);
            p.chooseAttributeAt(at);
            auto *box = control<QCheckBox>(p, "chk_bold");
            box->setChecked(!box->isChecked());
            QVERIFY(p.save());
            p.cancel();
        });
        // After a save, the toggle is kept in both the working and the stored scheme.
        QCOMPARE(display.schemeCopies().working[AttrIdentifier].style, bold);
        QCOMPARE(display.schemeCopies().stored[AttrIdentifier].style, bold);
    }
};

// Runs every private slot as a test, with init and cleanup around each. The moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TstOptions)
#include "tst_options.moc"
