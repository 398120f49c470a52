// The new page wizard in the real program (run under Xvfb): with a web site
// it writes the page into the site's folder and opens it in a new tab; with
// none it says so, offers the new web site dialog and then goes on to the
// page in the site just made.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

namespace {
const QString kMain = QStringLiteral("HTML-Kalamo [0-9]");
const QString kWizard = QStringLiteral("^HTML dokumentum létrehozása");
} // namespace

class TstNewPageWizard : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
    }

    void cleanup()
    {
        m_prog.stopAll();
        QDir(m_prog.file(QStringLiteral("Projects"))).removeRecursively();
    }

    void createsThePageInTheSite()
    {
        QVERIFY(QDir().mkpath(m_prog.file(QStringLiteral("Projects/honlap"))));
        QProcess *program = m_prog.start();
        const QStringList main = waitForWindows(kMain);
        QCOMPARE(main.size(), 1);
        activate(main[0]);
        key(QStringLiteral("ctrl+shift+n"));
        const QStringList wizard = waitForWindows(kWizard);
        QCOMPARE(wizard.size(), 1);
        // The site list has the focus; then the file name, the title's check
        // box and the title.
        key(QStringLiteral("Tab"));
        type(QStringLiteral("uj.html"));
        key(QStringLiteral("Tab"));
        key(QStringLiteral("Tab"));
        type(QStringLiteral("Első oldal"));
        key(QStringLiteral("Return"));
        QVERIFY(waitForNoWindow(kWizard));

        const QString page = m_prog.file(QStringLiteral("Projects/honlap/uj.html"));
        QByteArray written;
        QVERIFY(waitUntil([&] { return !(written = readFile(page)).isEmpty(); }, 10000));
        QVERIFY2(written.startsWith("<HTML>\r\n <HEAD>\r\n  <TITLE>Első oldal</TITLE>\r\n"), written.constData());
        QVERIFY(written.endsWith(" </BODY>\r\n</HTML>\r\n"));

        // The new tab holds the page: what is typed there is saved into it.
        activate(main[0]);
        key(QStringLiteral("ctrl+Home"));
        type(QStringLiteral("X"));
        key(QStringLiteral("ctrl+s"));
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(page)) == "X" + written; }, 10000), saved.constData());

        QVERIFY(requestClose(main[0]));
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
        // The wizard's main settings travel with the start-up workspace.
        QVERIFY(readFile(m_prog.file(QStringLiteral("Spaces/lstspc0.spc"))).contains("[New_Html]\r\nSaveData=1"));
    }

    void withoutASiteMakesOneAndGoesOnToThePage()
    {
        QVERIFY(QDir().mkpath(m_prog.file(QStringLiteral("Projects"))));
        QProcess *program = m_prog.start();
        const QStringList main = waitForWindows(kMain);
        QCOMPARE(main.size(), 1);
        activate(main[0]);
        key(QStringLiteral("ctrl+shift+n"));
        // "A művelet előtt létre kell hoznod egy webhelyet."
        const QStringList box = waitForWindows(QStringLiteral("^HTML-Kalamo$"));
        QCOMPARE(box.size(), 1);
        QVERIFY(windows(kWizard).isEmpty());
        activate(box[0]);
        key(QStringLiteral("Return"));
        const QStringList newSite = waitForWindows(QStringLiteral("^Új webhely készítése$"));
        QCOMPARE(newSite.size(), 1);
        type(QStringLiteral("elso"));
        key(QStringLiteral("Return"));
        QVERIFY(waitForNoWindow(QStringLiteral("^Új webhely készítése$")));
        QVERIFY(waitUntil([&] { return QDir(m_prog.file(QStringLiteral("Projects/elso"))).exists(); }, 10000));

        // The wizard goes on with the new site chosen: the page is made there.
        const QStringList wizard = waitForWindows(kWizard);
        QCOMPARE(wizard.size(), 1);
        activate(wizard[0]);
        key(QStringLiteral("Tab"));
        type(QStringLiteral("kezdo.html"));
        key(QStringLiteral("Return"));
        QVERIFY(waitForNoWindow(kWizard));
        const QString page = m_prog.file(QStringLiteral("Projects/elso/kezdo.html"));
        QVERIFY(waitUntil([&] { return readFile(page).startsWith("<HTML>\r\n"); }, 10000));

        QVERIFY(requestClose(main[0]));
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
    }
};

QTEST_MAIN(TstNewPageWizard)
#include "tst_newpagewizard.moc"
