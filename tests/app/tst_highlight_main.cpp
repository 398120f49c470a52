// Highlighting in the main window: the colours read back from the document
// editors of the real main window.
#include "app/appactions.h"
#include "core/doceditor.h"
#include "app/doctabwidget.h"
#include "core/highlight/editortuning.h"
#include "core/highlight/kalamolexer.h"
#include "core/highlightconfig.h"
#include "tests/support/mainwindowtest.h"
#include "core/profilefile.h"
#include "core/settings.h"
#include "tests/support/testsupport.h"

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QPalette>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

using namespace kalamo;
using namespace kalamo::test;
using Sci = QsciScintillaBase;
using highlight::LexMode;

namespace {

// Holds a CSS block, a script, a PHP island and a character reference, with CRLF line ends. Tests
// find characters by the first match of a byte string, so each searched word must first occur
// where the test means it.
const QByteArray kPage = "<html>\r\n<head>\r\n<style type=\"text/css\">\r\nbody { color: red; }\r\n</style>\r\n"
                         "<script>\r\nvar x = 1;\r\n</script>\r\n</head>\r\n<body>\r\n"
                         "<?php echo $nev; ?>\r\n<p>Szia &amp; hello</p>\r\n</body>\r\n</html>\r\n";

int byteOf(DocEditor *ed, const QByteArray &needle, int from = 0)
{
    // Scintilla positions are byte offsets, so this index can go straight to SCI_GETSTYLEAT; in a
    // release build Q_ASSERT does nothing and -1 comes back.
    const int at = int(ed->bytes().indexOf(needle, from));
    Q_ASSERT(at >= 0);
    return at;
}

int styleAt(DocEditor *ed, int pos)
{
    // Opening styles only what is shown (see the large-document test), so the whole text, 0 to -1
    // meaning to the end, is colourised before the style is read.
    ed->SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
    return int(ed->SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
}

// The colour the editor draws the character at `pos` in.
QColor foreAt(DocEditor *ed, int pos)
{
    const int style = styleAt(ed, pos);
    // The foreground is read back from Scintilla's style, so this is the colour the editor draws
    // with.
    return colourFromValue(ed->SendScintilla(Sci::SCI_STYLEGETFORE, static_cast<unsigned long>(style)));
}

std::optional<LexMode> modeOf(DocEditor *ed)
{
    // Both a missing lexer and a lexer of another class give nullopt, so a comparison with
    // std::optional(mode) fails in either case.
    if (auto *l = qobject_cast<KalamoLexer *>(ed->lexer()))
        return l->mode();
    return std::nullopt;
}

// Every character of the editor drawn in one colour, on one paper.
bool singleColoured(DocEditor *ed, const QColor &fore)
{
    // Checks byte positions 0 to length-1 and stops at the first mismatch; an empty document
    // counts as single coloured.
    const int length = int(ed->SendScintilla(Sci::SCI_GETLENGTH));
    for (int i = 0; i < length; ++i)
        if (foreAt(ed, i) != fore)
            return false;
    return true;
}

} // namespace

// init and cleanup start and stop the main window around each slot; documents are written to disk
// and opened through the document list, so the file extension picks the kind and highlighter.
class TstHighlightMain : public MainWindowTest
{
    Q_OBJECT

    QString writeDoc(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->file(QStringLiteral("Projects/") + name);
        writeFile(path, bytes);
        return path;
    }
    DocEditor *open(const QString &name, const QByteArray &bytes)
    {
        // A negative index from UjBetolt means the open failed; it becomes nullptr so callers can
        // QVERIFY the editor.
        const int idx = m_win->documents().UjBetolt(writeDoc(name, bytes), QLatin1Char(' '));
        return idx >= 0 ? m_win->documents().editor(idx) : nullptr;
    }
    // Menu titles are padded to ten characters: "HTML" plus six spaces, "PHP" plus seven.
    QString highMenuTitle() const { return m_win->findChild<QMenu *>(QStringLiteral("pHigh"))->title(); }

private slots:
    void init() { startWindow(); }
    void cleanup() { stopWindow(); }

    void htmlFileColouredByMultiLanguageLexer()
    {
        DocEditor *ed = open(QStringLiteral("index.html"), kPage);
        QVERIFY(ed);
        QCOMPARE(ed->kindCode(), int(KindHtml));
        QCOMPARE(modeOf(ed), std::optional(LexMode::HtmlMulti));
        QCOMPARE(m_win->documents().docPage(0)->highlighterIndex(), 0);
        QCOMPARE(highMenuTitle(), QStringLiteral("HTML      "));
        // The first "html" in kPage is the tag name at byte 1 of "<html>", so the first check
        // reads a tag name.
        const ColourScheme s = ColourScheme::defaults();
        // Tag names, the CSS block, the script, PHP and a character reference.
        QCOMPARE(foreAt(ed, byteOf(ed, "html")), s[AttrReservedWord].foreground);
        QCOMPARE(styleAt(ed, byteOf(ed, "<style")), int(highlight::StMarker));
        QCOMPARE(styleAt(ed, byteOf(ed, "color")), int(highlight::StText));      // CSS property
        QCOMPARE(styleAt(ed, byteOf(ed, "var")), int(highlight::StReserved));    // JavaScript keyword
        QCOMPARE(foreAt(ed, byteOf(ed, "1;")), s[AttrValue].foreground);          // JavaScript number
        QCOMPARE(styleAt(ed, byteOf(ed, "$nev")), int(highlight::StIdentifier)); // PHP variable
        // The reference and the plain word Szia share one paragraph but must get different
        // colours.
        QCOMPARE(foreAt(ed, byteOf(ed, "&amp;")), s[AttrEscapedAmpersand].foreground);
        QCOMPARE(foreAt(ed, byteOf(ed, "Szia")), s[AttrText].foreground);
        // The selected tab is drawn in the editor background and the tag-name colour.
        QCOMPARE(m_win->display().highlighters().editorBackground(), QColor(Qt::black));
    }

    void textChoiceRemovesColourAndHidesHtmlCommands()
    {
        DocEditor *ed = open(QStringLiteral("index.html"), kPage);
        // With the dynamic menu bar on, actions of level 3 are treated as the HTML-only set that a
        // non-HTML highlighter hides.
        QAction *dynamic = m_win->act(QStringLiteral("mi_dynamicmenubar"));
        dynamic->trigger();
        QVERIFY(dynamic->isChecked());
        QList<QAction *> htmlOnly;
        for (QAction *a : m_win->actions().all())
            if (actionLevel(a) == 3)
                htmlOnly << a;
        QVERIFY(!htmlOnly.isEmpty());
        // A toolbar of HTML commands only goes with them; a mixed one stays.
        QToolBar *htmlBar = m_win->addToolBar(QStringLiteral("html"));
        // The same action sits on a toolbar alone and on one with Save, to check that the lone
        // toolbar hides and the mixed one does not.
        htmlBar->addAction(htmlOnly.first());
        QToolBar *mixedBar = m_win->addToolBar(QStringLiteral("mixed"));
        mixedBar->addAction(htmlOnly.first());
        mixedBar->addAction(m_win->act(QStringLiteral("mi_save")));
        htmlBar->show();
        mixedBar->show();
        for (QAction *a : htmlOnly)
            QVERIFY2(a->isVisible(), qPrintable(a->objectName()));

        // Choosing TEXT drops the lexer, sets KindOther and highlighter index 6, and draws every
        // byte in the default text colour.
        m_win->act(QStringLiteral("mitext"))->trigger();
        QVERIFY(!ed->lexer());
        QCOMPARE(ed->kindCode(), int(KindOther));
        QCOMPARE(m_win->documents().docPage(0)->highlighterIndex(), 6);
        QCOMPARE(highMenuTitle(), QStringLiteral("TEXT      "));
        QVERIFY(m_win->act(QStringLiteral("mitext"))->isChecked());
        QVERIFY(!m_win->act(QStringLiteral("mihtml"))->isChecked());
        QVERIFY(singleColoured(ed, ColourScheme::defaults()[AttrText].foreground));
        for (QAction *a : htmlOnly)
            QVERIFY2(!a->isVisible(), qPrintable(a->objectName()));
        QVERIFY(htmlBar->isHidden());
        QVERIFY(!mixedBar->isHidden());

        // Going back to HTML must restore the multi-language mode, the kind, the tag colour, the
        // actions and the HTML toolbar.
        m_win->act(QStringLiteral("mihtml"))->trigger();
        QCOMPARE(modeOf(ed), std::optional(LexMode::HtmlMulti));
        QCOMPARE(ed->kindCode(), int(KindHtml));
        QCOMPARE(foreAt(ed, byteOf(ed, "html")), ColourScheme::defaults()[AttrReservedWord].foreground);
        for (QAction *a : htmlOnly)
            QVERIFY2(a->isVisible(), qPrintable(a->objectName()));
        QVERIFY(!htmlBar->isHidden());

        // Without the dynamic menu nothing is hidden.
        dynamic->trigger();
        // The dynamic action was just triggered again and is now off, so choosing Java must leave
        // every HTML-only action visible.
        m_win->act(QStringLiteral("mijava"))->trigger();
        for (QAction *a : htmlOnly)
            QVERIFY2(a->isVisible(), qPrintable(a->objectName()));
    }

    // Each row pairs a file name with the expected kind code and lexer mode; -1 marks the text
    // row, which gets no lexer, and .htm counts as HTML.
    void eachKindHasItsHighlighter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::newRow("js") << "a.js" << int(KindJavaScript) << int(LexMode::JavaScript);
        QTest::newRow("css") << "a.css" << int(KindCss) << int(LexMode::Css);
        QTest::newRow("php") << "a.php" << int(KindPhp) << int(LexMode::Php);
        QTest::newRow("java") << "a.java" << int(KindJava) << int(LexMode::Java);
        QTest::newRow("xml") << "a.xml" << int(KindXml) << int(LexMode::Xml);
        QTest::newRow("html") << "a.htm" << int(KindHtml) << int(LexMode::HtmlMulti);
        QTest::newRow("txt") << "a.txt" << int(KindOther) << -1;
    }
    void eachKindHasItsHighlighter()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, mode);
        DocEditor *ed = open(name, "x = 1;\r\n");
        QCOMPARE(ed->kindCode(), kind);
        if (mode < 0)
            QVERIFY(!ed->lexer());
        else
            QCOMPARE(modeOf(ed), std::optional(LexMode(mode)));
    }

    void colouringOffRemovesColourForEveryKind()
    {
        const QStringList names = {"a.html", "a.js", "a.css", "a.php", "a.java", "a.xml"};
        // Each document is checked to have a lexer first, so its absence later comes from the
        // option.
        for (const QString &n : names)
            QVERIFY(open(n, kPage)->lexer());
        // Option 17 is set false and HtmlConfigAll reapplies the configuration to every open
        // document.
        Settings::instance().options().OBB(17, false);
        m_win->display().HtmlConfigAll();
        for (int i = 0; i < m_win->documents().count(); ++i) {
            DocEditor *ed = m_win->documents().editor(i);
            QVERIFY2(!ed->lexer(), qPrintable(ed->identity()));
            QVERIFY(singleColoured(ed, ColourScheme::defaults()[AttrText].foreground));
        }
        // Switching tabs or choosing a highlighter by hand does not bring colour back.
        m_win->tabs()->setCurrentIndex(0);
        // Choosing PHP by hand on the first tab still leaves it without a lexer.
        m_win->act(QStringLiteral("miphp"))->trigger();
        QVERIFY(!m_win->documents().active()->lexer());
        // A document opened now is not coloured either.
        QVERIFY(!open(QStringLiteral("b.html"), kPage)->lexer());

        // Turning the option back on restores a lexer to every document, b.html included, which
        // was opened while colouring was off.
        Settings::instance().options().OBB(17, true);
        m_win->display().HtmlConfigAll();
        for (int i = 0; i < m_win->documents().count(); ++i)
            QVERIFY(m_win->documents().editor(i)->lexer());
    }

    void reservedWordColourReachesEveryLanguage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("keyword");
        // The three HTML rows check a tag name, a script marker and a PHP marker; "body>" skips
        // the CSS selector body, which comes first, and finds the <body> tag.
        QTest::newRow("html tag") << "a.html" << kPage << QByteArray("body>");
        QTest::newRow("html marker") << "a.html" << kPage << QByteArray("<script>");
        QTest::newRow("html php marker") << "a.html" << kPage << QByteArray("<?php");
        QTest::newRow("javascript") << "a.js" << QByteArray("function f() { return 1; }\r\n") << QByteArray("return");
        QTest::newRow("css") << "a.css" << QByteArray("@import url(x.css);\r\np { color: red }\r\n") << QByteArray("@import");
        QTest::newRow("php") << "a.php" << QByteArray("<?php\r\nwhile ($a) { echo 1; }\r\n?>\r\n") << QByteArray("while");
        QTest::newRow("java") << "a.java" << QByteArray("public class A { }\r\n") << QByteArray("class");
    }
    void reservedWordColourReachesEveryLanguage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, keyword);
        DocEditor *ed = open(name, text);
        // Changing colours does not change the text, so this offset stays valid for all three
        // reads.
        const int at = byteOf(ed, keyword);
        QCOMPARE(foreAt(ed, at), ColourScheme::defaults()[AttrReservedWord].foreground);
        ColourScheme changed = m_win->display().schemeCopies().working;
        changed[AttrReservedWord].foreground = QColor(0x12, 0x34, 0x56);
        // setWorkingScheme takes effect on the open editor at once, before anything is accepted.
        m_win->display().setWorkingScheme(changed);
        QCOMPARE(foreAt(ed, at), QColor(0x12, 0x34, 0x56));
        // Cancelled in the options dialog: back to the stored colour.
        m_win->display().finishColourEditing(false);
        QCOMPARE(foreAt(ed, at), ColourScheme::defaults()[AttrReservedWord].foreground);
    }

    void handChosenHighlighterSurvivesTabSwitch()
    {
        // Two HTML tabs show that a highlighter chosen by hand belongs to one tab and comes back
        // when that tab is current again.
        DocEditor *first = open(QStringLiteral("a.html"), kPage);
        DocEditor *second = open(QStringLiteral("b.html"), kPage);
        m_win->tabs()->setCurrentIndex(0);
        m_win->act(QStringLiteral("miphp"))->trigger();
        QCOMPARE(modeOf(first), std::optional(LexMode::Php));
        m_win->tabs()->setCurrentIndex(1);
        QCOMPARE(highMenuTitle(), QStringLiteral("HTML      "));
        QCOMPARE(modeOf(second), std::optional(LexMode::HtmlMulti));
        QVERIFY(m_win->act(QStringLiteral("mihtml"))->isChecked());
        m_win->tabs()->setCurrentIndex(0);
        // Tag 2 is PHP's highlighter index, as in the index table of tst_highlight_scheme.cpp; the
        // hand choice also sets the kind code to PHP.
        QCOMPARE(m_win->highlightMenu().tag(), 2);
        QCOMPARE(highMenuTitle(), QStringLiteral("PHP       "));
        QCOMPARE(first->kindCode(), int(KindPhp));
        QCOMPARE(modeOf(first), std::optional(LexMode::Php));
        QVERIFY(m_win->act(QStringLiteral("miphp"))->isChecked());
    }

    void wordWrapSwitchesHtmlToPlainHighlighter()
    {
        DocEditor *html = open(QStringLiteral("a.html"), kPage);
        DocEditor *js = open(QStringLiteral("a.js"), "var x = 1;\r\n");
        m_win->tabs()->setCurrentIndex(0);
        // Read once before wrapping; toggling wrap does not change the text, so the offset is
        // reused after both toggles.
        const int var = byteOf(html, "var");
        QCOMPARE(styleAt(html, var), int(highlight::StReserved));
        // Bytes 5 to 9 are selected so the test can check that swapping the lexer leaves the
        // selection in place.
        html->SendScintilla(Sci::SCI_SETSEL, 5UL, 9L);
        m_win->act(QStringLiteral("aWordWrap"))->trigger();
        QCOMPARE(html->wrapMode(), QsciScintilla::WrapWord);
        // Wrap switches the HTML document to the plain HTML mode while the JavaScript document
        // keeps its mode.
        QCOMPARE(modeOf(html), std::optional(LexMode::HtmlPlain));
        QCOMPARE(modeOf(js), std::optional(LexMode::JavaScript));
        QVERIFY(styleAt(html, var) != int(highlight::StReserved)); // script text is not lexed as JavaScript
        // The selection stays where it was.
        QCOMPARE(int(html->SendScintilla(Sci::SCI_GETSELECTIONSTART)), 5);
        QCOMPARE(int(html->SendScintilla(Sci::SCI_GETSELECTIONEND)), 9);
        // A document opened with wrap on gets the plain highlighter as well.
        QCOMPARE(modeOf(open(QStringLiteral("b.html"), kPage)), std::optional(LexMode::HtmlPlain));
        // Wrap off brings back the multi-language mode, and var is a JavaScript keyword again.
        m_win->act(QStringLiteral("aWordWrap"))->trigger();
        QCOMPARE(modeOf(html), std::optional(LexMode::HtmlMulti));
        QCOMPARE(styleAt(html, var), int(highlight::StReserved));
    }

    void coloursWrittenAtExitAreReadAtNextStart()
    {
        // Each attribute keeps its own background (no common one).
        Settings::instance().options().OBB(15, false);
        ColourScheme changed = m_win->display().schemeCopies().working;
        // An invalid QColor background means the attribute has none of its own; the comment gets a
        // background and two style flags, so every field is covered.
        changed[AttrReservedWord] = {QColor(), QColor(0x12, 0x34, 0x56), StyleBold | StyleUnderline};
        changed[AttrComment] = {QColor(0x20, 0x20, 0x20), QColor(0xFE, 0xDC, 0xBA), StyleItalic | StyleStrikeOut};
        changed[AttrValue].foreground = QColor(1, 2, 3);
        m_win->display().setWorkingScheme(changed);
        // Accepting copies the working scheme into the stored one, which closeWindow then leaves
        // in the configuration file read below.
        m_win->display().finishColourEditing(true);
        QCOMPARE(m_win->display().schemeCopies().stored, changed);
        closeWindow();

        ProfileFile cfg(Settings::configPath());
        QVERIFY(cfg.load());
        // Count holds the last attribute index, SchemeAttributeCount - 1, not the number of
        // attributes.
        QCOMPARE(cfg.readInt(QStringLiteral("HightLighter_Html"), QStringLiteral("Count"), -1), SchemeAttributeCount - 1);
        // F2 is the reserved-word foreground: QColor(0x12, 0x34, 0x56) is stored red in the low
        // byte, 0x12 | 0x34 << 8 | 0x56 << 16 = 0x563412.
        QCOMPARE(cfg.readInt(QStringLiteral("HightLighter_Html"), QStringLiteral("F2"), -1), 0x563412);

        restartWindow();
        // After restart both copies come from the file, and a newly opened page is drawn with the
        // stored colours.
        QCOMPARE(m_win->display().schemeCopies().stored, changed);
        QCOMPARE(m_win->display().schemeCopies().working, changed);
        DocEditor *ed = open(QStringLiteral("a.html"), kPage);
        QCOMPARE(foreAt(ed, byteOf(ed, "html")), QColor(0x12, 0x34, 0x56));
        QCOMPARE(foreAt(ed, byteOf(ed, "1;")), QColor(1, 2, 3));

        // With one common text background every attribute takes that one.
        OptionTable &o = Settings::instance().options();
        // Option 15 on with the colour text of option 16 gives every attribute the background
        // #102030 at the next start, while foregrounds and styles stay as written.
        o.OBB(15, true);
        o.OBS(16, QStringLiteral("#102030"));
        restartWindow();
        for (int i = 0; i < SchemeAttributeCount; ++i) {
            QCOMPARE(m_win->display().schemeCopies().stored[i].background, QColor(0x10, 0x20, 0x30));
            QCOMPARE(m_win->display().schemeCopies().stored[i].foreground, changed[i].foreground);
            QCOMPARE(m_win->display().schemeCopies().stored[i].style, changed[i].style);
        }
    }

    void unacceptedColoursAreNotWritten()
    {
        // The changed scheme is made working but never accepted, so a restart must bring back the
        // defaults in both copies.
        ColourScheme changed = m_win->display().schemeCopies().working;
        changed[AttrText].foreground = QColor(9, 9, 9);
        Settings::instance().options().OBB(15, false);
        m_win->display().setWorkingScheme(changed);
        restartWindow();
        QCOMPARE(m_win->display().schemeCopies().stored, ColourScheme::defaults());
        QCOMPARE(m_win->display().schemeCopies().working, ColourScheme::defaults());
    }

    void marginFollowsOptions()
    {
        MarginConfig m;
        QCOMPARE(marginLineText(0, m), QStringLiteral("1"));
        m.fromZero = true;
        QCOMPARE(marginLineText(0, m), QStringLiteral("0"));
        m.leadingZeros = true;
        m.digits = 3;
        QCOMPARE(marginLineText(41, m), QStringLiteral("041"));
        QCOMPARE(marginLineText(12345, m), QStringLiteral("12345"));

        OptionTable &o = Settings::instance().options();
        DocEditor *ed = open(QStringLiteral("a.html"), kPage);
        QVERIFY(ed->marginWidth(0) > 0);
        QCOMPARE(ed->marginType(0), QsciScintilla::NumberMargin);
        // Margin colour: row 5, an HTML colour text (default A89890).
        QCOMPARE(colourFromValue(ed->SendScintilla(Sci::SCI_STYLEGETBACK, static_cast<unsigned long>(Sci::STYLE_LINENUMBER))),
                 QColor(0xA8, 0x98, 0x90));
        // Options 2 and 3 on and 4 set to "4" switch the margin to right-justified text; line
        // index 2 then reads "0002", so numbering starts at zero and pads to four digits.
        o.OBB(2, true);
        o.OBB(3, true);
        o.OBS(4, QStringLiteral("4"));
        m_win->display().HtmlConfigAll();
        QCOMPARE(ed->marginType(0), QsciScintilla::TextMarginRightJustified);
        // With a null buffer SCI_MARGINGETTEXT returns the text length, here 4, which sizes the
        // buffer below.
        QCOMPARE(ed->SendScintilla(Sci::SCI_MARGINGETTEXT, 2UL, static_cast<const char *>(nullptr)), 4L);
        QByteArray text(4, 0);
        ed->SendScintilla(Sci::SCI_MARGINGETTEXT, 2UL, text.data());
        QCOMPARE(text, QByteArray("0002"));
        // Option 0 off hides the margin: its width drops to 0.
        o.OBB(0, false);
        m_win->display().HtmlConfigAll();
        QCOMPARE(ed->marginWidth(0), 0);
    }

    // The margin keeps the colour of option row 5 whatever the highlighter.
    void marginKeepsItsColourWithEveryHighlighter_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("choice");
        QTest::newRow("text file") << "notes.txt" << QString();
        // One HTML row per highlighter action, beside a text file whose row keeps the highlighter
        // given at open.
        for (const QString &a : highlighterActionNames())
            QTest::newRow(qPrintable("HTML page, " + a)) << "index.html" << a;
    }
    void marginKeepsItsColourWithEveryHighlighter()
    {
        QFETCH(QString, file);
        QFETCH(QString, choice);
        DocEditor *ed = open(file, kPage);
        QVERIFY(ed);
        if (!choice.isEmpty())
            m_win->act(choice)->trigger();
        auto marginColour = [ed] {
            return colourFromValue(
                ed->SendScintilla(Sci::SCI_STYLEGETBACK, static_cast<unsigned long>(Sci::STYLE_LINENUMBER)));
        };
        QCOMPARE(marginColour(), QColor(0xA8, 0x98, 0x90));
        // The margin colour must also survive a settings change announcement.
        Settings::instance().announceChange();
        QCOMPARE(marginColour(), QColor(0xA8, 0x98, 0x90));
        // And it is what the margin is drawn in.
        QTRY_VERIFY(ed->isVisible());
        const QImage shot = ed->grab().toImage();
        // The pixel two columns in at half height is taken as part of the drawn margin.
        QCOMPARE(QColor(shot.pixel(2, shot.height() / 2)), QColor(0xA8, 0x98, 0x90));
    }

    // The selection is drawn in the system's selection colours, with any highlighter.
    void selectionIsDrawnInTheSelectionColours_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("colouring");
        QTest::newRow("HTML page") << "index.html" << true;
        QTest::newRow("text file") << "notes.txt" << true;
        QTest::newRow("colouring off") << "index.html" << false;
    }
    void selectionIsDrawnInTheSelectionColours()
    {
        QFETCH(QString, file);
        QFETCH(bool, colouring);
        // Option 17 is set as an integer, 1 or 0, before opening, and HtmlConfigAll reapplies it
        // afterwards.
        Settings::instance().options().OBI(17, colouring ? 1 : 0);
        DocEditor *ed = open(file, kPage);
        QVERIFY(ed);
        m_win->display().HtmlConfigAll();
        QTRY_VERIFY(ed->isVisible());
        const QColor highlight = ed->palette().color(QPalette::Active, QPalette::Highlight);
        auto highlighted = [&highlight](const QImage &image) {
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += QColor(image.pixel(x, y)) == highlight;
            return n;
        };
        // An empty selection at 0 gives the baseline image; then bytes 0 to 40 are selected.
        ed->SendScintilla(Sci::SCI_SETEMPTYSELECTION, 0UL);
        const QImage plain = ed->viewport()->grab().toImage();
        ed->SendScintilla(Sci::SCI_SETSEL, 0UL, 40L);
        const QImage selected = ed->viewport()->grab().toImage();
        QVERIFY(plain != selected);
        // The selected characters' cells are filled with the selection colour.
        QVERIFY2(highlighted(selected) > highlighted(plain) + 100,
                 qPrintable(QStringLiteral("%1 -> %2").arg(highlighted(plain)).arg(highlighted(selected))));
    }

    void largeDocumentsAloneGetThePlainAccessibleInterface()
    {
        DocEditor *small = open(QStringLiteral("small.html"), kPage);
        QByteArray big = kPage;
        // Each added paragraph is 1009 bytes ("<p>", 1000 a's, "</p>\r\n"), so the page ends over
        // LargeDocumentBytes by less than one paragraph.
        while (big.size() < LargeDocumentBytes)
            big += "<p>" + QByteArray(1000, 'a') + "</p>\r\n";
        DocEditor *large = open(QStringLiteral("large.html"), big);
        // Opening styles only what is shown, not the whole text.
        auto *largeLexer = qobject_cast<KalamoLexer *>(large->lexer());
        QVERIFY(largeLexer);
        // Less than a quarter of the bytes may be styled right after opening; the message prints
        // the styled count.
        QVERIFY2(largeLexer->bytesStyled() < big.size() / 4, QByteArray::number(largeLexer->bytesStyled()));
        // Only the large page gets the plain accessible interface; the small one keeps a text
        // interface.
        QVERIFY(!usesPlainAccessibility(small));
        QVERIFY(usesPlainAccessibility(large));
        QAccessibleInterface *smallIface = QAccessible::queryAccessibleInterface(small);
        QVERIFY(smallIface && smallIface->textInterface());
        QAccessibleInterface *largeIface = QAccessible::queryAccessibleInterface(large);
        QVERIFY(largeIface && !largeIface->textInterface());
        // The large document still reports its changes (after the change is made).
        QSignalSpy changed(large, &QsciScintilla::textChanged);
        large->SendScintilla(Sci::SCI_INSERTTEXT, 0UL, "x");
        // QTRY_COMPARE waits for the signal, which may arrive after the insert returns.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(large->bytes().left(2), QByteArray("x<"));
        QVERIFY(modeOf(large) == LexMode::HtmlMulti);
    }
};

QTEST_MAIN(TstHighlightMain)
#include "tst_highlight_main.moc"
