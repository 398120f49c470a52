// Numbers, sizes, dates and times in the Hungarian forms, whatever the
// system's language (the tests run with the C locale), where the program
// writes them: the formatters, the event log, the outside-change question,
// the properties sheet and the link checker's sizes.
#include "core/eventlog.h"
#include "core/huformat.h"
#include "core/outsidechange.h"
#include "dialogs/propertiesdialog.h"
#include "tests/support/testsupport.h"
#include "tools/links/linklogic.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QLocale>
#include <QtTest>

using namespace kalamo;

namespace {
// The no-break space between digit groups, shown as "_" in the table.
QString blanks(const char *s)
{
    // Each '_' in the expected text becomes U+00A0, so "1_234" stands for 1, a no-break space,
    // then 234. The formatters must group digits with that character, not with a plain space.
    return QString::fromUtf8(s).replace(QLatin1Char('_'), QChar(0xA0));
}
} // namespace

class TstHuFormat : public QObject
{
    Q_OBJECT
private slots:
    // Fails at once when the machine runs in Hungarian, because the checks below could not then
    // tell the Hungarian forms apart from the system's own.
    void initTestCase()
    {
        // The point of these tests: the system speaks another language.
        QVERIFY(QLocale::system().language() != QLocale::Hungarian);
    }

    // Each row gives one value and three expected texts: the grouped number, the byte count with
    // its unit, and the short size that switches to kB, MB or GB.
    void numbersAndSizes_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("dataSize");
        QTest::newRow("zero") << qint64(0) << "0" << "0 bájt" << "0 bájt";
        QTest::newRow("three digits") << qint64(299) << "299" << "299 bájt" << "299 bájt";
        QTest::newRow("four digits") << qint64(1023) << blanks("1_023") << blanks("1_023 bájt") << blanks("1_023 bájt");
        // 1024 is the first value shown in kB: 1024 / 1024 = 1, written with one decimal and a
        // decimal comma as "1,0 kB". The row above, 1023, still counts bytes.
        QTest::newRow("one kB") << qint64(1024) << blanks("1_024") << blanks("1_024 bájt") << "1,0 kB";
        // 1234567 / 1048576 is about 1.18, which rounds to one decimal as "1,2 MB". Each group of
        // three digits gets a no-break space.
        QTest::newRow("millions") << qint64(1234567) << blanks("1_234_567") << blanks("1_234_567 bájt") << "1,2 MB";
        // 5 x 1024^3 + 1 = 5368709121 lies past the 32-bit range, so the 64-bit path is exercised.
        // The short size rounds to "5,0 GB".
        QTest::newRow("gigabytes") << qint64(5) * 1024 * 1024 * 1024 + 1 << blanks("5_368_709_121")
                                   << blanks("5_368_709_121 bájt") << "5,0 GB";
        // A negative value keeps its sign and grouping, and its short size stays in bytes here
        // rather than becoming kB.
        QTest::newRow("negative") << qint64(-1234) << blanks("-1_234") << blanks("-1_234 bájt") << blanks("-1_234 bájt");
    }

    void numbersAndSizes()
    {
        QFETCH(qint64, n);
        QFETCH(QString, number);
        QFETCH(QString, bytes);
        QFETCH(QString, dataSize);
        QCOMPARE(huNumber(n), number);
        QCOMPARE(huBytes(n), bytes);
        QCOMPARE(huDataSize(n), dataSize);
    }

    void datesAndTimes()
    {
        const QDateTime t(QDate(2026, 12, 14), QTime(23, 39, 5));
        // A date is year, month and day, each followed by a dot and separated by spaces.
        QCOMPARE(huDate(t.date()), QStringLiteral("2026. 12. 14."));
        QCOMPARE(huDateTime(t), QStringLiteral("2026. 12. 14. 23:39"));
        // The second argument adds the seconds.
        QCOMPARE(huDateTime(t, true), QStringLiteral("2026. 12. 14. 23:39:05"));
        // Month, day, hour and minute are zero-padded: 2 January at 7:05 gives "01. 02. 07:05".
        QCOMPARE(huDateTime(QDateTime(QDate(2027, 1, 2), QTime(7, 5))), QStringLiteral("2027. 01. 02. 07:05"));
        // An invalid date-time formats to an empty string, not to a partial date.
        QCOMPARE(huDateTime(QDateTime()), QString());
    }

    // Where the program shows them.
    void usedEverywhere()
    {
        const QDateTime t(QDate(2026, 12, 14), QTime(23, 39));
        QCOMPARE(stampText(t), QStringLiteral("2026. 12. 14. 23:39"));
        QCOMPARE(groupedSize(1234567), blanks("1_234_567"));
        // sizeWithUnit writes the unit with a capital B, unlike huBytes, and starts grouping at
        // four digits (299 against 12 345).
        QCOMPARE(sizeWithUnit(299), QStringLiteral("299 Bájt"));
        QCOMPARE(sizeWithUnit(12345), blanks("12_345 Bájt"));
        // The link checker's size suffix, written and taken off again.
        const QString withS = withSize(QStringLiteral("http://x.hu/a.png"), 1234567);
        // withSize appends the grouped byte count in brackets after a space.
        QCOMPARE(withS, blanks("http://x.hu/a.png (1_234_567)"));
        QCOMPARE(withoutSize(withS), QStringLiteral("http://x.hu/a.png"));
        // withoutSize also strips a bracketed suffix grouped with dots, not only the form that
        // withSize writes.
        QCOMPARE(withoutSize(QStringLiteral("a.png (1.234)")), QStringLiteral("a.png"));
    }

    // The properties sheet of a real file: its size and its times.
    void propertiesSheet()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lap.html"));
        QVERIFY(test::writeFile(path, QByteArray(12345, 'x')));
        {
            // The file is opened inside its own block, so the modification time is set and the
            // handle closed before the properties are read.
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The time includes 5 seconds, so the sheet's time text must show seconds.
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(23, 39, 5)), QFileDevice::FileModificationTime));
        }
        const FileProperties p = readFileProperties(path);
        QCOMPARE(p.sizeText, blanks("12_345 Bájt"));
        PropertiesDialog d(p);
        QStringList labels;
        // Collects the text of every label. A check passes if any label matches, wherever it sits,
        // and a failure prints all the texts joined by '|'.
        for (const QLabel *l : d.findChildren<QLabel *>())
            labels << l->text();
        QVERIFY2(labels.contains(QStringLiteral("2026. 12. 14. 23:39:05")), qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(blanks("12_345 Bájt")), qPrintable(labels.join(u'|')));
    }

    void eventLogSectionIsAHungarianDate()
    {
        test::TempProgramDir program;
        QVERIFY(program.isValid());
        // The date is taken both before and after the write, so the check still holds when the
        // entry is written across midnight.
        const QDate before = QDate::currentDate();
        QVERIFY(EventsBe(QStringLiteral("próba bejegyzés"), false));
        const QDate after = QDate::currentDate();
        const QByteArray log = test::readFile(eventLogPath());
        // The log's section header is the Hungarian date in square brackets.
        QVERIFY2(log.contains("[" + huDate(before).toUtf8() + "]") || log.contains("[" + huDate(after).toUtf8() + "]"),
                 log.constData());
        // The entry's text is followed by '='.
        QVERIFY(log.contains("próba bejegyzés="));
    }
};

QTEST_MAIN(TstHuFormat)
#include "tst_huformat.moc"
