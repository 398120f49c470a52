// The spelling check in the real program (run under Xvfb) on a fresh
// profile: no language has been chosen yet, so the check takes the Hungarian
// dictionary and starts at once; it stops at the misspelt word, Escape closes
// its window, and the word stays selected for the user to retype.
#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

namespace {
const QString kMain = QStringLiteral("HTML-Kalamo [0-9]");
const QString kSpelling = QStringLiteral("^Szóellenőrzés \\(hu_HU\\)$");
} // namespace

class TstSpellingWindow : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

private slots:
    void initTestCase()
    {
        if (!QFileInfo(QStringLiteral("/usr/share/hunspell/hu_HU.aff")).isFile())
            QSKIP("the Hungarian dictionary (hunspell-hu) is not installed");
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
        if (!QGuiApplication::clipboard()->supportsSelection())
            QSKIP("the display has no selection to watch");
    }

    void cleanup() { m_prog.stopAll(); }

    void firstCheckStartsInHungarianAndEscapeCloses()
    {
        const QString page = m_prog.work() + QStringLiteral("/kert.html");
        QVERIFY(writeFile(page, QString::fromUtf8("<p>A kertben egy nagy almafe áll.</p>\n").toUtf8()));
        FileReadWatch read(page);
        QProcess *program = m_prog.start({page});
        const QStringList main = waitForWindows(kMain);
        QCOMPARE(main.size(), 1);
        QVERIFY(dismissStartupTips());
        QVERIFY(read.waitForRead());
        activate(main[0]);
        key(QStringLiteral("ctrl+Home"));

        // Műveletek > Szóellenőrzés: two entries below "Forráskódok" (F),
        // whose submenu is closed again with Left.
        QVERIFY(menuKeys(program->processId(), {QStringLiteral("alt+m"), QStringLiteral("f"), QStringLiteral("Left")}));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Return"));
        const QStringList spelling = waitForWindows(kSpelling);
        QCOMPARE(spelling.size(), 1);

        // The check runs without a further key: the word it stops at is
        // selected in the document, which makes it the display's selection.
        QClipboard *clipboard = QGuiApplication::clipboard();
        QVERIFY2(waitUntil([&] { return clipboard->text(QClipboard::Selection) == QLatin1String("almafe"); }, 30000),
                 qPrintable(clipboard->text(QClipboard::Selection)));

        key(QStringLiteral("Escape"));
        QVERIFY(waitForNoWindow(kSpelling));
        activate(main[0]);
        type(QStringLiteral("almafa"));
        key(QStringLiteral("ctrl+s"));
        const QByteArray expected = QString::fromUtf8("<p>A kertben egy nagy almafa áll.</p>\n").toUtf8();
        QByteArray saved;
        QVERIFY2(waitUntil([&] { return (saved = readFile(page)) == expected; }, 10000), saved.constData());

        QVERIFY(requestClose(main[0]));
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
        // The language is kept for the next start.
        QVERIFY(readFile(m_prog.file(QStringLiteral("Spaces/lstspc0.spc"))).contains("[Spell]\r\nlang=hu_HU"));
    }
};

QTEST_MAIN(TstSpellingWindow)
#include "tst_spelling_window.moc"
