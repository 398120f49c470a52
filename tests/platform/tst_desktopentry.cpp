/*
 * Tests the desktop entry writer by reading back what it produces. parseExec undoes the string
 * escapes first and the Exec quoting second, keyValue picks one key out of the generated text, and
 * the round trip expects the program path followed by "%f". initTestCase points HOME at a
 * temporary folder and turns on the test mode of the standard paths, so the register tests write
 * and remove a real file only there. The last test blocks the applications folder with a plain
 * file.
 */
#include "platform/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;

namespace {

// Reads an Exec value back the way a desktop reads it: first the escapes of
// a string value, then the quoting of the Exec key, then "%%".  Returns the
// argument list with field codes kept as they are.
QStringList parseExec(const QString &value)
{
    QString s;
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value.at(i);
        // A backslash in the last position has nothing to escape, so it is kept as it is.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value.at(++i);
            if (n == QLatin1Char('s'))
                c = QLatin1Char(' ');
            else if (n == QLatin1Char('n'))
                c = QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                c = QLatin1Char('\t');
            else if (n == QLatin1Char('r'))
                c = QLatin1Char('\r');
            else if (n == QLatin1Char('\\'))
                c = QLatin1Char('\\');
            else {
                // An unknown escape keeps its backslash for the quoting pass: a backslash before a
                // quote is left alone here and read by the second loop.
                s += QLatin1Char('\\');
                c = n;
            }
        }
        s += c;
    }
    QStringList args;
    QString cur;
    bool inQuotes = false, have = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // Inside quotes a backslash is an escape only before a quote, a backtick, a dollar sign or
        // another backslash; before any other character it is kept as text.
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < s.size()
                       && QStringLiteral("\"`$\\").contains(s.at(i + 1))) {
                cur += s.at(++i);
            } else {
                cur += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            // have records that quotes were seen, so an empty quoted argument "" still counts as
            // an argument.
            have = true;
        } else if (c == QLatin1Char(' ')) {
            // An unquoted blank ends an argument; a run of blanks does not produce empty
            // arguments.
            if (have || !cur.isEmpty())
                args << cur;
            cur.clear();
            have = false;
        } else {
            cur += c;
        }
    }
    if (have || !cur.isEmpty())
        args << cur;
    for (QString &a : args) {
        // The bare field code %f is kept; in every other argument "%%" turns back into "%", so
        // "100%%f" reads as "100%f".
        if (a != QLatin1String("%f"))
            a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    }
    return args;
}

QString keyValue(const QString &content, const QString &key)
{
    // The first line that starts with the key and "=" wins; a missing key gives an empty string.
    for (const QString &line : content.split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

} // namespace

class TstDesktopEntry : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(DesktopEntry::path().startsWith(m_home.path()));
    }

    void execRoundTrip_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "/opt/kalamo/htmlkalamo";
        QTest::newRow("blank") << "/home/u/my programs/htmlkalamo";
        QTest::newRow("dollar, backtick, quote") << "/x/$HOME/`id`/\"q\"/htmlkalamo";
        QTest::newRow("backslash") << "/x/a\\b\\\\c/htmlkalamo";
        QTest::newRow("percent") << "/x/100%f/%%/htmlkalamo";
        // Characters a shell treats as special must come back as literal parts of the one path
        // argument.
        QTest::newRow("shell words") << "/x/'; rm -rf ~ ;'/|&<>*?#()~/htmlkalamo";
        QTest::newRow("accents, tab") << "/x/árvíztűrő\ttükör/htmlkalamo";
        QTest::newRow("blanks, quotes and dollar together") << "/home/u/my \"web\" tools/$PATH 'x'/htmlkalamo";
    }
    void execRoundTrip()
    {
        QFETCH(QString, program);
        const QString content = DesktopEntry::content(program);
        QVERIFY(!content.isEmpty());
        const QStringList args = parseExec(keyValue(content, QStringLiteral("Exec")));
        // Exactly two arguments are expected: a path that split into more would fail here.
        QCOMPARE(args, (QStringList{program, QStringLiteral("%f")}));
    }

    void lineBreakInPathIsRefused()
    {
        // A line break in the path would start a new key line in the file, so both calls return an
        // empty string.
        QVERIFY(DesktopEntry::execQuote(QStringLiteral("/a\nExec=evil")).isEmpty());
        QVERIFY(DesktopEntry::content(QStringLiteral("/a\nExec=evil")).isEmpty());
        QVERIFY(!DesktopEntry::registerProgram(true, QStringLiteral("/a\rb")));
        // The refused registration writes no file.
        QVERIFY(!QFile::exists(DesktopEntry::path()));
    }

    void contentNamesTheVerbAndTypes()
    {
        const QString c = DesktopEntry::content(QStringLiteral("/opt/k/htmlkalamo"));
        QVERIFY(c.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QCOMPARE(keyValue(c, QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(keyValue(c, QStringLiteral("Name")), QStringLiteral("Open with Html-Kalamo Ostrevan"));
        const QStringList mimes = keyValue(c, QStringLiteral("MimeType")).split(QLatin1Char(';'));
        // Splitting on ";" leaves an empty last element because the list ends with ";".
        QCOMPARE(mimes.last(), QString()); // list ends with ';'
        for (const char *m : {"text/html", "text/javascript", "application/x-php", "text/css",
                              "text/x-java", "application/xml", "text/plain"})
            QVERIFY2(mimes.contains(QLatin1String(m)), m);
        QCOMPARE(DesktopEntry::fileTypes().size(), 12);
    }

    void registerAndRemove()
    {
        const QString file = DesktopEntry::path();
        QVERIFY(DesktopEntry::registerProgram(true, QStringLiteral("/opt/k/htmlkalamo")));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The written file must match content() exactly.
        QCOMPARE(QString::fromUtf8(f.readAll()), DesktopEntry::content(QStringLiteral("/opt/k/htmlkalamo")));
        f.close();
        // Only our own file is written in the folder.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("htmlkalamo.desktop")});

        QVERIFY(DesktopEntry::registerProgram(false, QString()));
        QVERIFY(!QFile::exists(file));
        // Removing an entry that is already gone still reports success.
        QVERIFY(DesktopEntry::registerProgram(false, QString()));
    }

    void unwritableFolderFails()
    {
        // The applications folder is a plain file: nothing can be written.
        const QString apps = QFileInfo(DesktopEntry::path()).path();
        QDir(apps).removeRecursively();
        // Only the parent folder is recreated; a plain file then takes the applications folder's
        // name, so the folder cannot be created.
        QDir().mkpath(QFileInfo(apps).path());
        QFile blocker(apps);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!DesktopEntry::registerProgram(true, QStringLiteral("/opt/k/htmlkalamo")));
        QFile::remove(apps);
    }
};

// QTEST_GUILESS_MAIN creates only a core application, since these tests use no widgets.
QTEST_GUILESS_MAIN(TstDesktopEntry)
#include "tst_desktopentry.moc"
