/*
 * Tests the input checks, message-box helpers, number parsing and the legacy configuration reader.
 * Message boxes go to a BoxAnswerer, which records each request with its kind, text and buttons
 * and answers from pushed or default replies. initTestCase creates a temporary program directory
 * and loads the settings once. Later tests compare box texts with lines of the loaded message
 * table. The confirm test switches option 6 and sets it back on, so tests after it see questions
 * enabled.
 */
#include "core/checks.h"
#include "core/legacycfg.h"
#include "core/messages.h"
#include "core/settings.h"
#include "tests/support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace kalamo;
using kalamo::test::BoxAnswerer;
using kalamo::test::TempProgramDir;

class TstChecks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_dir = new TempProgramDir;
        QVERIFY(Settings::instance().load());
        // mes(2) is the generic failure text that the error box tests expect, so this check ties
        // those tests to a loaded table.
        QCOMPARE(mes(2), QStringLiteral("A művelet nem sikerült!"));
    }
    void cleanupTestCase() { delete m_dir; }

    // Bin reads the text as binary: each character shifts the value one place and only '1' adds a
    // bit, so "1x1" is 101 = 5 and "0010" is 2. Beyond 64 characters the high bits fall off, so a
    // 1 followed by 64 zeros gives 0.
    void bin_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("value");
        QTest::newRow("empty") << "" << quint64(0);
        QTest::newRow("one") << "1" << quint64(1);
        QTest::newRow("101") << "101" << quint64(5);
        QTest::newRow("other characters add nothing") << "1x1" << quint64(5);
        QTest::newRow("leading zeros") << "0010" << quint64(2);
        QTest::newRow("64 bits") << QString(64, QLatin1Char('1')) << ~quint64(0);
        QTest::newRow("longer than 64: high bits dropped") << "1" + QString(64, QLatin1Char('0')) << quint64(0);
    }
    void bin()
    {
        QFETCH(QString, text);
        QFETCH(quint64, value);
        QCOMPARE(Bin(text), value);
    }

    // The digits of the text are collected in order and everything else is ignored, so "1a2-3"
    // gives 123. An empty text gives -1, a text without digits gives 0, and a value too large for
    // qint64 stops at its maximum.
    void szamertekSzovegbol_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("no digits") << "abc" << qint64(0);
        QTest::newRow("digits collected") << "1a2-3" << qint64(123);
        QTest::newRow("size text") << "Width: 640px" << qint64(640);
        QTest::newRow("huge saturates") << QString(30, QLatin1Char('9')) << std::numeric_limits<qint64>::max();
    }
    void szamertekSzovegbol()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(SzamertekSzovegbol(text), value);
    }

    // " $10" is accepted despite the blank and read as hexadecimal 16, with no box. "12a" fails,
    // leaves v at 16, calls the failure hook once and shows one information box naming the field
    // with its trailing colon removed.
    void szam()
    {
        BoxAnswerer boxes;
        int hooked = 0;
        setSzamFailureHook([&] { ++hooked; });
        int v = 5;
        QVERIFY(Szam(QStringLiteral(" $10"), QStringLiteral("Mező:"), v));
        QCOMPARE(v, 16);
        QVERIFY(boxes.requests.isEmpty());
        QVERIFY(!Szam(QStringLiteral("12a"), QStringLiteral("\"12a\" Visszavonás:"), v));
        QCOMPARE(v, 16);
        QCOMPARE(hooked, 1);
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Information);
        QCOMPARE(boxes.requests[0].text,
                 QStringLiteral("A következő mezőnek mindenféleképp érvényes értéket kell adnod:\r\n\"12a\" Visszavonás"));
        // The hook is reset so that later calls do not reach this test's captured counter.
        setSzamFailureHook({});
    }

    // The level sets how strict the check is. Empty text fails with message 105 at any level.
    // Level 1 allows blanks, level 2 refuses blanks but allows "/", and level 3 also refuses "/",
    // quotes and "|". A refusal of characters shows message 106.
    void uresString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("message"); // mes line shown, -1 none
        QTest::newRow("empty") << "" << 1 << false << 105;
        QTest::newRow("empty level 3") << "" << 3 << false << 105;
        QTest::newRow("blank at level 1") << "a b" << 1 << true << -1;
        QTest::newRow("blank at level 2") << "a b" << 2 << false << 106;
        QTest::newRow("slash at level 2") << "a/b" << 2 << true << -1;
        QTest::newRow("slash at level 3") << "a/b" << 3 << false << 106;
        QTest::newRow("quote at level 3") << "a\"b" << 3 << false << 106;
        QTest::newRow("pipe at level 3") << "a|b" << 3 << false << 106;
        QTest::newRow("plain at level 3") << "abc_1.html" << 3 << true << -1;
    }
    void uresString()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(bool, ok);
        QFETCH(int, message);
        BoxAnswerer boxes;
        QCOMPARE(UresString(text, QStringLiteral("Név"), level), ok);
        if (message < 0) {
            QVERIFY(boxes.requests.isEmpty());
            return;
        }
        QCOMPARE(boxes.requests.size(), 1);
        // The message column only selects which of the two expected texts is compared.
        if (message == 105)
            QCOMPARE(boxes.requests[0].text, QStringLiteral("Kötelezően meg kell adnod a következő adatot:\r\nNév"));
        else
            QCOMPARE(boxes.requests[0].text,
                     QStringLiteral("A következő adat nem szabványos:\r\nNév\r\n\r\nValószínűleg szóközt, ékezetes-, vagy "
                                    "speciális karaktert tartalmaz.\r\nErősen ajánlott, hogy csak az angol ABC betűit "
                                    "és a számokat használd."));
    }

    void confirm()
    {
        OptionTable &o = Settings::instance().options();
        const QString question = QStringLiteral("Valóban végre kívánod hajtani a műveletet?");
        {
            BoxAnswerer boxes;
            boxes.push(MsgBox::Yes);
            boxes.push(MsgBox::No);
            // With questions on, the first call puts its quoted caption above the question, and
            // the second call, without a caption, shows the question alone. Both offer Yes and No
            // and return the pushed answers in order.
            o.OBB(6, true);
            QVERIFY(Confirm(QStringLiteral("Törlés")));
            QVERIFY(!Confirm());
            QCOMPARE(boxes.requests.size(), 2);
            QCOMPARE(boxes.requests[0].text, QStringLiteral("\"Törlés\"\r\n\r\n") + question);
            QCOMPARE(boxes.requests[1].text, question);
            QCOMPARE(boxes.requests[0].buttons, MsgBox::Buttons(MsgBox::Yes) | MsgBox::No);
        }
        {
            BoxAnswerer boxes;
            boxes.setDefault(MsgBox::No);
            o.OBB(6, false);
            // With questions off, Confirm returns true without asking. The second argument forces
            // the question, and the default answer No makes it return false.
            QVERIFY(Confirm(QStringLiteral("x"))); // warnings off: no question
            QVERIFY(boxes.requests.isEmpty());
            QVERIFY(!Confirm(QStringLiteral("x"), true)); // forced: asked anyway
            QCOMPARE(boxes.requests.size(), 1);
            // Option 6 is set back on so the tests run after this one find questions enabled.
            o.OBB(6, true);
        }
    }

    // The first two ErrorVan calls return their first argument without a box; a box appears only
    // when both flags are true, with the path, if given, in quotes and parentheses after the
    // failure text. Error shows its text in a critical box and returns true only when passed
    // false. Err shows the failure text as a warning only when passed true. Four boxes result in
    // all.
    void errorBoxes()
    {
        BoxAnswerer boxes;
        QVERIFY(!ErrorVan(false, true, QStringLiteral("d")));
        QVERIFY(ErrorVan(true, false, QStringLiteral("d")));
        QVERIFY(boxes.requests.isEmpty());
        QVERIFY(ErrorVan(true, true, QStringLiteral("/a/b.html")));
        QVERIFY(ErrorVan(true, true));
        QVERIFY(Error(false, QStringLiteral("Hiba")));
        QVERIFY(!Error(true, QStringLiteral("csendes")));
        QVERIFY(Err(true));
        QVERIFY(!Err(false));
        QCOMPARE(boxes.requests.size(), 4);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Critical);
        QCOMPARE(boxes.requests[0].text, QStringLiteral("A művelet nem sikerült!\r\n(\"/a/b.html\")"));
        QCOMPARE(boxes.requests[1].text, QStringLiteral("A művelet nem sikerült!"));
        QCOMPARE(boxes.requests[2].text, QStringLiteral("Hiba"));
        QCOMPARE(boxes.requests[2].kind, MsgBox::Critical);
        QCOMPARE(boxes.requests[3].kind, MsgBox::Warning);
        QCOMPARE(boxes.requests[3].text, QStringLiteral("A művelet nem sikerült!"));
    }

    // A record is 1408 bytes long; a missing file, an empty one or one shorter than a record gives
    // no result.
    void legacyRecord()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("kalamo.cfg"));
        QVERIFY(!readLegacyConfig(path)); // missing
        QVERIFY(kalamo::test::writeFile(path, QByteArray()));
        QVERIFY(!readLegacyConfig(path)); // empty
        QVERIFY(kalamo::test::writeFile(path, QByteArray(1407, 'x')));
        QVERIFY(!readLegacyConfig(path)); // no whole record

        // Two records are written, each with little-endian int32 values at offsets 620 and 880, a
        // server name at 896 and a user name at 1152. Each name is led by a one-byte length, and
        // only the first record is read.
        QByteArray rec(1408 * 2, '\0');
        qToLittleEndian<qint32>(12, rec.data() + 620);
        qToLittleEndian<qint32>(-3, rec.data() + 880);
        const QByteArray server = "ftp.p\xE9lda.hu"; // Windows-1250 é
        rec[896] = char(server.size());
        rec.replace(897, server.size(), server);
        rec[896 + 1 + server.size()] = 'Z'; // beyond the length: ignored
        const QByteArray user(255, 'u');
        // A length byte of 255 reads the full 255-character user name.
        rec[1152] = char(255);
        rec.replace(1153, 255, user);
        rec[1408 + 620] = 99; // second record: never read
        QVERIFY(kalamo::test::writeFile(path, rec));
        const auto c = readLegacyConfig(path);
        QVERIFY(c);
        QCOMPARE(c->value620, 46);
        QCOMPARE(c->fileTabTag, -3);
        QCOMPARE(c->ftpServer, QStringLiteral("ftp.példa.hu"));
        QCOMPARE(c->ftpUser, QString(255, QLatin1Char('u')));
        qToLittleEndian<qint32>(100, rec.data() + 620);
        QVERIFY(kalamo::test::writeFile(path, rec));
        QCOMPARE(readLegacyConfig(path)->value620, 100);
        // A name ends at a NUL and loses control characters.
        const QByteArray odd("ftp.a\tb.hu\0evil.example", 23);
        // The length byte counts all 23 bytes, yet "ftp.a\tb.hu" followed by a NUL reads as
        // "ftp.ab.hu".
        rec[896] = char(odd.size());
        rec.replace(897, odd.size(), odd);
        QVERIFY(kalamo::test::writeFile(path, rec));
        QCOMPARE(readLegacyConfig(path)->ftpServer, QStringLiteral("ftp.ab.hu"));

        // The program directory's Data/kalamo.cfg, never written.
        TempProgramDir dir;
        // Without an argument, the reader looks in the current program directory, which has no
        // Data/kalamo.cfg yet.
        QVERIFY(!readLegacyConfig());
        QVERIFY(kalamo::test::writeFile(dir.file(QStringLiteral("Data/kalamo.cfg")), rec));
        QVERIFY(readLegacyConfig());
        // Saving the settings must leave Data/kalamo.cfg byte for byte as it was written.
        QVERIFY(Settings::instance().save());
        QCOMPARE(kalamo::test::readFile(dir.file(QStringLiteral("Data/kalamo.cfg"))), rec);
    }

private:
    // Created in initTestCase and deleted in cleanupTestCase, so it spans every test function.
    TempProgramDir *m_dir = nullptr;
};

QTEST_MAIN(TstChecks)
#include "tst_checks.moc"
