// Export of the coloured text as RTF and HTML.
#include "core/doceditor.h"
#include "core/exporter.h"
#include "core/editordisplay.h"
#include "core/filechooser.h"
#include "core/highlight/colourscheme.h"
#include "app/mainwindow.h"
#include "tests/support/mainwindowtest.h"

#include <Qsci/qscilexerhtml.h>

#include <QAction>
#include <QSet>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

using namespace kalamo;
using namespace kalamo::test;

class TstExport : public MainWindowTest
{
    Q_OBJECT


    static QString htmlColour(int bgr)
    {
        // The colour comes as 0xBBGGRR and is written as #RRGGBB in upper case: 0x0000FF becomes
        // #FF0000.
        return QString("#%1%2%3")
            .arg(bgr & 0xFF, 2, 16, QChar('0'))
            .arg((bgr >> 8) & 0xFF, 2, 16, QChar('0'))
            .arg((bgr >> 16) & 0xFF, 2, 16, QChar('0'))
            .toUpper();
    }

private slots:
    void init()
    {
        startWindow();
    }
    void cleanup()
    {
        stopWindow();
    }

    void htmlExportKeepsTextAndColours()
    {
        DocEditor ed;
        auto *lexer = new QsciLexerHTML(&ed);
        ed.setLexer(lexer);
        const QString text = QString::fromUtf8("<p class=\"a\">árvíz & <b>x</b></p>\r\n<!-- c -->\r\n");
        ed.setText(text);
        // The ampersand in the given path must be escaped as &amp; in the page title.
        const QByteArray out = exportHtml(&ed, "/tmp/a&b.html");
        QVERIFY(out.startsWith("<!DOCTYPE html>"));
        QVERIFY(out.contains("<title>/tmp/a&amp;b.html</title>"));
        // The text comes back exactly from the page.
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(out));
        QString back = doc.toPlainText();
        // The HTML parser reports line breaks as LF and may add or trim blank lines at the ends,
        // so CR LF is turned into LF and both sides are trimmed.
        QCOMPARE(back.trimmed(), QString(text).replace("\r\n", "\n").trimmed());
        // Several styles, each with the editor's own colour.
        QByteArray all;
        // styledRuns returns the runs and fills all with the document's bytes.
        const QList<StyledRun> runs = styledRuns(&ed, &all);
        QSet<int> styles;
        for (const StyledRun &r : runs)
            styles.insert(r.style);
        QVERIFY(styles.size() >= 3);
        // Every run carries the style the editor gives its first byte.
        qsizetype pos = 0;
        for (const StyledRun &r : runs) {
            QCOMPARE(int(ed.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, (unsigned long)pos)), r.style);
            QCOMPARE(r.start, pos);
            pos += r.length;
        }
        QCOMPARE(pos, qsizetype(ed.bytes().size()));
        QCOMPARE(all, ed.bytes());
        for (int s : styles) {
            const int fore = int(ed.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, (unsigned long)s));
            // Each style used gets a CSS class .sN whose colour matches what Scintilla reports for
            // that style.
            QVERIFY2(out.contains(".s" + QByteArray::number(s) + " { color: " + htmlColour(fore).toLatin1()),
                     qPrintable(QString::number(s)));
        }
    }

    // Every font style of the scheme reaches the export: each attribute of
    // the scheme gets its own mix of bold, italic, underline and strike-out.
    void exportCarriesEveryStyleOfTheScheme()
    {
        ColourScheme scheme = ColourScheme::defaults();
        // One font style per scheme attribute, with different combinations, so the check can tell
        // apart which attribute fed which exported rule.
        const int styles[SchemeAttributeCount] = {StyleItalic, StyleBold, StyleBold | StyleUnderline, 0,
                                                  StyleBold | StyleStrikeOut, 0, StyleBold | StyleItalic,
                                                  StyleUnderline, StyleBold | StyleItalic | StyleUnderline | StyleStrikeOut};
        for (int a = 0; a < SchemeAttributeCount; ++a)
            scheme[a].style = styles[a];
        m_win->display().setWorkingScheme(scheme);
        const QString src = m_dir->file("Projects/page.html");
        QVERIFY(writeFile(src, "<!-- c -->\r\n<p class=\"a\" x=1>Sz&amp;ia <zz> valami</p>\r\n"));
        m_win->documents().UjBetolt(src, ' ');
        DocEditor *ed = m_win->documents().active();
        QVERIFY(ed && ed->lexer());
        const QByteArray html = exportHtml(ed, "t");
        const QByteArray rtf = exportRtf(ed, "t");
        QByteArray text;
        QSet<int> used;
        for (const StyledRun &r : styledRuns(ed, &text))
            used.insert(r.style);
        int bold = 0, strike = 0;
        for (int style : used) {
            const QFont f = ed->lexer()->font(style);
            // The rule runs from the class selector to its first closing brace, and each font flag
            // of the lexer must appear in it exactly when set.
            const QByteArray cls = html.mid(html.indexOf(".s" + QByteArray::number(style) + " {"));
            const QByteArray rule = cls.left(cls.indexOf('}'));
            QVERIFY2(!rule.isEmpty(), qPrintable(QString::number(style)));
            QCOMPARE(rule.contains("font-weight: bold;"), f.bold());
            QCOMPARE(rule.contains("font-style: italic;"), f.italic());
            QCOMPARE(rule.contains("underline"), f.underline());
            QCOMPARE(rule.contains("line-through"), f.strikeOut());
            bold += f.bold();
            strike += f.strikeOut();
        }
        // Tags, identifiers, symbols, unknown words and entities are bold here.
        QVERIFY(bold >= 3);
        QVERIFY(strike >= 1);
        // RTF bold is the control word \b, followed either by a space or by another control word.
        QVERIFY(rtf.contains("\\b ") || rtf.contains("\\b\\"));
        QVERIFY(rtf.contains("\\strike"));
    }

    void rtfExportEscapes()
    {
        DocEditor ed;
        // Braces, a backslash, a tab, two non-ASCII characters and a CR LF: everything RTF must
        // escape or encode.
        ed.setText(QString::fromUtf8("{a}\\b\tő€\r\nz"));
        const QByteArray out = exportRtf(&ed, "t");
        QVERIFY(out.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
        QVERIFY(out.contains("{\\colortbl;"));
        QVERIFY(out.contains("\\{a\\}\\\\b\\tab \\u337?\\u8364?\\par\nz"));
        QVERIFY(out.trimmed().endsWith('}'));
        // Braces balance.
        int depth = 0;
        // The character after a backslash is skipped, so escaped braces do not count towards the
        // depth.
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (out[i] == '\\') {
                ++i;
                continue;
            }
            depth += out[i] == '{' ? 1 : out[i] == '}' ? -1 : 0;
            QVERIFY(depth >= 0);
        }
        QCOMPARE(depth, 0);
    }

    void exportCommandNamesAsksAndWrites()
    {
        const QString src = m_dir->file("Projects/page.html");
        QVERIFY(writeFile(src, "<p>x</p>"));
        m_win->documents().UjBetolt(src, ' ');
        const QString target = m_dir->file("Projects/out");
        QList<FileChooserRequest> seen;
        // The chooser stub records each request and always answers with the target path and filter
        // index 1.
        setFileChooser([&](const FileChooserRequest &r) -> std::optional<FileChoice> {
            seen << r;
            return FileChoice{{target}, 1};
        });
        BoxAnswerer boxes;
        // Answers are taken in queue order, one for each message box the export shows.
        boxes.push(MsgBox::No); // do not view the result
        // true selects HTML, and the target without an extension is written as out.htm.
        QVERIFY(exportDocument(m_win->documents().active(), true, QStringLiteral("Html állományba")));
        QTextDocument page;
        page.setHtml(QString::fromUtf8(readFile(target + ".htm")));
        QCOMPARE(page.toPlainText().trimmed(), QString("<p>x</p>"));
        QVERIFY(seen[0].filters[0].startsWith(QString::fromUtf8("Webdokumentum (.html, .htm )")));
        QVERIFY(boxes.requests[0].text.startsWith(QString::fromUtf8("Sikerült exportálni a következő állományba:\r\n")
                                                  + target + ".htm"));
        // Existing file: No shows the dialog again, Yes writes.
        boxes.requests.clear();
        boxes.push(MsgBox::No);
        boxes.push(MsgBox::Yes);
        boxes.push(MsgBox::No);
        QVERIFY(exportDocument(m_win->documents().active(), true, QStringLiteral("Html állományba")));
        QCOMPARE(seen.size(), 3);
        QVERIFY(boxes.requests[0].text.startsWith(QString::fromUtf8("Már létezik egy állomány a következő helyen:")));
        // RTF with its own extension and filter.
        boxes.push(MsgBox::No);
        // false selects RTF, written with the .rtf extension and offered with its own filter plus
        // an all-files filter.
        QVERIFY(exportDocument(m_win->documents().active(), false, QStringLiteral("Rtf állományba")));
        QVERIFY(readFile(target + ".rtf").startsWith("{\\rtf1"));
        QVERIFY(seen.last().filters[0].startsWith(QString::fromUtf8("RTF állomány (.rtf )")));
        QVERIFY(seen.last().filters[1].startsWith(QString::fromUtf8("Minden állomány (*.*)")));
    }
};

QTEST_MAIN(TstExport)
#include "tst_export.moc"
