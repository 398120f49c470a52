// Workspaces in the main window: a saved workspace brings back the same
// tabs, carets, highlighters, toolbars and active tab; the start-up workspace
// written at exit brings back the last session; a load the user cancels
// changes nothing.
#include "tests/support/mainwindowtest.h"

#include "app/toolbars.h"
#include "app/workspaces.h"
#include "core/names.h"
#include "editing/charpos.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolBar>

using namespace kalamo;
using namespace kalamo::test;

class TstWorkspaceWindow : public MainWindowTest
{
    Q_OBJECT

    QString writeDoc(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->file(QStringLiteral("Projects/") + name);
        writeFile(path, bytes);
        return path;
    }
    static long caretChars(DocEditor *ed)
    {
        return charIndexOfByte(ed, long(ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    }
    static void setCaretChars(DocEditor *ed, long chars)
    {
        ed->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(bytePosOfChar(ed, chars)));
    }
    QStringList openPaths() const
    {
        QStringList out;
        for (int i = 0; i < docs().count(); ++i)
            out << (docs().editor(i) ? docs().editor(i)->identity() : QString());
        return out;
    }

private slots:
    void init()
    {
        startWindow();
        QDir().mkpath(m_dir->file("Spaces"));
    }
    void cleanup() { stopWindow(); }

    void aSavedWorkspaceComesBack()
    {
        const QString a = writeDoc("a.html", "<p>\xc3\xa1rv\xc3\xadz</p>\r\n<p>m\xc3\xa1sodik</p>\r\n");
        const QString b = writeDoc("b.css", "body { color: red; }\r\n");
        const QString c = writeDoc("c.txt", "egy\r\nketto\r\nharom\r\n");
        for (const QString &p : {a, b, c})
            QVERIFY(docs().UjBetolt(p) >= 0);
        docs().UjBetolt(QString(), QLatin1Char('h')); // untitled: not saved
        setCaretChars(docs().editor(0), 6);
        setCaretChars(docs().editor(1), 3);
        setCaretChars(docs().editor(2), 12);
        docs().activate(1);
        const int high0 = docs().docPage(0)->highlighterIndex();
        const int high1 = docs().docPage(1)->highlighterIndex();
        Toolbars &bars = m_win->toolbars();
        QToolBar *hidden = bars.toolbar("toolTeszt");
        QVERIFY(hidden);
        hidden->hide();

        Workspaces &w = m_win->workspaces();
        QVERIFY(w.SaveSpace("harom", WorkspaceFlags(), QString()));
        QCOMPARE(w.current(), QStringLiteral("harom"));
        const QByteArray saved = readFile(m_dir->file("Spaces/harom.spc"));
        QVERIFY(saved.contains("[File3]\r\nN=" + c.toUtf8()));
        QVERIFY(!saved.contains("[File4]"));

        BoxAnswerer no;
        no.setDefault(MsgBox::No);
        QVERIFY(docs().closeAll());
        bars.ToolDefault();
        QVERIFY(!hidden->isHidden());

        QVERIFY(w.LoadSpace("harom", false));
        QCOMPARE(openPaths(), QStringList({a, b, c}));
        QCOMPARE(caretChars(docs().editor(0)), 6L);
        QCOMPARE(caretChars(docs().editor(1)), 3L);
        QCOMPARE(caretChars(docs().editor(2)), 12L);
        QCOMPARE(docs().docPage(0)->highlighterIndex(), high0);
        QCOMPARE(docs().docPage(1)->highlighterIndex(), high1);
        QCOMPARE(docs().activeIndex(), 1);
        QVERIFY(hidden->isHidden());
        for (int i = 0; i < docs().count(); ++i)
            QVERIFY(!docs().editor(i)->docModified());
    }

    void aCancelledCloseStopsTheLoad()
    {
        const QString a = writeDoc("a.html", "<p>a</p>");
        const QString b = writeDoc("b.html", "<p>b</p>");
        docs().UjBetolt(a);
        QVERIFY(m_win->workspaces().SaveSpace("egy", WorkspaceFlags(), QString()));
        docs().UjBetolt(b);
        docs().editor(1)->append("x");
        QVERIFY(docs().editor(1)->docModified());
        BoxAnswerer cancel;
        cancel.push(MsgBox::Cancel);
        QVERIFY(!m_win->workspaces().LoadSpace("egy", false));
        // Nothing mixed: the document kept open is alone, with its change.
        QCOMPARE(openPaths(), QStringList({b}));
        QVERIFY(docs().editor(0)->docModified());
    }

    void theLastSessionComesBackAtStart()
    {
        const QString a = writeDoc("a.html", "<p>a</p>");
        const QString b = writeDoc("b.html", "<p>bb</p>");
        docs().UjBetolt(a);
        docs().UjBetolt(b);
        setCaretChars(docs().editor(1), 4);
        docs().activate(0);
        restartWindow();
        QCOMPARE(openPaths(), QStringList({a, b}));
        QCOMPARE(caretChars(docs().editor(1)), 4L);
        QCOMPARE(docs().activeIndex(), 0);
        QVERIFY(QFile::exists(m_dir->file("Spaces/lstspc0.spc")));
    }
};

QTEST_MAIN(TstWorkspaceWindow)
#include "tst_workspace_window.moc"
