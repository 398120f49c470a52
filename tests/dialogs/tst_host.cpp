// The dialog host: help pages from the help table, the required-field
// check, the shared number helpers, the keyboard of a shown panel, the close
// sequence (preview files, remembered panel values), the wizards' search of
// the web-site folders, and the commands that are not built yet.
#include "core/messages.h"
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/host/dialoghost.h"
#include "dialogs/host/hostfields.h"
#include "dialogs/help/helpwindow.h"
#include "dialogs/host/hosthelp.h"
#include "dialogs/host/hostpanel.h"
#include "dialogs/host/panelregistry.h"
#include "editing/insertion.h"
#include "editing/postedit.h"
#include "platform/programdir.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"
#include "tests/support/waiting.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// A panel that records what the host asks of it.
class StandIn : public HostPanel
{
public:
    StandIn(TfBeker &host, const QString &name)
        : HostPanel(host, name)
    {
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt_standin"));
        label = new QLabel(QStringLiteral("A &mező neve:"), this);
        label->setObjectName(QStringLiteral("lbl_standin"));
        memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("edt_standmemo"));
        loneEdit = new QLineEdit(this);
        loneEdit->setObjectName(QStringLiteral("edt_nolabel"));
        // Both buttons start with no caption. buttonCaptionsByName expects the host to give them
        // "&Beszúr" and "Mégse" from their object names alone.
        insert = new QPushButton(this);
        insert->setObjectName(QStringLiteral("btninsert99"));
        cancelButton = new QPushButton(this);
        cancelButton->setObjectName(QStringLiteral("btncancel99"));
        bold = new QLineEdit(this);
        bold->setObjectName(QStringLiteral("edt_bold"));
        // The only control with tag 1. buttonCaptionsByName expects it to come out bold and
        // italic, while the untagged edit stays regular.
        bold->setProperty("tag", 1);
        // The layout order puts the label above the field it names and the buttons last.
        auto *l = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{label, edit, memo, loneEdit, bold, insert, cancelButton})
            l->addWidget(w);
    }
    QLineEdit *edit;
    QLabel *label;
    QPlainTextEdit *memo;
    QLineEdit *loneEdit;
    QLineEdit *bold;
    QPushButton *insert;
    QPushButton *cancelButton;
    // These counters are raised only by the overrides below, so a test reads how many times the
    // host called each hook.
    int prepared = 0;
    int defaults = 0;
    int cancels = 0;
    int closes = 0;
    // Set by the wizard tests so that isWizard tells the host to search the web-site folders.
    bool wizard = false;
    // Filled through clearSites and addSite by the host's folder search, and compared with the
    // expected folder list.
    QStringList sites;
    int siteSelections = 0;

    // Counted so showPreparesAndCentres can check that one showing prepares once. Focus goes to
    // the line edit so keys sent to the panel land in a field.
    void prepare() override
    {
        ++prepared;
        edit->setFocus();
    }
    // Closes the host with a fixed text and 0. The keyboard test then finds exactly "<standin>"
    // inserted into the active document.
    void defaultAction() override
    {
        ++defaults;
        host().closeWith(QStringLiteral("<standin>"), 0);
    }
    // Counted, then handed to HostPanel::cancel. The Esc test expects that to close the host with
    // nothing inserted.
    void cancel() override
    {
        ++cancels;
        HostPanel::cancel();
    }
    void closed() override { ++closes; }
    bool isWizard() const override { return wizard; }
    void clearSites() override { sites.clear(); }
    void addSite(const QString &n) override { sites << n; }
    int siteCount() const override { return int(sites.size()); }
    void selectSite() override { ++siteSelections; }
};

// A panel holding a remembered control of the option table (row 41,
// "chk_scriptopt1" of "pscripts").
class ScriptsStandIn : public HostPanel
{
public:
    // The host is expected to load option 41 into this check box when the panel is shown, and to
    // store it back when the panel closes (see rememberedPanelValues).
    explicit ScriptsStandIn(TfBeker &host)
        : HostPanel(host, QStringLiteral("pscripts"))
    {
        box = new QCheckBox(QStringLiteral("Tömörítés"), this);
        box->setObjectName(QStringLiteral("chk_scriptopt1"));
    }
    QCheckBox *box;
};

} // namespace

// Each test gets a fresh main window from init and its dialog host. The panels named in
// initTestCase are built by the makers registered there.
class TstHost : public MainWindowTest
{
    Q_OBJECT

    TfBeker *m_host = nullptr;
    QList<StandIn *> m_made;

    // Null when the panel under that name was not built as a StandIn, so each caller checks the
    // pointer before use.
    StandIn *standIn(const QString &name)
    {
        // dynamic_cast gives null instead of a wrong pointer when the host built another panel
        // type.
        return dynamic_cast<StandIn *>(m_host->panel(name));
    }

private slots:
    void initTestCase()
    {
        for (const char *name : {"pStandIn", "pStandWizard", "pUjWebhely"}) {
            const QString n = QString::fromLatin1(name);
            // n is captured by value because the maker is called long after this loop variable is
            // gone.
            setPanelMaker(n, [n](TfBeker &h) { return new StandIn(h, n); });
        }
        setPanelMaker(QStringLiteral("pscripts"), [](TfBeker &h) { return new ScriptsStandIn(h); });
    }
    void cleanupTestCase()
    {
        // An empty maker unregisters each name again once the run ends.
        for (const char *name : {"pStandIn", "pStandWizard", "pUjWebhely", "pscripts"})
            setPanelMaker(QString::fromLatin1(name), {});
    }
    // Every test starts with a new window. An empty modalRunner makes showModal run the dialog for
    // real, which keysOfAShownPanel relies on.
    void init()
    {
        startWindow();
        DialogArea *area = DialogArea::of(m_win.get());
        QVERIFY(area);
        m_host = &area->host();
        TfBeker::modalRunner = {};
    }
    void cleanup()
    {
        // Cleared before the window stops so no runner capturing a finished test's locals stays in
        // the static.
        TfBeker::modalRunner = {};
        m_host = nullptr;
        stopWindow();
    }

    // ----------------------------------------------------------- help
    void helpSectionEndsAtTheNextSection()
    {
        // Section 3 is missing: section 2 must end where section 4 begins.
        const QStringList table = {"1. Első", "egy <f1>A</f1>", "2. Második", "<e>", "<f1>Mező</f1>: leírás",
                                   "<f2>Gomb</f2>: kattints", "4. Negyedik", "négy"};
        // A default HelpStyle is uncoloured, so terms come out as bold and italic markup instead
        // of font classes.
        HelpStyle plain;
        bool found = false;
        // Section 2 runs from "2. Második" up to "4. Negyedik". Its "<e>" line becomes the bold
        // italic heading, "<f1>" the bold italic term and "<f2>" the bold term with " - " before
        // it.
        const QString page = helpPage(table, 2, QStringLiteral("Címsor"), plain, QStringLiteral("x@y.hu"), &found);
        QVERIFY(found);
        QCOMPARE(page, QStringLiteral("<html><head><META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; "
                                      "Charset=iso-8859-2\"><style>body{font-family:Arial; font-size:10pt}</style>"
                                      "</head><body><big>Címsor</big><hr width=\"100%\" height=\"3\" noside>"
                                      "<b><i>Összetevők</i></b><BR><b><i>Mező</i></b>: leírás<BR>"
                                      "<b> - Gomb</b>: kattints<BR></body></html>"));
        // The last section runs to the end of the table.
        const QString last = helpPage(table, 4, QStringLiteral("C"), plain, QString(), &found);
        QVERIFY(found);
        QVERIFY(last.contains(QStringLiteral("noside>négy<BR></body>")));
    }

    // With coloured set, the style block carries the background, text and two term colours. Terms
    // are wrapped in font elements of class tag1 or tag2 instead.
    void helpColouredTerms()
    {
        const QStringList table = {"7. Hét", "<e>", "<f1>A</f1> és <f2>B</f2>"};
        HelpStyle st;
        st.coloured = true;
        st.background = "#101010";
        st.text = "#EEEEEE";
        st.term1 = "#AA0000";
        st.term2 = "#00AA00";
        const QString page = helpPage(table, 7, QStringLiteral("C"), st, QString());
        QVERIFY(page.contains(QStringLiteral("body{background-color:#101010; color:#EEEEEE; font-family:Arial; "
                                             "font-size:10pt} .tag1{color:#AA0000} .tag2{color:#00AA00}")));
        // An "<f2>" term gets the same " - " prefix inside its font element as it does in bold in
        // the uncoloured page.
        QVERIFY(page.contains(QStringLiteral("<font class=\"tag1\">Összetevők</font><BR>"
                                             "<font class=\"tag1\">A</font> és <font class=\"tag2\"> - B</font><BR>")));
    }

    // The table has no section 3, so helpPage sets found to false and returns the apology page
    // naming the given address.
    void missingHelpSectionApologises()
    {
        const QStringList table = {"1. Egy", "x", "2. Kettő", "y"};
        bool found = true;
        const QString page = helpPage(table, 3, QStringLiteral("C"), HelpStyle(), QStringLiteral("iro@pelda.hu"), &found);
        QVERIFY(!found);
        QVERIFY(page.contains(QStringLiteral("<body>Elnézését kérjük, de az aktuális ablakról nem érhető el leírás."
                                             "<br><br>További információkat a készítőtől kaphat, ha megírja "
                                             "észrevételét az iro@pelda.hu email-címre.</body>")));
        // A line that only looks like a number in the text is no section start.
        QVERIFY(!isHelpSectionStart(QStringLiteral("12 alma.")));
        // A bare number with a dot is a section start, while "12 alma." is not.
        QVERIFY(isHelpSectionStart(QStringLiteral("12.")));
    }

    // Opened with 77 as the third argument, the help window shows the apology with saving
    // disabled. After setHelpSection(9), the page carries the panel's caption and saving is on.
    void helpWindowOfThePanel()
    {
        HostPanel *p = m_host->open(QStringLiteral("pStandIn"), QStringLiteral("Próba ablak"), 77);
        QVERIFY(p);
        m_host->showHelp();
        QVERIFY(m_host->helpWindow());
        QVERIFY(m_host->helpWindow()->page().contains(QStringLiteral("nem érhető el leírás")));
        QVERIFY(!m_host->helpWindow()->saveEnabled());
        // Section 9 of the shipped table (formatted text) exists.
        p->setHelpSection(9);
        m_host->showHelp();
        QVERIFY(m_host->helpWindow()->page().contains(QStringLiteral("<big>Próba ablak</big>")));
        QVERIFY(m_host->helpWindow()->saveEnabled());
        m_host->helpWindow()->close();
    }

    // --------------------------------------------------- required field
    void requiredFieldNamesItsLabel()
    {
        StandIn *p = standIn(QStringLiteral("pStandIn"));
        QVERIFY(p);
        m_host->open(QStringLiteral("pStandIn"), QStringLiteral("C"));
        // Records each message box request made below, so the test reads its text and buttons
        // without a box showing.
        BoxAnswerer boxes;
        p->edit->clear();
        // Ures returns false for an empty field and raises one OK box: the field message, then
        // CRLF, then the label caption in quotes.
        QVERIFY(!m_host->Ures(p->edit));
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, mes(MesFieldValue) + QStringLiteral("\r\n\"A mező neve\""));
        QCOMPARE(boxes.requests[0].buttons, MsgBox::Buttons(MsgBox::Ok));
        QVERIFY(!m_host->Ures(p->loneEdit));
        QCOMPARE(boxes.requests[1].text, mes(MesFieldValue) + QStringLiteral("\r\n\"???\""));
        p->edit->setText(QStringLiteral("van"));
        // A filled field passes without a box. That the count is still 2 at the end shows the memo
        // passes too.
        QVERIFY(m_host->Ures(p->edit));
        p->memo->setPlainText(QStringLiteral("több\nsor"));
        QVERIFY(m_host->Ures(p->memo));
        QCOMPARE(boxes.requests.size(), 2);
    }

    // ------------------------------------------------ shared helpers
    void thousands_data()
    {
        // Ezredel puts a dot before each group of three digits counted from the right: "1234567"
        // gives "1" "234" "567", joined as "1.234.567". Three digits or fewer stay unchanged.
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("seven") << "1234567" << "1.234.567";
        QTest::newRow("three") << "123" << "123";
        QTest::newRow("four") << "1000" << "1.000";
        QTest::newRow("six") << "123456" << "123.456";
        QTest::newRow("empty") << "" << "";
    }
    void thousands()
    {
        QFETCH(QString, digits);
        QFETCH(QString, grouped);
        QCOMPARE(Ezredel(digits), grouped);
    }

    // SzintHexabol reads RRGGBB with the byte order reversed, red in the low byte: "123456" gives
    // 0x563412. Text that is too short or not hexadecimal gives 0.
    void colourValue_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<uint>("value");
        QTest::newRow("red") << "FF0000" << 0x0000FFu;
        QTest::newRow("lower case blue") << "0000ff" << 0xFF0000u;
        QTest::newRow("mixed") << "123456" << 0x563412u;
        QTest::newRow("short") << "FFF" << 0u;
        QTest::newRow("not hexadecimal") << "GGGGGG" << 0u;
    }
    void colourValue()
    {
        QFETCH(QString, hex);
        QFETCH(uint, value);
        QCOMPARE(SzintHexabol(hex), value);
    }

    // stepNumber adds delta to the number. Text that is not a number gives "0" for any delta. A
    // result below minimum keeps the old text: 7 - 10 = -3 < 1, so "7" stays.
    void numberSteps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QString>("result");
        QTest::newRow("up") << "5" << 1 << 1 << "6";
        QTest::newRow("page up") << "5" << 10 << 1 << "15";
        QTest::newRow("not a number becomes 0") << "abc" << 1 << 1 << "0";
        QTest::newRow("empty becomes 0") << "" << -10 << 1 << "0";
        QTest::newRow("down to zero is refused") << "1" << -1 << 1 << "1";
        QTest::newRow("page down below the minimum is refused") << "7" << -10 << 1 << "7";
        QTest::newRow("image fields may reach 0") << "1" << -1 << 0 << "0";
    }
    void numberSteps()
    {
        QFETCH(QString, text);
        QFETCH(int, delta);
        QFETCH(int, minimum);
        QFETCH(QString, result);
        QCOMPARE(stepNumber(text, delta, minimum), result);
    }

    // Up and PageDown step by 1 and 10 and keep the "%" suffix: "50%" becomes "51%", then "41%".
    // With digits-only mode, letters are refused and Space empties the field.
    void numberFieldKeys()
    {
        QLineEdit e;
        makeNumberField(&e, 1);
        e.setText(QStringLiteral("50%"));
        QTest::keyClick(&e, Qt::Key_Up);
        QCOMPARE(e.text(), QStringLiteral("51%"));
        QTest::keyClick(&e, Qt::Key_PageDown);
        QCOMPARE(e.text(), QStringLiteral("41%"));
        e.setText(QStringLiteral("x"));
        QTest::keyClick(&e, Qt::Key_Down);
        QCOMPARE(e.text(), QStringLiteral("0"));
        QLineEdit digits;
        makeNumberField(&digits, 0, true);
        QTest::keyClicks(&digits, QStringLiteral("1a2"));
        QCOMPARE(digits.text(), QStringLiteral("12"));
        QTest::keyClick(&digits, Qt::Key_Space);
        QCOMPARE(digits.text(), QString());
    }

    // No caption or font is set in StandIn, so the captions and font styles checked here come from
    // the host.
    void buttonCaptionsByName()
    {
        StandIn *p = standIn(QStringLiteral("pStandIn"));
        QCOMPARE(p->insert->text(), QStringLiteral("&Beszúr"));
        QCOMPARE(p->cancelButton->text(), QStringLiteral("Mégse"));
        QVERIFY(p->bold->font().bold());
        QVERIFY(p->bold->font().italic());
        QVERIFY(!p->edit->font().bold());
    }

    // ------------------------------------------------- showing, keys
    void showPreparesAndCentres()
    {
        StandIn *p = standIn(QStringLiteral("pStandIn"));
        m_host->open(QStringLiteral("pStandIn"), QStringLiteral("Próba"));
        bool ran = false;
        // Replaces the modal loop, so the title and position can be checked while the host counts
        // as shown.
        TfBeker::modalRunner = [&](TfBeker &h) {
            ran = true;
            QCOMPARE(h.windowTitle(), QStringLiteral("Próba"));
            const QRect mg = m_win->geometry();
            // Centred on the main window: with the window at left 100, width 800 and the host 300
            // wide, x = 100 + 400 - 150 = 350.
            QCOMPARE(h.pos(), QPoint(mg.left() + mg.width() / 2 - h.width() / 2, mg.top() + mg.height() / 2 - h.height() / 2));
        };
        const int closesBefore = p->closes;
        m_host->showModal();
        QVERIFY(ran);
        QCOMPARE(p->prepared, 1);
        // The close hook must have run by the time showModal returns, and the host must no longer
        // count as showing.
        QVERIFY(p->closes > closesBefore);
        QVERIFY(!m_host->isShowing());
    }

    void keysOfAShownPanel()
    {
        // A fresh document; the single "|" marker loaded into it leaves the document empty before
        // the panel inserts.
        docs().UjBetolt(QString(), QLatin1Char('h'));
        loadMarked(active(), QStringLiteral("|"), DocEol::Lf);
        StandIn *p = standIn(QStringLiteral("pStandIn"));
        m_host->open(QStringLiteral("pStandIn"), QStringLiteral("Próba"));
        // Enter in the multi-line field stays there; Enter in a line edit runs the default action.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(waitUntil([&] { return m_host->isVisible(); }, 5000));
            p->memo->setFocus();
            QTest::keyClick(p->memo, Qt::Key_Return);
            QCOMPARE(p->defaults, 0);
            // Return in the multi-line field inserts a line break there and does not trigger the
            // default action.
            QCOMPARE(p->memo->toPlainText(), QStringLiteral("\n"));
            p->edit->setFocus();
            QTest::keyClick(p->edit, Qt::Key_Return);
        });
        // Rejects the dialog after 15 seconds so a lost key cannot hang the run. guard.isActive
        // afterwards proves the keys, not the guard, closed it.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, m_host, [this] { m_host->done(QDialog::Rejected); });
        guard.start(15000);
        m_host->showModal();
        QVERIFY(guard.isActive());
        QCOMPARE(p->defaults, 1);
        // The default action's closeWith inserted its text into the active document.
        QCOMPARE(QString::fromUtf8(active()->bytes()), QStringLiteral("<standin>"));

        // Esc: the panel's cancel closes the host, nothing is inserted.
        m_host->open(QStringLiteral("pStandIn"), QStringLiteral("Próba"));
        QTimer::singleShot(0, this, [&] {
            QVERIFY(waitUntil([&] { return m_host->isVisible(); }, 5000));
            QTest::keyClick(p->edit, Qt::Key_Escape);
        });
        guard.start(15000);
        m_host->showModal();
        QVERIFY(guard.isActive());
        QCOMPARE(p->cancels, 1);
        // After Esc the document still holds only the text inserted before.
        QCOMPARE(QString::fromUtf8(active()->bytes()), QStringLiteral("<standin>"));
    }

    void insertionKeepsPendingAttributesOfAModifiedTag()
    {
        docs().UjBetolt(QString(), QLatin1Char('h'));
        // The braces select the whole hr tag, so the text the panel closes with replaces it.
        loadMarked(active(), QStringLiteral("{<hr class=\"x\">}"), DocEol::Lf);
        // The known-attribute list is emptied before the panel replaces the tag.
        m_win->editing().postEditor().knownAttributes() = QStringList();
        m_host->open(QStringLiteral("pStandIn"), QStringLiteral("C"));
        // With the keep flag set, closing with "<HR NOSHADE>" keeps the replaced tag's class
        // attribute. The result is "<HR NOSHADE class=\"x\">".
        TfBeker::modalRunner = [](TfBeker &h) {
            h.core().setKeepFlag(true);
            h.closeWith(QStringLiteral("<HR NOSHADE>"), 0);
        };
        m_host->showModal();
        QCOMPARE(QString::fromUtf8(active()->bytes()), QStringLiteral("<HR NOSHADE class=\"x\">"));
        // Closing clears the keep flag and the pending attributes again, so the next insertion
        // starts without them.
        QVERIFY(!m_host->core().keepFlag());
        QVERIFY(m_host->core().pendingAttributes().isEmpty());
    }

    // ----------------------------------------------------- closing
    void onlyOwnPreviewFilesAreDeleted()
    {
        const QString projects = ProgramDir::file(QStringLiteral("Projects/"));
        // Not registered with addPreviewFile, so closing must leave it even though it sits in the
        // same folder.
        QVERIFY(writeFile(projects + "tmp.html", "a page of the user's"));
        QVERIFY(writeFile(projects + "own.html", "the program's test page"));
        m_host->open(QStringLiteral("pStandIn"), QStringLiteral("C"));
        m_host->addPreviewFile(projects + "own.html");
        TfBeker::modalRunner = [](TfBeker &h) { h.closeHost(); };
        m_host->showModal();
        QVERIFY(!QFile::exists(projects + "own.html"));
        QVERIFY(QFile::exists(projects + "tmp.html"));
        // The preview list is emptied on close as well as its files deleted.
        QVERIFY(m_host->previewFiles().isEmpty());
    }

    void rememberedPanelValues()
    {
        OptionTable &opts = Settings::instance().options();
        // Option 41 is set to "1" and the box unchecked, so a checked box inside the runner can
        // only have come from the option.
        opts.OBS(41, QStringLiteral("1"));
        auto *p = dynamic_cast<ScriptsStandIn *>(m_host->open(QStringLiteral("pscripts"), QStringLiteral("Szkriptek")));
        QVERIFY(p);
        p->box->setChecked(false);
        TfBeker::modalRunner = [&](TfBeker &) {
            // Loaded on showing ...
            QVERIFY(p->box->isChecked());
            p->box->setChecked(false);
        };
        m_host->showModal();
        // ... and stored back on closing.
        QCOMPARE(opts.OKS(41), QStringLiteral("0"));
    }

    // ------------------------------------------------------ wizards
    void wizardWithoutWebSiteOpensTheNewSiteDialog()
    {
        // Runs before wizardListsTheWebSites (slots run in declaration order), so no site folder
        // exists yet. The stale entry shows the site list is cleared before searching.
        StandIn *wizard = standIn(QStringLiteral("pStandWizard"));
        wizard->wizard = true;
        wizard->sites = {"stale"};
        BoxAnswerer boxes;
        QStringList shown;
        TfBeker::modalRunner = [&](TfBeker &h) { shown << h.visiblePanel()->panelName(); };
        m_host->openWizard(QStringLiteral("pStandWizard"), QStringLiteral("Tündér"));
        // The folder search may run asynchronously, so the test waits until some panel has been
        // shown.
        QVERIFY(waitUntil([&] { return !shown.isEmpty(); }, 5000));
        // With no site, the host shows the new-site panel instead of the wizard, after one
        // information box, and takes the new-site title.
        QCOMPARE(shown, QStringList{"pUjWebhely"});
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("A művelet előtt létre kell hoznod egy webhelyet."));
        QCOMPARE(boxes.requests[0].kind, MsgBox::Information);
        QVERIFY(wizard->sites.isEmpty());
        QCOMPARE(m_host->windowTitle(), egy(EgyNewWebSite));
    }

    void wizardListsTheWebSites()
    {
        const QString projects = ProgramDir::file(QStringLiteral("Projects/"));
        // ".rejtett" is hidden, nem_mappa.txt is a file and "link" is a link to Elso. The expected
        // list holds only the two real folders, Elso before masodik.
        for (const char *d : {"masodik", "Elso", ".rejtett"})
            QVERIFY(QDir().mkpath(projects + QLatin1String(d)));
        QVERIFY(writeFile(projects + "nem_mappa.txt", "x"));
        QVERIFY(QFile::link(projects + "Elso", projects + "link"));
        StandIn *wizard = standIn(QStringLiteral("pStandWizard"));
        wizard->wizard = true;
        QStringList shown;
        TfBeker::modalRunner = [&](TfBeker &h) { shown << h.visiblePanel()->panelName(); };
        BoxAnswerer boxes;
        m_host->openWizard(QStringLiteral("pStandWizard"), QStringLiteral("Tündér"));
        // Right after openWizard the search is either still running or has already shown a panel.
        QVERIFY(m_host->searchRunning() || !shown.isEmpty());
        QVERIFY(waitUntil([&] { return !shown.isEmpty(); }, 5000));
        QCOMPARE(shown, QStringList{"pStandWizard"});
        QCOMPARE(wizard->sites, (QStringList{"Elso", "masodik"}));
        // After listing, the wizard's site selection is asked for once, and no message box is
        // raised.
        QCOMPARE(wizard->siteSelections, 1);
        QVERIFY(boxes.requests.isEmpty());
    }

    // ---------------------------------------- commands not built yet
    void printAndOptimisationAreUnderDevelopment()
    {
        docs().UjBetolt(QString(), QLatin1Char('h'));
        // Both menu commands are enabled but only raise the "Fejlesztés alatt." box. The host is
        // never shown.
        for (const char *name : {"mi_print", "mi_optimal"}) {
            BoxAnswerer boxes;
            QAction *a = m_win->actions().act(name);
            QVERIFY(a);
            QVERIFY(a->isEnabled());
            a->trigger();
            QCOMPARE(boxes.requests.size(), 1);
            QCOMPARE(boxes.requests[0].text, QStringLiteral("Fejlesztés alatt."));
            QVERIFY(!m_host->isVisible());
        }
    }

    void panelsNotBuiltYetSaySo()
    {
        BoxAnswerer boxes;
        // For a panel not built yet, open returns null after the same box.
        QVERIFY(!m_host->open(QStringLiteral("pwebProperties"), QStringLiteral("x")));
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("Fejlesztés alatt."));
    }

    void everyPanelOfTheTableIsMade()
    {
        // Each name of the panel table must give a panel reporting that same name.
        for (const QString &name : panelNames()) {
            HostPanel *p = m_host->panel(name);
            QVERIFY2(p, qPrintable(name));
            QCOMPARE(p->panelName(), name);
        }
    }
};

QTEST_MAIN(TstHost)
#include "tst_host.moc"
