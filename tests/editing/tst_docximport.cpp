// Reading the tables of a word-processor document built by the test.
#include "editing/table/docximport.h"
#include "tests/support/docxbuilder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

// Reads tables from .docx files built by writeDocx, from raw XML through tablesOfXml, and checks
// the argument list for the external converter.
class TstDocxImport : public QObject
{
    Q_OBJECT
private slots:
    void twoTablesOneMerged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ket tabla.docx"));
        QVERIFY(writeDocx(path, twoTablesBody()));
        QString error;
        // readTables returns an empty result on failure and puts the reason into error, which
        // QVERIFY2 prints.
        const auto tables = DocxImport::readTables(path, &error);
        QVERIFY2(tables, qPrintable(error));
        QCOMPARE(tables->size(), 2);
        const ImportedTable &first = tables->at(0);
        QCOMPARE(first.rows.size(), 2);
        QCOMPARE(first.columnCount(), 2);
        QCOMPARE(first.unreadableCount(), 0);
        // Each cell is an optional text that is dereferenced here; an empty cell value marks a
        // cell that could not be read.
        QCOMPARE(*first.rows[0][0], QStringLiteral("Név"));
        QCOMPARE(*first.rows[0][1], QStringLiteral("Kor"));
        // A line break inside a cell comes back as CR LF.
        QCOMPARE(*first.rows[1][0], QStringLiteral("Árvíztűrő\r\ntükörfúrógép"));
        // Markup characters come back as plain text, not escaped.
        QCOMPARE(*first.rows[1][1], QStringLiteral("a <b> & c"));
        // The merged cells are unreadable; the others keep their columns.
        const ImportedTable &second = tables->at(1);
        QCOMPARE(second.rows.size(), 3);
        QCOMPARE(second.columnCount(), 3);
        // Merged cells are empty values but keep their grid slots, so "x" stays in column 2. That
        // gives 4 unreadable cells: [0][0], [0][1], [1][0] and [2][0].
        QVERIFY(!second.rows[0][0]);
        QVERIFY(!second.rows[0][1]);
        QCOMPARE(*second.rows[0][2], QStringLiteral("x"));
        QVERIFY(!second.rows[1][0]);
        QCOMPARE(*second.rows[1][2], QStringLiteral("c"));
        QVERIFY(!second.rows[2][0]);
        QCOMPARE(*second.rows[2][1], QStringLiteral("e"));
        QCOMPARE(second.unreadableCount(), 4);
    }

    // Neither non-zip bytes nor an empty file is a document; both must fail with a message.
    void notADocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain text") << QByteArray("nem zip");
        QTest::newRow("empty") << QByteArray();
    }

    void notADocument()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rossz.docx"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        QString error;
        QVERIFY(!DocxImport::readTables(path, &error));
        QVERIFY(!error.isEmpty());
    }

    // Truncated XML fails with an error. A well-formed document without tables yields an empty
    // list, not a failure.
    void brokenXml()
    {
        QString error;
        QVERIFY(!DocxImport::tablesOfXml("<w:document><w:tbl><w:tr>", &error));
        QVERIFY(!error.isEmpty());
        const auto none = DocxImport::tablesOfXml("<w:document xmlns:w=\"u\"><w:body/></w:document>");
        QVERIFY(none && none->isEmpty());
    }

    // Tiny documents claiming huge tables: refused with a Hungarian reason
    // before the cells are made (a two-billion span once took all memory).
    void limitsBeforeCells_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        // A plain one-character cell, repeated to build wide rows and long tables.
        const QByteArray cell = "<w:tc><w:p><w:r><w:t>x</w:t></w:r></w:p></w:tc>";
        auto spanCell = [](const char *n) {
            return "<w:tc><w:tcPr><w:gridSpan w:val=\"" + QByteArray(n) + "\"/></w:tcPr><w:p/></w:tc>";
        };
        // A one-row table whose only cell claims a gridSpan of n columns.
        auto spanned = [&](const char *n) { return "<w:tbl><w:tr>" + spanCell(n) + "</w:tr></w:tbl>"; };
        QTest::newRow("span of two billion") << spanned("2000000000") << true;
        QTest::newRow("span of five million") << spanned("5000000") << true;
        // A span too large for any integer is refused, not wrapped into a small number.
        QTest::newRow("span beyond any integer") << spanned("99999999999999999999") << true;
        // A span of 10000 is accepted while 10001 cells in one row are refused, which places the
        // column limit at 10000.
        QTest::newRow("span at the column limit") << spanned("10000") << false;
        // A negative span is not refused; the table is still read.
        QTest::newRow("negative span") << spanned("-7") << false;
        QTest::newRow("row wider than the limit")
            << "<w:tbl><w:tr>" + cell.repeated(10001) + "</w:tr></w:tbl>" << true;
        QTest::newRow("more rows than the limit")
            << "<w:tbl>" + ("<w:tr>" + cell + "</w:tr>").repeated(10001) + "</w:tbl>" << true;
        // 600 x 600 cells: each direction allowed, the whole not.
        QTest::newRow("too many cells")
            << "<w:tbl>" + ("<w:tr>" + spanCell("600") + "</w:tr>").repeated(600) + "</w:tbl>" << true;
        // Six tables of 400 rows by a 500 span, 200 000 cells each and 1 200 000 in all, are
        // refused together.
        QTest::newRow("many small tables")
            << ("<w:tbl>" + ("<w:tr>" + spanCell("500") + "</w:tr>").repeated(400) + "</w:tbl>").repeated(6)
            << true;
    }
    // Refused bodies must give no result and an error with the fixed prefix; accepted ones give
    // exactly one table.
    void limitsBeforeCells()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kicsi.docx"));
        QVERIFY(writeDocx(path, body));
        QString error;
        const auto tables = DocxImport::readTables(path, &error);
        if (refused) {
            QVERIFY(!tables);
            QVERIFY2(error.startsWith(QStringLiteral("A táblázat túl nagy")), qPrintable(error));
        } else {
            QVERIFY2(tables, qPrintable(error));
            QCOMPARE(tables->size(), 1);
        }
    }

    // The XML reader's English goes to the detail for the log; the message
    // is Hungarian.
    void entityBombIsRefusedInHungarian()
    {
        // Entity a is ten characters and each of b to k repeats the previous one ten times. At ten
        // levels above a, "&k;" would expand to 10^11 characters.
        QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">";
        QByteArray prev = "a";
        for (char c = 'b'; c <= 'k'; ++c) {
            xml += "<!ENTITY " + QByteArray(1, c) + " \"" + QByteArray("&" + prev + ";").repeated(10) + "\">";
            prev = QByteArray(1, c);
        }
        xml += "]><w:document><w:tbl><w:tr><w:tc><w:p><w:r><w:t>&k;</w:t></w:r></w:p></w:tc></w:tr></w:tbl></w:document>";
        QString error, detail;
        // detail receives the XML reader's own text, which must stay out of the user message.
        const auto tables = DocxImport::tablesOfXml(xml, &error, &detail);
        QVERIFY(!tables);
        QVERIFY2(error.startsWith(QStringLiteral("A dokumentum belseje hibás")), qPrintable(error));
        QVERIFY(!detail.isEmpty());
        QVERIFY(!error.contains(detail));
    }

    void converterCall()
    {
        // An argument list, never a shell; a private profile folder.
        const QStringList args =
            DocxImport::converterArguments(QStringLiteral("/a b/régi.doc"), QStringLiteral("/tmp/ki"), QStringLiteral("/tmp/ki/profile"));
        QCOMPARE(args, (QStringList{QStringLiteral("-env:UserInstallation=file:///tmp/ki/profile"),
                                    QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                    QStringLiteral("docx"), QStringLiteral("--outdir"), QStringLiteral("/tmp/ki"),
                                    QStringLiteral("/a b/régi.doc")}));
    }
};

// No widgets are needed, so the GUI-less main is used.
QTEST_GUILESS_MAIN(TstDocxImport)
#include "tst_docximport.moc"
