#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

// The program's entry in the desktop's "Open with" lists: a freedesktop
// .desktop file in the user's applications folder naming the web file types
// the program edits.  It adds the program to the choices only; no default
// association is changed.
class DesktopEntry
{
public:
    // "Open with Html-Kalamo Ostrevan"
    static QString verbName();
    // The file types, in order: htm html js php php3 phtml inc css java xml txt tbl.
    static QStringList fileTypes();
    // The MIME types the file types map to, without repeats.
    static QStringList mimeTypes();

    // <GenericDataLocation>/applications/htmlkalamo.desktop
    static QString path();

    // Quotes the program path for the Exec key (quoting rules of the Exec
    // key, then the escapes of a string value).  Empty when the path cannot
    // be expressed (a line break in it).
    static QString execQuote(const QString &program);

    // The file's content for the given executable; empty when it cannot be
    // expressed.
    static QString content(const QString &executable);

    // Writes (register = true) or deletes (false) the entry.  False when the
    // file could not be written or removed.
    static bool registerProgram(bool enable, const QString &executable);
};

} // namespace kalamo
