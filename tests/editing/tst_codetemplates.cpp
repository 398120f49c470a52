// Code-template sets and document templates: the set list, what a template
// inserts, the keyword checks, and the set file written at every change.
#include "core/messages.h"
#include "core/names.h"
#include "editing/templates/codetemplates.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Exercises the template free functions and TemplateSet directly on temporary folders, with no
// window.
class TstCodeTemplates : public QObject
{
    Q_OBJECT
private slots:
    void setNames();
    void setFileStaysInside();
    void insertion_data();
    void insertion();
    void codeForThePanel();
    void keywordChecks_data();
    void keywordChecks();
    void newAppends();
    void modifyMovesToTheEnd();
    void deleteIsWrittenAtOnce();
    void deletingTheLastDeletesTheFile();
    void failedWriteKeepsTheChange();
    void builtInDocumentTemplates();
};

// templateSetName takes the part before ".cde" in upper case; a bare "cde" has no such part and
// yields an empty name.
void TstCodeTemplates::setNames()
{
    QCOMPARE(templateSetName(QStringLiteral("web.cde")), QStringLiteral("WEB"));
    QCOMPARE(templateSetName(QStringLiteral("cde")), QString());
    QTemporaryDir dir;
    // Set files hold a keyword line followed by "="-prefixed code lines, each ended by CR LF.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("web.cde")), "a\r\n=b\r\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Php.cde")), "a\r\n=b\r\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("html.ptr")), "x"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.cde")));
    // Only regular *.cde files are listed: html.ptr and the folder named folder.cde are skipped.
    // "Php.cde" and "web.cde" come back as PHP and WEB, in that order.
    QCOMPARE(templateSets(dir.path()), QStringList({QStringLiteral("PHP"), QStringLiteral("WEB")}));
}

// An existing file is matched regardless of case. An unknown name gets NAME.cde in the folder. A
// name with path parts or an empty name gets an empty path, so nothing is written outside the
// folder.
void TstCodeTemplates::setFileStaysInside()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("web.cde")), "a\r\n=b\r\n"));
    // The existing file of another case is the set's file.
    QCOMPARE(templateSetFile(dir.path(), QStringLiteral("WEB")), dir.filePath(QStringLiteral("web.cde")));
    QCOMPARE(templateSetFile(dir.path(), QStringLiteral("NEW")), dir.filePath(QStringLiteral("NEW.cde")));
    QVERIFY(templateSetFile(dir.path(), QStringLiteral("../x")).isEmpty());
    QVERIFY(templateSetFile(dir.path(), QString()).isEmpty());
}

// back is the number of characters from the end of text to where the caret lands after insertion.
void TstCodeTemplates::insertion_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("back");
    const QString bold = QStringLiteral("b\r\n=<b>|</b>\r\n");
    QTest::newRow("no selection") << bold << "b" << "" << "<b></b>" << 4;
    // The selection goes in at the "|" mark: "<b>bold</b>" is 11 characters, and back 8 puts the
    // caret right after "<b>".
    QTest::newRow("selection at the mark") << bold << "b" << "bold" << "<b>bold</b>" << 8;
    QTest::newRow("keyword of another case") << bold << "B" << "" << "<b></b>" << 4;
    // The mark sits before "</p>", so back is 4. The CR LF between the lines is two characters of
    // text.
    QTest::newRow("two lines, CR LF counts two") << QStringLiteral("p\r\n=<p>\r\n=|</p>\r\n") << "p" << ""
                                                 << "<p>\r\n</p>" << 4;
    // With no mark the selection is put first, and back equals the whole length 5, so the caret
    // lands at the start.
    QTest::newRow("no mark: selection at the start") << QStringLiteral("hr\r\n=<hr>\r\n") << "hr" << "x"
                                                     << "x<hr>" << 5;
    // The blank line ends the code of "a", so "=2" after it is not part of it.
    QTest::newRow("empty line ends the code") << QStringLiteral("a\r\n=1|\r\n\r\n=2\r\n") << "a" << "" << "1" << 0;
    // An unknown keyword yields empty text and back 0, whatever the selection.
    QTest::newRow("missing keyword") << bold << "i" << "x" << "" << 0;
}

void TstCodeTemplates::insertion()
{
    QFETCH(QString, file);
    QFETCH(QString, keyword);
    QFETCH(QString, selection);
    QFETCH(QString, text);
    QFETCH(int, back);
    const TemplateInsertion got = templateInsertion(parseAbbreviations(file), keyword, selection);
    QCOMPARE(got.text, text);
    QCOMPARE(got.back, back);
}

// templateCode returns the code without the mark and writes the mark's offset from the start into
// caret. "<p>\r\n" is 5 characters, so caret becomes 5. The lookup of "P" ignores case.
void TstCodeTemplates::codeForThePanel()
{
    const AbbreviationList list = parseAbbreviations(QStringLiteral("p\r\n=<p>\r\n=|</p>\r\n"));
    // -2 is a value no call would leave, so the comparison shows the out-parameter was written.
    int caret = -2;
    QCOMPARE(templateCode(list, QStringLiteral("P"), &caret), QStringLiteral("<p>\r\n</p>"));
    QCOMPARE(caret, 5);
    QCOMPARE(templateFirstLine(list, QStringLiteral("p")), QStringLiteral("<p>"));
    // "<p>" with the caret after it is stored as "=<p>|".
    QCOMPARE(templateLines(QStringLiteral("<p>"), 3), QStringList{QStringLiteral("<p>|")});
    // templateLines is the reverse of templateCode. It splits at line breaks and puts "|" at the
    // caret offset: offset 2 in "a\nb" falls after "a\n", so "|b" starts the second line.
    QCOMPARE(templateLines(QStringLiteral("a\nb"), 2), QStringList({QStringLiteral("a"), QStringLiteral("|b")}));
}

// The existing keywords are bold and ital; with modify set, "bold" is the template being edited.
void TstCodeTemplates::keywordChecks_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<int>("problem");
    // The enum is stored as int because the problem column is int.
    const auto P = [](KeywordProblem p) { return int(p); };
    QTest::newRow("fine") << "tbl" << false << P(KeywordProblem::None);
    QTest::newRow("empty") << "" << false << P(KeywordProblem::Empty);
    QTest::newRow("blank") << "a b" << false << P(KeywordProblem::Blank);
    QTest::newRow("tab") << "a\tb" << false << P(KeywordProblem::Blank);
    QTest::newRow("line end") << "a\nb" << false << P(KeywordProblem::Blank);
    QTest::newRow("leading =") << "=x" << false << P(KeywordProblem::LeadingEquals);
    QTest::newRow("leading ;") << ";x" << false << P(KeywordProblem::LeadingSemicolon);
    // The duplicate check ignores case, so BOLD clashes with bold.
    QTest::newRow("duplicate in another case") << "BOLD" << false << P(KeywordProblem::Duplicate);
    QTest::newRow("modify keeps its keyword") << "bold" << true << P(KeywordProblem::None);
    // Keeping the same keyword is allowed, but a case-only change to it counts as a duplicate.
    QTest::newRow("modify to a case change only") << "Bold" << true << P(KeywordProblem::Duplicate);
    QTest::newRow("modify to another taken keyword") << "ITAL" << true << P(KeywordProblem::Duplicate);
}

void TstCodeTemplates::keywordChecks()
{
    QFETCH(QString, keyword);
    QFETCH(bool, modify);
    QFETCH(int, problem);
    const QStringList keywords{QStringLiteral("bold"), QStringLiteral("ital")};
    QCOMPARE(int(checkTemplateKeyword(keyword, keywords, QStringLiteral("bold"), modify)), problem);
}

// add appends the keyword and its lines with CR LF and writes the file at once, so modified() is
// false afterwards.
void TstCodeTemplates::newAppends()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("web.cde"));
    QVERIFY(writeFile(file, "a\r\n=1\r\n"));
    TemplateSet set(file);
    QVERIFY(set.add(QStringLiteral("p"), templateLines(QStringLiteral("<p>"), 3)));
    QCOMPARE(readFile(file), QByteArray("a\r\n=1\r\np\r\n=<p>|\r\n"));
    QVERIFY(!set.modified());
    // A new set's file is made by its first template.
    TemplateSet fresh(dir.filePath(QStringLiteral("NEW.cde")));
    QVERIFY(fresh.list().isEmpty());
    QVERIFY(fresh.add(QStringLiteral("x"), {QStringLiteral("y")}));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("NEW.cde"))), QByteArray("x\r\n=y\r\n"));
}

// modify finds "B" regardless of case and drops b with both its lines (=2 and =3). It writes the
// new entry at the end of the file. An unknown keyword returns false.
void TstCodeTemplates::modifyMovesToTheEnd()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("web.cde"));
    QVERIFY(writeFile(file, "a\r\n=1\r\nb\r\n=2\r\n=3\r\nc\r\n=4\r\n"));
    TemplateSet set(file);
    QVERIFY(set.modify(QStringLiteral("B"), QStringLiteral("bb"), {QStringLiteral("5|")}));
    QCOMPARE(readFile(file), QByteArray("a\r\n=1\r\nc\r\n=4\r\nbb\r\n=5|\r\n"));
    QVERIFY(!set.modify(QStringLiteral("missing"), QStringLiteral("x"), {}));
}

// remove writes at once; a fresh TemplateSet on the file sees only b.
void TstCodeTemplates::deleteIsWrittenAtOnce()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("web.cde"));
    QVERIFY(writeFile(file, "a\r\n=1\r\nb\r\n=2\r\n"));
    TemplateSet set(file);
    QVERIFY(set.remove(QStringLiteral("a")));
    QCOMPARE(readFile(file), QByteArray("b\r\n=2\r\n"));
    QCOMPARE(TemplateSet(file).keywords(), QStringList{QStringLiteral("b")});
}

// Removing the only template deletes the file, so templateSets no longer lists the set.
void TstCodeTemplates::deletingTheLastDeletesTheFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("web.cde"));
    QVERIFY(writeFile(file, "a\r\n=1\r\n"));
    TemplateSet set(file);
    QVERIFY(set.remove(QStringLiteral("A")));
    QVERIFY(!QFile::exists(file));
    QVERIFY(templateSets(dir.path()).isEmpty());
}

// When writing fails, add returns false and fills error. The new template stays in memory and
// modified() stays true.
void TstCodeTemplates::failedWriteKeepsTheChange()
{
    QTemporaryDir dir;
    // The set's folder is a file: nothing can be written below it.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Patterns")), "x"));
    TemplateSet set(dir.filePath(QStringLiteral("Patterns/web.cde")));
    QString error;
    QVERIFY(!set.add(QStringLiteral("a"), {QStringLiteral("1")}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(set.modified());
    QCOMPARE(set.keywords(), QStringList{QStringLiteral("a")});
}

// egy(EgyTemplateHint) is read while TempProgramDir exists. Its text goes into each template's
// comment: an HTML comment on the second of ten CR LF lines, and a "//" line in JavaScript and
// PHP.
void TstCodeTemplates::builtInDocumentTemplates()
{
    TempProgramDir program;
    const QString c = egy(EgyTemplateHint);
    QVERIFY(!c.isEmpty());
    const QStringList html = builtInDocumentTemplate(QStringLiteral("HTML")).split(QStringLiteral("\r\n"));
    QCOMPARE(html.size(), 10);
    QCOMPARE(html.first(), QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 //EN\">"));
    QCOMPARE(html.at(1), QStringLiteral("<!-- ") + c + QStringLiteral(" -->"));
    QCOMPARE(html.last(), QStringLiteral("</HTML>"));
    QCOMPARE(builtInDocumentTemplate(QStringLiteral("JavaScript")),
             QStringLiteral("// ") + c + QStringLiteral("\r\nfunction ()\r\n{\r\n \r\n}"));
    QCOMPARE(builtInDocumentTemplate(QStringLiteral("PHP")),
             QStringLiteral("<?php \r\n// ") + c + QStringLiteral("\r\n \r\n \r\n?>"));
    // The file name is the lower-case template name plus ".ptr".
    QCOMPARE(documentTemplateFileName(QStringLiteral("JavaScript")), QStringLiteral("javascript.ptr"));
}

// The tests open no widgets, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TstCodeTemplates)
#include "tst_codetemplates.moc"
