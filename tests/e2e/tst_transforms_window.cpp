// The real program under Xvfb: select a text, upper case from the menu, save,
// and the file holds exactly the converted bytes.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QFile>
#include <QTest>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

// Drives a separate copy of the program only through keys and window titles, so the check covers
// the real menus and the real save path; m_prog is made once for the class, and every copy it
// started is stopped after the last test.
class TstTransformsWindow : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;

private slots:
    // A non-empty reason from unavailable() skips the whole class; otherwise a failed make() fails
    // it with the error text.
    void initTestCase()
    {
        const QString why = unavailable();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        QString error;
        QVERIFY2(m_prog.make(&error), qPrintable(error));
    }
    void cleanupTestCase() { m_prog.stopAll(); }

    void upperCaseFromTheMenuIsSaved()
    {
        KeyRepeatOff repeatOff;
        const QString page = m_prog.work() + QStringLiteral("/kis.html");
        // The accented letters are multi-byte in UTF-8 and the tag is lower case, so the expected
        // result checks both the letters and the markup converted.
        const QByteArray original = QString::fromUtf8("<p>árvíztűrő tükörfúrógép</p>\n").toUtf8();
        QVERIFY(writeFile(page, original));
        // The watch is set up before the start, so the program's read of the page cannot be
        // missed.
        FileReadWatch read(page);
        QProcess *program = m_prog.start({page});
        const QStringList main = waitForWindows(QStringLiteral("HTML-Kalamo [0-9]"));
        QVERIFY(!main.isEmpty());
        // Selecting before the file is read would select an empty text.
        QVERIFY(read.waitForRead());
        activate(main[0]);
        key(QStringLiteral("ctrl+a"));
        // Szerkesztés > Szövegkezelés > NAGYbetűssé alakítás, by their access keys.
        QVERIFY(menuKeys(program->processId(), {QStringLiteral("alt+s"), QStringLiteral("g"), QStringLiteral("n")}));
        key(QStringLiteral("ctrl+s"));
        const QByteArray upper = QString::fromUtf8("<P>ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP</P>\n").toUtf8();
        // Polls for up to 10000 ms for an exact byte match, so the trailing newline and the UTF-8
        // encoding must survive the save; on failure the message shows what the file holds.
        QVERIFY2(waitUntil([&] { return readFile(page) == upper; }, 10000), readFile(page).constData());
        QVERIFY(requestClose(main[0]));
        // Waiting for the window to go lets the process end before cleanupTestCase runs.
        QVERIFY(waitForNoWindow(QStringLiteral("HTML-Kalamo [0-9]")));
    }
};

QTEST_MAIN(TstTransformsWindow)
#include "tst_transforms_window.moc"
