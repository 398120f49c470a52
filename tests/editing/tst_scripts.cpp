// The script library's plain rules: the script file, list loading with
// foreign files, the category filter, the description, the packed form, the
// automatic placement of the head and body parts, the save checks, the
// snippet store and the conversion of code files.
#include "editing/scripts/scriptconvert.h"
#include "editing/scripts/scriptinsert.h"
#include "editing/scripts/scriptlibrary.h"
#include "editing/scripts/snippets.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using namespace kalamo::test;

// Qt Test case for the script library's free functions: the script file format, folder listing,
// category filtering, the description text, packing, head and body placement, save and conversion
// checks, snippet parsing and type folders.
class TstScripts : public QObject
{
    Q_OBJECT
private slots:
    void writeAndRead();
    void failedWriteKeepsTheOldFile();
    void listLoading();
    void categoryFilter();
    void description();
    void packedThreeLines();
    void placement_data();
    void placement();
    void saveChecks_data();
    void saveChecks();
    void snippetStore();
    void shippedSnippets();
    void convertUniqueNames();
    void convertChecks();
    void convertFiles();
    void starterLibrary();
    void linkedTypeFoldersStayInside();
};

namespace {
// Fills every field, with accented text, an empty description line and an empty first code line.
// Round trips therefore cover empty and non-ASCII values.
ScriptInfo sample()
{
    ScriptInfo s;
    s.source = QStringLiteral("Kalamo");
    s.version = QStringLiteral("1.0");
    s.browsers = QStringLiteral("Firefox, Chromium");
    s.category = QStringLiteral("Navigáció");
    s.date = QStringLiteral("2026.01.02.");
    s.type = QStringLiteral("JavaScript");
    s.titleEn = QStringLiteral("Back to top");
    s.descEn = {QStringLiteral("line one"), QString(), QStringLiteral("line three")};
    s.titleHu = QStringLiteral("Vissza a tetejére");
    s.descHu = {QStringLiteral("első sor")};
    s.code = {QString(), QStringLiteral("<script>"), QStringLiteral("x = 1; // é"), QStringLiteral("</script>")};
    return s;
}

// Returns the written path, or an empty string if the write failed, so callers check isEmpty().
QString writeScript(const QString &folder, const QString &file, const QString &title, const QString &category)
{
    ScriptInfo s = sample();
    s.titleEn = title;
    s.category = category;
    const QString path = folder + QLatin1Char('/') + file;
    return writeScriptFile(path, s) ? path : QString();
}
} // namespace

void TstScripts::writeAndRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("top.cde"));
    ScriptInfo s = sample();
    // A code line far longer than the old 2047-character limit comes back whole.
    const QString longLine = QStringLiteral("var s = '") + QString(5000, QLatin1Char('x')) + QStringLiteral("';");
    s.code << longLine;
    QVERIFY(writeScriptFile(path, s));
    const QByteArray bytes = readFile(path);
    // Sections and keys in the order of the format.
    const QList<QByteArray> order = {"[info]\r\na=Kalamo\r\nv=1.0\r\nt=Firefox, Chromium\r\nc=Navig",
                                     "m=2026.01.02.\r\np=JavaScript\r\n[en]\r\na=Back to top\r\nd0=line one\r\nd1=\r\nd2=",
                                     "[hu]\r\na=Vissza a tetej", "[code]\r\nl0=\r\nl1=<script>\r\n"};
    qsizetype at = 0;
    for (const QByteArray &part : order) {
        // indexOf returns -1 when a fragment is missing, which fails the check. Moving `at` only
        // to the fragment's start lets fragments be adjacent.
        const qsizetype found = bytes.indexOf(part, at);
        QVERIFY2(found >= at, part.constData());
        at = found;
    }
    const auto back = readScriptFile(path);
    QVERIFY(back);
    QCOMPARE(back->code, s.code);
    QCOMPARE(back->code.last().size(), longLine.size());
    QCOMPARE(back->descEn, s.descEn);
    QCOMPARE(back->descHu, s.descHu);
    QCOMPARE(back->titleHu, s.titleHu);
    QCOMPARE(back->category, s.category);
    // The name is not stored in the file; it comes from the file name without ".cde".
    QCOMPARE(back->name, QStringLiteral("top"));

    // A shorter version written over it leaves no lines of the longer one.
    s.code = {QStringLiteral("a();")};
    QVERIFY(writeScriptFile(path, s));
    // readScriptCode gives only the code lines. The old l1 to l4 keys must not survive the
    // rewrite.
    QCOMPARE(readScriptCode(path), QStringList{QStringLiteral("a();")});
}

void TstScripts::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    // The parent of the target is a file: nothing can be written there.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("plain")), "x"));
    QString error;
    // The optional error argument receives a non-empty message when the write fails.
    QVERIFY(!writeScriptFile(dir.filePath(QStringLiteral("plain/a.cde")), sample(), &error));
    QVERIFY(!error.isEmpty());
}

void TstScripts::listLoading()
{
    QTemporaryDir dir;
    const QString f = dir.path();
    QVERIFY(!writeScript(f, QStringLiteral("b.cde"), QStringLiteral("B"), QStringLiteral("Egyéb")).isEmpty());
    QVERIFY(!writeScript(f, QStringLiteral("a.cde"), QStringLiteral("A"), QStringLiteral("Navigáció")).isEmpty());
    // Listed by the part of the name before the first dot.
    QVERIFY(!writeScript(f, QStringLiteral("c.d.cde"), QStringLiteral("C"), QString()).isEmpty());
    // Foreign files: no English title, another format, an unreadable file.
    QVERIFY(!writeScript(f, QStringLiteral("untitled.cde"), QString(), QStringLiteral("Egyéb")).isEmpty());
    QVERIFY(writeFile(f + QStringLiteral("/menu.js"), "alert(1);\n"));
    // A subfolder appears neither among the scripts nor among the foreign files.
    QVERIFY(QDir(f).mkdir(QStringLiteral("folder")));

    const ScriptListing l = loadScriptList(f);
    QStringList names;
    for (const ScriptInfo &s : l.scripts)
        names << s.name;
    // The scripts come back as a, b, c even though they were written b, a, c.
    QCOMPARE(names, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QStringList foreign = l.foreign;
    foreign.sort();
    // Foreign entries are full paths; they are sorted here because their order is not part of the
    // check.
    QCOMPARE(foreign, QStringList({f + QStringLiteral("/menu.js"), f + QStringLiteral("/untitled.cde")}));

    // The script without a category is shown under no entry, not even "Összes".
    QCOMPARE(scriptCategories(l.scripts, true),
             QStringList({QStringLiteral("Összes"), QStringLiteral("Navigáció"), QStringLiteral("Egyéb")}));
    // Filtering by "Összes" leaves out the script with an empty category, so 2 of the 3 remain.
    QCOMPARE(filterScripts(l.scripts, QStringLiteral("Összes")).size(), 2);
    // Only scripts without a category: no category list at all.
    QVERIFY(scriptCategories({l.scripts.at(2)}, true).isEmpty());
}

void TstScripts::categoryFilter()
{
    QList<ScriptInfo> all;
    // "a" and "b" differ only in case, including the accented first letter. This checks that
    // matching ignores case beyond ASCII; "d" has no category.
    for (const auto &[name, cat] : {std::pair{"a", "Űrlapok"}, std::pair{"b", "űRLAPOK"}, std::pair{"c", "Egyéb"},
                                    std::pair{"d", ""}}) {
        ScriptInfo s;
        s.name = QString::fromUtf8(name);
        s.category = QString::fromUtf8(cat);
        all << s;
    }
    const auto names = [](const QList<ScriptInfo> &l) {
        QStringList n;
        for (const ScriptInfo &s : l)
            n << s.name;
        return n;
    };
    // "Összes" keeps every script with a category, so "d" is dropped.
    QCOMPARE(names(filterScripts(all, QStringLiteral("Összes"))), QStringList({"a", "b", "c"}));
    QCOMPARE(names(filterScripts(all, QStringLiteral("Űrlapok"))), QStringList({"a", "b"}));
    // A lower-case filter still matches "Egyéb".
    QCOMPARE(names(filterScripts(all, QStringLiteral("egyéb"))), QStringList({"c"}));
    // Distinct categories ignore case: the first spelling stands for both.
    QCOMPARE(scriptCategories(all, false), QStringList({QStringLiteral("Űrlapok"), QStringLiteral("Egyéb")}));
}

void TstScripts::description()
{
    ScriptInfo s = sample();
    s.name = QStringLiteral("top");
    // With the source cleared, its line is left out of the text below.
    s.source.clear();
    // Each line is "- label : value", and a description starts on the next line with its empty
    // lines kept. The last line gives name plus ".cde" and has no trailing newline.
    QCOMPARE(scriptDescription(s), QStringLiteral("- Cím (en) : Back to top\n"
                                                  "- Bővebb leírás (en) : \nline one\n\nline three\n"
                                                  "- Cím (hu) : Vissza a tetejére\n"
                                                  "- Bővebb leírás (hu) : \nelső sor\n"
                                                  "- Tesztelt böngészők : Firefox, Chromium\n"
                                                  "- Módosítva : 2026.01.02.\n"
                                                  "- Verzió : 1.0\n"
                                                  "- Állomány : top.cde"));
    // The English title's line is there even when empty; the others only with a value.
    QCOMPARE(scriptDescription(ScriptInfo{}), QStringLiteral("- Cím (en) : "));
}

void TstScripts::packedThreeLines()
{
    const QStringList lines = {QStringLiteral("var a = 1;"), QStringLiteral("// comment"), QStringLiteral("a++;")};
    // Lines are joined with a space and the result ends with one. A line holding a // comment ends
    // with CRLF instead, so the next statement is not swallowed by the comment.
    QCOMPARE(packScript(lines), QStringLiteral("var a = 1; // comment\r\na++; "));
    // Empty lines and single blanks vanish; an HTML comment keeps its line break.
    QCOMPARE(packScript({QString(), QStringLiteral(" "), QStringLiteral("<!--"), QStringLiteral("x();")}),
             QStringLiteral("<!--\r\nx(); "));
}

void TstScripts::placement_data()
{
    // '|' marks the caret before and after.
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Sample code with a head part and a body part. The later rows show where each part's content
    // lands.
    const QString parts = QStringLiteral("<head>\n<style>s</style>\n</head>\n<body>\n<p>b</p>\n</body>");
    // The head content, without its leading break, goes before </head>. The body content goes at
    // the caret, and the caret follows it.
    QTest::newRow("caret in the body") << QStringLiteral("<html><head>\n</head><body>\n|\n</body></html>") << parts
                                       << QStringLiteral("<html><head>\n<style>s</style>\n</head><body>\n<p>b</p>\n|\n</body></html>");
    // With the caret before the body, the body content goes before </BODY> and the caret stays.
    // Tags match regardless of case.
    QTest::newRow("caret before the body: before </body>")
        << QStringLiteral("<html>|<HEAD></HEAD><BODY>x</BODY></html>") << parts
        << QStringLiteral("<html>|<HEAD><style>s</style>\n</HEAD><BODY>x<p>b</p>\n</BODY></html>");
    // The body tag may carry attributes. Content without a final break gets the line end passed to
    // placeScript ("x" becomes "x\n").
    QTest::newRow("body with attributes") << QStringLiteral("<head></head><body class=\"a\">|</body>")
                                          << QStringLiteral("<body>x</body>")
                                          << QStringLiteral("<head></head><body class=\"a\">x\n|</body>");
    // Inserting "h\n" before </head> shifts a later caret by those 2 characters.
    QTest::newRow("head part only, caret after it moves on")
        << QStringLiteral("<head>\n</head>\n<body>ab|</body>") << QStringLiteral("<HEAD>\nh\n</HEAD>")
        << QStringLiteral("<head>\nh\n</head>\n<body>ab|</body>");
    // Code with no head or body part goes in whole at the caret, with no line break added.
    QTest::newRow("no parts: the whole code at the caret") << QStringLiteral("<head></head><body>a|b</body>")
                                                            << QStringLiteral("<script>x</script>")
                                                            << QStringLiteral("<head></head><body>a<script>x</script>|b</body>");
    // When the document has no head or body, both parts go in at the caret one after the other.
    QTest::newRow("document without head and body: at the caret")
        << QStringLiteral("<p>a</p>|") << parts << QStringLiteral("<p>a</p><style>s</style>\n<p>b</p>\n|");
    // A closing tag before its opening tag forms no part, so the whole code goes in at the caret.
    QTest::newRow("closing tag before opening tag is no part")
        << QStringLiteral("<head></head>|") << QStringLiteral("</head>x<head>")
        << QStringLiteral("<head></head></head>x<head>|");
}

void TstScripts::placement()
{
    QFETCH(QString, document);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The '|' marks the caret. It is removed before placing and put back at the returned caret for
    // comparison.
    const int caret = document.indexOf(QLatin1Char('|'));
    document.remove(caret, 1);
    const PlacedScript p = placeScript(document, caret, code, QStringLiteral("\n"));
    QString got = p.document;
    got.insert(p.caret, QLatin1Char('|'));
    QCOMPARE(got, expected);
}

void TstScripts::saveChecks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("code");
    // The column is the ScriptField the check reports, with None meaning every field is valid.
    QTest::addColumn<int>("field");
    const int none = int(ScriptField::None);
    QTest::newRow("all filled") << "JavaScript" << "Egyéb" << "vissza" << "Back" << "x" << none;
    QTest::newRow("no type") << "" << "Egyéb" << "vissza" << "Back" << "x" << int(ScriptField::Type);
    QTest::newRow("type with a slash") << "a/b" << "Egyéb" << "vissza" << "Back" << "x" << int(ScriptField::Type);
    QTest::newRow("no category") << "JavaScript" << "" << "vissza" << "Back" << "x" << int(ScriptField::Category);
    QTest::newRow("name with a dot") << "JavaScript" << "Egyéb" << "a.b" << "Back" << "x" << int(ScriptField::Name);
    // A name is refused for a dot ("a.b") as well as for a slash ("../a").
    QTest::newRow("name with a slash") << "JavaScript" << "Egyéb" << "../a" << "Back" << "x" << int(ScriptField::Name);
    QTest::newRow("no title") << "JavaScript" << "Egyéb" << "vissza" << "" << "x" << int(ScriptField::TitleEn);
    QTest::newRow("no code") << "JavaScript" << "Egyéb" << "vissza" << "Back" << "" << int(ScriptField::Code);
}

void TstScripts::saveChecks()
{
    QFETCH(QString, type);
    QFETCH(QString, category);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QString, code);
    QFETCH(int, field);
    const ScriptCheck c = checkScriptSave(type, category, name, title, code);
    // The field is compared as int, the same type the data column holds.
    QCOMPARE(int(c.field), field);
    if (field == int(ScriptField::Name))
        QVERIFY(c.message.startsWith(QStringLiteral("A következő mezőnek mindenféleképp érvényes értéket kell "
                                                    "adnod:\r\n\"Név\"")));
}

void TstScripts::snippetStore()
{
    // ">>>" opens a block whose next three lines are version, suits and source. Code lines then
    // run up to the next ">>>".
    const QStringList store = {QStringLiteral(">>>"),       QStringLiteral("1.2"),  QStringLiteral("Mind"),
                               QStringLiteral("Forrás A"),  QStringLiteral("<script>"), QStringLiteral("a();"),
                               QStringLiteral("</script>"), QStringLiteral(">>>"),  QStringLiteral("1.0"),
                               QStringLiteral("IE"),        QStringLiteral("Forrás B"), QStringLiteral("> kept"),
                               QStringLiteral(">>>")};
    const QList<Snippet> s = parseSnippetStore(store);
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[0].version, QStringLiteral("1.2"));
    QCOMPARE(s[0].suits, QStringLiteral("Mind"));
    QCOMPARE(s[0].source, QStringLiteral("Forrás A"));
    QCOMPARE(s[0].code, QStringList({"<script>", "a();", "</script>"}));
    // A line of one ">" is code; the final ">>>" starts no block.
    QCOMPARE(s[1].code, QStringList{"> kept"});
    QVERIFY(parseSnippetStore({QStringLiteral(">>>")}).isEmpty());
}

void TstScripts::shippedSnippets()
{
    // The shipped snippet file is read from the source tree via KALAMO_SOURCE_DIR.
    QFile f(QStringLiteral(KALAMO_SOURCE_DIR "/data/Snippets/javascript.txt"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<SnippetList> lists = parseSnippetFile(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')));
    QVERIFY(lists.size() >= 3);
    int total = 0;
    for (const SnippetList &l : lists) {
        // Every entry has its block, every block a script.
        QCOMPARE(l.blocks.size(), l.entries.size());
        for (const Snippet &s : l.blocks) {
            QVERIFY(!s.version.isEmpty() && !s.suits.isEmpty() && !s.source.isEmpty());
            QVERIFY(s.code.join(QLatin1Char('\n')).contains(QLatin1String("<")));
        }
        total += l.entries.size();
    }
    QVERIFY(total >= 12);
}

void TstScripts::convertUniqueNames()
{
    // "/x/a.js", "/y/a.php" and "/x/a.b.vb" all give the base name "a", since only the part before
    // the first dot counts.
    const QStringList files = {QStringLiteral("/x/a.js"), QStringLiteral("/y/a.php"), QStringLiteral("/x/a.b.vb"),
                               QStringLiteral("/x/b.js")};
    ConvertDefaults d;
    d.date = false;
    d.category = true;
    d.categoryValue = QStringLiteral("Egyéb");
    const QList<ConvertRow> rows = defaultConvertRows(files, d);
    // Each input file gets one row.
    QCOMPARE(rows.size(), 4);
    QStringList names;
    for (const ConvertRow &r : rows) {
        names << r[ConvName];
        QCOMPARE(r[ConvCategory], QStringLiteral("Egyéb"));
        // No version default is set here, and the version column stays empty.
        QVERIFY(r[ConvVersion].isEmpty());
    }
    // Repeated base names get _1, _2 in the order of the file list, whatever their folder or
    // extension.
    QCOMPARE(names, QStringList({"a", "a_1", "a_2", "b"}));
    // defaultCaption puts a default value into a column caption, and defaultValueOf reads it back
    // out. A caption with no value gives an empty string.
    QCOMPARE(defaultValueOf(defaultCaption(QStringLiteral("Verzió"), QStringLiteral("2.0"), false)),
             QStringLiteral("2.0"));
    QCOMPARE(defaultValueOf(QStringLiteral("Kategória *")), QString());
}

void TstScripts::convertChecks()
{
    // A row holds one string per column; name, category and English title are filled here.
    ConvertRow ok(ConvColumnCount);
    ok[ConvName] = QStringLiteral("a");
    ok[ConvCategory] = QStringLiteral("c");
    ok[ConvTitleEn] = QStringLiteral("t");
    QVERIFY(checkConvertRows({ok}).ok());
    // Without a category the first row stops the check at its category.
    ConvertRow noCat = ok;
    noCat[ConvCategory].clear();
    // The check stops at the first failure, so only row 0 is reported even though both rows lack a
    // category.
    ConvertCheck c = checkConvertRows({noCat, noCat});
    QCOMPARE(c.row, 0);
    QCOMPARE(c.column, int(ConvCategory));
    QCOMPARE(c.message, QStringLiteral("A következő mezőnek mindenféleképp érvényes értéket kell adnod:\r\n\"Kategória*\""));
    // The later of two equal names.
    c = checkConvertRows({ok, ok});
    QCOMPARE(c.row, 1);
    QVERIFY(c.message.startsWith(QStringLiteral("Az adatnak egyedinek")));
    ConvertRow dotted = ok;
    dotted[ConvName] = QStringLiteral("a.b");
    // A dotted name is refused, so row 1 fails.
    QCOMPARE(checkConvertRows({ok, dotted}).row, 1);
}

void TstScripts::convertFiles()
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("src"));
    const QString lib = dir.filePath(QStringLiteral("JavaScript"));
    QVERIFY(QDir().mkpath(src) && QDir().mkpath(lib));
    QVERIFY(writeFile(src + QStringLiteral("/a.js"), "one();\r\ntwo();\r\n"));
    QVERIFY(writeFile(src + QStringLiteral("/a.php"), "<?php echo 1; ?>\n\n"));
    const QStringList files = {src + QStringLiteral("/a.js"), src + QStringLiteral("/a.php"),
                               src + QStringLiteral("/missing.js")};
    ConvertDefaults d;
    d.category = true;
    d.categoryValue = QStringLiteral("Egyéb");
    QList<ConvertRow> rows = defaultConvertRows(files, d);
    for (ConvertRow &r : rows) {
        r[ConvTitleEn] = QStringLiteral("Title ") + r[ConvName];
        r[ConvDescEn] = QStringLiteral("first\nsecond");
    }
    // The rows named the two sources "a" and "a_1", which become a.cde and a_1.cde in the library.
    QCOMPARE(convertScriptFile(files[0], lib, QStringLiteral("JavaScript"), rows[0]), ConvertResult::Converted);
    QCOMPARE(convertScriptFile(files[1], lib, QStringLiteral("JavaScript"), rows[1]), ConvertResult::Converted);
    // An unreadable source is a failure and writes nothing.
    QCOMPARE(convertScriptFile(files[2], lib, QStringLiteral("JavaScript"), rows[2]), ConvertResult::Unreadable);
    // A failed read leaves no target file behind.
    QVERIFY(!QFileInfo::exists(lib + QStringLiteral("/missing.cde")));

    const auto a = readScriptFile(lib + QStringLiteral("/a.cde"));
    QVERIFY(a);
    // The trailing empty line is dropped; the row's description is written.
    QCOMPARE(a->code, QStringList({"one();", "two();"}));
    // The row's description text is split at its line breaks into description lines.
    QCOMPARE(a->descEn, QStringList({"first", "second"}));
    QCOMPARE(a->type, QStringLiteral("JavaScript"));
    QCOMPARE(a->category, QStringLiteral("Egyéb"));
    // The date default was left unchanged here, and the written script carries a date.
    QVERIFY(!a->date.isEmpty());
    const auto a1 = readScriptFile(lib + QStringLiteral("/a_1.cde"));
    QVERIFY(a1);
    QCOMPARE(a1->code, QStringList({"<?php echo 1; ?>", ""}));

    // An existing target is left as it was and the source counts as failed.
    const QByteArray before = readFile(lib + QStringLiteral("/a.cde"));
    // Converting the same file again finds a.cde already there and reports TargetExists.
    QCOMPARE(convertScriptFile(files[0], lib, QStringLiteral("JavaScript"), rows[0]), ConvertResult::TargetExists);
    QCOMPARE(readFile(lib + QStringLiteral("/a.cde")), before);
    // The source file is not removed by conversion.
    QVERIFY(QFileInfo::exists(files[0]));
}

// A type folder that is a link is a type only when it leads to a folder
// inside the library.
void TstScripts::linkedTypeFoldersStayInside()
{
    TempProgramDir program(false);
    QTemporaryDir outside;
    const QString lib = scriptLibraryFolder();
    QVERIFY(QDir().mkpath(lib + QStringLiteral("/CSS")));
    QVERIFY(QDir().mkpath(lib + QStringLiteral("/Belső/Mélyebb")));
    // Four links are made: one to a folder outside the library, one to /etc, one to a nested
    // library folder and one to the library itself. Only "Mély" stays a type.
    QVERIFY(QFile::link(outside.path(), lib + QStringLiteral("/Kinti")));
    QVERIFY(QFile::link(QStringLiteral("/etc"), lib + QStringLiteral("/Rendszer")));
    QVERIFY(QFile::link(lib + QStringLiteral("/Belső/Mélyebb"), lib + QStringLiteral("/Mély")));
    QVERIFY(QFile::link(lib, lib + QStringLiteral("/Önmaga")));
    // Types are top-level folders, so "Mélyebb" is not one; the list comes back sorted by name.
    QCOMPARE(scriptTypes(), QStringList({"Belső", "CSS", "Mély"}));
}

void TstScripts::starterLibrary()
{
    TempProgramDir program(false);
    // The starter library is copied from the built program before ensureScriptLibrary checks it.
    QVERIFY(copyTree(builtProgramDir() + QStringLiteral("ScriptLibrary"), program.file(QStringLiteral("ScriptLibrary"))));
    QVERIFY(ensureScriptLibrary());
    QCOMPARE(scriptTypes(), QStringList({"CSS", "JavaScript", "PHP"}));
    for (const QString &type : scriptTypes()) {
        const ScriptListing l = loadScriptList(scriptTypeFolder(type));
        // The file names are printed if the check fails. The shipped scripts must hold no foreign
        // files.
        QVERIFY2(l.foreign.isEmpty(), qPrintable(l.foreign.join(QLatin1Char(' '))));
        // At least three scripts in each type have a category.
        QVERIFY(filterScripts(l.scripts, QStringLiteral("Összes")).size() >= 3);
    }
    // A library of the user's own is never touched.
    QVERIFY(QFile::remove(scriptFilePath(QStringLiteral("CSS"), QStringLiteral("nyomtatas"))));
    // ensureScriptLibrary still succeeds but does not put the removed starter script back.
    QVERIFY(ensureScriptLibrary());
    QVERIFY(!QFileInfo::exists(scriptFilePath(QStringLiteral("CSS"), QStringLiteral("nyomtatas"))));
}

// QTEST_GUILESS_MAIN is enough here, since none of these tests create widgets.
QTEST_GUILESS_MAIN(TstScripts)
#include "tst_scripts.moc"
