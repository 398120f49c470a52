/*
 * Exercises readOwnFile, readOwnFileStart and readOwnFileNative in a temporary folder: regular,
 * empty and at-limit files, symbolic links under both link policies, missing paths, and the
 * hostile kinds made by makeHostile. Every read goes through readInChild, which runs it in a child
 * process and gets back one text reply, so a reader stuck on a FIFO or device fails the test
 * instead of hanging it. Each case checks the error kind, whether bytes came back, and that a
 * refusal's reason names the path and an expected phrase.
 */
#include "varnel/safefile.h"
#include "tests/support/hostilefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kalamo;
using kalamo::test::Hostile;

// Both enums are QTest data columns fetched with QFETCH, which needs them declared as metatypes.
Q_DECLARE_METATYPE(kalamo::OwnFileError)
Q_DECLARE_METATYPE(kalamo::LinkPolicy)

namespace {

// Size limit for every read. A file of exactly 1000 bytes must be read, hostile files are made one
// byte longer, and long files for the start reader are fifty times as long.
constexpr qint64 kLimit = 1000;

// What one read reported, rebuilt in the parent from the child's reply.
struct Outcome
{
    bool read = false;
    OwnFileError error = OwnFileError::None;
    QString reason;
    QByteArray bytes;
};

// readOwnFile (or, with `start`, readOwnFileStart) in a child process: a call
// that blocks ends as "did not return".
std::optional<Outcome> readInChild(const QString &path, qint64 limit, LinkPolicy links, bool start = false)
{
    const std::optional<QByteArray> wire = kalamo::test::inChildProcess([&] {
        QString reason;
        OwnFileError error = OwnFileError::None;
        const std::optional<QByteArray> bytes = start ? readOwnFileStart(path, limit, &reason, &error, links)
                                                      : readOwnFile(path, limit, &reason, &error, links);
        // Four lines: the read flag, the error as an integer, then the reason and the bytes in
        // hex, so that newlines inside them cannot add lines; a successful read of "hi" gives
        // "1\n0\n\n6869".
        return QByteArray(bytes ? "1" : "0") + '\n' + QByteArray::number(int(error)) + '\n'
            + reason.toUtf8().toHex() + '\n' + (bytes ? bytes->toHex() : QByteArray());
    });
    if (!wire)
        return std::nullopt;
    const QList<QByteArray> parts = wire->split('\n');
    // An empty reason still counts as a line, so a well-formed reply always splits into exactly
    // four parts; anything else is treated like a child that did not return.
    if (parts.size() != 4)
        return std::nullopt;
    Outcome o;
    o.read = parts.at(0) == "1";
    o.error = OwnFileError(parts.at(1).toInt());
    o.reason = QString::fromUtf8(QByteArray::fromHex(parts.at(2)));
    o.bytes = QByteArray::fromHex(parts.at(3));
    return o;
}

// How refusesWhatIsNotARegularFile prepares the path; Hostile defers to makeHostile with the kind
// from the data row.
enum class Setup { Regular, Empty, AtLimit, Missing, ParentIsFile, LinkToRegular, Hostile };

} // namespace

class TstSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void refusesWhatIsNotARegularFile_data()
    {
        // Setup and hostile kind travel as plain ints; hostile is 0 in rows whose setup is not
        // Hostile, and there it goes unused.
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("hostile");
        QTest::addColumn<LinkPolicy>("links");
        QTest::addColumn<OwnFileError>("error");
        QTest::addColumn<QString>("phrase"); // part of the reason

        const auto follow = LinkPolicy::Follow;
        QTest::newRow("regular file") << int(Setup::Regular) << 0 << follow << OwnFileError::None << "";
        QTest::newRow("empty file") << int(Setup::Empty) << 0 << follow << OwnFileError::None << "";
        QTest::newRow("exactly at the limit") << int(Setup::AtLimit) << 0 << follow << OwnFileError::None << "";
        QTest::newRow("link to a regular file") << int(Setup::LinkToRegular) << 0 << follow
                                                << OwnFileError::None << "";
        // The same kind of link as the row above, now reported as SymLink instead of followed.
        QTest::newRow("link where links are refused") << int(Setup::LinkToRegular) << 0 << LinkPolicy::Refuse
                                                      << OwnFileError::SymLink << "szimbolikus hivatkozás";
        QTest::newRow("missing") << int(Setup::Missing) << 0 << follow << OwnFileError::Missing
                                 << "nem található";
        // Data is created as a regular file, so Data/config.ini cannot exist and the read reports
        // Missing.
        QTest::newRow("a file where its folder should be") << int(Setup::ParentIsFile) << 0 << follow
                                                           << OwnFileError::Missing << "nem található";

        const QList<std::pair<Hostile, std::pair<OwnFileError, QString>>> hostile{
            {Hostile::Fifo, {OwnFileError::NotRegular, "nem közönséges állomány"}},
            {Hostile::Directory, {OwnFileError::NotRegular, "nem közönséges állomány"}},
            {Hostile::DanglingLink, {OwnFileError::DanglingLink, "nem létező állományra"}},
            {Hostile::LinkToZero, {OwnFileError::NotRegular, "nem közönséges állomány"}},
            {Hostile::Oversized, {OwnFileError::TooLarge, "túl nagy"}},
        };
        for (const auto &[h, expected] : hostile) {
            // One row per hostile kind, named by hostileName, all with links followed.
            QTest::newRow(kalamo::test::hostileName(h))
                << int(Setup::Hostile) << int(h) << follow << expected.first << expected.second;
        }
        // Refusing links must not let the other kinds through.
        QTest::newRow("FIFO, links refused") << int(Setup::Hostile) << int(Hostile::Fifo) << LinkPolicy::Refuse
                                             << OwnFileError::NotRegular << "nem közönséges állomány";
        QTest::newRow("oversized, links refused") << int(Setup::Hostile) << int(Hostile::Oversized)
                                                  << LinkPolicy::Refuse << OwnFileError::TooLarge << "túl nagy";
    }
    void refusesWhatIsNotARegularFile()
    {
        QFETCH(int, setup);
        QFETCH(int, hostile);
        QFETCH(LinkPolicy, links);
        QFETCH(OwnFileError, error);
        QFETCH(QString, phrase);

        QTemporaryDir dir;
        // The file sits in a Data subfolder so that ParentIsFile can put a regular file in that
        // folder's place.
        const QString path = dir.filePath(QStringLiteral("Data/config.ini"));
        if (Setup(setup) == Setup::ParentIsFile) {
            QFile data(dir.filePath(QStringLiteral("Data")));
            QVERIFY(data.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Data"))));
        }
        // content stays empty for Empty, which writes a zero-byte file, and for the setups that
        // write nothing; it is what a successful read must return.
        QByteArray content;
        switch (Setup(setup)) {
        case Setup::Regular:
            content = "[a]\r\nk=v\r\n";
            break;
        case Setup::AtLimit:
            content = QByteArray(kLimit, 'x');
            break;
        case Setup::LinkToRegular:
            content = "linked";
            break;
        default:
            break;
        }
        switch (Setup(setup)) {
        case Setup::Regular:
        case Setup::Empty:
        case Setup::AtLimit: {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            break;
        }
        // The link at path points to real.ini holding content, so following the link must return
        // that content.
        case Setup::LinkToRegular: {
            QFile f(dir.filePath(QStringLiteral("real.ini")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            QVERIFY(QFile::link(f.fileName(), path));
            break;
        }
        case Setup::Missing:
        case Setup::ParentIsFile:
            break;
        case Setup::Hostile:
            // One byte over kLimit, which puts the Oversized kind past the limit.
            QVERIFY(kalamo::test::makeHostile(Hostile(hostile), path, kLimit + 1));
            break;
        }

        const std::optional<Outcome> o = readInChild(path, kLimit, links);
        QVERIFY2(o, "the reader did not return");
        QCOMPARE(o->error, error);
        // read must be true exactly when no error is reported.
        QCOMPARE(o->read, error == OwnFileError::None);
        if (error == OwnFileError::None) {
            QCOMPARE(o->bytes, content);
            QVERIFY(o->reason.isEmpty());
        } else {
            // A refusal's reason must name the full path and contain the row's phrase.
            QVERIFY2(o->reason.contains(path), qPrintable(o->reason));
            QVERIFY2(o->reason.contains(phrase), qPrintable(o->reason));
        }
    }

    // The beginning of a file: a long file gives its first bytes only, and
    // everything that is not a regular file is refused without waiting.
    void startReadsOnlyTheBeginning_data()
    {
        QTest::addColumn<int>("hostile");
        QTest::addColumn<OwnFileError>("error");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("long regular file") << int(Hostile::Oversized) << OwnFileError::None << "";
        QTest::newRow("FIFO") << int(Hostile::Fifo) << OwnFileError::NotRegular << "nem közönséges állomány";
        QTest::newRow("directory") << int(Hostile::Directory) << OwnFileError::NotRegular
                                   << "nem közönséges állomány";
        QTest::newRow("dangling link") << int(Hostile::DanglingLink) << OwnFileError::DanglingLink
                                       << "nem létező állományra";
        QTest::newRow("link to /dev/zero") << int(Hostile::LinkToZero) << OwnFileError::NotRegular
                                           << "nem közönséges állomány";
    }
    void startReadsOnlyTheBeginning()
    {
        QFETCH(int, hostile);
        QFETCH(OwnFileError, error);
        QFETCH(QString, phrase);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Patterns/nagy.html"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Patterns"))));
        // Every kind is made with size kLimit * 50 = 50000; for Oversized that is a regular file
        // far past the limit.
        QVERIFY(kalamo::test::makeHostile(Hostile(hostile), path, kLimit * 50));
        const std::optional<Outcome> o = readInChild(path, kLimit, LinkPolicy::Follow, true);
        QVERIFY2(o, "the reader did not return");
        QCOMPARE(o->error, error);
        if (error == OwnFileError::None) {
            // The start reader returns just the first 1000 bytes, where readOwnFile refuses a file
            // even one byte over as TooLarge.
            QCOMPARE(o->bytes.size(), kLimit);
        } else {
            QVERIFY(!o->read);
            QVERIFY2(o->reason.contains(phrase), qPrintable(o->reason));
        }
    }

    void nonUtf8NameIsReadUnderItsOwnBytes()
    {
        QTemporaryDir dir;
        // Two files whose names differ only in the bytes before "kezet.ini", written with fopen so
        // the bytes reach the file system unconverted. Reading by the native bytes must return
        // "native", not the other file's content.
        const QByteArray native = QFile::encodeName(dir.path()) + "/\xe9kezet.ini";
        const QByteArray lookalike = QFile::encodeName(dir.path()) + "/\xef\xbf\xbd" "kezet.ini";
        FILE *fp = ::fopen(native.constData(), "wb");
        QVERIFY(fp);
        ::fputs("native", fp);
        ::fclose(fp);
        fp = ::fopen(lookalike.constData(), "wb");
        QVERIFY(fp);
        ::fputs("other", fp);
        ::fclose(fp);
        // value_or("?") turns a failed read into a mismatch that QCOMPARE shows.
        QCOMPARE(readOwnFileNative(native, kLimit).value_or("?"), QByteArray("native"));
    }
};

QTEST_GUILESS_MAIN(TstSafeFile)
#include "tst_safefile.moc"
