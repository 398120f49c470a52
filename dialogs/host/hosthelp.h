#pragma once
#include <QString>
#include <QStringList>


namespace kalamo {

// How a help page looks: plain (Arial 10pt, bold-italic terms) or coloured
// with the editor's colours ("#RRGGBB" each).
struct HelpStyle
{
    bool coloured = false;
    QString background = QStringLiteral("#FFFFFF");
    QString text = QStringLiteral("#000000");
    QString term1 = QStringLiteral("#000080");
    QString term2 = QStringLiteral("#800000");
};

// The editor's colours for the coloured help (background, font colour, the
// HTML highlighter's key and value colours).
HelpStyle editorHelpStyle(bool coloured);

// The HTML page of help section `number` of the help table `table` (one
// line per entry; a section begins with a line of its number and "." and
// runs to the next line that begins a section).  The section's first line
// gives way to `caption` as the heading; every further line ends with
// "<BR>".  Without such a section the page holds the apology text naming
// `feedbackAddress`, and `found` is set false.
QString helpPage(const QStringList &table, int number, const QString &caption, const HelpStyle &style,
                 const QString &feedbackAddress, bool *found = nullptr);

// True when `line` begins a help section: decimal digits directly followed by ".".
bool isHelpSectionStart(const QString &line, int *number = nullptr);

} // namespace kalamo
