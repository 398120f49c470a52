// The program's own files with something hostile in their place: a FIFO, a
// folder, a link to nothing, a link to /dev/zero, a file above the limit of
// its kind.  Every reader returns at once (it runs in a child process that is
// killed when it does not end), goes on with its defaults, tells which file
// it refused and why, and never writes over what is there.
#include "core/eventlog.h"
#include "core/huformat.h"
#include "core/legacycfg.h"
#include "core/messages.h"
#include "core/refusedfiles.h"
#include "core/settings.h"
#include "core/skeletons.h"
#include "editing/abbrev.h"
#include "editing/insertlist.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include "core/profilefile.h"

#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalamo;
using namespace kalamo::test;

Q_DECLARE_METATYPE(kalamo::test::Hostile)

namespace {

// What a reader did, as the child reports it: "ok" and the reason it gave,
// or what went wrong.
using Reader = std::function<QByteArray(const QString &path)>;

QByteArray outcome(bool defaultsUsed, const QString &reason)
{
    return (defaultsUsed ? QByteArray("ok\n") : QByteArray("defaults not used\n")) + reason.toUtf8();
}

struct ReaderCase
{
    const char *name;
    const char *file;  // below the program directory
    qint64 limit;      // the limit of its kind
    Reader run;
};

QList<ReaderCase> readers()
{
    return {
        {"insert list", "Data/inserttext.txt", FileLimit::List,
         [](const QString &path) {
             const InsertListLoad r = loadInsertList(path);
             return outcome(r.entries == parseInsertList(defaultInsertListLines().join("\r\n")) && !r.wroteDefault,
                            r.refused);
         }},
        {"abbreviations", "Patterns/HTML.cde", FileLimit::List,
         [](const QString &path) {
             QString refused;
             const bool defaults = loadAbbreviationFile(path, &refused) == defaultAbbreviations();
             return outcome(defaults, refused);
         }},
        {"legacy record", "Data/kalamo.cfg", FileLimit::Profile,
         [](const QString &path) {
             QString refused;
             const std::optional<LegacyConfig> c = readLegacyConfig(path, &refused);
             // Refused, but there: not a first start, the defaults.
             return outcome(c && c->fileTabTag == 0 && c->ftpServer.isEmpty(), refused);
         }},
        {"html template", "Patterns/html.ptr", FileLimit::List,
         [](const QString &) {
             QString refused;
             const QByteArray text = newDocumentText(QLatin1Char('h'), &refused);
             return outcome(text == builtInSkeleton(QLatin1Char('h')), refused);
         }},
        {"settings", "Data/config.ini", FileLimit::Profile,
         [](const QString &) {
             Settings &s = Settings::instance();
             const bool loaded = s.load();
             // The defaults, and the file is not written over.
             const bool ok = !loaded && s.configUnreadable() && s.leftWidth == 200 && !s.save()
                 && !s.saveTesters();
             return outcome(ok, s.unreadableMessage());
         }},
        {"event log", "events.log", 0,
         [](const QString &) {
             const bool recorded = EventsBe(QStringLiteral("esemény"), false);
             const QStringList told = RefusedFiles::reported();
             return outcome(!recorded, told.isEmpty() ? QString() : told.last());
         }},
    };
}

// What is at the path, to see that it was left alone.
QString describe(const QString &path)
{
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    if (::lstat(p.constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("file of %1 bytes").arg(qint64(st.st_size));
}

} // namespace

class TstOwnFiles : public QObject
{
    Q_OBJECT
private slots:
    void hostileFileIsRefusedPromptlyAndKept_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<Hostile>("hostile");
        QTest::addColumn<QString>("phrase"); // part of the reason
        const QList<ReaderCase> all = readers();
        for (int r = 0; r < all.size(); ++r) {
            for (Hostile h : allHostile()) {
                QString phrase;
                switch (h) {
                case Hostile::Fifo:
                case Hostile::Directory:
                case Hostile::LinkToZero:
                    phrase = QString::fromUtf8("nem közönséges állomány");
                    break;
                case Hostile::DanglingLink:
                    phrase = QString::fromUtf8("nem létező állományra");
                    break;
                case Hostile::Oversized:
                    phrase = QString::fromUtf8("túl nagy");
                    break;
                }
                // The log is never read: a large one is rotated (below), not refused.
                if (all[r].limit == 0 && h == Hostile::Oversized)
                    continue;
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(all[r].name, hostileName(h))))
                    << r << h << phrase;
            }
        }
    }
    void hostileFileIsRefusedPromptlyAndKept()
    {
        QFETCH(int, reader);
        QFETCH(Hostile, hostile);
        QFETCH(QString, phrase);
        const ReaderCase rc = readers().at(reader);
        TempProgramDir dir;
        const QString path = dir.file(QString::fromLatin1(rc.file));
        QVERIFY(makeHostile(hostile, path, rc.limit + 1));
        const QString before = describe(path);

        const std::optional<QByteArray> got = inChildProcess([&] {
            RefusedFiles::reset();
            return rc.run(path);
        });
        QVERIFY2(got, "the reader did not return");
        const qsizetype nl = got->indexOf('\n');
        const QByteArray verdict = got->left(nl);
        const QString reason = QString::fromUtf8(got->mid(nl + 1));
        QCOMPARE(verdict, QByteArray("ok"));
        QVERIFY2(reason.contains(path), qPrintable(reason));
        QVERIFY2(reason.contains(phrase), qPrintable(reason));
        QCOMPARE(describe(path), before);
    }

    // A regular file at the same place is read as before (the table above
    // would pass for a reader that refuses everything).
    void regularFilesAreRead()
    {
        TempProgramDir dir;
        QVERIFY(writeFile(dir.file("Data/inserttext.txt"), ";c\r\n<Q>\r\n"));
        QCOMPARE(loadInsertList(dir.file("Data/inserttext.txt")).entries, QStringList{"<Q>"});
        QVERIFY(writeFile(dir.file("Patterns/HTML.cde"), "K\r\n=x|\r\n"));
        QString refused;
        QCOMPARE(loadAbbreviationFile(dir.file("Patterns/HTML.cde"), &refused).value(0).keyword, QString("K"));
        QVERIFY(refused.isEmpty());
        QVERIFY(writeFile(dir.file("Patterns/html.ptr"), "<tmpl>"));
        QCOMPARE(newDocumentText(QLatin1Char('h'), &refused), QByteArray("<tmpl>"));
        QVERIFY(refused.isEmpty());
        QByteArray record(LegacyConfig::RecordSize, '\0');
        record[880] = 3;
        QVERIFY(writeFile(dir.file("Data/kalamo.cfg"), record));
        QCOMPARE(readLegacyConfig(&refused).value_or(LegacyConfig()).fileTabTag, 3);
        QVERIFY(refused.isEmpty());
        // A link to a regular file is read like the file.
        QVERIFY(writeFile(dir.file("real.ptr"), "<linked>"));
        QVERIFY(QFile::remove(dir.file("Patterns/html.ptr")));
        QVERIFY(QFile::link(dir.file("real.ptr"), dir.file("Patterns/html.ptr")));
        QCOMPARE(newDocumentText(QLatin1Char('h'), &refused), QByteArray("<linked>"));
        // Missing files are no refusal: first start, built-in lists.
        QVERIFY(QFile::remove(dir.file("Data/kalamo.cfg")));
        QVERIFY(!readLegacyConfig(&refused));
        QVERIFY(refused.isEmpty());
        QVERIFY(!QFile::exists(dir.file("Patterns/X.cde")));
        QCOMPARE(loadAbbreviationFile(dir.file("Patterns/X.cde"), &refused), defaultAbbreviations());
        QVERIFY(refused.isEmpty());
    }

    // Each event is appended in one write: the log is not read or rewritten.
    void eventLogIsAppendedTo()
    {
        TempProgramDir dir;
        const QByteArray old = "[1999.01.01.]\r\nold event=10:00:00"; // no final line end
        QVERIFY(writeFile(eventLogPath(), old));
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(eventLogPath()).constData(), &before) == 0);
        QVERIFY(EventsBe(QStringLiteral("első\r\nsor"), false));
        QVERIFY(EventsBe(QStringLiteral("második"), false));
        struct stat after {};
        QVERIFY(::stat(QFile::encodeName(eventLogPath()).constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        const QByteArray log = readFile(eventLogPath());
        QVERIFY(log.startsWith(old + "\r\n["));
        // One section line for both events of the day.
        QCOMPARE(log.count('['), 2);
        QVERIFY(log.endsWith("\r\n"));
        const ini::Document doc(QString::fromUtf8(log));
        // The day's section is written in the Hungarian form, whatever the system language.
        const QString today = huDate(QDate::currentDate());
        QVERIFY(doc.contains(today, QString::fromUtf8("első sor")));
        QVERIFY(doc.contains(today, QString::fromUtf8("második")));
        QVERIFY(doc.contains(QStringLiteral("1999.01.01."), QStringLiteral("old event")));
    }

    // A log past its size is renamed aside whole (never read) and a new one
    // begun; one old log is kept.
    void largeEventLogIsRotatedUnread()
    {
        TempProgramDir dir;
        const QString log = eventLogPath();
        QVERIFY(writeFile(oldEventLogPath(), "the oldest log"));
        QFile big(log);
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(21 * 1024 * 1024));
        big.close();
        struct stat before {};
        QVERIFY(::stat(QFile::encodeName(log).constData(), &before) == 0);
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(log).constData(), IN_OPEN | IN_ACCESS | IN_MODIFY) >= 0);

        QVERIFY(EventsBe(QStringLiteral("új esemény"), false));

        alignas(inotify_event) char events[4096];
        const ssize_t seen = ::read(watch, events, sizeof events);
        ::close(watch);
        QVERIFY2(seen <= 0, "the large log was opened, read or written");
        struct stat rotated {};
        QVERIFY(::stat(QFile::encodeName(oldEventLogPath()).constData(), &rotated) == 0);
        QCOMPARE(rotated.st_ino, before.st_ino);
        QCOMPARE(qint64(rotated.st_size), qint64(21 * 1024 * 1024));
        const QByteArray fresh = readFile(log);
        QVERIFY(fresh.startsWith("["));
        QVERIFY(fresh.contains(QString::fromUtf8("új esemény").toUtf8()));
        QVERIFY(fresh.size() < 200);
    }

    // During start-up the refusals are gathered and shown in one box at its
    // end; later ones are shown at once, each reason once per run.
    void refusalsAtStartUpAreShownInOneBox()
    {
        RefusedFiles::reset();
        BoxAnswerer boxes;
        RefusedFiles::report(QStringLiteral("A(z) /p/Data/config.ini túl nagy."));
        RefusedFiles::report(QStringLiteral("A(z) /p/events.log nem közönséges állomány."));
        RefusedFiles::report(QStringLiteral("A(z) /p/Data/config.ini túl nagy."));
        QCOMPARE(boxes.requests.size(), 0);
        RefusedFiles::endStartup();
        QCOMPARE(boxes.requests.size(), 1);
        const QString text = boxes.requests[0].text;
        QCOMPARE(text.count(QStringLiteral("config.ini")), 1);
        QVERIFY(text.contains(QStringLiteral("events.log")));
        QVERIFY(text.contains(QString::fromUtf8("nem írja felül")));
        RefusedFiles::endStartup();
        QCOMPARE(boxes.requests.size(), 1);
        RefusedFiles::report(QStringLiteral("A(z) /p/Patterns/html.ptr túl nagy."));
        QCOMPARE(boxes.requests.size(), 2);
        QVERIFY(boxes.requests[1].text.startsWith(QStringLiteral("A(z) /p/Patterns/html.ptr túl nagy.")));
        RefusedFiles::report(QStringLiteral("A(z) /p/Patterns/html.ptr túl nagy."));
        QCOMPARE(boxes.requests.size(), 2);
        RefusedFiles::reset();
    }
};

QTEST_MAIN(TstOwnFiles)
#include "tst_ownfiles.moc"
