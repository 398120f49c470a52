/*
 * Tests the service library's profile functions through their C interface. This covers string and
 * list readers and writers on real files, the option-list getters and setters through a callback
 * table, number parsing and the separator test. The read and write rows come from profilecases.
 * Files live in a QTemporaryDir, under a new numbered name from each call to fresh, or in a
 * private folder where a test checks what else is left there. Writers return a null pointer on
 * success and an error text on failure; readers return the default when nothing usable is found.
 */
#include "varnel/varnel.h"
#include "tests/varnel/profile_cases.h"
#include "varnel/safefile.h"
#include "tests/support/hostilefiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so callers cannot tell it apart from an empty
    // file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray u8(const QString &s)
{
    return s.toUtf8();
}

// An option list over a QStringList, as the program adapts its own lists.
struct ListAdapter
{
    QStringList lines;
    QByteArray buf;
    D_OptList api{};

    ListAdapter()
    {
        api.ctx = this;
        // Each lambda captures nothing, so it converts to a plain function pointer; ctx carries
        // the adapter back in.
        api.count = [](void *c) { return int(static_cast<ListAdapter *>(c)->lines.size()); };
        api.get = [](void *c, int i) {
            auto *self = static_cast<ListAdapter *>(c);
            // The UTF-8 bytes are kept in buf so the returned pointer stays valid after the lambda
            // returns, until the next get call replaces them.
            self->buf = self->lines.at(i).toUtf8();
            return self->buf.constData();
        };
        api.set = [](void *c, int i, const char *t) { static_cast<ListAdapter *>(c)->lines[i] = QString::fromUtf8(t); };
        api.append = [](void *c, const char *t) { static_cast<ListAdapter *>(c)->lines.append(QString::fromUtf8(t)); };
    }
};

// Makes a folder immutable for the life of the object, when the file system allows it.
struct Immutable
{
    QString dir;
    bool ok = false;
    explicit Immutable(const QString &d) : dir(d)
    {
        // chattr +i fails without the needed privilege or on file systems without the flag; ok
        // records the outcome so the test can skip.
        ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir}) == 0;
    }
    ~Immutable()
    {
        // The flag is cleared again so the temporary folder can be deleted.
        if (ok)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir});
    }
};

} // namespace

class TstProfile : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_tmp;
    int m_n = 0;
    // Each call gives a new name in the shared folder, so a row never sees a file left by an
    // earlier row.
    QString fresh() { return m_tmp.filePath(QStringLiteral("f%1.ini").arg(++m_n)); }

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("dflt");
        QTest::addColumn<QByteArray>("expected");
        for (const auto &c : profilecases::readCases())
            QTest::newRow(c.name) << c.file << QByteArray(c.section) << QByteArray(c.key) << QByteArray(c.dflt)
                                  << c.expected;
    }
    void reads()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, dflt);
        QFETCH(QByteArray, expected);
        const QString path = fresh();
        QVERIFY(writeAll(path, file));
        const char *got = D_IniKiS(u8(path).constData(), section.constData(), key.constData(), dflt.constData());
        // Checked first because a QByteArray built from a null pointer is empty and would pass the
        // empty-value row.
        QVERIFY(got);
        QCOMPARE(QByteArray(got), expected);
    }

    void missingFileGivesDefault()
    {
        const QByteArray path = u8(m_tmp.filePath(QStringLiteral("nothere.ini")));
        QCOMPARE(QByteArray(D_IniKiS(path.constData(), "A", "b", "dflt")), QByteArray("dflt"));
        // A null default comes back as null.
        QCOMPARE(D_IniKiS(path.constData(), "A", "b", nullptr), nullptr);
        QCOMPARE(QByteArray(D_IniKiLista(path.constData(), "A", "l")), QByteArray());
    }

    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");
        for (const auto &c : profilecases::writeCases())
            QTest::newRow(c.name) << c.before << c.fileExists << QByteArray(c.section) << QByteArray(c.key)
                                  << QByteArray(c.value) << c.after;
    }
    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, exists);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.ini"));
        if (exists)
            QVERIFY(writeAll(path, before));
        // A null return means the write succeeded.
        QCOMPARE(D_IniBeS(u8(path).constData(), section.constData(), key.constData(), value.constData()), nullptr);
        QCOMPARE(readAll(path), after);
        // Written through a temporary file that is renamed: nothing else is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.ini")});
    }

    void writeThenReadBack()
    {
        const QByteArray path = u8(fresh());
        const QByteArray hu = u8(QStringLiteral("Árvíztűrő tükörfúrógép"));
        QCOMPARE(D_IniBeS(path.constData(), "Szak", "kulcs", hu.constData()), nullptr);
        QCOMPARE(D_IniBeS(path.constData(), "Szak", "masik", "2"), nullptr);
        // Section and key match without regard to case, and the UTF-8 text returns byte for byte.
        QCOMPARE(QByteArray(D_IniKiS(path.constData(), "SZAK", "KULCS", "")), hu);
        QCOMPARE(QByteArray(D_IniKiS(path.constData(), "szak", "masik", "")), QByteArray("2"));
    }

    void unwritableParentReportsError()
    {
        const QString blocker = m_tmp.filePath(QStringLiteral("plainfile"));
        QVERIFY(writeAll(blocker, "x"));
        const QString path = blocker + QStringLiteral("/conf.ini");
        // The parent is a plain file, so no file can be created under it.
        const char *err = D_IniBeS(u8(path).constData(), "A", "b", "c");
        QVERIFY(err);
        QCOMPARE(QString::fromUtf8(err), QStringLiteral("Unable to write to %1").arg(path));
        const char *err2 = D_IniBeLista(u8(path).constData(), "A", "l", "x\r\ny");
        QVERIFY(err2);
        QCOMPARE(QString::fromUtf8(err2), QStringLiteral("Unable to write to %1").arg(path));
        // The file in the way is left unchanged.
        QCOMPARE(readAll(blocker), QByteArray("x"));
    }

    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keep.ini"));
        // A bare LF, CR LF and a final bare CR: any rewrite would turn these into CR LF lines, so
        // byte equality shows the file was not touched.
        const QByteArray old = "[A]\nb=old\r\n; odd file\r";
        QVERIFY(writeAll(path, old));
        // An immutable folder allows no new entry and no rename inside it, so the write must fail.
        Immutable lock(dir.path());
        if (!lock.ok)
            QSKIP("chattr +i is not available on this file system");
        const char *err = D_IniBeS(u8(path).constData(), "A", "b", "new");
        QVERIFY(err);
        QCOMPARE(QString::fromUtf8(err), QStringLiteral("Unable to write to %1").arg(path));
        QCOMPARE(readAll(path), old);
        // The old file still reads, and its LF-ended line gives old.
        QCOMPARE(QByteArray(D_IniKiS(u8(path).constData(), "A", "b", "")), QByteArray("old"));
    }

    void readersAndWritersRefuseWhatIsNotAFile_data()
    {
        QTest::addColumn<int>("kind");
        for (kalamo::test::Hostile h : kalamo::test::allHostile())
            QTest::newRow(kalamo::test::hostileName(h)) << int(h);
    }
    void readersAndWritersRefuseWhatIsNotAFile()
    {
        // Every call returns (a FIFO is not waited on, the zero device not
        // read), readers give their default, writers an error and leave the
        // thing in place as it was.
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.ini"));
        // The oversized kind is one byte over the profile size limit.
        QVERIFY(kalamo::test::makeHostile(kalamo::test::Hostile(kind), path, kalamo::FileLimit::Profile + 1));
        const QByteArray p = u8(path);
        // The calls run in a child process; an empty result means they did not come back.
        const std::optional<QByteArray> out = kalamo::test::inChildProcess([&] {
            QByteArray r = D_IniKiS(p.constData(), "A", "b", "dflt");
            r += '\n';
            r += D_IniKiLista(p.constData(), "A", "l");
            r += '\n';
            const char *e1 = D_IniBeS(p.constData(), "A", "b", "new");
            r += e1 ? e1 : "(written)";
            r += '\n';
            const char *e2 = D_IniBeLista(p.constData(), "A", "l", "x");
            r += e2 ? e2 : "(written)";
            return r;
        });
        QVERIFY2(out, "a profile call did not return");
        const QByteArray unable = "Unable to write to " + p;
        // Expected: the read default, an empty list, and the same error text from both writers.
        QCOMPARE(out->split('\n'), (QList<QByteArray>{"dflt", "", unable, unable}));

        const QFileInfo after(path);
        // Each kind must still be there as before: the FIFO and the folder exist and are not
        // regular files, links stay links, and the big file keeps its size.
        switch (kalamo::test::Hostile(kind)) {
        case kalamo::test::Hostile::Fifo:
        case kalamo::test::Hostile::Directory:
            QVERIFY(!after.isFile() && after.exists());
            break;
        case kalamo::test::Hostile::DanglingLink:
        case kalamo::test::Hostile::LinkToZero:
            QVERIFY(after.isSymLink());
            break;
        case kalamo::test::Hostile::Oversized:
            QCOMPARE(after.size(), kalamo::FileLimit::Profile + 1);
            break;
        }
    }

    void linkToAFileIsReadAndWrittenThrough()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.ini"));
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        QVERIFY(writeAll(real, "[A]\r\nb=1\r\n"));
        QVERIFY(QFile::link(real, link));
        // The link is followed to the file it names.
        QCOMPARE(QByteArray(D_IniKiS(u8(link).constData(), "A", "b", "")), QByteArray("1"));
    }

    void nameThatIsNotUtf8IsRefusedNotMangled()
    {
        // The bytes cannot be kept through the program's text paths: the
        // write reports failure rather than creating a file of another name.
        QTemporaryDir dir;
        const QByteArray name = QFile::encodeName(dir.path()) + "/\xe9kezet.ini";
        const char *err = D_IniBeS(name.constData(), "A", "b", "c");
        QVERIFY(err);
        QVERIFY(QByteArray(err).startsWith("Unable to write to "));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(QByteArray(D_IniKiS(name.constData(), "A", "b", "dflt")), QByteArray("dflt"));
        // The list writer refuses the name too; a non-null return is its error text.
        QVERIFY(D_IniBeLista(name.constData(), "A", "l", "x"));
    }

    void listReaderStopsAtMissingKey()
    {
        const QString path = fresh();
        QVERIFY(writeAll(path, "[S]\r\nl0=a\r\nl1=\r\nl2=c\r\nl4=gap\r\n"));
        // The list reads l0, l1 and l2, stops at the absent l3 and never reaches l4. The empty l1
        // stays as an empty line, and lines are joined with CR LF with none after the last.
        // Section and key prefix also match without regard to case.
        QCOMPARE(QByteArray(D_IniKiLista(u8(path).constData(), "s", "L")), QByteArray("a\r\n\r\nc"));
    }

    // An empty or absent l0 gives an empty list even when l1 follows, unlike an empty item in the
    // middle.
    void listReaderEmptyOrMissingFirst_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("first missing") << QByteArray("[S]\r\nl1=b\r\nl2=c\r\n");
        QTest::newRow("first empty") << QByteArray("[S]\r\nl0=\r\nl1=b\r\n");
        QTest::newRow("no section") << QByteArray("[T]\r\nl0=a\r\n");
    }
    void listReaderEmptyOrMissingFirst()
    {
        QFETCH(QByteArray, file);
        const QString path = fresh();
        QVERIFY(writeAll(path, file));
        QCOMPARE(QByteArray(D_IniKiLista(u8(path).constData(), "S", "l")), QByteArray());
    }

    void listWriterLeavesHigherKeys()
    {
        const QString path = fresh();
        QVERIFY(writeAll(path, "[S]\r\nl0=a\r\nl1=b\r\nl2=c\r\nl3=d\r\nl4=e\r\n"));
        // Two items overwrite l0 and l1; l2 to l4 stay as they were.
        QCOMPARE(D_IniBeLista(u8(path).constData(), "S", "l", "x\r\ny"), nullptr);
        QCOMPARE(readAll(path), QByteArray("[S]\r\nl0=x\r\nl1=y\r\nl2=c\r\nl3=d\r\nl4=e\r\n"));
    }

    void listRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("back");
        QTest::newRow("plain") << QByteArray("a\r\nb\r\nc") << QByteArray("a\r\nb\r\nc");
        // A final CR LF ends the last item and adds no empty one; LF-separated input comes back
        // with CR LF.
        QTest::newRow("trailing CR LF ends the last line") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb");
        QTest::newRow("empty middle kept") << QByteArray("a\r\n\r\nc") << QByteArray("a\r\n\r\nc");
        QTest::newRow("LF separated") << QByteArray("a\nb") << QByteArray("a\r\nb");
        QTest::newRow("empty list") << QByteArray("") << QByteArray("");
    }
    void listRoundTrip()
    {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, back);
        const QByteArray path = u8(fresh());
        QCOMPARE(D_IniBeLista(path.constData(), "S", "p", list.constData()), nullptr);
        QCOMPARE(QByteArray(D_IniKiLista(path.constData(), "S", "p")), back);
    }

    void optionSetters()
    {
        ListAdapter l;
        D_OptBeS(&l.api, 3, "v");
        // Setting index 3 of an empty list pads indices 0 to 2 with a single blank each.
        QCOMPARE(l.lines, (QStringList{" ", " ", " ", "v"}));
        D_OptBeI(&l.api, 1, -42);
        D_OptBeB(&l.api, 2, 1);
        // Booleans are stored as 1 and 0, and index 4, one past the end, is appended.
        D_OptBeB(&l.api, 4, 0);
        QCOMPARE(l.lines, (QStringList{" ", "-42", "1", "v", "0"}));
        // A null list is ignored without a crash.
        D_OptBeS(nullptr, 1, "ignored");
        D_OptBeI(nullptr, 1, 1);
        D_OptBeB(nullptr, 1, 1);
    }

    void optionGetters()
    {
        ListAdapter l;
        l.lines = {"12", "0", "text", "", " 7", "$1F"};
        // Blanks before a number and $ hex are accepted ($1F is 31), text that is not a number
        // gives 0, and index 6, past the end, gives 0.
        QCOMPARE(D_OptKiI(&l.api, 0), 12);
        QCOMPARE(D_OptKiI(&l.api, 2), 0);
        QCOMPARE(D_OptKiI(&l.api, 4), 7);
        QCOMPARE(D_OptKiI(&l.api, 5), 31);
        QCOMPARE(D_OptKiI(&l.api, 6), 0);
        QCOMPARE(D_OptKiI(nullptr, 0), 0);
        QCOMPARE(QByteArray(D_OptKiS(&l.api, 2)), QByteArray("text"));
        QCOMPARE(QByteArray(D_OptKiS(&l.api, 3)), QByteArray(""));
        QCOMPARE(D_OptKiS(&l.api, 6), nullptr);
        QCOMPARE(D_OptKiS(nullptr, 0), nullptr);
        // A boolean is true for any present value other than the text 0, and false past the end.
        QCOMPARE(D_OptKiB(&l.api, 0), 1);
        QCOMPARE(D_OptKiB(&l.api, 1), 0);
        QCOMPARE(D_OptKiB(&l.api, 2), 1);
        QCOMPARE(D_OptKiB(&l.api, 3), 1); // empty is not "0"
        QCOMPARE(D_OptKiB(&l.api, 6), 0);
        QCOMPARE(D_OptKiB(nullptr, 0), 0);
    }

    // The rows fix the parsing rules: leading blanks but not tabs, an optional sign, hex after $,
    // 0x, 0X, x or X, and no trailing character. Decimal must fit in int, while hex of up to eight
    // digits wraps, so $FFFFFFFF gives -1, and a ninth digit fails.
    void szamAlap_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << QByteArray("123") << true << 123;
        QTest::newRow("leading blanks") << QByteArray("   45") << true << 45;
        QTest::newRow("plus") << QByteArray("+7") << true << 7;
        QTest::newRow("minus") << QByteArray("-7") << true << -7;
        QTest::newRow("dollar hex") << QByteArray("$1F") << true << 31;
        QTest::newRow("0x hex") << QByteArray("0x1F") << true << 31;
        QTest::newRow("0X hex") << QByteArray("0X1f") << true << 31;
        QTest::newRow("x hex") << QByteArray("x1F") << true << 31;
        QTest::newRow("X hex") << QByteArray("Xff") << true << 255;
        QTest::newRow("negative hex") << QByteArray("-$10") << true << -16;
        QTest::newRow("hex wraps") << QByteArray("$FFFFFFFF") << true << -1;
        QTest::newRow("zero") << QByteArray("0") << true << 0;
        QTest::newRow("leading zeros") << QByteArray("007") << true << 7;
        QTest::newRow("max") << QByteArray("2147483647") << true << 2147483647;
        QTest::newRow("min") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
        QTest::newRow("overflow") << QByteArray("2147483648") << false << 0;
        QTest::newRow("hex too long") << QByteArray("$100000000") << false << 0;
        QTest::newRow("trailing letter") << QByteArray("12a") << false << 0;
        QTest::newRow("trailing blank") << QByteArray("12 ") << false << 0;
        QTest::newRow("empty") << QByteArray("") << false << 0;
        QTest::newRow("blanks only") << QByteArray("   ") << false << 0;
        QTest::newRow("sign only") << QByteArray("-") << false << 0;
        QTest::newRow("prefix only") << QByteArray("$") << false << 0;
        QTest::newRow("0x only") << QByteArray("0x") << false << 0;
        QTest::newRow("bad hex digit") << QByteArray("$1G") << false << 0;
        QTest::newRow("blank after sign") << QByteArray("- 1") << false << 0;
        QTest::newRow("decimal point") << QByteArray("1.5") << false << 0;
        QTest::newRow("tab is no blank") << QByteArray("\t1") << false << 0;
    }
    void szamAlap()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // D_SzamAlap writes the number only on success; the 99999 start value shows the result is
        // left alone on failure.
        int result = 99999;
        QCOMPARE(bool(D_SzamAlap(text.constData(), &result)), ok);
        QCOMPARE(result, ok ? value : 99999);
    }

    void seps()
    {
        const QByteArray yes(" ,./:;<=>?\\");
        // Every byte is checked: separators are exactly the bytes below 32 and the eleven
        // characters in yes, so no byte from 128 up is one.
        for (int c = 0; c < 256; ++c) {
            const bool expected = c < 32 || yes.contains(char(c));
            QVERIFY2(bool(D_Seps(static_cast<unsigned char>(c))) == expected, qPrintable(QString::number(c)));
        }
        QVERIFY(!D_Seps('_'));
        QVERIFY(D_Seps('\\'));
        QVERIFY(!D_Seps(0xE1)); // á in Windows-1250
    }
};

QTEST_GUILESS_MAIN(TstProfile)
#include "tst_profile.moc"
