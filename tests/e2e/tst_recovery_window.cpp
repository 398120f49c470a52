// The recovery of unsaved work in the real program (under Xvfb): typing into
// a file's document and into a new one, a kill once the recovery files are
// written, and the next start restores both texts byte for byte while the
// file on disk stays as it was; an end requested by SIGTERM writes the
// recovery files first.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include "core/recoveryfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

using namespace kalamo;
using namespace kalamo::test;
using namespace kalamo::test::e2e;

class TstRecoveryWindow : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

    QString folder() const { return m_prog.file(QString::fromLatin1(kRecoveryFolder)); }
    // The readable recovery files by name.
    QMap<QString, RecoveryRecord> records() const
    {
        QMap<QString, RecoveryRecord> out;
        for (const QString &n : QDir(folder()).entryList({QStringLiteral("*.rec")}, QDir::Files))
            if (const auto r = parseRecoveryFile(readFile(folder() + QLatin1Char('/') + n)))
                out.insert(n, *r);
        return out;
    }
    // The record whose text holds `text`.
    static std::optional<RecoveryRecord> holding(const QMap<QString, RecoveryRecord> &rs, const QByteArray &text)
    {
        for (const RecoveryRecord &r : rs)
            if (r.editorBytes.contains(text))
                return r;
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
        // Not a first start.
        QVERIFY(writeFile(m_prog.file("Data/kalamo.cfg"), QByteArray(1408, '\0')));
    }

    void cleanup()
    {
        m_prog.stopAll();
        QDir(folder()).removeRecursively();
    }

    void killedProgramsWorkComesBack()
    {
        m_prog.environment.insert("KALAMO_RECOVERY_INTERVAL_MS", "200");
        const QByteArray disk = "<p>old</p>\r\n";
        const QString page = m_prog.work() + "/site/page.html";
        QVERIFY(writeFile(page, disk));
        FileReadWatch pageRead(page);
        QVERIFY(pageRead.isValid());
        QProcess *first = m_prog.start({page});
        QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QVERIFY(dismissStartupTips());
        QCOMPARE(main.size(), 1);
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);
        key("ctrl+End");
        type("árvíztűrő");
        key("ctrl+n");
        type("új lap");
        const QByteArray typedInFile = "\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91";
        const QByteArray typedInNew = "\xc3\xbaj lap";
        QVERIFY2(waitUntil([&] {
            const auto rs = records();
            return holding(rs, typedInFile) && holding(rs, typedInNew);
        }, 20000), qPrintable("the recovery files did not come: " + [&] {
            QStringList seen;
            for (const RecoveryRecord &r : records())
                seen << r.path + ": " + QString::fromUtf8(r.editorBytes.toPercentEncoding("<>/ "));
            return seen.join(" | ");
        }()));
        const auto before = records();
        const RecoveryRecord fileDoc = *holding(before, typedInFile);
        const RecoveryRecord newDoc = *holding(before, typedInNew);
        QCOMPARE(fileDoc.path, page);
        QCOMPARE(fileDoc.editorBytes, disk + typedInFile);
        QVERIFY(newDoc.path.isEmpty());

        first->kill();
        QVERIFY(first->waitForFinished(15000));
        QCOMPARE(readFile(page), disk);

        // The next start offers the two documents; Enter restores them.
        QProcess *second = m_prog.start();
        const QStringList offer = waitForWindows("^HTML-Kalamo - Helyreállítás$");
        QCOMPARE(offer.size(), 1);
        activate(offer[0]);
        key("Return");
        QVERIFY(waitForNoWindow("^HTML-Kalamo - Helyreállítás$"));
        // The restored editors' texts, as this run writes them again, and the
        // old files gone.
        QVERIFY2(waitUntil([&] {
            const auto rs = records();
            if (rs.size() != 2)
                return false;
            for (const QString &n : rs.keys())
                if (before.contains(n))
                    return false;
            return true;
        }, 20000), "the restored documents' recovery files did not come");
        const auto after = records();
        const auto fileBack = holding(after, typedInFile);
        const auto newBack = holding(after, typedInNew);
        QVERIFY(fileBack && newBack);
        QCOMPARE(fileBack->editorBytes, fileDoc.editorBytes);
        QCOMPARE(fileBack->path, page);
        QCOMPARE(fileBack->caret, fileDoc.caret);
        QCOMPARE(newBack->editorBytes, newDoc.editorBytes);
        QVERIFY(newBack->path.isEmpty());
        QCOMPARE(readFile(page), disk);
        QVERIFY(second->state() == QProcess::Running);
    }

    void anEndRequestedBySignalWritesFirst()
    {
        // No periodic write during this test: only the signal writes.
        m_prog.environment.insert("KALAMO_RECOVERY_INTERVAL_MS", "3600000");
        const QByteArray disk = "<p>sig</p>";
        const QString page = m_prog.work() + "/site/sig.html";
        QVERIFY(writeFile(page, disk));
        FileReadWatch pageRead(page);
        QProcess *p = m_prog.start({page});
        const QStringList main = waitForWindows("HTML-Kalamo [0-9]");
        QVERIFY(dismissStartupTips());
        QCOMPARE(main.size(), 1);
        QVERIFY(pageRead.waitForRead());
        activate(main[0]);
        key("ctrl+End");
        type("vege");
        // A menu that opens after the typing shows that the typing arrived.
        QVERIFY(menuKeys(p->processId(), {"alt+f", "Escape"}));
        QVERIFY(records().isEmpty());
        p->terminate();
        QVERIFY(p->waitForFinished(15000));
        QCOMPARE(p->exitCode(), 128 + 15);
        const auto rs = records();
        QCOMPARE(rs.size(), 1);
        QCOMPARE(rs.first().editorBytes, disk + "vege");
        QCOMPARE(rs.first().path, page);
        QCOMPARE(readFile(page), disk);
    }

    // SIGTERM while the start-up box about a missing file waits for an
    // answer: the program still ends, with the signal's exit code.
    void anEndRequestedWhileAStartUpBoxIsOpen()
    {
        QProcess *p = m_prog.start({m_prog.work() + "/site/nincs-ilyen.html"});
        const QStringList box = waitForWindows("^HTML-Kalamo$");
        QCOMPARE(box.size(), 1);
        p->terminate();
        QVERIFY(p->waitForFinished(15000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 128 + 15);
    }
};

QTEST_MAIN(TstRecoveryWindow)
#include "tst_recovery_window.moc"
