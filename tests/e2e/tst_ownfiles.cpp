// The real program with something hostile in the place of one of its own
// files (a FIFO, a folder, a link to nothing, a link to /dev/zero, a file
// above its limit): it starts anyway to a window that answers, tells the
// user in a box, and leaves the thing in place as it was.
#include "tests/support/e2e.h"
#include "tests/support/hostilefiles.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"
#include "varnel/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace kalamo;
using namespace kalamo::test;
using namespace kalamo::test::e2e;

Q_DECLARE_METATYPE(kalamo::test::Hostile)

namespace {

const char *const kMainWindow = "HTML-Kalamo [0-9]";
const char *const kBox = "^HTML-Kalamo$";

// A start that is not the first one (no desktop registration).
const QByteArray kLegacyRecord(1408, '\0');

struct OwnFile
{
    const char *file;
    qint64 limit;
    // How the program comes to read it, and whether it tells about it.
    enum Trigger { AtStart, StartModeNewPage, EventWithMissingArgument, NotRead } trigger;
};

QList<OwnFile> ownFiles()
{
    return {
        {"Data/config.ini", FileLimit::Profile, OwnFile::AtStart},
        {"Data/kalamo.cfg", FileLimit::Profile, OwnFile::AtStart},
        {"Data/inserttext.txt", FileLimit::List, OwnFile::AtStart},
        {"Patterns/html.ptr", FileLimit::List, OwnFile::StartModeNewPage},
        {"events.log", 0, OwnFile::EventWithMissingArgument},
        // No template set is current at start: no abbreviation file is read.
        {"Patterns/HTML.cde", FileLimit::List, OwnFile::NotRead},
    };
}

QString describe(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("file of %1 bytes").arg(qint64(st.st_size));
}

void removeAny(const QString &path)
{
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

class TstOwnFilesE2e : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;

    // Dismisses the boxes the program shows, one after the other, until none
    // comes for a while; how many there were.
    int dismissBoxes()
    {
        int seen = 0;
        for (;;) {
            const QStringList box = waitForWindows(kBox, seen == 0 ? 8000 : 3000);
            if (box.isEmpty())
                return seen;
            ++seen;
            for (int attempt = 0; attempt < 3; ++attempt) {
                activate(box[0]);
                key("Return");
                if (waitUntil([&] { return !windows(kBox).contains(box[0]); }, 3000))
                    break;
            }
            if (seen > 5)
                return seen;
        }
    }

private slots:
    void initTestCase()
    {
        if (const QString why = unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QString error;
        QVERIFY2(m_prog.make(&error), qPrintable(error));
    }

    void cleanup()
    {
        m_prog.stopAll();
    }

    void startsToAWindowThatAnswers_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<Hostile>("hostile");
        const QList<OwnFile> files = ownFiles();
        for (int f = 0; f < files.size(); ++f)
            for (Hostile h : allHostile())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(files[f].file, hostileName(h)))) << f << h;
    }
    void startsToAWindowThatAnswers()
    {
        QFETCH(int, file);
        QFETCH(Hostile, hostile);
        const OwnFile of = ownFiles().at(file);
        const QString path = m_prog.file(QString::fromLatin1(of.file));

        // The usual files of a later start, then the hostile thing.
        for (const char *rel : {"Data/config.ini", "Data/kalamo.cfg", "Data/inserttext.txt", "Patterns/html.ptr",
                                "Patterns/HTML.cde", "events.log", "events.log.1"})
            removeAny(m_prog.file(QString::fromLatin1(rel)));
        QVERIFY(writeFile(m_prog.file("Data/kalamo.cfg"), kLegacyRecord));
        QVERIFY(writeFile(m_prog.file("Data/config.ini"),
                          of.trigger == OwnFile::StartModeNewPage ? "[Program]\r\nStartMode=1\r\n" : "[Program]\r\n"));
        removeAny(path);
        // The log has no read limit: a large one is rotated, not refused.
        const qint64 oversized = of.limit > 0 ? of.limit + 1 : 21 * 1024 * 1024;
        QVERIFY(makeHostile(hostile, path, oversized));
        const QString before = describe(path);

        QStringList args;
        if (of.trigger == OwnFile::EventWithMissingArgument)
            args << m_prog.work() + "/nincs-ilyen.html";
        QProcess *p = m_prog.start(args);
        const QStringList main = waitForWindows(kMainWindow);
        QCOMPARE(main.size(), 1);
        const int boxes = dismissBoxes();
        int expected = 0;
        switch (of.trigger) {
        case OwnFile::AtStart:
        case OwnFile::StartModeNewPage:
            expected = 1; // the refusal
            break;
        case OwnFile::EventWithMissingArgument:
            // The missing file, then the refused log (a large log is rotated).
            expected = hostile == Hostile::Oversized ? 1 : 2;
            break;
        case OwnFile::NotRead:
            expected = 0;
            break;
        }
        QCOMPARE(boxes, expected);
        QVERIFY(p->state() == QProcess::Running);

        // The window answers: a second start is taken over by it and ends.
        QProcess *second = m_prog.start();
        QVERIFY(second->waitForFinished(30000));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(windows(kMainWindow).size(), 1);

        // A new page from the start mode is unsaved: the program is stopped
        // instead of answering its question.
        if (of.trigger != OwnFile::StartModeNewPage) {
            QVERIFY(requestClose(main[0]));
            QVERIFY(p->waitForFinished(15000));
            QCOMPARE(p->exitCode(), 0);
        }
        m_prog.stopAll();
        if (of.trigger == OwnFile::EventWithMissingArgument && hostile == Hostile::Oversized) {
            QCOMPARE(describe(m_prog.file("events.log.1")), before);
        } else {
            QCOMPARE(describe(path), before);
        }
        removeAny(path);
    }
};

QTEST_MAIN(TstOwnFilesE2e)
#include "tst_ownfiles.moc"
