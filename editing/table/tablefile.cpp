/*
 * Writes and reads the table file. text() joins the fixed comment lines, one settings line from
 * settingsLine() and two lines per cell. read() skips to the ";:" marker, looks up each setting by
 * name on the next line, and takes the cell lines back in the same column-by-column order.
 * cellLine() turns the breaks in a cell's text into <BR> on write, and read() turns them back into
 * CR LF, so every cell keeps to exactly two lines. decode() picks the encoding before read() runs,
 * and countsMessage() turns read()'s ReadResult into the message to show.
 */
#include "editing/table/tablefile.h"

#include "core/doccodec.h"
#include "core/docfile.h"
#include "core/htmlescape.h"
#include "editing/table/tablemodel.h"

#include <QRegularExpression>

#include <limits>

namespace kalamo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString settingsPiece(const QString &name, const QString &value, bool first = false)
{
    return (first ? QString() : QStringLiteral(" ")) + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}

// A cell text on one line: every line break (CR LF, LF or CR) becomes <BR>.
QString cellLine(const QString &text)
{
    QString t = text;
    // CR LF is replaced first so it yields one <BR>: "a\r\nb" becomes "a<BR>b", where replacing LF
    // and CR alone would give "a<BR><BR>b".
    t.replace(kCrLf, QStringLiteral("<BR>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
    t.replace(QLatin1Char('\r'), QStringLiteral("<BR>"));
    return t;
}

// A format on one line (a hand-edited file may hold anything).
QString formatLine(const QString &format)
{
    // Breaks become blanks so a format stays on its one line and the two-lines-per-cell order that
    // read() counts on holds.
    QString f = format;
    f.replace(QLatin1Char('\r'), QLatin1Char(' '));
    f.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return f;
}
} // namespace

namespace TableFile {

const QStringList &commentLines()
{
    static const QStringList lines = {
        QStringLiteral(";        Ez az állomány egy, a programban készített táblázatot tartalmaz"),
        QStringLiteral(";"),
        QStringLiteral(";Az állomány jelei:"),
        QStringLiteral("; \";\"  - Megjegyzést bevezető jel, e sor nem kerül feldolgozásra a programban, célja csak "
                       "az iránymutatás"),
        QStringLiteral("; \";:\" - Itt kezdődik a táblázat beolvasása, ennek helyére fokozottan vigyázni kell!"),
        QStringLiteral(";"),
        QStringLiteral(";Az állomány felépítése:"),
        QStringLiteral("; A legelső sorban az egész táblázatra vonatkozó beállítások találhatók, ezt követik a cella "
                       "felsorolások:"),
        QStringLiteral("; A táblázat minden egyes cellája két sorban kerül rögzítésre, ennek módszere:"),
        QStringLiteral("; Az első sor a megjelenő szöveget tartalmazza, a rögtön az alatt lévő pedig a cella "
                       "formázási beállításait,"),
        QStringLiteral("; tehát egy cellát két sor ír le."),
        QStringLiteral(";"),
        QStringLiteral(";Figyelmeztetés"),
        QStringLiteral(";Ha mindenképpen itt kívánod szerkeszteni a táblázatot, légy nagyon óvatos, mert egy rossz "
                       "beállítás"),
        QStringLiteral(";és felborulhat a táblázat felépítése!!"),
        QStringLiteral(";-A következő sor után kezdődnek a táblázatot leíró sorok:"),
        QStringLiteral(";:"),
    };
    return lines;
}

QString settingsLine(const TableSettings &s)
{
    static const char *const aligns[] = {"Left", "Center", "Right"};
    // Only Left, Center and Right have a name. Blank, NoAlign or any other value writes a single
    // blank, which read() maps to Blank, so NoAlign comes back as Blank.
    const QString align = s.align >= TableSettings::Left && s.align <= TableSettings::Right
        ? QLatin1String(aligns[s.align])
        : QStringLiteral(" ");
    // The row count goes under the name Col and the column count under Row. read() takes rows from
    // "col" and columns from "row", so the pair round-trips. A size in percent carries a trailing
    // %.
    QString line = settingsPiece(QStringLiteral("Width"), s.width + (s.widthPercent ? QStringLiteral("%") : QString()), true)
        + settingsPiece(QStringLiteral("Height"), s.height + (s.heightPercent ? QStringLiteral("%") : QString()))
        + settingsPiece(QStringLiteral("Col"), s.rows) + settingsPiece(QStringLiteral("Row"), s.cols)
        + settingsPiece(QStringLiteral("CellPadding"), s.padding)
        + settingsPiece(QStringLiteral("CellSpacing"), s.spacing)
        + settingsPiece(QStringLiteral("Szokoz"), s.fillSpace ? QStringLiteral("1") : QStringLiteral("0"))
        + settingsPiece(QStringLiteral("BR"), s.brAtLineEnd ? QStringLiteral("1") : QStringLiteral("0"))
        + settingsPiece(QStringLiteral("Align"), align) + settingsPiece(QStringLiteral("Border"), s.border)
        + settingsPiece(QStringLiteral("BorderColor"), s.borderColour);
    // Only one background is written: the picture when backgroundPicture is set, else the colour.
    // read() sets backgroundPicture only when no BgColor is present.
    if (s.backgroundPicture)
        line += settingsPiece(QStringLiteral("BackGround"), s.picture);
    else
        line += settingsPiece(QStringLiteral("BgColor"), s.colour);
    // The header row and the caption come last, so no name above is looked for in the caption.
    if (s.headerRow)
        line += settingsPiece(QStringLiteral("Fejlec"), QStringLiteral("1"));
    if (!s.caption.isEmpty())
        line += settingsPiece(QStringLiteral("Felirat"), htmlAttribute(s.caption));
    return formatLine(line);
}

QString text(const TableSettings &s, const TableModel &cells)
{
    QString t;
    t.reserve(4096 + cells.rows() * cells.cols() * 16);
    for (const QString &l : commentLines())
        t += l + kCrLf;
    t += settingsLine(s) + kCrLf;
    // Column-major: every row of column 0, then column 1 and so on. This is the order in which
    // read() fills the cells back.
    for (int c = 0; c < cells.cols(); ++c)
        for (int r = 0; r < cells.rows(); ++r) {
            t += cellLine(cells.text(r, c)) + kCrLf;
            t += formatLine(cells.format(r, c)) + kCrLf;
        }
    return t;
}

bool write(const QString &path, const TableSettings &s, const TableModel &cells, QString *error)
{
    return writeFileAtomically(path, text(s, cells).toUtf8(), error);
}

QString decode(const QByteArray &bytes)
{
    // Bytes that pass as UTF-8 are taken as such. Otherwise each byte is mapped alone through the
    // Windows-1250 table, giving one character per byte.
    if (docIsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    QString t;
    t.reserve(bytes.size());
    for (const char ch : bytes)
        t += QChar(char16_t(docSingleByteToUnicode(DocEncoding::Windows1250, static_cast<unsigned char>(ch))));
    return t;
}

QString badCountsMessage()
{
    return QStringLiteral("A beolvasandó táblázat sor és/vagy oszlopértéke érvénytelen!%1Így sajnos nem tudom "
                          "beolvasni, próbáld meg megnyitni%2a táblázatot az Állomány menü megnyitás parancsával "
                          "és%3próbáld meg így kijavítani a hibát")
        .arg(kCrLf + kCrLf, kCrLf, kCrLf);
}

QString countsMessage(const ReadResult &r)
{
    if (r.countsOk)
        return QString();
    // Numeric, non-negative counts that are too large get the size message with the counts as
    // read. A missing marker, a non-numeric count or a negative count gets the generic message.
    return r.tooLarge ? TableLimits::tooLargeMessage(r.rows, r.cols) : badCountsMessage();
}

ReadResult read(const QString &text, TableSettings *s, TableModel *cells)
{
    ReadResult result;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    // Any of the three break styles splits lines, so a file saved with LF or CR alone reads the
    // same.
    const QStringList lines = text.split(breaks);
    qsizetype i = 0;
    while (i < lines.size() && lines.at(i) != QStringLiteral(";:"))
        ++i;
    // Without the marker, marker stays false and `s` and `cells` are left untouched.
    if (i >= lines.size())
        return result;
    result.marker = true;
    ++i;
    // If the text ends at the marker, the settings line is empty and every value below comes back
    // empty.
    const QString line = i < lines.size() ? lines.at(i++) : QString();
    auto value = [&line](const char *name) { return attributeValue(QLatin1String(name), line); };
    // Strips the first % found anywhere and records the unit, so "100%" gives "100" with percent
    // true.
    auto size = [](QString v, QString *field, bool *percent) {
        *percent = v.contains(QLatin1Char('%'));
        if (*percent)
            v.remove(v.indexOf(QLatin1Char('%')), 1);
        *field = v;
    };
    size(value("width"), &s->width, &s->widthPercent);
    size(value("height"), &s->height, &s->heightPercent);
    s->rows = value("col");
    s->cols = value("row");
    // A missing count reads as 1, so a settings line without Col or Row still gives a 1-by-1
    // table.
    if (s->rows.isEmpty())
        s->rows = QStringLiteral("1");
    if (s->cols.isEmpty())
        s->cols = QStringLiteral("1");
    // The counts are checked before a single cell exists: a few bytes may
    // declare any number of them.
    const bool numbers = TableGenerator::isInteger(s->rows) && TableGenerator::isInteger(s->cols);
    if (numbers) {
        bool okRows = false, okCols = false;
        result.rows = s->rows.toLongLong(&okRows);
        result.cols = s->cols.toLongLong(&okCols);
        if (!okRows)
            result.rows = std::numeric_limits<qint64>::max();
        if (!okCols)
            result.cols = std::numeric_limits<qint64>::max();
    }
    // Only non-negative numbers that fail TableModel::fits count as too large. For example,
    // Col="-2" passes isInteger but leaves countsOk and tooLarge both false.
    result.countsOk = numbers && result.rows >= 0 && result.cols >= 0 && TableModel::fits(result.rows, result.cols);
    result.tooLarge = numbers && result.rows >= 0 && result.cols >= 0 && !result.countsOk;
    s->padding = value("cellpadding");
    s->spacing = value("cellspacing");
    s->fillSpace = value("szokoz") == QStringLiteral("1");
    s->brAtLineEnd = value("br") == QStringLiteral("1");
    const QString align = value("align").toLower();
    s->align = align == QStringLiteral("left")     ? TableSettings::Left
        : align == QStringLiteral("center") ? TableSettings::Center
        : align == QStringLiteral("right")  ? TableSettings::Right
                                            : TableSettings::Blank;
    s->border = value("border");
    s->borderColour = value("bordercolor");
    const QString colour = value("bgcolor");
    const QString picture = value("background");
    s->colour = colour.toUpper();
    s->picture = picture;
    // The picture counts only when no colour is named, so a line holding both keeps the colour as
    // the background.
    s->backgroundPicture = colour.isEmpty() && !picture.isEmpty();
    s->headerRow = value("fejlec") == QStringLiteral("1");
    s->caption = htmlAttributeValueRead(value("felirat"));
    // The settings are already filled in when the counts fail, so the caller still sees what the
    // line named. Only the cells are skipped.
    if (!result.countsOk)
        return result;
    const int rows = s->rows.toInt();
    const int cols = s->cols.toInt();
    cells->resize(rows, cols);
    // Zero rows means no cells whatever the column count, so no cell lines are read.
    if (rows == 0)
        return result;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            // Lines missing at the end of the file give empty texts and formats. A lone LF or CR
            // saved earlier comes back as CR LF.
            QString t = i < lines.size() ? lines.at(i++) : QString();
            t.replace(QStringLiteral("<BR>"), kCrLf);
            cells->setText(r, c, t);
            cells->setFormat(r, c, i < lines.size() ? lines.at(i++) : QString());
        }
    return result;
}

} // namespace TableFile


} // namespace kalamo
