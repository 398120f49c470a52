#include "core/format.h"
#include "core/messages.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kalamo;
using kalamo::test::builtProgramDir;
using kalamo::test::copyTree;
using kalamo::test::readFile;
using kalamo::test::writeFile;

namespace {

Messages::Table tableByName(const QString &name)
{
    for (int t = 0; t < Messages::TableCount; ++t) {
        if (Messages::tableName(Messages::Table(t)) == name)
            return Messages::Table(t);
    }
    return Messages::TableCount;
}

int placeholderCount(const QString &s)
{
    return int(s.count(QStringLiteral("%s")));
}

// The text before the first "." of a help-table line; the section walk of the
// help page builder keys on it.
QString helpPrefix(const QString &line)
{
    const qsizetype dot = line.indexOf(QLatin1Char('.'));
    return dot < 0 ? line : line.left(dot);
}

bool isNumber(const QString &s)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(s).hasMatch();
}

} // namespace

class TstMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(Messages::load(builtProgramDir()));
    }

    // Every line that other parts of the program rely on by number holds
    // exactly its text.
    void quotedLines_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const QByteArray tsv = readFile(QStringLiteral(KALAMO_SOURCE_DIR "/tests/app/data/message-lines.tsv"));
        QVERIFY(!tsv.isEmpty());
        const QStringList rows = QString::fromUtf8(tsv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(rows.value(0), QStringLiteral("table\tindex\ttext"));
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QStringList c = rows[i].split(QLatin1Char('\t'));
            QCOMPARE(c.size(), 3);
            QTest::addRow("%s %s", qPrintable(c[0]), qPrintable(c[1])) << c[0] << c[1].toInt() << c[2];
        }
    }
    void quotedLines()
    {
        QFETCH(QString, table);
        QFETCH(int, index);
        QFETCH(QString, text);
        const Messages::Table t = tableByName(table);
        QVERIFY(t != Messages::TableCount);
        QCOMPARE(Messages::line(t, index), text);
    }

    void lineCounts_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("count");
        QTest::newRow("words") << int(Messages::Words) << 106;
        QTest::newRow("egy") << int(Messages::Egy) << 218;
        QTest::newRow("mes") << int(Messages::Mes) << 129;
    }
    void lineCounts()
    {
        QFETCH(int, table);
        QFETCH(int, count);
        QCOMPARE(Messages::table(Messages::Table(table)).size(), count);
        // Past the end there is nothing, not a neighbouring line.
        QCOMPARE(Messages::line(Messages::Table(table), count), QString());
        QCOMPARE(Messages::line(Messages::Table(table), -1), QString());
    }

    // Numbered tables have no gaps: a caption or hint taken by number is never
    // blank, and no line carries stray blanks or control characters.
    void noEmptyLines_data()
    {
        QTest::addColumn<int>("table");
        QTest::newRow("words") << int(Messages::Words);
        QTest::newRow("egy") << int(Messages::Egy);
        QTest::newRow("mes") << int(Messages::Mes);
        QTest::newRow("mhelp") << int(Messages::MHelp);
    }
    void noEmptyLines()
    {
        QFETCH(int, table);
        const QStringList &lines = Messages::table(Messages::Table(table));
        QVERIFY(!lines.isEmpty());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &l = lines[i];
            QVERIFY2(!l.trimmed().isEmpty(), qPrintable(QStringLiteral("line %1 is empty").arg(i)));
            QVERIFY2(l == l.trimmed(), qPrintable(QStringLiteral("line %1 has a leading or trailing blank").arg(i)));
            for (QChar ch : l)
                QVERIFY2(ch >= QChar(0x20), qPrintable(QStringLiteral("line %1 has a control character").arg(i)));
        }
    }

    // Callers fill the places in order; a message with a missing or extra
    // place would print a literal "%s" or lose a line break.
    void placeholderCounts_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("places");
        QTest::newRow("mes 1") << int(Messages::Mes) << 1 << 2;
        QTest::newRow("mes 2") << int(Messages::Mes) << 2 << 0;
        QTest::newRow("mes 6") << int(Messages::Mes) << 6 << 2;
        QTest::newRow("mes 9") << int(Messages::Mes) << 9 << 2;
        QTest::newRow("mes 14") << int(Messages::Mes) << 14 << 2;
        QTest::newRow("mes 16") << int(Messages::Mes) << 16 << 2;
        QTest::newRow("mes 19") << int(Messages::Mes) << 19 << 4;
        QTest::newRow("mes 21") << int(Messages::Mes) << 21 << 3;
        QTest::newRow("mes 24") << int(Messages::Mes) << 24 << 3;
        QTest::newRow("mes 37") << int(Messages::Mes) << 37 << 1;
        QTest::newRow("mes 38") << int(Messages::Mes) << 38 << 1;
        QTest::newRow("mes 39") << int(Messages::Mes) << 39 << 0;
        QTest::newRow("mes 40") << int(Messages::Mes) << 40 << 1;
        QTest::newRow("mes 50") << int(Messages::Mes) << 50 << 2;
        QTest::newRow("mes 106") << int(Messages::Mes) << 106 << 2;
        QTest::newRow("egy 10") << int(Messages::Egy) << 10 << 2;
        QTest::newRow("egy 55") << int(Messages::Egy) << 55 << 3;
        QTest::newRow("egy 121") << int(Messages::Egy) << 121 << 6;
        QTest::newRow("egy 122") << int(Messages::Egy) << 122 << 6;
        QTest::newRow("egy 124") << int(Messages::Egy) << 124 << 2;
        QTest::newRow("egy 146") << int(Messages::Egy) << 146 << 2;
        QTest::newRow("egy 213") << int(Messages::Egy) << 213 << 2;
    }
    void placeholderCounts()
    {
        QFETCH(int, table);
        QFETCH(int, index);
        QFETCH(int, places);
        QCOMPARE(placeholderCount(Messages::line(Messages::Table(table), index)), places);
    }

    // The save question at closing, filled the way the document tabs fill it.
    void filledMessageReadsWhole()
    {
        const QString text = fmt(mes(38), {QStringLiteral("\r\n/home/u/index.html\r\n\r\n")});
        QCOMPARE(text, QStringLiteral("A következő dokumentum tartalma megváltozott:\r\n/home/u/index.html\r\n\r\n"
                                      "Bezárás előtt mented a módosításait?"));
        QCOMPARE(fmt(egy(74), {QStringLiteral("index.html")}), QStringLiteral("index.html bezárása"));
    }

    // The help table is a run of sections "1.", "2.", ... in order; each
    // section has text, and no text line looks like a section start.
    void helpSections()
    {
        const QStringList &lines = Messages::table(Messages::MHelp);
        int expected = 1;
        int linesInSection = -1;
        for (const QString &l : lines) {
            const QString prefix = helpPrefix(l);
            if (isNumber(prefix)) {
                QCOMPARE(prefix.toInt(), expected);
                QVERIFY2(linesInSection != 0, qPrintable(QStringLiteral("section %1 is empty").arg(expected - 1)));
                ++expected;
                linesInSection = 0;
            } else {
                QVERIFY2(linesInSection >= 0, "text before the first section");
                ++linesInSection;
            }
        }
        QVERIFY(linesInSection > 0);
        // The sections the dialogs open: templates, page wizard, colour
        // picker, workspace loading, download centre, line ends, font, link.
        for (int used : {1, 3, 5, 6, 7, 8, 9, 10, 11})
            QVERIFY2(used < expected, qPrintable(QStringLiteral("no help section %1").arg(used)));
    }

    void reportTemplate()
    {
        const QStringList &lines = Messages::table(Messages::MHibabejelento);
        QVERIFY(lines.size() > 10);
        QVERIFY(lines.contains(QStringLiteral("1. A program melyik verziójában találtad a hibát? :")));
        QVERIFY(lines.contains(QStringLiteral("6. A jelentést küldő személy neve és e-mail címe:")));
        const qsizetype end = lines.indexOf(QStringLiteral("--- E-mailben elküldendő tartalom idáig ---"));
        QVERIFY(end > 0);
        // Six questions in order before the end line, each followed by an
        // empty answer line.
        int question = 0;
        for (qsizetype i = 0; i < end; ++i) {
            if (lines[i].startsWith(QString::number(question + 1) + QLatin1String(". "))) {
                ++question;
                QCOMPARE(lines.value(i + 1), QString());
            }
        }
        QCOMPARE(question, 6);
        // One place, after the end line, for the address the report goes to.
        QCOMPARE(placeholderCount(lines.join(QLatin1Char('\n'))), 1);
        for (qsizetype i = 0; i <= end; ++i)
            QCOMPARE(placeholderCount(lines[i]), 0);
    }

    void missingTableFailsLoad_data()
    {
        QTest::addColumn<int>("table");
        for (int t = 0; t < Messages::TableCount; ++t)
            QTest::newRow(qPrintable(Messages::tableName(Messages::Table(t)))) << t;
    }
    void missingTableFailsLoad()
    {
        QFETCH(int, table);
        QTemporaryDir dir;
        QVERIFY(copyTree(builtProgramDir() + QStringLiteral("Lang"), dir.path() + QStringLiteral("/Lang")));
        QVERIFY(QFile::remove(dir.path() + QStringLiteral("/Lang/") + Messages::tableName(Messages::Table(table))
                              + QStringLiteral(".txt")));
        QVERIFY(!Messages::load(dir.path() + QLatin1Char('/')));
        // The missing table is empty rather than left over from before; the
        // others are loaded.
        QVERIFY(Messages::table(Messages::Table(table)).isEmpty());
        const Messages::Table other = table == Messages::Words ? Messages::Mes : Messages::Words;
        QVERIFY(!Messages::table(other).isEmpty());
        QVERIFY(Messages::load(builtProgramDir()));
    }

    // A table saved by an editor with CR LF line ends, a byte order mark or no
    // final line break reads the same; an empty file is an empty table.
    void hostileLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList three{QStringLiteral("Első"), QStringLiteral("Második"), QStringLiteral("Harmadik")};
        QTest::newRow("lf") << QByteArray("Első\nMásodik\nHarmadik\n") << three;
        QTest::newRow("crlf") << QByteArray("Első\r\nMásodik\r\nHarmadik\r\n") << three;
        QTest::newRow("no final break") << QByteArray("Első\nMásodik\nHarmadik") << three;
        QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF" "Első\nMásodik\nHarmadik\n") << three;
        QTest::newRow("inner empty line kept") << QByteArray("a\n\nb\n")
                                               << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }
    void hostileLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        QVERIFY(copyTree(builtProgramDir() + QStringLiteral("Lang"), dir.path() + QStringLiteral("/Lang")));
        QFile::remove(dir.path() + QStringLiteral("/Lang/mes.txt"));
        QVERIFY(writeFile(dir.path() + QStringLiteral("/Lang/mes.txt"), bytes));
        QVERIFY(Messages::load(dir.path() + QLatin1Char('/')));
        QCOMPARE(Messages::table(Messages::Mes), lines);
        QVERIFY(Messages::load(builtProgramDir()));
    }
};

QTEST_GUILESS_MAIN(TstMessages)
#include "tst_messages.moc"
