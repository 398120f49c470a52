// Typing aids driven by real key and mouse events on the document editor.
#include "core/doceditor.h"
#include "core/docscintilla.h"
#include "app/doctabwidget.h"
#include "app/mainwindow.h"
#include "core/settings.h"
#include "editing/completionpopup.h"
#include "editing/editinghub.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"

#include <QAction>
#include <QListWidget>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Each test runs in a freshly started main window; init turns automatic expansion on with "." as
// the delimiter and the list after "<" off, so a test that needs other settings changes them
// before it creates its document.
class TstTyping : public MainWindowTest
{
    Q_OBJECT


    // A new HTML document holding the marked text (the caret at the end when unmarked).
    DocEditor *newDoc(const QString &marked = QString(), DocEol eol = DocEol::CrLf)
    {
        // UjBetolt is called with an empty path and the type letter 'h', and the new document
        // becomes the active one, which is how the next line finds it.
        m_win->documents().UjBetolt(QString(), QLatin1Char('h'));
        DocEditor *ed = m_win->documents().active();
        loadMarked(ed, marked, eol);
        // Blank indentation is forced so that expected results with leading spaces do not depend
        // on an earlier setting; expansionOnRequest turns tabs back on for one row.
        ed->setIndentationsUseTabs(false);
        return ed;
    }
    void setAutoReplace(bool on, const QString &delimiter = QStringLiteral("."))
    {
        // OBB and OBS keep the flag and the delimiter in the Settings singleton, which outlives
        // one test, so init sets them again before every test.
        Settings::instance().options().OBB(39, on);
        Settings::instance().options().OBS(40, delimiter);
    }

private slots:
    void init()
    {
        startWindow();
        setAutoReplace(true);
        // With the list off, a typed "<" goes in as plain text in the expansion tests; the popup
        // tests turn it back on.
        m_win->editing().setPopupAfterLt(false);
    }
    void cleanup()
    {
        stopWindow();
    }

    void automaticExpansion_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("undone");
        // "before" is loaded as marked text ("\n" the document's line break); the
        // results are the editor's bytes with the caret marked.
        QTest::newRow("delimiter and keyword") << "." << QByteArray("x ") << ".b" << "x <B>|</b>" << "x .b|";
        // An empty "undone" column skips the undo check, since nothing was expanded and there is
        // no expansion to take back.
        QTest::newRow("keyword without delimiter stays") << "." << QByteArray("x ") << "b" << "x b|" << "";
        // After "x.i" the one-letter keyword "i" expands at once to "<I>|</i>", so the following
        // "m" lands between the tags and "img" never gets a chance.
        QTest::newRow("shortest keyword expands at once") << "." << QByteArray("") << "x.im"
                                                          << "x<I>m|</i>" << "";
        // The case of the tags comes from the keyword's entry, not from what was typed: ".td" and
        // ".TH" both give lower-case tags, while ".b" gives "<B>".
        QTest::newRow("case-insensitive") << "." << QByteArray("x") << ".td" << "x<td>|</td>" << "x.td|";
        QTest::newRow("upper case typed") << "." << QByteArray("x") << ".TH" << "x<th>|</th>" << "x.TH|";
        QTest::newRow("after accented text") << "." << QByteArray("árvíz ") << ".u" << "árvíz <U>|</u>" << "árvíz .u|";
        QTest::newRow("delimiter at line start") << "." << QByteArray("") << ".b" << "<B>|</b>" << ".b|";
        // "x\n" is loaded with CrLf line ends, so the document holds "x\r\n"; a keyword at the
        // start of a line with no delimiter before it stays as typed.
        QTest::newRow("keyword at line start without delimiter") << "." << QByteArray("x\n") << "b" << "x\r\nb|" << "";
        // With an empty delimiter the bare word is the trigger, and undo gives back just the word.
        QTest::newRow("empty delimiter: any word") << "" << QByteArray("x ") << "td" << "x <td>|</td>" << "x td|";
        QTest::newRow("other delimiter") << "#" << QByteArray("x") << "#b" << "x<B>|</b>" << "x#b|";
        // The expansion's extra lines use the document's CRLF line ends and do not copy the four
        // leading blanks of the current line.
        QTest::newRow("multi-line expansion is not indented")
            << "." << QByteArray("    x") << ".pre" << "    x<PRE>\r\n|\r\n</pre>" << "    x.pre|";
    }
    void automaticExpansion()
    {
        QFETCH(QString, delimiter);
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(QString, undone);
        setAutoReplace(true, delimiter);
        DocEditor *ed = newDoc(QString::fromUtf8(before));
        QTest::keyClicks(ed, typed);
        QCOMPARE(markedText(ed), result);
        // One undo must bring back the typed text together with its delimiter, so the expansion
        // has to be a single undo step.
        if (!undone.isEmpty()) {
            ed->undo();
            QCOMPARE(markedText(ed), undone);
        }
    }

    void expansionTakesTheDocumentsLineEnds()
    {
        // Each pass opens another document, so the Lf and Cr cases never share an editor.
        for (DocEol eol : {DocEol::Lf, DocEol::Cr}) {
            DocEditor *ed = newDoc("x", eol);
            QTest::keyClicks(ed, ".pre");
            const QString br = eol == DocEol::Lf ? "\n" : "\r";
            QCOMPARE(markedText(ed), "x<PRE>" + br + "|" + br + "</pre>");
        }
    }

    void plainTextDocumentsHaveNoTypingAids()
    {
        // The list is switched on here so that its staying closed shows that a plain-text document
        // ignores "<".
        m_win->editing().setPopupAfterLt(true);
        // The type letter 't' makes a document without typing aids, unlike the 'h' used by newDoc.
        m_win->documents().UjBetolt(QString(), QLatin1Char('t'));
        DocEditor *ed = m_win->documents().active();
        QTest::keyClicks(ed, "x.b<");
        QCOMPARE(markedText(ed), QStringLiteral("x.b<|"));
        QVERIFY(!m_win->editing().popupOf(ed)->isOpen());
    }

    void noExpansionWhenOff()
    {
        // Only the flag changes; the delimiter stays ".", so ".b" would expand if the flag were
        // ignored.
        setAutoReplace(false);
        DocEditor *ed = newDoc("x");
        QTest::keyClicks(ed, ".b");
        QCOMPARE(markedText(ed), QStringLiteral("x.b|"));
    }

    void expansionOnRequest_data()
    {
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // The lines after the first take the current line's indentation, here four blanks.
        QTest::newRow("indented with blanks") << false << QByteArray("    ") << "ul"
                                              << "    <ul>\r\n    <li>|</li>\r\n    </ul>";
        // With tabs on and a tab width of 4, the six leading blanks are rebuilt on the following
        // lines as one tab plus two blanks (6 = 4 + 2).
        QTest::newRow("indented with tabs") << true << QByteArray("      ") << "ul"
                                            << "      <ul>\r\n\t  <li>|</li>\r\n\t  </ul>";
        QTest::newRow("keyword after a bracket") << false << QByteArray("(") << "td" << "(<td>|</td>";
        // This result has no caret mark; the test body adds it where the expansion leaves the
        // caret.
        QTest::newRow("keyword with punctuation") << false << QByteArray("a ") << "!-" << "a <!--  -->";
        // The result equals the typed text, so the test body skips the undo check for this row.
        QTest::newRow("unknown keyword stays") << false << QByteArray("a ") << "qq" << "a qq|";
    }
    void expansionOnRequest()
    {
        QFETCH(bool, tabs);
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        // Expansion while typing is off, so only the Ctrl+W press can expand the word before the
        // caret.
        setAutoReplace(false);
        DocEditor *ed = newDoc(QString::fromUtf8(before));
        ed->setIndentationsUseTabs(tabs);
        // The tab width fixes the tab arithmetic of the "indented with tabs" row.
        ed->setTabWidth(4);
        QTest::keyClicks(ed, typed);
        // The text before Ctrl+W is kept so that undo can be checked against it.
        const QString typedText = markedText(ed);
        QTest::keyClick(ed, Qt::Key_W, Qt::ControlModifier);
        QString expected = result;
        if (!expected.contains('|')) {
            // "<!-- | -->": the caret stands at the mark, which is not inserted
            expected.insert(expected.indexOf("-->") - 1, '|');
        }
        QCOMPARE(markedText(ed), expected);
        // Undo is only checked when Ctrl+W changed something; otherwise there would be nothing to
        // undo.
        if (expected != typedText) {
            ed->undo();
            QCOMPARE(markedText(ed), typedText);
        }
    }

    void popup_data()
    {
        QTest::addColumn<bool>("ctrlQ");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("firstShown");
        QTest::addColumn<QString>("result");
        // Where the caret ends up depends on the entry: after "<Head></head>" it follows the
        // closing tag, in "<U></u>" it sits between the tags, and after "<Hr>" it follows the
        // single tag.
        QTest::newRow("first entry: caret after it") << false << QByteArray("x ") << "<" << "<Head></head>"
                                                     << "x <Head></head>|";
        QTest::newRow("<U></u>: caret between the tags") << false << QByteArray("x ") << "<u" << "<U></u>"
                                                         << "x <U>|</u>";
        QTest::newRow("<Hr>: caret after it") << false << QByteArray("x ") << "<hr" << "<Hr>" << "x <Hr>|";
        // On request the list also completes an attribute word inside a tag: "colsp" is replaced
        // by "ColSpan".
        QTest::newRow("Ctrl+Q on a word") << true << QByteArray("<td ") << "colsp" << "ColSpan" << "<td ColSpan|";
        QTest::newRow("Ctrl+Q after <") << true << QByteArray("<") << "tit" << "<Title></title>"
                                        << "<Title>|</title>";
        // "b" is a keyword, but while the list is open it is not expanded; Return then takes the
        // list's first entry, "<Body></body>".
        QTest::newRow("no expansion while the list is open") << false << QByteArray("x ") << "<b" << "<Body></body>"
                                                             << "x <Body>|</body>";
    }
    void popup()
    {
        QFETCH(bool, ctrlQ);
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QString, firstShown);
        QFETCH(QString, result);
        // Without a delimiter "b" is a keyword by itself: the open list keeps it from expanding.
        setAutoReplace(QByteArray(QTest::currentDataTag()).startsWith("no expansion"), QString());
        m_win->editing().setPopupAfterLt(!ctrlQ);
        DocEditor *ed = newDoc(QString::fromUtf8(before));
        CompletionPopup *popup = m_win->editing().popupOf(ed);
        QVERIFY(popup);
        if (ctrlQ) {
            QTest::keyClicks(ed, typed);
            QVERIFY(!popup->isOpen());
            QTest::keyClick(ed, Qt::Key_Q, Qt::ControlModifier);
        } else {
            QTest::keyClicks(ed, typed);
        }
        QVERIFY(popup->isOpen());
        QCOMPARE(popup->shown().value(0), firstShown);
        QTest::keyClick(ed, Qt::Key_Return);
        QVERIFY(!popup->isOpen());
        QCOMPARE(markedText(ed), result);
        ed->undo();
        // Undo must give back exactly the text before the list was used; the caret mark is removed
        // because its place after undo is not part of the check.
        QCOMPARE(markedText(ed).remove('|'), QString::fromUtf8(before) + typed);
    }

    void popupNarrowsAndShowsFiveLines()
    {
        setAutoReplace(false);
        m_win->editing().setPopupAfterLt(true);
        DocEditor *ed = newDoc();
        CompletionPopup *popup = m_win->editing().popupOf(ed);
        QTest::keyClicks(ed, "<");
        // A bare "<" shows the whole tag list, which holds more than 40 entries.
        QVERIFY(popup->shown().size() > 40);
        const int row = popup->list()->sizeHintForRow(0);
        // The list is exactly five rows high plus its frame at the top and bottom: with 16-pixel
        // rows and a 1-pixel frame that is 82 pixels.
        QCOMPARE(popup->list()->height(), 5 * row + 2 * popup->list()->frameWidth());
        QTest::keyClicks(ed, "/b");
        // "/b" narrows the list to the closing tags that start with "</b", in the list's own
        // order, not alphabetical order.
        QCOMPARE(popup->shown(), (QStringList{"</body>", "</blink>", "</b>"}));
        // A blank is typed as it is, never accepting an entry; no entry
        // matches any more, so the list closes.
        QTest::keyClick(ed, Qt::Key_Down);
        // Down has moved the highlight, yet Space still inserts a blank and does not take the
        // highlighted entry.
        QTest::keyClick(ed, Qt::Key_Space);
        QCOMPARE(markedText(ed), QStringLiteral("</b |"));
        QVERIFY(!popup->isOpen());
        // Escape closes without inserting.
        QTest::keyClicks(ed, "<");
        QVERIFY(popup->isOpen());
        // Escape is handled by the list, so no key text reaches the document.
        QTest::keyClick(ed, Qt::Key_Escape);
        QVERIFY(!popup->isOpen());
        QCOMPARE(markedText(ed), QStringLiteral("</b <|"));
    }

    // Typed key by key, markup stays exactly as typed with every typing aid
    // on: the list after "<", and automatic expansion with and without a
    // delimiter (where "a", "b" and "img" are keywords).
    void typedMarkupStays_data()
    {
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("typed");
        const QStringList typed = {
            QStringLiteral("<p><a href=\"x.html\">szöveg</a></p>"),
            QStringLiteral("<img src=\"a.png\">"),
            QStringLiteral("<b>x</b>"),
            QStringLiteral("<br>"),
            QStringLiteral("<div class=\"a b\">"),
            QStringLiteral("szöveg</p>"),
            QStringLiteral("<a (x) [y] .z>"),
            QStringLiteral("<Head> </head>"),
        };
        // The "delimiter:" prefix keeps the row names unique, because the same texts can appear in
        // the second list.
        for (const QString &t : typed)
            QTest::newRow(qPrintable("delimiter: " + t)) << QStringLiteral(".") << t;
        // Without a delimiter every word of its own that is a keyword expands
        // (that is what the setting is for), but never a tag's name typed
        // after "<" or "</": "b", "a", "img", "head", "td", "ul" are keywords.
        const QStringList tagNames = {
            QStringLiteral("<b>x</b>"),
            QStringLiteral("<img src=\"x.png\">"),
            QStringLiteral("<a href=\"x.html\">y</a>"),
            QStringLiteral("<Head> </head>"),
            QStringLiteral("<td>x</td>"),
            QStringLiteral("<ul><li>x</li></ul>"),
        };
        // An empty QString is an empty delimiter, the setting in which any keyword typed on its
        // own would expand.
        for (const QString &t : tagNames)
            QTest::newRow(qPrintable("no delimiter: " + t)) << QString() << t;
    }
    void typedMarkupStays()
    {
        QFETCH(QString, delimiter);
        QFETCH(QString, typed);
        setAutoReplace(true, delimiter);
        // The list is on as well, so every "<" opens it and every following character has to pass
        // through it.
        m_win->editing().setPopupAfterLt(true);
        DocEditor *ed = newDoc();
        CompletionPopup *popup = m_win->editing().popupOf(ed);
        for (const QChar c : typed) {
            // ASCII characters go through keyClicks, which maps them to ordinary keys.
            if (c.unicode() < 128) {
                QTest::keyClicks(ed, QString(c));
            } else {
                // A letter beyond ASCII arrives with its text, as from a Hungarian keyboard.
                QTest::sendKeyEvent(QTest::Press, ed, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, ed, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            // A ">" ends the tag: the list is never left open after it.
            if (c == QLatin1Char('>'))
                QVERIFY(!popup->isOpen());
        }
        // The whole text with the caret at its end shows that nothing was expanded, completed or
        // dropped.
        QCOMPARE(markedText(ed), typed + QLatin1Char('|'));
    }

    // While the list is open it follows the typing: a "<" opens it again for
    // the new tag, text no entry begins with closes it.
    void popupFollowsTyping()
    {
        setAutoReplace(false);
        m_win->editing().setPopupAfterLt(true);
        DocEditor *ed = newDoc();
        CompletionPopup *popup = m_win->editing().popupOf(ed);
        QTest::keyClicks(ed, "<a");
        QVERIFY(popup->isOpen());
        // The first entry for "<a" is the anchor with an empty Href.
        QCOMPARE(popup->shown().value(0), QStringLiteral("<A Href=\"\"></a>"));
        QTest::keyClicks(ed, "<");
        QVERIFY(popup->isOpen());
        // The second "<" starts the list again from the full set for the new tag.
        QVERIFY(popup->shown().size() > 40);
        QTest::keyClicks(ed, "qq");
        QVERIFY(!popup->isOpen());
        // Closing the list inserts nothing, so the document keeps exactly what was typed.
        QCOMPARE(markedText(ed), QStringLiteral("<a<qq|"));
    }

    void ctrlHotKeySelectsTextBetweenTags_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Both rows carry Control, Shift and the keypad flag; one sends the Clear key and the
        // other the digit 5.
        QTest::newRow("clear key") << int(Qt::Key_Clear) << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
        QTest::newRow("keypad 5 with Shift") << int(Qt::Key_5) << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    }
    void ctrlHotKeySelectsTextBetweenTags()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        DocEditor *ed = newDoc("x <b>szö|veg</b> y");
        int postEdits = 0;
        // The lambda captures the local counter by reference, which is why the hook is cleared
        // again before the test returns.
        m_win->editing().postEditHook = [&] { ++postEdits; };
        QTest::keyClick(ed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Braces mark the selection: the text between "<b>" and "</b>" is selected, and no
        // post-edit runs, so the counter stays 0.
        QCOMPARE(markedText(ed), QStringLiteral("x <b>{szöveg}</b> y"));
        QCOMPARE(postEdits, 0);
        // Inside a tag the tag's name is selected and post-edited.
        QVERIFY(placeMarks(ed, "x <|b>szöveg</b> y"));
        QTest::keyClick(ed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(markedText(ed), QStringLiteral("x <{b}>szöveg</b> y"));
        // Selecting a tag's name runs the post-edit hook once.
        QCOMPARE(postEdits, 1);
        m_win->editing().postEditHook = nullptr;
    }

    void hotKeySelectsWordAndPostEdits()
    {
        DocEditor *ed = newDoc("<fo|nt face=\"Arial\">");
        int postEdits = 0;
        m_win->editing().postEditHook = [&] { ++postEdits; };
        // The default choice needs Shift.
        QTest::keyClick(ed, Qt::Key_Clear, Qt::KeypadModifier);
        QCOMPARE(postEdits, 0);
        QTest::keyClick(ed, Qt::Key_Clear, Qt::ShiftModifier | Qt::KeypadModifier);
        QCOMPARE(markedText(ed), QStringLiteral("<{font} face=\"Arial\">"));
        QCOMPARE(postEdits, 1);
        // With the Numeric5 choice the same key works without Shift.
        m_win->editing().setHotKeyChoice(HotKeyChoice::Numeric5);
        QVERIFY(placeMarks(ed, "<font face=\"Ar|ial\">"));
        QTest::keyClick(ed, Qt::Key_Clear, Qt::KeypadModifier);
        // Inside an attribute value the word rule selects Arial without its quotes, and the hook
        // runs a second time.
        QCOMPARE(markedText(ed), QStringLiteral("<font face=\"{Arial}\">"));
        QCOMPARE(postEdits, 2);
        m_win->editing().postEditHook = nullptr;
    }

    void doubleClickSelectsByTheWordRule()
    {
        DocEditor *ed = newDoc("<body bgcolor=\"#FFFFFF\">");
        int postEdits = 0;
        m_win->editing().postEditHook = [&] { ++postEdits; };
        // The position is 10 bytes from the start, inside "bgcolor".
        const long pos = QByteArray("<body bgco").size();
        // The x and y values are moved a few pixels into the character at that position, so that
        // the click lands inside it rather than on its edge.
        const QPoint pt(int(ed->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos)) + 1,
                        int(ed->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 3);
        QTest::mouseDClick(ed->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
        // The word rule stops at "=", so only "bgcolor" is selected, and the hook runs once.
        QCOMPARE(markedText(ed), QStringLiteral("<body {bgcolor}=\"#FFFFFF\">"));
        QCOMPARE(postEdits, 1);
        m_win->editing().postEditHook = nullptr;
    }

    void ctrlTabCyclesTabs()
    {
        newDoc("a");
        newDoc("b");
        DocEditor *last = newDoc("c");
        // Three documents take tabs 0 to 2, and the last one opened is the current tab.
        QCOMPARE(m_win->tabs()->currentIndex(), 2);
        QTest::keyClick(last, Qt::Key_Tab, Qt::ControlModifier);
        // Ctrl+Tab wraps around from the last tab to the first.
        QCOMPARE(m_win->tabs()->currentIndex(), 0);
        QTest::keyClick(m_win->documents().active(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_win->tabs()->currentIndex(), 1);
        // The second tab holds the document loaded with "b".
        QCOMPARE(m_win->documents().active()->bytes(), QByteArray("b"));
        // Shift+Tab is swallowed: no tab character, the document keeps the focus.
        QTest::keyClick(m_win->documents().active(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(m_win->documents().active()->bytes(), QByteArray("b"));
    }

    void lastEditedPlace()
    {
        // BoxAnswerer records each message box request in requests, so the test can count them and
        // read their text.
        BoxAnswerer boxes;
        QAction *a = m_win->act("mi_lstedt");
        DocEditor *first = newDoc("árvíz\n");
        // Nothing has been edited yet, so there is no place to go back to.
        QVERIFY(!a->isEnabled());
        QTest::keyClicks(first, "xy");
        QVERIFY(a->isEnabled());
        // The stored path is the document's identity.
        QCOMPARE(m_win->editing().lastEditedPath(), first->identity());
        newDoc("other");
        QVERIFY(a->isEnabled());
        a->trigger();
        QCOMPARE(m_win->documents().active(), first);
        // The place is the caret's character index when the text changed.
        QCOMPARE(first->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), long(QByteArray("árvíz\r\nx").size()));
        QVERIFY(boxes.requests.isEmpty());
        // The document closed: the command says so and turns off.
        first->setDocModified(false);
        QVERIFY(m_win->documents().closeActive());
        // The action is enabled by hand so that it can be triggered for a document that is no
        // longer open.
        a->setEnabled(true);
        a->trigger();
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.contains(QString::fromUtf8("Nincs betöltve a következő állomány:")));
        // After the message the command turns itself off.
        QVERIFY(!a->isEnabled());
    }
};

// QTEST_MAIN creates a full application object, which the widget-based tests need.
QTEST_MAIN(TstTyping)
#include "tst_typing.moc"
