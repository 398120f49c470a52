// Workspaces in the real program (under Xvfb): three files opened, a caret
// moved and a bookmark set in the first, the second made the active tab; the
// workspace saved through the File menu's save panel, every document closed,
// the workspace loaded through the load panel: the same tabs, caret,
// bookmark and active tab come back (as the start-up workspace written at
// exit shows them), and with start mode 0 the next start restores that
// session again.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include "core/profilefile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::test;
using namespace kalamo::test::e2e;

namespace {

// The tabs, carets, bookmarks and active tab a workspace file holds.
QStringList sessionOf(const QString &path)
{
    ProfileFile f(path);
    if (!f.load())
        return {QStringLiteral("unreadable: ") + path};
    QStringList out;
    for (int n = 1;; ++n) {
        const QString s = QStringLiteral("File%1").arg(n);
        const QString name = f.readString(s, QStringLiteral("N"));
        if (name.isEmpty())
            break;
        QString line = name + QStringLiteral(" P=") + f.readString(s, QStringLiteral("P"));
        for (int b = 0; b <= 9; ++b) {
            const QString x = f.readString(s, QStringLiteral("BX%1").arg(b));
            if (!x.isEmpty())
                line += QStringLiteral(" B%1=%2,%3").arg(b).arg(x, f.readString(s, QStringLiteral("BY%1").arg(b)));
        }
        out << line;
    }
    out << QStringLiteral("Active=") + f.readString(QStringLiteral("Active"), QStringLiteral("P"));
    return out;
}

} // namespace

class TstWorkspacesWindow : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

    // Hands a file to the running program (a second start) and waits until
    // the running copy took it (and read it, when it was not open yet).
    bool handOver(const QString &path, bool read = true)
    {
        FileReadWatch watch(path);
        QProcess *second = m_prog.start({path});
        return (!read || watch.waitForRead()) && second->waitForFinished(20000) && second->exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
        // Not a first start.
        QVERIFY(writeFile(m_prog.file("Data/kalamo.cfg"), QByteArray(1408, '\0')));
    }

    void cleanup() { m_prog.stopAll(); }

    void aSavedWorkspaceComesBackAndTheLastSessionAtStart()
    {
        const QString a = m_prog.work() + "/site/a.html";
        const QString b = m_prog.work() + "/site/b.css";
        const QString c = m_prog.work() + "/site/c.txt";
        QVERIFY(writeFile(a, "<p>egy</p>\r\n<p>ketto</p>\r\n<p>harom</p>\r\n"));
        QVERIFY(writeFile(b, "p { color: red }\r\n"));
        QVERIFY(writeFile(c, "szoveg\r\n"));
        FileReadWatch aRead(a);
        QVERIFY(aRead.isValid());
        QProcess *program = m_prog.start({a});
        QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        QVERIFY(aRead.waitForRead());
        activate(main[0]);
        // The caret to the last line, bookmark 2 there, the caret one line up.
        key("ctrl+End");
        key("Up");
        key("ctrl+shift+2");
        key("Up");
        QVERIFY(handOver(b));
        QVERIFY(handOver(c));
        // The second file again: its tab becomes the active one.
        QVERIFY(handOver(b, false));

        // File menu ("&Állomány"), workspace, save.
        activate(main[0]);
        QVERIFY(menuKeys(program->processId(), {"alt+aacute", "k", "m"}));
        const QStringList savePanel = waitForWindows("^Munkakörnyezet elmentése$");
        QCOMPARE(savePanel.size(), 1);
        type("proba");
        key("Return");
        QVERIFY(waitForNoWindow("^Munkakörnyezet elmentése$"));
        const QString saved = m_prog.file("Spaces/proba.spc");
        QVERIFY(waitUntil([&] { return QFile::exists(saved); }, 20000));
        const QStringList session = sessionOf(saved);
        QCOMPARE(session, QStringList({a + " P=12 B2=1,3", b + " P=0", c + " P=0", "Active=1"}));

        // Every document closed, then the workspace loaded through the load panel.
        activate(main[0]);
        key("ctrl+F4");
        key("ctrl+F4");
        key("ctrl+F4");
        FileReadWatch aAgain(a), bAgain(b), cAgain(c);
        activate(main[0]);
        QVERIFY(menuKeys(program->processId(), {"alt+aacute", "k", "b"}));
        const QStringList loadPanel = waitForWindows("^Munkakörnyezet betöltése$");
        QCOMPARE(loadPanel.size(), 1);
        key("Return");
        QVERIFY(waitForNoWindow("^Munkakörnyezet betöltése$"));
        QVERIFY(aAgain.waitForRead());
        QVERIFY(bAgain.waitForRead());
        QVERIFY(cAgain.waitForRead());

        // The session as the exit writes it: what was loaded.
        const QString last = m_prog.file("Spaces/lstspc0.spc");
        QVERIFY(requestClose(main[0]));
        QVERIFY(program->waitForFinished(20000));
        QCOMPARE(sessionOf(last), session);

        // Start mode 0: the next start brings the last session back.
        QFile::remove(saved);
        FileReadWatch aStart(a);
        QProcess *second = m_prog.start();
        main = waitForWindows("HTML-Kalamo [0-9]");
        QCOMPARE(main.size(), 1);
        QVERIFY(aStart.waitForRead());
        QVERIFY(requestClose(main[0]));
        QVERIFY(second->waitForFinished(20000));
        QCOMPARE(sessionOf(last), session);
    }
};

QTEST_MAIN(TstWorkspacesWindow)
#include "tst_workspaces_window.moc"
