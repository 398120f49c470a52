#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

class TableModel;

// Cell texts are markup and are written as they stand; every attribute value
// and the caption are escaped (core/htmlescape.h).

// The value of attribute `name` in `text`: the first occurrence of the name
// anywhere in the text (any case), then "=", blanks, and the value up to its
// quote (a double or single quote right after the "="), or a blank when
// unquoted, a ">" or the end.  Empty when the name or its "=" is missing.
// The value keeps the case in which it stands.
QString attributeValue(const QString &name, const QString &text);

// The settings of the whole table, as the fields hold them.
struct TableSettings
{
    enum Align { NoAlign = -1, Left = 0, Center = 1, Right = 2, Blank = 3 };

    QString rows = QStringLiteral("4");
    QString cols = QStringLiteral("4");
    QString width = QStringLiteral("100");
    bool widthPercent = true;
    QString height; // a table is as high as its rows unless a height is asked for
    bool heightPercent = true;
    QString padding = QStringLiteral("0");
    QString spacing = QStringLiteral("0");
    bool fillSpace = true;   // an empty cell gets &nbsp;
    bool brAtLineEnd = true; // line breaks in a cell become <BR>
    int align = NoAlign;     // the alignment list's entry
    bool headerRow = false; // the first row's cells are header cells (<TH>)
    QString caption;        // plain text, empty for none
    QString border;
    QString borderColour;
    bool backgroundPicture = false; // the background is a picture, else a colour
    QString colour;
    QString picture;

    // The settings of a new table (the alignment list on its blank entry).
    static TableSettings newTable();
    bool operator==(const TableSettings &) const = default;
};

// The selected-cell settings: what the next format change writes.
struct CellSettings
{
    enum Background { NoBackground, Colour, Picture };

    bool horizontal = false;
    bool vertical = false;
    int choice = 4;           // 1..9 (rIg1..rIg9: top, middle, bottom rows; left, centre, right), 0 none
    Background background = Colour;
    QString colour;           // the cell colour field (upper case)
    QString picture;          // the cell picture field
    QString width;            // column width
    bool widthPercent = true;
    QString height;           // row height
    bool heightPercent = true;

    bool operator==(const CellSettings &) const = default;
};

// A colour field's code without the "#" it may be typed with ("#FF0000" and
// "FF0000" are the same colour).
QString colourFieldCode(const QString &field);

// The cell format the settings give.  `docDir` is the folder relative
// picture paths count from; a picture that names no existing file is left out.
QString cellFormat(const CellSettings &s, const QString &docDir);
// The selected-cell settings that show `format`: the alignment boxes and
// choice, the background option and fields, the sizes with their units.
// Boxes and fields the format does not name are off or emptied; the units
// stay as in `base`.
CellSettings cellSettingsOf(const QString &format, const CellSettings &base);

// The table's markup, or why there is none.
struct TableMarkup
{
    bool ok = false;
    // Every line ends with CR LF.
    QString text;
    // The boxes to show, in order: the first failed check's message (with
    // " Kérem javítani!"), then the missing background picture's message.
    QStringList errors;
    // The background picture message is among the errors (it goes to the
    // event log as well).
    bool pictureMissing = false;
};

// Generation of the <Table> markup from the settings and the cells.
class TableGenerator
{
public:
    // `docDir`: the active document's folder (relative picture paths).
    // `forPreview`: the background picture is written as a full path.
    static TableMarkup TablazatKeszit(const TableSettings &s, const TableModel &cells, bool forPreview,
                                      const QString &docDir);
    // The first failing check's message (without " Kérem javítani!"); empty
    // when every check passes.
    static QString firstFailedCheck(const TableSettings &s);
    // The opening <Table ...> line (without its line break).
    static QString openingTag(const TableSettings &s, const QString &picturePath);
    // One <tr> line (without its line break); `header` writes <TH> cells.
    static QString rowLine(const TableModel &cells, int row, bool fillSpace, bool brAtLineEnd, bool header = false);
    // A text that parses completely as a decimal integer.
    static bool isInteger(const QString &text);
    // `path` made absolute against `docDir`.
    static QString fullPath(const QString &path, const QString &docDir);
};

} // namespace kalamo
