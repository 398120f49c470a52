// Keys on a focused document editor: every command's shortcut runs the
// command, not the editor's own binding of the same key; the insert list's keys.
#include "core/editorkeys.h"
#include "editing/completionpopup.h"
#include "tests/support/markedtext.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/testsupport.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAction>
#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Each test runs against a fresh main window from MainWindowTest, so commands, keys and editors
// start from the window's defaults every time.
class TstShortcuts : public MainWindowTest
{
    Q_OBJECT

    DocEditor *focusedDoc(const QString &marked)
    {
        // Opens a new untitled document of kind 'h', which becomes the active one; loadMarked then
        // replaces its text with the marked text.
        docs().UjBetolt(QString(), QLatin1Char('h'));
        DocEditor *ed = active();
        loadMarked(ed, marked);
        // The window is activated before the editor is focused. Callers still wait for activation
        // and focus, because both can arrive only after later events are processed.
        m_win->activateWindow();
        ed->setFocus();
        return ed;
    }

private slots:
    // init and cleanup run around every test row, so no row sees keys or documents left by
    // another.
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    // Maps each key sequence to the first command that used it; a second owner fails with both
    // names in the message.
    void everyShortcutIsOneCommandsOnly()
    {
        QHash<QKeySequence, QString> seen;
        for (QAction *a : m_win->actions().all())
            for (const QKeySequence &k : a->shortcuts()) {
                QVERIFY2(!seen.contains(k), qPrintable(a->objectName() + " / " + seen.value(k)));
                seen.insert(k, a->objectName());
            }
        // Guards against an empty action list passing the loop: more than 20 distinct keys must
        // have been collected.
        QVERIFY(seen.size() > 20);
    }

    // A command with both Return and the keypad's Enter in the same
    // combination matches the X keyboard's Return twice; Qt then runs
    // neither.  Each command keeps one of them.
    void noCommandHasReturnAndEnterAlike()
    {
        for (QAction *a : m_win->actions().all()) {
            QSet<int> keys;
            for (const QKeySequence &k : a->shortcuts()) {
                // Only the first key of each sequence is compared. Ctrl with the keypad's Enter
                // (Ctrl|Key_Enter) is folded to Ctrl|Key_Return, so Ctrl+Return and Ctrl+Enter on
                // one command collide here, as do plain duplicate keys.
                int combined = k[0].toCombined();
                if ((combined & ~Qt::KeyboardModifierMask) == Qt::Key_Enter)
                    combined = (combined & Qt::KeyboardModifierMask) | Qt::Key_Return;
                QVERIFY2(!keys.contains(combined), qPrintable(a->objectName()));
                keys.insert(combined);
            }
        }
    }

    void shortcutRunsItsCommandOnAFocusedEditor_data()
    {
        QTest::addColumn<QString>("action");
        // The table is read from a window of its own: the rows are the commands with a key.
        TempProgramDir dir;
        TfrmMain win;
        for (QAction *a : win.actions().all())
            if (!a->shortcut().isEmpty())
                QTest::newRow(qPrintable(a->shortcut().toString() + " " + a->objectName())) << a->objectName();
    }
    void shortcutRunsItsCommandOnAFocusedEditor()
    {
        QFETCH(QString, action);
        QAction *a = m_win->act(action);
        QVERIFY(a);
        // In the centred-paragraph test the braces become the span that gets wrapped, so here too
        // commands that work on a selection find text to act on.
        DocEditor *ed = focusedDoc(QStringLiteral("<p>eleje {közepe} vége</p>\nmásodik sor\nharmadik"));
        QVERIFY(QTest::qWaitForWindowActive(m_win.get()));
        QTRY_VERIFY(ed->hasFocus());
        const QByteArray before = ed->bytes();
        // Only the key's way is under test: the command's work is not done.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        QSignalSpy spy(a, &QAction::triggered);
        // A hidden or disabled action's shortcut is not delivered, and some commands are off at
        // this level, so both are forced on.
        a->setVisible(true);
        a->setEnabled(true);
        QTest::keySequence(ed, a->shortcut());
        // Exactly one trigger: zero would mean the editor consumed the key, and more than one
        // would mean it was matched twice.
        QCOMPARE(spy.count(), 1);
        // The editor did not act on the key itself.
        QCOMPARE(ed->bytes(), before);
        // Every editor command is checked on both its key and its alternate key against the
        // combined value of the shortcut's first key.
        for (QsciCommand *cmd : ed->standardCommands()->commands()) {
            QVERIFY2(cmd->key() != a->shortcut()[0].toCombined(), qPrintable(cmd->description()));
            QVERIFY2(cmd->alternateKey() != a->shortcut()[0].toCombined(), qPrintable(cmd->description()));
        }
    }

    void deleteToLineEndGivesWayToCentredParagraph()
    {
        // The editor's own binding of the key deletes to the end of the line.
        DocEditor plain;
        // A standalone DocEditor still has this key, while the window's editor lacks it, so the
        // binding is removed from the window's editors and not when a DocEditor is constructed.
        QVERIFY(plain.standardCommands()->boundTo(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
        DocEditor *ed = focusedDoc(QStringLiteral("elő{szöveg}"));
        QVERIFY(QTest::qWaitForWindowActive(m_win.get()));
        QTRY_VERIFY(ed->hasFocus());
        QTest::keyClick(ed, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        // markedText shows the caret as '|'; removing it checks only the text: "elő{szöveg}"
        // becomes the selection wrapped in a centred paragraph.
        QCOMPARE(markedText(ed).remove('|'), QString::fromUtf8("elő<P Align=\"Center\">szöveg</P>"));
    }

    void editorKeysOfNoCommandStay()
    {
        DocEditor *ed = focusedDoc(QStringLiteral("egy|\nketto"));
        // Keys that no command uses keep the editor's bindings, while Ctrl+Shift+Delete and Ctrl+Z
        // are no longer bound in the editor.
        QVERIFY(ed->standardCommands()->boundTo(Qt::CTRL | Qt::Key_End));
        QVERIFY(ed->standardCommands()->boundTo(Qt::SHIFT | Qt::Key_Right));
        QVERIFY(!ed->standardCommands()->boundTo(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
        QVERIFY(!ed->standardCommands()->boundTo(Qt::CTRL | Qt::Key_Z));
    }

    // Ctrl+H opens replace as well, as in other editors, because no command has it.
    void ctrlHReplacesWhenFree()
    {
        QAction *replace = m_win->act("mi_change");
        // Ctrl+H only has to be among the command's keys, not its primary shortcut.
        QVERIFY(replace->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+H"))));
        DocEditor *ed = focusedDoc(QStringLiteral("alma"));
        QVERIFY(QTest::qWaitForWindowActive(m_win.get()));
        QTRY_VERIFY(ed->hasFocus());
        QObject::disconnect(replace, &QAction::triggered, nullptr, nullptr);
        QSignalSpy spy(replace, &QAction::triggered);
        QTest::keyClick(ed, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(spy.count(), 1);
        // The letter was not typed: the text is still exactly "alma".
        QCOMPARE(ed->bytes(), QByteArray("alma"));
    }

    void furtherKeyOnlyWhenFree_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("added");
        // Ctrl+Alt+J belongs to nobody, Ctrl+S is mi_save's key, and Ctrl+R is already mi_change's
        // own.
        QTest::newRow("free") << "Ctrl+Alt+J" << true;
        QTest::newRow("taken by another command") << "Ctrl+S" << false;
        QTest::newRow("taken by the command itself") << "Ctrl+R" << false;
    }
    void furtherKeyOnlyWhenFree()
    {
        QFETCH(QString, key);
        QFETCH(bool, added);
        QObject owner;
        // The table is built on a throwaway owner, apart from any window, with just these two
        // commands.
        ActionTable table(&owner);
        table.add({{"mi_save", "Mentés", "Ctrl+S", "", 2, false, ""}, {"mi_change", "Csere", "Ctrl+R", "", 2, false, ""}});
        QCOMPARE(table.addKeyIfFree(QStringLiteral("mi_change"), QKeySequence(key)), added);
        // A key that was added gives mi_change two shortcuts; a refused key leaves it with its
        // one, and mi_save never gains the key.
        QCOMPARE(table.act("mi_change")->shortcuts().size(), added ? 2 : 1);
        QCOMPARE(table.act("mi_save")->shortcuts().size(), 1);
    }

    void insertListOpensWithCtrlQAndCtrlK_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
        QTest::newRow("Ctrl+K") << int(Qt::Key_K);
    }
    void insertListOpensWithCtrlQAndCtrlK()
    {
        QFETCH(int, key);
        // With opening after '<' turned off, typing must leave the list closed, so only the Ctrl
        // key can open it.
        m_win->editing().setPopupAfterLt(false);
        DocEditor *ed = focusedDoc(QStringLiteral("<"));
        CompletionPopup *popup = m_win->editing().popupOf(ed);
        QVERIFY(popup);
        // The text becomes "<tit"; the list's first entry is the title pair whose opening tag
        // starts with those letters.
        QTest::keyClicks(ed, "tit");
        QVERIFY(!popup->isOpen());
        QTest::keyClick(ed, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(popup->isOpen());
        QCOMPARE(popup->shown().value(0), QStringLiteral("<Title></title>"));
        QTest::keyClick(ed, Qt::Key_Return);
        // Return inserts the pair and leaves the caret between its opening and closing tags.
        QCOMPARE(markedText(ed), QStringLiteral("<Title>|</title>"));
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TstShortcuts)
#include "tst_shortcuts.moc"
