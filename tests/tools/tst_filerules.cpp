// The file panel's rules: the mask, the filters, the favourites, renaming
// and moving onto an existing file, select by type.
#include "tools/files/filerules.h"

#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

// Exercises the file rules as plain functions and a Favourites object, with no window.
class TestFileRules : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a filter caption, an entry name, whether the entry is a folder, and whether
    // the mask should accept it.
    void mask_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("shown");
        QTest::newRow("all: html") << "*.*" << "a.html" << false << true;
        // "*.*" accepts hidden names and names without any dot.
        QTest::newRow("all: hidden") << "*.*" << ".hidden" << false << true;
        QTest::newRow("all: no extension") << "*.*" << "README" << false << true;
        QTest::newRow("HTM: htm") << "HTM" << "index.htm" << false << true;
        // Matching ignores case, but the whole extension must match, so .html fails under HTM.
        QTest::newRow("HTM: upper case") << "HTM" << "INDEX.HTM" << false << true;
        QTest::newRow("HTM: html excluded") << "HTM" << "index.html" << false << false;
        // Folders pass every mask, even one whose name ends in another extension.
        QTest::newRow("HTM: a folder named x.css") << "HTM" << "x.css" << true << true;
        QTest::newRow("HTM: folder") << "HTM" << "site" << true << true;
        QTest::newRow("HTML: htm excluded") << "HTML" << "index.htm" << false << false;
        // Only the last extension counts: a.htm.html is HTML.
        QTest::newRow("HTML: last extension") << "HTML" << "a.htm.html" << false << true;
        // A name that merely equals the extension has no extension, so it is rejected.
        QTest::newRow("CSS: no extension") << "CSS" << "css" << false << false;
        QTest::newRow("PHP3") << "PHP3" << "x.php3" << false << true;
        QTest::newRow("PHP3: php excluded") << "PHP3" << "x.php" << false << false;
    }
    void mask()
    {
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(bool, shown);
        // This guards against a row naming a caption that does not exist.
        QVERIFY(fileFilterCaptions().contains(filter));
        QCOMPARE(maskAccepts(maskOfFilter(filter), name, folder), shown);
    }
    void filterMasks()
    {
        QCOMPARE(fileFilterCaptions().size(), 20);
        QCOMPARE(fileFilterCaptions().first(), QStringLiteral("*.*"));
        QCOMPARE(fileFilterCaptions().last(), QStringLiteral("TXT"));
        QCOMPARE(maskOfFilter("*.*"), QStringLiteral("*.*"));
        // A caption is lowered and prefixed with "*.", while "*.*" is kept as is.
        QCOMPARE(maskOfFilter("HTM"), QStringLiteral("*.htm"));
        QCOMPARE(maskOfFilter("JPEG"), QStringLiteral("*.jpeg"));
        // An empty mask accepts everything.
        QVERIFY(maskAccepts(QString(), "anything.bin", false));
    }

    void favouriteFileTwiceKeepsOneWithNewerOffset()
    {
        Favourites f;
        f.addFile("/w/a.html", 10);
        f.addFile("/w/b.html", 3);
        // Adding a.html again moves it to the end and returns its new row, 1. The offset is
        // replaced and stored as the text "42".
        QCOMPARE(f.addFile("/w/a.html", 42), 1);
        QCOMPARE(f.files().size(), 2);
        QCOMPARE(f.files().at(0).file, QStringLiteral("/w/b.html"));
        QCOMPARE(f.files().at(1), (FavouriteFile{"/w/a.html", "42"}));
    }
    void favouriteFolderLosesTrailingSeparator_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::newRow("slash") << "/home/u/site/" << "/home/u/site" << "site";
        // Every trailing separator is stripped, forward or backslash, but the root "/" is kept.
        QTest::newRow("two slashes") << "/home/u/site//" << "/home/u/site" << "site";
        QTest::newRow("backslash") << "/home/u/site\\" << "/home/u/site" << "site";
        QTest::newRow("plain") << "/srv/www" << "/srv/www" << "www";
        QTest::newRow("root") << "/" << "/" << "/";
    }
    void favouriteFolderLosesTrailingSeparator()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        Favourites f;
        f.addFolder(given);
        // Adding the stored form again does not make a second entry.
        f.addFolder(stored); // the same folder again: still one entry
        QCOMPARE(f.folders(), QStringList{stored});
        // With false the caption is the last name, with true the full stored path; for the root
        // both are "/".
        QCOMPARE(Favourites::folderCaption(f.folders().first(), false), caption);
        QCOMPARE(Favourites::folderCaption(f.folders().first(), true), stored);
    }
    void favouritesStoredAsPathBarOffset()
    {
        // TempProgramDir provides the Data/config.ini location. The settings singleton is reset so
        // earlier tests leave nothing behind.
        TempProgramDir dir;
        Settings &s = Settings::instance();
        s.resetToDefaults();
        Favourites f;
        f.addFile("/w/x y.html", 7);
        f.addFile("/w/b.html", 0);
        f.addFolder("/w/site/");
        s.favFiles = f.files();
        s.favFolders = f.folders();
        QVERIFY(s.save());
        const QByteArray ini = readFile(dir.file("Data/config.ini"));
        // Each favourite file is written as FavF<n>=path|offset with a CRLF ending, the space kept
        // as is. QVERIFY2 prints the whole file if the line is missing.
        QVERIFY2(ini.contains("FavF0=/w/x y.html|7\r\n"), ini.constData());
        QVERIFY(ini.contains("FavF1=/w/b.html|0\r\n"));
        // Resetting before load proves the values come back from the file.
        s.resetToDefaults();
        QVERIFY(s.load());
        QCOMPARE(s.favFiles.size(), 2);
        QCOMPARE(s.favFiles.at(0), (FavouriteFile{"/w/x y.html", "7"}));
        QCOMPARE(s.favFiles.at(1), (FavouriteFile{"/w/b.html", "0"}));
        QCOMPARE(s.favFolders, QStringList{"/w/site"});
    }
    void rowAfterRemoval()
    {
        // In these cases the result is the smaller of the row and the count minus one: 1, then 2,
        // then -1 for an empty list.
        QCOMPARE(Favourites::rowAfterRemoval(1, 3), 1);
        QCOMPARE(Favourites::rowAfterRemoval(3, 3), 2); // the last one went: the previous
        QCOMPARE(Favourites::rowAfterRemoval(0, 0), -1);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        // An empty or unchanged name gives Unchanged, a slash or ".." gives Invalid, an existing
        // file or folder gives Exists, and a change of case only is Ok.
        QTest::newRow("same name") << "a.html" << int(RenameCheck::Unchanged);
        QTest::newRow("empty") << "" << int(RenameCheck::Unchanged);
        QTest::newRow("slash moves elsewhere") << "../a.html" << int(RenameCheck::Invalid);
        QTest::newRow("sub folder") << "sub/a.html" << int(RenameCheck::Invalid);
        QTest::newRow("dot dot") << ".." << int(RenameCheck::Invalid);
        QTest::newRow("existing") << "b.html" << int(RenameCheck::Exists);
        QTest::newRow("existing folder") << "sub" << int(RenameCheck::Exists);
        QTest::newRow("new") << "c.html" << int(RenameCheck::Ok);
        QTest::newRow("case only") << "A.html" << int(RenameCheck::Ok);
    }
    void rename()
    {
        QFETCH(QString, name);
        QFETCH(int, result);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.html"), "a"));
        QVERIFY(writeFile(dir.filePath("b.html"), "b"));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        const RenameCheck c = checkRename(dir.filePath("a.html"), name);
        QCOMPARE(int(c.result), result);
        // newPath is only checked when the result is Ok, and then lies in the same folder.
        if (c.result == RenameCheck::Ok)
            QCOMPARE(c.newPath, dir.filePath(name));
    }

    void moveReplacesOnlyAfterCompleteCopy()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("src.html"), "new"));
        QVERIFY(writeFile(dir.filePath("dst.html"), "old"));
        QString error;
        // The move has to succeed, with the error text shown on failure. Afterwards the source is
        // gone and the old target is replaced by its contents.
        QVERIFY2(moveReplacing(dir.filePath("src.html"), dir.filePath("dst.html"), &error), qPrintable(error));
        QVERIFY(!QFile::exists(dir.filePath("src.html")));
        QCOMPARE(readFile(dir.filePath("dst.html")), QByteArray("new"));
    }
    void moveAcrossFileSystems()
    {
        // /dev/shm is another file system here: copy, then take the target's place.
        if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            QSKIP("no second file system");
        QTemporaryDir here;
        QTemporaryDir there(QStringLiteral("/dev/shm/kalamo-XXXXXX"));
        QVERIFY(there.isValid());
        // 3 << 20 is 3,145,728 bytes, which gives the copy more than a few bytes to carry.
        QVERIFY(writeFile(here.filePath("src.html"), QByteArray(3 << 20, 'x')));
        QVERIFY(writeFile(there.filePath("dst.html"), "old"));
        QString error;
        QVERIFY2(moveReplacing(here.filePath("src.html"), there.filePath("dst.html"), &error), qPrintable(error));
        QCOMPARE(readFile(there.filePath("dst.html")).size(), 3 << 20);
        QVERIFY(!QFile::exists(here.filePath("src.html")));
        // Listing hidden files too shows that no temporary file is left beside the target.
        QCOMPARE(QDir(there.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dst.html"});
    }
    void failedMoveLeavesBoth()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("src.html"), "new"));
        QVERIFY(writeFile(dir.filePath("file"), "a file, not a folder"));
        QString error;
        // "file/dst.html" cannot be made below a regular file, so the move fails with an error
        // text and both files stay as they were.
        QVERIFY(!moveReplacing(dir.filePath("src.html"), dir.filePath("file/dst.html"), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(dir.filePath("src.html")), QByteArray("new"));
        QCOMPARE(readFile(dir.filePath("file")), QByteArray("a file, not a folder"));
    }

    // Each row gives the typed text, the extension it normalises to, and the names that extension
    // marks.
    void selectByType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("marked");
        const QStringList names{"a.html", "b.HTML", "c.htm", "d.xhtml", "e.css", "html"};
        QTest::newRow("html") << "html" << ".html" << QStringList{"a.html", "b.HTML"};
        // A leading dot is added when missing and the text is lowered. ".html" marks a.html and
        // b.HTML but neither d.xhtml nor the name "html".
        QTest::newRow("dot upper") << ".HTM" << ".htm" << QStringList{"c.htm"};
        // Empty input gives an empty extension, which marks nothing.
        QTest::newRow("empty unmarks") << "" << "" << QStringList{};
    }
    void selectByType()
    {
        QFETCH(QString, typed);
        QFETCH(QString, extension);
        QFETCH(QStringList, marked);
        QCOMPARE(selectionExtension(typed), extension);
        QStringList got;
        // The names are tested in a fixed order, so got can be compared directly with marked.
        for (const QString &n : {"a.html", "b.HTML", "c.htm", "d.xhtml", "e.css", "html"})
            if (hasSelectionExtension(n, selectionExtension(typed)))
                got << n;
        QCOMPARE(got, marked);
    }
};

QTEST_MAIN(TestFileRules)
#include "tst_filerules.moc"
