// Highlighting speed on a large page.
//
// (a) A generated 10 MB HTML page is put into an editor that has the
//     multi-language HTML highlighter; timed: loading the text, then styling
//     it completely (SCI_COLOURISE 0 -1), as happens when the whole file is
//     scrolled through or exported.
// (b) 100 keystrokes typed in the middle of the page. Each keystroke inserts
//     one character at the caret (SCI_ADDTEXT) and then asks for the styling
//     the editor needs to repaint: SCI_COLOURISE from the start of the first
//     visible line to the end of the last visible line. The editor asks for
//     exactly this range before it paints (it styles from its first unstyled
//     position, which the insertion moved to the caret line, up to the end of
//     the visible lines). A second run repaints the real window (offscreen
//     platform) after each insertion, so layout and drawing are included.
//     Both runs are made with the editor's defaults, then with the settings
//     of app/highlight/editortuning.h, which remove the editor component's
//     per-keystroke costs that grow with the document; the typed characters
//     include quotes and "<!--", which change the state of every later line.
// (c) The lexer alone on the bytes of the page, without an editor: MB/s for
//     every lexing mode.
#include "core/highlight/editortuning.h"
#include "core/highlight/highlighterset.h"
#include "core/highlight/kalamolexer.h"
#include "core/highlight/scanner.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalamo;
using namespace kalamo::highlight;
using B = QsciScintillaBase;

static QByteArray generatePage(qsizetype targetBytes)
{
    QRandomGenerator rng(20261213);
    const char *words[] = {"árvíztűrő", "tükörfúrógép", "weboldal", "szerkesztő", "kalamáris", "őszi",
                           "szöveg", "hétfő", "könyvtár", "Érd", "ügyfél", "program", "the", "page", "link"};
    const int nWords = int(sizeof(words) / sizeof(words[0]));
    auto sentence = [&](int n) {
        QByteArray s;
        for (int i = 0; i < n; ++i) {
            if (i)
                s += ' ';
            s += words[rng.bounded(nWords)];
            const int r = int(rng.bounded(20));
            if (r == 0)
                s += " &nbsp;";
            else if (r == 1)
                s += " &#233;";
            else if (r == 2)
                s += " &amp;";
        }
        return s;
    };
    QByteArray doc;
    doc.reserve(targetBytes + 4096);
    doc += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
           "<title>Nagy oldal</title>\r\n<style type=\"text/css\">\r\n"
           "body { background-color: #000000; color: #C0C0C0; font-family: Arial, sans-serif; }\r\n"
           "a:hover { color: #FF0000; } /* kiemelés */\r\n</style>\r\n</head>\r\n<body>\r\n";
    int section = 0;
    while (doc.size() < targetBytes) {
        ++section;
        doc += "<h2 id=\"s" + QByteArray::number(section) + "\">" + sentence(4) + "</h2>\r\n";
        doc += "<!-- " + sentence(6) + " -->\r\n";
        for (int p = 0; p < 6; ++p)
            doc += "<p class=\"bekezdes\" align=\"justify\">" + sentence(12) + " <a href=\"oldal"
                + QByteArray::number(p) + ".html\" target=_blank>" + sentence(2) + "</a> " + sentence(10)
                + "<br>\r\n" + sentence(14) + "</p>\r\n";
        doc += "<table border=\"1\" cellpadding=\"2\">\r\n";
        for (int r = 0; r < 3; ++r)
            doc += "<tr><td bgcolor=\"#FFFFCC\">" + sentence(3) + "</td><td>" + sentence(2) + "</td></tr>\r\n";
        doc += "</table>\r\n";
        if (section % 4 == 0)
            doc += "<script type=\"text/javascript\">\r\n<!--\r\nfunction mutat" + QByteArray::number(section)
                + "(id) {\r\n  var e = document.getElementById(id); // elem\r\n"
                  "  if (e != null) { e.style.display = \"block\"; }\r\n  /* több\r\n  soros */ return 0;\r\n}\r\n//-->\r\n</script>\r\n";
        if (section % 7 == 0)
            doc += "<style>\r\n.k" + QByteArray::number(section) + " { margin: 0 4px; border: 1px solid #CCCCCC; }\r\n</style>\r\n";
        if (section % 9 == 0)
            doc += "<?php echo \"<b>\" . $nev . \"</b>\"; ?>\r\n";
    }
    doc += "</body>\r\n</html>\r\n";
    return doc;
}

static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// Types 100 characters in the middle of the page. Returns nothing; prints
// the median and worst time of a whole keystroke, and of its parts.
static void keystrokes(QsciScintilla &e, KalamoLexer *lexer, bool paint, const char *label)
{
    const int length = int(e.SendScintilla(B::SCI_GETLENGTH));
    const int line = int(e.SendScintilla(B::SCI_LINEFROMPOSITION, static_cast<unsigned long>(length / 2)));
    const int caret = int(e.SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))) + 10;
    e.SendScintilla(B::SCI_GOTOPOS, static_cast<unsigned long>(caret));
    e.SendScintilla(B::SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(qMax(0, line - 20)));
    // One keystroke first, so the document's gap buffer sits at the caret as it
    // does while the user types.
    e.SendScintilla(B::SCI_ADDTEXT, static_cast<uintptr_t>(1), " ");
    if (paint)
        e.viewport()->repaint();
    else
        e.SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
    const char typed[] = "ab <i class=\"x\">c</i> \"<!-- d &nbsp; <script>var";
    std::vector<double> total, insertMs, afterMs;
    qint64 bytes = 0;
    for (int k = 0; k < 100; ++k) {
        const char ch[2] = {typed[k % (sizeof(typed) - 1)], 0};
        const qint64 before = lexer->bytesStyled();
        QElapsedTimer t;
        t.start();
        e.SendScintilla(B::SCI_ADDTEXT, static_cast<uintptr_t>(1), ch);
        const qint64 inserted = t.nsecsElapsed();
        if (paint) {
            e.viewport()->repaint();
        } else {
            const int first = int(e.SendScintilla(B::SCI_GETFIRSTVISIBLELINE));
            const int onScreen = int(e.SendScintilla(B::SCI_LINESONSCREEN));
            const int from = int(e.SendScintilla(B::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first)));
            const int to = int(e.SendScintilla(B::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(first + onScreen)));
            e.SendScintilla(B::SCI_COLOURISE, static_cast<unsigned long>(from), static_cast<long>(to));
        }
        const qint64 all = t.nsecsElapsed();
        total.push_back(double(all) / 1e6);
        insertMs.push_back(double(inserted) / 1e6);
        afterMs.push_back(double(all - inserted) / 1e6);
        bytes += lexer->bytesStyled() - before;
    }
    std::printf("(b) %s:\n    keystroke median %.3f ms, worst %.3f ms; insertion median %.3f ms, worst %.3f ms; "
                "%s median %.3f ms, worst %.3f ms; %.0f bytes restyled per keystroke\n",
                label, median(total), *std::max_element(total.begin(), total.end()), median(insertMs),
                *std::max_element(insertMs.begin(), insertMs.end()), paint ? "repaint" : "restyle",
                median(afterMs), *std::max_element(afterMs.begin(), afterMs.end()), double(bytes) / 100.0);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QByteArray page = generatePage(10 * 1024 * 1024);
    const double mb = double(page.size()) / (1024.0 * 1024.0);
    std::printf("Page: %.2f MB, %lld lines\n", mb, static_cast<long long>(page.count('\n')));

    // (a) open and style completely
    HighlighterSet set;
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.resize(1000, 700);
    set.configureEditor(&editor, HighlightHtml, false, true);
    auto *lexer = qobject_cast<KalamoLexer *>(editor.lexer());
    QElapsedTimer t;
    t.start();
    editor.SendScintilla(B::SCI_SETTEXT, uintptr_t(0), page.constData());
    const double loadMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    editor.SendScintilla(B::SCI_COLOURISE, 0UL, -1L);
    const double styleMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("(a) open 10 MB page: load text %.1f ms, style completely %.1f ms (%.1f MB/s), total %.1f ms\n",
                loadMs, styleMs, mb / (styleMs / 1000.0), loadMs + styleMs);

    {
        // What the user waits for when opening: the text loaded and the first
        // screen drawn (only the lines shown are styled).
        QsciScintilla opened;
        opened.setUtf8(true);
        opened.resize(1000, 700);
        set.configureEditor(&opened, HighlightHtml, false, true);
        opened.show();
        QCoreApplication::processEvents();
        QElapsedTimer o;
        o.start();
        opened.SendScintilla(B::SCI_SETTEXT, uintptr_t(0), page.constData());
        opened.viewport()->repaint();
        const double shownMs = double(o.nsecsElapsed()) / 1e6;
        std::printf("(a) open 10 MB page into a shown editor until the first screen is drawn: %.1f ms "
                    "(%d bytes styled)\n", shownMs,
                    int(opened.SendScintilla(B::SCI_GETENDSTYLED)));
    }

    // (b) typing in the middle, with the editor's defaults
    editor.show();
    QCoreApplication::processEvents();
    keystrokes(editor, lexer, false, "editor defaults: insert + restyle of the visible lines");
    keystrokes(editor, lexer, true, "editor defaults: insert + repaint of the window");
    {
        // The same window with a small page, to tell the drawing cost from the size cost.
        QsciScintilla small;
        small.setUtf8(true);
        small.resize(1000, 700);
        set.configureEditor(&small, HighlightHtml, false, true);
        const QByteArray smallPage = generatePage(100 * 1024);
        small.SendScintilla(B::SCI_SETTEXT, uintptr_t(0), smallPage.constData());
        small.show();
        QCoreApplication::processEvents();
        keystrokes(small, qobject_cast<KalamoLexer *>(small.lexer()), true,
                   "for comparison, a 100 KB page, editor defaults: insert + repaint of the window");
    }
    // The editor component's accessibility support counts the characters
    // from the document start on every insertion and deletion (text events)
    // and on every caret update (cursor events): both grow with the caret
    // position. Without them typing no longer depends on the document size.
    // Room reserved after loading spares the copy of the whole text that a
    // full buffer would need on some keystroke.
    installPlainEditorAccessibility();
    {
        QsciScintilla tuned;
        tuned.setUtf8(true);
        tuned.resize(1000, 700);
        set.configureEditor(&tuned, HighlightHtml, false, true);
        tuned.SendScintilla(B::SCI_SETTEXT, uintptr_t(0), page.constData());
        limitModificationEvents(&tuned);
        reserveRoomForTyping(&tuned);
        tuned.show();
        QCoreApplication::processEvents();
        auto *tunedLexer = qobject_cast<KalamoLexer *>(tuned.lexer());
        keystrokes(tuned, tunedLexer, false, "tuned editor: insert + restyle of the visible lines");
        keystrokes(tuned, tunedLexer, true, "tuned editor: insert + repaint of the window");
    }

    // (c) the lexer alone
    std::vector<unsigned char> styles(size_t(page.size()));
    const struct { LexMode mode; const char *name; } modes[] = {
        {LexMode::HtmlMulti, "HTML with embedded languages"}, {LexMode::HtmlPlain, "HTML plain"},
        {LexMode::JavaScript, "JavaScript"}, {LexMode::Css, "CSS"}, {LexMode::Php, "PHP"},
        {LexMode::Java, "Java"}, {LexMode::Xml, "XML"},
    };
    for (const auto &m : modes) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            t.restart();
            lexText(m.mode, page.constData(), int(page.size()), 0, styles.data());
            best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("(c) lexer alone, %s mode on the page: %.1f ms, %.0f MB/s\n", m.name, best, mb / (best / 1000.0));
    }
    return 0;
}
