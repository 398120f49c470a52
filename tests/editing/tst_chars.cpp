// Characters, colours, dates and file insertion: the accented-letter menu
// and its repeating button, the colour chooser's code, the date captions,
// and files inserted as a tag (with the picture's real size), as a path or
// as their content.
#include "core/doceditor.h"
#include "core/docscintilla.h"
#include "app/mainwindow.h"
#include "editing/characters.h"
#include "editing/postedit.h"
#include "tests/support/mainwindowtest.h"
#include "tests/support/markedtext.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

namespace {
using Sci = QsciScintillaBase;

// A GIF whose screen and image are `w` x `h` pixels.
QByteArray gifOfSize(int w, int h)
{
    QByteArray b = QByteArray::fromHex("474946383961010001008000" "00ffffff00000021f90401000000002c00000000"
                                       "010001000002024401003b");
    // Writes `v` as two bytes, low byte first, at `at` and `at + 1`. Bits above 16 are lost.
    auto put = [&b](int at, int v) {
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
    };
    put(6, w);
    put(8, h);
    put(31, w);
    put(33, h);
    return b;
}
} // namespace

class TstChars : public MainWindowTest
{
    Q_OBJECT

    DocEditor *m_ed = nullptr;
    std::optional<QColor> m_colour;
    QList<QColor> m_asked;

    // The whole document decoded from the editor's UTF-8 bytes.
    QString docText() const { return QString::fromUtf8(m_ed->bytes()); }

    // Opens a saved document in `folder` holding `text`, caret at the end.
    void openDocIn(const QString &folder, const QByteArray &text)
    {
        const QString path = folder + QStringLiteral("/lap.html");
        writeFile(path, text);
        m_win->documents().UjBetolt(path, QLatin1Char('h'));
        m_ed = m_win->documents().active();
        QVERIFY(m_ed);
        m_ed->SendScintilla(Sci::SCI_DOCUMENTEND);
    }

private slots:
    // Every test starts with an empty CR LF document of kind 'h'. The colour chooser hook records
    // the colour it is opened with and answers with m_colour, where empty means cancelled.
    void init()
    {
        startWindow();
        m_win->documents().UjBetolt(QString(), QLatin1Char('h'));
        m_ed = m_win->documents().active();
        QVERIFY(m_ed);
        putIntoEditor(m_ed, "", DocEol::CrLf);
        m_asked.clear();
        m_colour.reset();
        m_win->editing().postEditor().chooseColour = [this](const QColor &c) {
            m_asked << c;
            return m_colour;
        };
    }
    void cleanup()
    {
        stopWindow();
    }

    // Accented letters and "<" map to named entities, and a plain letter maps to an empty string.
    // Each of the 19 letters in the accent menu must have an entity.
    void entityTable()
    {
        QCOMPARE(entityOf(QChar(u'ő')), QStringLiteral("&otilde;"));
        QCOMPARE(entityOf(QChar(u'Ű')), QStringLiteral("&Ucirc;"));
        QCOMPARE(entityOf(QLatin1Char('<')), QStringLiteral("&lt;"));
        QCOMPARE(entityOf(QLatin1Char('a')), QString());
        const QString letters = accentMenuLetters();
        QCOMPARE(letters.size(), 19);
        for (QChar c : letters)
            QVERIFY2(!entityOf(c).isEmpty(), qPrintable(QString(c)));
    }

    // The menu item is found by its text "&ő", whose "&" is the mnemonic marker. Triggering it
    // inserts the entity and makes the repeat button show and insert "ő" from then on.
    void accentMenuSetsRepeatButton()
    {
        QAction *repeat = m_win->act(QStringLiteral("aEkezet"));
        QCOMPARE(repeat->text(), QString::fromUtf8("á"));
        QAction *o = nullptr;
        for (int i = 1; i <= 19; ++i)
            if (m_win->act(QStringLiteral("aEkezet%1").arg(i))->text() == QString::fromUtf8("&ő"))
                o = m_win->act(QStringLiteral("aEkezet%1").arg(i));
        QVERIFY(o);
        o->trigger();
        QCOMPARE(docText(), QStringLiteral("&otilde;"));
        QCOMPARE(repeat->text(), QString::fromUtf8("ő"));
        repeat->trigger();
        QCOMPARE(docText(), QStringLiteral("&otilde;&otilde;"));
        // The special-character table and the accent conversion open panels
        // of the dialog host, enabled with an HTML document.
        QVERIFY(m_win->act(QStringLiteral("aKarakter"))->isEnabled());
        QVERIFY(m_win->act(QStringLiteral("mi_specchars"))->isEnabled());
    }

    void colourCommand_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QColor>("initial");
        QTest::addColumn<QString>("result");
        QTest::newRow("code selected") << "ff8000" << true << QColor(255, 128, 0) << "0A00FF";
        QTest::newRow("nothing selected") << "" << true << QColor(Qt::white) << "0A00FF";
        QTest::newRow("cancelled") << "ff8000" << false << QColor(255, 128, 0) << "ff8000";
    }
    // The chooser starts from the selected code (ff8000 gives 255, 128, 0), or from white when
    // nothing is selected. A confirmed colour replaces or inserts "0A00FF" without "#", and a
    // cancel leaves the selection's text.
    void colourCommand()
    {
        QFETCH(QString, selected);
        QFETCH(bool, confirm);
        QFETCH(QColor, initial);
        QFETCH(QString, result);
        loadMarked(m_ed, "{" + selected + "}", DocEol::Lf);
        if (confirm)
            m_colour = QColor(10, 0, 255);
        m_win->act(QStringLiteral("mi_color"))->trigger();
        QCOMPARE(m_asked, QList<QColor>{initial});
        QCOMPARE(docText(), result);
    }

    // A start code given to Szinek takes precedence over the selection: the chooser opens with
    // 0a00ff. The answer (1, 2, 3) is written to `out` as "010203", not into the document. The
    // document text stays, but its selection is cleared.
    void colourWithStartCode()
    {
        loadMarked(m_ed, "{abc}", DocEol::Lf);
        m_colour = QColor(1, 2, 3);
        QString out;
        QVERIFY(Szinek(m_win->editing(), QStringLiteral("0a00ff"), &out));
        QCOMPARE(out, QStringLiteral("010203"));
        QCOMPARE(m_asked, QList<QColor>{QColor(10, 0, 255)});
        QCOMPARE(docText(), QStringLiteral("abc"));
        QVERIFY(!m_ed->hasSelectedText());
    }

    // Colour names are matched ignoring case ("Maroon", "silver"), "pink" and an empty name are
    // rejected, and colourCode gives two upper-case hex digits per channel.
    void englishColours()
    {
        QVERIFY(AngolSzin(QStringLiteral("Maroon")));
        QVERIFY(AngolSzin(QStringLiteral("silver")));
        QVERIFY(!AngolSzin(QStringLiteral("pink")));
        QVERIFY(!AngolSzin(QString()));
        QCOMPARE(colourCode(QColor(10, 0, 255)), QStringLiteral("0A00FF"));
    }

    void dateTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("d4");
        QTest::newRow("C") << QLocale::c() << "09:05";
        QTest::newRow("English, AM/PM") << QLocale(QLocale::English, QLocale::UnitedStates) << "9:05\u202fAM";
    }
    // Six captions are produced for 9:05:07. Caption 0 is the Hungarian long date, caption 2 is a
    // time with seconds and caption 3 a time without them, in the locale's form. Captions 4 and 5
    // join caption 1 or 0 to caption 2 with two blanks.
    void dateTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, d4);
        const QDateTime t(QDate(2024, 1, 5), QTime(9, 5, 7));
        const QStringList texts = kalamo::dateTexts(t, locale);
        QCOMPARE(texts.size(), 6);
        QCOMPARE(texts.at(0), QString::fromUtf8("2024. Január 5."));
        // Narrow and ordinary blanks before AM/PM differ between locale data versions.
        auto plain = [](QString s) { return s.remove(QChar(0x202f)).remove(QLatin1Char(' ')); };
        QCOMPARE(plain(texts.at(3)), plain(d4));
        QVERIFY(!texts.at(3).contains(QLatin1String("07")));
        QVERIFY(texts.at(2).contains(QLatin1String("07")));
        QCOMPARE(texts.at(4), texts.at(1) + QStringLiteral("  ") + texts.at(2));
        QCOMPARE(texts.at(5), texts.at(0) + QStringLiteral("  ") + texts.at(2));
        QCOMPARE(hungarianDate(QDate(2023, 12, 31)), QStringLiteral("2023. December 31."));
    }

    void dateCommandsInsertTheirCaption()
    {
        // The first date command's caption is today's Hungarian date, and triggering it inserts
        // exactly that caption.
        QAction *d1 = m_win->act(QStringLiteral("aD1"));
        QCOMPARE(d1->text(), hungarianDate(QDate::currentDate()));
        d1->trigger();
        QCOMPARE(docText(), d1->text());
    }

    void openCodeUsesRealPictureSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("gif") << "logo.gif";
        QTest::newRow("png") << "logo.png";
    }
    // The tag carries the picture's real 37 × 11 size read from the file. The path is relative to
    // the document's folder ("img/…"). Formats without an installed image reader are skipped.
    void openCodeUsesRealPictureSize()
    {
        QFETCH(QString, name);
        const QByteArray format = name.section(QLatin1Char('.'), 1).toLatin1();
        if (!QImageReader::supportedImageFormats().contains(format))
            QSKIP("picture format not available");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("img")));
        const QString pic = dir.path() + QStringLiteral("/img/") + name;
        if (format == "gif")
            writeFile(pic, gifOfSize(37, 11));
        else
            QVERIFY(QImage(37, 11, QImage::Format_RGB32).save(pic));
        openDocIn(dir.path(), "<p>");
        insertFileAsTag(m_win->editing(), pic);
        QCOMPARE(docText(), QStringLiteral("<p><IMG Src=\"img/%1\" Width=37 Height=11 Border=0>").arg(name));
    }

    void fileInsertion()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub/js")));
        const QString js = dir.path() + QStringLiteral("/sub/js/a.js");
        writeFile(js, "var a = 1;\nvar b = 2;\n");
        const QString doc = dir.path() + QStringLiteral("/sub/x.txt");
        writeFile(doc, "x");
        // The document lives in "sub", so the script becomes "js/a.js", and a selection ("link")
        // is wrapped in an A tag. The caret then sits just before the closing "</A>", 4 characters
        // from the end.
        openDocIn(dir.path() + QStringLiteral("/sub"), "");
        insertFileAsTag(m_win->editing(), js);
        QCOMPARE(docText(), QStringLiteral("<Script Language=\"JavaScript\" Src=\"js/a.js\"></script>"));
        loadMarked(m_ed, "{link}", DocEol::CrLf);
        insertFileAsTag(m_win->editing(), doc);
        QCOMPARE(docText(), QStringLiteral("<A Href=\"x.txt\">link</A>"));
        QCOMPARE(m_ed->SendScintilla(Sci::SCI_GETCURRENTPOS), long(docText().size() - 4));

        putIntoEditor(m_ed, "", DocEol::CrLf);
        // The path is made relative even though top.gif was never created: from "sub" it becomes
        // "../top.gif".
        insertFilePath(m_win->editing(), dir.path() + QStringLiteral("/top.gif"));
        QCOMPARE(docText(), QStringLiteral("../top.gif"));

        putIntoEditor(m_ed, "", DocEol::CrLf);
        // Content insertion wraps the script and turns its LF line ends into the document's CR LF.
        // A missing file inserts nothing, either as content or as a tag.
        insertFileContent(m_win->editing(), js);
        QCOMPARE(docText(), QStringLiteral("<Script Language=\"JavaScript\" Type=\"text/javascript\">\r\n"
                                           "var a = 1;\r\nvar b = 2;\r\n</Script>\r\n"));
        putIntoEditor(m_ed, "", DocEol::CrLf);
        insertFileContent(m_win->editing(), dir.path() + QStringLiteral("/missing.css"));
        insertFileAsTag(m_win->editing(), dir.path() + QStringLiteral("/missing.css"));
        QCOMPARE(docText(), QString());
    }

    void contentWrappers()
    {
        // Kind 5 wraps the content in a STYLE element, kind 4 in PHP tags, and kind 0 adds nothing
        // but the final CR LF. A trailing CR LF already present is not doubled. As a tag, kind 5
        // gives a Link element with a leading blank and kind 4 a require call.
        QCOMPARE(fileContentAsCode(QStringLiteral("a{}"), 5),
                 QStringLiteral("<STYLE Type=\"text/css\">\r\na{}\r\n</STYLE>\r\n"));
        QCOMPARE(fileContentAsCode(QStringLiteral("echo 1;\r\n"), 4), QStringLiteral("<?php\r\necho 1;\r\n?>\r\n"));
        QCOMPARE(fileContentAsCode(QStringLiteral("x"), 0), QStringLiteral("x\r\n"));
        int back = -1;
        QCOMPARE(fileAsTag(QStringLiteral("s.css"), 5, {}, {}, &back),
                 QStringLiteral(" <Link Rel=\"stylesheet\" Type=\"text/css\" Href=\"s.css\">"));
        QCOMPARE(fileAsTag(QStringLiteral("i.php"), 4, {}, {}, &back), QStringLiteral("require(\"i.php\");"));
    }
};

QTEST_MAIN(TstChars)
#include "tst_chars.moc"
