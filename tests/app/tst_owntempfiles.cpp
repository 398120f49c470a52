// The list of the program's own temporary files under Data/: what it keeps
// between runs, and what the next start removes of what a killed run left:
// only plain files with the names the program makes; a user's file, a link,
// a folder or an entry of another shape is forgotten and left in place.
#include "core/owntempfiles.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>

using namespace kalamo;
using namespace kalamo::test;

class TstOwnTempFiles : public QObject
{
    Q_OBJECT

private slots:
    void keptFromRunToRun()
    {
        QTemporaryDir dir;
        const QString list = dir.filePath("Data/tempfiles.lst");
        // A folder name with a line break cannot split its entry in two.
        const QString a = dir.filePath("site\n/x_Ab12Cd.html");
        const QString b = dir.filePath("other/tmp_zz99ZZ.php");
        {
            OwnTempFiles files(list);
            files.add(a);
            files.add(b);
            files.add(a);
            QCOMPARE(files.files(), (QStringList{a, b}));
        }
        QCOMPARE(readFile(list).count('\n'), 2);
        OwnTempFiles again(list);
        QCOMPARE(again.files(), (QStringList{a, b}));
        again.forget(a);
        QCOMPARE(OwnTempFiles(list).files(), QStringList{b});
        // Nothing is left of a temporary write beside the list.
        QCOMPARE(QDir(dir.filePath("Data")).entryList(QDir::Files | QDir::Hidden), QStringList{"tempfiles.lst"});
    }

    void leftoversOfAKilledRun_data()
    {
        QTest::addColumn<QString>("name");  // inside the site folder
        QTest::addColumn<QString>("kind");  // file, link, folder
        QTest::addColumn<bool>("removed");
        QTest::newRow("the program's preview") << "tmp_a1B2c3.html" << "file" << true;
        QTest::newRow("another stored name") << "elonezet_Zz0099.php" << "file" << true;
        QTest::newRow("without extension") << "tmp_a1B2c3" << "file" << true;
        QTest::newRow("the user's page") << "index.html" << "file" << false;
        QTest::newRow("the user's tmp.html") << "tmp.html" << "file" << false;
        QTest::newRow("five letters") << "tmp_a1B2c.html" << "file" << false;
        QTest::newRow("a link of that shape") << "tmp_LINK00.html" << "link" << false;
        QTest::newRow("a folder of that shape") << "tmp_DIR000.html" << "folder" << false;
    }

    void leftoversOfAKilledRun()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString site = dir.filePath("my site");
        QVERIFY(QDir().mkpath(site));
        const QString target = dir.filePath("precious.html");
        QVERIFY(writeFile(target, "the user's"));
        const QString path = site + "/" + name;
        if (kind == "file")
            QVERIFY(writeFile(path, "left"));
        else if (kind == "link")
            QVERIFY(QFile::link(target, path));
        else
            QVERIFY(QDir().mkpath(path));
        const QString list = dir.filePath("Data/tempfiles.lst");
        OwnTempFiles(list).add(path);

        OwnTempFiles next(list);
        const QStringList gone = next.removeLeftovers();
        QCOMPARE(gone, removed ? QStringList{path} : QStringList());
        QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
        QCOMPARE(readFile(target), QByteArray("the user's"));
        // Either way the entry is forgotten: the list is empty now.
        QVERIFY(next.files().isEmpty());
        QVERIFY(OwnTempFiles(list).files().isEmpty());
    }

    // A list that is not a plain file (here a FIFO) is not read, and a
    // relative entry is never taken.
    void strangeListsAreNotFollowed()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("Data")));
        const QString fifo = dir.filePath("Data/tempfiles.lst");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(OwnTempFiles(fifo).files().isEmpty());
        QVERIFY(QFile::remove(fifo));
        QVERIFY(writeFile(dir.filePath("tmp_a1B2c3.html"), "x"));
        QVERIFY(writeFile(fifo, "tmp_a1B2c3.html\n../tmp_a1B2c3.html\n"));
        OwnTempFiles files(fifo);
        QVERIFY(files.files().isEmpty());
        QVERIFY(files.removeLeftovers().isEmpty());
        QVERIFY(QFileInfo::exists(dir.filePath("tmp_a1B2c3.html")));
    }
};

QTEST_MAIN(TstOwnTempFiles)
#include "tst_owntempfiles.moc"
