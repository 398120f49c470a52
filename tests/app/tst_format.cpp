/*
 * Checks that fmt fills each %s in the template with the next argument in order, leaves a %s empty
 * when the arguments run out, doesn't rescan an argument that holds %s itself and keeps a lone
 * percent sign.
 */
#include "core/format.h"

#include <QTest>

using namespace kalamo;

class TstFormat : public QObject
{
    Q_OBJECT
private slots:
    void fillsInOrder_data()
    {
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two") << "a%sb%sc" << QStringList{"1", "2"} << "a1b2c";
        QTest::newRow("missing args") << "%s-%s" << QStringList{"x"} << "x-";
        // The first argument is the literal %s; it shows up as-is in the output and the second
        // argument still fills the second placeholder.
        QTest::newRow("arg with %s is not refilled") << "%s!%s" << QStringList{"%s", "y"} << "%s!y";
        QTest::newRow("lone percent") << "100% %s" << QStringList{"z"} << "100% z";
    }
    void fillsInOrder()
    {
        QFETCH(QString, tmpl);
        QFETCH(QStringList, args);
        QFETCH(QString, expected);
        QCOMPARE(fmt(tmpl, args), expected);
    }
};

QTEST_GUILESS_MAIN(TstFormat)
#include "tst_format.moc"
