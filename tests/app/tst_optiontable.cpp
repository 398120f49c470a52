/*
 * Tests OptionTable, an indexed table of option rows, each with a default, a key and a section,
 * whose stored values come from a source function set with setSource. The first test drives the
 * accessors directly against an in-memory ini document: stored values, defaults reached by adding
 * 1000 to the row, numbers that fail to parse, and rows outside the table. The second uses the
 * Settings singleton's table with widgets named after rows, inside windows given to setWindow.
 * SetOpt then copies between values and controls in a direction chosen by its mode. Windows and
 * controls are detached at the end because the singleton's table outlives the widgets.
 */
#include "core/optiontable.h"
#include "core/settings.h"
#include "tests/support/testsupport.h"
#include "varnel/profile_core.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

using namespace kalamo;

namespace {

// Each widget is owned by its parent and is given the object name that OptionTable uses to find a
// row's control.
template<typename W>
W *add(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    return w;
}

} // namespace

class TstOptionTable : public QObject
{
    Q_OBJECT
private slots:
    void accessors()
    {
        OptionTable t;
        ini::Document cfg(QStringLiteral("[Sec]\r\nk=stored\r\nn=12x\r\n"));
        // The lambda captures cfg by reference, so cfg must outlive every lookup made through t.
        t.setSource([&](const QString &s, const QString &k) { return cfg.value(s, k); });
        // Section "sec" and key "K" still find "[Sec]" and "k", which is why OKS(2) gives "stored"
        // rather than the default "d".
        t.OBD(2, QStringLiteral("d"), QStringLiteral("K"), QStringLiteral("sec"), QStringLiteral("c"), QStringLiteral("86"));
        t.OBD(0, QStringLiteral("7"), QStringLiteral("missing"), QStringLiteral("Sec"), QString(), QStringLiteral("86"));
        t.OBD(1, QStringLiteral("5"), QStringLiteral("n"), QStringLiteral("Sec"), QString(), QStringLiteral("86"));
        QCOMPARE(t.rowCount(), 3);
        QCOMPARE(t.OKS(2), QStringLiteral("stored"));
        QCOMPARE(t.OKS(0), QStringLiteral("7"));
        // Row plus 1000 gives the row's default, "d", even though the stored value differs.
        QCOMPARE(t.OKS(1002), QStringLiteral("d"));
        QCOMPARE(t.OKI(0), 7);
        // "12x" does not parse, so OKI gives 0 while OBSzam falls back to the default 5.
        QCOMPARE(t.OKI(1), 0);
        QCOMPARE(t.OBSzam(1), 5); // not a number: the default
        QCOMPARE(t.OBSzam(1001), 5);
        QCOMPARE(t.OBSzam(1000), 0);
        QVERIFY(t.OKB(2));        // anything but "0"
        // Storing false writes "0"; the default of the same row, read as 1002, stays true.
        t.OBB(2, false);
        QCOMPARE(t.OKS(2), QStringLiteral("0"));
        QVERIFY(!t.OKB(2));
        QVERIFY(t.OKB(1002));
        // Outside the table.
        QCOMPARE(t.OKS(9), QString());
        QCOMPARE(t.OKI(9), 0);
        QVERIFY(!t.OKB(9));
        QVERIFY(!t.OKB(1009));
        QVERIFY(!t.OKB(-1));
        // Setters grow the table; a negative row does nothing.
        t.OBI(6, -4);
        QCOMPARE(t.rowCount(), 7);
        QCOMPARE(t.OKI(6), -4);
        QCOMPARE(t.OKS(5), QString());
        t.OBS(-1, QStringLiteral("x"));
        t.OBI(-3, 1);
        QCOMPARE(t.rowCount(), 7);
    }

    void controlsFollowTheValues()
    {
        // The temporary program directory has to exist before load, so that Settings reads its
        // files from there.
        kalamo::test::TempProgramDir dir;
        Settings &s = Settings::instance();
        QVERIFY(s.load());
        OptionTable &t = s.options();

        QWidget host;
        auto *chkAlert = add<QCheckBox>(&host, "chk_opt1");
        auto *grpMargin = add<QGroupBox>(&host, "grp_opt2");
        grpMargin->setCheckable(true);
        auto *edtDigits = add<QLineEdit>(grpMargin, "edtopt1");
        auto *edtUndo = add<QLineEdit>(&host, "edt_opt1");
        auto *startMode = add<QComboBox>(&host, "lst_opt1");
        startMode->addItems({"0", "1", "2", "3", "4"});
        auto *wrap = add<QCheckBox>(&host, "CHK_OPT8"); // names are found without case
        auto *sample = add<QLabel>(&host, "lblopt1");
        // Controls are looked up by object name inside the window registered for each window kind.
        t.setWindow(OptionTable::Host, &host);

        QWidget findWin;
        auto *panel = add<QWidget>(&findWin, "pCserel");
        auto *findCase = add<QCheckBox>(panel, "chk_find1");
        auto *down = add<QRadioButton>(panel, "chk_down");
        auto *up = add<QRadioButton>(panel, "chk_up");
        t.setWindow(OptionTable::Find, &findWin);

        // A control registered by name takes precedence over the search.
        QLineEdit tempName;
        // A registered control wins over a same-named widget found in the host, which is why
        // tempName receives row 4's text.
        t.registerControl(OptionTable::Host, QStringLiteral("edt_opt4"), &tempName);

        t.OBS(4, QStringLiteral("4"));
        t.OBS(28, QStringLiteral("3"));
        t.OBB(6, false);
        // Row 20 holds font style bits; 3 shows up as bold and italic, and saving the controls
        // later gives 2 | 4 once bold is cleared and underline is set.
        t.OBS(20, QStringLiteral("3"));
        // Mode 0 copies the stored values into every control.
        t.SetOpt(0);
        QVERIFY(!chkAlert->isChecked());
        QVERIFY(grpMargin->isChecked());
        QCOMPARE(edtDigits->text(), QStringLiteral("4"));
        QCOMPARE(edtUndo->text(), QStringLiteral("5000"));
        QCOMPARE(startMode->currentIndex(), 3);
        QVERIFY(!wrap->isChecked());
        QVERIFY(down->isChecked());
        QVERIFY(!findCase->isChecked());
        QCOMPARE(tempName.text(), QStringLiteral("tmp.html"));
        QCOMPARE(sample->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(sample->font().pointSize(), 10);
        QVERIFY(sample->font().bold() && sample->font().italic() && !sample->font().underline());
        QCOMPARE(sample->text(), QStringLiteral("Courier New, 10"));

        // The options dialog saved.
        chkAlert->setChecked(true);
        edtUndo->setText(QStringLiteral("99"));
        startMode->setCurrentIndex(1);
        wrap->setChecked(true);
        QFont f = sample->font();
        f.setPointSize(14);
        f.setBold(false);
        f.setUnderline(true);
        sample->setFont(f);
        // Mode 2 reads the controls back into the values; the sample label's text follows the new
        // point size, 14.
        t.SetOpt(2);
        QVERIFY(t.OKB(6));
        QCOMPARE(t.OKS(21), QStringLiteral("99"));
        QCOMPARE(t.OKI(28), 1);
        QVERIFY(t.OKB(12));
        QCOMPARE(t.OKI(19), 14);
        QCOMPARE(t.OKI(20), 2 | 4);
        QCOMPARE(sample->text(), QStringLiteral("Courier New, 14"));

        // Defaults of the Editor page (84) only: the Margin page keeps its controls.
        edtDigits->setText(QStringLiteral("8"));
        // Mode 1 with page 84 puts defaults into that page's controls only, leaving other pages
        // and all stored values unchanged.
        t.SetOpt(1, 84);
        QVERIFY(!wrap->isChecked());
        QCOMPARE(edtUndo->text(), QStringLiteral("5000"));
        QCOMPARE(sample->font().pointSize(), 10);
        QCOMPARE(sample->text(), QStringLiteral("Courier New, 10"));
        QCOMPARE(edtDigits->text(), QStringLiteral("8"));
        QVERIFY(chkAlert->isChecked()); // page 86 untouched
        // Only the controls changed; the values stay until the dialog is saved.
        QCOMPARE(t.OKS(21), QStringLiteral("99"));

        // Closing the find window keeps its check boxes without a save.
        findCase->setChecked(true);
        up->setChecked(true);
        // Mode 5 reads only the given find window's controls into the values; the direction row
        // reads false once up is chosen.
        t.SetOpt(5, -1, &findWin);
        QVERIFY(t.OKB(24));
        QVERIFY(!t.OKB(27));
        QVERIFY(t.OKB(6)); // host rows are not taken on mode 5

        // Mode 4: every stored row, with its current text.
        ini::Document out;
        // Mode 4 writes every stored row into out under its section and key; no entry appears
        // under an empty section.
        t.SetOpt(4, -1, nullptr, &out);
        QCOMPARE(out.value(QStringLiteral("Program"), QStringLiteral("Case")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(out.value(QStringLiteral("Editor"), QStringLiteral("Undo")), std::optional<QString>(QStringLiteral("99")));
        QVERIFY(!out.value(QString(), QStringLiteral("ActTip")));

        // The singleton keeps these pointers after the test, so they are cleared before host,
        // findWin and tempName are destroyed.
        t.setWindow(OptionTable::Host, nullptr);
        t.setWindow(OptionTable::Find, nullptr);
        t.registerControl(OptionTable::Host, QStringLiteral("edt_opt4"), nullptr);
    }
};

// Expands to the main function that runs the private slots as tests.
QTEST_MAIN(TstOptionTable)
#include "tst_optiontable.moc"
