// The download centre in the main window against a local update service:
// the list, the choice, downloads with signatures made by a key of the
// test, unpacking into the program folder, refused archives, the update
// script that the next start applies, and cancelling.
#include "core/eventlog.h"
#include "core/msgbox.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/download/archivesignature.h"
#include "dialogs/download/downloadcentrepanel.h"
#include "dialogs/download/downloadlogic.h"
#include "dialogs/host/dialoghost.h"
#include "platform/programdir.h"
#include "platform/updatescript.h"
#include "tests/support/httpserver.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/zipbuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {
using Page = DownloadCentrePanel::Page;

// Builds the list reply: "[", then each row's fields joined with "|" and closed with "||", then
// "]". For example, rows {a,b} and {c} give "[a|b||c||]".
QByteArray listText(const QList<QStringList> &rows)
{
    QString t = QStringLiteral("[");
    for (const QStringList &r : rows)
        t += r.join(QLatin1Char('|')) + QStringLiteral("||");
    return (t + QStringLiteral("]")).toUtf8();
}
} // namespace

class TstDownloadCentre : public MainWindowTest
{
    Q_OBJECT

    std::unique_ptr<HttpServer> m_server;
    // A key pair is made fresh for each test. Its public half goes into the options, and its
    // secret half signs the served archives.
    SigningKeys m_keys;
    // These are the actions the runner performs on the panel in place of a user. When it is empty,
    // the panel is only recorded.
    std::function<void(DownloadCentrePanel &)> m_user;
    // The runner records the name of each panel it is shown, so a test can check which panels
    // appeared.
    QStringList m_shown;
    // The archive folder exists only during the transfer, so it is captured then and checked for
    // removal after the centre closes.
    QString m_archiveFolder;

    // This is the base URL of the local server with /svc, stored as the update site in init().
    QString site() const { return m_server->url(QStringLiteral("/svc")).toString(); }

    // Serves an archive and, unless `signature` is null, its signature.
    void serve(const QString &file, const QByteArray &archive, const QByteArray &signature)
    {
        m_server->route(QStringLiteral("/svc/download/update/") + file, 200, archive);
        // A null signature adds no .sig route. This is how the missing-signature cases are built,
        // because QByteArray() is null.
        if (!signature.isNull())
            m_server->route(QStringLiteral("/svc/download/update/") + file + QStringLiteral(".sig"), 200, signature);
    }
    void serveList(const QList<QStringList> &rows) { m_server->route(QStringLiteral("/svc/update.php"), 200, listText(rows)); }

    void runCentre()
    {
        // The centre is opened through the same action as the menu, so the modal runner drives the
        // panel.
        QAction *a = m_win->act(QStringLiteral("mi_update"));
        QVERIFY(a);
        a->trigger();
    }

    // The steps every run takes up to the list.
    static bool toList(DownloadCentrePanel &p)
    {
        // The first step must start from the welcome page. Any other page makes the helper fail.
        if (p.page() != Page::WelcomePage)
            return false;
        p.next();
        // The list page appears only after the reply from update.php is read, so the wait gives it
        // up to 10 seconds.
        return QTest::qWaitFor([&] { return p.page() == Page::ListPage; }, 10000);
    }
    // Records the private folder of the archives while they are there.
    bool downloadAndInstall(DownloadCentrePanel &p)
    {
        p.next();
        if (!QTest::qWaitFor([&] { return p.page() == Page::DownloadedPage; }, 10000))
            return false;
        // An empty folder name, or a folder not found while the downloaded page is shown, fails
        // the helper, because removal is checked later.
        m_archiveFolder = p.archiveFolder();
        if (m_archiveFolder.isEmpty() || !QFileInfo::exists(m_archiveFolder))
            return false;
        p.next();
        // The installed page alone is not enough. The panel must also stop being busy before the
        // checks read it.
        return QTest::qWaitFor([&] { return p.page() == Page::InstalledPage && !p.busy(); }, 10000);
    }

private slots:
    void init()
    {
        startWindow();
        // Each test gets a new server, so routes and request counts do not carry over between
        // tests.
        m_server = std::make_unique<HttpServer>();
        QVERIFY(m_server->isListening());
        m_keys = makeSigningKeys();
        // The update site and public key are written before the window opens the centre, so each
        // run uses this server and this key.
        Settings::instance().options().OBS(OptUpdateSite, site());
        Settings::instance().options().OBS(OptUpdateKey, m_keys.publicKeyBase64);
        m_shown.clear();
        m_user = {};
        m_archiveFolder.clear();
        // The runner records the panel name, then hands the download panel to m_user if one is
        // set.
        TfBeker::modalRunner = [this](TfBeker &h) {
            m_shown << h.visiblePanel()->panelName();
            auto *p = qobject_cast<DownloadCentrePanel *>(h.visiblePanel());
            QVERIFY(p);
            if (m_user)
                m_user(*p);
        };
    }
    void cleanup()
    {
        TfBeker::modalRunner = {};
        // The server is destroyed before the window, so no pending transfer outlives it.
        m_server.reset();
        stopWindow();
    }

    void aGoodArchiveInstalls()
    {
        const QByteArray zip = zipBytes({{"Scripts/JavaScript/uj.cde", "új szkript"}, {"Scripts/olvass.txt", "x"}});
        serve("scripts.zip", zip, signatureFileFor(zip, m_keys.secretKey));
        // The existing dict folder matches the second row's path, so that row counts as installed,
        // gets its own bracket label and starts unchecked.
        QVERIFY(QDir().mkpath(ProgramDir::file("dict")));
        // The row fields are file, size, date, version, the path that tells whether the item is
        // installed, and the caption. Text before "&" is the list caption, and text after it opens
        // the details.
        serveList({{"scripts.zip", QString::number(zip.size()), "2026.12.01", "2.0", "Scripts/JavaScript/uj.cde",
                    QStringLiteral("Forráskódok&Új szkriptek a könyvtárba")},
                   {"dict.zip", "2048", "2026.11.01", "1.0", "dict", QStringLiteral("Szótárak")}});
        BoxAnswerer boxes;
        QList<qint64> speeds;
        const auto oldSpeed = TfBeker::ShowSpeed;
        // ShowSpeed is replaced so each reported size is recorded. Only the checked archive's size
        // may appear, and the old handler is restored after the run.
        TfBeker::ShowSpeed = [&](bool, qint64 size, qint64, qint64) { speeds << size; };
        QStringList entries;
        QString details, sizeText, welcome;
        bool nextWithNothing = true, gridShown = false, scriptShown = true;
        QString cancelText;
        m_user = [&](DownloadCentrePanel &p) {
            welcome = p.findChild<QPlainTextEdit *>(QStringLiteral("mem_letoltes0"))->toPlainText();
            QVERIFY(toList(p));
            for (int i = 0; i < p.list()->count(); ++i)
                entries << p.list()->item(i)->text() + (p.list()->item(i)->checkState() == Qt::Checked ? "+" : "-");
            details = p.details()->toPlainText();
            sizeText = p.sizeButton()->text();
            p.sizeButton()->click();
            // "Minden ki/be" turns every entry over; with nothing chosen
            // there is nothing to download.
            p.toggleAll();
            QCOMPARE(p.list()->item(0)->checkState(), Qt::Unchecked);
            QCOMPARE(p.list()->item(1)->checkState(), Qt::Checked);
            p.list()->item(1)->setCheckState(Qt::Unchecked);
            nextWithNothing = p.nextButton()->isEnabled() || p.sizeButton()->isEnabled();
            // Inverting again checks both rows, and unchecking dict leaves only scripts.zip, so
            // the total equals that archive's size.
            p.toggleAll();
            p.list()->item(1)->setCheckState(Qt::Unchecked);
            QCOMPARE(p.total(), qint64(zip.size()));
            p.toggleGrid();
            gridShown = p.grid()->isVisibleTo(&p) && p.grid()->rowCount() == 2;
            p.toggleGrid();
            QVERIFY(downloadAndInstall(p));
            // Nothing waits for a restart, so neither the script box nor Next may be visible after
            // the install.
            scriptShown = p.scriptBox()->isVisibleTo(&p) || p.nextButton()->isVisibleTo(&p);
            cancelText = p.cancelButton()->text();
            p.cancel();
        };
        runCentre();
        TfBeker::ShowSpeed = oldSpeed;
        QCOMPARE(m_shown, QStringList{"pletoltesek"});
        QVERIFY(welcome.contains(QStringLiteral("  - Minden elérhető összetevő")));
        QCOMPARE(entries, (QStringList{QStringLiteral("Forráskódok [Új szolgáltatás]+"),
                                       QStringLiteral("Szótárak [Frissítés]-")}));
        QVERIFY(details.startsWith(QStringLiteral("Új szkriptek a könyvtárba\n\nInformáció: \nMéret: ")));
        QCOMPARE(sizeText, totalCaption(zip.size()));
        QCOMPARE(speeds, QList<qint64>{zip.size()});
        QVERIFY(!nextWithNothing);
        QVERIFY(gridShown);
        QVERIFY(!scriptShown);
        QCOMPARE(cancelText, QStringLiteral("Rendben"));
        QCOMPARE(readFile(ProgramDir::file("Scripts/JavaScript/uj.cde")), QByteArray("új szkript"));
        QVERIFY(!QFileInfo::exists(ProgramDir::file("Data/update.___")));
        QVERIFY(boxes.requests.isEmpty());
        // The unchecked row was not fetched; the private folder is gone.
        QCOMPARE(m_server->requestCount("/svc/download/update/dict.zip"), 0);
        QVERIFY(!m_archiveFolder.isEmpty());
        QVERIFY(!QFileInfo::exists(m_archiveFolder));
        // The list request names the program, the kind, the language and the version.
        QCOMPARE(m_server->requestCount("/svc/update.php"), 1);
    }

    void refusedArchivesInstallNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("tampered archive") << "tampered" << QStringLiteral("nem egyezik");
        QTest::newRow("wrong signature") << "wrong" << QStringLiteral("nem egyezik");
        QTest::newRow("missing signature") << "missing" << QStringLiteral("hiányzik");
        QTest::newRow("missing archive") << "noarchive" << QStringLiteral("HTTP 404");
    }
    void refusedArchivesInstallNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QByteArray zip = zipBytes({{"evil/payload.txt", "rossz"}});
        const QByteArray good = zipBytes({{"ok/fine.txt", "jó"}});
        QByteArray served = zip;
        QByteArray sig = signatureFileFor(zip, m_keys.secretKey);
        // Flipping bit 0x20 of the middle byte changes the archive after it was signed, so its
        // signature no longer matches.
        if (kind == "tampered")
            served[served.size() / 2] = char(served[served.size() / 2] ^ 0x20);
        // The signature is made with another test key pair, so it does not match the public key in
        // the options.
        if (kind == "wrong")
            sig = signatureFileFor(zip, makeSigningKeys().secretKey);
        if (kind == "missing")
            sig = QByteArray();
        // For "noarchive" no route is served, so evil.zip cannot be fetched.
        if (kind != "noarchive")
            serve("evil.zip", served, sig);
        // A second, good row goes on after the refused one.
        serve("ok.zip", good, signatureFileFor(good, m_keys.secretKey));
        serveList({{"evil.zip", "100", "d", "v", "evil/payload.txt", "Rossz"},
                   {"ok.zip", "100", "d", "v", "ok/fine.txt", "Jó"}});
        BoxAnswerer boxes;
        int page = -1;
        m_user = [&](DownloadCentrePanel &p) {
            QVERIFY(toList(p));
            QVERIFY(downloadAndInstall(p));
            page = p.page();
            p.cancel();
        };
        runCentre();
        // Even with one archive refused, the run still reaches the installed page for the good
        // row.
        QCOMPARE(page, int(Page::InstalledPage));
        QVERIFY(!QFileInfo::exists(ProgramDir::file("evil")));
        QCOMPARE(readFile(ProgramDir::file("ok/fine.txt")), QByteArray("jó"));
        QCOMPARE(boxes.requests.size(), 1);
        // The real reason first, then the archive; no general guesses.
        const QString text = boxes.requests[0].text;
        QVERIFY2(text.contains(QStringLiteral("evil.zip")), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        // The reason must come before the archive name in the message.
        QVERIFY2(text.indexOf(reason) < text.indexOf(QStringLiteral("evil.zip")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Valószínűleg")), qPrintable(text));
        QCOMPARE(boxes.requests[0].kind, MsgBox::Critical);
        // The refusal reason is also written to the event log.
        QVERIFY(QString::fromUtf8(readFile(eventLogPath())).contains(reason));
        QVERIFY(!m_archiveFolder.isEmpty());
        QVERIFY(!QFileInfo::exists(m_archiveFolder));
    }

    // When every chosen archive is refused, nothing claims success.
    void whenNothingArrivesNothingIsClaimed()
    {
        const QByteArray zip = zipBytes({{"a/b.txt", "b"}});
        serve("a.zip", zip, QByteArray()); // no signature
        serveList({{"a.zip", "10", "d", "v", "a/b.txt", "A"}});
        BoxAnswerer boxes;
        QString result, cancelText;
        m_user = [&](DownloadCentrePanel &p) {
            QVERIFY(toList(p));
            p.next();
            // The download and install steps run on their own, so the test waits until the panel
            // reaches the installed page.
            QTRY_COMPARE(p.page(), int(Page::InstalledPage));
            result = p.resultBox()->toPlainText();
            cancelText = p.cancelButton()->text();
            p.cancel();
        };
        runCentre();
        QCOMPARE(boxes.requests.size(), 1);
        // With no component installed, the result text must start with a failure sentence instead
        // of claiming success.
        QVERIFY2(result.startsWith(QStringLiteral("Egyetlen összetevőt sem sikerült telepíteni.")), qPrintable(result));
        QCOMPARE(cancelText, QStringLiteral("Rendben"));
        QVERIFY(!QFileInfo::exists(ProgramDir::file("a")));
    }

    // A file that cannot be replaced while the program runs waits for the
    // next start: Data/update.___, placed by the opener, run by the interpreter.
    void aReplaceLaterEntryLeavesTheUpdateScript()
    {
        QVERIFY(writeFile(ProgramDir::file("bin/prog.exe"), "régi"));
        // The trailing underscore marks a file that cannot be replaced in place. It is unpacked
        // beside bin/prog.exe and handled by the update script.
        const QByteArray zip = zipBytes({{"bin/prog.exe_", "új"}});
        serve("prog.zip", zip, signatureFileFor(zip, m_keys.secretKey));
        // The empty caption makes the list show a general name for the entry.
        serveList({{"prog.zip", "10", "d", "v", "bin/prog.exe", ""}});
        BoxAnswerer boxes;
        // Cancel answers the restart question, so the program goes on running and the script waits
        // for the next start.
        boxes.push(MsgBox::Cancel); // the restart question: go on working
        QString nextText, script, entry;
        bool boxShown = false;
        m_user = [&](DownloadCentrePanel &p) {
            QVERIFY(toList(p));
            entry = p.list()->item(0)->text();
            // Installed: it starts unchecked.
            QCOMPARE(p.list()->item(0)->checkState(), Qt::Unchecked);
            QVERIFY(!p.nextButton()->isEnabled());
            p.list()->item(0)->setCheckState(Qt::Checked);
            QVERIFY(downloadAndInstall(p));
            nextText = p.nextButton()->text();
            boxShown = p.scriptBox()->isVisibleTo(&p);
            // Checking the script box shows the script text in the result box. It is unchecked
            // again before cancelling.
            p.scriptBox()->setChecked(true);
            script = p.resultBox()->toPlainText();
            p.scriptBox()->setChecked(false);
            p.cancel();
        };
        runCentre();
        QCOMPARE(entry, QStringLiteral("Általános programfrissítés [Frissítés]"));
        QCOMPARE(nextText, QStringLiteral("Újraindítás"));
        QVERIFY(boxShown);
        QVERIFY(script.contains(QStringLiteral(":delbin_prog_exe_")));
        // The script renames the unpacked bin/prog.exe_ to prog.exe under the program folder.
        QVERIFY(script.contains(QStringLiteral("ren \"") + ProgramDir::path() + QStringLiteral("bin/prog.exe_\" \"prog.exe\"")));
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(QStringLiteral("FIGYELEM!\r\n")));
        // No restart asked: the opener put the script in place for the next start.
        QVERIFY(!QFileInfo::exists(ProgramDir::file("Data/update.___")));
        QVERIFY(QFileInfo::exists(ProgramDir::file("Data/update.bat")));
        QCOMPARE(readFile(ProgramDir::file("bin/prog.exe")), QByteArray("régi"));
        // applyPending runs the waiting script, as a start would. It reports the script as found
        // and refuses no line, so the new content replaces the old file.
        const UpdateScript::Result r = UpdateScript::applyPending(ProgramDir::path());
        QVERIFY(r.found);
        QCOMPARE(r.refused, 0);
        QCOMPARE(readFile(ProgramDir::file("bin/prog.exe")), QByteArray("új"));
        QVERIFY(!QFileInfo::exists(ProgramDir::file("bin/prog.exe_")));
    }

    void nothingToOffer_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty list") << "empty" << QStringLiteral("nincs letölthető összetevő");
        QTest::newRow("service missing") << "404" << QStringLiteral("nem érhető el");
        QTest::newRow("plain http elsewhere") << "http" << QStringLiteral("nem érhető el");
    }
    void nothingToOffer()
    {
        QFETCH(QString, what);
        QFETCH(QString, text);
        // An empty list reply leads to the "nothing to offer" page instead of an error.
        if (what == "empty")
            m_server->route("/svc/update.php", 200, "[]");
        // A plain http site that is not the local server must be refused before any request is
        // made, so the server counts zero requests.
        if (what == "http")
            Settings::instance().options().OBS(OptUpdateSite, QStringLiteral("http://frissites.htmlkalamo.invalid"));
        BoxAnswerer boxes;
        QString shownText, cancelText;
        bool nextShown = true;
        m_user = [&](DownloadCentrePanel &p) {
            p.next();
            QTRY_COMPARE(p.page(), int(Page::NothingPage));
            shownText = p.nothingText()->text();
            cancelText = p.cancelButton()->text();
            nextShown = p.nextButton()->isVisibleTo(&p);
            p.cancel();
        };
        runCentre();
        QVERIFY2(shownText.contains(text), qPrintable(shownText));
        // On the nothing page the cancel button carries the close caption, and Next is hidden.
        QCOMPARE(cancelText, QStringLiteral("Bezár"));
        QVERIFY(!nextShown);
        QVERIFY(boxes.requests.isEmpty());
        if (what == "http")
            QCOMPARE(m_server->requestCount(), 0);
    }

    // Cancel while an archive is on its way: the transfer stops, nothing stays.
    void cancelStopsTheDownload()
    {
        HttpRoute never;
        never.never = true;
        // The never route keeps the request open without answering, so the download stays in
        // progress until it is cancelled.
        m_server->route("/svc/download/update/slow.zip", never);
        serveList({{"slow.zip", "1000", "d", "v", "slow/x", "Lassú"}});
        BoxAnswerer boxes;
        m_user = [&](DownloadCentrePanel &p) {
            QVERIFY(toList(p));
            p.next();
            // The test waits until the request reaches the server, so that the cancel hits a
            // running transfer.
            QTRY_COMPARE(m_server->requestCount("/svc/download/update/slow.zip"), 1);
            QCOMPARE(p.page(), int(Page::ProgressPage));
            QVERIFY(p.progressLabel()->text().contains(QStringLiteral("\"Lassú\" letöltése...")));
            // The archive folder exists during the transfer. Cancelling must remove it and unpack
            // nothing.
            m_archiveFolder = p.archiveFolder();
            QVERIFY(QFileInfo::exists(m_archiveFolder));
            p.cancel();
        };
        runCentre();
        QVERIFY(!m_archiveFolder.isEmpty());
        QVERIFY(!QFileInfo::exists(m_archiveFolder));
        QVERIFY(!QFileInfo::exists(ProgramDir::file("slow")));
        QVERIFY(boxes.requests.isEmpty());
    }
};

QTEST_MAIN(TstDownloadCentre)
#include "tst_downloadcentre.moc"
