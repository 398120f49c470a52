// The script library's panels in the main window: saving from the editor
// page, inserting from the browser page, the foreign-file offer that leads
// to the conversion wizard, the wizard's run and the snippet panel.
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/scripts/scriptconvertpanel.h"
#include "dialogs/scripts/scriptspanel.h"
#include "dialogs/scripts/snippetpanel.h"
#include "editing/scripts/scriptlibrary.h"
#include "platform/programdir.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Each test sets m_user, then triggers a main-window action; every modal panel that action opens
// goes through the modalRunner installed in init, which records the panel's name in m_shown and
// hands the host to m_user, so the test can drive the panel and later check what happened.
class TstScriptPanels : public MainWindowTest
{
    Q_OBJECT

    QStringList m_shown;
    // Called inside the modal run with the host whose panel is showing; when empty, the panel's
    // name is only recorded and the run returns without touching the panel.
    std::function<void(TfBeker &)> m_user;

    // Fails the current test when the window has no action of that name; QVERIFY returns from this
    // void helper, so trigger is then skipped.
    void run(const char *action)
    {
        QAction *a = m_win->act(QString::fromLatin1(action));
        QVERIFY(a);
        a->trigger();
    }
    static QString typeFolder() { return scriptTypeFolder(QStringLiteral("JavaScript")); }
    // Writes a JavaScript script named name into the type folder, creating the folder first;
    // category "Teszt" and the title "Title " plus name go with it, so tests can find it on the
    // "Teszt" pages.
    static void putScript(const QString &name, const QStringList &code)
    {
        ScriptInfo s;
        s.category = QStringLiteral("Teszt");
        s.titleEn = QStringLiteral("Title ") + name;
        s.type = QStringLiteral("JavaScript");
        s.code = code;
        QVERIFY(QDir().mkpath(typeFolder()));
        QVERIFY(writeScriptFile(scriptFilePath(QStringLiteral("JavaScript"), name), s));
    }

private slots:
    // Runs before every test: a fresh window, empty records, and a modalRunner that replaces the
    // blocking modal run so the test never waits for a person.
    void init()
    {
        startWindow();
        m_shown.clear();
        m_user = {};
        TfBeker::modalRunner = [this](TfBeker &h) {
            m_shown << h.visiblePanel()->panelName();
            if (m_user)
                m_user(h);
        };
    }
    // The runner captures this, so it is cleared before the window stops and no later modal run
    // calls into a finished test object.
    void cleanup()
    {
        TfBeker::modalRunner = {};
        stopWindow();
    }

    void theStarterLibraryComesOnFirstUse()
    {
        // Copies the library shipped with the built program into the program folder the window
        // reads, so the panel opens on that library rather than on an empty one.
        QVERIFY(copyTree(builtProgramDir() + QStringLiteral("ScriptLibrary"), ProgramDir::file(QStringLiteral("ScriptLibrary"))));
        int rows = -1;
        QStringList categories, firstColumn;
        QString firstHeader;
        // Captures by reference and fills the locals while the panel is up; the checks after run
        // read them once the modal run is over.
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<ScriptsPanel *>(h.visiblePanel());
            QVERIFY(p);
            QTableWidget *list = p->scriptList();
            rows = list->rowCount();
            for (int i = 0; i < p->categoryList()->count(); ++i)
                categories << p->categoryList()->itemText(i);
            // What the list shows first, as the reader sees it.
            const int first = list->horizontalHeader()->logicalIndex(0);
            // A hidden first column leaves firstHeader empty, and the header check below then
            // fails.
            if (list->isColumnHidden(first))
                return;
            firstHeader = list->horizontalHeaderItem(first)->text();
            for (int r = 0; r < rows; ++r)
                firstColumn << list->item(r, first)->text();
        };
        run("mi_scriptopen");
        QCOMPARE(m_shown, QStringList{QStringLiteral("pscripts")});
        // rows starts at -1, so this also fails when the callback never ran.
        QVERIFY(rows >= 3);
        QCOMPARE(categories.value(0), QStringLiteral("Összes"));
        // The library's Hungarian titles come first.
        QCOMPARE(firstHeader, QStringLiteral("Cím (hu)"));
        QVERIFY2(firstColumn.contains(QStringLiteral("Nyomtatási stíluslap")), qPrintable(firstColumn.join(u'|')));
    }

    void savingAScript()
    {
        QVERIFY(QDir().mkpath(typeFolder()));
        BoxAnswerer boxes;
        // Every message box is answered with Ok; the test inspects what was asked through
        // boxes.requests afterwards.
        boxes.setDefault(MsgBox::Ok);
        // dotted and secondSave start at the opposite of what the test expects, so a callback that
        // never ran or stopped early cannot pass the checks below.
        bool firstSave = true, dotted = true, secondSave = false;
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<ScriptsPanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->page(), int(ScriptsPanel::EditorPage));
            p->findChild<QComboBox *>(QStringLiteral("lst_scripttype"))->setCurrentText(QStringLiteral("JavaScript"));
            p->findChild<QComboBox *>(QStringLiteral("lst_scriptcategory"))->setCurrentText(QStringLiteral("Teszt"));
            p->titleEnField()->setText(QStringLiteral("Back"));
            p->codeEditor()->setPlainText(QStringLiteral("<script>\nback();\n</script>"));
            // A name with a dot is refused, nothing is written.
            p->nameField()->setText(QStringLiteral("a.b"));
            // The dotted name must make save return false and, as the next checks show, raise a
            // box naming the field and write no file.
            dotted = p->save();
            p->nameField()->setText(QStringLiteral("back"));
            firstSave = p->save();
            p->codeEditor()->setPlainText(QStringLiteral("again();"));
            // Same name again: the file is overwritten in place, and only the first successful
            // save raises a box, as the count of two below shows.
            secondSave = p->save();
        };
        run("mi_scriptnew");
        QVERIFY(!dotted);
        QVERIFY(!QFileInfo::exists(typeFolder() + QStringLiteral("/a.b.cde")));
        QVERIFY(boxes.requests.value(0).text.contains(QStringLiteral("\"Név\"")));
        QVERIFY(firstSave && secondSave);
        // The first save tells of its success; the second overwrites without a word.
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(boxes.requests[1].text, QStringLiteral("A művelet sikeresen végrehajtódott."));
        // The saved file must read back with the last code and the chosen category.
        const auto s = readScriptFile(typeFolder() + QStringLiteral("/back.cde"));
        QVERIFY(s);
        QCOMPARE(s->code, QStringList{QStringLiteral("again();")});
        QCOMPARE(s->category, QStringLiteral("Teszt"));
    }

    void packedInsertionAtTheCaret()
    {
        putScript(QStringLiteral("packed"), {QStringLiteral("var a = 1;"), QStringLiteral("// note"), QStringLiteral("a++;")});
        // Packing on and aligning off: the inserted lines are joined with blanks, except that the
        // line after a "//" comment starts a new line, so the comment cannot swallow the code
        // after it.
        Settings::instance().options().OBB(OptScriptPack, true);
        Settings::instance().options().OBB(OptScriptAlign, false);
        // A new, unsaved document; a negative result fails the test before any text is set.
        QVERIFY(m_win->documents().UjBetolt(QString(), QLatin1Char('h')) >= 0);
        active()->setText(QStringLiteral("<p>x</p>"));
        active()->setCursorPosition(0, 3);
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<ScriptsPanel *>(h.visiblePanel());
            QVERIFY(p);
            // The only script in the folder sits in row 0; insertScript takes the current row.
            p->scriptList()->setCurrentCell(0, 0);
            p->insertScript();
        };
        run("mi_scriptopen");
        // Uses whichever line break the editor wrote, so the comparison holds for both.
        const QString br = active()->text().contains(QLatin1Char('\r')) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        // Traced: "var a = 1;" and "// note" are joined with a blank, a break follows the comment,
        // then "a++;" and a blank before the old "x".
        QCOMPARE(active()->text(), QStringLiteral("<p>var a = 1; // note") + br + QStringLiteral("a++; x</p>"));
    }

    void foreignFilesAreOfferedForConversion()
    {
        putScript(QStringLiteral("good"), {QStringLiteral("x();")});
        QVERIFY(QDir().mkpath(scriptTypeFolder(QStringLiteral("Other"))));
        // A plain .js file in the script folder is not a script file of the library's own format,
        // so loading the type must count it as foreign.
        QVERIFY(writeFile(typeFolder() + QStringLiteral("/menu.js"), "menu();\n"));
        BoxAnswerer boxes;
        // The single Yes accepts the conversion offer; the conversion panel then opens as a second
        // modal run, which is why m_shown holds two names.
        boxes.push(MsgBox::Yes);
        m_user = [&](TfBeker &h) {
            if (auto *p = qobject_cast<ScriptsPanel *>(h.visiblePanel())) {
                // Choosing the type (again) loads it with the offer.
                p->changeType(QStringLiteral("JavaScript"), true);
            }
        };
        run("mi_scriptopen");
        QCOMPARE(m_shown, QStringList({QStringLiteral("pscripts"), QStringLiteral("pScriptKonvert")}));
        // The offer's text carries the count of foreign files, here 1.
        QVERIFY(boxes.requests.value(0).text.contains(QStringLiteral("1 db nem érvényes forráskód állományt")));
        auto *c = DialogArea::of(m_win.get())->host().panelAs<ScriptConvertPanel>(QStringLiteral("pScriptKonvert"));
        QVERIFY(c);
        // The conversion panel receives the foreign file by its absolute path.
        QCOMPARE(c->files(), QStringList{QFileInfo(typeFolder() + QStringLiteral("/menu.js")).absoluteFilePath()});
    }

    void conversionWizard()
    {
        QTemporaryDir src;
        const QString a = src.filePath(QStringLiteral("a.js"));
        const QString aphp = src.filePath(QStringLiteral("a.php"));
        const QString b = src.filePath(QStringLiteral("b.js"));
        QVERIFY(writeFile(a, "one();\n"));
        QVERIFY(writeFile(aphp, "<?php echo 1; ?>\n"));
        QVERIFY(writeFile(b, "b();\n"));
        // b's target exists already: it stays as it is, and so does b's row.
        putScript(QStringLiteral("b"), {QStringLiteral("old();")});
        const QByteArray oldB = readFile(scriptFilePath(QStringLiteral("JavaScript"), QStringLiteral("b")));
        BoxAnswerer boxes;
        boxes.setDefault(MsgBox::Ok);
        // The pushed Ok with a value answers the category prompt raised by clicking the fifth
        // default box.
        boxes.push(MsgBox::Ok, QStringLiteral("Egyéb")); // the category's value
        QStringList namesOnPage1;
        int pageAfter = -1;
        QStringList left;
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<ScriptConvertPanel *>(h.visiblePanel());
            QVERIFY(p);
            // a is added twice, yet the panel keeps three files: the repeat is dropped.
            p->addFiles({a, aphp, b, a});
            QCOMPARE(p->files().size(), 3);
            // The click asks for a value through a box; the label then shows that value, as the
            // next line checks.
            p->defaultBox(5)->click(); // "Kategória *", asks its value
            QCOMPARE(p->defaultBox(5)->text(), QStringLiteral("Kategória (=Egyéb) *"));
            p->next();
            QCOMPARE(p->page(), 1);
            // Each row gets a title, so the run on page 2 is not stopped for a missing title.
            for (int r = 0; r < p->table()->rowCount(); ++r) {
                namesOnPage1 << p->table()->item(r, ConvName)->text();
                p->table()->item(r, ConvTitleEn)->setText(QStringLiteral("T"));
            }
            // The target type is offered from the first file's extension, "js", and set here to
            // the library type.
            p->next();
            QCOMPARE(p->page(), 2);
            QCOMPARE(p->targetType()->currentText(), QStringLiteral("js"));
            p->targetType()->setCurrentText(QStringLiteral("JavaScript"));
            // Sources are deleted only for the files that converted, as the checks after run show
            // for a and a.php against b.
            p->removeSources()->setChecked(true);
            p->next();
            pageAfter = p->page();
            left = p->files();
        };
        run("mi_scriptconvert");
        // a.js and a.php share the stem "a", so the second gets "a_1"; b keeps its name even
        // though it clashes.
        QCOMPARE(namesOnPage1, QStringList({"a", "a_1", "b"}));
        // One failed: back on the table page with only that file.
        QCOMPARE(pageAfter, 1);
        // After a partial failure the wizard returns to page 1 with only the failed file left in
        // its list.
        QCOMPARE(left, QStringList{b});
        QVERIFY(boxes.requests.last().text.startsWith(QStringLiteral("Egy, vagy több állományon")));
        QCOMPARE(readFile(scriptFilePath(QStringLiteral("JavaScript"), QStringLiteral("b"))), oldB);
        QVERIFY(QFileInfo::exists(b));
        // The converted sources went, their scripts are there.
        QVERIFY(!QFileInfo::exists(a) && !QFileInfo::exists(aphp));
        // a_1 holds the PHP file's code, so suffixes follow the order the files were added in.
        QCOMPARE(readScriptCode(scriptFilePath(QStringLiteral("JavaScript"), QStringLiteral("a_1"))),
                 QStringList{QStringLiteral("<?php echo 1; ?>")});
    }

    void snippetGoesToTheCaret()
    {
        // The snippet panel reads the snippet files shipped with the built program, copied into
        // the program folder here.
        QVERIFY(copyTree(builtProgramDir() + QStringLiteral("Snippets"), ProgramDir::file(QStringLiteral("Snippets"))));
        QVERIFY(m_win->documents().UjBetolt(QString(), QLatin1Char('h')) >= 0);
        active()->setText(QStringLiteral("<p></p>"));
        active()->setCursorPosition(0, 3);
        QString pending;
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<SnippetPanel *>(h.visiblePanel());
            QVERIFY(p);
            // The panel must show at least three tabs.
            QVERIFY(p->tabs()->count() >= 3);
            // Reads the text the panel would insert before insert is called, so the test can check
            // it separately from the document.
            pending = p->pendingText();
            p->insert();
        };
        run("aJavaScriptek");
        QVERIFY(pending.contains(QStringLiteral("vissza-fel")));
        // The snippet is inserted between "<p>" and "</p>", where the caret was set.
        QVERIFY(active()->text().startsWith(QStringLiteral("<p>")));
        QVERIFY(active()->text().contains(QStringLiteral("id=\"vissza-fel\"")));
        QVERIFY(active()->text().endsWith(QStringLiteral("</p>")));
    }
};

QTEST_MAIN(TstScriptPanels)
#include "tst_scriptpanels.moc"
