/*
 * Turns the raw bytes of a server's detailed folder listing into entries and holds the path and
 * log-text helpers of the FTP window. parseListing decodes the bytes and splits them into lines.
 * Each line goes to parseListLine, which drops empty and summary lines and tries the Unix form
 * first and the DOS form second; the month and year rules of the Unix form live in monthNumber and
 * parseUnix. The remaining functions are pure string rules that share no state.
 */
#include "tools/ftp/ftplisting.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace kalamo {

namespace {

// Compares case-insensitively against the English three-letter abbreviations, so "DEC" gives 12;
// any other text gives 0, which parseUnix treats as no match.
int monthNumber(const QString &m)
{
    static const char *const names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString low = m.toLower();
    for (int i = 0; i < 12; ++i) {
        if (low == QLatin1String(names[i]))
            return i + 1;
    }
    return 0;
}

// The owner and group capture is lazy, so the size is the last run of digits before the month; a
// device entry that shows "major, minor" there ends up with the minor number as its size.
std::optional<RemoteEntry> parseUnix(const QString &line, const QDate &now)
{
    // type, permissions, [links], owner [group], size, month, day, time or year, name
    static const QRegularExpression re(QStringLiteral(
        "^([-dlbcpsD])[rwxsStTl-]{9}[+@.]?\\s+(?:\\d+\\s+)?(.+?)\\s+(\\d+)\\s+"
        "([A-Za-z]{3})\\s+(\\d{1,2})\\s+(\\d{1,2}:\\d{2}|\\d{4})\\s(.*)$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const int month = monthNumber(m.captured(4));
    if (month == 0)
        return std::nullopt;
    RemoteEntry e;
    const QChar type = m.captured(1).at(0);
    e.folder = type == QLatin1Char('d') || type == QLatin1Char('D');
    e.link = type == QLatin1Char('l');
    e.size = m.captured(3).toLongLong();
    e.name = m.captured(7);
    if (e.link) {
        const qsizetype arrow = e.name.indexOf(QLatin1String(" -> "));
        if (arrow >= 0)
            e.name.truncate(arrow);
    }
    const int day = m.captured(5).toInt();
    const QString timeOrYear = m.captured(6);
    // A time instead of a year means the current year, with one correction. Example: with now at
    // 2024-03-10, "Dec 5 12:00" first gives 2024-12-05, which lies after 2024-09-10, so the year
    // becomes 2023. qMin(day, 28) keeps the compared date valid for every month.
    if (timeOrYear.contains(QLatin1Char(':'))) {
        int year = now.year();
        // Without a year the date is within the last half year.
        if (QDate(year, month, 1).isValid() && QDate(year, month, qMin(day, 28)) > now.addMonths(6))
            --year;
        // rightJustified turns "9:05" into "09:05", so the single "hh:mm" format reads both
        // one-digit and two-digit hours.
        const QTime t = QTime::fromString(timeOrYear.rightJustified(5, QLatin1Char('0')), QStringLiteral("hh:mm"));
        e.modified = QDateTime(QDate(year, month, day), t);
    } else {
        e.modified = QDateTime(QDate(timeOrYear.toInt(), month, day), QTime(0, 0));
    }
    return e;
}

// DOS dates are month-day-year, as in "12-31-24  10:15PM  <DIR>  name"; <DIR> marks a folder and
// sets its size to 0.
std::optional<RemoteEntry> parseDos(const QString &line)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{2})-(\\d{2})-(\\d{2}|\\d{4})\\s+(\\d{1,2}):(\\d{2})\\s*([AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+(.+)$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // A two-digit year is placed in a fixed window: "24" gives 2024 and "85" gives 1985.
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString ampm = m.captured(6).toUpper();
    // This is the 12-hour conversion: "10:15PM" gives 22:15 and "12:05AM" gives 00:05, while
    // "12:30PM" keeps hour 12. Without an AM/PM suffix the hour is taken as written.
    if (ampm == QLatin1String("PM") && hour < 12)
        hour += 12;
    else if (ampm == QLatin1String("AM") && hour == 12)
        hour = 0;
    RemoteEntry e;
    e.folder = m.captured(7) == QLatin1String("<DIR>");
    e.size = e.folder ? 0 : m.captured(7).toLongLong();
    e.name = m.captured(8);
    e.modified = QDateTime(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()),
                           QTime(hour, m.captured(5).toInt()));
    return e;
}

} // namespace

std::optional<RemoteEntry> parseListLine(const QString &raw, const QDate &now)
{
    QString line = raw;
    // Trailing CR and LF are chopped so that "\r\n" listings split on "\n" still match the
    // patterns, which are anchored at the end.
    while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    // A summary line such as "total 12" is recognised only by its leading word.
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("total"), Qt::CaseInsensitive))
        return std::nullopt;
    if (auto e = parseUnix(line, now))
        return e;
    return parseDos(line);
}

QList<RemoteEntry> parseListing(const QByteArray &raw, const QDate &now)
{
    // Names come as UTF-8 from most servers; other bytes are taken one by one.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // If the bytes are not valid UTF-8, the whole listing is decoded again as Latin-1, which maps
    // every byte to exactly one character; that way no line is lost to replacement characters.
    QString text = utf8.decode(raw);
    if (utf8.hasError())
        text = QString::fromLatin1(raw);
    QList<RemoteEntry> out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        std::optional<RemoteEntry> e = parseListLine(line, now);
        // "." and ".." are dropped here, so a listing of an empty folder gives an empty list.
        if (e && e->name != QLatin1String(".") && e->name != QLatin1String(".."))
            out.append(*e);
    }
    return out;
}

bool safeEntryName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Control characters (below 0x20, plus DEL) and both slash kinds are rejected, so a name
        // from the server cannot climb out of, or split, a local or remote folder path.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

QString remoteChild(const QString &folder, const QString &name)
{
    // Example: "/a" with "b" gives "/a/b", and "/" with "b" gives "/b"; the name is not checked
    // here.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString remoteParent(const QString &folder)
{
    QString f = folder;
    // Trailing slashes go first, but a lone "/" is kept. Examples: "/a/b/" gives "/a", "/a" gives
    // "/" because the slash is at index 0, and "/" stays "/".
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    const qsizetype slash = f.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : f.left(slash);
}

QString loggedCommand(const QString &command)
{
    // Only the command word PASS itself (any case), never a word that begins with it.
    static const QRegularExpression pass(QStringLiteral("^\\s*PASS(\\s|$)"), QRegularExpression::CaseInsensitiveOption);
    return pass.match(command).hasMatch() ? QStringLiteral("PASS ****") : command;
}

} // namespace kalamo
