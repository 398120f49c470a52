// The help window with the real browser (under Xvfb) and pages of a local
// HTTP server: an element's web help list (add, remove, the rewrite at
// closing), saved copies of pages (three saves, two files) shown without
// access to local files, a missing saved page, the program's help pages and
// F1 in the main window.
#include "app/helpcommands.h"
#include "core/browser.h"
#include "core/documentmanager.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/names.h"
#include "core/settings.h"
#include "app/webtab.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/help/helplogic.h"
#include "dialogs/help/helpwindow.h"
#include "dialogs/host/dialoghost.h"
#include "platform/programdir.h"
#include "tests/support/e2e.h"
#include "tests/support/httpserver.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/waiting.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;
using kalamo::test::e2e::Needs;
using kalamo::test::e2e::unavailable;

class TstHelpWindow : public MainWindowTest
{
    Q_OBJECT

    TfrmHelp &help() const { return DialogArea::of(m_win.get())->host().help(); }

    QByteArray page(const char *title) { return QByteArray("<html><head><title>") + title + "</title></head><body><p>" + title + "</p></body></html>"; }

    // Waits for the next end of a load in the help window.
    bool loaded(QSignalSpy &spy)
    {
        const int before = int(spy.size());
        return waitUntil([&] { return spy.size() > before; }, 60000) && spy.last().at(0).toBool();
    }

    void trigger(const char *name)
    {
        QMenu *menu = help().findChild<QMenu *>("pBongeszo");
        QVERIFY(menu);
        QAction *a = menu->findChild<QAction *>(name);
        QVERIFY2(a, name);
        a->trigger();
    }

private slots:
    void initTestCase()
    {
        if (const QString why = unavailable(Needs::Display); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(m_server.isListening());
        m_server.route("/a", 200, page("Alfa"));
        m_server.route("/b", 200, page("Beta"));
        m_server.route("/c", 200, page("Gamma"));
        m_server.route("/search", 200, page("Kereses"));
    }
    void init() { startWindow(); }
    void cleanup()
    {
        help().close();
        stopWindow();
    }

    void webHelpListAddRemoveAndRewrite()
    {
        const QString a = m_server.url("/a").toString(), b = m_server.url("/b").toString(), c = m_server.url("/c").toString();
        const QString ini = ProgramDir::file("Data/webhelp.ini");
        QVERIFY(writeFile(ini, ("[BODY]\r\n1=" + a + "\r\n2=" + b + "\r\n").toUtf8()));
        QSignalSpy spy(&help(), &TfrmHelp::pageLoaded);
        help().showWebHelp("&BODY");
        QVERIFY(loaded(spy));
        QCOMPARE(help().mode(), TfrmHelp::Web);
        QCOMPARE(help().entries(), (QStringList{a, b}));
        QCOMPARE(help().addressBox()->currentText(), a);
        QCOMPARE(help().browser()->title(), QStringLiteral("Alfa"));

        // Enter in the address box opens the address; "Lap hozzáadása" keeps it.
        help().addressBox()->setEditText(c);
        QTest::keyClick(help().addressBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(loaded(spy));
        QCOMPARE(help().browser()->title(), QStringLiteral("Gamma"));
        trigger("mi_helppageadd");
        trigger("mi_helppageadd"); // no second copy
        QCOMPARE(help().entries(), (QStringList{a, b, c}));
        // "Lap eltávolítása" takes the box's text out of the list.
        help().addressBox()->setEditText(b);
        trigger("mi_helppagedel");
        QCOMPARE(help().entries(), (QStringList{a, c}));

        // Closing on the first page: it goes to the end of the stored list.
        help().addressBox()->setEditText(a);
        help().close();
        QCOMPARE(webHelpList(ini, "BODY"), (QStringList{c, a}));
        // Hidden, the window keeps its browser blank.
        QVERIFY(waitUntil([&] { return help().browser()->title() != QLatin1String("Alfa"); }, 20000));
    }

    void savedThreeTimesShownWithoutLocalFiles()
    {
        const QString a = m_server.url("/a").toString();
        QVERIFY(writeFile(ProgramDir::file("Data/webhelp.ini"), ("[HEAD]\r\n1=" + a + "\r\n").toUtf8()));
        QSignalSpy spy(&help(), &TfrmHelp::pageLoaded);
        help().showWebHelp("HEAD");
        QVERIFY(loaded(spy));
        const QString folder = ProgramDir::file("WebHelp");
        trigger("mi_helppagesave");
        QVERIFY(waitUntil([&] { return QFileInfo::exists(folder + "/HEAD_0.htm"); }, 20000));
        trigger("mi_helppagesave");
        QVERIFY(waitUntil([&] { return QFileInfo::exists(folder + "/HEAD_1.htm"); }, 20000));
        // The third save goes to _1 again (taken away here to see it come back).
        QVERIFY(QFile::remove(folder + "/HEAD_1.htm"));
        trigger("mi_helppagesave");
        QVERIFY(waitUntil([&] { return QFileInfo::exists(folder + "/HEAD_1.htm"); }, 20000));
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"HEAD_0.htm", "HEAD_1.htm"}));
        QVERIFY(waitUntil([&] { return help().entries().size() == 3; }, 5000));
        QCOMPARE(help().entries(), (QStringList{a, "HEAD 0", "HEAD 1"}));
        const QString saved = QString::fromUtf8(readFile(folder + "/HEAD_0.htm"));
        QVERIFY(saved.contains("Alfa"));
        QVERIFY(saved.contains("A dokumentum eredeti forrása: <a href=\"" + a + "\""));

        // A saved page opens by its name; the box keeps the name.
        help().addressBox()->setEditText("HEAD 0");
        QTest::keyClick(help().addressBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(loaded(spy));
        QCOMPARE(help().addressBox()->currentText(), QStringLiteral("HEAD 0"));
        QCOMPARE(help().savedMarker(), QStringLiteral("HEAD 0"));
        QVERIFY(help().browser()->location().isLocalFile());

        // A saved page cannot read the user's files: the page's own script
        // reads a file beside it and shows what it got in its title.
        QVERIFY(writeFile(folder + "/secret.txt", "titok"));
        const QByteArray reader = "<html><head><title>-</title><script>var r='tiltva';try{var x=new XMLHttpRequest();"
                                  "x.open('GET','secret.txt',false);x.send();if(x.responseText)r=x.responseText;}"
                                  "catch(e){}document.title=r;</script></head><body>x</body></html>";
        QVERIFY(writeFile(folder + "/HEAD_5.htm", reader));
        help().navigateTo("HEAD 5");
        QVERIFY(loaded(spy));
        QVERIFY(waitUntil([&] { return help().browser()->title() != QLatin1String("-"); }, 20000));
        QCOMPARE(help().browser()->title(), QStringLiteral("tiltva"));
        // The same page in an ordinary browser reads it: the check above can fail.
        Browser *plain = makeBrowser(nullptr);
        QVERIFY(plain);
        QSignalSpy plainLoaded(plain, &Browser::loadFinished);
        plain->navigate(QUrl::fromLocalFile(folder + "/HEAD_5.htm"));
        QVERIFY(plainLoaded.wait(60000));
        QVERIFY(waitUntil([&] { return plain->title() != QLatin1String("-"); }, 20000));
        QCOMPARE(plain->title(), QStringLiteral("titok"));
        delete plain;
    }

    void missingSavedPageOffersToRemoveIt()
    {
        QVERIFY(writeFile(ProgramDir::file("Data/webhelp.ini"), "[BODY]\r\n1=BODY 7\r\n2=BODY 8\r\n"));
        BoxAnswerer boxes;
        boxes.push(MsgBox::No);
        help().showWebHelp("BODY");
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(mes(26) + "\r\n"));
        QVERIFY(boxes.requests[0].text.contains("BODY_7.htm"));
        QVERIFY(boxes.requests[0].text.endsWith(mes(97)));
        QCOMPARE(help().entries(), (QStringList{"BODY 7", "BODY 8"}));
        boxes.push(MsgBox::Yes);
        help().navigateTo("BODY 8");
        QCOMPARE(help().entries(), QStringList{"BODY 7"});
        QVERIFY(help().addressBox()->currentText().isEmpty());
    }

    void helpPagesOfTheProgram()
    {
        // A missing page offers the download centre for the help.
        QList<int> kinds;
        const auto old = TfBeker::Letoltes;
        TfBeker::Letoltes = [&](int kind, const QString &) { kinds << kind; };
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes);
        QFile::remove(helpTopicPath(0));
        m_win->helpCommands().openHelpTopic(0);
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(kinds, QList<int>{6});
        // An installed page is shown in the help window.
        QVERIFY(writeFile(helpTopicPath(33), "<html><head><title>FTP súgó</title></head><body>FTP</body></html>"));
        QSignalSpy spy(&help(), &TfrmHelp::pageLoaded);
        m_win->helpCommands().openHelpTopic(33, "FTP");
        QVERIFY(loaded(spy));
        QCOMPARE(help().mode(), TfrmHelp::Topic);
        QCOMPARE(TfBeker::helpPage, 33);
        QCOMPARE(help().browser()->location(), QUrl::fromLocalFile(helpTopicPath(33)));
        TfBeker::Letoltes = old;
    }

    void f1LooksUpTheSelectedWord()
    {
        HelpCommands &h = m_win->helpCommands();
        Settings::instance().setOption(ByteWebPagesInside, 1);
        setExternalPageHost(39, m_server.url("").toString());
        h.setLookUpSite(SiteSearch);
        docs().UjBetolt(QString(), QLatin1Char('h'));
        active()->setText("<p>str_replace</p>");
        active()->setSelection(0, 3, 0, 14);
        m_server.resetCounts();
        m_win->act("mi_openhelp")->trigger();
        QCOMPARE(h.lookUpBox()->currentText(), QStringLiteral("str_replace"));
        QVERIFY(h.lastAddress().endsWith("/search?q=str_replace"));
        QVERIFY(waitUntil([&] { return m_server.requestCount("/search") > 0; }, 60000));
        setExternalPageHost(39, QString());
    }

private:
    HttpServer m_server;
};

QTEST_MAIN(TstHelpWindow)
#include "tst_helpwindow.moc"
