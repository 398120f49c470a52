// The program's in-memory profile class runs the same cases as the service
// library's functions: both must follow one set of rules.
#include "core/profilefile.h"
#include "tests/support/testsupport.h"
#include "tests/varnel/profile_cases.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using kalamo::test::readFile;
using kalamo::test::writeFile;

// Test class for ProfileFile. Every test takes its file paths from one temporary folder that lives
// as long as the test object, so the numbered names from fresh() keep cases apart within that
// folder.
class TstProfileFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    // Counter behind fresh(). It is incremented before use, so the first name is p1.ini, then
    // p2.ini, and so on across all tests and data rows. It is never reset, so no two calls share a
    // file.
    int m_n = 0;
    // Returns a path that no earlier call returned. The file is not created here, so each test
    // decides whether it exists before load().
    QString fresh() { return m_tmp.filePath(QStringLiteral("p%1.ini").arg(++m_n)); }

private slots:
    // Adds one row per shared read case, turning the UTF-8 byte fields into QString. The program's
    // class is then checked against exactly the expectations the library's functions get.
    void reads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dflt");
        QTest::addColumn<QString>("expected");
        for (const auto &c : profilecases::readCases())
            QTest::newRow(c.name) << c.file << QString::fromUtf8(c.section) << QString::fromUtf8(c.key)
                                  << QString::fromUtf8(c.dflt) << QString::fromUtf8(c.expected);
    }
    // The case's raw bytes are written before load(), so existed() must be true. Only then is the
    // lookup compared with the expected value, with dflt as the fallback.
    void reads()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, dflt);
        QFETCH(QString, expected);
        ProfileFile p(fresh());
        QVERIFY(writeFile(p.path(), file));
        QVERIFY(p.load());
        QVERIFY(p.existed());
        QCOMPARE(p.readString(section, key, dflt), expected);
    }

    // Adds one row per shared write case. fileExists chooses between editing a prepared file and
    // starting from no file at all.
    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        for (const auto &c : profilecases::writeCases())
            QTest::newRow(c.name) << c.before << c.fileExists << QString::fromUtf8(c.section)
                                  << QString::fromUtf8(c.key) << QString::fromUtf8(c.value) << c.after;
    }
    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, exists);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        ProfileFile p(fresh());
        // When exists is false the path stays absent. load() must still succeed with existed()
        // false, and the first save creates the file, whose bytes must equal the case's after
        // exactly.
        if (exists)
            QVERIFY(writeFile(p.path(), before));
        QVERIFY(p.load());
        QCOMPARE(p.existed(), exists);
        p.writeString(section, key, value);
        QVERIFY(p.save());
        QCOMPARE(readFile(p.path()), after);
    }

    // A missing file loads as an empty profile: load() succeeds, existed() is false, and string
    // and integer reads both return the caller's default.
    void missingFileIsEmpty()
    {
        ProfileFile p(m_tmp.filePath(QStringLiteral("none.ini")));
        QVERIFY(p.load());
        QVERIFY(!p.existed());
        QCOMPARE(p.readString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(p.readInt(QStringLiteral("A"), QStringLiteral("b"), 7), 7);
    }

    // Each row gives a raw value with what readInt returns (default 99) and readBool returns
    // (default true). "$10" reads as hexadecimal 16, and zero is the only false among these rows.
    // A value that is not a whole number, an empty one or one with a trailing blank gives both
    // defaults.
    void integersAndFlags_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<bool>("asBool");
        QTest::newRow("number") << QByteArray("42") << 42 << true;
        QTest::newRow("zero") << QByteArray("0") << 0 << false;
        QTest::newRow("negative") << QByteArray("-3") << -3 << true;
        QTest::newRow("hex") << QByteArray("$10") << 16 << true;
        QTest::newRow("not a number: default") << QByteArray("abc") << 99 << true;
        QTest::newRow("empty: default") << QByteArray("") << 99 << true;
        QTest::newRow("trailing blank: default") << QByteArray("5 ") << 99 << true;
    }
    void integersAndFlags()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, asInt);
        QFETCH(bool, asBool);
        ProfileFile p(fresh());
        // The value goes between "k=" and the CRLF unchanged, so a trailing blank as in "5 "
        // reaches the parser.
        QVERIFY(writeFile(p.path(), "[S]\r\nk=" + value + "\r\n"));
        QVERIFY(p.load());
        QCOMPARE(p.readInt(QStringLiteral("S"), QStringLiteral("k"), 99), asInt);
        QCOMPARE(p.readBool(QStringLiteral("S"), QStringLiteral("k"), true), asBool);
    }

    // The program's list reader stops at the first empty value, the
    // library's at the first missing key.
    void listReadersDiffer()
    {
        ProfileFile p(fresh());
        QVERIFY(writeFile(p.path(), "[S]\r\nl0=a\r\nl1=\r\nl2=c\r\n"));
        QVERIFY(p.load());
        // readList stops at l1 because its value is empty, so only "a" comes back. The document's
        // own list(), called with false, goes past the empty l1 to l2 and returns three items.
        QCOMPARE(p.readList(QStringLiteral("S"), QStringLiteral("l")), QStringList{QStringLiteral("a")});
        QCOMPARE(p.document().list(QStringLiteral("S"), QStringLiteral("l"), false),
                 (QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")}));
    }

    void eraseSectionRemovesEveryCopy()
    {
        ProfileFile p(fresh());
        // The file holds two sections, [T] and [t], whose names differ only in case, with [A]
        // between them.
        QVERIFY(writeFile(p.path(), "[T]\r\nF0=x\r\n[A]\r\na=1\r\n[t]\r\nF1=y\r\n"));
        QVERIFY(p.load());
        p.eraseSection(QStringLiteral("T"));
        p.writeList(QStringLiteral("T"), QStringLiteral("F"), {QStringLiteral("n")});
        QVERIFY(p.save());
        // Both case variants of T are gone and [A] keeps its place. The new list is appended as
        // one [T] section at the end, counting from F0.
        QCOMPARE(readFile(p.path()), QByteArray("[A]\r\na=1\r\n[T]\r\nF0=n\r\n"));
    }

    void failedSaveKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.ini"));
        const QByteArray old = "[A]\r\nb=old\r\n";
        QVERIFY(writeFile(path, old));
        // chattr +i makes the folder immutable, so save() can neither replace the file nor write
        // beside it. Where the attribute cannot be set, the test is skipped.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir.path()}) != 0)
            QSKIP("chattr +i is not available on this file system");
        ProfileFile p(path);
        QVERIFY(p.load());
        p.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("new"));
        const bool saved = p.save();
        // The attribute is cleared before the checks, so the temporary folder can still be deleted
        // when the test ends.
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir.path()});
        QVERIFY(!saved);
        QCOMPARE(p.errorText(), QStringLiteral("Unable to write to %1").arg(path));
        // The old bytes must remain exactly as they were after a failed save.
        QCOMPARE(readFile(path), old);
    }

    void saveUnderAFileFails()
    {
        // blocker is a regular file used as a parent folder, so the save cannot create
        // blocker/sub.ini. The error names the full intended path, and the blocking file keeps its
        // single byte.
        const QString blocker = fresh();
        QVERIFY(writeFile(blocker, "x"));
        ProfileFile p(blocker + QStringLiteral("/sub.ini"));
        p.writeString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
        QVERIFY(!p.save());
        QCOMPARE(p.errorText(), QStringLiteral("Unable to write to %1").arg(p.path()));
        QCOMPARE(readFile(blocker), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TstProfileFile)
#include "tst_profilefile.moc"
