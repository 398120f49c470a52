// The table file (.tbl) and the spreadsheet export (.xls).
#include "editing/table/tablefile.h"
#include "editing/table/tablemodel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;

namespace {
const QString kNewSettings = QStringLiteral("Width=\"100%\" Height=\"%\" Col=\"4\" Row=\"4\" CellPadding=\"0\" "
                                            "CellSpacing=\"0\" Szokoz=\"1\" BR=\"1\" Align=\" \" Border=\"\" "
                                            "BorderColor=\"\" BgColor=\"\"");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString header()
{
    return TableFile::commentLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
} // namespace

class TstTableFile : public QObject
{
    Q_OBJECT
private slots:
    void newTableFile();
    void roundTrip();
    void colMeansRows();
    void badCount_data();
    void badCount();
    void withoutMarker();
    void settingsKeepCase();
    void failedWriteKeepsOldFile();
    void spreadsheetGolden();
    void spreadsheetClampsLongText();
};

void TstTableFile::newTableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uj.tbl"));
    TableModel m;
    m.resize(4, 4);
    QVERIFY(TableFile::write(path, TableSettings::newTable(), m));
    const QStringList lines = QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"));
    // 17 comment lines, the settings line, 32 empty cell lines and the end.
    QCOMPARE(lines.size(), 17 + 1 + 32 + 1);
    QCOMPARE(lines.first(), QStringLiteral(";        Ez az állomány egy, a programban készített táblázatot tartalmaz"));
    QCOMPARE(lines.at(16), QStringLiteral(";:"));
    for (int i = 0; i < 16; ++i)
        QVERIFY(lines.at(i).startsWith(QLatin1Char(';')));
    QCOMPARE(lines.at(17), kNewSettings);
    for (int i = 18; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).isEmpty(), qPrintable(QString::number(i)));
    QCOMPARE(TableFile::settingsLine(TableSettings::newTable()), kNewSettings);
}

void TstTableFile::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.tbl"));
    TableSettings s = TableSettings::newTable();
    s.rows = QStringLiteral("2");
    s.cols = QStringLiteral("3");
    s.width = QStringLiteral("300");
    s.widthPercent = false;
    s.align = TableSettings::Center;
    s.border = QStringLiteral("1");
    s.borderColour = QStringLiteral("navy");
    s.fillSpace = false;
    s.backgroundPicture = true;
    s.picture = QStringLiteral("Kepek/Hatter.GIF");
    TableModel m;
    m.resize(2, 3);
    m.setText(0, 0, QStringLiteral("első\r\nsor"));
    m.setText(1, 2, QStringLiteral("a<BR>b"));
    m.setText(1, 1, QStringLiteral("lf\nonly"));
    m.setFormat(0, 1, QStringLiteral(" Align=\"Left\" BackGround=\"Kep.GIF\""));
    QVERIFY(TableFile::write(path, s, m));

    TableSettings back = TableSettings::newTable();
    TableModel n;
    const TableFile::ReadResult r = TableFile::read(TableFile::decode(readAll(path)), &back, &n);
    QVERIFY(r.marker);
    QVERIFY(r.countsOk);
    QCOMPARE(back, s);
    QCOMPARE(n.rows(), 2);
    QCOMPARE(n.cols(), 3);
    QCOMPARE(n.text(0, 0), QStringLiteral("első\r\nsor"));
    // <BR> typed by the user comes back as a line break as well.
    QCOMPARE(n.text(1, 2), QStringLiteral("a\r\nb"));
    QCOMPARE(n.text(1, 1), QStringLiteral("lf\r\nonly"));
    QCOMPARE(n.format(0, 1), QStringLiteral(" Align=\"Left\" BackGround=\"Kep.GIF\""));
    QCOMPARE(n.format(0, 0), QString());
}

void TstTableFile::colMeansRows()
{
    // Col names the rows and Row the columns; the cells come column by column.
    QString text = header() + QStringLiteral("Width=\"50\" Height=\"\" Col=\"3\" Row=\"5\" CellPadding=\"\" "
                                             "CellSpacing=\"2\" Szokoz=\"0\" BR=\"1\" Align=\"Center\" Border=\"\" "
                                             "BorderColor=\"\" BgColor=\"ff0000\"\r\n");
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r)
            text += QStringLiteral("r%1c%2\r\n f%1%2\r\n").arg(r).arg(c);
    TableSettings s = TableSettings::newTable();
    TableModel m;
    const TableFile::ReadResult res = TableFile::read(text, &s, &m);
    QVERIFY(res.countsOk);
    QCOMPARE(m.rows(), 3);
    QCOMPARE(m.cols(), 5);
    QCOMPARE(s.rows, QStringLiteral("3"));
    QCOMPARE(s.cols, QStringLiteral("5"));
    QCOMPARE(m.text(2, 4), QStringLiteral("r2c4"));
    QCOMPARE(m.text(1, 0), QStringLiteral("r1c0"));
    QCOMPARE(m.format(0, 3), QStringLiteral(" f03"));
    QCOMPARE(s.width, QStringLiteral("50"));
    QVERIFY(!s.widthPercent);
    QCOMPARE(s.align, int(TableSettings::Center));
    QCOMPARE(s.colour, QStringLiteral("FF0000"));
    QVERIFY(!s.backgroundPicture);
    QVERIFY(!s.fillSpace);
    QCOMPARE(s.spacing, QStringLiteral("2"));
}

void TstTableFile::badCount_data()
{
    QTest::addColumn<QString>("col");
    QTest::addColumn<QString>("row");
    QTest::newRow("Col not a number") << "x" << "2";
    QTest::newRow("Row not a number") << "2" << "2.5";
    QTest::newRow("beyond the largest table") << "100000" << "2";
}

void TstTableFile::badCount()
{
    QFETCH(QString, col);
    QFETCH(QString, row);
    const QString text = header()
        + QStringLiteral("Width=\"10%\" Height=\"20%\" Col=\"%1\" Row=\"%2\" CellPadding=\"4\" CellSpacing=\"0\" "
                         "Szokoz=\"1\" BR=\"0\" Align=\"Right\" Border=\"3\" BorderColor=\"\" BgColor=\"\"\r\na\r\n\r\n")
              .arg(col, row);
    TableSettings s = TableSettings::newTable();
    TableModel m;
    m.resize(4, 4);
    const TableFile::ReadResult res = TableFile::read(text, &s, &m);
    QVERIFY(res.marker);
    QVERIFY(!res.countsOk);
    // The settings are read, the cells are not.
    QCOMPARE(s.width, QStringLiteral("10"));
    QCOMPARE(s.padding, QStringLiteral("4"));
    QCOMPARE(s.border, QStringLiteral("3"));
    QCOMPARE(s.align, int(TableSettings::Right));
    QVERIFY(!s.brAtLineEnd);
    QCOMPARE(m.rows(), 4);
    QCOMPARE(m.text(0, 0), QString());
    QVERIFY(TableFile::badCountsMessage().startsWith(
        QStringLiteral("A beolvasandó táblázat sor és/vagy oszlopértéke érvénytelen!\r\n\r\nÍgy sajnos")));
}

void TstTableFile::withoutMarker()
{
    TableSettings s = TableSettings::newTable();
    const TableSettings before = s;
    TableModel m;
    const TableFile::ReadResult res =
        TableFile::read(QStringLiteral(";megjegyzés\r\nWidth=\"1\" Col=\"1\" Row=\"1\"\r\nx\r\n"), &s, &m);
    QVERIFY(!res.marker);
    QCOMPARE(s, before);
}

void TstTableFile::settingsKeepCase()
{
    const QString text = header()
        + QStringLiteral("WIDTH=\"100%\" Height=\"100%\" col=\"1\" ROW=\"1\" CellPadding=\"0\" CellSpacing=\"0\" "
                         "Szokoz=\"1\" BR=\"1\" Align=\" \" Border=\"\" BorderColor=\"AbCdEf\" "
                         "BackGround=\"Kepek/Kep.GIF\"\r\nx\r\n\r\n");
    TableSettings s = TableSettings::newTable();
    TableModel m;
    QVERIFY(TableFile::read(text, &s, &m).countsOk);
    QCOMPARE(s.picture, QStringLiteral("Kepek/Kep.GIF"));
    QVERIFY(s.backgroundPicture);
    QCOMPARE(s.borderColour, QStringLiteral("AbCdEf"));
    QCOMPARE(s.align, int(TableSettings::Blank));
    QCOMPARE(m.text(0, 0), QStringLiteral("x"));
}

void TstTableFile::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    // A path whose parent is a file cannot be written.
    const QString parent = dir.filePath(QStringLiteral("fajl"));
    QFile f(parent);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("regi");
    f.close();
    TableModel m;
    m.resize(1, 1);
    QString error;
    QVERIFY(!TableFile::write(parent + QStringLiteral("/t.tbl"), TableSettings::newTable(), m, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(parent), QByteArray("regi"));
}

void TstTableFile::spreadsheetGolden()
{
    // The golden file was checked once with a spreadsheet reader (xlrd 1.2,
    // code page 1250): three rows, two columns, the texts below.
    TableModel m;
    m.resize(3, 2);
    m.setText(0, 0, QStringLiteral("Név"));
    m.setText(1, 0, QStringLiteral("Anna"));
    m.setText(2, 0, QStringLiteral("Béla"));
    m.setText(0, 1, QStringLiteral("Kor"));
    m.setText(2, 1, QStringLiteral("42"));
    m.setFormat(0, 0, QStringLiteral(" Align=\"Left\"")); // formats are not exported
    const QByteArray golden = readAll(QStringLiteral(KALAMO_SOURCE_DIR "/tests/data/table/golden_3x2.xls"));
    QVERIFY(!golden.isEmpty());
    bool clamped = false;
    QCOMPARE(SpreadsheetFile::bytes(m, &clamped), golden);
    QVERIFY(!clamped);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xls"));
    QVERIFY(SpreadsheetFile::write(path, m));
    QCOMPARE(readAll(path), golden);
}

void TstTableFile::spreadsheetClampsLongText()
{
    TableModel m;
    m.resize(1, 2);
    m.setText(0, 0, QString(70000, QLatin1Char('x')));
    m.setText(0, 1, QStringLiteral("y"));
    bool clamped = false;
    const QByteArray b = SpreadsheetFile::bytes(m, &clamped);
    QVERIFY(clamped);
    // The first label record holds as much as its length field allows and
    // the second one follows it intact.
    const int first = 12;
    const auto word = [&b](int at) { return int(uchar(b[at])) | int(uchar(b[at + 1])) << 8; };
    QCOMPARE(word(first), 0x0204);
    QCOMPARE(word(first + 2), 0xFFFF);
    QCOMPARE(word(first + 10), SpreadsheetFile::kMaxTextBytes);
    const int second = first + 4 + 0xFFFF;
    QCOMPARE(word(second), 0x0204);
    QCOMPARE(word(second + 6), 1);
    QCOMPARE(b.right(5), QByteArray("y\x0A\x00\x00\x00", 5));
}

QTEST_GUILESS_MAIN(TstTableFile)
#include "tst_tablefile.moc"
