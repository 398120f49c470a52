#pragma once
// The server's detailed folder listing, read by the program itself: Unix
// ("ls -l") lines and DOS lines ("12-31-24  10:15PM  <DIR>  name"), and the
// remote and local path rules of the FTP window.
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kalamo {

struct RemoteEntry
{
    QString name;
    qint64 size = -1; // -1: not known
    bool folder = false;
    bool link = false; // links count as files
    QDateTime modified;
};

// One line of a listing; nothing for a summary ("total 12"), an empty line or
// a line of no known form.  Links lose their " -> target" part.  `now` gives
// the year of Unix dates written without one (a date more than about half a
// year ahead belongs to the year before).
std::optional<RemoteEntry> parseListLine(const QString &line, const QDate &now = QDate::currentDate());
// Every entry of a raw listing, in the server's order ("." and ".." left out).
QList<RemoteEntry> parseListing(const QByteArray &raw, const QDate &now = QDate::currentDate());

// Whether a name from the server may become a file in the local folder (or a
// path below the current remote folder): not empty, not "." or "..", and
// without "/", "\" or control characters.
bool safeEntryName(const QString &name);

// Remote folders are absolute, clean, "/"-separated paths.
QString remoteChild(const QString &folder, const QString &name);
QString remoteParent(const QString &folder);

// A command sent to the server as the session log shows it: the argument of
// PASS becomes "****"; every other command stays as sent.
QString loggedCommand(const QString &command);

} // namespace kalamo
