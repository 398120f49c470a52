/*
 * Tests UpdateScript, which carries out the lines of an update batch script against a program
 * folder. `run` takes the lines directly, while `applyPending` picks up Data/update.bat itself.
 * Each case builds a fresh Fixture in a temporary folder and expands the $P, $O and $R
 * placeholders into its absolute paths. It then runs the script and checks which files are gone or
 * kept, the applied and refused counts and the log. For pending scripts it also checks whether the
 * file was removed or set aside. Hostile script files are tried in a child process, so a hang or
 * crash is caught instead of stopping the test run.
 */
#include "platform/updatescript.h"
#include "varnel/safefile.h"
#include "tests/support/hostilefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;

namespace {

// Creates the parent folders first, and returns true only when the file opened and every byte was
// written.
bool put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An empty array stands both for an empty file and for one that could not be opened.
QByteArray get(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QFileInfo::exists follows links, so a dangling link would look absent; isSymLink counts the link
// itself too, which the link cases need.
bool present(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// A program folder with an accented name and a blank in it, a folder
// outside it, a sibling whose name starts like the program folder, and
// links from inside to outside.
struct Fixture
{
    // Removed with all its contents when the fixture goes, so every test row starts from the same
    // files.
    QTemporaryDir tmp;
    QString root, prog, outside, evil;

    Fixture()
    {
        root = tmp.path();
        // The accent and the blank make each path non-ASCII and in need of quoting in a script
        // line.
        prog = root + QStringLiteral("/prog dír");
        outside = root + QStringLiteral("/outside");
        // Shares the program folder's name as a prefix, so a containment check comparing strings
        // without a trailing separator would accept paths inside it.
        evil = root + QStringLiteral("/prog dír-evil");
        put(prog + QStringLiteral("/bin/prog.exe"), "old");
        put(prog + QStringLiteral("/bin/prog.exe_"), "new");
        put(prog + QStringLiteral("/Data/old.txt"), "o");
        put(prog + QStringLiteral("/Data/keep.txt"), "k");
        put(outside + QStringLiteral("/victim.txt"), "v");
        put(evil + QStringLiteral("/x"), "x");
        // Both links point from inside the program folder to `outside`: `link` is a folder link
        // and `filelink` a file link.
        QFile::link(outside, prog + QStringLiteral("/link"));
        QFile::link(outside + QStringLiteral("/victim.txt"), prog + QStringLiteral("/filelink"));
    }

    // Replaces each placeholder with the fixture's absolute path, so for example $P/Data/old.txt
    // becomes <root>/prog dír/Data/old.txt.
    QStringList expand(const QStringList &lines) const
    {
        QStringList out;
        for (QString l : lines) {
            l.replace(QStringLiteral("$P"), prog);
            l.replace(QStringLiteral("$O"), outside);
            l.replace(QStringLiteral("$R"), root);
            out << l;
        }
        return out;
    }

    // Paths relative to the root folder.
    QString at(const QString &rel) const { return root + QLatin1Char('/') + rel; }
};

} // namespace

class TstUpdateScript : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QStringList>("lines");
        // Paths that must not exist afterwards; `kept` lists paths that must still exist, both
        // relative to root.
        QTest::addColumn<QStringList>("gone");     // relative to the root folder
        QTest::addColumn<QStringList>("kept");
        // Expected counts of lines carried out and lines refused; `lines` also expects exactly one
        // log entry per refused line.
        QTest::addColumn<int>("applied");
        QTest::addColumn<int>("refused");

        // Files no row may touch unless it lists them in `gone`.
        const QStringList untouched{"prog dír/Data/old.txt", "prog dír/Data/keep.txt",
                                    "outside/victim.txt", "prog dír-evil/x"};

        // Traced: del removes prog.exe, the if exist finds it gone and does not jump, and ren
        // turns prog.exe_ into prog.exe, so applied is 2. The echo, REM, label, blank and
        // restart.bat lines count as neither applied nor refused.
        QTest::newRow("generated replacement")
            << QStringList{"@Echo OFF", "REM Általános programfrissítés", ":delbin_prog_exe_",
                           "del \"$P/bin/prog.exe\" /q",
                           "if Exist \"$P/bin/prog.exe\" goto delbin_prog_exe_",
                           "ren \"$P/bin/prog.exe_\" \"prog.exe\"", "\"$P/Data/restart.bat\"",
                           "@Echo ON", ""}
            << QStringList{"prog dír/bin/prog.exe_"}
            << (QStringList{"prog dír/bin/prog.exe"} + untouched) << 2 << 0;
        QTest::newRow("backslash separators")
            << QStringList{"del \"$P\\Data\\old.txt\" /q"} << QStringList{"prog dír/Data/old.txt"}
            << QStringList{"prog dír/Data/keep.txt"} << 1 << 0;
        // A path without a leading slash is taken relative to the program folder, and the case of
        // the command and switch does not matter.
        QTest::newRow("relative to the program folder")
            << QStringList{"DEL \"Data\\old.txt\" /Q"} << QStringList{"prog dír/Data/old.txt"}
            << QStringList{"outside/victim.txt"} << 1 << 0;
        // Deleting a missing file counts as neither applied nor refused; the goto to the missing
        // label x is never taken, so it is not refused either.
        QTest::newRow("missing file is no error")
            << QStringList{"del \"$P/Data/none.txt\" /q", "if exist \"$P/Data/none.txt\" goto x"}
            << QStringList{} << untouched << 0 << 0;
        // Only the link may go; its target victim.txt stays in `untouched`.
        QTest::newRow("link itself deleted, not its target")
            << QStringList{"del \"$P/filelink\" /q"} << QStringList{"prog dír/filelink"}
            << untouched << 1 << 0;

        // From here on each row expects nothing deleted and one refusal per offending line.
        QTest::newRow("outside absolute") << QStringList{"del \"$O/victim.txt\" /q"}
                                          << QStringList{} << untouched << 0 << 1;
        QTest::newRow("dot-dot escape") << QStringList{"del \"$P/../outside/victim.txt\" /q"}
                                        << QStringList{} << untouched << 0 << 1;
        QTest::newRow("dot-dot relative") << QStringList{"del \"..\\outside\\victim.txt\" /q"}
                                          << QStringList{} << untouched << 0 << 1;
        QTest::newRow("sibling with same prefix") << QStringList{"del \"$R/prog dír-evil/x\" /q"}
                                                  << QStringList{} << untouched << 0 << 1;
        // The path is textually inside the program folder but resolves through `link` to outside.
        QTest::newRow("through a folder link") << QStringList{"del \"$P/link/victim.txt\" /q"}
                                               << QStringList{} << untouched << 0 << 1;
        QTest::newRow("program folder itself") << QStringList{"del \"$P\" /q"} << QStringList{}
                                               << untouched << 0 << 1;
        QTest::newRow("folder") << QStringList{"del \"$P/Data\" /q"} << QStringList{}
                                << untouched << 0 << 1;
        QTest::newRow("wildcard") << QStringList{"del \"$P/Data/*.txt\" /q"} << QStringList{}
                                  << untouched << 0 << 1;
        // Switches before the path, here /s, make the line refused rather than ignored.
        QTest::newRow("extra switches") << QStringList{"del /s /q \"$P/Data\""} << QStringList{}
                                        << untouched << 0 << 1;
        // The whole line is refused, including its first command, which alone would be allowed.
        QTest::newRow("chained with &")
            << QStringList{"del \"$P/Data/old.txt\" /q & del \"$O/victim.txt\" /q"}
            << QStringList{} << untouched << 0 << 1;
        QTest::newRow("chained with &&")
            << QStringList{"del \"$P/Data/old.txt\" /q&&del \"$O/victim.txt\" /q"}
            << QStringList{} << untouched << 0 << 1;
        QTest::newRow("piped") << QStringList{"del \"$P/Data/old.txt\" /q | more"}
                               << QStringList{} << untouched << 0 << 1;
        QTest::newRow("redirected echo") << QStringList{"echo x > \"$O/victim.txt\""}
                                         << QStringList{} << untouched << 0 << 1;
        QTest::newRow("variable") << QStringList{"del %TEMP%\\x /q"} << QStringList{}
                                  << untouched << 0 << 1;
        // Seven lines, each refused on its own; the last calls the program executable, whereas the
        // restart.bat call in the first row is not refused.
        QTest::newRow("unknown commands")
            << QStringList{"copy \"$O/victim.txt\" \"$P/x\"", "rmdir \"$P/Data\"", "start calc",
                           "call \"$P/x.bat\"", "goto end", "if not exist \"$P/x\" goto y",
                           "\"$P/bin/prog.exe\""}
            << QStringList{} << untouched << 0 << 7;
        QTest::newRow("unclosed quote") << QStringList{"del \"$P/Data/old.txt /q"}
                                        << QStringList{} << untouched << 0 << 1;
        QTest::newRow("rename out of the folder")
            << QStringList{"ren \"$P/Data/old.txt\" \"../../outside/moved.txt\""}
            << QStringList{} << untouched << 0 << 1;
        QTest::newRow("rename from outside") << QStringList{"ren \"$O/victim.txt\" \"v2.txt\""}
                                             << QStringList{} << untouched << 0 << 1;
        // A rename must not replace the existing keep.txt.
        QTest::newRow("rename onto an existing file")
            << QStringList{"ren \"$P/Data/old.txt\" \"keep.txt\""} << QStringList{} << untouched
            << 0 << 1;
        // A refusal skips only its own line; the del after it still runs.
        QTest::newRow("refused line does not stop the rest")
            << QStringList{"del \"$O/victim.txt\" /q", "del \"$P/Data/old.txt\" /q"}
            << QStringList{"prog dír/Data/old.txt"} << QStringList{"outside/victim.txt"} << 1 << 1;
        // A taken jump to a missing label is refused and nothing after it runs, so old.txt stays.
        QTest::newRow("missing label ends the script")
            << QStringList{"if Exist \"$P/Data/keep.txt\" goto nowhere", "del \"$P/Data/old.txt\" /q"}
            << QStringList{} << untouched << 0 << 1;
    }

    void lines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, gone);
        QFETCH(QStringList, kept);
        QFETCH(int, applied);
        QFETCH(int, refused);

        Fixture fx;
        // Each row gets a fresh Fixture, so rows cannot affect one another.
        const UpdateScript::Result r = UpdateScript::run(fx.expand(lines), fx.prog);
        for (const QString &g : gone)
            QVERIFY2(!present(fx.at(g)), qPrintable(g));
        for (const QString &k : kept)
            QVERIFY2(present(fx.at(k)), qPrintable(k));
        QCOMPARE(r.applied, applied);
        QCOMPARE(r.refused, refused);
        QCOMPARE(r.log.size(), refused);
        // Whatever the row, victim.txt outside must keep its content.
        QCOMPARE(get(fx.outside + QStringLiteral("/victim.txt")), QByteArray("v"));
    }

    void replacementGetsNewContent()
    {
        Fixture fx;
        // The generated loop with backslashes; the renamed file must carry the content that
        // prog.exe_ had.
        const UpdateScript::Result r = UpdateScript::run(
            fx.expand({":delbin_prog_exe_", "del \"$P\\bin\\prog.exe\" /q",
                       "if Exist \"$P\\bin\\prog.exe\" goto delbin_prog_exe_",
                       "ren \"$P\\bin\\prog.exe_\" \"prog.exe\""}),
            fx.prog);
        QCOMPARE(r.refused, 0);
        QCOMPARE(get(fx.prog + QStringLiteral("/bin/prog.exe")), QByteArray("new"));
    }

    void endlessLoopIsCut()
    {
        // The file never goes away: the loop must end and the lines after it run.
        Fixture fx;
        const UpdateScript::Result r = UpdateScript::run(
            fx.expand({":again", "if Exist \"$P/Data/keep.txt\" goto again",
                       "del \"$P/Data/old.txt\" /q"}),
            fx.prog);
        QCOMPARE(r.refused, 1);
        QCOMPARE(r.applied, 1);
        QVERIFY(!present(fx.prog + QStringLiteral("/Data/old.txt")));
        QVERIFY(r.log.value(0).contains(QStringLiteral("2. sor")));

        // Two lines jumping to each other are cut as well.
        const UpdateScript::Result r2 = UpdateScript::run(
            fx.expand({":a", "if Exist \"$P/Data/keep.txt\" goto b", ":b",
                       "if Exist \"$P/Data/keep.txt\" goto a"}),
            fx.prog);
        QVERIFY(r2.refused >= 1);
    }

    void pendingFileIsAppliedAndRemoved()
    {
        Fixture fx;
        // Written as a real batch file: CRLF line ends, a trailing CRLF and UTF-8 accents.
        const QByteArray script =
            fx.expand({"@Echo OFF", "REM Általános programfrissítés", ":delbin_prog_exe_",
                       "del \"$P/bin/prog.exe\" /q",
                       "if Exist \"$P/bin/prog.exe\" goto delbin_prog_exe_",
                       "ren \"$P/bin/prog.exe_\" \"prog.exe\"", "del \"$O/victim.txt\" /q",
                       "\"$P/Data/restart.bat\"", "@Echo ON"})
                .join(QStringLiteral("\r\n"))
                .toUtf8()
            + "\r\n";
        QVERIFY(put(fx.prog + QStringLiteral("/Data/update.bat"), script));

        const UpdateScript::Result r = UpdateScript::applyPending(fx.prog);
        QVERIFY(r.found);
        QVERIFY(r.removed);
        QVERIFY(!present(fx.prog + QStringLiteral("/Data/update.bat")));
        QCOMPARE(get(fx.prog + QStringLiteral("/bin/prog.exe")), QByteArray("new"));
        // Applied counts the del and the ren; refused counts the del of victim.txt outside; the
        // restart.bat line adds to neither.
        QCOMPARE(r.applied, 2);
        QCOMPARE(r.refused, 1);
        QCOMPARE(r.log.size(), 1);
        QVERIFY(r.log.at(0).contains(QStringLiteral("victim.txt")));
        QVERIFY(present(fx.outside + QStringLiteral("/victim.txt")));
    }

    void nothingPending()
    {
        Fixture fx;
        const UpdateScript::Result r = UpdateScript::applyPending(fx.prog);
        QVERIFY(!r.found);
        QVERIFY(r.log.isEmpty());
    }

    void scriptThatIsNotRunIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("phrase"); // in the log
        // The REM line ends in two bytes that do not form valid UTF-8, so the whole script is
        // expected to be rejected.
        QTest::newRow("not UTF-8") << QByteArray("del \"Data/old.txt\" /q\r\nREM \xe9\xe1\r\n")
                                   << "nem UTF-8";
        QTest::newRow("missing label")
            << QByteArray("del \"Data/old.txt\" /q\r\nif Exist \"Data/keep.txt\" goto nowhere\r\n")
            << "a címke nem található";
    }
    void scriptThatIsNotRunIsSetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, phrase);
        Fixture fx;
        const QString bat = fx.prog + QStringLiteral("/Data/update.bat");
        QVERIFY(put(bat, bytes));
        const UpdateScript::Result r = UpdateScript::applyPending(fx.prog);
        QVERIFY(r.found);
        QVERIFY(r.removed);
        // The script must be moved byte for byte to update.bat.failed, with a notice, and the log
        // must hold the reason phrase and the new path.
        QVERIFY(r.stoppedEarly);
        QVERIFY(!present(bat));
        QCOMPARE(r.setAside, bat + QStringLiteral(".failed"));
        QCOMPARE(get(r.setAside), bytes);
        QVERIFY(!r.notice.isEmpty());
        QVERIFY2(r.log.join('\n').contains(phrase), qPrintable(r.log.join('\n')));
        QVERIFY(r.log.join('\n').contains(r.setAside));

        // The next start has nothing to do.
        QVERIFY(!UpdateScript::applyPending(fx.prog).found);
    }

    void scriptIsOutOfTheWayWhileItRuns()
    {
        // A start that ends half-way must not find the script again: while
        // it runs, Data/update.bat is already gone.  The script itself looks.
        Fixture fx;
        QVERIFY(put(fx.prog + QStringLiteral("/Data/flag.txt"), "f"));
        // If update.bat were still in place while running, the goto would skip the del and
        // flag.txt would stay; applied 1 and flag.txt gone show it was moved first.
        QVERIFY(put(fx.prog + QStringLiteral("/Data/update.bat"),
                    "if Exist \"Data/update.bat\" goto still\r\n"
                    "del \"Data/flag.txt\" /q\r\n"
                    ":still\r\n"));
        const UpdateScript::Result r = UpdateScript::applyPending(fx.prog);
        QVERIFY(r.found);
        QVERIFY(!r.stoppedEarly);
        QCOMPARE(r.applied, 1);
        QVERIFY(!present(fx.prog + QStringLiteral("/Data/flag.txt")));
        QVERIFY(!present(fx.prog + QStringLiteral("/Data/update.bat")));
        // A script that ran to its end leaves no .failed copy and no notice.
        QVERIFY(!present(fx.prog + QStringLiteral("/Data/update.bat.failed")));
        QVERIFY(r.setAside.isEmpty());
        QVERIFY(r.notice.isEmpty());
    }

    void hostileScriptIsRefusedUnread_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("phrase");
        // -1 marks the link case built in the test itself; the other kinds come from makeHostile.
        QTest::newRow("link to a script outside")
            << -1 << "szimbolikus hivatkozás";
        const QList<std::pair<kalamo::test::Hostile, QString>> rows{
            {kalamo::test::Hostile::Fifo, "nem közönséges állomány"},
            {kalamo::test::Hostile::Directory, "nem közönséges állomány"},
            {kalamo::test::Hostile::DanglingLink, "szimbolikus hivatkozás"},
            {kalamo::test::Hostile::LinkToZero, "szimbolikus hivatkozás"},
            {kalamo::test::Hostile::Oversized, "túl nagy"},
        };
        for (const auto &[h, phrase] : rows)
            QTest::newRow(kalamo::test::hostileName(h)) << int(h) << phrase;
    }
    void hostileScriptIsRefusedUnread()
    {
        QFETCH(int, kind);
        QFETCH(QString, phrase);
        Fixture fx;
        const QString bat = fx.prog + QStringLiteral("/Data/update.bat");
        // A script outside the program folder, with a line that would act and
        // a secret that must not reach the log.
        const QString outsideScript = fx.outside + QStringLiteral("/secret.bat");
        QVERIFY(put(outsideScript, "REM titkos-sor\r\ndel \"Data/old.txt\" /q\r\nfoo titkos-parancs\r\n"));
        if (kind < 0)
            QVERIFY(QFile::link(outsideScript, bat));
        else
            QVERIFY(kalamo::test::makeHostile(kalamo::test::Hostile(kind), bat, kalamo::FileLimit::Script + 1));

        // Runs in a child process, so opening a FIFO that blocks, or any crash, shows up as an
        // empty result instead of stopping the test run.
        const std::optional<QByteArray> out = kalamo::test::inChildProcess([&] {
            const UpdateScript::Result r = UpdateScript::applyPending(fx.prog);
            // First line: found, removed, stoppedEarly and applied as digits. Second: the
            // set-aside path. Third: the log joined with tabs, because newlines separate the
            // parts.
            return QByteArray::number(r.found) + QByteArray::number(r.removed)
                + QByteArray::number(r.stoppedEarly) + QByteArray::number(r.applied) + '\n'
                + r.setAside.toUtf8() + '\n' + r.log.join(QLatin1Char('\t')).toUtf8();
        });
        QVERIFY2(out, "applying the update did not return");
        const QList<QByteArray> parts = out->split('\n');
        // 1110 means found, removed, stopped early and nothing applied.
        QCOMPARE(parts.value(0), QByteArray("1110"));
        const QString log = QString::fromUtf8(parts.value(2));
        QVERIFY2(log.contains(phrase), qPrintable(log));
        // No text of the outside script may reach the log, so it must not have been read; old.txt
        // staying shows its del line did not run.
        QVERIFY2(!log.contains(QStringLiteral("titkos")), qPrintable(log));
        QVERIFY(present(fx.prog + QStringLiteral("/Data/old.txt")));
        QVERIFY(!present(bat));
        // Set aside as it was (a link stays a link); the target is untouched.
        QCOMPARE(QString::fromUtf8(parts.value(1)), bat + QStringLiteral(".failed"));
        // Only the link case checks that the set-aside file is still a link.
        if (kind < 0)
            QVERIFY(QFileInfo(bat + QStringLiteral(".failed")).isSymLink());
        QVERIFY(present(outsideScript));
    }

    void blankLinesAndLabelsAreNotSteps()
    {
        // More blank lines than the step limit, then the command.
        Fixture fx;
        QStringList lines{"REM sok üres sor"};
        // kMaxSteps + 10 entries alternate a label (even i) and a blank line (odd i); if either
        // counted as a step, the del at the end would be cut.
        for (int i = 0; i < UpdateScript::kMaxSteps + 10; ++i)
            lines << (i % 2 ? QString() : QStringLiteral(":c%1").arg(i));
        lines << "del \"$P/Data/old.txt\" /q";
        const UpdateScript::Result r = UpdateScript::run(fx.expand(lines), fx.prog);
        QCOMPARE(r.refused, 0);
        QCOMPARE(r.applied, 1);
        QVERIFY(!r.stoppedEarly);
        QVERIFY(!present(fx.prog + QStringLiteral("/Data/old.txt")));
    }

    void tooManyCommandsStop()
    {
        Fixture fx;
        QStringList lines;
        // i runs from 0 to kMaxSteps, giving kMaxSteps + 1 deletes of a missing file, one more
        // than the limit, so the del of old.txt after them must not run.
        for (int i = 0; i <= UpdateScript::kMaxSteps; ++i)
            lines << "del \"$P/Data/none.txt\" /q";
        lines << "del \"$P/Data/old.txt\" /q";
        const UpdateScript::Result r = UpdateScript::run(fx.expand(lines), fx.prog);
        QVERIFY(r.stoppedEarly);
        QCOMPARE(r.refused, 1);
        QVERIFY(present(fx.prog + QStringLiteral("/Data/old.txt")));
        QVERIFY(r.log.value(0).contains(QStringLiteral("túl hosszú")));
    }

    void farJumpsBetweenManyLabels()
    {
        // Every goto leads to the other half of the script: T0 -> B0 -> T1 ->
        // B1 -> ... -> T<n>, then to the end.  The label index finds each at
        // once, whatever the distance.  Labels and gotos differ in case.
        Fixture fx;
        // About 80,000 lines and 40,001 taken jumps, so a label search that scanned the script on
        // each jump would take over a billion comparisons.
        const int pairs = 20000;
        QStringList top, bottom;
        for (int i = 0; i < pairs; ++i) {
            top << QStringLiteral(":T%1").arg(i)
                << QStringLiteral("if Exist \"$P/Data/keep.txt\" goto b%1").arg(i);
            bottom << QStringLiteral(":B%1").arg(i)
                   << QStringLiteral("if Exist \"$P/Data/keep.txt\" goto t%1").arg(i + 1);
        }
        // Traced: T0 jumps to B0, which jumps to T1, and so on until B19999 jumps to T20000. That
        // line's del runs, and goto end reaches END past all of `bottom`.
        const QStringList lines = top
            + QStringList{QStringLiteral(":T%1").arg(pairs), "del \"$P/Data/old.txt\" /q",
                          "if Exist \"$P/Data/keep.txt\" goto end"}
            + bottom + QStringList{":END"};
        const UpdateScript::Result r = UpdateScript::run(fx.expand(lines), fx.prog);
        QCOMPARE(r.refused, 0);
        QCOMPARE(r.applied, 1);
        QVERIFY(!r.stoppedEarly);
        QVERIFY(!present(fx.prog + QStringLiteral("/Data/old.txt")));
    }

    void refusedLinesAreLoggedUpToALimit()
    {
        Fixture fx;
        QStringList lines;
        // Fifty more refusals than the log keeps, each with a 400-character path; the lines hold
        // no placeholders, so they are not expanded.
        const int refused = UpdateScript::kMaxLogLines + 50;
        for (int i = 0; i < refused; ++i)
            lines << QStringLiteral("copy \"%1\" x").arg(QString(400, QLatin1Char('a')));
        const UpdateScript::Result r = UpdateScript::run(lines, fx.prog);
        QCOMPARE(r.refused, refused);
        // kMaxLogLines entries plus one closing entry that mentions the 50 left out.
        QCOMPARE(r.log.size(), UpdateScript::kMaxLogLines + 1);
        QVERIFY(r.log.last().contains(QString::number(50)));
        // A long line is cut in the log.
        QVERIFY(r.log.first().size() < 400);
    }
};

// Runs the test class with a QCoreApplication, without a GUI; the moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_GUILESS_MAIN(TstUpdateScript)
#include "tst_updatescript.moc"
