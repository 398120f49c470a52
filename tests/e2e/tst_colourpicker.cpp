// The screen colour picker on a real display (under Xvfb): a press in the
// colour panel and a drag over a window of a known colour take that colour;
// OK inserts its six digits at the caret and keeps it among the custom colours.
#include "tests/support/e2e.h"
#include "tests/support/mainwindowtest.h"

#include "core/customcolours.h"
#include "dialogs/host/hostfields.h"
#include "tools/colourpicker/colourpicker.h"

#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

using namespace kalamo;
using namespace kalamo::test;

class TstColourPicker : public MainWindowTest
{
    Q_OBJECT

    // A press in the panel, a move to `global`, a release there.
    static void drag(ColourPanel *panel, const QPoint &global)
    {
        const QPoint inside(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, inside, panel->mapToGlobal(inside), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &press);
        const QPoint local = panel->mapFromGlobal(global);
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &release);
    }

private slots:
    void initTestCase()
    {
        if (const QString why = e2e::unavailable(e2e::Needs::Display); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void aDragOverAWindowTakesItsColour()
    {
        docs().UjBetolt(QString(), QLatin1Char('t'));
        QWidget sample;
        sample.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        sample.setAutoFillBackground(true);
        QPalette pal = sample.palette();
        pal.setColor(QPalette::Window, QColor(0x12, 0x80, 0xEF));
        sample.setPalette(pal);
        sample.setGeometry(600, 500, 120, 120);
        sample.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sample));
        ColourPicker &picker = m_win->colourPicker();
        picker.setAddToCustom(true);
        bool okWithoutColourKeptIt = false;
        QString caption;
        // The picker is modal: the user's part runs inside its loop.
        QTimer::singleShot(0, &picker, [&] {
            if (!QTest::qWaitForWindowExposed(&picker))
                return picker.reject();
            // Away from the sample, wherever the pointer was.
            picker.move(900, 40);
            // OK before any colour was taken: nothing, the window stays.
            picker.ok();
            okWithoutColourKeptIt = picker.isVisible();
            for (int i = 0; i < 50 && picker.panel()->caption() != "1280EF"; ++i) {
                drag(picker.panel(), QPoint(660, 560));
                QTest::qWait(100);
            }
            caption = picker.panel()->caption();
            picker.ok();
            if (picker.isVisible())
                picker.reject();
        });
        picker.pickIntoDocument();
        QVERIFY(okWithoutColourKeptIt);
        QCOMPARE(caption, QStringLiteral("1280EF"));
        QCOMPARE(active()->bytes(), QByteArray("1280EF"));
        QCOMPARE(m_win->customColours().entries()[0], QStringLiteral("ColorA=EF8012"));
        QCOMPARE(QColorDialog::customColor(0), QColor(0x12, 0x80, 0xEF));
    }

    void fieldModeReadsTheFieldLeniently()
    {
        ColourPicker &picker = m_win->colourPicker();
        QLineEdit field("red");
        // Shown by Szinlop, answered at once with Cancel: the field stays, the panel showed black.
        QTimer::singleShot(0, &picker, [&] {
            QCOMPARE(picker.panel()->colour(), QColor(Qt::black));
            picker.reject();
        });
        QVERIFY(!picker.Szinlop(&field));
        QCOMPARE(field.text(), QStringLiteral("red"));
    }

    void rightButtonOnADialogsColourButtonTakesAColour_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("an English name reads as black") << "blue" << QColor(Qt::black);
        QTest::newRow("an empty field reads as black") << "" << QColor(Qt::black);
        QTest::newRow("digits") << "00FF00" << QColor(0, 255, 0);
    }

    void rightButtonOnADialogsColourButtonTakesAColour()
    {
        QFETCH(QString, before);
        QFETCH(QColor, shown);
        QWidget panel;
        ColourField field(1, &panel);
        field.setText(before);
        ColourPicker &picker = m_win->colourPicker();
        QColor atStart;
        QTimer::singleShot(0, &picker, [&] {
            atStart = picker.panel()->colour();
            picker.panel()->setColour(QColor(0x12, 0x80, 0xEF));
            picker.ok();
            if (picker.isVisible())
                picker.reject();
        });
        QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(2, 2), field.button()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(field.button(), &press);
        QCOMPARE(atStart, shown);
        QCOMPARE(field.text(), QStringLiteral("1280EF"));
        // The button shows the new colour.
        QVERIFY(field.button()->styleSheet().contains("1280EF", Qt::CaseInsensitive));
    }
};

QTEST_MAIN(TstColourPicker)
#include "tst_colourpicker.moc"
