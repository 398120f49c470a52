/*
 * Parses the update service's component list into rows padded to six columns, and derives from
 * those rows the captions, sizes, totals, details and local archive names that the download centre
 * shows. Every row function reads through column(), so a short row reads as empty columns and
 * never fails. The path and address checks screen what the service sends before it reaches the
 * file system or the network. The URL builders share siteBase, so a site given with trailing
 * slashes, a query or a fragment still yields clean addresses. The script helpers produce batch
 * lines for entries replaced at the next start, and the text functions assemble the centre's
 * messages.
 */
#include "dialogs/download/downloadlogic.h"

#include "core/format.h"
#include "dialogs/host/hostfields.h"

#include <QFileInfo>
#include <QHostAddress>

#include <limits>
#include <QUrlQuery>

namespace kalamo {

namespace {
// CR LF break that joins the parts of the details and message texts.
const QString kBreak = QStringLiteral("\r\n");

// One caption for the program's own update, shared by componentName, the script remark and
// welcomeText.
QString generalUpdate()
{
    return QStringLiteral("Általános programfrissítés");
}

QString column(const ComponentRow &row, int c)
{
    // QStringList::value gives an empty string for an index past the end, so a missing column
    // reads as empty.
    return row.value(c);
}
} // namespace

QList<ComponentRow> parseComponentList(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    QList<ComponentRow> rows;
    // With fewer than two characters there is nothing between the two skipped ends, so no rows
    // come back.
    if (t.size() < 2)
        return rows;
    // Example: "[a|1||b|2||]" gives the body "a|1||b|2||", which parses into the rows [a,1] and
    // [b,2], each then padded to six columns.
    const QString body = t.mid(1, t.size() - 2);
    ComponentRow current;
    QString field;
    const qsizetype n = body.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = body.at(i);
        if (c != QLatin1Char('|')) {
            field += c;
            continue;
        }
        // A field ends here; a second "|" ends the record too.
        current << field;
        field.clear();
        // The next character is peeked and consumed here. A third "|" therefore starts the next
        // record with an empty field: "a|||b" gives [a] and then a record opening with "".
        if (i + 1 < n && body.at(i + 1) == QLatin1Char('|')) {
            ++i;
            rows << current;
            current.clear();
        }
    }
    // Text after the last "|" ends no field; a record without fields is the
    // empty one after the last "||".
    if (!current.isEmpty())
        rows << current;
    for (ComponentRow &r : rows) {
        // Padding makes every index below CompColumnCount valid; a longer row keeps its extra
        // fields.
        while (r.size() < CompColumnCount)
            r << QString();
    }
    return rows;
}

bool hasComponents(const QList<ComponentRow> &rows)
{
    // Only row 0 is checked: a first row with an empty size column means nothing is offered,
    // whatever later rows hold.
    return !rows.isEmpty() && !column(rows.first(), CompSize).isEmpty();
}

QString componentName(const ComponentRow &row)
{
    // A row with a description but no name is the program's own update too.
    const QString text = column(row, CompText);
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    // A text without "&" is all name, so "Tidy" gives the name "Tidy".
    const QString name = amp < 0 ? text : text.left(amp);
    return name.isEmpty() ? generalUpdate() : name;
}

QString componentDescription(const ComponentRow &row)
{
    const QString text = column(row, CompText);
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    // Without "&", the whole text also serves as the description, so name and description come out
    // the same.
    const QString d = amp < 0 ? text : text.mid(amp + 1);
    return d.isEmpty() ? QStringLiteral("Nem érhető el részletesebb leírás.") : d;
}

bool componentInstalled(const ComponentRow &row, const QString &programDir)
{
    const QString place = column(row, CompPlace);
    // The place is appended with no separator, so programDir is expected to end in "/", as
    // updateScript's "Data/restart.bat" also assumes. An empty place tests programDir itself.
    if (!place.isEmpty() && !isSafeRelativePath(place))
        return false;
    return QFileInfo::exists(programDir + place);
}

QString componentEntryText(const ComponentRow &row, bool installed)
{
    return componentName(row) + QStringLiteral(" [")
           + (installed ? QStringLiteral("Frissítés") : QStringLiteral("Új szolgáltatás")) + QLatin1Char(']');
}

qint64 componentSize(const ComponentRow &row)
{
    const QString s = column(row, CompSize);
    bool ok = false;
    // An empty column passes the digit loop but fails toLongLong, and a value beyond qint64 also
    // clears ok; both give -1.
    const qint64 v = s.toLongLong(&ok);
    // Digits only: a sign or blanks make it no size.
    for (const QChar c : s) {
        // QChar::isDigit also accepts digits of other scripts, so code points above 127 are
        // refused separately.
        if (!c.isDigit() || c.unicode() > 127)
            return -1;
    }
    return ok && v >= 0 ? v : -1;
}

qint64 componentTotal(const QList<ComponentRow> &rows, const QList<bool> &checked)
{
    qint64 total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows past the end of checked read as unchecked. Sizes of 0 or -1 add nothing.
        if (!checked.value(i))
            continue;
        const qint64 s = componentSize(rows.at(i));
        // The sizes come from the service's list: the sum stops at the
        // largest figure instead of running over.
        if (s > 0)
            total = s > std::numeric_limits<qint64>::max() - total ? std::numeric_limits<qint64>::max() : total + s;
    }
    return total;
}

QString componentDetails(const ComponentRow &row)
{
    QString out = componentDescription(row) + kBreak + kBreak + QStringLiteral("Információ: ") + kBreak;
    const qint64 size = componentSize(row);
    // The size part appears only for a numeric size column; date, version and place always appear,
    // even when empty.
    if (size >= 0)
        out += QStringLiteral("Méret: ") + Ezredel(QString::number(size)) + QStringLiteral("b | ");
    out += QStringLiteral("Módosítva: ") + column(row, CompDate) + QStringLiteral(" | Verzió: ")
           + column(row, CompVersion) + QStringLiteral(" | Hely: ") + column(row, CompPlace);
    return out;
}

QString totalCaption(qint64 total)
{
    // Only positive totals get a caption; componentTotal never returns a negative.
    return total > 0 ? Ezredel(QString::number(total)) + QLatin1Char('b') : QString();
}

bool isSafeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\') || c == QLatin1Char('"'))
            return false;
    }
    // The check works on whole "/" components, so "a..b" passes while ".." and "a/../b" fail.
    // Empty components, as in "a//b", are accepted.
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString &p : parts) {
        if (p == QLatin1String(".."))
            return false;
    }
    return true;
}

bool isRowUsable(const ComponentRow &row)
{
    const QString place = column(row, CompPlace);
    // The archive column must be present and safe; the place may be empty, which
    // componentInstalled then tests as programDir itself.
    return isSafeRelativePath(column(row, CompFile)) && (place.isEmpty() || isSafeRelativePath(place));
}

QString localArchiveName(const ComponentRow &row, int rowNumber)
{
    QString place = column(row, CompPlace);
    while (place.endsWith(QLatin1Char('/')))
        place.chop(1);
    // Example: "dict/x.dll/" loses its slash, leaves "x.dll" as the last section and then "x",
    // giving "x2.zip" for row 2.
    QString name = place.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is kept, so ".cfg" in row 4 gives ".cfg4.zip". An empty place gives
    // "osszetevo" plus the number.
    if (dot > 0)
        name.truncate(dot);
    if (name.isEmpty() || name == QLatin1String("."))
        name = QStringLiteral("osszetevo");
    return name + QString::number(rowNumber) + QStringLiteral(".zip");
}

bool isAllowedServiceAddress(const QUrl &site)
{
    if (!site.isValid() || site.host().isEmpty())
        return false;
    // The scheme is compared in lower case, so "HTTPS" counts as https.
    const QString scheme = site.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = site.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

namespace {
QUrl siteBase(const QString &site)
{
    QUrl u(site.trimmed());
    QString path = u.path(QUrl::FullyDecoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    u.setPath(path, QUrl::DecodedMode);
    u.setQuery(QString());
    u.setFragment(QString());
    return u;
}
} // namespace

QUrl componentListUrl(const QString &site, int kind, const QString &language, const QString &version)
{
    QUrl u = siteBase(site);
    u.setPath(u.path(QUrl::FullyDecoded) + QStringLiteral("/update.php"), QUrl::DecodedMode);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("prog"), QStringLiteral("1"));
    q.addQueryItem(QStringLiteral("comp"), QString::number(kind));
    q.addQueryItem(QStringLiteral("ny"), language);
    q.addQueryItem(QStringLiteral("ver"), version);
    // QUrlQuery escapes the language and version, so their characters cannot split or add query
    // items.
    u.setQuery(q);
    return u;
}

QUrl componentFileUrl(const QString &site, const QString &file)
{
    QUrl u = siteBase(site);
    // The file is appended as decoded text, so a "/" inside it adds path levels below
    // "download/update".
    u.setPath(u.path(QUrl::FullyDecoded) + QStringLiteral("/download/update/") + file, QUrl::DecodedMode);
    return u;
}

QUrl signatureUrl(const QUrl &fileUrl)
{
    QUrl u = fileUrl;
    // Only the path gets ".sig"; any query or fragment of fileUrl is kept.
    u.setPath(u.path(QUrl::FullyDecoded) + QStringLiteral(".sig"), QUrl::DecodedMode);
    return u;
}

QStringList replaceLaterLines(const QString &entry, const QString &programDir)
{
    // The label stays one plain word for the script's goto, whatever the
    // entry's name holds.
    QString label = entry;
    for (QChar &c : label) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
        if (!plain)
            c = QLatin1Char('_');
    }
    // Example: entry "Data/x.dll_" with programDir "C:/P/" gives the label "Data_x_dll_", the path
    // "C:/P/Data/x.dll" and the name "x.dll". Entry must not be empty, since chopped(1) drops its
    // last character, the "_".
    const QString path = programDir + entry.chopped(1);
    const QString name = path.section(QLatin1Char('/'), -1);
    // The lines loop, deleting the old file until it is gone, then rename the "_" copy to the real
    // name.
    return {
        QStringLiteral(":del") + label,
        QStringLiteral("del \"") + path + QStringLiteral("\" /q"),
        QStringLiteral("if Exist \"") + path + QStringLiteral("\" goto del") + label,
        QStringLiteral("ren \"") + path + QStringLiteral("_\" \"") + name + QLatin1Char('"'),
    };
}

QStringList updateScript(const QStringList &entryLines, const QString &programDir)
{
    // No entries give no lines at all, not an empty frame.
    if (entryLines.isEmpty())
        return {};
    QStringList out{QStringLiteral("@Echo OFF"), QStringLiteral("REM ") + generalUpdate()};
    out << entryLines;
    // After the entries, the script hands over to restart.bat in the program's Data folder.
    out << QLatin1Char('"') + programDir + QStringLiteral("Data/restart.bat\"") << QStringLiteral("@Echo ON");
    return out;
}

QString welcomeText(const QString &componentName)
{
    QString name = componentName;
    // Every "&" is removed; an empty result falls back to the general update caption.
    name.remove(QLatin1Char('&'));
    if (name.isEmpty())
        name = generalUpdate();
    // The four list items match the four %s markers of the text.
    return fmt(QStringLiteral(
                   "A következő összetevő letöltését kíséreljük meg:%sFIGYELEM!%sMielőtt továbbmennél, ments "
                   "el minden -a programban- megnyitott dokumentumot, valamint zárj be minden összetevőt (pl.: "
                   "Helyesírás ellenőrző, HTML ellenőrző (Tidy), stb).%sA letöltéshez elengedhetetlen, hogy élő "
                   "Internetkapcsolattal rendelkezz, valamint engedélyezned kell a biztonsági programjaidban (pl. "
                   "Tűzfalprogramok), hogy a program -a Következő lépésként- csatlakozhasson a Kiszolgálójához.%sA "
                   "továbblépéshez kattints a \"Következő\" feliratú gombra."),
               {kBreak + QStringLiteral("  - ") + name + kBreak + kBreak, kBreak, kBreak + kBreak,
                kBreak + kBreak + kBreak});
}

QString restartWarning()
{
    return fmt(QStringLiteral("FIGYELEM!%sEgy vagy több összetevő érvényesítéséhez a program most automatikusan "
                              "újraindul.%sA \"Mégse\" gomb hatására folytathatod a munkát, de az összetevők csak a "
                              "legközelebbi programindításkor fognak érvényesülni."),
               {kBreak, kBreak});
}

QString resultText(bool restartPending)
{
    QString out = fmt(QStringLiteral("A telepítések befejeződtek.%sImmáron az összetevők legújabb verziója áll "
                                     "rendelkezésedre.%sKöszönöm, hogy frissítetted a programot, tedd rendszeresen."),
                      {kBreak + kBreak, kBreak});
    // The restart warning follows after one blank line.
    if (restartPending)
        out += kBreak + kBreak + restartWarning();
    return out;
}

} // namespace kalamo
