/*
 * Converts between characters, colours, dates and file references and the text the editor inserts.
 * Accented letters map to HTML entities through a small table. Colours travel as packed integers
 * through the D_ColorToHtml and D_HtmlToColor helpers. Dates come out in a fixed Hungarian form
 * plus the given locale's formats. Files become tags or wrapped code, built from a path relative
 * to a folder.
 */
#include "editing/characters.h"

#include "core/htmlescape.h"
#include "varnel/varnel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kalamo {

namespace {
// One row of the entity table: a UTF-16 letter and the entity text written for it.
struct Entity
{
    char16_t c;
    const char *entity;
};
// Nineteen rows, the same letters as accentMenuLetters, searched in order by entityOf.
constexpr Entity kEntities[] = {
    {u'<', "&lt;"},       {u'Á', "&Aacute;"}, {u'É', "&Eacute;"}, {u'Í', "&Iacute;"}, {u'Ó', "&Oacute;"},
    {u'Ő', "&Otilde;"},   {u'Ö', "&Ouml;"},   {u'Ú', "&Uacute;"}, {u'Ű', "&Ucirc;"},  {u'Ü', "&Uuml;"},
    {u'á', "&aacute;"},   {u'é', "&eacute;"}, {u'í', "&iacute;"}, {u'ó', "&oacute;"}, {u'ő', "&otilde;"},
    {u'ö', "&ouml;"},     {u'ú', "&uacute;"}, {u'ű', "&ucirc;"},  {u'ü', "&uuml;"},
};
} // namespace

// Scans the table linearly and returns the first match. Any letter outside the table, plain ASCII
// included, gives an empty string, which callers treat as nothing to insert.
QString entityOf(QChar c)
{
    for (const Entity &e : kEntities)
        if (c.unicode() == e.c)
            return QString::fromLatin1(e.entity);
    return QString();
}

QString accentMenuLetters()
{
    return QStringLiteral(u"áéíóúöőüűÁÉÍÓÚÖŐÜŰ<");
}

// Compares case-insensitively, so "Navy" and "NAVY" both count.
bool AngolSzin(const QString &text)
{
    static const QStringList names = {
        QStringLiteral("white"), QStringLiteral("cyan"),   QStringLiteral("silver"), QStringLiteral("gray"),
        QStringLiteral("black"), QStringLiteral("aqua"),   QStringLiteral("blue"),   QStringLiteral("teal"),
        QStringLiteral("navy"),  QStringLiteral("red"),    QStringLiteral("orange"), QStringLiteral("lime"),
        QStringLiteral("green"), QStringLiteral("yellow"), QStringLiteral("olive"),  QStringLiteral("purple"),
        QStringLiteral("brown"), QStringLiteral("magenta"), QStringLiteral("maroon")};
    return names.contains(text, Qt::CaseInsensitive);
}

QString colourCode(const QColor &c)
{
    // Packs red into the lowest byte, green into the next and blue into the third. colourOfCode
    // unpacks the same layout.
    const uint32_t v = uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
    return QString::fromUtf8(D_ColorToHtml(v));
}

std::optional<QColor> colourOfCode(const QString &code)
{
    // The code is upper-cased before matching, so "ff8000" passes. "#FF8000" or three-digit forms
    // return nothing.
    static const QRegularExpression re(QStringLiteral("^[0-9A-F]{6}$"));
    if (!re.match(code.toUpper()).hasMatch())
        return std::nullopt;
    const int32_t v = D_HtmlToColor(code.toUtf8().constData(), nullptr);
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

QString hungarianDate(const QDate &d)
{
    static const char *const months[] = {"Január",  "Február", "Március",    "Április", "Május",    "Június",
                                         "Július",  "Augusztus", "Szeptember", "Október", "November", "December"};
    // For the 5th of January 2024 this gives "2024. Január 5.".
    return QString::number(d.year()) + QStringLiteral(". ") + QString::fromUtf8(months[d.month() - 1])
        + QLatin1Char(' ') + QString::number(d.day()) + QLatin1Char('.');
}

QStringList dateTexts(const QDateTime &t, const QLocale &locale)
{
    const QString d1 = hungarianDate(t.date());
    const QString d2 = locale.toString(t.date(), QLocale::ShortFormat);
    const QString d3 = locale.toString(t.time(), QLocale::LongFormat);
    // Hours and minutes: the short time format, without seconds where a
    // locale's short format still has them.
    QString shortFormat = locale.timeFormat(QLocale::ShortFormat);
    // Drops an optional separator and the seconds field, so "HH:mm:ss" becomes "HH:mm".
    static const QRegularExpression seconds(QStringLiteral("[.:,]?s+"));
    shortFormat.remove(seconds);
    const QString d4 = locale.toString(t.time(), shortFormat);
    // Element i becomes the caption of aD(i+1): Hungarian date, short date, long time, hours and
    // minutes, then two combinations joined by two spaces.
    return {d1, d2, d3, d4, d2 + QStringLiteral("  ") + d3, d1 + QStringLiteral("  ") + d3};
}

// The type codes are handled as the output shows: 2 image, 3 script, 4 require line, 5 stylesheet
// link. Any other code produces a link around `selected`.
QString fileAsTag(const QString &relPath, int type, const QSize &pictureSize, const QString &selected, int *back)
{
    if (back)
        *back = 0;
    switch (type) {
    case 2:
        return QStringLiteral("<IMG Src=\"%1\" Width=%2 Height=%3 Border=0>")
            .arg(htmlAttribute(relPath))
            .arg(pictureSize.width())
            .arg(pictureSize.height());
    case 3:
        return QStringLiteral("<Script Language=\"JavaScript\" Src=\"%1\"></script>").arg(htmlAttribute(relPath));
    case 4:
        return QStringLiteral("require(\"%1\");").arg(relPath);
    case 5:
        return QStringLiteral(" <Link Rel=\"stylesheet\" Type=\"text/css\" Href=\"%1\">").arg(htmlAttribute(relPath));
    default:
        if (back)
            *back = 4;
        // back is 4, the length of "</A>", so the caret can be placed just before the closing tag,
        // inside the link.
        return QStringLiteral("<A Href=\"%1\">").arg(htmlAttribute(relPath)) + selected + QStringLiteral("</A>");
    }
}

QString fileContentAsCode(const QString &content, int type)
{
    QString body = content;
    // First turns every line break into "\n" and drops one trailing break. The body is then
    // rebuilt with "\r\n". For example, "a\r\nb\n" becomes "a\r\nb" before it is wrapped.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QString br = QStringLiteral("\r\n");
    switch (type) {
    case 3:
        return QStringLiteral("<Script Language=\"JavaScript\" Type=\"text/javascript\">") + br + body + br
            + QStringLiteral("</Script>") + br;
    case 4:
        return QStringLiteral("<?php") + br + body + br + QStringLiteral("?>") + br;
    case 5:
        return QStringLiteral("<STYLE Type=\"text/css\">") + br + body + br + QStringLiteral("</STYLE>") + br;
    default:
        return body + br;
    }
}

QString relativeForMarkup(const QString &file, const QString &folder)
{
    if (file.isEmpty() || folder.isEmpty())
        return QString();
    QString rel = QDir(folder).relativeFilePath(QFileInfo(file).absoluteFilePath());
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // relativeFilePath falls back to an absolute path when no relative one exists, for example on
    // another drive. That case is refused.
    if (QDir::isAbsolutePath(rel))
        return QString();
    return rel;
}

} // namespace kalamo
