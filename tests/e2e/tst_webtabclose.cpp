// Browser tabs close like every other tab, and closing one frees its browser
// (run under Xvfb: the browser component needs a real display).
#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "app/webtab.h"
#include "core/settings.h"
#include "tests/support/e2e.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include "core/browser.h"

#include <memory>

using namespace kalamo;
using namespace kalamo::test;
using kalamo::test::e2e::Needs;
using kalamo::test::e2e::unavailable;

class TstWebTabClose : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const QString why = unavailable(Needs::Display); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void init()
    {
        startWindow();
        Settings::instance().setOption(19, 1);
    }
    void cleanup() { stopWindow(); }

    // Each row gives the command, the tabs left and whether the browser tab is destroyed.
    // mi_closeall2 keeps the active tab, which is the browser tab here, so only the other document
    // closes.
    void closeCommandsWorkOnABrowserTab_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("left");       // tabs left
        QTest::addColumn<bool>("browserGone");
        QTest::newRow("Bezár") << "mi_close" << 1 << true;
        QTest::newRow("Mindet bezár") << "mi_closeall" << 0 << true;
        QTest::newRow("Akt. kivételével mind bezárja") << "mi_closeall2" << 1 << false;
        QTest::newRow("the tab's menu") << "pop_close" << 1 << true;
    }
    void closeCommandsWorkOnABrowserTab()
    {
        QFETCH(QString, command);
        QFETCH(int, left);
        QFETCH(bool, browserGone);
        // A plain document is opened first, so there are two documents and the commands that close
        // others have something to close.
        docs().UjBetolt(QString(), QLatin1Char('h'));
        const int idx = m_win->webPages().OldaltNyit(QStringLiteral("|"));
        QVERIFY(idx >= 0);
        // QPointer turns null when its object is destroyed, so the test can see whether the tab
        // and its browser were freed.
        QPointer<WebTab> tab = qobject_cast<WebTab *>(m_win->tabs()->widget(idx));
        QVERIFY(tab);
        QPointer<Browser> view = tab->view();
        QVERIFY(view);
        QCOMPARE(docs().activeIndex(), idx);
        QVERIFY(!active());
        for (const char *name : {"mi_close", "mi_closeall", "mi_closeall2"})
            QVERIFY2(m_win->act(name)->isEnabled(), name);
        BoxAnswerer no; // the new document is not to be saved
        no.setDefault(MsgBox::No);
        if (command == QLatin1String("pop_close")) {
            // The unique_ptr owns the popup; its close action is found by the object name
            // "pop_close".
            std::unique_ptr<QMenu> menu(m_win->createPopHtml());
            QAction *close = menu->findChild<QAction *>(command);
            QVERIFY(close && close->isEnabled());
            close->trigger();
        } else {
            m_win->act(command)->trigger();
        }
        QCOMPARE(docs().count(), left);
        if (browserGone) {
            // QTRY_VERIFY polls, so the destruction may come after trigger() returns.
            QTRY_VERIFY(tab.isNull());
            QTRY_VERIFY(view.isNull());
        } else {
            QVERIFY(view);
            // The surviving tab is still the same object and is now the only document, at index 0.
            QCOMPARE(docs().page(0), tab.data());
            // The one left closes as well.
            QVERIFY(m_win->act("mi_close")->isEnabled());
            m_win->act("mi_close")->trigger();
            QTRY_VERIFY(view.isNull());
        }
        // With no tab left, only the commands of level 1 are on.
        if (docs().count() == 0)
            QVERIFY(!m_win->act("mi_close")->isEnabled());
    }
};

QTEST_MAIN(TstWebTabClose)
#include "tst_webtabclose.moc"
