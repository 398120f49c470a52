/*
 * Tests the service library's file-name, path, folder and command functions through their C
 * interface, mostly as data-driven rows. The command tests cover splitting a command into words
 * without shell expansion, capturing output, the output limit, time-outs and stopping the whole
 * process group. liveMembersOfGroup reads /proc to see whether any member of a group still runs
 * after the stop.
 */
#include "varnel/varnel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TstFiles : public QObject
{
    Q_OBJECT
private slots:
    void validName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QByteArray("index.html") << true;
        QTest::newRow("accents and inner blank") << QByteArray("új lap.html") << true;
        QTest::newRow("dot inside") << QByteArray("a.b.c") << true;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("leading dot") << QByteArray(".htaccess") << false;
        QTest::newRow("leading blank") << QByteArray(" lap.html") << false;
        QTest::newRow("vertical bar") << QByteArray("a|b") << false;
        // Loops over the bytes of the literal without its terminating zero; the vertical bar is
        // tested on its own above.
        for (char c : QByteArray("<>/\\:*?\"")) {
            QTest::addRow("forbidden %c", c) << (QByteArray("a") + c + "b") << false;
        }
        QTest::newRow("line feed") << QByteArray("a\nb") << false;
        QTest::newRow("carriage return") << QByteArray("a\rb") << false;
        QTest::newRow("tab") << QByteArray("a\tb") << false;
        QTest::newRow("backspace") << QByteArray("a\bb") << false;
        // The literal is split because \x01b would be read as one escape, b being a hex digit.
        // Control characters other than line feed, carriage return, tab and backspace are
        // accepted.
        QTest::newRow("other control character") << QByteArray("a\x01" "b") << true;
    }
    void validName()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, valid);
        QCOMPARE(D_ErvenyesFajlNev(name.constData()) != 0, valid);
    }

    void nullNameIsInvalid() { QCOMPARE(D_ErvenyesFajlNev(nullptr), 0); }

    void repairName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("colon and question mark") << QByteArray("a:b?c") << QByteArray("a_b_c");
        QTest::newRow("all nine") << QByteArray("<>/\\:*?\"|") << QByteArray("_________");
        // Only the nine forbidden characters become underscores. The tab stays, so a repaired name
        // can still fail validName.
        QTest::newRow("controls and accents stay") << QByteArray("új\tlap.html")
                                                  << QByteArray("új\tlap.html");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
    }
    void repairName()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray(D_ErvenyesFajlNevRa(name.constData())), expected);
    }

    void longFileName()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The temporary folder may itself lie behind a symbolic link; the expected paths are
        // resolved ones, so the root must be resolved too.
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        QVERIFY(QDir(root).mkpath("real/Sub Dir"));
        QFile f(root + "/real/Sub Dir/Lap.html");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QFile::link(root + "/real", root + "/link"));

        // Through a symbolic link and ".." the clean, resolved path comes back.
        const QByteArray messy = (root + "/link/Sub Dir/../Sub Dir/./Lap.html").toUtf8();
        QCOMPARE(QString::fromUtf8(D_LongFileName(messy.constData())),
                 root + "/real/Sub Dir/Lap.html");
        const QByteArray dir = (root + "/link/").toUtf8();
        // The trailing slash is dropped along with the link.
        QCOMPARE(QString::fromUtf8(D_LongFileName(dir.constData())), root + "/real");

        // A path that does not exist comes back exactly as given.
        const QByteArray missing = (root + "/link/../nincs/./x.html").toUtf8();
        // Nothing is cleaned here: the .. and . parts stay in the returned path.
        QCOMPARE(QByteArray(D_LongFileName(missing.constData())), missing);
        QCOMPARE(QByteArray(D_LongFileName("")), QByteArray());
        // A QByteArray built from a null pointer is empty, so these checks accept either a null or
        // an empty result.
        QCOMPARE(QByteArray(D_LongFileName(nullptr)), QByteArray());
    }

    void shortFileNameIsTheInput()
    {
        QCOMPARE(QByteArray(D_ShortFileName("/no/such/Hosszú Név.html")),
                 QByteArray("/no/such/Hosszú Név.html"));
    }

    void systemFolders()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QByteArray old = qgetenv("TMPDIR");
        // TMPDIR is given with a trailing slash, and the result must come back without it.
        qputenv("TMPDIR", (tmp.path() + "/").toUtf8());
        const QString got = QString::fromUtf8(D_TempDir());
        // Restored before the comparison, since a failing QCOMPARE returns from the function.
        qputenv("TMPDIR", old);
        QCOMPARE(got, tmp.path());

        QCOMPARE(QByteArray(D_WinDir()), QByteArray("/usr/bin"));
        QCOMPARE(QByteArray(D_GetWinVersion()), QByteArray());
    }

    void dirCreate()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QByteArray deep = (tmp.path() + "/a/b c/é").toUtf8();
        D_DirCreate(deep.constData());
        QVERIFY(QFileInfo(QString::fromUtf8(deep)).isDir());
        D_DirCreate(deep.constData()); // already there: nothing happens

        // A level that is a file cannot become a folder; the error is swallowed.
        QFile f(tmp.path() + "/file");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QByteArray blocked = (tmp.path() + "/file/x/y").toUtf8();
        D_DirCreate(blocked.constData());
        QVERIFY(!QFileInfo::exists(QString::fromUtf8(blocked)));
        // Empty and null paths must return without effect and without crashing.
        D_DirCreate("");
        D_DirCreate(nullptr);
    }

    void executeCommand_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("output");
        // Words are split by shell quoting alone: single quotes keep everything, and double quotes
        // or a backslash keep blanks inside a word. Nothing is expanded or interpreted, so $, *,
        // ~, backticks, ;, | and > reach the program as text.
        QTest::newRow("quotes and backslash")
            << QByteArray("printf '[%s]' \"a b\" 'c  d' e\\ f")
            << QByteArray("[a b][c  d][e f]");
        QTest::newRow("variable not expanded") << QByteArray("echo $HOME") << QByteArray("$HOME\n");
        QTest::newRow("variable in double quotes not expanded")
            << QByteArray("echo \"${HOME}x\"") << QByteArray("${HOME}x\n");
        QTest::newRow("escapes inside double quotes")
            << QByteArray("printf '%s' \"a\\\"b\\\\c\\d\\$\"") << QByteArray("a\"b\\c\\d$");
        QTest::newRow("backslash kept inside single quotes")
            << QByteArray("printf '%s' 'c\\d'") << QByteArray("c\\d");
        QTest::newRow("no glob, tilde or backticks")
            << QByteArray("echo * ~ `id` $(id)") << QByteArray("* ~ `id` $(id)\n");
        QTest::newRow("no pipe or separator")
            << QByteArray("echo a;b | cat && x > y") << QByteArray("a;b | cat && x > y\n");
        QTest::newRow("empty quoted word is an argument")
            << QByteArray("printf '[%s]' a '' b") << QByteArray("[a][][b]");
        QTest::newRow("standard error not captured")
            << QByteArray("sh -c 'echo out; echo err >&2; exit 3'") << QByteArray("out\n");
        // cat ends at once only if its standard input is at end of file; an input left open would
        // make the call hang.
        QTest::newRow("standard input is empty") << QByteArray("cat") << QByteArray();
        // Malformed, empty or unstartable commands all give empty output.
        QTest::newRow("missing program") << QByteArray("no-such-program-kalamo x")
                                         << QByteArray();
        QTest::newRow("missing program by path") << QByteArray("/nonexistent/prog")
                                                 << QByteArray();
        QTest::newRow("unclosed quote") << QByteArray("echo 'abc") << QByteArray();
        QTest::newRow("trailing backslash") << QByteArray("echo abc\\") << QByteArray();
        QTest::newRow("empty line") << QByteArray("   ") << QByteArray();
    }
    void executeCommand()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, output);
        QCOMPARE(QByteArray(D_ExecuteCommand(command.constData())), output);
    }

    void executeCommandLongOutput()
    {
        // Far more than a pipe holds: the reader must drain it while the
        // child still writes.
        QByteArray expected;
        // 300000 numbered lines come to more than 1 MiB, which the next check confirms.
        for (int i = 1; i <= 300000; ++i)
            expected += QByteArray::number(i) + '\n';
        QVERIFY(expected.size() > 1024 * 1024);
        const QByteArray got(D_ExecuteCommand("seq 1 300000"));
        // Sizes are compared first, so a mismatch reports two numbers; QVERIFY then compares the
        // bytes without printing a megabyte of text.
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
    }

    void executeCommandNull() { QCOMPARE(QByteArray(D_ExecuteCommand(nullptr)), QByteArray()); }

    void endlessOutputIsCut()
    {
        // A program that never stops writing: the output ends at the limit,
        // the program is stopped, and the caller is told.
        int status = -1;
        // yes writes without end, and the time-out is long, so the stop must come from the output
        // limit; it is reported through status as D_EXEC_TRUNCATED.
        const char *out = D_ExecuteCommandEx("yes", 60000, &status);
        QCOMPARE(status, D_EXEC_TRUNCATED);
        // The returned text ends exactly at the limit, and its first 16 bytes are eight y lines.
        QCOMPARE(qstrlen(out), size_t(D_EXEC_MAX_OUTPUT));
        QVERIFY(QByteArray(out, 16) == QByteArray("y\ny\ny\ny\ny\ny\ny\ny\n"));
        // The plain call has the same limit.
        QCOMPARE(qstrlen(D_ExecuteCommand("yes")), size_t(D_EXEC_MAX_OUTPUT));
    }

    void timeOut_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<int>("status");
        QTest::newRow("program that waits") << QByteArray("sleep 300") << QByteArray() << D_EXEC_TIMED_OUT;
        QTest::newRow("output so far is kept")
            << QByteArray("sh -c 'echo started; exec sleep 300'") << QByteArray("started\n") << D_EXEC_TIMED_OUT;
        // The shell ends, what it started holds the output open: stopped with it.
        QTest::newRow("child holding the output")
            << QByteArray("sh -c 'sleep 300 & echo started'") << QByteArray("started\n") << D_EXEC_TIMED_OUT;
        // The output closes at once but the program keeps running, so the call must still wait for
        // it, time out and keep what it read.
        QTest::newRow("output closed, program runs on")
            << QByteArray("sh -c 'echo done; exec sleep 300 >&-'") << QByteArray("done\n") << D_EXEC_TIMED_OUT;
        // A program that ends within the time-out reports status 0.
        QTest::newRow("quick program") << QByteArray("echo quick") << QByteArray("quick\n") << 0;
    }
    void timeOut()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, output);
        QFETCH(int, status);
        int got = -1;
        // 300 s programs against a short time-out: a missing time-out shows as
        // a test that runs into its own limit.
        QCOMPARE(QByteArray(D_ExecuteCommandEx(command.constData(), 500, &got)), output);
        QCOMPARE(got, status);
    }

    void stoppedProgramLeavesNothingRunning()
    {
        // The whole process group goes, what the program started included.
        // The inner shell prints its own id, which is the group's id.
        int status = 0;
        // $$ reaches sh untouched, since the splitter expands nothing; a 300 time-out against two
        // 300 s sleeps forces the stop.
        const QByteArray out(D_ExecuteCommandEx("sh -c 'echo $$; sleep 300 & sleep 300'", 300, &status));
        QCOMPARE(status, D_EXEC_TIMED_OUT);
        bool ok = false;
        const int group = out.trimmed().toInt(&ok);
        // A group id of 0 or 1, or text that is not a number, would make the group check
        // meaningless.
        QVERIFY2(ok && group > 1, out.constData());
        // Members may take a moment to go, so the count is polled for up to 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(liveMembersOfGroup(group), 0, 10000);
    }

private:
    // Processes of the group that are not just waiting to be collected.
    static int liveMembersOfGroup(int group)
    {
        int live = 0;
        // Entries that are not processes have no stat file and fail to open, and so do processes
        // that end during the scan; both are skipped.
        const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &pid : pids) {
            QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray stat = f.readAll();
            // pid (comm) state ppid pgrp ...; comm may hold blanks
            const qsizetype close = stat.lastIndexOf(')');
            if (close < 0)
                continue;
            // close + 2 skips the parenthesis and the blank after it, so index 0 is the state, 1
            // the parent id and 2 the process group. State Z marks a process waiting to be
            // collected.
            const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
            if (fields.size() > 2 && fields.at(2).toInt() == group && fields.at(0) != "Z")
                ++live;
        }
        return live;
    }
};

QTEST_GUILESS_MAIN(TstFiles)
#include "tst_files.moc"
