/*
 * Holds the run logic that needs no widgets: the run menu and run-in-all lists built from the test
 * program paths, browser discovery in folders, the xdg tools' answers for the default browser and
 * a type's associated program, and program starts. The menu and parameter helpers take file checks
 * as callbacks, so their choices follow whatever check the caller passes. Every start goes through
 * ExecuteFile, which either lets the desktop open the first argument or starts a detached process
 * with an argument list.
 */
#include "tools/run/runlogic.h"

#include "varnel/safefile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace kalamo {

// File name up to the first dot, first letter capitalised: /usr/bin/firefox-esr gives Firefox-esr
// and /opt/x/run.sh gives Run; a name starting with a dot is kept whole, since only a dot past
// position 0 cuts.
QString programDisplayName(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    const int dot = int(name.indexOf(QLatin1Char('.')));
    if (dot > 0)
        name.truncate(dot);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

// One entry per usable path, in list order.
RunMenuModel runMenuModel(const QStringList &testers, const FileExists &exists)
{
    RunMenuModel m;
    for (int i = 0; i < testers.size(); ++i) {
        const QString &path = testers[i];
        // Paths under three characters are skipped without a log line.
        if (path.size() < 3)
            continue;
        RunMenuEntry e;
        e.path = path;
        e.caption = programDisplayName(path);
        e.exists = exists(path);
        // Shortcuts go by list position, counting skipped paths: with an empty path first and
        // three real ones after it, the entries get F7, F8 and none.
        if (i < 3)
            e.shortcut = QStringLiteral("F%1").arg(6 + i);
        // A missing program still gets an entry, flagged as not existing, plus one log line.
        if (!e.exists)
            m.logLines << QStringLiteral("Hiba a megnyitáskor (Tesztprogramok): ") + path;
        m.entries << e;
    }
    return m;
}

// Splits the testers into those to start and those to report as missing.
RunAllPlan runAllPlan(const QStringList &testers, const QString &defaultBrowser, const FileExists &exists)
{
    RunAllPlan p;
    for (const QString &path : testers) {
        if (path.size() < 3)
            continue;
        // A path equal to the default browser after cleaning is left out; an empty default browser
        // excludes nothing.
        if (!defaultBrowser.isEmpty() && QDir::cleanPath(path) == QDir::cleanPath(defaultBrowser))
            continue;
        // Existing programs are started; a missing one is reported only when it contains a slash,
        // so a bare name is dropped silently.
        if (exists(path))
            p.programs << path;
        else if (path.contains(QLatin1Char('/')))
            p.missing << path;
    }
    return p;
}

// The executable names findBrowsers looks for, in the order it reports them.
QStringList knownBrowserNames()
{
    return {QStringLiteral("firefox"),       QStringLiteral("firefox-esr"), QStringLiteral("chromium"),
            QStringLiteral("chromium-browser"), QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable"),
            QStringLiteral("epiphany"),      QStringLiteral("epiphany-browser"), QStringLiteral("falkon"),
            QStringLiteral("konqueror"),     QStringLiteral("opera"),       QStringLiteral("vivaldi"),
            QStringLiteral("brave-browser"), QStringLiteral("midori"),      QStringLiteral("seamonkey"),
            QStringLiteral("qutebrowser"),   QStringLiteral("microsoft-edge")};
}

// PATH folders come first in their order, then the fixed ones; removeDuplicates keeps the first
// copy, so a PATH of /usr/bin:/usr/bin gives one /usr/bin ahead of the fixed list.
QStringList browserSearchFolders(const QString &pathVariable)
{
    QStringList folders = pathVariable.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const char *d : {"/usr/local/bin", "/usr/bin", "/snap/bin", "/var/lib/flatpak/exports/bin", "/opt/google/chrome",
                          "/opt/opera", "/opt/vivaldi", "/opt/brave.com/brave", "/usr/lib/firefox", "/usr/lib/firefox-esr",
                          "/usr/lib/chromium", "/opt/firefox"})
        folders << QString::fromLatin1(d);
    folders.removeDuplicates();
    return folders;
}

// For each name only the first folder holding an executable file counts, and that hit ends the
// search for the name even when its canonical path was seen before; a program reached under two
// names through links is listed once, under the name met first.
QStringList findBrowsers(const QStringList &folders)
{
    QStringList found;
    QSet<QString> seen;
    for (const QString &name : knownBrowserNames()) {
        for (const QString &folder : folders) {
            const QFileInfo fi(QDir(folder).filePath(name));
            if (!fi.isFile() || !fi.isExecutable())
                continue;
            const QString canonical = fi.canonicalFilePath();
            if (!seen.contains(canonical)) {
                seen.insert(canonical);
                found << fi.absoluteFilePath();
            }
            break;
        }
    }
    return found;
}

// Reads the program from the first Exec line of the [Desktop Entry] group; other groups are
// ignored.
QString programOfDesktopEntry(const QByteArray &entry, const QStringList &folders)
{
    bool inEntry = false;
    for (const QByteArray &raw : entry.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || !line.startsWith("Exec="))
            continue;
        // splitCommand keeps quoted words together, so the first word is the program even when its
        // path has spaces; the rest of the line is dropped.
        const QStringList words = QProcess::splitCommand(QString::fromUtf8(line.mid(5)));
        if (words.isEmpty())
            return QString();
        const QString program = words.first();
        // A relative program is looked up in folders, or in the system PATH when folders is empty;
        // no match gives empty.
        if (QFileInfo(program).isAbsolute())
            return program;
        return QStandardPaths::findExecutable(program, folders);
    }
    return QString();
}

namespace {
// The trimmed standard output of a desktop tool; nothing when it is not
// there, fails or takes too long.
std::optional<QString> askDesktopTool(const QString &tool, const QStringList &args)
{
    // A tool not on the PATH gives nothing without starting a process.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(program, args);
    // Over three seconds, a crash or a nonzero exit count as no answer; the process is killed and
    // waited for up to one more second.
    if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
} // namespace

// Turns a desktop file id into its program; an empty id or one with a slash gives empty, so only
// ids found in the standard application folders are read.
QString programOfDesktopId(const QString &id)
{
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return QString();
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    // readOwnFileStart is asked for 64 * 1024 bytes; no file or no bytes give an empty result.
    const std::optional<QByteArray> bytes = file.isEmpty() ? std::nullopt : readOwnFileStart(file, 64 * 1024);
    if (!bytes)
        return QString();
    return programOfDesktopEntry(*bytes, {});
}

// Empty when xdg-settings is missing, fails or names no usable entry.
QString defaultBrowser()
{
    return programOfDesktopId(
        askDesktopTool(QStringLiteral("xdg-settings"), {QStringLiteral("get"), QStringLiteral("default-web-browser")})
            .value_or(QString()));
}

// Unknown when the tool gives no answer, None when it answers but the entry yields no executable
// program, Found otherwise.
Association desktopAssociation(const QString &mimeType)
{
    const std::optional<QString> id =
        askDesktopTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!id)
        return Association::Unknown;
    // Only the first entry counts (the tool may list several, separated by ";").
    const QString program = programOfDesktopId(id->section(QLatin1Char(';'), 0, 0).trimmed());
    return program.isEmpty() || !QFileInfo(program).isExecutable() ? Association::None : Association::Found;
}

QString runTargetType(const QString &target)
{
    const QUrl url(target);
    if (!QFileInfo(target).isAbsolute() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        return QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    return QMimeDatabase().mimeTypeForFile(target, QMimeDatabase::MatchExtension).name();
}

OpenPlan associatedOpenPlan(Association association, const QStringList &testers, const QStringList &installed)
{
    OpenPlan plan;
    // Only a definite None skips the desktop; Unknown and Found both try it.
    plan.desktop = association != Association::None;
    // Testers come before installed browsers, empty names and repeats dropped, each keeping its
    // first place.
    for (const QStringList &list : {testers, installed})
        for (const QString &program : list)
            if (!program.isEmpty() && !plan.programs.contains(program))
                plan.programs << program;
    return plan;
}

QString noBrowserMessage(const QString &target)
{
    return QStringLiteral("Nem találtam böngészőprogramot, amelyben megnyithatnám a következőt:\r\n") + target
        + QStringLiteral("\r\n\r\nA számítógépen nincs telepítve webböngésző, és a rendszer sem nevez meg programot "
                         "ehhez az állománytípushoz.\r\nTelepíts egy böngészőt (például a firefox-esr vagy a chromium "
                         "csomagot), vagy add meg egy már telepített böngésző programját a Programbeállítások "
                         "\"Program\" lapján a tesztprogramok listájában.\r\n\r\nSzeretnéd most megnyitni a "
                         "tesztprogramok listáját?");
}

// Switches are split as a command line, quotes keeping words together, with the target last: /a "b
// c" and target t give the arguments /a, b c and t.
QStringList runArguments(const QString &switches, const QString &target)
{
    QStringList args = QProcess::splitCommand(switches);
    if (!target.isEmpty())
        args << target;
    return args;
}

// With no program, only the first argument is used and the desktop opens it: an absolute path
// becomes a file URL, anything else goes through fromUserInput, which reads a.b as a web address.
// Otherwise the program starts detached in folder; the result says only whether it started.
bool ExecuteFile(const QString &program, const QStringList &arguments, const QString &folder)
{
    if (program.isEmpty()) {
        if (arguments.isEmpty())
            return false;
        const QString &target = arguments.first();
        const QUrl url = QFileInfo(target).isAbsolute() ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
        return QDesktopServices::openUrl(url);
    }
    return QProcess::startDetached(program, arguments, folder);
}

// x-terminal-emulator first, then the listed terminals in order; the first found wins, empty when
// none is found.
QString terminalProgram()
{
    QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    for (const char *t : {"gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "lxterminal", "xterm"})
        if (terminal.isEmpty())
            terminal = QStandardPaths::findExecutable(QString::fromLatin1(t));
    return terminal;
}

} // namespace kalamo

namespace kalamo {

// Name up to the first dot, case kept; unlike programDisplayName, a leading dot gives an empty
// name.
QString helpfulProgramName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

ParamStart parameterisedStart(const QString &selected, const QString &clipboard, const QString &folder,
                              const FileExists &exists)
{
    ParamStart plan;
    const QDir dir(folder);
    const QString chosen = selected.trimmed();
    // A one-line selection, trimmed and resolved against folder, that names an existing file
    // starts at once with its cleaned absolute path.
    if (!chosen.isEmpty() && !chosen.contains(QLatin1Char('\n'))) {
        const QString full = QDir::cleanPath(dir.absoluteFilePath(chosen));
        if (exists(full) && QFileInfo(full).isFile()) {
            plan.startNow = true;
            plan.file = full;
            return plan;
        }
    }
    // Any other non-empty selection, untrimmed and possibly multi-line, becomes the proposal, and
    // the clipboard is not read.
    if (!selected.isEmpty()) {
        plan.proposal = selected;
        return plan;
    }
    QString fromClipboard = clipboard.trimmed();
    // A file URL on the clipboard becomes a local path first.
    if (fromClipboard.startsWith(QLatin1String("file://")))
        fromClipboard = QUrl(fromClipboard).toLocalFile();
    if (!fromClipboard.isEmpty() && !fromClipboard.contains(QLatin1Char('\n'))) {
        const QString full = QDir::cleanPath(dir.absoluteFilePath(fromClipboard));
        if (exists(full)) {
            const QString relative = dir.relativeFilePath(full);
            // An existing one-line clipboard path is proposed relative to folder unless that
            // climbs out of it: with folder /home/u/site, img/a.png stays img/a.png, while
            // /etc/hosts would be ../../../etc/hosts and so is proposed as /etc/hosts.
            plan.proposal = relative.startsWith(QLatin1String("..")) ? full : relative;
        }
    }
    // With nothing usable the proposal stays empty and the user types the switches from scratch.
    return plan;
}

} // namespace kalamo
