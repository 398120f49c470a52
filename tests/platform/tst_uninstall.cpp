/*
 * Tests the uninstall script writer: quoting a word for the shell, writing delete.sh into the
 * program folder and the messages that name it. The script tests build a fake program folder
 * holding the program's files and user folders, run the script with sh from an unrelated working
 * folder, and compare every remaining entry. Helpers write a small file together with its parent
 * folders and list a tree as sorted relative paths.
 */
#include "platform/uninstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;

namespace {
// Returns true only if the file opened and every byte was written; the parent folders are created
// first.
bool put(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList allEntries(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}
} // namespace

class TstUninstall : public QObject
{
    Q_OBJECT
private slots:
    void shellQuote_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("plain") << "/opt/kalamo/";
        QTest::newRow("quote") << "/home/o'brien/x";
        QTest::newRow("dollar and backtick") << "/a/$(id)/`id`/${HOME}";
        QTest::newRow("blanks, glob, newline") << "/a b/*/?\n; rm -rf /";
        QTest::newRow("only quotes") << "'''";
        QTest::newRow("empty") << "";
    }
    // printf %s adds no newline, so the output must equal the word exactly, including the empty
    // word and one made only of quotes.
    void shellQuote()
    {
        // sh must read the quoted word back as exactly the original word.
        QFETCH(QString, word);
        QProcess sh;
        sh.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                        QStringLiteral("printf %s ") + UninstallScript::shellQuote(word)});
        QVERIFY(sh.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), word);
    }

    void scriptRemovesOnlyTheProgramFiles()
    {
        QTemporaryDir tmp;
        const QString root = tmp.path();
        // A program folder whose name would run commands if it were not quoted.
        const QString prog = root + QStringLiteral("/kal'amo $(touch pwned1) `touch pwned2` \"q\"; touch pwned3 & \\x");
        const QString exe = prog + QStringLiteral("/htmlkalamo");
        // The files the script is expected to remove; readme.html is then left without write
        // permission, to check that the script still removes it.
        const QStringList programFiles{
            "htmlkalamo", "Data/codecomplate.txt", "Data/gotolist.txt", "Data/helplinks.txt",
            "Data/helpprograms.txt", "Data/htmlhelp.html", "Data/html-kalamo.html",
            "Data/inserttext.txt", "Data/kalamo.cfg", "Data/config.ini", "Data/readme.html",
            "Data/reopens.txt", "Data/searched.txt", "Data/testprograms.txt", "uninstall.bat"};
        for (const QString &f : programFiles)
            QVERIFY(put(prog + QLatin1Char('/') + f));
        QFile::setPermissions(prog + QStringLiteral("/Data/readme.html"), QFileDevice::ReadOwner);
        QVERIFY(QDir().mkpath(prog + QStringLiteral("/JavaScript")));
        QVERIFY(put(prog + QStringLiteral("/Projects/site/index.html")));
        QVERIFY(put(prog + QStringLiteral("/Patterns/mine.tpl")));
        QVERIFY(put(prog + QStringLiteral("/Skins/App_Skins.zip")));
        // neighbour.txt sits beside the program folder and must survive.
        QVERIFY(put(root + QStringLiteral("/neighbour.txt")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/cwd")));

        QVERIFY(UninstallScript::write(prog, exe));
        const QString script = prog + QStringLiteral("/delete.sh");
        QVERIFY(QFileInfo(script).isExecutable());

        QProcess sh;
        // The script runs from an empty cwd folder, so anything written or removed relative to the
        // working folder would show up there.
        sh.setWorkingDirectory(root + QStringLiteral("/cwd"));
        sh.start(QStringLiteral("sh"), {script});
        QVERIFY(sh.waitForFinished(60000));
        QCOMPARE(sh.exitStatus(), QProcess::NormalExit);

        // What is left: the user's folders with content, the skins, the
        // neighbour; the empty JavaScript and Data folders and the script are gone.
        QCOMPARE(allEntries(prog),
                 (QStringList{"Patterns", "Patterns/mine.tpl", "Projects", "Projects/site",
                              "Projects/site/index.html", "Skins", "Skins/App_Skins.zip"}));
        QCOMPARE(allEntries(root + QStringLiteral("/cwd")), QStringList());
        QVERIFY(QFile::exists(root + QStringLiteral("/neighbour.txt")));
        // None of the commands embedded in the folder name may have run, whether in the parent
        // folder or the program folder.
        for (const char *p : {"pwned1", "pwned2", "pwned3"}) {
            QVERIFY(!QFile::exists(root + QLatin1Char('/') + QLatin1String(p)));
            QVERIFY(!QFile::exists(prog + QLatin1Char('/') + QLatin1String(p)));
        }
    }

    // A Data folder that holds a file the program did not ship stays with that file, while the
    // executable, config.ini and the script itself go.
    void dataFolderWithUserFilesStays()
    {
        QTemporaryDir tmp;
        const QString prog = tmp.path() + QStringLiteral("/p");
        QVERIFY(put(prog + QStringLiteral("/htmlkalamo")));
        QVERIFY(put(prog + QStringLiteral("/Data/config.ini")));
        QVERIFY(put(prog + QStringLiteral("/Data/mine.txt")));
        QVERIFY(UninstallScript::write(prog, prog + QStringLiteral("/htmlkalamo")));
        QProcess sh;
        sh.start(QStringLiteral("sh"), {prog + QStringLiteral("/delete.sh")});
        QVERIFY(sh.waitForFinished(60000));
        QCOMPARE(allEntries(prog), (QStringList{"Data", "Data/mine.txt"}));
    }

    void writeFailureIsReported()
    {
        QTemporaryDir tmp;
        QVERIFY(put(tmp.filePath(QStringLiteral("file"))));
        // A program folder below a plain file cannot hold the script.
        const QString prog = tmp.filePath(QStringLiteral("file/prog"));
        // write must return false when the script cannot be created.
        QVERIFY(!UninstallScript::write(prog, prog + QStringLiteral("/htmlkalamo")));
    }

    void messagesNameTheScript()
    {
        // The given folder already ends in a slash; the message ends with a CRLF followed by that
        // folder and delete.sh, with no extra slash.
        QVERIFY(UninstallScript::doneMessage(true, QStringLiteral("/opt/k/"))
                    .endsWith(QStringLiteral("\r\n/opt/k/delete.sh")));
        QCOMPARE(UninstallScript::question(false),
                 QStringLiteral("Do you really uninstall all files of the program?"));
    }
};

QTEST_GUILESS_MAIN(TstUninstall)
#include "tst_uninstall.moc"
