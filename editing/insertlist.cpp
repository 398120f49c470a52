/*
 * Provides the lines of the code-insertion list: a text file is read when possible, and otherwise
 * a built-in default list stands in. parseInsertList keeps every non-empty line that does not
 * start with ';', so the default's descriptive lines and blanks never become entries. When the
 * file is missing, loadInsertList also writes the default out, creating its directory first, and
 * reports whether that worked. Any other read failure leaves the file alone and passes its reason
 * on as refused.
 */
#include "editing/insertlist.h"

#include "editing/abbrev.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kalamo {

const QStringList &defaultInsertListLines()
{
    // Built once, on the first call; the lines beginning with ';' and the empty lines serve as
    // comments in the written file.
    static const QStringList lines = [] {
        QStringList l;
        for (const char *s : {
                 ";           Ez a HTML-Kalamo program kódbeszúrási listáját tartalmazó állomány",
                 "",
                 ";Az itt felsorolt sorok a programban CTRL+K billentyukombináció után",
                 ";egy listában megjelennek, majd ott kiválasztva a megfelelo sort egyszeruen",
                 ";beszúrhatjuk az ENTER gomb lenyomásával.",
                 ";A lista tetszolegesen bovítheto, illetve testre szabható.",
                 "",
                 ";A beszúrható sorok listája itt következik:",
                 "<Head></head>", "<Title></title>", "<Script Language=\"JavaScript\" Type=\"text/javascript\"></script>",
                 "<Script Language=\"VBScript\"></script>", "<STYLE Type=\"text/css\"></style>", "<Body></body>",
                 "<Font Face=\"\" Size=\"\"></font>", "<Font Class=\"\"></font>", "<A Href=\"\"></a>",
                 "<A Href=\"\" Target=\"\"></a>", "<A Name=\"\"></a>", "<Center></center>", "<P Align=\"Left\"></p>",
                 "<P Align=\"Right\"></p>", "<P vAlign=\"Top\"></p>", "<P vAlign=\"Middle\"></p>",
                 "<P vAlign=\"Bottom\"></p>", "<Hr>", "<Img Src=\"\">", "<Img Src=\"\" Alt=\"\" Border=\"0\">",
                 "<Blink></blink>", "<Marquee></marquee>", "<NoBR></nobr>", "<Pre></pre>", "<B></b>", "<I></i>",
                 "<U></u>", "<Strike></strike>", "</head>", "</title>", "</script>", "</style>", "</body>", "</Font>",
                 "</a>", "</center>", "</p>", "</blink>", "</Marquee>", "</nobr>", "</pre>", "</b>", "</i>", "</u>",
                 "</strike>", "Class=\"\"", "Css", "ColSpan", "RowSpan", "BackGround", "Color", "Font", "Padding",
                 "Position", "Self", "True", "Type", "Height", "Width", "Window"})
            l << QString::fromUtf8(s);
        return l;
    }();
    return lines;
}

QStringList parseInsertList(const QString &text)
{
    QStringList out;
    // CR LF, LF or CR each end a line, so files in any line-end style read alike.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &line : lines)
        if (!line.isEmpty() && !line.startsWith(QLatin1Char(';')))
            out << line;
    return out;
}

InsertListLoad loadInsertList(const QString &path)
{
    InsertListLoad r;
    QString text;
    QString reason;
    OwnFileError error = OwnFileError::None;
    if (readProgramTextFile(path, &text, FileLimit::List, &reason, &error)) {
        r.entries = parseInsertList(text);
        return r;
    }
    // The default text is joined with CR LF, ends with one, and goes through the same parser, so
    // the entries match those of a file written from it.
    text = defaultInsertListLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    r.entries = parseInsertList(text);
    if (error != OwnFileError::Missing) {
        r.refused = reason;
    } else {
        r.wroteDefault = true;
        // When the directory cannot be created, the write is not attempted and the failure is
        // described through writeFailureReason with the text's UTF-8 byte size.
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            r.writeFailed = true;
            r.writeError = writeFailureReason(path, text.toUtf8().size(), 0, QString());
        } else {
            r.writeFailed = !writeProgramTextFile(path, text, &r.writeError);
        }
    }
    return r;
}

} // namespace kalamo
