// The clipboard manager: the history of copied texts (one row per text, the
// limit, the newest first), what is recorded and what is not (secrets, file
// lists, nothing while recording is off), and the rows saved as documents.
#include "tests/support/mainwindowtest.h"

#include "core/clipboardhistory.h"
#include "core/profilefile.h"
#include "core/workspace.h"
#include "tools/clipboard/clipboardwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace kalamo;
using namespace kalamo::test;

class TstClipboard : public MainWindowTest
{
    Q_OBJECT

    ClipboardWindow &window() const { return m_win->clipboardWindow(); }
    static void copy(const QString &text) { QApplication::clipboard()->setText(text); }

private slots:
    void init()
    {
        startWindow();
        window().setRecording(true);
    }
    void cleanup() { stopWindow(); }

    void historyRows_data()
    {
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("same text twice") << QStringList{"a", "a"} << 0 << QStringList{"a"};
        QTest::newRow("newest first") << QStringList{"a", "b", "c"} << 0 << QStringList{"c", "b", "a"};
        QTest::newRow("an older text again moves up") << QStringList{"a", "b", "a"} << 0 << QStringList{"a", "b"};
        QTest::newRow("limit 3 keeps the newest three") << QStringList{"1", "2", "3", "4", "5"} << 3
                                                        << QStringList{"5", "4", "3"};
        QTest::newRow("empty text") << QStringList{"a", ""} << 0 << QStringList{"a"};
        QTest::newRow("line breaks kept") << QStringList{"x\r\ny"} << 0 << QStringList{"x\r\ny"};
    }

    void historyRows()
    {
        QFETCH(QStringList, copies);
        QFETCH(int, limit);
        QFETCH(QStringList, rows);
        ClipboardHistory h;
        h.setLimit(limit);
        for (const QString &c : copies)
            h.record(c);
        QCOMPARE(h.rows(), rows);
        // The window records the same from the real clipboard, hidden.
        window().setLimit(limit);
        QVERIFY(!window().isVisible());
        for (const QString &c : copies)
            copy(c);
        QCOMPARE(window().history().rows(), rows);
    }

    // The window as the program makes it at start-up records at once: copies
    // made before anyone touched a switch are there when the history page
    // ("Szöveges előzmények") is switched on, newest first.  A workspace
    // without the switches keeps recording and auto-hide on; one that turned
    // recording off turns it off.
    void recordsFromTheFirstStart()
    {
        ClipboardWindow fresh(docs(), m_win->editing(), QStringLiteral("Vágólapkezelő"), m_win.get());
        QVERIFY(fresh.recording());
        copy("első másolat");
        copy("második másolat");
        auto *historyPage = fresh.findChild<QCheckBox *>("chk_historyopen");
        auto *rows = fresh.findChild<QListWidget *>("lst_history");
        QVERIFY(historyPage && rows);
        QVERIFY(!rows->isVisibleTo(&fresh));
        historyPage->setChecked(true);
        QVERIFY(rows->isVisibleTo(&fresh));
        QCOMPARE(rows->count(), 2);
        QCOMPARE(rows->item(0)->text(), QStringLiteral("második másolat"));
        QCOMPARE(rows->item(1)->text(), QStringLiteral("első másolat"));

        const WorkspaceSection section = fresh.workspaceSection();
        ProfileFile without;
        without.writeString(QStringLiteral("ClipBoard"), QStringLiteral("count"), QStringLiteral("0"));
        section.read(without, WorkspaceLoad{});
        QVERIFY(fresh.recording());
        QVERIFY(fresh.autoHide()); // "Automatikus elrejtés" is on by default
        ProfileFile off;
        off.writeString(QStringLiteral("ClipBoard"), QStringLiteral("history"), QStringLiteral("0"));
        section.read(off, WorkspaceLoad{});
        QVERIFY(!fresh.recording());
        copy("harmadik");
        QCOMPARE(rows->count(), 2);
    }

    void loweringTheLimitKeepsTheNewest()
    {
        for (const QString &c : {"1", "2", "3", "4", "5"})
            copy(c);
        QCOMPARE(window().history().rows().size(), 5);
        window().setLimit(2);
        QCOMPARE(window().history().rows(), QStringList({"5", "4"}));
        QCOMPARE(window().findChild<QListWidget *>("lst_history")->count(), 2);
        QCOMPARE(window().findChild<QAction *>("mi_historycount")->text(), QStringLiteral("Utolsó 2 db előzmény tárolása"));
    }

    void whatIsNotRecorded()
    {
        copy("eleje");
        // A password manager's secret.
        auto *secret = new QMimeData;
        secret->setText("jelszo");
        secret->setData("x-kde-passwordManagerHint", "secret");
        QApplication::clipboard()->setMimeData(secret);
        // A list of files, then a text: the text is recorded.
        auto *files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile("/tmp/a.html")});
        QApplication::clipboard()->setMimeData(files);
        copy("utana");
        QCOMPARE(window().history().rows(), QStringList({"utana", "eleje"}));
        // Recording off: nothing.
        window().setRecording(false);
        copy("ki");
        QCOMPARE(window().history().rows(), QStringList({"utana", "eleje"}));
    }

    void currentContentShowsTextOrFiles()
    {
        auto *files = new QMimeData;
        files->setUrls({QUrl::fromLocalFile("/tmp/a.html"), QUrl::fromLocalFile("/tmp/b b.css")});
        QApplication::clipboard()->setMimeData(files);
        window().show();
        const ClipboardContent c = readClipboardContent(QApplication::clipboard()->mimeData());
        QCOMPARE(int(c.kind), int(ClipboardContent::Files));
        QCOMPARE(c.files, QStringList({"/tmp/a.html", "/tmp/b b.css"}));
        QVERIFY(window().findChild<QLabel *>("lblactual")->text().contains("Nem szöveges tartalom"));
        copy("szoveg");
        QVERIFY(window().findChild<QLabel *>("lblactual")->text().contains("Szöveges tartalom"));
        window().hide();
    }

    void saveAllGivesTheRowsWithSeparators()
    {
        copy("elso");
        copy("masodik");
        window().saveAll();
        QCOMPARE(docs().count(), 1);
        QCOMPARE(active()->bytes(), QByteArray("masodik\r\n===============\r\nelso"));
        QCOMPARE(active()->bytes().count('\n'), 2); // three lines
    }
};

QTEST_MAIN(TstClipboard)
#include "tst_clipboard.moc"
