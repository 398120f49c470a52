// The real program (under Xvfb) killed while a run's temporary page lies
// beside the user's page: the file stays behind, listed among the program's
// own files, and the next start removes it, and only it.
#include "core/owntempfiles.h"
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"
#include "tools/run/runlogic.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstTempFilesWindow : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;
    QTemporaryDir m_noPrograms;

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
        // F5 must find no browser: the program's search path is empty, and
        // the standard folders must hold none.
        if (!findBrowsers(browserSearchFolders(m_noPrograms.path())).isEmpty())
            QSKIP("a web browser is installed here");
        m_prog.environment.insert("PATH", m_noPrograms.path());
        m_prog.environment.remove("BROWSER");
        m_prog.environment.insert("KALAMO_RECOVERY_INTERVAL_MS", "3600000");
        // Not a first start.
        QVERIFY(writeFile(m_prog.file("Data/kalamo.cfg"), QByteArray(1408, '\0')));
    }

    void cleanup() { m_prog.stopAll(); }

    void aKilledRunsPreviewGoesAtTheNextStart()
    {
        const QString site = m_prog.work() + "/site";
        const QString page = site + "/page.html";
        QVERIFY(writeFile(page, "<p>lap</p>\n"));
        // A file of the user's with the same look, never listed: it stays.
        QVERIFY(writeFile(site + "/tmp_sajat1.html", "the user's"));
        FileReadWatch pageRead(page);
        QVERIFY(pageRead.isValid());
        QProcess *first = m_prog.start({page});
        const QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QVERIFY(dismissStartupTips());
        QCOMPARE(main.size(), 1);
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);
        key("ctrl+End");
        type("szia");
        // F5 of the modified page: its temporary file, then the box that no
        // browser can open it.
        key("F5");
        QVERIFY(!waitForWindows("^HTML-Kalamo$").isEmpty());
        const QStringList made = QDir(site).entryList({"tmp_*.html"}, QDir::Files);
        QCOMPARE(made.size(), 2);
        QString temp;
        for (const QString &n : made)
            if (n != "tmp_sajat1.html")
                temp = site + "/" + n;
        QVERIFY(readFile(temp).contains("szia"));
        QCOMPARE(OwnTempFiles(m_prog.file("Data/tempfiles.lst")).files(), QStringList{temp});

        first->kill();
        QVERIFY(first->waitForFinished(15000));
        QVERIFY(QFileInfo::exists(temp));

        QProcess *second = m_prog.start();
        QVERIFY(!waitForWindows("HTML-Kalamo [0-9]").isEmpty());
        QVERIFY(waitUntil([&] { return !QFileInfo::exists(temp); }, 20000));
        QCOMPARE(readFile(site + "/tmp_sajat1.html"), QByteArray("the user's"));
        QCOMPARE(readFile(page), QByteArray("<p>lap</p>\n"));
        QVERIFY(OwnTempFiles(m_prog.file("Data/tempfiles.lst")).files().isEmpty());
        QVERIFY(second->state() == QProcess::Running);
    }
};

QTEST_MAIN(TstTempFilesWindow)
#include "tst_tempfiles_window.moc"
