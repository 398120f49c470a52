// The document manager as the window sees it: what opening, switching and
// closing announce, and how often the window's handling runs for one open.
#include "tests/support/mainwindowtest.h"

#include "app/doctabwidget.h"
#include "core/names.h"
#include "core/settings.h"

#include <QLabel>

#include <QSignalSpy>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Each test gets a fresh main window from init() and loses it in cleanup(). writeDoc places
// documents under Projects in the fixture's temporary folder.
class TstDocumentManager : public MainWindowTest
{
    Q_OBJECT

    QString writeDoc(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->file(QStringLiteral("Projects/") + name);
        writeFile(path, bytes);
        return path;
    }
    // Lets the window finish what the open set in motion (repaints, focus).
    static void settle()
    {
        // Three rounds, because handlers run in one round may post further events. A single round
        // could leave them queued while the counts are read.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void openingOneDocumentRunsTheWindowsHandlingOnce()
    {
        const QString path = writeDoc(QStringLiteral("a.html"), "<html><body><p>x</p></body></html>\r\n");
        QSignalSpy pageChanges(m_win.get(), &TfrmMain::pageChanged);
        QSignalSpy statusUpdates(m_win.get(), &TfrmMain::statusUpdated);
        QSignalSpy configured(&m_win->display(), &EditorDisplay::configured);
        // UjBetolt returns the page index, and the first document opened gets index 0.
        QVERIFY(docs().UjBetolt(path) == 0);
        settle();
        // Each count must be exactly one, so a second run of the window's handling for the same
        // open shows up as 2.
        QCOMPARE(pageChanges.count(), 1);
        QCOMPARE(configured.count(), 1);
        QCOMPARE(statusUpdates.count(), 1);
        // The window shows what it was told.
        QCOMPARE(m_win->tabs()->count(), 1);
        QCOMPARE(m_win->tabs()->tabText(0), QStringLiteral("a.html"));
        // Status panel 3 shows the full path of the active document.
        QCOMPARE(m_win->statusPanel(3)->text(), path);
    }

    void signalsFollowTheDocumentsLife()
    {
        DocumentManager &d = docs();
        QSignalSpy added(&d, &DocumentManager::pageAdded);
        QSignalSpy removed(&d, &DocumentManager::pageRemoved);
        QSignalSpy activated(&d, &DocumentManager::activeChanged);
        QSignalSpy modified(&d, &DocumentManager::modifiedChanged);
        QSignalSpy saved(&d, &DocumentManager::saved);
        const QString a = writeDoc(QStringLiteral("a.txt"), "a");
        const QString b = writeDoc(QStringLiteral("b.txt"), "b");
        d.UjBetolt(a);
        d.UjBetolt(b);
        QCOMPARE(added.count(), 2);
        QCOMPARE(activated.count(), 2);
        // activeChanged carries the new index, and the second document opened sits at index 1.
        QCOMPARE(activated.last().at(0).toInt(), 1);
        // Opening an open file only activates its tab.
        QCOMPARE(d.UjBetolt(a), 0);
        QCOMPARE(added.count(), 2);
        QCOMPARE(activated.last().at(0).toInt(), 0);
        QCOMPARE(m_win->tabs()->currentIndex(), 0);
        // The user's click on a tab activates it in the manager.
        m_win->tabs()->setCurrentIndex(1);
        // The tab widget and the manager stay in step in both directions.
        QCOMPARE(d.activeIndex(), 1);
        // Modified and saved.
        d.active()->insert(QStringLiteral("x"));
        QCOMPARE(modified.count(), 1);
        // The second signal argument is the modified flag, and the tab caption gets " *" while it
        // is set.
        QCOMPARE(modified.last().at(1).toBool(), true);
        QCOMPARE(m_win->tabs()->tabText(1), QStringLiteral("b.txt *"));
        QVERIFY(d.saveActive());
        QCOMPARE(saved.count(), 1);
        // saved carries the document's path as its second argument.
        QCOMPARE(saved.last().at(1).toString(), b);
        QCOMPARE(modified.last().at(1).toBool(), false);
        QCOMPARE(m_win->tabs()->tabText(1), QStringLiteral("b.txt"));
        // Closing goes back to the document that was active before.
        QVERIFY(d.closeActive());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(d.count(), 1);
        QCOMPARE(m_win->tabs()->count(), 1);
        QCOMPARE(d.active()->identity(), a);
        QVERIFY(d.closeActive());
        // Closing the last document announces index -1, and the window shows its start panel
        // again.
        QCOMPARE(activated.last().at(0).toInt(), -1);
        QVERIFY(m_win->startPanel()->isVisible());
    }

    void draggedTabsKeepTheManagersOrder()
    {
        DocumentManager &d = docs();
        for (const char *n : {"a.txt", "b.txt", "c.txt"})
            d.UjBetolt(writeDoc(QString::fromLatin1(n), n));
        // Moving tab 2 to 0 turns a, b, c into c, a, b, so the manager must report c at 0 and b at
        // 2.
        m_win->tabs()->tabBar()->moveTab(2, 0);
        QCOMPARE(QFileInfo(d.editor(0)->identity()).fileName(), QStringLiteral("c.txt"));
        QCOMPARE(d.caption(0), QStringLiteral("c.txt"));
        // BevanToltve returns the index of an open file by path.
        QCOMPARE(d.BevanToltve(m_dir->file(QStringLiteral("Projects/b.txt"))), 2);
        // The active document stays the active one.
        QCOMPARE(d.active(), d.editor(0));
        QCOMPARE(m_win->tabs()->currentIndex(), 0);
    }

    void ctrlTabGoesToTheNextTab()
    {
        DocumentManager &d = docs();
        d.UjBetolt(writeDoc(QStringLiteral("a.txt"), "a"));
        d.UjBetolt(writeDoc(QStringLiteral("b.txt"), "b"));
        QCOMPARE(d.activeIndex(), 1);
        m_win->act(QStringLiteral("aNextTab"))->trigger();
        QCOMPARE(d.activeIndex(), 0);
        m_win->act(QStringLiteral("aNextTab"))->trigger();
        QCOMPARE(d.activeIndex(), 1);
    }

    void documentsOfNoKindGetNoHighlighting()
    {
        // One mapping between kinds and highlighters: a document of no
        // language is plain text wherever it comes from.
        DocumentManager &d = docs();
        // An empty path with ' ' creates a new document instead of opening one.
        const int created = d.UjBetolt(QString(), QLatin1Char(' '));
        QCOMPARE(d.docPage(created)->highlighterIndex(), int(HighlightText));
        QVERIFY(!d.editor(created)->lexer());
        const int opened = d.UjBetolt(writeDoc(QStringLiteral("notes.xyz"), "x"));
        QCOMPARE(d.docPage(opened)->highlighterIndex(), int(HighlightText));
        QVERIFY(!d.editor(opened)->lexer());
        // KindNone and KindOther both map to plain text, while plain text maps back to KindOther
        // only.
        QCOMPARE(highlighterForKind(KindNone), int(HighlightText));
        QCOMPARE(highlighterForKind(KindOther), int(HighlightText));
        QCOMPARE(kindForHighlighter(HighlightText), int(KindOther));
    }

    void settingsChangesReachEveryEditor()
    {
        DocumentManager &d = docs();
        d.UjBetolt(writeDoc(QStringLiteral("a.html"), "<p>a</p>"));
        d.UjBetolt(writeDoc(QStringLiteral("b.css"), "p{}"));
        QSignalSpy configured(&m_win->display(), &EditorDisplay::configured);
        // Setting the option alone does nothing visible. announceChange makes each of the two open
        // editors configure itself, hence two signals.
        Settings::instance().options().OBI(OptFontSize, 17);
        Settings::instance().announceChange();
        QCOMPARE(configured.count(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(m_win->display().highlighters().editorFont().pointSize(), 17);
    }
};

QTEST_MAIN(TstDocumentManager)
#include "tst_documentmanager.moc"
