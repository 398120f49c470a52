// The download centre's plain code: the component list, entries, sizes and
// details, archive names and addresses, the update-script lines (run by the
// update interpreter), the archive signatures and the safe unpacking.
#include "core/names.h"
#include "core/settings.h"
#include "dialogs/download/archivesignature.h"
#include "dialogs/download/downloadlogic.h"
#include "dialogs/download/ziparchive.h"
#include "platform/updatescript.h"
#include "tests/support/testsupport.h"
#include "tests/support/zipbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace kalamo;
using namespace kalamo::test;

namespace {
// Builds a component row with fixed date and version strings, so the tests vary only the archive,
// size, place and text; the six fields follow the order listParsing compares against: archive,
// size, date, version, place, text.
ComponentRow row(const QString &file, const QString &size, const QString &place, const QString &text)
{
    return {file, size, QStringLiteral("2026.01.02"), QStringLiteral("1.2"), place, text};
}

// Every file below a folder, relative to it.
QStringList filesBelow(const QString &dir)
{
    QStringList out;
    QDir d(dir);
    // Hidden and system entries are listed too, so a stray file left by a refused archive still
    // shows up even when it is a dot file; the dot and dot-dot entries are excluded, or the
    // recursion would never end.
    for (const QFileInfo &fi : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        out << fi.fileName();
        // A symbolic link to a folder is listed by its name but not entered, so a link pointing
        // outside the temporary folder neither adds foreign files nor loops.
        if (fi.isDir() && !fi.isSymLink()) {
            for (const QString &f : filesBelow(fi.filePath()))
                out << fi.fileName() + QLatin1Char('/') + f;
        }
    }
    // Each child path comes right after its parent's name, prefixed with it and a slash, in the
    // order the folder lists them; hostileArchivesAreRefusedWhole compares against exactly that
    // order.
    return out;
}
} // namespace

// Each private slot is a test run by QtTest; a slot ending in _data fills the table of columns and
// named rows that the slot of the same stem fetches once per row.
class TstDownloadLogic : public QObject
{
    Q_OBJECT

private slots:
    // ------------------------------------------------------ the list text
    void listParsing_data()
    {
        // Columns: the list text as the service sends it, the number of rows expected, whether
        // hasComponents should report anything on offer, and the expected first row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QStringList>("first");
        // The outer characters are dropped, here the "x" and the "y", leaving ", a|10|d|v|p|n&d||,
        // "; fields split at single bars and "||" ends a row, so the leftover ", " after it makes
        // no second row.
        QTest::newRow("one component between two skipped characters")
            << QStringLiteral("x, a|10|d|v|p|n&d||, y") << 1 << true
            << QStringList{QStringLiteral(", a"), "10", "d", "v", "p", "n&d"};
        // Carriage returns and line feeds vanish even inside a field: "1\r\n2" becomes "12" and
        // "\np" becomes "p"; the second "||" closes a b.zip row, giving two rows.
        QTest::newRow("line breaks are removed")
            << QStringLiteral("[a.zip|1\r\n2|d|v|\np|n&d||b.zip|5|d|v|q|m||]") << 2 << true
            << QStringList{"a.zip", "12", "d", "v", "p", "n&d"};
        // "[a.zip|7||]" yields only two fields; the row is filled out to six with empty strings,
        // so later code can read every field by position.
        QTest::newRow("short rows are padded") << QStringLiteral("[a.zip|7||]") << 1 << true
                                               << QStringList{"a.zip", "7", "", "", "", ""};
        // One all-empty row still comes out, but hasComponents is false for it: a row without a
        // size offers nothing.
        QTest::newRow("nothing offered: no size") << QStringLiteral("[||]") << 1 << false
                                                  << QStringList{"", "", "", "", "", ""};
        // With both brackets removed nothing is left, so there is no row at all.
        QTest::newRow("empty answer") << QStringLiteral("[]") << 0 << false << QStringList();
        // A lone character goes with the outer characters, again leaving no row.
        QTest::newRow("one character") << QStringLiteral("x") << 0 << false << QStringList();
        // The text after the final "||" has no closing bars and is discarded rather than starting
        // a field.
        QTest::newRow("text after the last bar ends no field")
            << QStringLiteral("[a.zip|3|d|v|p|n||trailing]") << 1 << true
            << QStringList{"a.zip", "3", "d", "v", "p", "n"};
    }
    void listParsing()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(bool, offered);
        QFETCH(QStringList, first);
        const QList<ComponentRow> parsed = parseComponentList(text);
        QCOMPARE(parsed.size(), rows);
        QCOMPARE(hasComponents(parsed), offered);
        // first() is only touched when a row is expected, since the parsed list may be empty.
        if (rows > 0)
            QCOMPARE(parsed.first(), first);
    }

    // The text field "n&d" splits at the ampersand: the part before it is the name, the part after
    // it the description.
    void theExampleComponentHasItsNameAndDescription()
    {
        const QList<ComponentRow> parsed = parseComponentList(QStringLiteral("x, a|10|d|v|p|n&d||, y"));
        QCOMPARE(parsed.size(), 1);
        QCOMPARE(componentName(parsed[0]), QStringLiteral("n"));
        QCOMPARE(componentDescription(parsed[0]), QStringLiteral("d"));
    }

    // ------------------------------------------------ entries and totals
    void entriesShowWhetherInstalled()
    {
        QTemporaryDir dir;
        // The program folder is passed with a trailing slash, and each row's place is taken
        // relative to it.
        const QString prog = dir.path() + QLatin1Char('/');
        // Only the Scripts folder exists, so the folder row counts as installed while the
        // dictionary file row does not.
        QVERIFY(QDir().mkpath(prog + QStringLiteral("Scripts")));
        const ComponentRow folder = row("s.zip", "5", "Scripts", QStringLiteral("Forráskódok&Új szkriptek"));
        const ComponentRow missing = row("d.zip", "5", "dict/hu_HU.dic", QStringLiteral("Magyar szótár"));
        const ComponentRow general = row("p.zip", "5", "htmlkalamo", QString());
        // "../" plus the temporary folder's own name resolves back to that same existing folder,
        // so only the climb out of the program folder can make the result false.
        const ComponentRow outside = row("o.zip", "5", "../" + QFileInfo(dir.path()).fileName(), "Kint");
        QVERIFY(componentInstalled(folder, prog));
        QVERIFY(!componentInstalled(missing, prog));
        QVERIFY(!componentInstalled(outside, prog)); // exists, but is not a place below the program
        // The entry text is the name before "&" plus a bracketed tag chosen by the installed flag
        // alone: true gives the update tag, false the new-service tag.
        QCOMPARE(componentEntryText(folder, true), QStringLiteral("Forráskódok [Frissítés]"));
        QCOMPARE(componentEntryText(missing, false), QStringLiteral("Magyar szótár [Új szolgáltatás]"));
        // An empty text falls back to the general program update name.
        QCOMPARE(componentEntryText(general, false), QStringLiteral("Általános programfrissítés [Új szolgáltatás]"));
        // So does a text whose name part before "&" is empty, even though a description follows.
        QCOMPARE(componentName(row("p.zip", "5", "x", QStringLiteral("&Csak leírás"))),
                 QStringLiteral("Általános programfrissítés"));
    }

    void totalsAndDetails()
    {
        // Sizes: a number, a text that is no number, and a small number; only the first row has a
        // description after "&".
        const QList<ComponentRow> rows = {
            row("a.zip", "1234567", "dict/x.dll", QStringLiteral("X&Leírás")),
            row("b.zip", "nem szám", "b", QStringLiteral("Csak név")),
            row("c.zip", "10", "c", QString()),
        };
        // 1234567 + 10 = 1234577; the size that is no number adds nothing.
        QCOMPARE(componentTotal(rows, {true, true, true}), 1234577);
        // The flags line up with the rows by position; with only the unparseable row ticked the
        // total is zero.
        QCOMPARE(componentTotal(rows, {false, true, false}), 0);
        QCOMPARE(componentTotal(rows, {false, false, false}), 0);
        // Sizes from the service near the largest figure: the sum stops there.
        const QList<ComponentRow> huge = {row("h.zip", "9000000000000000000", "h", QString()),
                                          row("i.zip", "9000000000000000000", "i", QString())};
        // 9000000000000000000 twice exceeds qint64's maximum of 9223372036854775807, so the total
        // is clamped there instead of wrapping to a negative number.
        QCOMPARE(componentTotal(huge, {true, true}), std::numeric_limits<qint64>::max());
        // Thousands are grouped with dots and a "b" appended: 1234577 gives "1.234.577b".
        QCOMPARE(totalCaption(1234577), QStringLiteral("1.234.577b"));
        // A zero total gives an empty caption rather than "0b".
        QCOMPARE(totalCaption(0), QString());
        // Details: the description after "&", a blank line, an information header, then size,
        // date, version and place joined by " | ", the size grouped as in the caption.
        QCOMPARE(componentDetails(rows[0]),
                 QStringLiteral("Leírás\r\n\r\nInformáció: \r\nMéret: 1.234.567b | Módosítva: 2026.01.02 | "
                                "Verzió: 1.2 | Hely: dict/x.dll"));
        // No "&": the whole text; a size that is no number is left out.
        QCOMPARE(componentDetails(rows[1]),
                 QStringLiteral("Csak név\r\n\r\nInformáció: \r\nMódosítva: 2026.01.02 | Verzió: 1.2 | Hely: b"));
        // An empty text puts a fixed no-description sentence first.
        QVERIFY(componentDetails(rows[2]).startsWith(QStringLiteral("Nem érhető el részletesebb leírás.\r\n")));
    }

    // ---------------------------------------------- names and addresses
    void archiveNamesKeepTheRow_data()
    {
        // Columns: the install place, the row's index in the list, and the local archive name
        // expected.
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        // The place's last name with its last extension dropped, plus the row index and ".zip":
        // "x.dll" at row 2 gives "x2.zip".
        QTest::newRow("file") << "dict/x.dll" << 2 << "x2.zip";
        QTest::newRow("folder") << "Scripts" << 3 << "Scripts3.zip";
        // Only the last extension goes: "b.tar.gz" at row 0 gives "b.tar" + "0" + ".zip".
        QTest::newRow("two extensions") << "a/b.tar.gz" << 0 << "b.tar0.zip";
        // An empty place, meaning the program folder itself, has no stem, so a fixed stem is used
        // with the index, giving "osszetevo4.zip".
        QTest::newRow("program folder itself") << "" << 4 << "osszetevo4.zip";
    }
    void archiveNamesKeepTheRow()
    {
        QFETCH(QString, place);
        QFETCH(int, row);
        QFETCH(QString, name);
        // The helper is called as ::row because the int fetched into the local named row hides it.
        QCOMPARE(localArchiveName(::row("a.zip", "1", place, "n"), row), name);
    }

    void rowsDifferingInTheExtensionGetTheirOwnArchive()
    {
        // Both places have the stem "hu"; by the rule above the row index keeps them apart as
        // "hu0.zip" and "hu1.zip".
        QVERIFY(localArchiveName(row("a.zip", "1", "dict/hu.aff", "n"), 0)
                != localArchiveName(row("b.zip", "1", "dict/hu.dic", "n"), 1));
    }

    void unsafePathsAreSkipped_data()
    {
        // A row is usable only when both the archive path and the place are relative and stay
        // below their base; an empty archive path is never usable, while an empty place means the
        // program folder.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "dict/hu.zip" << "dict/hu_HU.dic" << true;
        QTest::newRow("program folder") << "p.zip" << "" << true;
        QTest::newRow("absolute archive") << "/etc/passwd" << "x" << false;
        QTest::newRow("climbing archive") << "../../x.zip" << "x" << false;
        QTest::newRow("absolute place") << "a.zip" << "/usr/bin/x" << false;
        QTest::newRow("climbing place") << "a.zip" << "dict/../../x" << false;
        // A place with backslashes is refused as it stands, whatever those separators would mean
        // on another system.
        QTest::newRow("backslash place") << "a.zip" << "dict\\..\\x" << false;
        QTest::newRow("no archive") << "" << "x" << false;
    }
    void unsafePathsAreSkipped()
    {
        QFETCH(QString, file);
        QFETCH(QString, place);
        QFETCH(bool, usable);
        QCOMPARE(isRowUsable(row(file, "1", place, "n")), usable);
    }

    void serviceAddresses_data()
    {
        // Columns: the service address and whether it may be used.
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://frissites.htmlkalamo.example" << true;
        // Plain http is accepted only towards this machine, by a loopback address or the name
        // localhost; any other host, private network addresses included, needs https.
        QTest::newRow("http on this machine") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http on ::1") << "http://[::1]:81/" << true;
        QTest::newRow("http localhost") << "http://localhost/" << true;
        QTest::newRow("http elsewhere") << "http://frissites.htmlkalamo.example" << false;
        QTest::newRow("http to a private address") << "http://192.168.1.1/" << false;
        // Schemes other than http and https are refused, and so is an empty address.
        QTest::newRow("ftp") << "ftp://127.0.0.1/" << false;
        QTest::newRow("file") << "file:///tmp/x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void serviceAddresses()
    {
        QFETCH(QString, site);
        QFETCH(bool, allowed);
        QCOMPARE(isAllowedServiceAddress(QUrl(site)), allowed);
    }

    void requestAddresses()
    {
        // The site ends with a slash, and each request path is appended to it, keeping the sub
        // folder.
        const QString site = QStringLiteral("https://h.example/sub/");
        // The list request asks update.php with a fixed prog value, then the component number, the
        // language and the program version as query items.
        QCOMPARE(componentListUrl(site, 3, QStringLiteral("hu"), QStringLiteral("0.1.0")).toString(),
                 QStringLiteral("https://h.example/sub/update.php?prog=1&comp=3&ny=hu&ver=0.1.0"));
        const QUrl file = componentFileUrl(site, QStringLiteral("dict/hu x.zip"));
        // Archive files live under download/update/ below the site; the blank in the archive path
        // is percent-encoded in the fully encoded form.
        QCOMPARE(file.toString(QUrl::FullyEncoded), QStringLiteral("https://h.example/sub/download/update/dict/hu%20x.zip"));
        // The signature sits next to the archive: its address is the archive's with ".sig"
        // appended.
        QCOMPARE(signatureUrl(file).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://h.example/sub/download/update/dict/hu%20x.zip.sig"));
        // The shipped service is reached over https.
        Settings::instance().resetToDefaults();
        // The settings are reset first, so an update site changed by an earlier test cannot pass
        // for the shipped default.
        QVERIFY(Settings::instance().options().OKS(OptUpdateSite).startsWith(QStringLiteral("https://")));
    }

    // ------------------------------------------------------ update script
    void replaceLaterLines_data()
    {
        // Columns: an archive entry ending in "_" and the four script lines expected for it.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("lines");
        // The label is "del" plus the entry with "/" and "." turned into "_"; the old file, the
        // entry without its final "_", is deleted and retried through the label while it still
        // exists, then the new file is renamed to the old bare name.
        QTest::newRow("bin/prog.exe_") << "bin/prog.exe_"
                                       << QStringList{":delbin_prog_exe_", "del \"/p/bin/prog.exe\" /q",
                                                      "if Exist \"/p/bin/prog.exe\" goto delbin_prog_exe_",
                                                      "ren \"/p/bin/prog.exe_\" \"prog.exe\""};
        // Only the final underscore is stripped from the target, so "my_tool.dll_" replaces
        // "my_tool.dll".
        QTest::newRow("inner underscore stays") << "my_tool.dll_"
                                                << QStringList{":delmy_tool_dll_", "del \"/p/my_tool.dll\" /q",
                                                               "if Exist \"/p/my_tool.dll\" goto delmy_tool_dll_",
                                                               "ren \"/p/my_tool.dll_\" \"my_tool.dll\""};
    }
    void replaceLaterLines()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, lines);
        // The program folder is joined straight onto the entry, so it has to end with a separator.
        QCOMPARE(kalamo::replaceLaterLines(entry, QStringLiteral("/p/")), lines);
    }

    void theScriptIsWholeOrNone()
    {
        // No lines give no script at all, so nothing runs at the next start.
        QVERIFY(updateScript({}, QStringLiteral("/p/")).isEmpty());
        // Any lines are wrapped whole: echo off, a REM header with the general update name, the
        // lines, a call of Data/restart.bat in the program folder, echo on.
        const QStringList s = updateScript({QStringLiteral(":dela_")}, QStringLiteral("/p/"));
        QCOMPARE(s, (QStringList{"@Echo OFF", QStringLiteral("REM Általános programfrissítés"), ":dela_",
                                 "\"/p/Data/restart.bat\"", "@Echo ON"}));
    }

    // The lines do their work in the update interpreter of the next start.
    void theInterpreterAppliesTheLines()
    {
        QTemporaryDir dir;
        // The canonical path is used, so the folder written into the lines and the one handed to
        // the interpreter are the same resolved path.
        const QString prog = QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/');
        QVERIFY(writeFile(prog + "bin/prog.exe", "old"));
        QVERIFY(writeFile(prog + "bin/prog.exe_", "new"));
        QVERIFY(writeFile(prog + "my_tool.dll_", "tool"));
        QVERIFY(QDir().mkpath(prog + "Data"));
        // Lines for both entries go into one script, so one run handles both replacements.
        QStringList lines = kalamo::replaceLaterLines(QStringLiteral("bin/prog.exe_"), prog);
        lines << kalamo::replaceLaterLines(QStringLiteral("my_tool.dll_"), prog);
        const UpdateScript::Result r = UpdateScript::run(updateScript(lines, prog), prog);
        // No line was refused, and the run reached the end of the script.
        QCOMPARE(r.refused, 0);
        QVERIFY(!r.stoppedEarly);
        // Each old file now holds the new content and the "_" files are gone, since they were
        // renamed onto the old names.
        QCOMPARE(readFile(prog + "bin/prog.exe"), QByteArray("new"));
        QCOMPARE(readFile(prog + "my_tool.dll"), QByteArray("tool"));
        QVERIFY(!QFileInfo::exists(prog + "bin/prog.exe_"));
        QVERIFY(!QFileInfo::exists(prog + "my_tool.dll_"));
    }

    void centreTexts()
    {
        // The name part before "&" is listed after a dash, followed by a warning block.
        QVERIFY(welcomeText(QStringLiteral("&Forráskódok"))
                    .startsWith(QStringLiteral("A következő összetevő letöltését kíséreljük meg:\r\n  - Forráskódok"
                                               "\r\n\r\nFIGYELEM!\r\nMielőtt")));
        // An empty text lists the general program update name instead.
        QVERIFY(welcomeText(QString()).contains(QStringLiteral("  - Általános programfrissítés\r\n")));
        QVERIFY(welcomeText(QString()).endsWith(QStringLiteral("Kiszolgálójához.\r\n\r\n\r\nA továbblépéshez kattints a "
                                                               "\"Következő\" feliratú gombra.")));
        // Without a restart the result text only reports the finished installs.
        QCOMPARE(resultText(false), QStringLiteral("A telepítések befejeződtek.\r\n\r\nImmáron az összetevők legújabb "
                                                   "verziója áll rendelkezésedre.\r\nKöszönöm, hogy frissítetted a "
                                                   "programot, tedd rendszeresen."));
        // With a restart the same text gains a warning block about the restart at its end.
        QVERIFY(resultText(true).endsWith(QStringLiteral("\r\n\r\nFIGYELEM!\r\nEgy vagy több összetevő "
                                                         "érvényesítéséhez a program most automatikusan újraindul.\r\n"
                                                         "A \"Mégse\" gomb hatására folytathatod a munkát, de az "
                                                         "összetevők csak a legközelebbi programindításkor fognak "
                                                         "érvényesülni.")));
    }

    // ---------------------------------------------------------- signatures
    void signatures()
    {
        // Two independent key pairs, so a signature and a public key from the wrong pair are at
        // hand.
        const SigningKeys keys = makeSigningKeys();
        const SigningKeys other = makeSigningKeys();
        // The secret key holds 64 bytes.
        QCOMPARE(keys.secretKey.size(), 64);
        const QByteArray archive = zipBytes({{"a.txt", "tartalom"}});
        QVERIFY(!archive.isEmpty());
        const QByteArray sig = signatureFileFor(archive, keys.secretKey);
        QCOMPARE(verifyArchiveSignature(archive, sig, keys.publicKeyBase64), SignatureCheck::Good);
        QByteArray tampered = archive;
        // Flipping the lowest bit of the middle byte changes the archive, so the signature no
        // longer matches.
        tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 1);
        QCOMPARE(verifyArchiveSignature(tampered, sig, keys.publicKeyBase64), SignatureCheck::Bad);
        // A well-formed signature by the other key, and the right signature checked with the other
        // public key, both come out Bad rather than Malformed.
        QCOMPARE(verifyArchiveSignature(archive, signatureFileFor(archive, other.secretKey), keys.publicKeyBase64),
                 SignatureCheck::Bad);
        QCOMPARE(verifyArchiveSignature(archive, sig, other.publicKeyBase64), SignatureCheck::Bad);
        // A signature file that is no signature.
        for (const QByteArray &bad : {QByteArray(), QByteArray("abc"), QByteArray(65, 'A').toBase64(),
                                      QByteArray("<html>404</html>"), sig.left(sig.size() / 2)})
            QCOMPARE(verifyArchiveSignature(archive, bad, keys.publicKeyBase64), SignatureCheck::Malformed);
        // No usable trusted key: nothing is accepted.
        QCOMPARE(verifyArchiveSignature(archive, sig, QString()), SignatureCheck::NoKey);
        // "AAAA" is valid base64 of only three bytes, too short for a key, so it counts as no key.
        QCOMPARE(verifyArchiveSignature(archive, sig, QStringLiteral("AAAA")), SignatureCheck::NoKey);
        // The shipped key is a real key: a foreign signature is Bad, not NoKey.
        Settings::instance().resetToDefaults();
        // After the reset the shipped key is read as a key, and the test key's signature fails
        // under it as Bad.
        QCOMPARE(verifyArchiveSignature(archive, sig, Settings::instance().options().OKS(OptUpdateKey)),
                 SignatureCheck::Bad);
    }

    // ----------------------------------------------------------- unpacking
    void aGoodArchiveUnpacks()
    {
        // The program folder sits inside the temporary folder, with the archive beside it.
        QTemporaryDir dir;
        const QString prog = dir.filePath("prog");
        QVERIFY(QDir().mkpath(prog + "/bin"));
        QVERIFY(writeFile(prog + "/bin/prog.exe", "old"));
        const QString zip = dir.filePath("a.zip");
        // Entries ending in "/" are folders, "empty/" having no files; the "_" entry carries
        // regular-file mode bits with execute permission.
        QVERIFY(writeZip(zip, {{"Scripts/", ""},
                               {"Scripts/JavaScript/a.cde", "kód"},
                               {"bin/prog.exe_", "new", S_IFREG | 0755},
                               {"empty/", ""}}));
        const ExtractResult r = extractArchive(zip, prog);
        // The error text is printed if unpacking fails.
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(readFile(prog + "/Scripts/JavaScript/a.cde"), QByteArray("kód"));
        QCOMPARE(readFile(prog + "/bin/prog.exe_"), QByteArray("new"));
        // The "_" file lands beside the old executable, which stays untouched until the update
        // script renames the new one onto it.
        QCOMPARE(readFile(prog + "/bin/prog.exe"), QByteArray("old"));
        QVERIFY(QFileInfo(prog + "/bin/prog.exe_").isExecutable());
        QVERIFY(QFileInfo(prog + "/empty").isDir());
        // Only entries ending in "_" are reported for the script, by their path inside the
        // archive.
        QCOMPARE(r.replaceLater, QStringList{"bin/prog.exe_"});
        // An archive without "_" entries names nothing for the script.
        QVERIFY(writeZip(zip, {{"x.txt", "x"}}));
        QVERIFY(extractArchive(zip, prog).replaceLater.isEmpty());
    }

    void hostileArchivesAreRefusedWhole_data()
    {
        // Columns: the name of the bad entry and its Unix mode bits; zero leaves the defaults.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<quint32>("mode");
        QTest::newRow("../evil") << QByteArray("../evil") << quint32(0);
        QTest::newRow("deeper climb") << QByteArray("a/../../evil") << quint32(0);
        QTest::newRow("absolute") << QByteArray("/abs") << quint32(0);
        QTest::newRow("backslash") << QByteArray("a\\b") << quint32(0);
        QTest::newRow("backslash climb") << QByteArray("..\\evil") << quint32(0);
        // For the link entry the entry's data becomes the link's target.
        QTest::newRow("symbolic link") << QByteArray("link") << quint32(S_IFLNK | 0777);
        QTest::newRow("device") << QByteArray("dev") << quint32(S_IFCHR | 0666);
        QTest::newRow("quote in the name") << QByteArray("a\"b") << quint32(0);
    }
    void hostileArchivesAreRefusedWhole()
    {
        QFETCH(QByteArray, name);
        QFETCH(quint32, mode);
        QTemporaryDir dir;
        // The program folder is two levels down, so an entry climbing one or two levels would
        // still land inside the temporary folder, where filesBelow would list it.
        const QString prog = dir.filePath("prog/inner");
        QVERIFY(QDir().mkpath(prog));
        const QString zip = dir.filePath("bad.zip");
        // A good entry comes first: it must not be written either.
        QVERIFY(writeZip(zip, {{"good.txt", "good"}, {name, "/etc/passwd", mode}, {"later.txt", "x"}}));
        // The bad entry sits between two good ones, so refusing the whole archive means the entry
        // after it is not written either.
        const ExtractResult r = extractArchive(zip, prog);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        // Only the archive and the two folders made above exist afterwards.
        QCOMPARE(filesBelow(dir.path()), (QStringList{"bad.zip", "prog", "prog/inner"}));
    }

    void aLinkInTheProgramFolderDoesNotLeadOut()
    {
        QTemporaryDir dir;
        const QString prog = dir.filePath("prog");
        const QString outside = dir.filePath("outside");
        QVERIFY(QDir().mkpath(prog) && QDir().mkpath(outside));
        // dict inside the program folder is a symbolic link to a sibling folder outside it.
        QVERIFY(QFile::link(outside, prog + "/dict"));
        const QString zip = dir.filePath("a.zip");
        // The second entry would be written through that link.
        QVERIFY(writeZip(zip, {{"ok.txt", "ok"}, {"dict/hu.dic", "x"}}));
        // The archive is refused whole: nothing reaches the outside folder, and the harmless first
        // entry is not written either.
        QVERIFY(!extractArchive(zip, prog).ok);
        QVERIFY(QDir(outside).isEmpty());
        QVERIFY(!QFileInfo::exists(prog + "/ok.txt"));
    }

    void notAnArchive()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("a.zip");
        // The file starts like a zip file but goes on with plain text, so it has no valid archive
        // structure.
        QVERIFY(writeFile(zip, "PK\x03\x04 this is not really an archive"));
        // Unpacking must fail with a message rather than report success.
        const ExtractResult r = extractArchive(zip, dir.path());
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs every slot; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TstDownloadLogic)
#include "tst_downloadlogic.moc"
