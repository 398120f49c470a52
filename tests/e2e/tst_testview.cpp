// The test view with the real browser (under Xvfb: the browser component
// renders only on a real display): a relative picture of an unsaved text, the
// view's own temporary file, the element inspector and design-mode editing.
#include "core/browser.h"
#include "core/names.h"
#include "core/settings.h"
#include "core/msgbox.h"
#include "editing/editinghub.h"
#include "tests/support/e2e.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"
#include "tools/preview/previewlogic.h"
#include "tools/preview/testview.h"
#include "app/doctabwidget.h"
#include "editing/table/tablemodel.h"
#include "tools/table/tablepanel.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kalamo;
using namespace kalamo::test;
using kalamo::test::e2e::Needs;
using kalamo::test::e2e::unavailable;

class TstTestView : public MainWindowTest
{
    Q_OBJECT

    TestView &view() const { return m_win->testView(); }
    Browser *browser() const { return view().activeBrowser(); }

    // Runs a script in the shown page and waits for its answer.
    QVariant script(const QString &js)
    {
        QVariant result;
        bool done = false;
        browser()->runScript(js, [&](const QVariant &v) {
            result = v;
            done = true;
        });
        if (!waitUntil([&] { return done; }, 20000))
            return QStringLiteral("no answer");
        return result;
    }

    // Opens `html` as the saved page.html of a temporary folder with a
    // picture beside it, changes it to `edited` and switches the view on.
    bool openView(QTemporaryDir &tmp, const QByteArray &html, const QString &edited, const QString &sub = "site")
    {
        QDir dir(tmp.filePath(sub));
        if (!dir.mkpath("."))
            return false;
        QImage pic(40, 30, QImage::Format_RGB32);
        pic.fill(Qt::red);
        if (!pic.save(dir.filePath("pic.png")) || !writeFile(dir.filePath("page.html"), html))
            return false;
        if (docs().UjBetolt(dir.filePath("page.html")) < 0)
            return false;
        active()->setText(edited);
        QSignalSpy loaded(&view(), &TestView::viewLoaded);
        m_win->act("mi_test")->trigger();
        return waitUntil([&] { return !loaded.isEmpty(); }, 60000) && loaded.first().at(1).toBool();
    }

private slots:
    void initTestCase()
    {
        if (const QString why = unavailable(Needs::Display); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void unsavedTextWithARelativePicture()
    {
        QTemporaryDir tmp;
        const QDir dir(tmp.filePath("my site #1 $x"));
        QVERIFY(writeFile(dir.filePath("tmp.html"), "the user's own"));
        QVERIFY(openView(tmp, "<html><body>saved</body></html>",
                         "<html><body><img id=\"p\" src=\"pic.png\"><p>unsaved</p></body></html>", "my site #1 $x"));
        QVERIFY(active()->docModified());
        QCOMPARE(script("document.getElementById('p').naturalWidth").toInt(), 40);
        QCOMPARE(script("document.body.innerText.trim()").toString(), QString("unsaved"));
        const QString temp = view().tempFile(docs().activePage());
        QCOMPARE(QFileInfo(temp).absolutePath(), QDir::cleanPath(dir.path()));
        QVERIFY(QFileInfo::exists(temp));
        QVERIFY(temp != dir.filePath("tmp.html"));
        // Off again: the view's file is gone, the user's own is as it was.
        m_win->act("mi_test")->trigger();
        QVERIFY(!view().inView(docs().activePage()));
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(readFile(dir.filePath("tmp.html")), QByteArray("the user's own"));
        QCOMPARE(readFile(dir.filePath("page.html")), QByteArray("<html><body>saved</body></html>"));
        QVERIFY(QApplication::focusWidget() == active() || !m_win->isActiveWindow());
    }

    void clickFillsTheInspector()
    {
        QTemporaryDir dir;
        QVERIFY(openView(dir, "<p>x</p>",
                         "<html><body style=\"margin:0\"><h1 id=\"head\" title=\"Cím\" "
                         "style=\"margin:0;height:200px\">Fejléc </h1></body></html>"));
        m_win->act("mi_htmlselect")->setChecked(true);
        QTableWidget *grid = view().inspectorGrid();
        QVERIFY(grid);
        QWidget *render = nullptr;
        QVERIFY(waitUntil([&] { return (render = browser()->focusProxy() ? browser()->focusProxy()->focusProxy() : nullptr); },
                          10000));
        QTest::mouseClick(render, Qt::LeftButton, {}, QPoint(30, 30));
        QVERIFY(waitUntil([&] { return !grid->item(0, 1)->text().isEmpty(); }, 20000));
        QCOMPARE(grid->item(0, 1)->text(), QString("H1"));
        QVERIFY(grid->item(1, 1)->text().startsWith("<h1 id=\"head\""));
        QCOMPARE(grid->item(2, 1)->text(), QString::fromUtf8("Fejléc"));
        QCOMPARE(grid->item(3, 1)->text(), QString("head"));
        QCOMPARE(grid->item(4, 1)->text(), QString::fromUtf8("Cím"));
        m_win->act("mi_htmlselect")->setChecked(false);
        QVERIFY(!grid->isVisible());
    }

    void designModeEditsNeedConfirmation()
    {
        QTemporaryDir dir;
        const QString text = "<html><head></head><body><p id=\"t\">old</p></body></html>";
        QVERIFY(openView(dir, text.toUtf8(), text));
        QAction *edit = view().browserMenu()->findChild<QAction *>("mi_webedit");
        QVERIFY(edit);
        edit->trigger(); // on
        QVERIFY(waitUntil([&] { return script("document.designMode").toString() == "on"; }, 10000));
        QCOMPARE(script("document.getElementById('t').textContent='new';").toString(), QString("new"));
        {
            // Declined: the document keeps its text.
            BoxAnswerer no;
            no.setDefault(MsgBox::No);
            edit->trigger(); // off
            QVERIFY(waitUntil([&] { return no.requests.size() == 1; }, 10000));
            QCOMPARE(active()->text(), text);
        }
        edit->trigger();
        QVERIFY(waitUntil([&] { return script("document.designMode").toString() == "on"; }, 10000));
        BoxAnswerer yes;
        yes.setDefault(MsgBox::Yes);
        edit->trigger();
        QVERIFY(waitUntil([&] { return active()->text().contains("<p id=\"t\">new</p>"); }, 10000));
        QCOMPARE(yes.requests.size(), 1);
        // One undo step brings the old text back.
        active()->undo();
        QCOMPARE(active()->text(), text);
    }

    // In design mode the markup of the commands goes into the page and the
    // edit commands are the page's; switching the view off offers the edits
    // to the document, as one undo step.
    void designModeTakesTheCommands()
    {
        QTemporaryDir dir;
        const QString text = "<html><head></head><body><p id=\"t\">abc</p></body></html>";
        QVERIFY(openView(dir, text.toUtf8(), text));
        QVERIFY(!view().designModeActive());
        QAction *edit = view().browserMenu()->findChild<QAction *>("mi_webedit");
        edit->trigger();
        QVERIFY(waitUntil([&] { return script("document.designMode").toString() == "on"; }, 10000));
        QVERIFY(view().designModeActive());
        QVERIFY(m_win->act("mi_bold")->isEnabled());
        // The caret after "abc": an element dialog's markup lands there.
        script("(function(){var t=document.getElementById('t').firstChild;var r=document.createRange();"
               "r.setStart(t,3);r.collapse(true);var s=getSelection();s.removeAllRanges();s.addRange(r);})()");
        m_win->editing().KodBeszur("<hr id=\"h\">", 0);
        QVERIFY(waitUntil([&] { return script("!!document.getElementById('h')").toBool(); }, 10000));
        QCOMPARE(active()->text(), text);
        // Undo from the menu undoes the page's insertion, not the hidden editor.
        QVERIFY(m_win->act("mi_undo")->isEnabled());
        m_win->act("mi_undo")->trigger();
        QVERIFY(waitUntil([&] { return !script("!!document.getElementById('h')").toBool(); }, 10000));
        m_win->act("mi_redo")->trigger();
        QVERIFY(waitUntil([&] { return script("!!document.getElementById('h')").toBool(); }, 10000));
        QCOMPARE(active()->text(), text);
        // F9 while editing the page: the edits are offered first.
        BoxAnswerer yes;
        yes.setDefault(MsgBox::Yes);
        m_win->act("mi_test")->trigger();
        QVERIFY(waitUntil([&] { return !view().inView(docs().activePage()); }, 10000));
        QCOMPARE(yes.requests.size(), 1);
        QVERIFY(active()->text().contains("<hr id=\"h\">"));
        QVERIFY(active()->isVisible());
        active()->undo();
        QCOMPARE(active()->text(), text);
    }

    // A browser tab: design mode enables the markup commands and shows on
    // its mode button; leaving it takes them away again.
    void browserTabDesignModeState()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("web.html"), "<html><body><p>lap</p></body></html>"));
        Settings::instance().setOption(19, 1);
        QVERIFY(m_win->webPages().OldaltNyit(QUrl::fromLocalFile(dir.filePath("web.html")).toString()) >= 0);
        Browser *b = browser();
        QVERIFY(b);
        QVERIFY(waitUntil([&] { return b->hasDocument() && !b->busy(); }, 60000));
        auto *mode = m_win->tabs()->currentWidget()->findChild<QToolButton *>(QString("sb1_%1").arg(b->property("tag").toInt()));
        QVERIFY(mode);
        QVERIFY(waitUntil([&] { return mode->text() == QString::fromUtf8("Normál mód"); }, 10000));
        QVERIFY(!m_win->act("mi_bold")->isEnabled());
        QAction *edit = view().browserMenu()->findChild<QAction *>("mi_webedit");
        edit->setChecked(true);
        emit edit->triggered(true);
        QVERIFY(m_win->act("mi_bold")->isEnabled());
        QCOMPARE(mode->text(), QString::fromUtf8("Szerkesztő mód"));
        QCOMPARE(b->toolTip(), QString::fromUtf8("Szerkesztő mód"));
        QVERIFY(waitUntil([&] { return script("document.designMode").toString() == "on"; }, 10000));
        edit->setChecked(false);
        emit edit->triggered(false);
        QVERIFY(!m_win->act("mi_bold")->isEnabled());
        QCOMPARE(mode->text(), QString::fromUtf8("Normál mód"));
        QVERIFY(waitUntil([&] { return script("document.designMode").toString() == "off"; }, 10000));
    }

    // F9 while the table builder is shown and the editor is not focused: the
    // table inside the document's head, shown through a temporary file that
    // goes with the view.
    void tablePreviewInTheDocumentsHead()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("page.html"),
                          "<html><head><style>td{color:rgb(255,0,0)}</style></head><body>lap</body></html>"));
        QVERIFY(docs().UjBetolt(dir.filePath("page.html")) >= 0);
        m_win->act("mi_tablebar")->trigger();
        QVERIFY(m_win->tableBuilder().isVisible());
        m_win->tableBuilder().model().setText(0, 0, QString::fromUtf8("cellaszöveg"));
        m_win->tableBuilder().setFocus();
        // A zoom level chosen while no page is shown waits for the next page.
        QMenu *scale = view().browserMenu()->findChild<QMenu *>("mi_webpagescale");
        QVERIFY(scale);
        for (QAction *a : scale->actions())
            if (a->text() == "150%")
                a->trigger();
        QCOMPARE(view().zoomPercent(), 150);
        QSignalSpy loaded(&view(), &TestView::viewLoaded);
        m_win->act("mi_test")->trigger();
        QVERIFY(waitUntil([&] { return !loaded.isEmpty(); }, 60000));
        QVERIFY(view().showsTable(docs().activePage()));
        QCOMPARE(browser()->toolTip(), QString::fromUtf8("A szerkesztett táblázat aktuális kinézete"));
        QCOMPARE(browser()->zoom(), 1.5);
        QCOMPARE(script("document.querySelector('td').textContent").toString(), QString::fromUtf8("cellaszöveg"));
        QCOMPARE(script("getComputedStyle(document.querySelector('td')).color").toString(), QString("rgb(255, 0, 0)"));
        const QString temp = view().tempFile(docs().activePage());
        QCOMPARE(QFileInfo(temp).suffix(), QString("htm"));
        m_win->act("mi_test")->trigger();
        QVERIFY(!view().inView(docs().activePage()));
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.html"});
    }

    // Element properties: the edited element replaces the page's, and the
    // page reaches the document after a confirmation, as one undo step.
    void elementPropertiesReplaceTheElement()
    {
        QTemporaryDir dir;
        const QString text = "<html><head></head><body><p>a</p><img id=\"t\" src=\"pic.png\"></body></html>";
        QVERIFY(openView(dir, text.toUtf8(), text));
        QAction *edit = view().browserMenu()->findChild<QAction *>("mi_webedit");
        edit->trigger();
        QVERIFY(waitUntil([&] { return script("document.designMode").toString() == "on"; }, 10000));
        QCOMPARE(script("(function(){var e=document.getElementById('t');var p=e.parentNode;"
                        "var i=Array.prototype.indexOf.call(p.childNodes,e);var r=document.createRange();"
                        "r.setStart(p,i);r.setEnd(p,i+1);var s=getSelection();s.removeAllRanges();s.addRange(r);"
                        "return s.rangeCount;})()")
                     .toInt(),
                 1);
        BoxAnswerer boxes;
        boxes.push(MsgBox::Ok, "<b id=\"n\">new</b>"); // the properties' text
        boxes.push(MsgBox::Yes);                         // taken over into the document
        view().browserMenu()->findChild<QAction *>("mi_webelementproperties")->trigger();
        QVERIFY(waitUntil([&] { return active()->text().contains("<b id=\"n\">new</b>"); }, 20000));
        QVERIFY(!active()->text().contains("<img"));
        QCOMPARE(boxes.requests.size(), 2);
        QVERIFY(boxes.requests[0].inputDefault.startsWith("<img id=\"t\""));
        active()->undo();
        QCOMPARE(active()->text(), text);
    }

    // A browser tab: its caption follows the loaded address, the source view
    // shows the page, and the page can be saved as a new document.
    void browserTabSourceAndSave()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("web.html"), "<html><body><p>forr\xC3\xA1s</p></body></html>"));
        Settings::instance().setOption(19, 1);
        const QString address = QUrl::fromLocalFile(dir.filePath("web.html")).toString();
        const int idx = m_win->webPages().OldaltNyit(address);
        QVERIFY(idx >= 0);
        Browser *b = browser();
        QVERIFY(b);
        QVERIFY(waitUntil([&] { return b->hasDocument() && !b->busy(); }, 60000));
        QVERIFY(waitUntil([&] { return docs().caption(idx) == tabCaption(b->location().toString()); }, 10000));
        QAction *code = view().browserMenu()->findChild<QAction *>("mi_source1");
        code->setChecked(true);
        emit code->triggered(true);
        auto *source = m_win->tabs()->widget(idx)->findChild<QsciScintilla *>(QString("e%1").arg(b->property("tag").toInt()));
        QVERIFY(source);
        QVERIFY(waitUntil([&] { return source->text().contains(QString::fromUtf8("<p>forrás</p>")); }, 10000));
        QVERIFY(source->text().startsWith("<!-- Eredeti hely (forrás) a weben: " + b->location().toString() + " -->\r\n"));
        const int before = docs().count();
        view().browserMenu()->findChild<QAction *>("mi_savepage")->trigger();
        QCOMPARE(docs().count(), before + 1);
        QVERIFY(active());
        QCOMPARE(active()->text(), source->text());
    }

    // The live view sits beside the editor and follows the typing once it
    // pauses, keeping the page's scroll position.
    void liveViewFollowsTyping()
    {
        m_win->act("mi_livepreview")->setChecked(true);
        QTemporaryDir dir;
        const QString text = "<html><body><div style=\"height:5000px\">tall</div><p id=\"e\">one</p></body></html>";
        QVERIFY(openView(dir, text.toUtf8(), text));
        QVERIFY(active()->isVisible());
        QVERIFY(browser()->isVisible());
        script("window.scrollTo(0, 700)");
        QVERIFY(waitUntil([&] { return script("window.scrollY").toInt() == 700; }, 10000));
        QSignalSpy loaded(&view(), &TestView::viewLoaded);
        active()->setFocus();
        QString changed = text;
        changed.replace(">one<", ">two<");
        active()->setText(changed);
        QVERIFY(waitUntil([&] { return !loaded.isEmpty(); }, 20000));
        QVERIFY(waitUntil([&] { return script("document.getElementById('e').textContent").toString() == "two"; }, 10000));
        QVERIFY(waitUntil([&] { return script("window.scrollY").toInt() == 700; }, 10000));
        m_win->act("mi_test")->trigger();
        QVERIFY(active()->isVisible());
        QVERIFY(!view().inView(docs().activePage()));
    }

    // "Élő tesztnézet" shows the page beside the editor as soon as it is
    // switched on, without F9; keys typed into the editor reach the page once
    // the typing pauses; switched off, the editor has the tab again and the
    // view's temporary file is gone.  The switch is kept over a restart, and a
    // page opened then shows its live view at once; F9 on it ends the live view.
    void liveViewAppearsWhenSwitchedOn()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath("site/live.html");
        const QString text = "<html><body><p id=\"e\">egy</p></body></html>";
        QVERIFY(writeFile(page, text.toUtf8()));
        QVERIFY(docs().UjBetolt(page) >= 0);
        QSignalSpy loaded(&view(), &TestView::viewLoaded);
        m_win->act("mi_livepreview")->setChecked(true);
        QVERIFY(waitUntil([&] { return !loaded.isEmpty(); }, 60000));
        QVERIFY(loaded.first().at(1).toBool());
        QVERIFY(view().isLive(docs().activePage()));
        Browser *b = browser();
        QVERIFY(b);
        // Side by side, each of a useful width, the page right of the editor.
        QVERIFY(active()->isVisible());
        QVERIFY(b->isVisible());
        QVERIFY2(active()->width() > 200 && b->width() > 200,
                 qPrintable(QString("editor %1, page %2").arg(active()->width()).arg(b->width())));
        QVERIFY(b->mapTo(m_win.get(), QPoint()).x() > active()->mapTo(m_win.get(), QPoint()).x());
        // The unmodified saved page is shown from its own file.
        QCOMPARE(b->location().toLocalFile(), page);
        QCOMPARE(script("document.getElementById('e').textContent").toString(), QString("egy"));

        // Typed keys: the page follows once the typing pauses, through a
        // temporary file of the view's own beside the page.
        active()->setFocus();
        active()->setCursorPosition(0, int(text.indexOf("egy")) + 3);
        QTest::keyClicks(active(), " ketto");
        QVERIFY(waitUntil([&] { return script("document.getElementById('e').textContent").toString() == "egy ketto"; },
                          20000));
        const QString temp = view().tempFile(docs().activePage());
        QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(page).absolutePath());
        QCOMPARE(b->location().toLocalFile(), temp);
        QVERIFY(QApplication::focusWidget() == active() || !m_win->isActiveWindow());
        QCOMPARE(readFile(page), text.toUtf8());

        // Off: the editor alone, the view's file gone.
        m_win->act("mi_livepreview")->setChecked(false);
        QVERIFY(!view().inView(docs().activePage()));
        QVERIFY(active()->isVisible());
        QVERIFY(!b->isVisible());
        QVERIFY(!QFileInfo::exists(temp));

        // Kept over a restart: a page opened then shows its live view.
        m_win->act("mi_livepreview")->setChecked(true);
        restartWindow();
        QVERIFY(m_win->act("mi_livepreview")->isChecked());
        QSignalSpy again(&view(), &TestView::viewLoaded);
        QVERIFY(docs().UjBetolt(page) >= 0);
        QVERIFY(waitUntil([&] { return !again.isEmpty(); }, 60000));
        QVERIFY(view().isLive(docs().activePage()));
        QVERIFY(active()->isVisible());
        QVERIFY(browser()->isVisible());
        // F9 on the live view ends it, and its switch follows.
        m_win->act("mi_test")->trigger();
        QVERIFY(!view().inView(docs().activePage()));
        QVERIFY(!m_win->act("mi_livepreview")->isChecked());
        QVERIFY(!Settings::instance().options().OKB(OptLivePreview));
        QVERIFY(active()->isVisible());
    }

    // "Tesztnézet idejére a Bal eszköztár elrejtése": a shown left panel
    // gives way to the view and comes back with the next F9; a hidden one
    // stays hidden both times.  The live view switch is an option row.
    void leftPanelGivesWayToTheView()
    {
        Settings::instance().setOption(ByteHideLeftForPreview, 1);
        QAction *left = m_win->act("mi_leftbar");
        QVERIFY(left && left->isCheckable());
        if (!left->isChecked())
            left->trigger();
        QVERIFY(left->isChecked());
        QTemporaryDir dir;
        const QString text = "<html><body><p>a</p></body></html>";
        QVERIFY(openView(dir, text.toUtf8(), text));
        QVERIFY(!left->isChecked());
        m_win->act("mi_test")->trigger();
        QVERIFY(!view().inView(docs().activePage()));
        QVERIFY(left->isChecked());
        left->trigger();
        QSignalSpy loaded(&view(), &TestView::viewLoaded);
        m_win->act("mi_test")->trigger();
        QVERIFY(waitUntil([&] { return !loaded.isEmpty(); }, 60000));
        QVERIFY(!left->isChecked());
        m_win->act("mi_test")->trigger();
        QVERIFY(!left->isChecked());
        Settings::instance().setOption(ByteHideLeftForPreview, 0);

        m_win->act("mi_livepreview")->setChecked(true);
        QVERIFY(Settings::instance().options().OKB(OptLivePreview));
        m_win->act("mi_livepreview")->setChecked(false);
        QVERIFY(!Settings::instance().options().OKB(OptLivePreview));
    }
};

QTEST_MAIN(TstTestView)
#include "tst_testview.moc"
