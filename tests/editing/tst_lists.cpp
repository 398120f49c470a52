// The abbreviation list format and the insert list file.
#include "core/doceditor.h"
#include "tests/support/mainwindowtest.h"
#include "core/messages.h"
#include "editing/abbrev.h"
#include "editing/editinghub.h"
#include "editing/insertlist.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <Qsci/qsciscintilla.h>
#include <QTest>

#include <cerrno>

using namespace kalamo;
using namespace kalamo::test;

class TstLists : public QObject
{
    Q_OBJECT

    static QString randomText(QRandomGenerator &rng, int maxLen, bool withBreaks)
    {
        // The alphabet holds the characters the formats give meaning to ('=', ';', '|', quotes,
        // tabs), accented letters and a surrogate pair stored as two QChars. Each is drawn on its
        // own, so a string may hold an unpaired half.
        static const QString alphabet = QString::fromUtf8("ab=;|<>\" \táőŰ\t.-!") + QChar(0xD83D) + QChar(0xDE00);
        QString s;
        // bounded() excludes its upper limit, so the length runs from 0 to maxLen inclusive. For
        // example, maxLen 10 gives 0 to 10 characters.
        const int n = rng.bounded(maxLen + 1);
        for (int i = 0; i < n; ++i) {
            // With breaks, three extra indices past the alphabet pick a lone CR, a lone LF or a
            // CRLF. Each break kind is then as likely as any single alphabet character.
            const int k = rng.bounded(alphabet.size() + (withBreaks ? 3 : 0));
            if (k == alphabet.size())
                s += QLatin1Char('\r');
            else if (k == alphabet.size() + 1)
                s += QLatin1Char('\n');
            else if (k == alphabet.size() + 2)
                s += QStringLiteral("\r\n");
            else
                s += alphabet.at(k);
        }
        return s;
    }

private slots:
    void abbreviationFormat()
    {
        // The text mixes CRLF, LF and lone CR breaks. It holds a comment, an '=' line before any
        // keyword, a blank line, a keyword with no lines ("EMPTY") and "b", which differs from "B"
        // only in case. That leaves four entries.
        const QString text = QStringLiteral(
            "; comment\r\n=orphan line\r\nB\r\n=<B>|</b>\r\n\r\nul\n=<ul>\n=  <li>|</li>\n=</ul>\rEMPTY\r\nb\r\n=second\r\n");
        const AbbreviationList l = parseAbbreviations(text);
        QCOMPARE(l.size(), 4);
        // The '|' inside an expansion line is kept as text by the parser; it only has meaning when
        // the expansion is built.
        QCOMPARE(l[0], (Abbreviation{"B", {"<B>|</b>"}}));
        QCOMPARE(l[1], (Abbreviation{"ul", {"<ul>", "  <li>|</li>", "</ul>"}}));
        QCOMPARE(l[2], (Abbreviation{"EMPTY", {}}));
        // Case-insensitive, the first match wins.
        QCOMPARE(findAbbreviation(l, "b")->lines, QStringList{"<B>|</b>"});
        QCOMPARE(findAbbreviation(l, "UL")->keyword, QStringLiteral("ul"));
        // An unknown keyword gives a null result, not an empty entry.
        QVERIFY(!findAbbreviation(l, "x"));
        // The mark starts at -2 so the check below proves expansionText wrote it.
        int mark = -2;
        // Lines are joined with CRLF and the '|' is removed, with its offset reported through the
        // pointer. "<ul>" (4) plus CRLF (2) plus "  <li>" (6) gives 12.
        QCOMPARE(expansionText(l[1], true, &mark), QStringLiteral("<ul>\r\n  <li></li>\r\n</ul>"));
        QCOMPARE(mark, 12);
        const Abbreviation twoMarks{"X", {"a|b|c"}};
        // With two marks, the last '|' is the caret and the earlier one stays as text. In "a|b|c"
        // the second '|' sits at index 3, so the result is "a|bc" with mark 3.
        QCOMPARE(expansionText(twoMarks, false, &mark), QStringLiteral("a|bc"));
        QCOMPARE(mark, 3);
    }

    void builtInListHasTwentyNineKeywordsAndSurvivesAWrite()
    {
        // The built-in list is returned by reference and compared by value throughout these tests.
        const AbbreviationList &d = defaultAbbreviations();
        QCOMPARE(d.size(), 29);
        QCOMPARE(d.first().keyword, QStringLiteral("!-"));
        QCOMPARE(d.last().keyword, QStringLiteral("MIDDLE"));
        QCOMPARE(findAbbreviation(d, "frame")->lines.value(1), QStringLiteral("  <FRAME Name=\"menu\" Src=\"http://.html\">"));
        QCOMPARE(findAbbreviation(d, "table")->lines.size(), 10);
        // Writing the built-in list and parsing it again must give an equal list, including the
        // ten-line "table" entry.
        QCOMPARE(parseAbbreviations(writeAbbreviations(d)), d);
    }

    void garbageParsesAndWrittenListsReadBack()
    {
        // A fixed seed makes every round the same on each run, so a failing case can be
        // reproduced.
        QRandomGenerator rng(20261213);
        for (int round = 0; round < 400; ++round) {
            // Any text parses into keyword lines that are not comments or expansion lines.
            const AbbreviationList parsed = parseAbbreviations(randomText(rng, 200, true));
            for (const Abbreviation &a : parsed) {
                QVERIFY(!a.keyword.isEmpty());
                QVERIFY(!a.keyword.startsWith('=') && !a.keyword.startsWith(';'));
            }
            // A list the program writes reads back to the same keywords and expansions.
            AbbreviationList list;
            const int n = rng.bounded(8);
            for (int i = 0; i < n; ++i) {
                Abbreviation a;
                // Keywords are drawn again until the format can hold them: not empty, and not
                // starting with the expansion sign '=' or the comment sign ';'.
                do
                    a.keyword = randomText(rng, 10, false);
                while (a.keyword.isEmpty() || a.keyword.startsWith('=') || a.keyword.startsWith(';'));
                const int lines = rng.bounded(4);
                for (int k = 0; k < lines; ++k)
                    a.lines << randomText(rng, 30, false);
                list << a;
            }
            const QString written = writeAbbreviations(list);
            QCOMPARE(parseAbbreviations(written), list);
            // Every LF the writer produces must come right after a CR, so written files use CRLF
            // only.
            QVERIFY(!written.contains(QRegularExpression("[^\\r]\\n")));
        }
        // Entries the format cannot hold are left out instead of corrupting the file.
        const AbbreviationList bad{{"=x", {"a"}}, {";c", {}}, {"", {"a"}}, {"k", {"a\r\nb"}}, {"ok", {"fine"}}};
        QCOMPARE(parseAbbreviations(writeAbbreviations(bad)), (AbbreviationList{{"ok", {"fine"}}}));
    }

    void abbreviationFileOfTheSet()
    {
        TempProgramDir dir;
        // A set file that does not exist loads as the built-in list, not as an empty one.
        QCOMPARE(loadAbbreviationFile(dir.file("Patterns/NINCS.cde")), defaultAbbreviations());
        // The program's own files: UTF-8, or Windows-1250 when not valid UTF-8.
        QVERIFY(writeFile(dir.file("Patterns/A.cde"), "\xE1rv\r\n=\xF5\xFB|\r\n"));
        QCOMPARE(loadAbbreviationFile(dir.file("Patterns/A.cde")),
                 (AbbreviationList{{QString::fromUtf8("árv"), {QString::fromUtf8("őű|")}}}));
        QVERIFY(writeProgramTextFile(dir.file("Patterns/B.cde"), writeAbbreviations({{QString::fromUtf8("ő"), {"x"}}})));
        // The exact bytes show UTF-8 output with no byte order mark and CRLF line ends.
        QCOMPARE(readFile(dir.file("Patterns/B.cde")), QByteArray("\xC5\x91\r\n=x\r\n"));
        QCOMPARE(loadAbbreviationFile(dir.file("Patterns/B.cde")).value(0).keyword, QString::fromUtf8("ő"));
    }

    void insertListDefaultIsWrittenWhenMissing()
    {
        TempProgramDir dir;
        // Removing Data forces the loader to create the folder as well as the default file.
        QDir(dir.file("Data")).removeRecursively();
        const QString path = dir.file("Data/inserttext.txt");
        const InsertListLoad r = loadInsertList(path);
        QVERIFY(r.wroteDefault);
        QVERIFY(!r.writeFailed);
        // The default file has 68 lines but gives 60 entries, because its comment and empty lines
        // are skipped.
        QCOMPARE(r.entries.size(), 60);
        QCOMPARE(r.entries.first(), QStringLiteral("<Head></head>"));
        QCOMPARE(r.entries.at(17), QStringLiteral("<Hr>"));
        QCOMPARE(r.entries.last(), QStringLiteral("Window"));
        const QByteArray bytes = readFile(path);
        // Each of the 68 default lines, the last one included, ends with CRLF.
        QCOMPARE(bytes.count("\r\n"), 68);
        QVERIFY(bytes.startsWith(QString::fromUtf8(";           Ez a HTML-Kalamo program kódbeszúrási listáját tartalmazó állomány\r\n\r\n;Az itt").toUtf8()));
        QCOMPARE(defaultInsertListLines().size(), 68);
        // The user's own file is read as it is: comments and empty lines skipped, order kept.
        QVERIFY(writeFile(path, "; mine\r\n\r\n<Z>\r\n  indented\n<A></a>"));
        QCOMPARE(loadInsertList(path).entries, (QStringList{"<Z>", "  indented", "<A></a>"}));
    }

    void insertListWriteFailureIsReportedAndTheBuiltInListUsed()
    {
        TempProgramDir dir;
        std::unique_ptr<TfrmMain> win;
        {
            BoxAnswerer boxes;
            win = std::make_unique<TfrmMain>();
        }
        // Data cannot be a folder now.
        QDir(dir.file("Data")).removeRecursively();
        // A plain file named Data makes creating Data/inserttext.txt fail with ENOTDIR, which the
        // message text below names.
        QVERIFY(writeFile(dir.file("Data"), "x"));
        BoxAnswerer boxes;
        // Argument 1 reloads the insert list, as the checks on insertList() in this file show.
        win->editing().SynBetolt(1);
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].kind, MsgBox::Critical);
        // With the cause: Data is a file.
        QCOMPARE(boxes.requests[0].text, mes(23) + QStringLiteral("\r\n") + dir.file("Data/inserttext.txt")
                                             + QStringLiteral("\r\n\r\n") + writeFailureText(ENOTDIR));
        // After the failed write the window still has the 60 built-in entries.
        QCOMPARE(win->editing().insertList().size(), 60);
        QFile::remove(dir.file("Data"));
        BoxAnswerer closing;
        // Any box shown while the window closes is answered No.
        closing.setDefault(MsgBox::No);
        win.reset();
    }

    void abbreviationSetIsLoadedByName()
    {
        TempProgramDir dir;
        BoxAnswerer boxes;
        TfrmMain win;
        QCOMPARE(win.editing().abbreviations(), defaultAbbreviations());
        QVERIFY(writeFile(dir.file("Patterns/SAJAT.cde"), "K\r\n=<k>|</k>\r\n"));
        win.editing().setTemplateSet(QStringLiteral("SAJAT"));
        // Argument 2 reloads the abbreviations from Patterns/<set>.cde for the current template
        // set.
        win.editing().SynBetolt(2);
        QCOMPARE(win.editing().abbreviations(), (AbbreviationList{{"K", {"<k>|</k>"}}}));
    }

    // Without a current template set the built-in list is used and no file
    // is read: not even one named only by the extension.
    void noTemplateSetMeansTheBuiltInListAndNoFile()
    {
        TempProgramDir dir;
        // A file named only by the extension would match if the empty set name were simply joined
        // to ".cde". The checks below prove it is not read.
        QVERIFY(writeFile(dir.file("Patterns/.cde"), "NAMELESS\r\n=<n>|\r\n"));
        BoxAnswerer boxes;
        TfrmMain win;
        QVERIFY(win.editing().templateSet().isEmpty());
        win.editing().SynBetolt(2);
        QCOMPARE(win.editing().abbreviations(), defaultAbbreviations());
        // No box is shown, so the missing set is not treated as an error.
        QCOMPARE(boxes.requests.size(), 0);
    }

    void savingAListFromAnEditorReloadsIt()
    {
        TempProgramDir dir;
        BoxAnswerer boxes;
        // Any question during the test, such as on closing, is answered No.
        boxes.setDefault(MsgBox::No);
        auto win = std::make_unique<TfrmMain>();
        win->show();
        const QString path = dir.file("Data/inserttext.txt");
        QVERIFY(writeFile(path, "<Q>\r\n"));
        win->editing().SynBetolt(1);
        QCOMPARE(win->editing().insertList(), QStringList{"<Q>"});
        win->documents().UjBetolt(path, QLatin1Char(' '));
        // The caret is moved to the document's end before each insert, so text is appended after
        // the existing "<Q>" line.
        win->documents().active()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        win->documents().active()->insert(QStringLiteral("<W>\r\n"));
        win->documents().active()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        win->documents().active()->insert(QStringLiteral("<W>"));
        QVERIFY(win->documents().saveActive());
        // The expected list is {"<Q>", "<W>", "<W>"}, built by splitting the joined text on CRLF.
        QCOMPARE(win->editing().insertList(), (QStringList{"<Q>", "<W>\r\n<W>"}).join("\r\n").split("\r\n"));

        // The set is named before its file is written, so saving T.cde is recognised as the
        // current set's file.
        win->editing().setTemplateSet(QStringLiteral("T"));
        QVERIFY(writeFile(dir.file("Patterns/T.cde"), "K\r\n=k\r\n"));
        // The spy is attached before the file is opened, so any reload is counted.
        QSignalSpy refilled(&win->editing(), &EditingHub::abbreviationsReloaded);
        win->documents().UjBetolt(dir.file("Patterns/T.cde"), QLatin1Char(' '));
        win->documents().active()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        win->documents().active()->insert(QStringLiteral("L\r\n=l\r\n"));
        QVERIFY(win->documents().saveActive());
        QCOMPARE(refilled.size(), 1);
        // The reloaded list holds K from the file and L added in the editor.
        QCOMPARE(win->editing().abbreviations().size(), 2);
        win.reset();
    }
};

// QTEST_MAIN creates a full application object, which the TfrmMain windows above need.
QTEST_MAIN(TstLists)
#include "tst_lists.moc"
