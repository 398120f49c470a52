// The table file (.tbl) and the spreadsheet export (.xls).
#include "editing/table/tablefile.h"
#include "editing/table/tablemodel.h"
#include "tests/support/spreadsheetreader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalamo;

namespace {
// The exact settings line written for TableSettings::newTable(): a 4 by 4 table at 100 percent
// width.
const QString kNewSettings = QStringLiteral("Width=\"100%\" Height=\"%\" Col=\"4\" Row=\"4\" CellPadding=\"0\" "
                                            "CellSpacing=\"0\" Szokoz=\"1\" BR=\"1\" Align=\" \" Border=\"\" "
                                            "BorderColor=\"\" BgColor=\"\"");

// A file that cannot be opened reads as an empty array, so the failure shows up as a mismatch in
// the comparison that follows.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The comment lines joined with CR LF, plus a final CR LF, form the preamble that read() has to
// find before it sets the marker; withoutMarker shows that a single comment line is not enough.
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
    void largestTableIsRead();
    void withoutMarker();
    void settingsKeepCase();
    void failedWriteKeepsOldFile();
    void spreadsheetReadBack_data();
    void spreadsheetReadBack();
    void spreadsheetCellOrder();
    void spreadsheetLimits();
};

void TstTableFile::newTableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uj.tbl"));
    TableModel m;
    m.resize(4, 4);
    QVERIFY(TableFile::write(path, TableSettings::newTable(), m));
    // The accented first line compared below only matches if the file is written as UTF-8. The
    // trailing CR LF leaves one empty piece after the split, which counts as "the end".
    const QStringList lines = QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"));
    // 17 comment lines, the settings line, 32 empty cell lines and the end.
    QCOMPARE(lines.size(), 17 + 1 + 32 + 1);
    QCOMPARE(lines.first(), QStringLiteral(";        Ez az állomány egy, a programban készített táblázatot tartalmaz"));
    QCOMPARE(lines.at(16), QStringLiteral(";:"));
    for (int i = 0; i < 16; ++i)
        QVERIFY(lines.at(i).startsWith(QLatin1Char(';')));
    QCOMPARE(lines.at(17), kNewSettings);
    // Each of the 16 cells writes a text line and a format line, both empty here, giving the 32
    // empty lines, and the last piece is the empty end.
    for (int i = 18; i < lines.size(); ++i)
        QVERIFY2(lines.at(i).isEmpty(), qPrintable(QString::number(i)));
    // settingsLine() alone gives the same line that write() puts into the file.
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
    // The picture path's letter case has to survive the round trip.
    s.picture = QStringLiteral("Kepek/Hatter.GIF");
    TableModel m;
    m.resize(2, 3);
    m.setText(0, 0, QStringLiteral("első\r\nsor"));
    // A "<BR>" typed into a cell is stored in the file and read back as CR LF, as the check below
    // shows.
    m.setText(1, 2, QStringLiteral("a<BR>b"));
    // A lone LF is read back as CR LF.
    m.setText(1, 1, QStringLiteral("lf\nonly"));
    m.setFormat(0, 1, QStringLiteral(" Align=\"Left\" BackGround=\"Kep.GIF\""));
    QVERIFY(TableFile::write(path, s, m));

    TableSettings back = TableSettings::newTable();
    TableModel n;
    // The raw bytes go through decode() before read(). back starts from newTable(), so the
    // equality below only holds if every field came from the file.
    const TableFile::ReadResult r = TableFile::read(TableFile::decode(readAll(path)), &back, &n);
    QVERIFY(r.marker);
    QVERIFY(r.countsOk);
    // The whole settings object must compare equal, alignment and picture option included.
    QCOMPARE(back, s);
    QCOMPARE(n.rows(), 2);
    QCOMPARE(n.cols(), 3);
    QCOMPARE(n.text(0, 0), QStringLiteral("első\r\nsor"));
    // <BR> typed by the user comes back as a line break as well.
    QCOMPARE(n.text(1, 2), QStringLiteral("a\r\nb"));
    QCOMPARE(n.text(1, 1), QStringLiteral("lf\r\nonly"));
    QCOMPARE(n.format(0, 1), QStringLiteral(" Align=\"Left\" BackGround=\"Kep.GIF\""));
    // A cell whose format was never set reads back as a null string, not as a blank.
    QCOMPARE(n.format(0, 0), QString());
}

void TstTableFile::colMeansRows()
{
    // Col names the rows and Row the columns; the cells come column by column.
    QString text = header() + QStringLiteral("Width=\"50\" Height=\"\" Col=\"3\" Row=\"5\" CellPadding=\"\" "
                                             "CellSpacing=\"2\" Szokoz=\"0\" BR=\"1\" Align=\"Center\" Border=\"\" "
                                             "BorderColor=\"\" BgColor=\"ff0000\"\r\n");
    // The outer loop runs over Row="5" columns and the inner loop over Col="3" rows, two lines per
    // cell (text, then format). Cell (2,4) is cell 4*3+2 = 14 in file order.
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
    // A width without "%" turns the percent option off.
    QVERIFY(!s.widthPercent);
    QCOMPARE(s.align, int(TableSettings::Center));
    // The background colour is read back in upper case, while settingsKeepCase shows the border
    // colour keeps the case it was typed in.
    QCOMPARE(s.colour, QStringLiteral("FF0000"));
    QVERIFY(!s.backgroundPicture);
    // Szokoz="0" clears fillSpace.
    QVERIFY(!s.fillSpace);
    QCOMPARE(s.spacing, QStringLiteral("2"));
}

// tooLarge separates counts that are numbers but too big from counts that are not usable numbers
// at all.
void TstTableFile::badCount_data()
{
    QTest::addColumn<QString>("col");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("Col not a number") << "x" << "2" << false;
    QTest::newRow("Row not a number") << "2" << "2.5" << false;
    QTest::newRow("negative") << "-3" << "2" << false;
    // Col gives the rows, so this row asks for 100000 rows of 2 columns: a valid number, but past
    // the table limit.
    QTest::newRow("beyond the largest table") << "100000" << "2" << true;
    // A few bytes declaring a hundred million cells: refused before any exists.
    QTest::newRow("too many cells") << "10000" << "10000" << true;
    // 501 * 500 = 250500 cells, one row past the 500 * 500 = 250000 that largestTableIsRead
    // accepts.
    QTest::newRow("just too many cells") << "501" << "500" << true;
    // Not a usable number at all: the general message.
    QTest::newRow("beyond any integer") << "1" << "99999999999999999999999" << false;
}

void TstTableFile::badCount()
{
    QFETCH(QString, col);
    QFETCH(QString, row);
    QFETCH(bool, tooLarge);
    const QString text = header()
        + QStringLiteral("Width=\"10%\" Height=\"20%\" Col=\"%1\" Row=\"%2\" CellPadding=\"4\" CellSpacing=\"0\" "
                         "Szokoz=\"1\" BR=\"0\" Align=\"Right\" Border=\"3\" BorderColor=\"\" BgColor=\"\"\r\na\r\n\r\n")
              .arg(col, row);
    TableSettings s = TableSettings::newTable();
    TableModel m;
    // The model is sized in advance so the test can check that a failed read leaves it as it was.
    m.resize(4, 4);
    const TableFile::ReadResult res = TableFile::read(text, &s, &m);
    QVERIFY(res.marker);
    QVERIFY(!res.countsOk);
    // The settings are read, the cells are not.
    QCOMPARE(s.width, QStringLiteral("10"));
    QCOMPARE(s.padding, QStringLiteral("4"));
    QCOMPARE(s.border, QStringLiteral("3"));
    QCOMPARE(s.align, int(TableSettings::Right));
    // BR="0" clears brAtLineEnd.
    QVERIFY(!s.brAtLineEnd);
    // The model keeps its earlier 4 by 4 size and empty cells: no cell line is applied.
    QCOMPARE(m.rows(), 4);
    QCOMPARE(m.text(0, 0), QString());
    QVERIFY(TableFile::badCountsMessage().startsWith(
        QStringLiteral("A beolvasandó táblázat sor és/vagy oszlopértéke érvénytelen!\r\n\r\nÍgy sajnos")));
    QCOMPARE(res.tooLarge, tooLarge);
    // countsMessage() picks the too-large message, which names kMaxCells, or the general
    // badCountsMessage() text.
    const QString message = TableFile::countsMessage(res);
    if (tooLarge) {
        QVERIFY2(message.startsWith(QStringLiteral("A táblázat túl nagy")), qPrintable(message));
        QVERIFY(message.contains(QString::number(TableModel::kMaxCells)));
    } else {
        QCOMPARE(message, TableFile::badCountsMessage());
    }
}

void TstTableFile::largestTableIsRead()
{
    // 500 x 500 is exactly the most cells allowed.
    const QString text = header() + QStringLiteral("Col=\"500\" Row=\"500\"\r\n");
    TableSettings s = TableSettings::newTable();
    TableModel m;
    const TableFile::ReadResult res = TableFile::read(text, &s, &m);
    QVERIFY(res.countsOk);
    // The limit is inclusive: 500 * 500 = 250000 = kMaxCells.
    QCOMPARE(m.rows() * m.cols(), TableModel::kMaxCells);
}

void TstTableFile::withoutMarker()
{
    TableSettings s = TableSettings::newTable();
    const TableSettings before = s;
    TableModel m;
    const TableFile::ReadResult res =
        TableFile::read(QStringLiteral(";megjegyzés\r\nWidth=\"1\" Col=\"1\" Row=\"1\"\r\nx\r\n"), &s, &m);
    QVERIFY(!res.marker);
    // The settings must stay exactly as before, so nothing from the unmarked text is applied.
    QCOMPARE(s, before);
}

void TstTableFile::settingsKeepCase()
{
    // Keys are matched whatever their case (WIDTH, col, ROW), while values keep theirs. The single
    // cell is "x" followed by its empty format line.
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
    // Align=" " is read as the Blank alignment.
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
    // The optional error string is filled in on failure.
    QVERIFY(!TableFile::write(parent + QStringLiteral("/t.tbl"), TableSettings::newTable(), m, &error));
    QVERIFY(!error.isEmpty());
    // The failed write must leave the existing file's bytes as they were.
    QCOMPARE(readAll(parent), QByteArray("regi"));
}

// kind is how the reader sees the cell ("text" or "number"), and value is the text it shows back.
void TstTableFile::spreadsheetReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::newRow("Central European letters") << QStringLiteral("Győr") << "text" << QStringLiteral("Győr");
    QTest::newRow("every accent") << QStringLiteral("ŐŰőűÁÉÍÓÖÚÜáéíóöúü") << "text"
                                  << QStringLiteral("ŐŰőűÁÉÍÓÖÚÜáéíóöúü");
    QTest::newRow("outside any code page") << QStringLiteral("Ω € 😀 —") << "text" << QStringLiteral("Ω € 😀 —");
    QTest::newRow("two lines") << QStringLiteral("két\nsor") << "text" << QStringLiteral("két\nsor");
    QTest::newRow("markup stays text") << QStringLiteral("<b>&amp;</b>") << "text" << QStringLiteral("<b>&amp;</b>");
    QTest::newRow("empty cell") << QString() << "text" << QString();
    QTest::newRow("whole number") << QStringLiteral("42") << "number" << QStringLiteral("42");
    // A decimal comma is accepted, and the number reads back with a point.
    QTest::newRow("negative with comma") << QStringLiteral("-3,5") << "number" << QStringLiteral("-3.5");
    QTest::newRow("fraction with point") << QStringLiteral("0.25") << "number" << QStringLiteral("0.25");
    QTest::newRow("zero") << QStringLiteral("0") << "number" << QStringLiteral("0");
    // What a reader would not show back as typed stays text.
    QTest::newRow("leading zero") << QStringLiteral("06301234567") << "text" << QStringLiteral("06301234567");
    // As a number this would read back as "1.5", so it stays text.
    QTest::newRow("trailing zero") << QStringLiteral("1,50") << "text" << QStringLiteral("1,50");
    QTest::newRow("grouped thousands") << QStringLiteral("1 234") << "text" << QStringLiteral("1 234");
    QTest::newRow("blank around") << QStringLiteral(" 7") << "text" << QStringLiteral(" 7");
    // Seventeen digits are more than 2^53 = 9007199254740992, so a stored double could not give
    // this back exactly.
    QTest::newRow("too many digits") << QStringLiteral("12345678901234567") << "text"
                                     << QStringLiteral("12345678901234567");
    QTest::newRow("date") << QStringLiteral("2026. 12. 14.") << "text" << QStringLiteral("2026. 12. 14.");
    // As a number this would read back as "0", so it stays text.
    QTest::newRow("minus zero") << QStringLiteral("-0") << "text" << QStringLiteral("-0");
}

void TstTableFile::spreadsheetReadBack()
{
    // A standard reader gets each cell back exactly: the text as typed, a
    // number as a number, beside a neighbour cell that stays intact.
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    TableModel m;
    // The cell under test is at (1,0), with a filled neighbour above it and one to its right.
    m.resize(2, 2);
    m.setText(0, 0, QStringLiteral("Név"));
    m.setText(1, 0, text);
    m.setText(1, 1, QStringLiteral("utána"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.xls"));
    SpreadsheetFile::Loss loss;
    QVERIFY(SpreadsheetFile::write(path, m, nullptr, &loss));
    // loss.any() is false, so nothing was cut from this small table.
    QVERIFY(!loss.any());
    const test::SpreadsheetRead read = test::readSpreadsheet(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    // The workbook holds a single sheet, named "Munka1".
    QCOMPARE(read.sheets, QStringList{QStringLiteral("Munka1")});
    QCOMPARE(read.rows(), 2);
    QCOMPARE(read.cols(), 2);
    QCOMPARE(read.cells[0][0].text, QStringLiteral("Név"));
    QCOMPARE(read.cells[1][0].kind, kind);
    QCOMPARE(read.cells[1][0].text, value);
    QCOMPARE(read.cells[1][1].text, QStringLiteral("utána"));
}

void TstTableFile::spreadsheetCellOrder()
{
    // One cell record per cell, column by column, empty cells included.
    TableModel m;
    m.resize(3, 2);
    m.setText(2, 1, QStringLiteral("42"));
    m.setFormat(0, 0, QStringLiteral(" Align=\"Left\"")); // formats are not exported
    const QByteArray b = SpreadsheetFile::workbookStream(m);
    // Reads a little-endian 16-bit value at byte offset at of the record stream.
    const auto word = [&b](int at) { return int(uchar(b[at])) | int(uchar(b[at + 1])) << 8; };
    using Cell = QPair<int, int>;
    QList<Cell> order;
    QList<Cell> numbers;
    int sheets = 0;
    // Each record is a 2-byte type, a 2-byte body length and the body, so the next record starts 4
    // + length bytes later.
    for (int at = 0; at + 4 <= b.size(); at += 4 + word(at + 2)) {
        const int type = word(at);
        // Counts BOF records (0x0809) whose second body word is 0x0010, the worksheet kind.
        sheets += type == 0x0809 && word(at + 6) == 0x0010;
        // LABEL (0x0204) and NUMBER (0x0203) cell records both start their body with the row and
        // then the column.
        if (type == 0x0204 || type == 0x0203)
            order.append({word(at + 4), word(at + 6)});
        if (type == 0x0203)
            numbers.append({word(at + 4), word(at + 6)});
    }
    QCOMPARE(sheets, 1);
    // All three rows of column 0 come before column 1, and the empty cells have records too.
    const QList<Cell> expected = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    QCOMPARE(order, expected);
    // Only "42" becomes a number record. The format set on (0,0) leaves its record unchanged.
    QCOMPARE(numbers, QList<Cell>{Cell(2, 1)});
}

void TstTableFile::spreadsheetLimits()
{
    // A text longer than a cell holds is cut (never inside a surrogate pair)
    // and said; columns past the sheet's last are left out and said; a large
    // table (a file past the first allocation sectors' reach) reads whole.
    // The table is as large as the table limits allow.
    TableModel m;
    m.resize(800, 300);
    // 800 * 300 = 240000 cells, within the 250000-cell table limit.
    QCOMPARE(m.rows() * m.cols(), 240000);
    // The emoji is a surrogate pair, so the text is kMaxTextChars + 1 units long. Cutting at
    // kMaxTextChars would split the pair, so the cut drops the whole emoji and leaves
    // kMaxTextChars - 1 units.
    const QString longText = QString(SpreadsheetFile::kMaxTextChars - 1, QLatin1Char('x')) + QStringLiteral("😀");
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c)
            m.setText(r, c, QStringLiteral("sor %1 oszlop %2 ő, a táblázat egy hosszabb szövege").arg(r).arg(c));
    m.setText(0, 1, longText);
    // Column 255 still lies inside the sheet, so this last cell has to come back.
    m.setText(799, 255, QStringLiteral("utolsó"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nagy.xls"));
    SpreadsheetFile::Loss loss;
    QVERIFY(SpreadsheetFile::write(path, m, nullptr, &loss));
    QVERIFY(loss.textsCut);
    QVERIFY(loss.columnsCut);
    // 109 * 128 * 512 = 7143424 bytes: 109 allocation sectors, each holding 128 entries of
    // 512-byte sectors. The file must go past that reach.
    QVERIFY(QFileInfo(path).size() > 109 * 128 * 512);
    const test::SpreadsheetRead read = test::readSpreadsheet(path);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.rows(), 800);
    // Columns past kMaxColumns are dropped, which is what loss.columnsCut reported.
    QCOMPARE(read.cols(), SpreadsheetFile::kMaxColumns);
    QCOMPARE(read.cells[0][1].text, longText.left(SpreadsheetFile::kMaxTextChars - 1));
    // A cell from the middle of the large file has to read back whole.
    QCOMPARE(read.cells[567][252].text, QStringLiteral("sor 567 oszlop 252 ő, a táblázat egy hosszabb szövege"));
    QCOMPARE(read.cells[799][255].text, QStringLiteral("utolsó"));
}

QTEST_GUILESS_MAIN(TstTableFile)
#include "tst_tablefile.moc"
