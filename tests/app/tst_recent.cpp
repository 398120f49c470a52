// The recent-files list and the two reopen menus.
#include "core/doceditor.h"
#include "core/eventlog.h"
#include "core/filechooser.h"
#include "app/mainwindow.h"
#include "core/messages.h"
#include "core/recentfiles.h"
#include "core/settings.h"
#include "tests/support/mainwindowtest.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace kalamo;
using namespace kalamo::test;

// Tests of the recent-files list and the reopen menus, run on a real main window. init starts a
// window before each test and cleanup stops it afterwards.
class TstRecent : public MainWindowTest
{
    Q_OBJECT


    QStringList &list() { return Settings::instance().recentFiles; }
    // Creates the file at rel under the test folder with the content "x", so that existence checks
    // in the code under test find a real file, and returns its absolute path.
    QString make(const QString &rel)
    {
        const QString p = m_dir->file(rel);
        writeFile(p, "x");
        return p;
    }
    // Flattens a menu into its action texts, with "-" for each separator, so a whole menu can be
    // compared as one list.
    static QStringList captions(QMenu *m)
    {
        QStringList out;
        for (QAction *a : m->actions())
            out << (a->isSeparator() ? QString("-") : a->text());
        return out;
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

    // recentFilesAdd moves an existing entry to the front instead of adding it twice, and puts a
    // new entry in front. It then cuts the list to the limit. Adding "d" to b, a, c with limit 3
    // drops c, and limit 1 leaves only the newest entry.
    void listRule()
    {
        QStringList l{"a", "b", "c"};
        recentFilesAdd(l, "b", 3);
        QCOMPARE(l, (QStringList{"b", "a", "c"}));
        recentFilesAdd(l, "d", 3);
        QCOMPARE(l, (QStringList{"d", "b", "a"}));
        recentFilesAdd(l, "e", 1);
        QCOMPARE(l, QStringList{"e"});
    }

    // The image is chosen by extension regardless of case, so "a.HTML" matches html. Unknown
    // extensions, and a file without an extension inside a folder whose name has a dot, get the
    // same image as .js.
    void images_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("image");
        QTest::newRow("html") << "a.HTML" << 0;
        QTest::newRow("htm") << "a.htm" << 0;
        QTest::newRow("jss") << "a.jss" << 91;
        QTest::newRow("js") << "a.js" << 48;
        QTest::newRow("css") << "a.css" << 92;
        QTest::newRow("xml") << "a.xml" << 93;
        QTest::newRow("phtml") << "a.phtml" << 77;
        QTest::newRow("inc") << "a.inc" << 77;
        QTest::newRow("other") << "a.txt" << 48;
        QTest::newRow("dotted folder") << "x.html/readme" << 48;
    }
    void images()
    {
        QFETCH(QString, name);
        QFETCH(int, image);
        QCOMPARE(recentFileImage(make("Projects/" + name)), image);
        // A path that does not exist gets its own image whatever its extension.
        QCOMPARE(recentFileImage(m_dir->file("Projects/missing.html")), 96);
    }

    void openingAndSavingMoveToTheTop()
    {
        // fileCount caps the list at three entries, so the fourth distinct file pushes out the
        // oldest.
        Settings::instance().fileCount = 3;
        const QString a = make("Projects/a.html"), b = make("Projects/b.css"), c = make("Projects/c.js"),
                      d = make("Projects/d.php");
        m_win->documents().UjBetolt(a, ' ');
        m_win->documents().UjBetolt(b, ' ');
        m_win->documents().UjBetolt(a, ' '); // the same file again: one entry, at the top
        QCOMPARE(list(), (QStringList{a, b}));
        m_win->documents().UjBetolt(c, ' ');
        m_win->documents().UjBetolt(d, ' ');
        // After c and d, b is the oldest and drops off: d, c, a.
        QCOMPARE(list(), (QStringList{d, c, a}));
        // "o" opens without an entry.
        m_win->documents().UjBetolt(b, 'o');
        QCOMPARE(list(), (QStringList{d, c, a}));
        // Both menus show the list, with hints and images.
        QCOMPARE(captions(m_win->fileCommands().reopenMenu()), (QStringList{d, c, a}));
        QCOMPARE(captions(m_win->fileCommands().reopenDropDown()), (QStringList{d, c, a}));
        QAction *first = m_win->fileCommands().reopenMenu()->actions().first();
        // The status tip puts the text words(34) before the full path of the top entry.
        QCOMPARE(first->statusTip(), words(34) + ": " + d);
        // The image is carried as the imageIndex property of the action, and the top entry d.php
        // gets the image for its extension.
        QCOMPARE(first->property("imageIndex").toInt(), 77);
        QVERIFY(m_win->fileCommands().reopenMenu()->isEnabled());
        // Saving an untitled document under a new name adds it at the top.
        m_win->documents().UjBetolt(QString(), 'h');
        const QString n = m_dir->file("Projects/new.html");
        // The stubbed file chooser returns the new path at once, so saveAs needs no dialog.
        setFileChooser([&](const FileChooserRequest &) -> std::optional<FileChoice> { return FileChoice{{n}, 1}; });
        QVERIFY(m_win->documents().saveAs(m_win->documents().active()));
        QCOMPARE(list().first(), n);
        // The list still holds three entries, because the cap applies to saves as well.
        QCOMPARE(list().size(), 3);
    }

    void emptyListDisablesTheMenus()
    {
        list().clear();
        // UjranyitFrissit rebuilds both menus from the list. With an empty list the menu has no
        // actions and is disabled.
        m_win->fileCommands().UjranyitFrissit();
        QVERIFY(!m_win->fileCommands().reopenMenu()->isEnabled());
        QVERIFY(m_win->fileCommands().reopenMenu()->actions().isEmpty());
        // The submenu follows Open in the File menu.
        QMenu *file = m_win->findChild<QMenu *>("mnuFile");
        QVERIFY(file);
        const QList<QAction *> entries = file->actions();
        const qsizetype open = entries.indexOf(m_win->act("mi_open2"));
        QVERIFY(open >= 0);
        // The reopen submenu's action must come directly after the open action in the File menu.
        QCOMPARE(entries.value(open + 1), m_win->fileCommands().reopenMenu()->menuAction());
        QCOMPARE(m_win->fileCommands().reopenMenu()->title(), QString::fromUtf8("Ú&jranyit"));
        auto *button = m_win->findChild<QToolButton *>("tbMegnyit");
        QVERIFY(button);
        // With no entries the toolbar button has no drop-down. After one entry and a rebuild it
        // carries the reopen drop-down.
        QVERIFY(!button->menu());
        list() << make("Projects/a.html");
        m_win->fileCommands().UjranyitFrissit();
        QCOMPARE(button->menu(), m_win->fileCommands().reopenDropDown());
        QVERIFY(m_win->fileCommands().reopenMenu()->isEnabled());
    }

    void missingFilesAreMarkedLoggedAndOfferedForEditing()
    {
        const QString a = make("Projects/a.html");
        const QString gone = m_dir->file("Projects/gone.html");
        list() = QStringList{gone, a};
        m_win->fileCommands().UjranyitFrissit();
        for (QMenu *m : {m_win->fileCommands().reopenMenu(), m_win->fileCommands().reopenDropDown()}) {
            // A missing file stays in both menus. A separator and a management entry follow the
            // files, and the rebuild writes a log line naming the missing path.
            QCOMPARE(captions(m), (QStringList{gone, a, "-", egy(215)}));
            QCOMPARE(m->actions()[0]->property("imageIndex").toInt(), 96);
            QCOMPARE(m->actions()[3]->property("imageIndex").toInt(), 42);
        }
        const QByteArray log = readFile(eventLogPath());
        QVERIFY(QString::fromUtf8(log).contains(QString::fromUtf8("Hiba a megnyitáskor (Újranyit menü): ") + gone));

        // A click on an existing entry opens it.
        m_win->fileCommands().reopenMenu()->actions()[1]->trigger();
        QCOMPARE(m_win->documents().active()->identity(), a);
        // Opening a moves it to the front, and the missing file keeps its entry behind it.
        QCOMPARE(list(), (QStringList{a, gone}));
        // A click on a missing one asks; No does nothing more.
        BoxAnswerer boxes;
        boxes.push(MsgBox::No);
        m_win->fileCommands().reopenDropDown()->actions()[1]->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Critical);
        QVERIFY(boxes.requests[0].text.startsWith(QString::fromUtf8("A következő állomány nem található:\r\n") + gone));
        QVERIFY(boxes.requests[0].text.contains(QString::fromUtf8("Programbeállítások")));
        // Answering No opens nothing, so the document count stays at one.
        QCOMPARE(m_win->documents().count(), 1);
        // The management entry says in the log that the options page is not there yet.
        m_win->fileCommands().reopenMenu()->actions()[3]->trigger();
        // The management entry shows no message box; it only writes to the event log.
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(QString::fromUtf8(readFile(eventLogPath())).contains(QString::fromUtf8("még nem érhető el")));
    }
};

QTEST_MAIN(TstRecent)
#include "tst_recent.moc"
