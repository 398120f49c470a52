// Pages that are one long line (minified or generated pages): they open with
// the caret and the view at the start, get the editor settings of large
// documents, show the right caret column at the end of the line, and typing
// there is highlighted as a styling of the whole text would highlight it,
// with the restyling starting near the caret rather than at the line start.
#include "core/doceditor.h"
#include "core/highlight/kalamolexer.h"
#include "core/highlight/scanner.h"
#include "core/highlightconfig.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;
using Sci = QsciScintillaBase;

namespace {

// One line of HTML of at least `bytes` bytes; `middle` goes into its middle.
QByteArray oneLinePage(int bytes, const QByteArray &middle = QByteArray())
{
    QByteArray page = "<html><head><style>p{color:red}</style></head><body>";
    for (int n = 0; page.size() < bytes; ++n) {
        if (!middle.isEmpty() && page.size() >= bytes / 2 && page.size() < bytes / 2 + 200)
            page += middle;
        page += "<p class=\"k" + QByteArray::number(n) + "\">árvíztűrő szöveg &amp; <b>tükör</b></p>"
                "<script>var a" + QByteArray::number(n) + "=1;</script><!-- m -->";
    }
    return page + "</body></html>";
}

// Types `text` into the editor as key presses with the characters as their text.
void type(QWidget *ed, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
        QApplication::sendEvent(ed, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(ed, &release);
    }
}

// Ctrl+End as the window system delivers it.
void toEnd(QWidget *ed)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(ed, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(ed, &release);
}

} // namespace

class TstLongLine : public MainWindowTest
{
    Q_OBJECT

    DocEditor *open(const QByteArray &bytes, const QString &name = QStringLiteral("egysor.html"))
    {
        const QString path = m_dir->file(QStringLiteral("Projects/") + name);
        writeFile(path, bytes);
        docs().UjBetolt(path, ' ');
        DocEditor *ed = active();
        if (ed && !QTest::qWaitFor([ed] { return ed->isVisible(); }))
            return nullptr;
        return ed;
    }

    QString columnShown() const { return m_win->statusPanel(0)->text().section(QLatin1Char(':'), 0, 0); }

    static long scintillaColumn(DocEditor *ed)
    {
        return ed->SendScintilla(Sci::SCI_GETCOLUMN, static_cast<unsigned long>(ed->SendScintilla(Sci::SCI_GETCURRENTPOS))) + 1;
    }

private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void opensAtTheStartWithTheLargeDocumentSettings()
    {
        DocEditor *ed = open(oneLinePage(int(LongLineBytes) + 1000));
        QVERIFY(ed);
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETLINECOUNT), 1L);
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETCURRENTPOS), 0L);
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETANCHOR), 0L);
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETFIRSTVISIBLELINE), 0L);
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETXOFFSET), 0L);
        QVERIFY(isTunedAsLarge(ed));
        QVERIFY(ed->SendScintilla(Sci::SCI_GETPOSITIONCACHE) > 1024);
        QCOMPARE(columnShown(), QStringLiteral("1"));

        // A page of short lines keeps the editor's usual settings.
        QByteArray lines;
        while (lines.size() < LongLineBytes + 1000)
            lines += "<p>árvíztűrő szöveg</p>\r\n";
        DocEditor *other = open(lines, QStringLiteral("sorok.html"));
        QVERIFY(other != ed);
        QVERIFY(!isTunedAsLarge(other));
        QCOMPARE(other->SendScintilla(Sci::SCI_GETPOSITIONCACHE), 1024L);
    }

    // The status bar's column is the editor's own column of the caret, at the
    // end of the line, after typing, moving and changes before the caret.
    void columnAtTheEndOfTheLine_data()
    {
        QTest::addColumn<QByteArray>("middle");
        QTest::newRow("characters of one to three bytes") << QByteArray("<i>ő€a</i>");
        QTest::newRow("a tab in the line") << QByteArray("<i>a\tb</i>");
    }
    void columnAtTheEndOfTheLine()
    {
        QFETCH(QByteArray, middle);
        DocEditor *ed = open(oneLinePage(int(LongLineBytes) + 1000, middle));
        QVERIFY(ed);
        ed->setFocus();
        toEnd(ed);
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETCURRENTPOS), ed->SendScintilla(Sci::SCI_GETLENGTH));
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETANCHOR), ed->SendScintilla(Sci::SCI_GETLENGTH));
        QTRY_COMPARE(columnShown(), QString::number(scintillaColumn(ed)));
        type(ed, QStringLiteral("ab ő"));
        QTRY_COMPARE(columnShown(), QString::number(scintillaColumn(ed)));
        QTest::keyClick(ed, Qt::Key_Left);
        QTest::keyClick(ed, Qt::Key_Left);
        QTRY_COMPARE(columnShown(), QString::number(scintillaColumn(ed)));
        QTest::keyClick(ed, Qt::Key_Backspace);
        QTRY_COMPARE(columnShown(), QString::number(scintillaColumn(ed)));
        // Text put in before the caret moves the caret's column.
        const long before = scintillaColumn(ed);
        ed->SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "\t<b>ű</b>");
        QVERIFY(scintillaColumn(ed) > before);
        QTest::keyClick(ed, Qt::Key_Right);
        QTRY_COMPARE(columnShown(), QString::number(scintillaColumn(ed)));
        QTest::keyClick(ed, Qt::Key_Home);
        QVERIFY(ed->SendScintilla(Sci::SCI_GETCURRENTPOS) < 16);
        QTRY_COMPARE(columnShown(), QString::number(scintillaColumn(ed)));
    }

    // What is typed at the end of the line is highlighted as a styling of
    // the whole text highlights it; the restyling started near the end.
    void typingAtTheEndIsHighlighted_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a tag") << QStringLiteral("<b class=\"x\">ő</b>");
        QTest::newRow("a reference") << QStringLiteral(" a &amp; b");
        QTest::newRow("a comment left open") << QStringLiteral("<!-- nyitott <b>");
        QTest::newRow("a script") << QStringLiteral("<script>var b = 'c';</script>");
    }
    void typingAtTheEndIsHighlighted()
    {
        QFETCH(QString, typed);
        DocEditor *ed = open(oneLinePage(int(LongLineBytes) + 1000));
        QVERIFY(ed);
        auto *lexer = qobject_cast<KalamoLexer *>(ed->lexer());
        QVERIFY(lexer);
        ed->setFocus();
        toEnd(ed);
        ed->viewport()->repaint();
        const long before = ed->SendScintilla(Sci::SCI_GETLENGTH);
        type(ed, typed);
        ed->viewport()->repaint();
        const QByteArray text = ed->bytes();
        // (Typing aids may add to what is typed, a closing tag for one.)
        QVERIFY(text.size() >= before + typed.toUtf8().size());
        QCOMPARE(ed->SendScintilla(Sci::SCI_GETENDSTYLED), long(text.size()));
        QVERIFY(lexer->lastStyledStart() > text.size() - 2 * 4096);

        QByteArray expected(text.size(), 0);
        highlight::lexText(lexer->mode(), text.constData(), int(text.size()), 0,
                           reinterpret_cast<unsigned char *>(expected.data()));
        QByteArray shown(text.size(), 0);
        for (int i = 0; i < text.size(); ++i)
            shown[i] = char(ed->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
        QCOMPARE(shown.right(4096), expected.right(4096));
        QVERIFY(shown == expected);
    }
};

QTEST_MAIN(TstLongLine)
#include "tst_longline.moc"
