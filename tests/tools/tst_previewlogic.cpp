// The rules of the test view and the browser tabs: what a view shows, the
// temporary file's name, the table preview page, tab captions, zoom levels
// and the browser menu's enabling.
#include "core/kinds.h"
#include "tools/preview/previewlogic.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;

// Registering PreviewSource as a metatype lets it serve as a QTest data column, so QFETCH and
// QCOMPARE can handle it.
Q_DECLARE_METATYPE(kalamo::PreviewSource)

class TstPreviewLogic : public QObject
{
    Q_OBJECT

private slots:
    // For methods 1 to 3, a document with no file behind it always previews from a temporary file,
    // whether modified or not, and a saved unmodified one from its own file. Only a saved,
    // modified document depends on the method: 1 gives TempFile, 2 AskSave and 3 SaveFirst.
    void sourceByMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("fileBacked");
        QTest::addColumn<PreviewSource>("expected");
        for (int m = 1; m <= 3; ++m) {
            const QByteArray n = QByteArray::number(m);
            QTest::newRow(n + " new") << m << true << false << PreviewSource::TempFile;
            QTest::newRow(n + " new unmodified") << m << false << false << PreviewSource::TempFile;
            QTest::newRow(n + " saved") << m << false << true << PreviewSource::OwnFile;
        }
        QTest::newRow("1 modified") << 1 << true << true << PreviewSource::TempFile;
        QTest::newRow("2 modified") << 2 << true << true << PreviewSource::AskSave;
        QTest::newRow("3 modified") << 3 << true << true << PreviewSource::SaveFirst;
    }
    void sourceByMethod()
    {
        QFETCH(int, method);
        QFETCH(bool, modified);
        QFETCH(bool, fileBacked);
        QFETCH(PreviewSource, expected);
        QCOMPARE(previewSource(method, modified, fileBacked), expected);
    }

    // An extension in the path itself wins ("page.htm" gives ".htm"). Without one, the kind
    // decides: Php gives ".php", Html ".html", and Xml in these rows falls back to ".txt".
    void extensionAndName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("own extension") << "/w/a/page.htm" << int(KindHtml) << "tmp.html" << "tmp.htm" << "tmp_XXXXXX.htm";
        QTest::newRow("php without extension") << "/w/a/Névtelen1" << int(KindPhp) << "tmp.html" << "tmp.php"
                                               << "tmp_XXXXXX.php";
        QTest::newRow("html without extension") << "Névtelen2" << int(KindHtml) << "tmp.txt" << "tmp.html"
                                                << "tmp_XXXXXX.html";
        QTest::newRow("other kind") << "/w/README" << int(KindXml) << "elo.html" << "elo.txt" << "elo_XXXXXX.txt";
        // A name starting with a dot counts as having no extension, so the JavaScript kind gives
        // ".js". Only the stored name's last suffix is replaced, so "a.b.html" keeps "a.b".
        QTest::newRow("dotted name") << "/w/.hidden" << int(KindJavaScript) << "a.b.html" << "a.b.js"
                                     << "a.b_XXXXXX.js";
        // An empty stored name falls back to the base "tmp".
        QTest::newRow("empty stored name") << "/w/x.css" << int(KindCss) << "" << "tmp.css" << "tmp_XXXXXX.css";
    }
    void extensionAndName()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        // The extension chosen from path and kind replaces the stored name's suffix. The pattern
        // then puts "_XXXXXX" before the extension, so "tmp.htm" becomes "tmp_XXXXXX.htm".
        const QString renamed = renamedTempFile(stored, previewExtension(path, kind));
        QCOMPARE(renamed, name);
        QCOMPARE(tempFilePattern(renamed), pattern);
    }

    // With the second argument true and the document's folder present, that folder is the preview
    // folder. Otherwise the "Projects" folder under the given program folder is used, as the row
    // with the missing "gone" subfolder shows.
    void folderOfThePreview()
    {
        QTemporaryDir dir;
        const QString doc = dir.filePath("page.html");
        // The expected folder goes through QDir::cleanPath because the function returns the folder
        // in cleaned form.
        QCOMPARE(previewFolder(doc, true, "/prog/"), QDir::cleanPath(dir.path()));
        QCOMPARE(previewFolder(doc, false, "/prog/"), QString("/prog/Projects"));
        QCOMPARE(previewFolder(dir.filePath("gone/page.html"), true, "/prog/"), QString("/prog/Projects"));
    }

    // When the document has a "</head>" past its first character, everything before it is kept,
    // "</HEAD>" is written in its place, and an upper-case BODY with CRLF line ends follows,
    // holding the table. A document with no head, one whose "</head>" sits at index 0, or
    // withDocument false all get a bare HTML page around the table instead.
    void tablePage_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<bool>("withDocument");
        QTest::addColumn<QString>("expected");
        const QString t = "<Table></Table>";
        QTest::newRow("head kept") << "<html><head><title>x</title></head><body>old</body>" << true
                                   << "<html><head><title>x</title></HEAD>\r\n<BODY>" + t + "</BODY>\r\n</HTML>";
        QTest::newRow("no head") << "<p>x</p>" << true << "<HTML>\r\n<BODY>" + t + "</BODY>\r\n</HTML>";
        QTest::newRow("head at start") << "</head>rest" << true << "<HTML>\r\n<BODY>" + t + "</BODY>\r\n</HTML>";
        QTest::newRow("switching off") << "<head></head>" << false << "<HTML>\r\n<BODY>" + t + "</BODY>\r\n</HTML>";
    }
    void tablePage()
    {
        QFETCH(QString, doc);
        QFETCH(bool, withDocument);
        QFETCH(QString, expected);
        QCOMPARE(composeTablePreview(doc, withDocument, "<Table></Table>"), expected);
    }

    void captions_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("caption");
        QTest::newRow("host of a path") << "http://www.example.org/a/b.html" << "example.org";
        QTest::newRow("backslashes") << "http:\\\\www.host.hu\\dir\\x" << "host.hu";
        QTest::newRow("no dot") << "about:blank" << "about:blank";
        QTest::newRow("host only") << "http://www.site.hu" << "site.hu";
        QTest::newRow("https kept") << "https://a.b/c" << "https://a.b";
        QTest::newRow("local file") << "file:///home/u/x.html" << "file:///home/u/x.html";
    }
    void captions()
    {
        QFETCH(QString, location);
        QFETCH(QString, caption);
        QCOMPARE(tabCaption(location), caption);
    }

    // The level is the number before the percent sign. A caption with an accelerator ampersand, an
    // empty caption or a plain word all give -1.
    void zoom_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("level");
        QTest::newRow("125") << "125%" << 125;
        QTest::newRow("25") << "25%" << 25;
        QTest::newRow("ampersand") << "&100%" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("word") << "nagy" << -1;
    }
    void zoom()
    {
        QFETCH(QString, caption);
        QFETCH(int, level);
        QCOMPARE(zoomLevel(caption), level);
    }
    // The zoom menu must list exactly these seven levels, rising from 25% to 200%.
    void zoomMenuOrder()
    {
        QCOMPARE(zoomCaptions(), (QStringList{"25%", "50%", "75%", "100%", "125%", "150%", "200%"}));
    }

    // The exit caption follows only browserTab in these rows. Busy turns off "all" and turns on
    // only stop. Edit and element properties need design mode on a loaded page, so the "nothing
    // loaded" row enables neither, though both design and element are set.
    void menuEnabling_data()
    {
        QTest::addColumn<bool>("browserTab");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("hasSource");
        QTest::addColumn<bool>("design");
        QTest::addColumn<bool>("element");
        // expected: all, stop, source, savePage, edit, elementProperties
        QTest::addColumn<QList<bool>>("expected");
        QTest::addColumn<QString>("exit");
        QTest::newRow("test view idle") << false << false << true << false << false << false
                                        << QList<bool>{true, false, false, false, false, false} << "Tesztnézet ki";
        QTest::newRow("browser tab idle") << true << false << true << true << false << false
                                          << QList<bool>{true, false, true, true, false, false} << "Bezár";
        QTest::newRow("browser tab busy") << true << true << false << true << false << false
                                          << QList<bool>{false, true, false, false, false, false} << "Bezár";
        QTest::newRow("design mode, text") << true << false << true << true << true << false
                                           << QList<bool>{true, false, false, true, true, false} << "Bezár";
        QTest::newRow("design mode, element") << false << false << true << false << true << true
                                              << QList<bool>{true, false, false, false, true, true} << "Tesztnézet ki";
        QTest::newRow("nothing loaded") << true << false << false << false << true << true
                                        << QList<bool>{true, false, true, false, false, false} << "Bezár";
    }
    // In every row, cut/copy must equal elementProperties and edits must equal edit, so those
    // pairs are compared apart from the list.
    void menuEnabling()
    {
        QFETCH(bool, browserTab);
        QFETCH(bool, busy);
        QFETCH(bool, loaded);
        QFETCH(bool, hasSource);
        QFETCH(bool, design);
        QFETCH(bool, element);
        QFETCH(QList<bool>, expected);
        QFETCH(QString, exit);
        BrowserMenuFacts f;
        f.browserTab = browserTab;
        f.busy = busy;
        f.loaded = loaded;
        f.hasSource = hasSource;
        f.designMode = design;
        f.elementSelected = element;
        const BrowserMenuState s = browserMenuState(f);
        QCOMPARE((QList<bool>{s.all, s.stop, s.source, s.savePage, s.edit, s.elementProperties}), expected);
        QCOMPARE(s.cutCopy, s.elementProperties);
        QCOMPARE(s.edits, s.edit);
        QCOMPARE(s.exitCaption, exit);
    }

    // The five row names are fixed. In the outer HTML, a CRLF pair becomes one blank and a lone LF
    // one blank, with no trimming ("\r\nabc \n" gives " abc  "). The inner text gets the same
    // replacement and is then trimmed ("x\r\ny\n" gives "x y").
    void inspectorRows()
    {
        QCOMPARE(inspectorNames(), (QStringList{"TagName", "OuterHTML", "InnerText", "ID", "Title"}));
        QCOMPARE(inspectorValues("P", "<p id=\"a\">\r\nabc \n</p>", "abc ", "a", "t"),
                 (QStringList{"P", "<p id=\"a\"> abc  </p>", "abc", "a", "t"}));
        QCOMPARE(inspectorValues("DIV", "<div></div>", "x\r\ny\n", "", ""),
                 (QStringList{"DIV", "<div></div>", "x y", "", ""}));
    }
};

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, since none of them needs widgets.
QTEST_GUILESS_MAIN(TstPreviewLogic)
#include "tst_previewlogic.moc"
