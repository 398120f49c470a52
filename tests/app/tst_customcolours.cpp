// The custom colour slots shared by the colour picker and the colour dialog:
// blue-green-red digits, the first unused slot, then the slots in turn; a
// colour field read leniently.
#include "core/customcolours.h"

#include <QColorDialog>
#include <QTest>

using namespace kalamo;

class TstCustomColours : public QObject
{
    Q_OBJECT

private slots:
    void digits()
    {
        QCOMPARE(CustomColours::rgbHex(QColor(255, 0, 0)), QStringLiteral("FF0000"));
        QCOMPARE(CustomColours::bgrHex(QColor(255, 0, 0)), QStringLiteral("0000FF"));
        QCOMPARE(CustomColours::bgrHex(QColor(0x12, 0x34, 0xAB)), QStringLiteral("AB3412"));
    }

    void storedInTheFirstFreeSlotThenInTurn()
    {
        CustomColours c;
        QCOMPARE(c.entries().first(), QStringLiteral("ColorA=FFFFFFFF"));
        QCOMPARE(c.store(QColor(255, 0, 0)), 0);
        QCOMPARE(c.entries()[0], QStringLiteral("ColorA=0000FF"));
        QCOMPARE(c.colour(0), QColor(255, 0, 0));
        // The same colour again: nothing changes.
        QCOMPARE(c.store(QColor(255, 0, 0)), -1);
        for (int i = 1; i < CustomColours::kSlots; ++i)
            QCOMPARE(c.store(QColor(i, i, 0)), i);
        QCOMPARE(c.entries()[15], QStringLiteral("ColorP=000F0F"));
        // All sixteen used: A, B, C, ... in turn.
        QCOMPARE(c.store(QColor(0, 0, 1)), 0);
        QCOMPARE(c.store(QColor(0, 0, 2)), 1);
        QCOMPARE(c.store(QColor(0, 0, 3)), 2);
        QCOMPARE(c.entries()[1], QStringLiteral("ColorB=020000"));
        QCOMPARE(c.counter(), 3);
        // An emptied slot is taken before the turn goes on.
        QStringList e = c.entries();
        e[9] = "ColorJ=";
        c.setEntries(e);
        QCOMPARE(c.store(QColor(9, 9, 9)), 9);
    }

    void entriesFromAWorkspaceAreChecked()
    {
        CustomColours c;
        c.setEntries({"ColorA=00FF00", "wrong", "ColorC=0000FF"});
        QCOMPARE(c.entries().size(), 16);
        QCOMPARE(c.entries()[1], QStringLiteral("ColorB=FFFFFFFF"));
        QCOMPARE(c.colour(2), QColor(255, 0, 0));
        // Loaded twice: still sixteen.
        c.setEntries(c.entries());
        QCOMPARE(c.entries().size(), 16);
    }

    void fieldsAreReadLeniently_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("#RRGGBB") << "#FF8000" << QColor(255, 128, 0);
        QTest::newRow("RRGGBB") << "00ff00" << QColor(0, 255, 0);
        QTest::newRow("#RGB") << "#f00" << QColor(255, 0, 0);
        QTest::newRow("an English name") << "red" << QColor(Qt::black);
        QTest::newRow("empty") << "" << QColor(Qt::black);
        QTest::newRow("garbage") << "#12345G" << QColor(Qt::black);
    }

    void fieldsAreReadLeniently()
    {
        QFETCH(QString, field);
        QFETCH(QColor, colour);
        QCOMPARE(CustomColours::fromField(field), colour);
    }
};

QTEST_MAIN(TstCustomColours)
#include "tst_customcolours.moc"
