// The page wizards, the code-template panel and the document-template
// commands in the main window: what they write, where, and what they refuse.
#include "core/helptopics.h"
#include "core/msgbox.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/panels/newsitepanel.h"
#include "dialogs/templates/codetemplatearea.h"
#include "dialogs/templates/codetemplatepanel.h"
#include "dialogs/wizards/downloadlistpanel.h"
#include "dialogs/wizards/framepanel.h"
#include "dialogs/wizards/newpagepanel.h"
#include "editing/templates/codetemplates.h"
#include "platform/programdir.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

using namespace kalamo;
using namespace kalamo::test;

// Drives the main window's commands through the dialog host with the modal run replaced by a hook.
// The hook records each shown panel's name and then runs the current test's m_user lambda, so a
// test acts on the panel as a user would before the command carries on.
class TstWizardPanels : public MainWindowTest
{
    Q_OBJECT

    TfBeker *m_host = nullptr;
    // Names of the panels the host showed modally, in order; tests compare it to learn which
    // dialogs appeared and how often.
    QStringList m_shown;
    // Filled by the openFile hook set in init instead of starting any program, so a test can read
    // the file while the panel is still up.
    QStringList m_opened; // test pages handed to the default program
    // The actions a test plays on the shown panel; when it is empty the runner only records the
    // name.
    std::function<void(TfBeker &)> m_user;

    // Each test's sites live under the program directory's Projects folder; the default name is
    // the one the new-page wizard is expected to preselect.
    QString site(const QString &name = QStringLiteral("honlap")) const
    {
        return ProgramDir::path() + QStringLiteral("Projects/") + name;
    }
    // Looks the action up by object name first and falls back to the window's act lookup. QVERIFY
    // returns only from this helper, so a missing action fails the test while the caller still
    // goes on.
    void run(const char *action)
    {
        QAction *a = m_win->findChild<QAction *>(QString::fromLatin1(action));
        if (!a)
            a = m_win->act(QString::fromLatin1(action));
        QVERIFY(a);
        a->trigger();
    }
    // Null when the host shows a panel of another type or none, since qobject_cast yields null on
    // a mismatch.
    template<typename T>
    T *visible() const
    {
        return qobject_cast<T *>(m_host->visiblePanel());
    }

private slots:
    // Runs before each test: a fresh window, a site folder so the wizards have one to offer, and
    // both hooks replaced so nothing leaves the process and modal panels run inline.
    void init()
    {
        startWindow();
        QVERIFY(QDir().mkpath(site()));
        m_host = &DialogArea::of(m_win.get())->host();
        m_shown.clear();
        m_opened.clear();
        // Cleared so a lambda that captured the previous test's locals by reference is never
        // called again.
        m_user = {};
        WizardPanel::openFile = [this](const QString &path) { m_opened << path; };
        // The name is recorded before the test's lambda acts, so a panel counts as shown even when
        // the lambda cancels it or a check inside it fails.
        TfBeker::modalRunner = [this](TfBeker &h) {
            m_shown << h.visiblePanel()->panelName();
            if (m_user)
                m_user(h);
        };
    }
    void cleanup()
    {
        // Cleared before the window stops so the hook's captured this is not used once the test
        // object moves on.
        TfBeker::modalRunner = {};
        stopWindow();
    }

    // A filled-in new-page wizard must write CRLF-separated HTML with the given title and colour,
    // and the new page must become the active document.
    void newPageIsWrittenAndOpened()
    {
        m_user = [this](TfBeker &) {
            auto *p = visible<NewPagePanel>();
            QVERIFY(p);
            QCOMPARE(p->siteList()->currentText(), QStringLiteral("honlap"));
            p->nameField()->setText(QStringLiteral("uj.html"));
            p->titleField()->setText(QStringLiteral("Első"));
            // Colour field 2 shows up below as the body's BgColor, with a "#" put before the six
            // hex digits.
            p->colour(2)->setText(QStringLiteral("FF0000"));
            p->create();
        };
        run("mi_newhtmlwizard");
        // QTRY_COMPARE polls until the list matches; exactly one pTunder entry means the wizard
        // was shown once and not shown again after creating.
        QTRY_COMPARE(m_shown, QStringList{QStringLiteral("pTunder")});
        const QString path = site() + QStringLiteral("/uj.html");
        QVERIFY(QFile::exists(path));
        const QByteArray page = readFile(path);
        QVERIFY(page.startsWith("<HTML>\r\n <HEAD>\r\n  <TITLE>Első</TITLE>\r\n"));
        QVERIFY(page.contains("\r\n <BODY BgColor=\"#FF0000\">\r\n </BODY>\r\n</HTML>\r\n"));
        QVERIFY(active());
        QCOMPARE(active()->identity(), QFileInfo(path).absoluteFilePath());
    }

    // Each row gives a name and left margin plus a fragment of the single message expected; only
    // the "12px" row fills the margin, so an empty margin is accepted by the other rows.
    void newPageRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << "" << "" << "Add meg az állomány új nevét";
        QTest::newRow("leaves the site") << "../kint.html" << "" << "érvénytelen";
        QTest::newRow("slash") << "al/lap.html" << "" << "érvénytelen";
        QTest::newRow("12px margin") << "lap.html" << "12px" << "margóméret nem érvényes";
    }
    // A refused name or margin must cost exactly one message box and leave no file in the site or,
    // for the "../" row, beside it.
    void newPageRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, margin);
        QFETCH(QString, message);
        BoxAnswerer boxes;
        m_user = [&](TfBeker &) {
            auto *p = visible<NewPagePanel>();
            p->nameField()->setText(name);
            p->margin(0)->setText(margin);
            p->create();
        };
        run("mi_newhtmlwizard");
        QTRY_COMPARE(m_shown.size(), 1);
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY2(boxes.requests[0].text.contains(message), qPrintable(boxes.requests[0].text));
        // Hidden files are listed too, so a leftover temporary page would also fail the check.
        QCOMPARE(QDir(site()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFile::exists(ProgramDir::path() + QStringLiteral("Projects/kint.html")));
    }

    // A page already loaded in the editor under the chosen name stops creation with a message, and
    // its file on disk keeps its old bytes.
    void anOpenFileIsNeverOverwritten()
    {
        const QString path = site() + QStringLiteral("/lap.html");
        QVERIFY(writeFile(path, "<p>régi</p>"));
        // Loading the file makes its name match an open document before the wizard runs.
        QVERIFY(docs().UjBetolt(path) >= 0);
        BoxAnswerer boxes;
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<NewPagePanel *>(h.visiblePanel());
            p->nameField()->setText(QStringLiteral("lap.html"));
            p->create();
        };
        run("mi_newhtmlwizard");
        QTRY_COMPARE(m_shown.size(), 1);
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(QStringLiteral("Ilyen nevű állomány be van töltve")));
        QCOMPARE(readFile(path), QByteArray("<p>régi</p>"));
    }

    // The rows show that the question is worded so that Yes keeps the old file and No lets the
    // wizard overwrite it.
    void anExistingClosedFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("overwritten");
        QTest::newRow("keep") << int(MsgBox::Yes) << false;
        QTest::newRow("overwrite") << int(MsgBox::No) << true;
    }
    // The file exists but is not loaded, so the panel asks instead of refusing; one pushed answer
    // settles the question.
    void anExistingClosedFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, overwritten);
        const QString path = site() + QStringLiteral("/lap.html");
        QVERIFY(writeFile(path, "<p>régi</p>"));
        BoxAnswerer boxes;
        boxes.push(MsgBox::Button(answer));
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<NewPagePanel *>(h.visiblePanel());
            p->nameField()->setText(QStringLiteral("lap.html"));
            p->create();
        };
        run("mi_newhtmlwizard");
        QTRY_COMPARE(m_shown.size(), 1);
        // An overwritten file starts with the wizard's "<HTML>" instead of the old paragraph.
        QCOMPARE(readFile(path).startsWith("<HTML>"), overwritten);
    }

    // Testing a page writes a separate temporary file into the site folder, hands it to openFile
    // and removes it by the time the wizard closes.
    void testPagesAreTheirOwnFiles()
    {
        // A user's file of the temporary file's usual name is never touched.
        const QString users = site() + QStringLiteral("/tmp.html");
        QVERIFY(writeFile(users, "mine"));
        QString shownFile;
        QByteArray shownText;
        m_user = [&](TfBeker &h) {
            auto *p = qobject_cast<NewPagePanel *>(h.visiblePanel());
            p->titleField()->setText(QStringLiteral("első"));
            p->test();
            // The openFile hook runs synchronously, so the file is already listed right after
            // test() returns.
            QCOMPARE(m_opened.size(), 1);
            shownFile = m_opened[0];
            shownText = readFile(shownFile);
            // Changes after a test reach the created page.
            p->titleField()->setText(QStringLiteral("második"));
            p->nameField()->setText(QStringLiteral("kesz.html"));
            p->create();
        };
        run("mi_newhtmlwizard");
        QTRY_COMPARE(m_shown.size(), 1);
        QVERIFY(shownText.contains("<TITLE>első</TITLE>"));
        QVERIFY(shownText.contains("Én egy hivatkozás(link) vagyok"));
        // The temporary page lies directly in the site folder, not in some other temporary
        // directory.
        QCOMPARE(QFileInfo(shownFile).absolutePath(), QFileInfo(site()).absoluteFilePath());
        QVERIFY(!QFile::exists(shownFile));
        QCOMPARE(readFile(users), QByteArray("mine"));
        QVERIFY(readFile(site() + QStringLiteral("/kesz.html")).contains("<TITLE>második</TITLE>"));
    }

    // Without any site the wizard is not shown; one message is given and the new-site panel
    // pUjWebhely opens instead.
    void noSiteOffersTheNewSiteDialog()
    {
        QVERIFY(QDir(site()).removeRecursively());
        BoxAnswerer boxes;
        run("mi_newhtmlwizard");
        QTRY_COMPARE(m_shown, QStringList{QStringLiteral("pUjWebhely")});
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("A művelet előtt létre kell hoznod egy webhelyet."));
    }

    // Once the site the wizard asked for is made, the wizard itself follows
    // with that site chosen; a cancelled site dialog ends there.
    void madeSiteLeadsOnToTheWizard_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("wizard");
        QTest::addColumn<bool>("make");
        QTest::newRow("new page") << "mi_newhtmlwizard" << "pTunder" << true;
        QTest::newRow("frame page") << "mi_newframewizard" << "pKeretTunder" << true;
        QTest::newRow("download list") << "mi_newdownwizard" << "pLetoltesTunder" << true;
        QTest::newRow("site dialog cancelled") << "mi_newhtmlwizard" << "pTunder" << false;
    }
    // The same runner sees the site panel first and then the wizard, so m_user branches on the
    // panel type. The old "friss" site is removed so that creating it is what the checks observe.
    void madeSiteLeadsOnToTheWizard()
    {
        QFETCH(QString, command);
        QFETCH(QString, wizard);
        QFETCH(bool, make);
        QVERIFY(QDir(site()).removeRecursively());
        // Not verified, since "friss" usually does not exist yet.
        QDir(site(QStringLiteral("friss"))).removeRecursively();
        QString chosen;
        QString caption;
        m_user = [&](TfBeker &h) {
            if (auto *p = qobject_cast<NewSitePanel *>(h.visiblePanel())) {
                if (!make) {
                    p->cancel();
                    return;
                }
                p->nameField()->setText(QStringLiteral("friss"));
                p->create();
            } else if (auto *w = qobject_cast<WizardPanel *>(h.visiblePanel())) {
                chosen = w->siteList()->currentText();
                caption = h.windowTitle();
                // Cancelling after reading the wizard's state keeps the test from writing any
                // page.
                w->cancel();
            }
        };
        BoxAnswerer boxes;
        run(qPrintable(command));
        const QStringList expected = make ? QStringList{QStringLiteral("pUjWebhely"), wizard}
                                          : QStringList{QStringLiteral("pUjWebhely")};
        QTRY_COMPARE(m_shown, expected);
        QCOMPARE(QFileInfo(site(QStringLiteral("friss"))).isDir(), make);
        if (make) {
            QCOMPARE(chosen, QStringLiteral("friss"));
            // The host's caption at the wizard must no longer be the site dialog's.
            QVERIFY(!caption.contains(QStringLiteral("webhely")));
            // The host's help page follows the last shown panel, here the wizard.
            QCOMPARE(TfBeker::helpPage, int(HelpPageWizards));
        }
        QCOMPARE(boxes.requests.size(), 1); // only "A művelet előtt létre kell hoznod egy webhelyet."
        // The host must be closed again after the chain, whether the site was made or not.
        QVERIFY(!m_host->isShowing());
    }

    // Page 1 refuses next without a layout. Layout 1 writes a two-column frameset sized 30/70. The
    // unfilled second frame is still written, as Src="". Unchecking the noframes group leaves that
    // block out, and next on page 3 writes the file.
    void framePage()
    {
        m_user = [this](TfBeker &) {
            auto *p = visible<FramePanel>();
            QVERIFY(p);
            QCOMPARE(p->page(), 1);
            p->nameField()->setText(QStringLiteral("keret.html"));
            p->next(); // no layout yet: stays
            QCOMPARE(p->page(), 1);
            p->chooseLayout(1);
            p->next();
            QCOMPARE(p->page(), 2);
            p->sizeField(0)->setText(QStringLiteral("30"));
            p->sizeField(1)->setText(QStringLiteral("70"));
            p->documentField(0)->setCurrentText(QStringLiteral("bal.html"));
            p->frameNameField(0)->setText(QStringLiteral("bal"));
            p->next();
            QCOMPARE(p->page(), 3);
            p->noframesGroup()->setChecked(false);
            p->next();
        };
        run("mi_newframewizard");
        QTRY_COMPARE(m_shown, QStringList{QStringLiteral("pKeretTunder")});
        const QString path = site() + QStringLiteral("/keret.html");
        QCOMPARE(readFile(path), QByteArray("<!doctype html public \"-//w3c//dtd html 4.0 //en\">\r\n<html>\r\n"
                                            "<frameset Cols=\"30%,70%\" FrameBorder=\"1\" FrameSpacing=\"0\" Border=\"1\" "
                                            "Scrolling=\"Auto\">\r\n<frame Name=\"bal\" Src=\"bal.html\">\r\n"
                                            "<frame Src=\"\">\r\n</frameset>\r\n</html>\r\n"));
        QCOMPARE(active()->identity(), QFileInfo(path).absoluteFilePath());
    }

    // Two files of 10000 and 9000 bytes; the duplicate a.zip is dropped from the list. Sorting by
    // size puts b.zip first, and sizes are printed with a dot between thousands, as 9.000 and
    // 10.000.
    void downloadListPage()
    {
        QVERIFY(writeFile(site() + QStringLiteral("/a.zip"), QByteArray(10000, 'a')));
        QVERIFY(writeFile(site() + QStringLiteral("/b.zip"), QByteArray(9000, 'b')));
        m_user = [this](TfBeker &) {
            auto *p = visible<DownloadListPanel>();
            QVERIFY(p);
            p->nameField()->setText(QStringLiteral("letoltes.html"));
            p->addFiles({site() + QStringLiteral("/a.zip"), site() + QStringLiteral("/b.zip"), site() + QStringLiteral("/a.zip")});
            QCOMPARE(p->fileList()->count(), 2);
            p->next();
            QCOMPARE(p->page(), 2);
            p->next();
            QCOMPARE(p->page(), 3);
            p->sizeColumn()->setChecked(true);
            // Index 1 makes the list sort by size, as the order of the rows checked below shows.
            p->sortField()->setCurrentIndex(1); // "Méret"
            p->next();
        };
        run("mi_newdownwizard");
        QTRY_COMPARE(m_shown, QStringList{QStringLiteral("pLetoltesTunder")});
        const QByteArray page = readFile(site() + QStringLiteral("/letoltes.html"));
        const qsizetype b = page.indexOf("<tr><td><A Href=\"b.zip\">b.zip</a></td><td>9.000</td></tr>");
        const qsizetype a = page.indexOf("<tr><td><A Href=\"a.zip\">a.zip</a></td><td>10.000</td></tr>");
        // b > 0 also makes sure the b row was found and not at offset 0; the page text is printed
        // if the check fails.
        QVERIFY2(b > 0 && a > b, page.constData());
        // The page declares ISO-8859-2 and is written in it.
        QVERIFY(page.startsWith("<html>\r\n <head>\r\n  <title>Let\xf6lt\xe9s</title>\r\n"));
        QVERIFY(active());
    }

    // Starts from a set file web.cde holding one template b; mi_updtemp reloads the sets, and a
    // new HTML document gets <p> selected by the braces.
    void codeTemplateNewModifyDelete()
    {
        BoxAnswerer boxes;
        const QString patterns = ProgramDir::path() + QStringLiteral("Patterns");
        QVERIFY(writeFile(patterns + QStringLiteral("/web.cde"), "b\r\n=<b>|</b>\r\n"));
        run("mi_updtemp");
        QVERIFY(docs().UjBetolt(QString(), QLatin1Char('h')) >= 0);
        loadMarked(active(), QStringLiteral("{<p>}"));
        QCOMPARE(boxes.requests.size(), 0);
        // New: the selection is the code; the keyword is checked first.
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<CodeTemplatePanel *>(h.visiblePanel());
            QVERIFY(p);
            QCOMPARE(p->codeField()->toPlainText(), QStringLiteral("<p>"));
            QCOMPARE(p->setList()->currentText(), QStringLiteral("WEB"));
            p->keywordField()->setText(QStringLiteral("B"));
            p->act(); // taken, in another case
            p->keywordField()->setText(QStringLiteral(";p"));
            p->act(); // would be a comment line
            p->keywordField()->setText(QStringLiteral("p"));
            // The accepted keyword is appended as a keyword line and an "=" line; the selection
            // had no text after it, so the "|" cursor mark ends the code.
            p->act();
        };
        run("mi_newtemp");
        // Exactly the two refusals are shown; a successful save asks nothing.
        QCOMPARE(boxes.requests.size(), 2);
        QVERIFY(boxes.requests[0].text.startsWith(QStringLiteral("Ilyen nevű elem már meg van adva.")));
        QVERIFY(boxes.requests[1].text.contains(QStringLiteral("(;)")));
        QCOMPARE(readFile(patterns + QStringLiteral("/web.cde")), QByteArray("b\r\n=<b>|</b>\r\np\r\n=<p>|\r\n"));

        // Modify "b": it moves to the end.
        m_user = [](TfBeker &h) {
            auto *p = qobject_cast<CodeTemplatePanel *>(h.visiblePanel());
            QCOMPARE(p->codeField()->toPlainText(), QStringLiteral("<b></b>"));
            p->codeField()->setPlainText(QStringLiteral("<strong></strong>"));
            QTextCursor c = p->codeField()->textCursor();
            // Position 8 falls just after "<strong>", and that is where "|" is written in the
            // saved code.
            c.setPosition(8);
            p->codeField()->setTextCursor(c);
            p->act();
        };
        CodeTemplateArea *area = m_win->findChild<CodeTemplateArea *>();
        QVERIFY(area);
        // openPanel(2, ...) edits template b; saving removes it from its place and appends it
        // after p.
        area->openPanel(2, QStringLiteral("b"));
        QCOMPARE(readFile(patterns + QStringLiteral("/web.cde")), QByteArray("p\r\n=<p>|\r\nb\r\n=<strong>|</strong>\r\n"));
        // The expander's list follows at once.
        QCOMPARE(m_host->editing().abbreviations(), area->set().list());

        // Delete both: the set file goes with the last one.
        boxes.setDefault(MsgBox::Yes);
        // boxes.setDefault(MsgBox::Yes) confirms each delete; the lambda only presses the panel's
        // action.
        m_user = [](TfBeker &h) { qobject_cast<CodeTemplatePanel *>(h.visiblePanel())->act(); };
        area->openPanel(3, QStringLiteral("p"));
        QCOMPARE(readFile(patterns + QStringLiteral("/web.cde")), QByteArray("b\r\n=<strong>|</strong>\r\n"));
        area->openPanel(3, QStringLiteral("b"));
        // Deleting the last template removes the set file itself and leaves no current set.
        QVERIFY(!QFile::exists(patterns + QStringLiteral("/web.cde")));
        QVERIFY(area->currentSet().isEmpty());
    }

    // Inserting template b wraps the selected text at the template's "|" mark, keeping the text
    // around the selection.
    void templateInsertsWithTheSelectionAtTheMark()
    {
        BoxAnswerer boxes;
        QVERIFY(writeFile(ProgramDir::path() + QStringLiteral("Patterns/web.cde"), "b\r\n=<b>|</b>\r\n"));
        run("mi_updtemp");
        QVERIFY(docs().UjBetolt(QString(), QLatin1Char('h')) >= 0);
        loadMarked(active(), QStringLiteral("x {bold} y"));
        m_win->findChild<CodeTemplateArea *>()->insertTemplate(QStringLiteral("b"));
        QCOMPARE(QString::fromUtf8(active()->bytes()), QStringLiteral("x <b>bold</b> y"));
    }

    void documentTemplates()
    {
        QVERIFY(docs().UjBetolt(QString(), QLatin1Char('h')) >= 0);
        // The "|" here marks the cursor and is not saved, as the expected template bytes show.
        loadMarked(active(), QStringLiteral("<p>sablon</p>|"));
        BoxAnswerer boxes;
        // Each pushed answer goes to the next question: Yes stores the current document as
        // html.ptr. After No the file instead starts with the HTML 4.0 doctype, and Cancel on the
        // JS command writes nothing.
        boxes.push(MsgBox::Yes);
        run("mi_savepatternHTML");
        const QString html = ProgramDir::path() + QStringLiteral("Patterns/html.ptr");
        QCOMPARE(readFile(html), QByteArray("<p>sablon</p>"));
        boxes.push(MsgBox::No);
        run("mi_savepatternHTML");
        QVERIFY(readFile(html).startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 //EN\">\r\n"));
        boxes.push(MsgBox::Cancel);
        run("mi_savepatternJS");
        QVERIFY(!QFile::exists(ProgramDir::path() + QStringLiteral("Patterns/javascript.ptr")));

        // A custom template: a name leaving Patterns is refused and asked again.
        boxes.requests.clear();
        // Answers are consumed in order: the first name, acknowledging the refusal, then the
        // second name.
        boxes.push(MsgBox::Ok, QStringLiteral("../kint.html"));
        boxes.push(MsgBox::Ok); // the refusal
        boxes.push(MsgBox::Ok, QStringLiteral("sajat.html"));
        run("mi_savepatternother");
        // The refused name writes nothing beside Patterns; only the second name is saved, holding
        // the document's text.
        QVERIFY(!QFile::exists(ProgramDir::path() + QStringLiteral("kint.html")));
        QCOMPARE(readFile(ProgramDir::path() + QStringLiteral("Patterns/sajat.html")), QByteArray("<p>sablon</p>"));
    }
};

QTEST_MAIN(TstWizardPanels)
#include "tst_wizardpanels.moc"
