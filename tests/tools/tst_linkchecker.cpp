// The link checker in the main window against a local HTTP server: a checked
// page's rows, colours and sizes, the page total, re-checking, jumping to a
// row, the saved list, "Megszakít" in the middle of a run, and downloading
// every target of one tag into a folder.
#include "dialogs/help/speedwindow.h"
#include "core/filechooser.h"
#include "core/msgbox.h"
#include "tests/support/httpserver.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"
#include "tools/links/linkchecker.h"
#include "tools/links/resultpanel.h"

#include <QTimer>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

// Each test gets a fresh main window through init and cleanup. The constructor raises the
// per-function timeout to 1400000 ms, above the 1300000 ms wait in manyLinks.
class TstLinkChecker : public MainWindowTest
{
    Q_OBJECT
public:
    // The hundred-thousand-link run may take minutes on a busy machine.
    TstLinkChecker() { qputenv("QTEST_FUNCTION_TIMEOUT", "1400000"); }

private:

    LinkChecker &checker() const { return m_win->linkChecker(); }
    ResultPanel &panel() const { return m_win->resultPanel(); }

    // Opens `html` saved as page.html in `folder` and runs the check with sizes.
    bool checkPage(const QString &folder, const QString &html, int mode = 2)
    {
        // The page is written into the chosen folder, loaded into an editor tab, and the settings
        // dialog is replaced by askSettings. That sets the given mode, the four tag and attribute
        // pairs, the folder as local base, and sizes on. The run is then started from the menu
        // action, with up to 60 s for it to end. The function returns false if the file cannot be
        // written or the run does not end in time.
        const QString path = QDir(folder).filePath("page.html");
        if (!writeFile(path, html.toUtf8()))
            return false;
        docs().UjBetolt(path);
        // Returning true from the callback stands for accepting the dialog. listOnly passes mode 1
        // and gets rows without checks.
        checker().askSettings = [folder, mode](LinkCheckSettings &s) {
            s.mode = mode;
            s.pairs = QStringList{"a|href", "img|src", "link|href", "script|src"};
            s.localBase = true;
            s.base = folder;
            s.sizes = true;
            return true;
        };
        m_win->act("mi_linkcontrol")->trigger();
        return waitUntil([&] { return !checker().running(); }, 60000);
    }

    QString rowText(int r) const
    {
        const ResultRow row = panel().row(r);
        // One row becomes "tag|value|colour|note", so a whole row is compared in one string.
        return QStringLiteral("%1|%2|%3|%4").arg(row.tag, row.value).arg(row.colour).arg(row.note);
    }

private slots:
    // Each test starts with a new window and closes it afterwards, so no panel rows or settings
    // carry over.
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    // The routes cover a 5990-byte picture, a 500-byte page, a style sheet that refuses HEAD so
    // its 10-byte body must be read, and a route that never answers.
    void checkedPage()
    {
        HttpServer server;
        server.route("/img.png", 200, QByteArray(5990, 'p'));
        server.route("/page.html", 200, QByteArray(500, 'h'));
        HttpRoute css;
        css.refuseHead = true;
        css.body = "body{x:1;}";
        server.route("/nohead.css", css);
        HttpRoute never;
        never.never = true;
        server.route("/never.png", never);
        // With the short timeout, the never-answering route turns into a timeout row within a
        // second.
        checker().net().setTimeoutMs(800);
        QTemporaryDir tmp;
        QVERIFY(writeFile(tmp.filePath("local.png"), QByteArray(4000, 'l')));
        const QString web = server.url("").toString();
        QString html = QStringLiteral("<html><body>\n<img src=\"local.png\">\n<img src=\"nincs.png\">\n"
                                      "<img src=\"%1/img.png\">\n<a href=\"%1/page.html\">x</a>\n"
                                      "<a href=\"%1/missing\">y</a>\n<link href=\"%1/nohead.css\">\n"
                                      "<img src=\"%1/never.png\">\n<a href=\"local.png?v=2#kep\">k</a>\n"
                                      "<a href=\"mailto:a@b.hu\">m</a>\n<a href=\"javascript:nyit()\">j</a>\n"
                                      "<a href=\"#top\">z</a>\n")
                           .arg(web);
        const QString end = QStringLiteral("</body></html>\n");
        // The page's own text is 2345 characters.
        html += QStringLiteral("<!--") + QString(2345 - html.size() - end.size() - 7, QLatin1Char('.'))
                + QStringLiteral("-->") + end;
        QCOMPARE(html.size(), 2345);
        QVERIFY(checkPage(tmp.path(), html));

        // Local rows show the cleaned folder path in front of the file name.
        const QString dir = QDir::cleanPath(tmp.path());
        // Sizes grouped the Hungarian way; every red row says why; a local
        // link's query and fragment are no part of its file; mail and script
        // links are listed as not checked.
        const QStringList expected{
            QStringLiteral("IMG|%1/local.png (4\u00A0000)|32768|").arg(dir),
            QStringLiteral("IMG|%1/nincs.png|255|nem található").arg(dir),
            QStringLiteral("IMG|%1/img.png (5\u00A0990)|32768|").arg(web),
            QStringLiteral("A|%1/page.html (500)|32768|").arg(web),
            QStringLiteral("A|%1/missing|255|HTTP 404: nem található").arg(web),
            QStringLiteral("LINK|%1/nohead.css (10)|32768|").arg(web),
            QStringLiteral("IMG|%1/never.png|255|időtúllépés").arg(web),
            QStringLiteral("A|%1/local.png?v=2#kep (4\u00A0000)|32768|").arg(dir),
            QStringLiteral("A|mailto:a@b.hu|0|kihagyva: e-mail cím"),
            QStringLiteral("A|javascript:nyit()|0|kihagyva: JavaScript"),
            QString::fromUtf8("Elemzés|Kattints ide|0|"),
        };
        // There are eleven links, and the "#top" fragment gives no row, so ten link rows plus the
        // final row are expected.
        QCOMPARE(panel().rowCount(), expected.size());
        for (int r = 0; r < expected.size(); ++r)
            QCOMPARE(rowText(r), expected[r]);
        QVERIFY(panel().isVisible());
        // The note column must be shown, titled and wide enough to read.
        QVERIFY(!panel().grid()->isColumnHidden(ResultPanel::ColNote));
        QCOMPARE(panel().grid()->horizontalHeaderItem(ResultPanel::ColNote)->text(), QStringLiteral("Megjegyzés"));
        QVERIFY(panel().grid()->columnWidth(ResultPanel::ColNote) > 100);
        // After a run no waiting message stays over the grid, the abort button is off, and the
        // menu action is usable again.
        QVERIFY(!panel().messageShown());
        QVERIFY(!panel().abortButton()->isEnabled());
        QVERIFY(m_win->act("mi_linkcontrol")->isEnabled());
        // Red rows are drawn red, green ones green.
        QCOMPARE(panel().grid()->item(1, 1)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(panel().grid()->item(0, 1)->foreground().color(), QColor(0, 128, 0));

        // The page total: pictures, style sheets and scripts, not the links.
        QCOMPARE(checker().pageSizeSum(), qint64(10000));
        {
            // Its row opens the download-time table for the total.
            QString shown;
            // Clicking the final row opens a modal window, and the emit does not return while it
            // is open. This timer fires inside the modal loop, reads the size text and rejects the
            // window. The expected 12.345 matches 4000 + 5990 + 10 = 10000 for the targets plus
            // the page's own 2345 characters.
            QTimer poll;
            poll.setInterval(20);
            connect(&poll, &QTimer::timeout, this, [&] {
                if (auto *speed = qobject_cast<TfrmSpeed *>(QApplication::activeModalWidget())) {
                    shown = speed->sizeText();
                    speed->reject();
                }
            });
            poll.start();
            panel().setCurrentRow(expected.size() - 1);
            // The click is emitted directly on the final row, the one after the last link.
            emit panel().grid()->cellClicked(expected.size() - 1, 1);
            poll.stop();
            QVERIFY2(shown.startsWith("12.345"), qPrintable(shown));
        }

        // Re-checking a row twice keeps one size.
        QSignalSpy checked(&checker(), &LinkChecker::rowChecked);
        // Each pass waits for its own rowChecked signal. Afterwards the row text and the page
        // total must be unchanged, so a repeat check neither appends a second size nor adds the
        // size again.
        for (int i = 0; i < 2; ++i) {
            panel().setCurrentRow(2);
            m_win->act("mi_controllone")->trigger();
            QVERIFY(waitUntil([&] { return checked.size() == i + 1; }, 20000));
        }
        QCOMPARE(rowText(2), expected[2]);
        QCOMPARE(checker().pageSizeSum(), qint64(10000));

        // The saved list: no final row, red rows marked.
        const QString listPath = tmp.filePath("lista");
        // Only save requests get an answer, with the list path. Open requests get no choice.
        setFileChooser([&](const FileChooserRequest &req) -> std::optional<FileChoice> {
            if (!req.save)
                return std::nullopt;
            return FileChoice{{listPath}, 1};
        });
        panel().saveButton()->click();
        QString text;
        // The expected file skips the final row. Each line is tag, " | ", a " ! " marker for
        // colour 255, the value, and CRLF.
        for (int r = 0; r + 1 < expected.size(); ++r) {
            const ResultRow row = panel().row(r);
            text += row.tag + " | " + (row.colour == 255 ? " ! " : "") + row.value + "\r\n";
        }
        // The saved list is read back from the chosen path with ".txt" added.
        QCOMPARE(readFile(listPath + ".txt"), text.toUtf8());
        QVERIFY(text.contains(QStringLiteral("IMG |  ! %1/nincs.png\r\n").arg(dir)));

        // Jump: the caret goes into the tag of the row, the editor has the focus.
        panel().setCurrentRow(3);
        // Row 3 is the page.html link, so the caret must land on the "a href" of that tag with
        // nothing selected.
        m_win->act("mi_jump")->trigger();
        int line = 0, index = 0;
        active()->getCursorPosition(&line, &index);
        QCOMPARE(active()->text(line).mid(index), QStringLiteral("a href=\"%1/page.html\">x</a>\n").arg(web));
        QVERIFY(!active()->hasSelectedText());
    }

    void listOnly()
    {
        QTemporaryDir tmp;
        // Mode 1 only lists. Rows keep colour 0 with no note, and the relative "a.html" is
        // resolved against the folder.
        QVERIFY(checkPage(tmp.path(), "<p><a href=\"a.html\">a</a><img src=\"http://pelda.hu/b.png\"></p>", 1));
        QCOMPARE(panel().rowCount(), 2);
        QCOMPARE(rowText(0), QStringLiteral("A|%1/a.html|0|").arg(QDir::cleanPath(tmp.path())));
        QCOMPARE(rowText(1), QStringLiteral("IMG|http://pelda.hu/b.png|0|"));
        // A list-only run adds no final row and reports in the info lines instead.
        QVERIFY(!panel().hasFinalRow());
        QVERIFY(panel().info().last().startsWith(QString::fromUtf8("A listában a dokumentumban")));
    }

    void nothingFound()
    {
        QTemporaryDir tmp;
        // The only link is a fragment, so no row is produced and the panel shows its message.
        QVERIFY(checkPage(tmp.path(), "<p>Nincs benne semmi <b>x</b> <a href=\"#fent\">fent</a></p>"));
        QVERIFY(panel().messageShown());
        QCOMPARE(panel().messageText(),
                 QString::fromUtf8("Nem találhatóak -a bejelölt tulajdonsággal rendelkező- hivatkozások."));
    }

    void abortInTheMiddle()
    {
        HttpServer server;
        HttpRoute never;
        never.never = true;
        // Every path hangs. With a 60 s timeout, nothing but the abort can end the requests.
        server.routePrefix("/", never);
        checker().net().setTimeoutMs(60000);
        QTemporaryDir tmp;
        QString html;
        for (int i = 0; i < 30; ++i)
            html += QStringLiteral("<img src=\"%1\">\n").arg(server.url(QStringLiteral("/p%1.png").arg(i)).toString());
        const QString path = tmp.filePath("page.html");
        QVERIFY(writeFile(path, html.toUtf8()));
        docs().UjBetolt(path);
        // These settings are passed directly, so mi_controllall runs without asking.
        checker().setSettings(LinkCheckSettings{2, {"img|src"}, true, tmp.path(), false, false});
        m_win->act("mi_controllall")->trigger();
        QVERIFY(checker().running());
        QVERIFY(panel().messageShown());
        // Aborting only after two requests have reached the server makes the abort meet requests
        // that are in flight.
        QVERIFY(waitUntil([&] { return server.requestCount() >= 2; }, 20000));
        QVERIFY(panel().abortButton()->isEnabled());
        panel().abortButton()->click();
        // The stop is synchronous: right after the click nothing is running or pending.
        QVERIFY(!checker().running());
        QCOMPARE(checker().net().pending(), 0);
        QVERIFY(!panel().abortButton()->isEnabled());
        QVERIFY(m_win->act("mi_linkcontrol")->isEnabled());
        // Nothing was answered: only the final row (no target found).
        QCOMPARE(panel().rowCount(), 1);
        // The requests are closed on the wire too, not merely forgotten.
        QVERIFY(waitUntil([&] { return server.openConnections() == 0; }, 10000));
    }

    void downloadAllOfOneTag()
    {
        HttpServer server;
        HttpRoute picture;
        picture.body = "PNG";
        server.routePrefix("/", picture);
        server.route("/missing.png", 404, "not here");
        QTemporaryDir tmp;
        const QString web = server.url("").toString();
        // The targets include a path that climbs with "..", a folder URL with no file name, a name
        // made of encoded dots, a 404 and a file already on disk. The A link is not an IMG target.
        const QString html = QStringLiteral("<img src=\"%1/pics/a.png\"><img src=\"%1/pics/../../evil.png\">"
                                            "<img src=\"%1/pics/\"><img src=\"%1/pics/%2e%2e\">"
                                            "<img src=\"%1/missing.png\"><img src=\"%1/old.png\"><a href=\"%1/x.html\">")
                                 .arg(web);
        QVERIFY(checkPage(tmp.path(), html));
        const QString target = tmp.filePath("le");
        // The existing old.png holding "old" must survive the download and be named in the report.
        QVERIFY(writeFile(target + "/127.0.0.1/old.png", "old"));
        // The download dialog is replaced: the chosen folder, a folder per host, and nothing
        // opened afterwards.
        checker().askDownload = [target](DownloadChoice &c) {
            c.folder = target;
            c.domainFolder = true;
            c.openAfter = DownloadChoice::Nothing;
            return true;
        };
        QAction *img = nullptr;
        // The tag menu is built from the checked rows. It has exactly two entries, one of which is
        // IMG.
        for (QAction *a : checker().tagMenu()->actions())
            if (a->text() == "IMG")
                img = a;
        QVERIFY(img);
        QCOMPARE(checker().tagMenu()->actions().size(), 2);
        // Message boxes are caught instead of shown, so the single final report can be read.
        BoxAnswerer boxes;
        QSignalSpy done(&checker(), &LinkChecker::downloadsFinished);
        img->trigger();
        QVERIFY(waitUntil([&] { return done.size() == 1; }, 30000));
        const QDir host(target + "/127.0.0.1");
        // Only these four files arrive, all inside the host folder, and the chosen folder holds
        // nothing but that host folder.
        QCOMPARE(host.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a.png", "evil.png", "index.html", "old.png"}));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"127.0.0.1"});
        QCOMPARE(readFile(host.filePath("a.png")), QByteArray("PNG"));
        QCOMPARE(readFile(host.filePath("old.png")), QByteArray("old"));
        // The default folder made for the panel went again.
        QVERIFY(!QFileInfo::exists(tmp.filePath("Downloaded")));
        QCOMPARE(boxes.requests.size(), 1);
        const QString report = boxes.requests[0].text;
        QVERIFY2(report.contains(QString::fromUtf8("old.png(Az állomány már létezik nem írtam felül)")), qPrintable(report));
        QVERIFY2(report.contains(web + "/missing.png"), qPrintable(report));
        // The report names the kept old.png and the 404 URL but not the file that downloaded
        // cleanly.
        QVERIFY2(!report.contains("a.png\r\n"), qPrintable(report));
    }

    // Endless bodies: a check reads only the answer's head, a size is
    // counted up to the cap, and "Megszakít" ends every running request.
    void endlessBodies()
    {
        HttpServer server;
        HttpRoute endless;
        endless.endless = true;
        endless.refuseHead = true;
        // Every path streams without end and refuses HEAD, so each status has to come from a GET.
        server.routePrefix("/", endless);
        checker().net().setTimeoutMs(60000);
        // The first cap is lowered to 2 MB so that the counted size is cut short soon.
        checker().net().setCaps(2 * 1024 * 1024, LinkNet::kMaxFetch, LinkNet::kMaxDownload);
        QTemporaryDir tmp;
        const QString web = server.url("").toString();
        // Without sizes: the status is enough.
        checker().setSettings(LinkCheckSettings{2, {"a|href"}, true, tmp.path(), false, false});
        QVERIFY(writeFile(tmp.filePath("page.html"), QStringLiteral("<a href=\"%1/a\">a</a>").arg(web).toUtf8()));
        docs().UjBetolt(tmp.filePath("page.html"));
        m_win->act("mi_controllall")->trigger();
        QVERIFY(waitUntil([&] { return !checker().running(); }, 60000));
        QCOMPARE(rowText(0), QStringLiteral("A|%1/a|32768|").arg(web));
        // A check without sizes stops reading early: the server sends well under 16 MB before the
        // connection ends.
        QVERIFY2(server.bytesSent("/a") < 16 * 1024 * 1024, qPrintable(QString::number(server.bytesSent("/a"))));
        QVERIFY(waitUntil([&] { return server.openConnections() == 0; }, 20000));

        // With sizes: counted up to the cap, never kept.
        checker().setSettings(LinkCheckSettings{2, {"a|href"}, true, tmp.path(), true, false});
        m_win->act("mi_controllall")->trigger();
        QVERIFY(waitUntil([&] { return !checker().running(); }, 120000));
        QCOMPARE(panel().row(0).colour, int(ColourAlive));
        // With sizes on, the row is alive and its value carries a size suffix, the count up to the
        // cap.
        QVERIFY2(withoutSize(panel().row(0).value) != panel().row(0).value, qPrintable(panel().row(0).value));

        // Many endless bodies counted at once, then "Megszakít": every
        // request ends at once and the server sees every connection close.
        checker().net().setCaps(LinkNet::kMaxCount, LinkNet::kMaxFetch, LinkNet::kMaxDownload);
        QString html;
        for (int i = 0; i < 12; ++i)
            html += QStringLiteral("<a href=\"%1/v%2\">v</a>\n").arg(web).arg(i);
        QVERIFY(writeFile(tmp.filePath("sok.html"), html.toUtf8()));
        docs().UjBetolt(tmp.filePath("sok.html"));
        // The second page must be the active tab, because the check runs on the active document.
        const int tab = docs().BevanToltve(tmp.filePath("sok.html"));
        QVERIFY(tab >= 0);
        docs().activate(tab);
        m_win->act("mi_controllall")->trigger();
        // The abort waits until requests are open and streaming, so it ends live transfers.
        QVERIFY(waitUntil([&] { return server.openConnections() >= 2 && server.bytesSent("/v0") > 1024 * 1024; }, 30000));
        QVERIFY(checker().running());
        panel().abortButton()->click();
        QVERIFY(!checker().running());
        QCOMPARE(checker().net().pending(), 0);
        QVERIFY(waitUntil([&] { return server.openConnections() == 0; }, 20000));
    }

    // A hundred thousand links: the checker asks at the rate the server
    // answers, adds the rows in batches and every row arrives.
    void manyLinks()
    {
        // The server listens on four ports. url(path, i % 4) spreads the links over them, so the
        // per-host limit is checked on each port.
        HttpServer server(4);
        server.routePrefix("/", HttpRoute{});
        QTemporaryDir tmp;
        constexpr int kLinks = 100000;
        QString html;
        // 48 characters per line is reserved up front, so the hundred-thousand-line page is not
        // grown step by step.
        html.reserve(kLinks * 48);
        for (int i = 0; i < kLinks; ++i)
            html += QStringLiteral("<a href=\"%1\">.</a>\n").arg(server.url(QStringLiteral("/l/%1").arg(i), i % 4).toString());
        QVERIFY(writeFile(tmp.filePath("page.html"), html.toUtf8()));
        docs().UjBetolt(tmp.filePath("page.html"));
        checker().setSettings(LinkCheckSettings{2, {"a|href"}, true, tmp.path(), false, false});
        int inserts = 0;
        // Each rowsInserted signal is one batch of rows. Fewer than kLinks / 20 of them means more
        // than twenty rows per batch on average.
        connect(panel().grid()->model(), &QAbstractItemModel::rowsInserted, this, [&] { ++inserts; });
        // The window keeps answering: a timer of the event loop fires while the run goes on.
        int ticks = 0;
        QTimer tick;
        tick.setInterval(50);
        connect(&tick, &QTimer::timeout, this, [&] { ticks += checker().running() ? 1 : 0; });
        tick.start();
        m_win->act("mi_controllall")->trigger();
        QVERIFY(checker().running());
        QVERIFY(waitUntil([&] { return !checker().running(); }, 1300000));
        tick.stop();
        // Every link gives a row, plus the final row, and each link is requested exactly once.
        QCOMPARE(panel().rowCount(), kLinks + 1);
        QCOMPARE(server.requestCount(), kLinks);
        QCOMPARE(panel().row(kLinks - 1).colour, int(ColourAlive));
        QCOMPARE(panel().row(12345).value, server.url(QStringLiteral("/l/12345"), 12345 % 4).toString());
        QVERIFY2(inserts < kLinks / 20, qPrintable(QString::number(inserts)));
        QVERIFY(ticks > 0);
        // No port ever saw more requests at once than kMaxPerHost.
        for (int p = 0; p < server.portCount(); ++p)
            QVERIFY(server.maxConcurrent(p) <= LinkNet::kMaxPerHost);
    }

    // A host folder that is a link out of the chosen folder: nothing is
    // written through it, and the report says why.
    void downloadsStayInTheChosenFolder()
    {
        HttpServer server;
        HttpRoute picture;
        picture.body = "PNG";
        server.routePrefix("/", picture);
        QTemporaryDir tmp, elsewhere;
        const QString web = server.url("").toString();
        QVERIFY(checkPage(tmp.path(), QStringLiteral("<img src=\"%1/a.png\"><img src=\"%1/b.png\">").arg(web)));
        const QString target = tmp.filePath("le");
        QVERIFY(QDir().mkpath(target));
        // The host folder is a link to another temporary folder, so a file written into it would
        // land outside the chosen folder.
        QVERIFY(QFile::link(elsewhere.path(), target + "/127.0.0.1"));
        checker().askDownload = [target](DownloadChoice &c) {
            c.folder = target;
            c.domainFolder = true;
            c.openAfter = DownloadChoice::Nothing;
            return true;
        };
        QAction *img = nullptr;
        for (QAction *a : checker().tagMenu()->actions())
            if (a->text() == "IMG")
                img = a;
        QVERIFY(img);
        BoxAnswerer boxes;
        QSignalSpy done(&checker(), &LinkChecker::downloadsFinished);
        img->trigger();
        QVERIFY(waitUntil([&] { return done.size() == 1; }, 30000));
        // Nothing arrives in the linked folder.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // a.png is requested only once, by the check, so the download is refused before any
        // request is made.
        QCOMPARE(server.requestCount("/a.png"), 1); // the check only
        QCOMPARE(boxes.requests.size(), 1);
        const QString report = boxes.requests[0].text;
        QVERIFY2(report.contains(web + "/a.png (a mappa a választott mappán kívülre mutat)"), qPrintable(report));
        QVERIFY2(report.contains(web + "/b.png"), qPrintable(report));
    }
};

// A full application object is needed because the test drives the main window's widgets.
QTEST_MAIN(TstLinkChecker)
#include "tst_linkchecker.moc"
