/*
 * Turns the table and cell settings into HTML-like markup and reads cell formats back into
 * settings. attributeValue() does the lookup of names in hand-written text, both for
 * cellSettingsOf() and for the table file reader. TablazatKeszit() runs firstFailedCheck() and the
 * background picture check first, and only when both pass does it build the markup from
 * openingTag(), the escaped caption and one rowLine() per row. cellFormat() and cellSettingsOf()
 * map the nine alignment choices to Align/vAlign pairs and back, so a format written from settings
 * reads back to the same choice.
 */
#include "editing/table/tablemarkup.h"

#include "core/htmlescape.h"
#include "editing/characters.h"
#include "editing/table/tablemodel.h"

#include <QDir>
#include <QFileInfo>

namespace kalamo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString piece(const QString &name, const QString &value)
{
    // Every value written through here is escaped. The leading blank lets pieces follow a tag name
    // directly.
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + htmlAttribute(value) + QLatin1Char('"');
}

QString colourValue(const QString &colour)
{
    // A colour AngolSzin accepts is written as typed. Any other is taken as a code and written
    // with exactly one "#", whether or not the field held one.
    return AngolSzin(colour) ? colour : QLatin1Char('#') + colourFieldCode(colour);
}

bool isFile(const QString &path)
{
    const QFileInfo fi(path);
    // A folder does not count, so the docDir that fullPath returns for an empty path never passes.
    return fi.exists() && fi.isFile();
}
} // namespace

QString colourFieldCode(const QString &field)
{
    return field.startsWith(QLatin1Char('#')) ? field.mid(1) : field;
}

QString attributeValue(const QString &name, const QString &text)
{
    if (name.isEmpty())
        return {};
    // The name may match inside a longer one: "align" also finds "vAlign". That is why
    // cellSettingsOf looks for " align" with its blank.
    const qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    // The first "=" after the name is taken, wherever it stands.
    qsizetype i = text.indexOf(QLatin1Char('='), at + name.size());
    if (i < 0)
        return {};
    ++i;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    QChar delimiter = QLatin1Char(' ');
    // A quoted value runs to the same quote, an unquoted one to a blank. Either way a ">" also
    // ends it, so Width=100> gives "100", and with no delimiter the value runs to the end.
    if (i < text.size() && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
        delimiter = text.at(i);
        ++i;
    }
    const qsizetype start = i;
    while (i < text.size() && text.at(i) != delimiter && text.at(i) != QLatin1Char('>'))
        ++i;
    return text.mid(start, i - start);
}

TableSettings TableSettings::newTable()
{
    TableSettings s;
    // Blank rather than the struct default NoAlign, so a new table starts on the list's blank
    // entry.
    s.align = Blank;
    return s;
}

QString cellFormat(const CellSettings &s, const QString &docDir)
{
    QString f;
    static const char *const horizontal[] = {"Left", "Center", "Right"};
    static const char *const vertical[] = {"Top", "Middle", "Bottom"};
    // choice 1..9 reads a 3×3 grid row by row: (choice-1)%3 picks the horizontal name and
    // (choice-1)/3 the vertical one. For example, choice 6 gives 5%3=2 Right and 5/3=1 Middle.
    // Choice 0 writes no alignment even with the boxes set.
    const bool chosen = s.choice >= 1 && s.choice <= 9;
    if (s.horizontal && chosen)
        f += piece(QStringLiteral("Align"), QLatin1String(horizontal[(s.choice - 1) % 3]));
    if (s.vertical && chosen)
        f += piece(QStringLiteral("vAlign"), QLatin1String(vertical[(s.choice - 1) / 3]));
    // Only a complete six-character colour goes into a cell.
    if (s.background == CellSettings::Colour && colourFieldCode(s.colour).size() == 6)
        f += piece(QStringLiteral("BgColor"), colourValue(s.colour));
    // The picture is written as typed, relative or not, but only when it resolves against docDir
    // to an existing file.
    if (s.background == CellSettings::Picture && !s.picture.isEmpty()
        && isFile(TableGenerator::fullPath(s.picture, docDir)))
        f += piece(QStringLiteral("BackGround"), s.picture);
    if (!s.height.isEmpty())
        f += piece(QStringLiteral("Height"), s.height + (s.heightPercent ? QStringLiteral("%") : QString()));
    if (!s.width.isEmpty())
        f += piece(QStringLiteral("Width"), s.width + (s.widthPercent ? QStringLiteral("%") : QString()));
    return f;
}

CellSettings cellSettingsOf(const QString &format, const CellSettings &base)
{
    // Starting from base keeps its units. What follows clears whatever the format must name to be
    // on.
    CellSettings s = base;
    s.background = CellSettings::NoBackground;
    s.choice = 0;
    // A box the format does not name is off: the next write must not add
    // an alignment the cell does not have.
    s.horizontal = false;
    s.vertical = false;
    const QString h = attributeValue(QStringLiteral(" align"), format).toLower();
    const QString v = attributeValue(QStringLiteral("valign"), format).toLower();
    static const QStringList hs = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
    static const QStringList vs = {QStringLiteral("top"), QStringLiteral("middle"), QStringLiteral("bottom")};
    // With both names present, both boxes stay on even if one name is unknown, leaving choice 0.
    // For example, Center and Bottom give 2*3+1+1 = 8.
    if (!h.isEmpty() && !v.isEmpty()) {
        const int hi = hs.indexOf(h);
        const int vi = vs.indexOf(v);
        if (hi >= 0 && vi >= 0)
            s.choice = vi * 3 + hi + 1;
        s.horizontal = true;
        s.vertical = true;
    } else if (!h.isEmpty()) {
        // A horizontal name alone picks the middle row (4, 5, 6). A vertical name alone picks the
        // centre column (2, 5, 8).
        const int hi = hs.indexOf(h);
        s.horizontal = hi >= 0;
        if (hi >= 0)
            s.choice = 4 + hi;
    } else if (!v.isEmpty()) {
        const int vi = vs.indexOf(v);
        s.vertical = vi >= 0;
        if (vi >= 0)
            s.choice = 2 + vi * 3;
    }
    // The colour is kept without "#" and in upper case. A picture found below overrides it as the
    // background.
    QString colour = attributeValue(QStringLiteral("bgcolor"), format);
    if (!colour.isEmpty()) {
        if (colour.startsWith(QLatin1Char('#')))
            colour.remove(0, 1);
        s.colour = colour.toUpper();
        s.background = CellSettings::Colour;
    } else {
        s.colour.clear();
    }
    // Paths keep their case: file names differ by case on this system.
    const QString picture = htmlAttributeValueRead(attributeValue(QStringLiteral("background"), format));
    s.picture = picture;
    if (!picture.isEmpty())
        s.background = CellSettings::Picture;
    auto size = [&format](const QString &name, QString *value, bool *percent) {
        QString v = attributeValue(name, format);
        // An absent size empties the field but leaves its unit flag as in base.
        if (v.isEmpty()) {
            value->clear();
            return;
        }
        *percent = v.endsWith(QLatin1Char('%'));
        if (*percent)
            v.chop(1);
        *value = v;
    };
    size(QStringLiteral("width"), &s.width, &s.widthPercent);
    size(QStringLiteral("height"), &s.height, &s.heightPercent);
    return s;
}

bool TableGenerator::isInteger(const QString &text)
{
    qsizetype i = 0;
    // The text must be one optional sign followed by at least one digit and nothing else. toInt
    // then rejects digit strings beyond int range, so "99999999999" is false, as are "", "-" and "
    // 5".
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

QString TableGenerator::fullPath(const QString &path, const QString &docDir)
{
    // An empty path gives the folder itself, which isFile rejects.
    if (path.isEmpty())
        return QDir::cleanPath(docDir);
    if (QFileInfo(path).isAbsolute())
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir(docDir).absoluteFilePath(path));
}

QString TableGenerator::firstFailedCheck(const TableSettings &s)
{
    // Rows and columns must be integers of at least 1, while the other sizes may be empty but not
    // non-numeric. The checks run in the order below and only the first failure is reported.
    auto atLeastOne = [](const QString &t) { return isInteger(t) && t.toInt() >= 1; };
    auto emptyOrInteger = [](const QString &t) { return t.isEmpty() || isInteger(t); };
    if (!atLeastOne(s.rows))
        return QStringLiteral("A megadott sor szám értéke érvénytelen!");
    if (!atLeastOne(s.cols))
        return QStringLiteral("A megadott oszlop szám értéke érvénytelen!");
    if (!emptyOrInteger(s.border))
        return QStringLiteral("A megadott keret értéke érvénytelen!");
    if (!emptyOrInteger(s.padding))
        return QStringLiteral("A megadott cellamargó értéke érvénytelen!");
    if (!emptyOrInteger(s.spacing))
        return QStringLiteral("A megadott cellatávolság értéke érvénytelen!");
    if (!emptyOrInteger(s.width))
        return QStringLiteral("A megadott táblaszélesség értéke érvénytelen!");
    if (!emptyOrInteger(s.height))
        return QStringLiteral("A megadott táblamagasság értéke érvénytelen!");
    return {};
}

QString TableGenerator::openingTag(const TableSettings &s, const QString &picturePath)
{
    QString t = QStringLiteral("<Table");
    static const char *const aligns[] = {"Left", "Center", "Right"};
    if (s.align >= TableSettings::Left && s.align <= TableSettings::Right)
        t += piece(QStringLiteral("Align"), QLatin1String(aligns[s.align]));
    if (!s.width.isEmpty())
        t += piece(QStringLiteral("Width"), s.width + (s.widthPercent ? QStringLiteral("%") : QString()));
    if (!s.height.isEmpty())
        t += piece(QStringLiteral("Height"), s.height + (s.heightPercent ? QStringLiteral("%") : QString()));
    if (!s.border.isEmpty())
        t += piece(QStringLiteral("Border"), s.border);
    if (!s.borderColour.isEmpty())
        t += piece(QStringLiteral("BorderColor"), colourValue(s.borderColour));
    // Colour and picture exclude each other according to backgroundPicture. The picture path comes
    // from the caller, so the preview can pass the full path.
    if (!s.backgroundPicture && !s.colour.isEmpty())
        t += piece(QStringLiteral("BgColor"), colourValue(s.colour));
    if (s.backgroundPicture && !picturePath.isEmpty())
        t += piece(QStringLiteral("BackGround"), picturePath);
    if (!s.padding.isEmpty())
        t += piece(QStringLiteral("CellPadding"), s.padding);
    if (!s.spacing.isEmpty())
        t += piece(QStringLiteral("CellSpacing"), s.spacing);
    return t + QLatin1Char('>');
}

QString TableGenerator::rowLine(const TableModel &cells, int row, bool fillSpace, bool brAtLineEnd, bool header)
{
    QString line = QStringLiteral("<tr>");
    const QString cell = header ? QStringLiteral("TH") : QStringLiteral("td");
    // Declared outside the cell loop, so it carries from one cell to the next within the row.
    bool afterBreak = false; // the character written last in this row was a line break
    for (int col = 0; col < cells.cols(); ++col) {
        // The format goes in raw after the tag name, and the formats cellFormat writes start with
        // a blank. The cell text below is copied as markup, unescaped.
        line += QLatin1Char('<') + cell + cells.format(row, col) + QLatin1Char('>');
        const QString text = cells.text(row, col);
        if (text.isEmpty()) {
            // Without fillSpace an empty cell stays empty and leaves afterBreak as it was.
            if (fillSpace) {
                line += QStringLiteral("&nbsp;");
                afterBreak = false;
            }
        } else {
            for (const QChar c : text) {
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                    // A run of CR and LF characters gives at most one <BR>, so "a\r\n\r\nb"
                    // becomes "a<BR>b". Without brAtLineEnd the breaks are dropped.
                    if (!afterBreak && brAtLineEnd)
                        line += QStringLiteral("<BR>");
                    afterBreak = true;
                } else {
                    line += c;
                    afterBreak = false;
                }
            }
        }
        line += QStringLiteral("</") + cell + QLatin1Char('>');
    }
    return line + QStringLiteral("</tr>");
}

TableMarkup TableGenerator::TablazatKeszit(const TableSettings &s, const TableModel &cells, bool forPreview,
                                           const QString &docDir)
{
    TableMarkup m;
    const QString failed = firstFailedCheck(s);
    if (!failed.isEmpty())
        m.errors << failed + QStringLiteral(" Kérem javítani!");
    // The background picture is checked even after a failed check.
    const QString full = fullPath(s.picture, docDir);
    // An empty picture path also fails, since fullPath would name the folder. pictureMissing lets
    // the caller pick this message out of the errors.
    if (s.backgroundPicture && (s.picture.isEmpty() || !isFile(full))) {
        m.errors << QStringLiteral("A táblázat háttérképe nem található a következő elérési úton:") + kCrLf + full
                        + kCrLf + kCrLf + QStringLiteral("Kérem javítani!");
        m.pictureMissing = true;
    }
    if (!m.errors.isEmpty())
        return m;
    // The grid follows the count fields; the markup is as large as the grid.
    QString text = openingTag(s, forPreview ? full : s.picture) + kCrLf;
    // The caption is escaped as text, unlike the cell texts.
    if (!s.caption.isEmpty())
        text += QStringLiteral("<Caption>") + htmlText(s.caption) + QStringLiteral("</Caption>") + kCrLf;
    // Only row 0 gets header cells, and only when headerRow is set.
    for (int r = 0; r < cells.rows(); ++r)
        text += rowLine(cells, r, s.fillSpace, s.brAtLineEnd, s.headerRow && r == 0) + kCrLf;
    text += QStringLiteral("</Table>") + kCrLf;
    m.text = text;
    m.ok = true;
    return m;
}

} // namespace kalamo
