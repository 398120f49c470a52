// Reading the tables of a word-processor document built by the test.
#include "editing/table/docximport.h"
#include "tests/support/docxbuilder.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;
using namespace kalamo::test;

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
        const auto tables = DocxImport::readTables(path, &error);
        QVERIFY2(tables, qPrintable(error));
        QCOMPARE(tables->size(), 2);
        const ImportedTable &first = tables->at(0);
        QCOMPARE(first.rows.size(), 2);
        QCOMPARE(first.columnCount(), 2);
        QCOMPARE(first.unreadableCount(), 0);
        QCOMPARE(*first.rows[0][0], QStringLiteral("Név"));
        QCOMPARE(*first.rows[0][1], QStringLiteral("Kor"));
        QCOMPARE(*first.rows[1][0], QStringLiteral("Árvíztűrő\r\ntükörfúrógép"));
        QCOMPARE(*first.rows[1][1], QStringLiteral("a <b> & c"));
        // The merged cells are unreadable; the others keep their columns.
        const ImportedTable &second = tables->at(1);
        QCOMPARE(second.rows.size(), 3);
        QCOMPARE(second.columnCount(), 3);
        QVERIFY(!second.rows[0][0]);
        QVERIFY(!second.rows[0][1]);
        QCOMPARE(*second.rows[0][2], QStringLiteral("x"));
        QVERIFY(!second.rows[1][0]);
        QCOMPARE(*second.rows[1][2], QStringLiteral("c"));
        QVERIFY(!second.rows[2][0]);
        QCOMPARE(*second.rows[2][1], QStringLiteral("e"));
        QCOMPARE(second.unreadableCount(), 4);
    }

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

    void brokenXml()
    {
        QString error;
        QVERIFY(!DocxImport::tablesOfXml("<w:document><w:tbl><w:tr>", &error));
        QVERIFY(!error.isEmpty());
        const auto none = DocxImport::tablesOfXml("<w:document xmlns:w=\"u\"><w:body/></w:document>");
        QVERIFY(none && none->isEmpty());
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

QTEST_GUILESS_MAIN(TstDocxImport)
#include "tst_docximport.moc"
