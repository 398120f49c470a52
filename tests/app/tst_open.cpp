// Opening files through the main window: byte-exact round trips of a corpus,
// the creation kinds, already open files and the Open command.
#include "core/doccodec.h"
#include "core/doceditor.h"
#include "app/doctabwidget.h"
#include "core/filechooser.h"
#include "app/mainwindow.h"
#include "core/messages.h"
#include "core/settings.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRandomGenerator>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace kalamo;
using namespace kalamo::test;

namespace {

// Text of about `size` bytes in one encoding and line-end style, with
// accented letters, tags and (for single-byte encodings) every byte value.
QByteArray makeCorpus(const QByteArray &enc, const QByteArray &eol, qsizetype size, bool bom)
{
    // Each piece is appended in order: the optional byte order mark, then a header that names the
    // encoding, then random words split into lines until the size is reached.
    QByteArray out;
    if (bom)
        out += "\xEF\xBB\xBF";
    // The header declares the encoding the way each format does (HTML meta charset, HTTP-equiv
    // meta, XML declaration), so the editor has a declaration to detect. Any other value of enc
    // gets no header at all.
    if (enc == "utf-8")
        out += "<html><head><meta charset=\"utf-8\"></head><body>" + eol;
    else if (enc == "windows-1250")
        out += "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\"></head>"
            + eol;
    else if (enc == "iso-8859-2")
        out += "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>" + eol + "<doc>" + eol;
    // A fixed seed makes every run produce the same bytes, so a failing row can be reproduced
    // exactly.
    QRandomGenerator rng(42);
    // The word lists hold 7 and 4 entries; the bounded(7) and bounded(4) calls below must match
    // these sizes, or indexing runs past the end.
    const QByteArray utf8Words[] = {"árvíztűrő", "tükörfúrógép", "<p class=\"x\">", "</p>", "€", "日本", "\t"};
    // Single-byte accented words, written as raw bytes so that the same array can serve both
    // single-byte encodings.
    const QByteArray latinWords[] = {"\xE1rv\xEDzt\xFBr\xF5", "t\xFCk\xF6rf\xFAr\xF3g\xE9p", "<p>", "</p>"};
    int n = 0;
    // The loop stops only after the size is passed, so the output can run over by one word, a line
    // end and, at most, one 253-byte run.
    while (out.size() < size) {
        if (enc == "utf-8")
            out += utf8Words[rng.bounded(7)];
        else
            out += latinWords[rng.bounded(4)];
        out += ' ';
        // A line end follows every 9th word. Every 90th word is also a multiple of 9, so the byte
        // run always comes right before a line end.
        if (++n % 9 == 0) {
            // Bytes 1 to 255 are added in single-byte encodings only. CR and LF are left out so
            // that the line count and line-end style stay as chosen, and byte 0 is not added.
            if (enc != "utf-8" && n % 90 == 0)
                for (int b = 1; b < 256; ++b)
                    if (b != '\r' && b != '\n')
                        out += char(b);
            // For the mixed-eol row, eol is "\r\n\n\r", so each break puts a CR LF, an LF and a CR
            // in a row.
            out += eol;
        }
    }
    // For a 20000-byte request the result is slightly longer than 20000 bytes and never shorter.
    return out;
}

} // namespace

// Every test runs against a fresh main window that startWindow builds in init and stopWindow
// removes in cleanup, with files under m_dir.
class TstOpen : public MainWindowTest
{
    Q_OBJECT


    // Opens, saves unedited, checks the bytes; then inserts one character and
    // checks that exactly that character was added to the file.
    void roundTrip(const QString &path, const QByteArray &original)
    {
        // A blank kind opens the file as it is. The return value is the tab index, or -1 when the
        // file is refused.
        const int idx = m_win->documents().UjBetolt(path, ' ');
        QVERIFY(idx >= 0);
        DocEditor *ed = m_win->documents().active();
        // Read-only would mean the bytes could not be kept, which the byte checks below could not
        // survive.
        QVERIFY(!ed->isReadOnly());
        // Saving without edits must give back the exact bytes, which proves that encoding, byte
        // order mark and line ends are all kept.
        QVERIFY(m_win->documents().saveActive());
        QCOMPARE(readFile(path), original);

        // One character at a line start after the first line (ASCII in every encoding).
        const int line = ed->lines() > 2 ? 1 : 0;
        // This is a position in the editor's own buffer, not in the file. Line ends and encoding
        // can differ between the two, so the added byte is located by comparison instead of by
        // offset.
        const long pos = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, (unsigned long)line);
        // 'Z' at a line start cannot split a multi-byte character, and it is a single byte in
        // UTF-8, Windows-1250 and ISO-8859-2.
        ed->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, (unsigned long)pos, "Z");
        QVERIFY(ed->docModified());
        QVERIFY(m_win->documents().saveActive());
        const QByteArray after = readFile(path);
        // Exactly one byte was added, so line ends were not rewritten elsewhere.
        QCOMPARE(after.size(), original.size() + 1);
        // Find the one added byte: everything before and after must match.
        qsizetype i = 0;
        // Example: original "ab\ncd" saved as "ab\nZcd". i stops at 3, after[3] is 'Z', and
        // after.mid(4) "cd" equals original.mid(3).
        while (i < original.size() && after[i] == original[i])
            ++i;
        QCOMPARE(after[i], 'Z');
        QVERIFY(after.mid(i + 1) == original.mid(i));
        // A successful save clears the modified flag. If it stayed set, closeActive would ask
        // about saving.
        QVERIFY(!ed->docModified());
        QVERIFY(m_win->documents().closeActive());
    }

private slots:
    // Qt Test calls init and cleanup around every data row as well, so no tab carries over between
    // rows.
    void init()
    {
        startWindow();
    }
    void cleanup()
    {
        stopWindow();
    }

    void generatedCorpusRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("enc");
        QTest::addColumn<QByteArray>("eol");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("bom");
        // Three encodings times three line-end styles give nine 20000-byte rows, for example
        // "windows-1250-crlf".
        const QByteArray encs[] = {"utf-8", "windows-1250", "iso-8859-2"};
        const QByteArray eols[] = {"\r\n", "\n", "\r"};
        for (const QByteArray &e : encs)
            for (const QByteArray &l : eols) {
                const QByteArray name = e + (l == "\r\n" ? "-crlf" : l == "\n" ? "-lf" : "-cr");
                QTest::newRow(name.constData()) << e << l << qsizetype(20000) << false;
            }
        // The byte order mark is tested with UTF-8 only, the one encoding of the three where
        // makeCorpus's UTF-8 mark fits.
        QTest::newRow("utf-8-bom") << QByteArray("utf-8") << QByteArray("\n") << qsizetype(5000) << true;
        QTest::newRow("mixed-eol") << QByteArray("utf-8") << QByteArray("\r\n\n\r") << qsizetype(5000) << false;
        // 10 << 20 is 10485760 bytes, which tests large files in a multi-byte and a single-byte
        // encoding.
        QTest::newRow("10MB-utf-8") << QByteArray("utf-8") << QByteArray("\r\n") << qsizetype(10 << 20) << false;
        QTest::newRow("10MB-1250") << QByteArray("windows-1250") << QByteArray("\n") << qsizetype(10 << 20) << false;
    }
    void generatedCorpusRoundTrips()
    {
        QFETCH(QByteArray, enc);
        QFETCH(QByteArray, eol);
        QFETCH(qsizetype, size);
        QFETCH(bool, bom);
        const QByteArray bytes = makeCorpus(enc, eol, size, bom);
        const QString path = m_dir->file("Projects/corpus.html");
        QVERIFY(writeFile(path, bytes));
        roundTrip(path, bytes);
    }

    void realPagesRoundTrip_data()
    {
        QTest::addColumn<QString>("source");
        // These system pages are used only where they exist, so the set of rows differs from
        // machine to machine.
        const char *const candidates[] = {"/usr/share/doc/bzip2/manual.html", "/usr/share/doc/ccache/manual.html",
                                          "/usr/share/doc/nettle-dev/nettle.html",
                                          "/usr/share/doc/base-passwd/users-and-groups.html",
                                          "/usr/share/doc/fontconfig/fontconfig-user.html",
                                          "/usr/share/doc/libjs-underscore/index.html"};
        for (const char *c : candidates)
            if (QFileInfo::exists(QString::fromLatin1(c)))
                QTest::newRow(c) << QString::fromLatin1(c);
        // The test's own pages, there on every machine.
        const QDir own(QStringLiteral(KALAMO_SOURCE_DIR "/tests/data/pages"));
        // Row names carry an "own/" prefix so they cannot clash with the absolute system paths
        // used above.
        for (const QString &name : own.entryList({QStringLiteral("*.html")}, QDir::Files))
            QTest::newRow(qPrintable(QStringLiteral("own/") + name)) << own.filePath(name);
    }
    void realPagesRoundTrip()
    {
        QFETCH(QString, source);
        const QByteArray bytes = readFile(source);
        // An empty source would make the round trip prove nothing.
        QVERIFY(!bytes.isEmpty());
        const QString path = m_dir->file("Projects/" + QFileInfo(source).fileName());
        QVERIFY(writeFile(path, bytes));
        roundTrip(path, bytes);
    }

    void oddBytesComeBackOrOpenReadOnly()
    {
        // NUL bytes and bytes invalid in the declared UTF-8: either they come
        // back unchanged, or the document opens read-only with a message.
        const QString path = m_dir->file("Projects/odd.txt");
        QByteArray bytes = "<meta charset=\"utf-8\">\n";
        // The length 11 must be given, because a plain C string would end at the NUL. 0xFF is
        // never valid in UTF-8, and 0xC3 followed by '(' is a sequence that is never completed.
        bytes += QByteArray("abc\0def\xff\xc3(\n", 11);
        QVERIFY(writeFile(path, bytes));
        // BoxAnswerer records every message box the program opens, so an empty list means the file
        // opened without complaint.
        BoxAnswerer boxes;
        m_win->documents().UjBetolt(path, ' ');
        DocEditor *ed = m_win->documents().active();
        // Both outcomes are allowed, but data loss is not: the text is either kept byte for byte
        // or protected from saving.
        if (boxes.requests.isEmpty()) {
            // The editor could keep it: then it must come back unchanged.
            QVERIFY(m_win->documents().saveActive());
            QCOMPARE(readFile(path), bytes);
        } else {
            QVERIFY(ed->isReadOnly());
        }
    }

    void formatShownInStatusBar()
    {
        const QString path = m_dir->file("Projects/lat.html");
        QVERIFY(writeFile(path, makeCorpus("windows-1250", "\n", 500, false)));
        m_win->documents().UjBetolt(path, ' ');
        // The panel shows "encoding | line end" for the active tab.
        QCOMPARE(m_win->formatPanel()->text(), QString("Windows-1250 | LF"));
        // A new HTML document is UTF-8 with CR LF, and switching back to tab 0 must refresh the
        // panel from that tab's own format.
        m_win->documents().UjBetolt(QString(), 'h');
        QCOMPARE(m_win->formatPanel()->text(), QString("UTF-8 | CR LF"));
        m_win->tabs()->setCurrentIndex(0);
        QCOMPARE(m_win->formatPanel()->text(), QString("Windows-1250 | LF"));
    }

    void utf16PageIsEditedAndSavedInItsEncoding()
    {
        // "<p>ő</p>" CR LF in UTF-16 LE with its mark.
        const QByteArray raw("\xFF\xFE<\0p\0>\0\x51\x01<\0/\0p\0>\0\r\0\n\0", 22);
        const QString path = m_dir->file("Projects/wide.html");
        QVERIFY(writeFile(path, raw));
        BoxAnswerer boxes;
        m_win->documents().UjBetolt(path, ' ');
        QCOMPARE(boxes.requests.size(), 0);
        DocEditor *ed = m_win->documents().active();
        // Inside the editor the text is held as UTF-8 without the mark, so the code unit 0x0151
        // becomes the two bytes C5 91.
        QCOMPARE(ed->bytes(), QByteArray("<p>\xC5\x91</p>\r\n"));
        QVERIFY(!ed->isReadOnly());
        QCOMPARE(m_win->formatPanel()->text(), QString("UTF-16 LE | CR LF"));
        ed->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        ed->insert(QString::fromUtf8("ű"));
        QVERIFY(m_win->documents().saveActive());
        // The added letter, at the document's end after the CR LF, comes back as one little-endian
        // UTF-16 code unit, and the mark and the existing bytes are unchanged.
        QCOMPARE(readFile(path), raw + QByteArray("\x71\x01", 2));
    }

    void kindsFromFileType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("highlighter");
        // "a.HTM" checks that extensions match whatever their case. The caption is the lower-cased
        // name, "a.htm".
        QTest::newRow("htm") << "a.HTM" << int(KindHtml) << 0;
        QTest::newRow("js") << "a.js" << int(KindJavaScript) << 1;
        QTest::newRow("php3") << "a.php3" << int(KindPhp) << 2;
        QTest::newRow("css") << "a.css" << int(KindCss) << 3;
        QTest::newRow("java") << "a.java" << int(KindJava) << 4;
        QTest::newRow("xml") << "a.xml" << int(KindXml) << 5;
        QTest::newRow("txt") << "a.txt" << int(KindOther) << 6;
        // A name with no extension falls back to KindOther and highlighter 6, the same as .txt.
        QTest::newRow("none") << "Makefile" << int(KindOther) << 6;
    }
    void kindsFromFileType()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(int, highlighter);
        const QString path = m_dir->file("Projects/" + name);
        QVERIFY(writeFile(path, "x"));
        const int idx = m_win->documents().UjBetolt(path, ' ');
        QCOMPARE(m_win->documents().active()->kindCode(), kind);
        QCOMPARE(m_win->documents().docPage(idx)->highlighterIndex(), highlighter);
        QCOMPARE(m_win->documents().caption(idx), name.toLower());
    }

    void forcedHighlighterWins()
    {
        const QString path = m_dir->file("Projects/a.html");
        QVERIFY(writeFile(path, "x"));
        OpenRequest r;
        r.path = path;
        // The forced highlighter is taken over the one the .html extension would pick, and the
        // kind follows the highlighter, not the extension.
        r.highlighter = 3;
        const int idx = m_win->documents().UjBetolt(r);
        QCOMPARE(m_win->documents().docPage(idx)->highlighterIndex(), 3);
        QVERIFY(m_win->documents().active()->kindCode() != int(KindHtml));
        // Only for that one call.
        const QString other = m_dir->file("Projects/b.html");
        QVERIFY(writeFile(other, "x"));
        // A plain open after that uses the extension again, so the override does not persist.
        m_win->documents().UjBetolt(other, ' ');
        QCOMPARE(m_win->documents().active()->kindCode(), int(KindHtml));
    }

    void newDocumentKinds_data()
    {
        QTest::addColumn<QChar>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("starts");
        // h, p and j start from a built-in skeleton. c, x and t start empty.
        QTest::newRow("h") << QChar('h') << int(KindHtml) << QByteArray("<!DOCTYPE HTML PUBLIC");
        QTest::newRow("p") << QChar('p') << int(KindPhp) << QByteArray("<?php \r\n//");
        QTest::newRow("j") << QChar('j') << int(KindJavaScript) << QByteArray("// ");
        QTest::newRow("c") << QChar('c') << int(KindCss) << QByteArray();
        QTest::newRow("x") << QChar('x') << int(KindXml) << QByteArray();
        QTest::newRow("t") << QChar('t') << int(KindOther) << QByteArray();
        QTest::newRow("blank") << QChar(' ') << int(KindNone) << QByteArray();
    }
    void newDocumentKinds()
    {
        QFETCH(QChar, kind);
        QFETCH(int, code);
        QFETCH(QByteArray, starts);
        const int idx = m_win->documents().UjBetolt(QString(), kind);
        DocEditor *ed = m_win->documents().active();
        // A document without a kind gets the first highlighter (and the code that goes with it).
        QCOMPARE(m_win->documents().docPage(idx)->highlighterIndex(), highlighterForKind(code));
        if (code != KindNone)
            QCOMPARE(ed->kindCode(), code);
        QVERIFY(!ed->fileBacked());
        // A new document counts as modified even when empty, so closing it prompts.
        QVERIFY(ed->docModified());
        QVERIFY(ed->bytes().startsWith(starts));
        if (starts.isEmpty())
            QVERIFY(ed->bytes().isEmpty());
    }

    void newHtmlCaretInsideBody()
    {
        m_win->documents().UjBetolt(QString(), 'h');
        DocEditor *ed = m_win->documents().active();
        const QByteArray text = ed->bytes();
        const long caret = ed->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        QVERIFY(text.endsWith("<BODY>\r\n\r\n \r\n</BODY>\r\n</HTML>"));
        // The caret sits right after the lone space on the line between the body tags. Two bytes
        // later, past the CR LF, comes "</BODY>". Caret and byte offsets agree here because the
        // skeleton is ASCII.
        QCOMPARE(text.mid(caret - 1, 3), QByteArray(" \r\n"));
        QCOMPARE(text.mid(caret + 2, 7), QByteArray("</BODY>"));
    }

    void templateReplacesSkeleton()
    {
        // A template file in Patterns for the kind replaces the built-in skeleton completely.
        QVERIFY(writeFile(m_dir->file("Patterns/php.ptr"), "<?php /* mine */ ?>"));
        m_win->documents().UjBetolt(QString(), 'p');
        QCOMPARE(m_win->documents().active()->bytes(), QByteArray("<?php /* mine */ ?>"));
    }

    void namedNewDocumentIsWrittenAtOnce()
    {
        const QString path = m_dir->file("Projects/new.html");
        // A path together with a kind creates the file on disk at once, with the skeleton written
        // in.
        m_win->documents().UjBetolt(path, 'h');
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(readFile(path).startsWith("<!DOCTYPE HTML"));
        QVERIFY(m_win->documents().active()->fileBacked());
        QCOMPARE(m_win->documents().active()->identity(), path);
    }

    void givenTextReplacesContent()
    {
        OpenRequest r;
        r.kind = QLatin1Char('h');
        r.text = QString::fromUtf8("<p>árvíz</p>");
        // Given text replaces the skeleton of kind h and is stored as UTF-8, and the document is
        // left modified.
        m_win->documents().UjBetolt(r);
        QCOMPARE(m_win->documents().active()->bytes(), QString::fromUtf8("<p>árvíz</p>").toUtf8());
        QVERIFY(m_win->documents().active()->docModified());
    }

    void componentFilesAreRefused_data()
    {
        QTest::addColumn<QString>("rel");
        // The program's own pages under Data are refused by their path, whatever they contain.
        QTest::newRow("help") << "Data/htmlhelp.html";
        QTest::newRow("intro") << "Data/html-kalamo.html";
        QTest::newRow("readme") << "Data/readme.html";
    }
    void componentFilesAreRefused()
    {
        QFETCH(QString, rel);
        QVERIFY(writeFile(m_dir->file(rel), "<p>"));
        BoxAnswerer boxes;
        // The refusal returns -1, opens no tab, shows one box that names the file, and leaves the
        // start panel showing.
        QCOMPARE(m_win->documents().UjBetolt(m_dir->file(rel), ' '), -1);
        QCOMPARE(m_win->documents().count(), 0);
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.startsWith(
            QString::fromUtf8("A kiválasztott állomány (") + QFileInfo(rel).fileName() + ")"));
        QVERIFY(m_win->startPanel()->isVisible());
    }

    void alreadyOpenFileActivatesItsTab()
    {
        const QString a = m_dir->file("Projects/a.html");
        QVERIFY(writeFile(a, "old"));
        m_win->documents().UjBetolt(a, ' ');
        // The insert goes in at the caret, at the start, which gives "edited old".
        m_win->documents().active()->insert("edited ");
        m_win->documents().UjBetolt(QString(), 't');
        QVERIFY(writeFile(a, "changed on disk"));
        // The "./" in the path still matches the open tab, so the tab is activated and its edited
        // text is kept over the new content on disk.
        QCOMPARE(m_win->documents().UjBetolt(m_dir->path() + "Projects/./a.html", ' '), 0);
        QCOMPARE(m_win->documents().count(), 2);
        QCOMPARE(m_win->tabs()->currentIndex(), 0);
        // The file is not read again.
        QCOMPARE(m_win->documents().active()->bytes(), QByteArray("edited old"));
    }

    void openCommandOpensEverySelectedFile()
    {
        const QString a = m_dir->file("Projects/a.css"), b = m_dir->file("Projects/sub/b.php");
        QVERIFY(writeFile(a, "a{}"));
        QVERIFY(writeFile(b, "<?php ?>"));
        // Start folder from the active document when option byte 11 is 1, and
        // the filter from its extension.
        Settings::instance().setOption(11, 1);
        m_win->documents().UjBetolt(a, ' ');
        QList<FileChooserRequest> seen;
        setFileChooser([&](const FileChooserRequest &r) -> std::optional<FileChoice> {
            seen << r;
            // The chooser returns b and a. The already open a is not opened twice, so only b adds
            // a tab, at index 1.
            return FileChoice{{b, a}, 3};
        });
        m_win->fileCommands().mi_open2Execute();
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen[0].multiple);
        QCOMPARE(seen[0].filterIndex, 4);
        QCOMPARE(QDir::cleanPath(seen[0].startDir), QDir::cleanPath(m_dir->file("Projects")));
        QCOMPARE(seen[0].filters.size(), 9);
        QVERIFY(seen[0].filters[0].startsWith(QString::fromUtf8("HTML állományok (.htm , .html )")));
        QVERIFY(seen[0].filters[2].startsWith(QString::fromUtf8("PHP állományok (*.php,*.php3,*.phtml,*.inc)")));
        QVERIFY(seen[0].filters[8].startsWith(QString::fromUtf8("Minden állomány")));
        QCOMPARE(m_win->documents().count(), 2);
        QCOMPARE(m_win->documents().editor(1)->identity(), b);
        // The last file's folder is the next start folder when byte 11 is off.
        Settings::instance().setOption(11, 0);
        // Returning nullopt stands for Cancel. The window must be enabled again afterwards.
        setFileChooser([&](const FileChooserRequest &r) -> std::optional<FileChoice> {
            seen << r;
            return std::nullopt;
        });
        m_win->fileCommands().mi_open2Execute();
        // With option 11 off, the start folder is the folder of the last file chosen, a.css in
        // Projects.
        QCOMPARE(QDir::cleanPath(seen[1].startDir), QDir::cleanPath(m_dir->file("Projects")));
        QVERIFY(m_win->isEnabled());
    }

    void openCommandTakesSelectedFileName()
    {
        const QString target = m_dir->file("Projects/img/page.html");
        QVERIFY(writeFile(target, "<p>"));
        const QString a = m_dir->file("Projects/a.html");
        QVERIFY(writeFile(a, "<a href=\"img/page.html\">"));
        m_win->documents().UjBetolt(a, ' ');
        DocEditor *ed = m_win->documents().active();
        // The braces mark the selection. The selected text, a relative link, is resolved against
        // the document's folder.
        QVERIFY(placeMarks(ed, "<a href=\"{img/page.html}\">"));
        QCOMPARE(ed->selectedText(), QString("img/page.html"));
        setFileChooser([](const FileChooserRequest &) -> std::optional<FileChoice> {
            // If the chooser is called at all, qFatal ends the test: a selected file name must be
            // opened without any dialog.
            qFatal("no dialog expected");
            return std::nullopt;
        });
        m_win->fileCommands().mi_open2Execute();
        QCOMPARE(m_win->documents().active()->identity(), target);
    }

    void fajlFizikaihely()
    {
        // With no document open, the resolved value is m_dir->path().
        QCOMPARE(m_win->documents().FajlFizikaihely("x/y.html"), m_dir->path());
        const QString a = m_dir->file("Projects/site/a.html");
        QVERIFY(writeFile(a, ""));
        m_win->documents().UjBetolt(a, ' ');
        QCOMPARE(m_win->documents().FajlFizikaihely("img/b.png"), m_dir->file("Projects/site/img/b.png"));
        // A backslash counts as a separator, so "..\\c.css" climbs from site into Projects. An
        // absolute path is returned as it is.
        QCOMPARE(m_win->documents().FajlFizikaihely("..\\c.css"), m_dir->file("Projects/c.css"));
        QCOMPARE(m_win->documents().FajlFizikaihely("/etc/hosts"), QString("/etc/hosts"));
    }

    void newFileInFolderAsksUntilTheNameIsFree()
    {
        const QString folder = m_dir->file("Projects/site");
        QVERIFY(writeFile(folder + "/a.htm", "old"));
        BoxAnswerer boxes;
        // The boxes are answered in order: the taken name a.htm, then the warning that it exists,
        // then the free name b.htm.
        boxes.push(MsgBox::Ok, "a.htm");
        boxes.push(MsgBox::Ok); // the "already exists" box
        boxes.push(MsgBox::Ok, "b.htm");
        // The second argument picks the .htm kind here, which sets the input box's title and its
        // ".htm" default.
        QCOMPARE(m_win->fileCommands().newFileInFolder(folder, 1), folder + "/b.htm");
        QCOMPARE(boxes.requests.size(), 3);
        QVERIFY(boxes.requests[0].isInput);
        QCOMPARE(boxes.requests[0].title, QString::fromUtf8("Új .htm állomány létrehozása"));
        QCOMPARE(boxes.requests[0].inputDefault, QString(".htm"));
        QVERIFY(boxes.requests[1].text.endsWith(folder + "/a.htm"));
        // The existing file is never overwritten while the prompt repeats.
        QCOMPARE(readFile(folder + "/a.htm"), QByteArray("old"));
        QVERIFY(readFile(folder + "/b.htm").startsWith("<!DOCTYPE HTML"));
        QCOMPARE(m_win->documents().active()->identity(), folder + "/b.htm");
        QCOMPARE(m_win->documents().active()->kindCode(), int(KindHtml));
        // Cancel creates nothing.
        boxes.push(MsgBox::Cancel);
        // Cancel returns an empty path, and no tab or file is created.
        QCOMPARE(m_win->fileCommands().newFileInFolder(folder, 2), QString());
        QCOMPARE(m_win->documents().count(), 1);
    }

    void ujFileAndLetrehoz()
    {
        const QString p = m_dir->file("Projects/u.php");
        // UjFile writes the kind's skeleton: p starts with "<?php ", t writes an empty file.
        QVERIFY(DocumentManager::UjFile(p, 'p'));
        QVERIFY(readFile(p).startsWith("<?php "));
        const QString t = m_dir->file("Projects/u.txt");
        QVERIFY(DocumentManager::UjFile(t, 't'));
        QCOMPARE(readFile(t), QByteArray());
        BoxAnswerer boxes;
        boxes.push(MsgBox::Yes);
        boxes.push(MsgBox::No);
        // A name that does not exist yet succeeds without any box, so only two boxes are counted
        // below.
        QVERIFY(DocumentManager::Letrehoz(m_dir->file("Projects/none.txt")));
        QVERIFY(!DocumentManager::Letrehoz(p)); // Yes: keep the existing file
        QVERIFY(DocumentManager::Letrehoz(p));  // No: go ahead
        QCOMPARE(boxes.requests.size(), 2);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Warning);
        QVERIFY(boxes.requests[0].text.startsWith(QString::fromUtf8("A megadott néven már létezik állomány!\r\n\r\n")));
    }

    // A Latin-1 name reaches the program garbled: it says plainly that such
    // names are not supported and how to rename, and makes no file under
    // the garbled name.
    void latin1NameIsExplainedNotMade()
    {
        // The folder is taken as native bytes, because the file name must hold a byte that is
        // invalid as UTF-8.
        const QByteArray folder = QFile::encodeName(m_dir->file("Projects"));
        QVERIFY(QDir().mkpath(m_dir->file("Projects")));
        const QByteArray native = folder + "/\xe9kezet.html";
        // A second, valid file gives the before and after listings something to compare.
        QVERIFY(writeFile(QFile::decodeName(folder) + "/helyes.html", "x"));
        {
            // POSIX open with O_EXCL creates the file under the exact raw name, which Qt's own
            // file calls could not express.
            const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            QVERIFY(::write(fd, "<p>latin</p>", 12) == 12);
            ::close(fd);
        }
        const QStringList before = QDir(QFile::decodeName(folder)).entryList(QDir::Files);
        BoxAnswerer boxes;
        // The decoded name no longer matches the file on disk, and the open must fail with one
        // explaining box.
        QCOMPARE(m_win->documents().UjBetolt(QFile::decodeName(native), ' '), -1);
        QCOMPARE(boxes.requests.size(), 1);
        const QString text = boxes.requests[0].text;
        QVERIFY2(text.contains(QStringLiteral("nem UTF-8")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Nevezd át")), qPrintable(text));
        // An unchanged listing shows that no file was created under the garbled name.
        QCOMPARE(QDir(QFile::decodeName(folder)).entryList(QDir::Files), before);
    }
};

// QTEST_MAIN, unlike the GUI-less form, provides the application object that the main window's
// widgets need.
QTEST_MAIN(TstOpen)
#include "tst_open.moc"
