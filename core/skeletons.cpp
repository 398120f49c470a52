/*
 * Builds the opening text of a new document for a creation kind ('h' and 'w' share the HTML form,
 * then 'p' and 'j'). newDocumentText maps the kind to a template name under Patterns/ in the
 * program directory and reads it through readOwnFile, bounded by FileLimit::List. If that read
 * gives nothing, it falls back to builtInSkeleton, whose lines are joined with CR LF.
 * placeHtmlCaret then works on such a text: it adds one blank line near the end and returns the
 * caret offset inside it.
 */
#include "core/skeletons.h"
#include "core/names.h"

#include "core/messages.h"
#include "platform/programdir.h"
#include "varnel/safefile.h"

#include <QFile>
#include <QList>

namespace kalamo {

QByteArray builtInSkeleton(QChar kind)
{
    // The localized hint is embedded as a comment in each of the three skeleton forms.
    const QString c = egy(EgyTemplateHint);
    QStringList lines;
    switch (kind.unicode()) {
    case 'h':
    case 'w':
        lines = {QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
                 QStringLiteral("<!-- ") + c + QStringLiteral(" -->"),
                 QStringLiteral("<HTML>"), QStringLiteral(" <HEAD>"), QString(), QStringLiteral(" </HEAD>"),
                 QStringLiteral("<BODY>"), QString(), QStringLiteral("</BODY>"), QStringLiteral("</HTML>")};
        break;
    case 'p':
        lines = {QStringLiteral("<?php "), QStringLiteral("//") + c, QStringLiteral(" "), QStringLiteral(" "),
                 QStringLiteral("?>")};
        break;
    case 'j':
        lines = {QStringLiteral("// ") + c, QStringLiteral("function ()"), QStringLiteral("{"),
                 QStringLiteral(" "), QStringLiteral("}")};
        break;
    default:
        return QByteArray();
    }
    // Joined with CR LF and no final line end, so the HTML form has ten lines and nine line ends.
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

QByteArray newDocumentText(QChar kind, QString *refused)
{
    QString tmpl;
    switch (kind.unicode()) {
    case 'h':
    case 'w': tmpl = QStringLiteral("html.ptr"); break;
    case 'p': tmpl = QStringLiteral("php.ptr"); break;
    case 'j': tmpl = QStringLiteral("javascript.ptr"); break;
    default: return QByteArray();
    }
    QString reason;
    OwnFileError error = OwnFileError::None;
    if (std::optional<QByteArray> text = readOwnFile(ProgramDir::file(QStringLiteral("Patterns/") + tmpl),
                                                     FileLimit::List, &reason, &error))
        return *text;
    // A missing template is the normal case and leaves `refused` untouched; any other failure
    // hands back the reader's reason while still falling back.
    if (refused && error != OwnFileError::Missing)
        *refused = reason;
    return builtInSkeleton(kind);
}

qsizetype placeHtmlCaret(QByteArray &text)
{
    // Line starts and the line-end style of the text.
    QList<qsizetype> starts{0};
    QByteArray eol;
    // A lone '\r', a lone '\n' and a "\r\n" pair each end one line. `starts` collects the offset
    // where every following line begins.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            const bool crlf = ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
            // The first line end found sets the style of the inserted line, so mixed texts follow
            // their first line.
            if (eol.isEmpty())
                eol = crlf ? QByteArray("\r\n") : QByteArray(1, ch);
            if (crlf)
                ++i;
            starts.append(i + 1);
        }
    }
    // With no line end at all, including empty text, starts holds only 0 and nothing is inserted.
    if (starts.size() < 2)
        return -1;
    // Line count as an editor sees it: a final line end opens an empty last line.
    const qsizetype secondToLast = starts[starts.size() - 2];
    text.insert(secondToLast, QByteArray(" ") + eol);
    return secondToLast + 1;
}

} // namespace kalamo
