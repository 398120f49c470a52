/*
 * Builds and installs a freedesktop .desktop file that adds the program to the desktop's "Open
 * with" choices for its file types. content() assembles the text from verbName(), mimeTypes() and
 * execQuote() of the executable path. registerProgram() writes that text to path(), or removes the
 * file there. A path that execQuote() refuses gives empty content, and registerProgram() reports
 * that as failure without touching the file.
 */
#include "platform/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "varnel/safefile.h"

#include <QStandardPaths>

namespace kalamo {

QString DesktopEntry::verbName()
{
    return QStringLiteral("Open with Html-Kalamo Ostrevan");
}

QStringList DesktopEntry::fileTypes()
{
    return {QStringLiteral("htm"), QStringLiteral("html"), QStringLiteral("js"),
            QStringLiteral("php"), QStringLiteral("php3"), QStringLiteral("phtml"),
            QStringLiteral("inc"), QStringLiteral("css"), QStringLiteral("java"),
            QStringLiteral("xml"), QStringLiteral("txt"), QStringLiteral("tbl")};
}

QStringList DesktopEntry::mimeTypes()
{
    // htm, html; js; php, php3, phtml, inc; css; java; xml; txt; tbl (the
    // table builder's own files, a type of the program's own).
    return {QStringLiteral("text/html"),
            QStringLiteral("application/xhtml+xml"),
            QStringLiteral("text/javascript"),
            QStringLiteral("application/javascript"),
            QStringLiteral("application/x-php"),
            QStringLiteral("text/x-php"),
            QStringLiteral("text/css"),
            QStringLiteral("text/x-java"),
            QStringLiteral("application/xml"),
            QStringLiteral("text/xml"),
            QStringLiteral("text/plain"),
            QStringLiteral("application/x-htmlkalamo-table")};
}

QString DesktopEntry::path()
{
    // On Linux this is usually ~/.local/share, giving
    // ~/.local/share/applications/htmlkalamo.desktop.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications/htmlkalamo.desktop");
}

QString DesktopEntry::execQuote(const QString &program)
{
    // A line break or NUL cannot live inside the one-line key, and an empty path names nothing.
    // The empty return is the signal that content() checks.
    if (program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r'))
        || program.contains(QChar(0)) || program.isEmpty())
        return QString();
    // Exec rules: inside double quotes, '"', '`', '$' and '\' take a
    // backslash; a literal '%' is written "%%".
    QString q;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            q += QLatin1Char('\\');
        // Doubled so the launcher does not take it as a field code such as %f.
        if (c == QLatin1Char('%'))
            q += QLatin1Char('%');
        q += c;
    }
    // Example: /opt/a$b becomes /opt/a\$b in the loop, then "/opt/a\$b" here, then "/opt/a\\$b"
    // after the doubling below.
    q = QLatin1Char('"') + q + QLatin1Char('"');
    // The value is also a string value, whose own escape doubles every
    // backslash (and would turn "\t", "\n" ... into control characters).
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Runs after the doubling, so the backslash this adds is not doubled again.
    q.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return q;
}

QString DesktopEntry::content(const QString &executable)
{
    const QString exec = execQuote(executable);
    // Passes execQuote's refusal on as empty content.
    if (exec.isEmpty())
        return QString();
    QStringList lines;
    // " %f" hands the program one file path. NoDisplay keeps the entry out of the menus, so it
    // shows only among the open-with choices. The MimeType list ends with ';'.
    lines << QStringLiteral("[Desktop Entry]")
          << QStringLiteral("Type=Application")
          << QStringLiteral("Version=1.0")
          << QStringLiteral("Name=") + verbName()
          << QStringLiteral("GenericName=HTML-szerkesztő")
          << QStringLiteral("Comment=HTML-Kalamo")
          << QStringLiteral("Exec=") + exec + QStringLiteral(" %f")
          << QStringLiteral("Terminal=false")
          << QStringLiteral("NoDisplay=true")
          << QStringLiteral("MimeType=") + mimeTypes().join(QLatin1Char(';')) + QLatin1Char(';')
          << QStringLiteral("Categories=Development;WebDevelopment;TextEditor;");
    // The final newline ends the last line too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool DesktopEntry::registerProgram(bool enable, const QString &executable)
{
    const QString file = path();
    if (!enable) {
        const QFileInfo fi(file);
        // A missing file counts as success. The link test is needed because exists() follows
        // links, so a dangling link would otherwise be left in place.
        if (!fi.exists() && !fi.isSymLink())
            return true;
        return QFile::remove(file);
    }
    const QString text = content(executable);
    if (text.isEmpty())
        return false;
    // The applications folder may not exist yet, and the write fails without it.
    if (!QDir().mkpath(QFileInfo(file).path()))
        return false;
    return writeAtomically(file, text.toUtf8());
}

} // namespace kalamo
