// The clipboard manager in the real program (run under Xvfb) on a fresh
// profile: with only "Szöveges előzmények" switched on, a copy made in another
// program (this test) and two copies made in the program's editor are listed,
// newest first, through the display's real clipboard.

#include "tests/support/e2e.h"
#include "tests/support/testsupport.h"
#include "tests/support/waiting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <atomic>
#include <memory>

using namespace kalamo::test;
using namespace kalamo::test::e2e;

namespace {

const QString kMain = QStringLiteral("HTML-Kalamo [0-9]");
const QString kManager = QStringLiteral("^Vágólapkezelő$");

// A text on the clipboard that notes when another program has read it.
std::atomic<bool> g_served{false};
class ServedText : public QMimeData
{
protected:
    QVariant retrieveData(const QString &format, QMetaType type) const override
    {
        g_served = true;
        return QMimeData::retrieveData(format, type);
    }
};

} // namespace

class TstClipboardWindow : public QObject
{
    Q_OBJECT

    ProgramCopy m_prog;
    std::unique_ptr<KeyRepeatOff> m_keyRepeatOff;

    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }

private slots:
    void initTestCase()
    {
        KALAMO_E2E_KEYBOARD_SETUP(m_prog, m_keyRepeatOff);
    }

    void cleanup() { m_prog.stopAll(); }

    void copiesHereAndElsewhereAreListedNewestFirst()
    {
        const QString page = m_prog.work() + QStringLiteral("/lista.html");
        QVERIFY(writeFile(page, "<p>alma</p>\n<p>korte</p>\n"));
        FileReadWatch read(page);
        QProcess *program = m_prog.start({page});
        const QStringList main = waitForWindows(kMain);
        QCOMPARE(main.size(), 1);
        QVERIFY(dismissStartupTips());
        QVERIFY(read.waitForRead());
        activate(main[0]);

        // Műveletek > Vágólapkezelő, the menu's first entry; then its history
        // page, the window's first control.
        QVERIFY(menuKeys(program->processId(), {QStringLiteral("alt+m"), QStringLiteral("Return")}));
        const QStringList manager = waitForWindows(kManager);
        QCOMPARE(manager.size(), 1);
        activate(manager[0]);
        key(QStringLiteral("space"));

        // A copy in another program: this test puts a text on the clipboard
        // and waits until the program has read it.
        auto *elsewhere = new ServedText;
        elsewhere->setText(QStringLiteral("máshonnan másolva"));
        g_served = false;
        QGuiApplication::clipboard()->setMimeData(elsewhere);
        QVERIFY(waitUntil([] { return g_served.load(); }, 20000));

        // Two copies in the editor, each a line.
        activate(main[0]);
        key(QStringLiteral("ctrl+Home"));
        key(QStringLiteral("shift+End"));
        key(QStringLiteral("ctrl+c"));
        QVERIFY(waitUntil([&] { return clipboardText() == QLatin1String("<p>alma</p>"); }, 10000));
        key(QStringLiteral("Down"));
        key(QStringLiteral("Home"));
        key(QStringLiteral("shift+End"));
        key(QStringLiteral("ctrl+c"));
        QVERIFY(waitUntil([&] { return clipboardText() == QLatin1String("<p>korte</p>"); }, 10000));

        // "Összes elmentése" in the window's "Műveletek" menu (three fields
        // after the first switch) opens the rows, newest first, as a new
        // document; copied from there they reach this test.
        activate(manager[0]);
        for (int i = 0; i < 3; ++i)
            key(QStringLiteral("Tab"));
        QVERIFY(menuKeys(program->processId(), {QStringLiteral("space"), QStringLiteral("Down")}));
        for (int i = 0; i < 3; ++i)
            key(QStringLiteral("Down"));
        key(QStringLiteral("Return"));
        QVERIFY(waitForNoWindow(kManager)); // hides itself after the command
        activate(main[0]);
        key(QStringLiteral("ctrl+a"));
        key(QStringLiteral("ctrl+c"));
        const QString rows = QString::fromUtf8("<p>korte</p>\r\n===============\r\n<p>alma</p>\r\n"
                                               "===============\r\nmáshonnan másolva");
        QVERIFY2(waitUntil([&] { return clipboardText() == rows; }, 10000), qPrintable(clipboardText()));

        // The new document is unsaved: closing asks, and the program ends
        // when the test stops it.
    }
};

QTEST_MAIN(TstClipboardWindow)
#include "tst_clipboard_window.moc"
