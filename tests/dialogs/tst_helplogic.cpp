// The rules of the help and the small web tools: where F1 goes, the look-up
// and feedback addresses, the checked ping and domain targets, the
// download-time figures, the about box's version, the web help lists with
// their saved pages; and the download-time window's labels.
#include "core/messages.h"
#include "core/names.h"
#include "core/profilefile.h"
#include "dialogs/help/helplogic.h"
#include "dialogs/help/speedwindow.h"
#include "dialogs/help/helpwindow.h"
#include "core/msgbox.h"
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include "platform/programdir.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Registering F1Route as a metatype lets f1Routing_data put whole expected routes into a column
// and lets QFETCH read them back.
Q_DECLARE_METATYPE(kalamo::F1Route)

class TstHelpLogic : public QObject
{
    Q_OBJECT

private slots:
    // Each test function gets a fresh temporary program folder, so files written by one test, such
    // as WebHelp pages or the webhelp.ini list, are never seen by the next.
    void init() { m_dir = std::make_unique<TempProgramDir>(); }
    // Resetting the pointer destroys the temporary folder before the next test's init builds a new
    // one.
    void cleanup() { m_dir.reset(); }

    // Rows go from the strongest rule to the weakest. A shown clipboard manager decides the route
    // even when an editor with a selection is open, and an editor only asks for a look-up when
    // some text is selected.
    void f1Routing_data()
    {
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<bool>("fileManager");
        QTest::addColumn<bool>("editor");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<F1Route>("route");
        // The clipboard flag wins even though the editor and the selection would otherwise give a
        // look-up of "word".
        QTest::newRow("clipboard manager shown wins") << true << 2 << false << true << "word" << F1Route{false, 10, {}};
        QTest::newRow("no tab") << false << 0 << false << false << "" << F1Route{false, 0, {}};
        QTest::newRow("file manager tab") << false << 1 << true << false << "" << F1Route{false, 0, {}};
        QTest::newRow("editor with selection")
            << false << 1 << false << true << "str_replace" << F1Route{true, 0, "str_replace"};
        QTest::newRow("editor without selection") << false << 1 << false << true << "" << F1Route{false, 0, {}};
        QTest::newRow("browser tab") << false << 1 << false << false << "" << F1Route{false, 32, {}};
    }
    void f1Routing()
    {
        QFETCH(bool, clipboard);
        QFETCH(int, tabs);
        QFETCH(bool, fileManager);
        QFETCH(bool, editor);
        QFETCH(QString, selection);
        QFETCH(F1Route, route);
        // The fields are given in the order of the columns: clipboard, tab count, file manager,
        // editor, selection.
        F1State s{clipboard, tabs, fileManager, editor, selection};
        const F1Route got = routeF1(s);
        // The three fields are compared one by one, so F1Route needs no equality operator.
        QCOMPARE(got.lookUp, route.lookUp);
        QCOMPARE(got.topic, route.topic);
        QCOMPARE(got.text, route.text);
    }

    // Each row checks that the text is percent-encoded as UTF-8 before it goes into a template. An
    // ampersand, a hash or an equals sign in the text must not add keys or a fragment to the
    // address. Empty text or an unknown site gives an empty address.
    void lookUpAddresses_data()
    {
        QTest::addColumn<int>("site");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("search, blanks and &")
            << int(SiteSearch) << "a&b c" << "https://search.test/search?q=a%26b%20c";
        QTest::newRow("php: mirror, pattern, language")
            << int(SitePhp) << "str_replace" << "https://hu2.php.test/manual-lookup.php?pattern=str_replace&lang=hu";
        QTest::newRow("wiki, accented letters as UTF-8")
            << int(SiteWiki) << "Weblap készítés" << "https://wiki.test/wiki/Weblap%20k%C3%A9sz%C3%ADt%C3%A9s";
        QTest::newRow("w3c, a query that tries to add keys")
            << int(SiteW3c) << "x&sitesearch=evil.test#frag"
            << "https://search.test/custom?q=x%26sitesearch%3Devil.test%23frag&sitesearch=w3.test";
        QTest::newRow("tutorial") << int(SiteTutorial) << "<table>" << "https://search.test/tut?as_q=%3Ctable%3E";
        QTest::newRow("empty text: nothing") << int(SiteSearch) << "" << "";
        // The value 9 is outside the site enumeration, so no template is asked for and the result
        // is empty.
        QTest::newRow("unknown site: nothing") << 9 << "x" << "";
    }
    void lookUpAddresses()
    {
        QFETCH(int, site);
        QFETCH(QString, text);
        QFETCH(QString, address);
        const PageTemplate pages = [](unsigned page) -> QString {
            switch (page) {
            case 39: return "https://search.test/search?q=%s";
            case 40: return "https://%sphp.test/manual-lookup.php?pattern=%s&lang=%s";
            case 41: return "https://wiki.test/wiki/%s";
            case 42: return "https://search.test/custom?q=%s&sitesearch=w3.test";
            case 43: return "https://search.test/tut?as_q=%s";
            default: return {};
            }
        };
        QCOMPARE(lookUpAddress(site, text, pages), address);
    }

    // Without a template argument, lookUpAddress uses the service library's own templates. The
    // loop covers every site from SiteSearch to SiteTutorial, which assumes these values are
    // consecutive.
    void lookUpOnTheBuiltInPages()
    {
        // The service library's own templates take the text in their query.
        for (int site = SiteSearch; site <= SiteTutorial; ++site) {
            const QUrl url(lookUpAddress(site, QStringLiteral("a b&c")));
            QVERIFY2(url.isValid() && url.scheme() == QLatin1String("https"), qPrintable(url.toString()));
            // "a b&c" must come out as a%20b%26c, so the blank and the ampersand are both encoded
            // inside the query.
            QVERIFY2(url.toEncoded().contains("a%20b%26c"), url.toEncoded().constData());
        }
    }

    void feedbackMail()
    {
        // The first argument picks the bug report text over the idea text. The subject and body
        // come from the egy strings, with %0D%0A standing for each line break.
        const QString bug = feedbackMailText(true, "hibak@example.hu", "HTML-Kalamo", egy(EgyMailBug));
        QCOMPARE(bug, QStringLiteral("mailto:hibak@example.hu?Subject=HTML-Kalamo hibajelentes&Body=Szia !%0D%0A"
                                     "Melyik ablakban, milyen hibaüzenet jelent meg?%0D%0A%0D%0A%0D%0A"
                                     "Mi történt ez után?%0D%0A%0D%0A%0D%0AKöszönöm a hibajelentésed!%0D%0AVerlokai"));
        const QString idea = feedbackMailText(false, "otlet@example.hu", "HTML-Kalamo", egy(EgyMailIdea));
        QVERIFY(idea.startsWith("mailto:otlet@example.hu?Subject=HTML-Kalamo eszrevetel&Body=Szia !%0D%0A%0D%0A"
                                "Milyen szolgáltatást hiányolsz a programból?%0D%0A%0D%0A"));
        QVERIFY(idea.endsWith("Köszönöm hozzászólásod!%0D%0AVerlokai"));
        // As an address: the codes stay, blanks and accented letters are encoded.
        const QUrl url = feedbackMailUrl(bug);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        const QByteArray enc = url.toEncoded();
        QVERIFY2(enc.contains("?Subject=HTML-Kalamo%20hibajelentes&Body=Szia%20!%0D%0AMelyik"), enc.constData());
        QVERIFY(enc.contains("K%C3%B6sz%C3%B6n%C3%B6m"));
        // No raw blank may be left anywhere in the encoded address.
        QVERIFY(!enc.contains(' '));
    }

    // Only plain host names, IPv4 and IPv6 addresses are accepted. Anything that could be read as
    // an option (a leading hyphen), a shell command, a URL, a blank, a line break or a non-ASCII
    // letter is refused. Hyphens are allowed inside a name, and the empty string is refused.
    void hostTargets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("host name") << "www.example.hu" << true;
        QTest::newRow("IPv4") << "192.168.1.10" << true;
        QTest::newRow("IPv6") << "fe80::1" << true;
        QTest::newRow("hyphen inside") << "my-host.example.hu" << true;
        QTest::newRow("option and shell") << "-f x; rm -rf ~" << false;
        QTest::newRow("leading hyphen") << "-flood" << false;
        QTest::newRow("blank") << "www.example .hu" << false;
        QTest::newRow("command substitution") << "$(reboot)" << false;
        QTest::newRow("address with scheme") << "http://www.example.hu" << false;
        QTest::newRow("accented") << "példa.hu" << false;
        QTest::newRow("new line") << "a.hu\nb.hu" << false;
        QTest::newRow("empty") << "" << false;
        // A name of 254 characters is refused, so the accepted length is below that.
        QTest::newRow("too long") << QString(254, 'a') << false;
    }
    void hostTargets()
    {
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        QCOMPARE(isHostTarget(target), accepted);
    }

    // The target is passed as a separate argument after "--", so a target starting with a hyphen
    // cannot be taken as an option. The ping path comes right after "-e".
    void pingTargetIsItsOwnArgument()
    {
        const QStringList args = pingArguments("/usr/bin/ping", "www.example.hu");
        QCOMPARE(args, (QStringList{"-e", "/usr/bin/ping", "--", "www.example.hu"}));
    }

    void speedFigures()
    {
        // Numbers use a dot for thousands. The parts of the sum are listed as first, third, then
        // second argument: 10000 + 250000 + 1500 = 261500.
        QCOMPARE(speedSizeLabel(10000, 0, 0), QStringLiteral("10.000 = 10.000 b"));
        QCOMPARE(speedSizeLabel(10000, 1500, 250000), QStringLiteral("10.000 + 250.000 + 1.500 = 261.500 b"));
        const QStringList row = speedRow(10000);
        QCOMPARE(row.size(), 7);
        // The table figures match size divided by speed times 1024, with four significant digits
        // and a decimal comma. For example 10000 / (64 × 1024) = 0.1526, and 10000 / (33 × 1024) =
        // 0.2959.
        QCOMPARE(row[2], QStringLiteral("0,1526")); // 64 (ISDN)
        QCOMPARE(row[0], QStringLiteral("0,2959")); // 33 (Modem)
        QCOMPARE(row[6], QStringLiteral("0,004883")); // 2000 (ADSL)
        // The own-speed figure matches division by speed times 1000: 10000 / (100 × 1000) = 0.1.
        // With "3" the result keeps many digits, 3.33333333333333. A zero or non-numeric speed
        // gives an empty string instead of a figure.
        QCOMPARE(ownSpeedFigure(10000, "100"), QStringLiteral("0,1"));
        QCOMPARE(ownSpeedFigure(10000, "3"), QStringLiteral("3,33333333333333"));
        QCOMPARE(ownSpeedFigure(10000, "0"), QString());
        QCOMPARE(ownSpeedFigure(10000, "abc"), QString());
        // Large figures keep their digits.
        QCOMPARE(generalNumber(29592.8, 4), QStringLiteral("29590"));
        QCOMPARE(generalNumber(1, 4), QStringLiteral("1"));
    }

    void speedWindowLabels()
    {
        // Labels are looked up by the speed caption shown in the window's table, not by row index.
        TfrmSpeed w;
        w.prepare(false, 10000, 0, 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Elemzés"));
        QCOMPARE(w.sizeText(), QStringLiteral("10.000 = 10.000 b"));
        QCOMPARE(w.figure("64 (ISDN)"), QStringLiteral("0,1526"));
        QCOMPARE(w.figure("2000 (ADSL)"), QStringLiteral("0,004883"));
        QVERIFY(!w.infoShown());
        // The minimum width and height checked here make sure the window is large enough to show
        // the table and, later, the explanation.
        QVERIFY(w.width() >= 435);
        // Typing into the field must recompute the figure at once, without any button press.
        QTest::keyClicks(w.ownSpeedField(), "100");
        QCOMPARE(w.ownSpeedText(), QStringLiteral("0,1"));
        // A new showing starts with an empty own speed; the explanation comes with the info flag.
        w.prepare(true, 2048000, 0, 0);
        QVERIFY(w.infoShown());
        QVERIFY(w.ownSpeedField()->text().isEmpty());
        QCOMPARE(w.ownSpeedText(), QString());
        QCOMPARE(w.figure("2000 (ADSL)"), QStringLiteral("1"));
        QVERIFY(w.height() >= 380);
    }

    // The caption's suffix depends on how the whole version string ends, not only on its last
    // digit. "1.10" and "1.20" both end in 0 but take different suffixes.
    void versionCaptions_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("caption");
        QTest::newRow("2.0.2") << "2.0.2" << "2.0.2-es változat";
        QTest::newRow("0.1.0") << "0.1.0" << "0.1.0-s változat";
        QTest::newRow("1.3") << "1.3" << "1.3-as változat";
        QTest::newRow("1.5") << "1.5" << "1.5-ös változat";
        QTest::newRow("1.6") << "1.6" << "1.6-os változat";
        QTest::newRow("1.20") << "1.20" << "1.20-as változat";
        QTest::newRow("1.10") << "1.10" << "1.10-es változat";
    }
    void versionCaptions()
    {
        QFETCH(QString, version);
        QFETCH(QString, caption);
        QCOMPARE(versionCaption(version), caption);
    }

    // A list entry of the form "name number" maps to a .htm file under WebHelp, with the blank
    // turned into an underscore. An entry containing ".." gives an empty path. A plain web address
    // is not treated as a saved-page entry.
    void savedPageNames()
    {
        const QString dir = ProgramDir::path();
        QCOMPARE(savedPagePath(dir, "HEAD 0"), QDir(dir).filePath("WebHelp/HEAD_0.htm"));
        QCOMPARE(savedPagePath(dir, "my page 1"), QDir(dir).filePath("WebHelp/my_page_1.htm"));
        // An entry never names a file outside the folder.
        QCOMPARE(savedPagePath(dir, "../../etc/passwd x"), QString());
        QCOMPARE(savedPagePath(dir, ".. x"), QString());
        QVERIFY(isSavedPageEntry("HEAD 0"));
        QVERIFY(!isSavedPageEntry("https://www.example.hu/"));
    }

    // Three saves under the "&HEAD" section (the ampersand is dropped from the file name) give
    // only two slots, HEAD 0 and HEAD 1. The third save reuses the last slot and overwrites it, so
    // the folder never holds more than two files for one section.
    void savingTheSamePageThreeTimes()
    {
        const QString dir = ProgramDir::path();
        QStringList entries;
        for (int i = 0; i < 3; ++i) {
            const SavedPageSlot slot = nextSavedPageSlot(dir, "&HEAD");
            // The source address holds double quotes on purpose, to check that they are escaped in
            // the page's source link.
            QVERIFY(writeSavedPage(slot, savedPageText(QString("<p>oldal %1</p>").arg(i), "http://127.0.0.1/a?b=\"c\"")));
            if (!entries.contains(slot.entry))
                entries << slot.entry;
        }
        QCOMPARE(entries, (QStringList{"HEAD 0", "HEAD 1"}));
        QCOMPARE(QDir(dir + "/WebHelp").entryList(QDir::Files), (QStringList{"HEAD_0.htm", "HEAD_1.htm"}));
        // The third save overwrote the second.
        const QString first = QString::fromUtf8(readFile(dir + "/WebHelp/HEAD_0.htm"));
        const QString last = QString::fromUtf8(readFile(dir + "/WebHelp/HEAD_1.htm"));
        QVERIFY(first.contains("oldal 0"));
        QVERIFY(last.contains("oldal 2"));
        // The source line, with the address escaped.
        QVERIFY(last.contains("<html><hr><hr>A dokumentum eredeti forrása: <a href=\"http://127.0.0.1/a?b=&quot;c&quot;\" "
                              "target=\"_self\">"));
        // A saved page must start with the UTF-8 byte order mark.
        QVERIFY(readFile(dir + "/WebHelp/HEAD_1.htm").startsWith("\xEF\xBB\xBF"));
    }

    // The list is read from keys 1, 2, 3 and so on of one section. Other sections of the same file
    // must survive a rewrite untouched.
    void webHelpListRewrittenOnClose()
    {
        const QString file = ProgramDir::file("Data/webhelp.ini");
        QVERIFY(writeFile(file, "[BODY]\r\n1=https://a.test/\r\n2=https://b.test/\r\n3=BODY 0\r\n"
                                "[HEAD]\r\n1=https://h.test/\r\n"));
        QStringList list = webHelpList(file, "BODY");
        QCOMPARE(list, (QStringList{"https://a.test/", "https://b.test/", "BODY 0"}));
        // The page last viewed moves to the end; an unknown one changes nothing.
        QCOMPARE(webHelpListOnClose(list, "https://a.test/"),
                 (QStringList{"https://b.test/", "BODY 0", "https://a.test/"}));
        QCOMPARE(webHelpListOnClose(list, "https://other.test/"), list);
        list = webHelpListOnClose(list, "https://a.test/");
        // The blank entry must be dropped on rewrite, so the stored keys stay numbered without a
        // gap.
        list.insert(1, QString()); // empty entries are left out
        QVERIFY(rewriteWebHelpList(file, "BODY", list));
        QCOMPARE(webHelpList(file, "BODY"), (QStringList{"https://b.test/", "BODY 0", "https://a.test/"}));
        QCOMPARE(webHelpList(file, "HEAD"), QStringList{"https://h.test/"});
        ProfileFile f(file);
        QVERIFY(f.load());
        // The old list had no key 4; this checks that no leftover key appears after the rewrite.
        QCOMPARE(f.readString("BODY", "4"), QString());
        // A section without pages offers the reference sites.
        QCOMPARE(webHelpEntries(file, "MARGIN"), (QStringList{builtinPage(0), builtinPage(2), builtinPage(3)}));
        QCOMPARE(webHelpEntries(file, "HEAD"), QStringList{"https://h.test/"});
        // Everything removed: the section ends at once.
        QVERIFY(rewriteWebHelpList(file, "BODY", {}));
        QVERIFY(webHelpList(file, "BODY").isEmpty());
        QCOMPARE(webHelpList(file, "HEAD"), QStringList{"https://h.test/"});
    }

    // A local page shown with topic 7 is saved as Help/help_7.html. The save asks one question,
    // which is answered No through the queued reply.
    void localHelpSavedAsTopicFile()
    {
        TfrmHelp w;
        QSignalSpy restyle(&w, &TfrmHelp::styleChanged);
        w.showPage(QStringLiteral("<html><body>Súgó: árvíztűrő</body></html>"), true, 7);
        QCOMPARE(w.mode(), TfrmHelp::Local);
        QVERIFY(w.saveEnabled());
        BoxAnswerer boxes;
        // The queued No answers the question after saving, so nothing is opened.
        boxes.push(MsgBox::No);
        w.findChild<QPushButton *>("btn_helpsave")->click();
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, mes(MesShowSaved));
        // Written in the encoding the page declares.
        QCOMPARE(readFile(ProgramDir::file("Help/help_7.html")),
                 QByteArray("<html><body>S\xFAg\xF3: \xE1rv\xEDzt\xFBr\xF5</body></html>"));
        // The colours are switched while the page is shown: it is built again.
        w.show();
        // The colour box only triggers a rebuild while the window is shown, so show() must come
        // before the click; styleChanged is emitted exactly once.
        w.findChild<QCheckBox *>("chk_helpcolor")->click();
        QCOMPARE(restyle.size(), 1);
        w.close();
    }

    void helpWindowStateInTheWorkspace()
    {
        // The profile is created outside the block so the values written by the window can be
        // checked after the window is destroyed.
        ProfileFile f(ProgramDir::file("Spaces/x.spc"));
        {
            TfrmHelp w;
            WorkspaceSection s = w.workspaceSection();
            ProfileFile in;
            in.writeString("Help", "Color", "1");
            in.writeString("Help", "Stay", "0");
            in.writeInt("Help", "Left", 40);
            in.writeInt("Help", "Top", 50);
            in.writeInt("Help", "Width", 500);
            in.writeInt("Help", "Height", 420);
            // Reading the section stores the values but does not apply them yet. The colour and
            // size take effect only when the window is first shown.
            s.read(in, WorkspaceLoad{});
            // Taken the first time the window is shown.
            QVERIFY(!w.coloured());
            w.show();
            QVERIFY(w.coloured());
            QCOMPARE(w.size(), QSize(500, 420));
            // Writing happens while the window is still open, so the stored width is the applied
            // 500.
            s.write(f, WorkspaceFlags{});
            w.close();
        }
        QCOMPARE(f.readString("Help", "Color"), QStringLiteral("1"));
        QCOMPARE(f.readString("Help", "Stay"), QStringLiteral("0"));
        QCOMPARE(f.readInt("Help", "Width", 0), 500);
    }

private:
    std::unique_ptr<TempProgramDir> m_dir;
};

// QTEST_MAIN creates the application object that the window tests need and runs every private slot
// as a test.
QTEST_MAIN(TstHelpLogic)
#include "tst_helplogic.moc"
