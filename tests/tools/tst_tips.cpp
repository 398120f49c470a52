// The tips: the text's blocks, the wrap-around in both directions, the
// program's own tips, and the tips panel of the find window with its
// buttons, its check box and the clipboard commands.
#include "core/names.h"
#include "core/settings.h"
#include "tools/find/tips.h"
#include "tools/find/tipspanel.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {
// Three blocks, each a title line followed by its lines, with blocks separated by a blank line;
// the text opens with a line end, the second block has a single line and the third has a title and
// no lines.
const char *const kThree = "\r\nElső\r\nelső sor\r\nmásodik sor\r\n\r\nMásodik\r\negyetlen sor\r\n\r\nHarmadik\r\n";
}

class TstTips : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function, so each slot runs with a
    // fresh temporary program folder.
    void init() { m_dir = std::make_unique<TempProgramDir>(); }
    void cleanup() { m_dir.reset(); }

    void blocks()
    {
        // Tips are numbered from 1. lines drops the line ends, body keeps the block's lines with
        // their CR LF including the last one, and clipboardText puts the title line in front of
        // that body.
        const TipsText t(QString::fromUtf8(kThree));
        QCOMPARE(t.count(), 3);
        QCOMPARE(t.tip(1).title, QStringLiteral("Első"));
        QCOMPARE(t.tip(1).lines, (QStringList{"első sor", "második sor"}));
        QCOMPARE(t.body(1), QStringLiteral("első sor\r\nmásodik sor\r\n"));
        QCOMPARE(t.tip(2).title, QStringLiteral("Második"));
        QCOMPARE(t.tip(3).title, QStringLiteral("Harmadik"));
        QVERIFY(t.tip(3).lines.isEmpty());
        QCOMPARE(t.clipboardText(2), QStringLiteral("Második\r\negyetlen sor\r\n"));
        // Plain line feeds read the same.
        QCOMPARE(TipsText(QString::fromUtf8(kThree).replace("\r\n", "\n")).tip(1).lines.size(), 2);
    }

    // normalise maps any asked number into 1..count: above count goes to 1, and zero or below goes
    // to count. With kThree, 4 gives 1 and 0 gives 3, so stepping past either end wraps round.
    void wrapAround_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        QTest::newRow("above the last: the first") << 4 << 1;
        QTest::newRow("far above") << 99 << 1;
        QTest::newRow("zero: the last") << 0 << 3;
        QTest::newRow("below zero: the last") << -5 << 3;
        QTest::newRow("inside") << 2 << 2;
    }
    void wrapAround()
    {
        QFETCH(int, asked);
        QFETCH(int, shown);
        QCOMPARE(TipsText(QString::fromUtf8(kThree)).normalise(asked), shown);
    }

    void noTips()
    {
        const TipsText t(QString{});
        QCOMPARE(t.count(), 1); // the one empty line
        // A single line with no line end holds no tip. normalise then gives 0, and tip and
        // clipboardText give empty results rather than failing.
        const TipsText none(QStringLiteral("csak egy sor"));
        QCOMPARE(none.count(), 0);
        QCOMPARE(none.normalise(5), 0);
        QVERIFY(none.tip(1).title.isEmpty());
        QVERIFY(none.clipboardText(1).isEmpty());
    }

    void ownTips()
    {
        const TipsText t(builtinTips());
        // The built-in set must hold between 15 and 25 tips; the failure message shows the count
        // found.
        QVERIFY2(t.count() >= 15 && t.count() <= 25, qPrintable(QString::number(t.count())));
        for (int n = 1; n <= t.count(); ++n) {
            // Every tip needs a non-blank title and at least one line; a failure names the tip
            // number or its title.
            QVERIFY2(!t.tip(n).title.trimmed().isEmpty(), qPrintable(QString::number(n)));
            QVERIFY2(!t.tip(n).lines.isEmpty(), qPrintable(t.tip(n).title));
        }
    }

    void panelButtonsWrapAround()
    {
        Settings &s = Settings::instance();
        s.options().OBI(OptActTip, 0);
        s.options().OBB(OptTips, true);
        TipsPanel panel;
        panel.setTips(QString::fromUtf8(kThree));
        // load reads the stored number 0, which normalise turns into 3; Next from 3 wraps to 1 and
        // Previous from 1 goes back to 3.
        panel.load();
        // Row 23 at 0 shows the last tip.
        QCOMPARE(panel.current(), 3);
        QCOMPARE(panel.title(), QStringLiteral("Harmadik"));
        QVERIFY(panel.startupBox()->isChecked());
        QTest::mouseClick(panel.nextButton(), Qt::LeftButton);
        QCOMPARE(panel.current(), 1);
        QCOMPARE(panel.title(), QStringLiteral("Első"));
        // text joins the tip's lines with plain line feeds and no final one, unlike body.
        QCOMPARE(panel.text(), QStringLiteral("első sor\nmásodik sor"));
        QTest::mouseClick(panel.previousButton(), Qt::LeftButton);
        QCOMPARE(panel.current(), 3);
        QTest::mouseClick(panel.previousButton(), Qt::LeftButton);
        QCOMPARE(panel.title(), QStringLiteral("Második"));
        panel.startupBox()->setChecked(false);
        // store writes the shown tip number, 2 here, and the check box state back to the options.
        panel.store();
        QCOMPARE(s.options().OKI(OptActTip), 2);
        QVERIFY(!s.options().OKB(OptTips));
    }

    // Each start shows the tip after the one shown at the start before,
    // after the last one the first, and remembers it at once.
    void everyStartShowsAnotherTip()
    {
        Settings &s = Settings::instance();
        s.options().OBI(OptActTip, 0);
        QList<int> shown;
        for (int start = 0; start < 4; ++start) {
            TipsPanel panel;
            panel.setTips(QString::fromUtf8(kThree));
            // loadForStartup shows the tip after the stored one and stores it at once, so each new
            // panel continues from the one before: stored 0 gives 1, then 2, then 3, and 4 wraps
            // to 1.
            panel.loadForStartup();
            shown << panel.current();
            QCOMPARE(s.options().OKI(OptActTip), panel.current());
        }
        QCOMPARE(shown, (QList<int>{1, 2, 3, 1}));
    }

    void clipboardCommands()
    {
        TipsPanel panel;
        panel.setTips(QString::fromUtf8(kThree));
        panel.showTip(2);
        // The two menu entries are found by object name: mi_tip1 copies the shown tip and mi_tip2
        // the whole tips text.
        QAction *one = panel.menu()->findChild<QAction *>("mi_tip1");
        QAction *all = panel.menu()->findChild<QAction *>("mi_tip2");
        QVERIFY(one && all);
        QCOMPARE(one->text(), QStringLiteral("Aktuális tipp kimásolása a Vágólapra"));
        one->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Második\r\negyetlen sor\r\n"));
        all->trigger();
        // The whole copy starts at the first title without kThree's leading line end, and ends on
        // the last title without a trailing line end.
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Első\r\nelső sor")));
        QVERIFY(QApplication::clipboard()->text().endsWith(QStringLiteral("Harmadik")));
    }

private:
    std::unique_ptr<TempProgramDir> m_dir;
};

QTEST_MAIN(TstTips)
#include "tst_tips.moc"
