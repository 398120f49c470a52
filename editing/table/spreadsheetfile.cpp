#include "core/docfile.h"
#include "editing/table/tablefile.h"
#include "editing/table/tablemodel.h"

#include <QRegularExpression>

#include <cstring>

namespace kalamo {
namespace SpreadsheetFile {

namespace {

// Record types of the binary spreadsheet format, version 8.
enum Record : quint16 {
    RecBof = 0x0809,
    RecEof = 0x000A,
    RecCodePage = 0x0042,
    RecWindow1 = 0x003D,
    RecFont = 0x0031,
    RecXf = 0x00E0,
    RecStyle = 0x0293,
    RecSheet = 0x0085,
    RecDimensions = 0x0200,
    RecWindow2 = 0x023E,
    RecLabel = 0x0204,
    RecNumber = 0x0203,
};
constexpr quint16 kVersion8 = 0x0600;
constexpr quint16 kGlobals = 0x0005;
constexpr quint16 kWorksheet = 0x0010;
constexpr quint16 kCodePageUtf16 = 1200;
// The cell format every cell uses: the first after the 15 style formats.
constexpr quint16 kCellFormat = 15;

void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void record(QByteArray &out, quint16 type, const QByteArray &body)
{
    put16(out, type);
    put16(out, quint32(body.size()));
    out.append(body);
}

QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, kVersion8);
    put16(b, kind);
    put16(b, 0x0DBB); // build
    put16(b, 0x07CC); // year
    put32(b, 0);      // history flags
    put32(b, 0x06);   // lowest version that reads the file
    return b;
}

QByteArray font()
{
    QByteArray b;
    put16(b, 200);    // height in twips (10 points)
    put16(b, 0);      // attributes
    put16(b, 0x7FFF); // colour: the window text
    put16(b, 400);    // weight: normal
    put16(b, 0);      // escapement
    b.append('\0');   // underline
    b.append('\0');   // family
    b.append(char(0xEE)); // character set: Central European
    b.append('\0');
    const QString name = QStringLiteral("Arial");
    b.append(char(name.size()));
    b.append('\1'); // UTF-16
    for (const QChar ch : name)
        put16(b, ch.unicode());
    return b;
}

QByteArray xf(bool style)
{
    QByteArray b;
    put16(b, 0); // font
    put16(b, 0); // number format: General
    put16(b, style ? 0xFFF5 : 0x0001); // style format, or a cell format of style 0 (locked)
    put16(b, 0x0020); // alignment: general, bottom; no rotation
    put16(b, style ? 0xF400 : 0); // no indent; the attributes a style leaves to the cell
    put32(b, 0);      // borders
    put32(b, 0);      // border colours
    put16(b, 0x20C0); // pattern colours: automatic
    return b;
}

QByteArray unicodeText(const QString &t, int lengthBytes)
{
    QByteArray b;
    if (lengthBytes == 2)
        put16(b, quint32(t.size()));
    else
        b.append(char(t.size()));
    b.append('\1'); // UTF-16, no rich text, no phonetic run
    for (const QChar ch : t)
        put16(b, ch.unicode());
    return b;
}

QByteArray cellHead(int r, int c)
{
    QByteArray b;
    put16(b, quint32(r));
    put16(b, quint32(c));
    put16(b, kCellFormat);
    return b;
}

QByteArray sheetRecords(const TableModel &cells, Loss *loss)
{
    const int rows = cells.rows();
    const int cols = qMin(cells.cols(), kMaxColumns);
    if (cells.cols() > kMaxColumns && loss)
        loss->columnsCut = true;
    QByteArray s;
    record(s, RecBof, bof(kWorksheet));
    QByteArray dim;
    put32(dim, 0);
    put32(dim, quint32(rows));
    put16(dim, 0);
    put16(dim, quint32(cols));
    put16(dim, 0);
    record(s, RecDimensions, dim);
    QByteArray win;
    put16(win, 0x06B6); // grid lines, headings, zeros, automatic grid colour, outline, selected, shown
    put16(win, 0);      // first row
    put16(win, 0);      // first column
    put32(win, 64);     // grid colour: automatic
    put16(win, 0);
    put16(win, 0);
    put32(win, 0);
    record(s, RecWindow2, win);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const QString text = cells.text(r, c);
            QByteArray body = cellHead(r, c);
            if (const std::optional<double> n = numberOf(text)) {
                const double v = *n;
                quint64 bits = 0;
                std::memcpy(&bits, &v, sizeof bits);
                put32(body, quint32(bits & 0xFFFFFFFFu));
                put32(body, quint32(bits >> 32));
                record(s, RecNumber, body);
                continue;
            }
            QString t = text;
            if (t.size() > kMaxTextChars) {
                t.truncate(kMaxTextChars);
                if (t.back().isHighSurrogate())
                    t.chop(1);
                if (loss)
                    loss->textsCut = true;
            }
            body.append(unicodeText(t, 2));
            record(s, RecLabel, body);
        }
    record(s, RecEof, {});
    return s;
}

} // namespace

std::optional<double> numberOf(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]{0,14})([.,][0-9]{0,14}[1-9])?$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    int digits = 0;
    for (const QChar ch : t)
        digits += ch.isDigit() ? 1 : 0;
    if (digits > 15) // more than a double keeps exactly
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || (v == 0 && t.startsWith(QLatin1Char('-'))))
        return std::nullopt;
    return v;
}

QByteArray workbookStream(const TableModel &cells, Loss *loss)
{
    QByteArray g;
    record(g, RecBof, bof(kGlobals));
    QByteArray cp;
    put16(cp, kCodePageUtf16);
    record(g, RecCodePage, cp);
    QByteArray w1;
    put16(w1, 0x0168); // position and size of the workbook window
    put16(w1, 0x001E);
    put16(w1, 0x3A5C);
    put16(w1, 0x2328);
    put16(w1, 0x0038); // horizontal and vertical scroll bars, sheet tabs
    put16(w1, 0);      // active sheet
    put16(w1, 0);      // first sheet tab shown
    put16(w1, 1);      // selected sheets
    put16(w1, 0x0258); // width of the tab bar
    record(g, RecWindow1, w1);
    // Four fonts (the index 4 is never written in this format).
    for (int i = 0; i < 4; ++i)
        record(g, RecFont, font());
    for (int i = 0; i < 15; ++i)
        record(g, RecXf, xf(true));
    record(g, RecXf, xf(false));
    QByteArray normal;
    put16(normal, 0x8000); // the built-in style of format 0
    normal.append('\0');   // "Normal"
    normal.append(char(0xFF));
    record(g, RecStyle, normal);
    const QString sheetName = QStringLiteral("Munka1");
    const int sheetEntryAt = g.size() + 4;
    QByteArray sheet;
    put32(sheet, 0); // the sheet's position, set below
    put16(sheet, 0); // visible worksheet
    sheet.append(unicodeText(sheetName, 1));
    record(g, RecSheet, sheet);
    record(g, RecEof, {});
    const quint32 sheetAt = quint32(g.size());
    for (int i = 0; i < 4; ++i)
        g[sheetEntryAt + i] = char((sheetAt >> (8 * i)) & 0xFF);
    g.append(sheetRecords(cells, loss));
    return g;
}

namespace {

// A compound file of 512-byte sectors holding one stream "Workbook": the
// stream's sectors, one directory sector, then the allocation table's
// sectors and, past 109 of those, the sectors listing them.
constexpr int kSector = 512;
constexpr quint32 kFree = 0xFFFFFFFFu;
constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kFatSector = 0xFFFFFFFDu;
constexpr quint32 kDifSector = 0xFFFFFFFCu;
constexpr quint32 kNoStream = 0xFFFFFFFFu;
constexpr int kHeaderFatSlots = 109;
// Streams shorter than this would belong in the small-stream area; the
// workbook is padded to it instead.
constexpr int kSmallStreamLimit = 4096;

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e;
    for (const QChar ch : name)
        put16(e, ch.unicode());
    e.append(64 - e.size(), '\0');
    put16(e, name.isEmpty() ? 0 : quint32((name.size() + 1) * 2));
    e.append(char(type));
    e.append(type ? '\1' : '\0'); // black (an unused entry has no colour)
    put32(e, kNoStream);
    put32(e, kNoStream);
    put32(e, child);
    e.append(16 + 4 + 8 + 8, '\0'); // class, state, times
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
}

QByteArray compoundFile(QByteArray stream)
{
    if (stream.size() < kSmallStreamLimit)
        stream.append(kSmallStreamLimit - stream.size(), '\0');
    const quint32 size = quint32(stream.size());
    const quint32 streamSectors = (size + kSector - 1) / kSector;
    stream.append(int(streamSectors * kSector - size), '\0');
    const quint32 dirSector = streamSectors;
    quint32 fatSectors = 0;
    quint32 difSectors = 0;
    for (;;) {
        const quint32 total = streamSectors + 1 + fatSectors + difSectors;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDif = needFat > kHeaderFatSlots ? (needFat - kHeaderFatSlots + 126) / 127 : 0;
        if (needFat == fatSectors && needDif == difSectors)
            break;
        fatSectors = needFat;
        difSectors = needDif;
    }
    const quint32 firstFat = dirSector + 1;
    const quint32 firstDif = firstFat + fatSectors;

    QByteArray out;
    out.reserve(int(kSector * (1 + streamSectors + 1 + fatSectors + difSectors)));
    out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.append(16, '\0');
    put16(out, 0x003E);
    put16(out, 0x0003);
    put16(out, 0xFFFE);
    put16(out, 9); // 512-byte sectors
    put16(out, 6); // 64-byte small sectors
    out.append(6, '\0');
    put32(out, 0); // directory sectors (always 0 in this version)
    put32(out, fatSectors);
    put32(out, dirSector);
    put32(out, 0);
    put32(out, kSmallStreamLimit);
    put32(out, kEndOfChain); // no small-sector table
    put32(out, 0);
    put32(out, difSectors ? firstDif : kEndOfChain);
    put32(out, difSectors);
    for (quint32 i = 0; i < kHeaderFatSlots; ++i)
        put32(out, i < fatSectors ? firstFat + i : kFree);

    out.append(stream);

    QByteArray dir;
    dir.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    dir.append(directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 0, size));
    dir.append(directoryEntry(QString(), 0, kNoStream, 0, 0));
    dir.append(directoryEntry(QString(), 0, kNoStream, 0, 0));
    out.append(dir);

    QByteArray fat;
    for (quint32 i = 0; i < streamSectors; ++i)
        put32(fat, i + 1 < streamSectors ? i + 1 : kEndOfChain);
    put32(fat, kEndOfChain); // the directory
    for (quint32 i = 0; i < fatSectors; ++i)
        put32(fat, kFatSector);
    for (quint32 i = 0; i < difSectors; ++i)
        put32(fat, kDifSector);
    while (fat.size() < int(fatSectors * kSector))
        put32(fat, kFree);
    out.append(fat);

    for (quint32 d = 0; d < difSectors; ++d) {
        QByteArray sec;
        for (quint32 k = 0; k < 127; ++k) {
            const quint32 idx = kHeaderFatSlots + d * 127 + k;
            put32(sec, idx < fatSectors ? firstFat + idx : kFree);
        }
        put32(sec, d + 1 < difSectors ? firstDif + d + 1 : kEndOfChain);
        out.append(sec);
    }
    return out;
}

} // namespace

QByteArray bytes(const TableModel &cells, Loss *loss)
{
    return compoundFile(workbookStream(cells, loss));
}

bool write(const QString &path, const TableModel &cells, QString *error, Loss *loss)
{
    return writeFileAtomically(path, bytes(cells, loss), error);
}

} // namespace SpreadsheetFile
} // namespace kalamo
