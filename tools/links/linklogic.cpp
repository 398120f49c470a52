/*
 * Holds the link checker's rules as free functions whose only state is two lazily built statics.
 * listLinks turns the tag reader's found links into entries with character positions, and the size
 * helpers add or strip a grouped byte count at the end of a value. The other functions name,
 * resolve and place targets. A download first goes through downloadPath, which picks an optional
 * host subfolder and a safe file name and returns empty when the result falls outside the chosen
 * folder; prepareDownloadPath then walks and creates each folder below the real root. placeUpdate
 * moves a pending update file into place after the download centre closes.
 */
#include "tools/links/linklogic.h"

#include "core/huformat.h"
#include "editing/tagattrs.h"
#include "varnel/varnel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace kalamo {

namespace {
const QStringList &webPrefixes()
{
    // Built once from D_WebAddress, one prefix per line, with empty lines dropped; afterPrefix
    // tries the prefixes in this order.
    static const QStringList prefixes =
        QString::fromUtf8(D_WebAddress()).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    return prefixes;
}

// Anchored at the end and starting with a digit, so "a.png (1 234)" loses " (1 234)" but "a (b)"
// keeps its text.
const QRegularExpression &sizeSuffix()
{
    // Digits grouped by blanks (or, in lists saved before, by points).
    static const QRegularExpression re(QStringLiteral(" \\([0-9][0-9.\u00A0 ]*\\)$"));
    return re;
}

// The part of an address after its scheme or known prefix.
QString afterPrefix(const QString &address)
{
    QString a = address.trimmed();
    const qsizetype scheme = a.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        return a.mid(scheme + 3);
    for (const QString &p : webPrefixes())
        if (a.startsWith(p, Qt::CaseInsensitive))
            return a.mid(p.size());
    return a;
}
} // namespace

// The same base serves as local root and as base address; localBase decides which one the reader
// uses. keepSkipped makes mail and script links come back marked rather than dropped.
QList<LinkEntry> listLinks(const QString &text, const LinkCheckSettings &settings, const std::function<bool()> &keepGoing)
{
    LinkReadOptions o;
    o.table = settings.pairs;
    o.localDrive = settings.localBase;
    o.localRoot = settings.base;
    o.baseAddress = settings.base;
    o.keepGoing = keepGoing;
    o.keepSkipped = true;
    const QList<FoundLink> found = PropErtek_Keres(text, o);
    QList<LinkEntry> out;
    out.reserve(found.size());
    // Positions count characters: a pair of UTF-16 surrogates is one.
    qsizetype scanned = 0;
    long surrogates = 0;
    for (const FoundLink &f : found) {
        // Each low surrogate before the link shortens its position by one, so positions count code
        // points rather than UTF-16 units.
        for (; scanned < f.index && scanned < text.size(); ++scanned)
            if (text.at(scanned).isLowSurrogate())
                ++surrogates;
        const QString raw = f.raw.trimmed();
        LinkEntry e;
        e.tag = f.tag;
        // A web address keeps its trimmed raw text; any other value takes the reader's resolved
        // value.
        e.value = isWebAddress(raw) ? raw : f.value;
        // For example, index 10 with one surrogate pair before it gives position 11.
        e.position = long(f.index) - surrogates + 2;
        if (f.skipped == FoundLink::Mail)
            e.skipped = LinkFailure::SkippedMail;
        else if (f.skipped == FoundLink::Script)
            e.skipped = LinkFailure::SkippedScript;
        out.append(e);
    }
    return out;
}

QString groupDigits(qint64 n)
{
    return huNumber(n);
}

QString withoutSize(const QString &value)
{
    QString v = value;
    v.remove(sizeSuffix());
    return v;
}

QString withSize(const QString &value, qint64 size)
{
    const QString bare = withoutSize(value);
    // A negative size strips any suffix; zero still adds " (0)". For example, ("a.png (12)",
    // 1234567) gives "a.png (1 234 567)".
    return size < 0 ? bare : bare + QStringLiteral(" (") + groupDigits(size) + QLatin1Char(')');
}

QString failureText(LinkFailure failure, int status)
{
    switch (failure) {
    case LinkFailure::None:
        return QString();
    case LinkFailure::NotFound:
        return QStringLiteral("nem található");
    case LinkFailure::HttpStatus:
        // The status only matters for HttpStatus: 404 gives "HTTP 404: nem található", 503 gives
        // "HTTP 503: kiszolgálóhiba", and 302 gives just "HTTP 302".
        if (status == 404 || status == 410)
            return QStringLiteral("HTTP %1: nem található").arg(status);
        if (status == 401 || status == 403)
            return QStringLiteral("HTTP %1: nincs jogosultság").arg(status);
        if (status >= 500)
            return QStringLiteral("HTTP %1: kiszolgálóhiba").arg(status);
        return QStringLiteral("HTTP %1").arg(status);
    case LinkFailure::Timeout:
        return QStringLiteral("időtúllépés");
    case LinkFailure::Refused:
        return QStringLiteral("a kapcsolatot elutasították");
    case LinkFailure::HostNotFound:
        return QStringLiteral("a kiszolgáló nem található");
    case LinkFailure::NotWeb:
        return QStringLiteral("nem webcím");
    case LinkFailure::TooLarge:
        return QStringLiteral("túl nagy");
    case LinkFailure::WriteFailed:
        return QStringLiteral("nem írható");
    case LinkFailure::UnsafeFolder:
        return QStringLiteral("a mappa a választott mappán kívülre mutat");
    case LinkFailure::Network:
        return QStringLiteral("hálózati hiba");
    case LinkFailure::SkippedMail:
        return QStringLiteral("kihagyva: e-mail cím");
    case LinkFailure::SkippedScript:
        return QStringLiteral("kihagyva: JavaScript");
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}

QString localTargetPath(const QString &target, const QString &folder)
{
    QString t = target;
    // Backslashes become slashes first, so Windows-style relative paths resolve below folder as
    // well.
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (t.startsWith(QLatin1String("file://"))) {
        t = QUrl(t).toLocalFile();
    } else {
        // The file part: what follows "?" or "#" names a place in it.
        for (qsizetype i = 0; i < t.size(); ++i)
            if (t.at(i) == QLatin1Char('?') || t.at(i) == QLatin1Char('#')) {
                t.truncate(i);
                break;
            }
    }
    // An absolute t ignores folder. For example, "img/a.png?v=2" in "/site" gives
    // "/site/img/a.png", and "../x" is folded away by cleanPath.
    return QDir::cleanPath(QDir(folder).absoluteFilePath(t));
}

qint64 pageSizeSum(const QList<ResultRow> &rows, const QList<qint64> &sizes)
{
    qint64 sum = 0;
    // Only indexes present in both lists count; a row adds only when it is green, its size is
    // positive and its tag is not "A" in any case.
    for (qsizetype i = 0; i < rows.size() && i < sizes.size(); ++i)
        if (rows[i].colour == ColourAlive && sizes[i] > 0 && rows[i].tag.compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
            sum += sizes[i];
    return sum;
}

QString exportText(const QList<ResultRow> &rows)
{
    QString out;
    for (const ResultRow &r : rows) {
        out += r.tag + QStringLiteral(" | ");
        // A red row reads "IMG |  ! x.png", with two blanks between the bar and the mark.
        if (r.colour == ColourDead)
            out += QStringLiteral(" ! ");
        out += r.value + QStringLiteral("\r\n");
    }
    return out;
}

QChar pageKind(const QString &tag, const QString &address)
{
    // The tag decides before the address does; for other tags, the size suffix and one leading
    // point are removed before the file type of the URL path is taken.
    if (tag.compare(QLatin1String("REQUIRE"), Qt::CaseInsensitive) == 0)
        return QLatin1Char('p');
    if (tag.compare(QLatin1String("SCRIPT"), Qt::CaseInsensitive) == 0)
        return QLatin1Char('j');
    QString name = withoutSize(address);
    if (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    switch (D_Tipus(QUrl(name).path().toUtf8().constData())) {
    case 6: return QLatin1Char('x');
    case 5: return QLatin1Char('c');
    case 3: return QLatin1Char('j');
    default: return QLatin1Char('h');
    }
}

QString originLine(QChar kind, const QString &address)
{
    const QString text = QStringLiteral(" Eredeti hely (forrás) a weben: ") + address + QLatin1Char(' ');
    // Only 'h' and 'x' get an HTML comment; 'p', 'c' and 'j' get a block comment.
    if (kind == QLatin1Char('h') || kind == QLatin1Char('x'))
        return QStringLiteral("<!--") + text + QStringLiteral("-->\r\n");
    return QStringLiteral("/*") + text + QStringLiteral("*/\r\n");
}

QString safeDownloadName(const QString &address)
{
    QString a = withoutSize(address).trimmed();
    // Query and fragment are not part of the name.
    const qsizetype cut = a.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0)
        a.truncate(cut);
    const QString rest = afterPrefix(a);
    QString name;
    const qsizetype sep = rest.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (sep >= 0)
        name = rest.mid(sep + 1);
    name = QUrl::fromPercentEncoding(name.toUtf8());
    // The decoded name may hold separators again: they become "_" too.
    name = QString::fromUtf8(D_ErvenyesFajlNevRa(name.toUtf8().constData()));
    name.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
    name = name.trimmed();
    // Trailing points are dropped before the empty and leading-point tests, so "..", "." and "..."
    // all fall back to "index.html"; the 200 limit counts UTF-8 bytes.
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.toUtf8().size() > 200)
        return QStringLiteral("index.html");
    return name;
}

QString hostFolderName(const QString &address)
{
    QString host = afterPrefix(withoutSize(address));
    const qsizetype end = host.indexOf(QRegularExpression(QStringLiteral("[/\\\\?#]")));
    if (end >= 0)
        host.truncate(end);
    const qsizetype at = host.lastIndexOf(QLatin1Char('@'));
    if (at >= 0)
        host = host.mid(at + 1);
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        host.truncate(colon);
    host = host.toLower();
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9][a-z0-9.-]*$"));
    // Checked before the trailing points are chopped, so "x.hu." passes and becomes "x.hu", while
    // "a..b" is refused.
    if (!allowed.match(host).hasMatch() || host.contains(QStringLiteral("..")))
        return QString();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

bool insideFolder(const QString &folder, const QString &path)
{
    // The comparison is purely textual and does not resolve links, so prepareDownloadPath repeats
    // it on real paths.
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return p.startsWith(f + QLatin1Char('/')) && p.size() > f.size() + 1;
}

QString downloadPath(const QString &folder, const QString &address, bool domainFolder)
{
    QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    if (domainFolder) {
        const QString host = hostFolderName(address);
        // The host folder is skipped when any segment of the chosen folder already has that name.
        if (!host.isEmpty() && !dir.split(QLatin1Char('/')).contains(host))
            dir += QLatin1Char('/') + host;
    }
    const QString path = dir + QLatin1Char('/') + safeDownloadName(address);
    // A final check on the assembled path, so a bad host or name gives an empty result instead of
    // a path elsewhere.
    return insideFolder(folder, path) ? path : QString();
}

QString prepareDownloadPath(const QString &folder, const QString &path, LinkFailure *failure)
{
    const auto fail = [failure](LinkFailure f) {
        if (failure)
            *failure = f;
        return QString();
    };
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    // canonicalFilePath is empty for a missing folder, so a folder that does not exist fails as
    // UnsafeFolder.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty() || !insideFolder(root, path))
        return fail(LinkFailure::UnsafeFolder);
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The prefix cut relies on the insideFolder test above; the last step is the file name and is
    // never created here.
    const QStringList steps = clean.mid(root.size() + 1).split(QLatin1Char('/'));
    // Every folder between the chosen one and the file: an existing one
    // must be a real folder (not a link) whose real path stays inside; a
    // missing one is made inside the real path checked so far.
    QString real = realRoot;
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        const QString next = real + QLatin1Char('/') + steps.at(i);
        const QFileInfo fi(next);
        if (fi.isSymLink())
            return fail(LinkFailure::UnsafeFolder);
        if (fi.exists()) {
            if (!fi.isDir())
                return fail(LinkFailure::WriteFailed);
            const QString resolved = fi.canonicalFilePath();
            // Comparing the real path with the expected one also catches a link higher up that the
            // symlink test on this step would miss.
            if (resolved != next || !insideFolder(realRoot, resolved))
                return fail(LinkFailure::UnsafeFolder);
        } else if (!QDir(real).mkdir(steps.at(i))) {
            return fail(LinkFailure::WriteFailed);
        }
        real = next;
    }
    // Built on realRoot, so the write goes through the real folders even when the chosen folder
    // was reached through a link.
    return real + QLatin1Char('/') + steps.last();
}

UpdateOutcome placeUpdate(const QString &programDir, bool updateReported)
{
    const QDir dir(programDir);
    const QString pending = dir.absoluteFilePath(QStringLiteral("Data/update.___"));
    const QString script = dir.absoluteFilePath(QStringLiteral("Data/update.bat"));
    const bool hasPending = QFileInfo(pending).isFile();
    // With no pending file, the outcome depends only on whether an update was reported.
    if (!hasPending)
        return updateReported ? UpdateOutcome::Missing : UpdateOutcome::Nothing;
    // The symlink test also catches a dangling link, which exists() reports as missing; the owner
    // write bit is set so that a read-only old script can be removed.
    if (QFileInfo::exists(script) || QFileInfo(script).isSymLink()) {
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::WriteOwner);
        if (!QFile::remove(script))
            return UpdateOutcome::RenameFailed;
    }
    if (!QFile::rename(pending, script))
        return UpdateOutcome::RenameFailed;
    return updateReported ? UpdateOutcome::Ready : UpdateOutcome::Placed;
}

} // namespace kalamo
