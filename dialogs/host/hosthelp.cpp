/*
 * Builds the HTML help pages of the dialog host. editorHelpStyle copies the editor's background,
 * its font colour and two HTML highlighting colours from Settings into a HelpStyle as "#RRGGBB"
 * strings. helpPage uses isHelpSectionStart to find one section of a help table and collect its
 * lines. It then rewrites the table's <e>, <f1> and <f2> markers into either coloured classes or
 * bold-italic markup, and wraps the body and a matching stylesheet in one HTML document.
 */
#include "dialogs/host/hosthelp.h"

#include "core/format.h"
#include "core/highlight/colourscheme.h"
#include "core/highlightconfig.h"
#include "core/messages.h"
#include "core/names.h"
#include "editing/characters.h"
#include "core/settings.h"


namespace kalamo {

namespace {
// Gives two upper-case hex digits per channel and drops alpha: QColor(0, 128, 255) becomes
// "#0080FF". An invalid colour returns fallback untouched.
QString hex(const QColor &c, const QString &fallback)
{
    return c.isValid() ? QStringLiteral("#%1%2%3")
                             .arg(c.red(), 2, 16, QLatin1Char('0'))
                             .arg(c.green(), 2, 16, QLatin1Char('0'))
                             .arg(c.blue(), 2, 16, QLatin1Char('0'))
                             .toUpper()
                       : fallback;
}
} // namespace

HelpStyle editorHelpStyle(bool coloured)
{
    HelpStyle st;
    st.coloured = coloured;
    const Settings &s = Settings::instance();
    st.background = hex(editorBackgroundColour(s), st.background);
    // The font colour option only counts when colourOfCode yields a value; otherwise text keeps
    // its default.
    if (const auto fc = colourOfCode(s.options().OKS(OptFontColour)))
        st.text = hex(*fc, st.text);
    const ColourScheme scheme = schemeFromSettings(s.htmlHighlight);
    st.term1 = hex(scheme[AttrReservedWord].foreground, st.term1);
    st.term2 = hex(scheme[AttrValue].foreground, st.term2);
    return st;
}

// Needs at least one ASCII digit at the very start and a '.' directly after the digit run. "12.
// Fonts" gives true and 12, while "12", ".5" and " 3." give false. A digit run too long for int
// still returns true, with toInt's failure value 0.
bool isHelpSectionStart(const QString &line, int *number)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i) >= QLatin1Char('0') && line.at(i) <= QLatin1Char('9'))
        ++i;
    if (i == 0 || i >= line.size() || line.at(i) != QLatin1Char('.'))
        return false;
    if (number)
        *number = line.left(i).toInt();
    return true;
}

QString helpPage(const QStringList &table, int number, const QString &caption, const HelpStyle &style,
                 const QString &feedbackAddress, bool *found)
{
    // Matching is textual on the part before the first '.', so "05." never matches section 5,
    // although isHelpSectionStart would read it as 5.
    const QString want = QString::number(number);
    QString body;
    bool inSection = false;
    bool emitted = false;
    // Lines before the match are skipped. Only the first line carrying this number starts the
    // section, because the loop stops at the next section start of any number.
    for (const QString &line : table) {
        if (inSection) {
            // A section ends where the next one begins, whatever its number.
            if (isHelpSectionStart(line))
                break;
            body += line + QStringLiteral("<BR>");
            continue;
        }
        const qsizetype dot = line.indexOf(QLatin1Char('.'));
        if (dot > 0 && line.left(dot) == want && isHelpSectionStart(line)) {
            inSection = true;
            emitted = true;
            body += QStringLiteral("<big>") + caption
                + QStringLiteral("</big><hr width=\"100%\" height=\"3\" noside>");
        }
    }
    if (found)
        *found = emitted;
    const QString heading = QStringLiteral("Összetevők");
    QString css;
    if (style.coloured) {
        // <e> is expanded into <f1>…</f1> first, so the heading also picks up the tag1 colour from
        // the replacements that follow.
        body.replace(QStringLiteral("<e>"), QStringLiteral("<f1>") + heading + QStringLiteral("</f1>"));
        body.replace(QStringLiteral("<f1>"), QStringLiteral("<font class=\"tag1\">"));
        body.replace(QStringLiteral("<f2>"), QStringLiteral("<font class=\"tag2\"> - "));
        body.replace(QStringLiteral("</f1>"), QStringLiteral("</font>"));
        body.replace(QStringLiteral("</f2>"), QStringLiteral("</font>"));
        css = QStringLiteral("body{background-color:%1; color:%2; font-family:Arial; font-size:10pt} "
                             ".tag1{color:%3} .tag2{color:%4}")
                  .arg(style.background, style.text, style.term1, style.term2);
    } else {
        body.replace(QStringLiteral("<e>"), QStringLiteral("<b><i>") + heading + QStringLiteral("</i></b>"));
        body.replace(QStringLiteral("<f1>"), QStringLiteral("<b><i>"));
        body.replace(QStringLiteral("</f1>"), QStringLiteral("</i></b>"));
        body.replace(QStringLiteral("<f2>"), QStringLiteral("<b> - "));
        body.replace(QStringLiteral("</f2>"), QStringLiteral("</b>"));
        css = QStringLiteral("body{font-family:Arial; font-size:10pt}");
    }
    // A matched but empty section still counts as found and shows only the caption. Otherwise the
    // still empty body becomes the no-help message, formatted with a double line break and
    // feedbackAddress after the marker rewrite.
    if (!emitted)
        body = fmt(mes(MesNoHelp), {QStringLiteral("<br><br>"), feedbackAddress});
    return QStringLiteral("<html><head>")
        + QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" Content=\"text/html; Charset=iso-8859-2\">")
        + QStringLiteral("<style>") + css + QStringLiteral("</style>") + QStringLiteral("</head><body>") + body
        + QStringLiteral("</body></html>");
}

} // namespace kalamo
