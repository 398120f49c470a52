/*
 * Maps a window's working state onto a profile file and back. writeWorkspace emits numbered File
 * sections for tabs, Tool sections for toolbars and an Active section, interleaved by slot with
 * the write callbacks registered in WorkspaceSections. readWorkspace parses the same keys and then
 * lets every registered section read its own. WorkspaceStore turns workspace names into .spc files
 * in one folder; it checks names, saves with optional overwrite confirmation and deletes entries,
 * with special handling for the start-up workspace. The remaining functions support the save and
 * load panels: list merging, the contents list, line targets and the working folder.
 */
#include "core/workspace.h"

#include "core/messages.h"
#include "core/names.h"
#include "varnel/varnel_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kalamo {

namespace {

// Section names shared by writer and reader; File and Tool sections carry a number suffix.
const QString kFile = QStringLiteral("File");
const QString kTool = QStringLiteral("Tool");
const QString kActive = QStringLiteral("Active");

QString num(qint64 n)
{
    return QString::number(n);
}

// A decimal number, or the default when missing or not a number.
qint64 readNumber(const ProfileFile &f, const QString &section, const QString &key, qint64 dflt)
{
    if (!f.contains(section, key))
        return dflt;
    bool ok = false;
    // The value is trimmed first, so " 12 " gives 12, while "abc" or an empty value gives the
    // default.
    const qint64 v = f.readString(section, key).trimmed().toLongLong(&ok);
    return ok ? v : dflt;
}

// The names of the file's sections, in file order.
QStringList sectionNames(const ProfileFile &f)
{
    QStringList out;
    // Scans raw document lines for "[...]" headers. The toolbar reader needs this because Tool
    // numbers may have gaps, unlike File sections.
    for (const QString &line : f.document().lines()) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            out << t.mid(1, t.size() - 2);
    }
    return out;
}

} // namespace

int WorkspaceSections::add(const WorkspaceSection &s)
{
    // Ids start at 1 and only grow, so a removed id is never reused and later registrations sort
    // after earlier ones.
    const int id = m_next++;
    m_sections.insert(id, s);
    return id;
}

void WorkspaceSections::remove(int id)
{
    m_sections.remove(id);
}

QList<WorkspaceSection> WorkspaceSections::inOrder() const
{
    // QMap yields values by ascending id, and stable_sort keeps that registration order among
    // equal slots.
    QList<WorkspaceSection> out = m_sections.values(); // by id: registration order
    std::stable_sort(out.begin(), out.end(), [](const WorkspaceSection &a, const WorkspaceSection &b) {
        return int(a.slot) < int(b.slot);
    });
    return out;
}

bool isFixedTabCaption(const QString &caption)
{
    // Captions are compared with the current message texts; the check tabs match by a "<text>"
    // prefix because more may follow.
    for (int line : {int(EgyHtmlGuide), int(EgyWizards), int(EgyAbout), int(EgyOnlineHelp)})
        if (caption == egy(line))
            return true;
    if (caption == QStringLiteral("Domain információk"))
        return true;
    for (int line : {int(EgyStyleCheck), int(EgyHtmlCheck)})
        if (caption.startsWith(QLatin1Char('<') + egy(line) + QLatin1Char('>')))
            return true;
    return false;
}

void writeWorkspace(ProfileFile &file, const WorkspaceSnapshot &s, const WorkspaceFlags &flags,
                    const WorkspaceSections &sections)
{
    // Emptied first so sections from whatever the file held before cannot survive into the new
    // content.
    file.clear();
    // The tabs, numbered from 1 without gaps.
    int n = 0;
    for (const WorkspaceTab &t : s.tabs) {
        QString value;
        // Untitled, unsaved or vanished documents are skipped. A browser tab is stored as "|" plus
        // its location while busy, or its caption otherwise. Skipped tabs take no number, because
        // the reader stops at the first missing File<n>.
        if (t.kind == WorkspaceTab::Document) {
            if (!t.fileBacked || !t.fileExists || t.path.isEmpty())
                continue;
            value = t.path;
        } else if (isFixedTabCaption(t.caption)) {
            continue;
        } else if (t.kind == WorkspaceTab::Browser && !t.location.isEmpty()) {
            value = QLatin1Char('|') + (t.busy ? t.location : t.caption);
        } else {
            continue;
        }
        const QString section = kFile + num(++n);
        file.writeString(section, QStringLiteral("N"), value);
        // Browser sections hold only N; caret, bookmarks and highlighter belong to documents.
        if (t.kind != WorkspaceTab::Document)
            continue;
        if (flags.carets)
            file.writeString(section, QStringLiteral("P"), num(t.caret));
        if (flags.bookmarks)
            for (auto it = t.bookmarks.cbegin(); it != t.bookmarks.cend(); ++it)
                if (it.key() >= 0 && it.key() <= 9) {
                    file.writeString(section, QStringLiteral("BX") + num(it.key()), num(it.value().x()));
                    file.writeString(section, QStringLiteral("BY") + num(it.key()), num(it.value().y()));
                }
        file.writeString(section, QStringLiteral("High"), num(t.highlighter));
    }
    const QList<WorkspaceSection> parts = sections.inOrder();
    // Registered sections before the toolbars (the find window's), the
    // toolbars, the active tab, then the rest.
    for (const WorkspaceSection &p : parts)
        if (int(p.slot) < int(WorkspaceSlot::Toolbars) && p.write)
            p.write(file, flags);
    if (flags.toolbars)
        for (const ToolbarPlace &t : s.toolbars) {
            // Toolbars numbered 0 or less are never written; the reader also ignores such numbers.
            if (t.number <= 0)
                continue;
            const QString section = kTool + num(t.number);
            // A floating or dockless toolbar gets an empty W plus X and Y; the reader takes empty
            // W with an X key as floating.
            if (t.floating || t.dock.isEmpty()) {
                file.writeString(section, QStringLiteral("W"), QString());
                file.writeString(section, QStringLiteral("X"), num(t.floatingAt.x()));
                file.writeString(section, QStringLiteral("Y"), num(t.floatingAt.y()));
            } else {
                file.writeString(section, QStringLiteral("W"), t.dock);
                file.writeString(section, QStringLiteral("P"), num(t.position));
                // R is omitted for row 0, which is what the reader assumes when R is missing.
                if (t.row > 0)
                    file.writeString(section, QStringLiteral("R"), num(t.row));
            }
            file.writeString(section, QStringLiteral("V"), t.visible ? QStringLiteral("1") : QStringLiteral("0"));
        }
    if (flags.activeTab)
        file.writeString(kActive, QStringLiteral("P"), num(s.active));
    for (const WorkspaceSection &p : parts)
        if (int(p.slot) > int(WorkspaceSlot::Active) && p.write)
            p.write(file, flags);
}

WorkspaceContent readWorkspace(const ProfileFile &file, const WorkspaceLoad &load,
                               const WorkspaceSections &sections, int highlighterCount)
{
    WorkspaceContent c;
    // Reads File1, File2, ... and stops at the first empty N, so a gap ends the list.
    for (int n = 1;; ++n) {
        const QString section = kFile + num(n);
        const QString value = file.readString(section, QStringLiteral("N"));
        if (value.isEmpty())
            break;
        WorkspaceFileEntry e;
        if (value.startsWith(QLatin1Char('|'))) {
            e.browser = true;
            e.address = value.mid(1);
        } else {
            e.path = value;
        }
        if (load.flags.carets)
            e.caret = std::max<qint64>(0, readNumber(file, section, QStringLiteral("P"), 0));
        if (load.flags.bookmarks)
            for (int b = 0; b <= 9; ++b) {
                const QString bx = QStringLiteral("BX") + num(b), by = QStringLiteral("BY") + num(b);
                // A bookmark needs both coordinates; one without the other is dropped.
                if (file.contains(section, bx) && file.contains(section, by))
                    e.bookmarks.insert(b, QPoint(int(readNumber(file, section, bx, 0)),
                                                 int(readNumber(file, section, by, 0))));
            }
        // With the default count of 7, a missing High, "9" or "-1" all give 6, while "3" gives 3.
        const qint64 high = readNumber(file, section, QStringLiteral("High"), highlighterCount - 1);
        e.highlighter = high < 0 || high >= highlighterCount ? highlighterCount - 1 : int(high);
        c.files.append(e);
    }
    if (load.flags.toolbars) {
        for (const QString &section : sectionNames(file)) {
            // Prefix matched without case, so "tool3" gives number 3; "Tool", "Tool0" and "ToolX"
            // are skipped.
            if (!section.startsWith(kTool, Qt::CaseInsensitive))
                continue;
            bool ok = false;
            const int number = section.mid(kTool.size()).toInt(&ok);
            if (!ok || number <= 0)
                continue;
            ToolbarPlace t;
            t.number = number;
            // V defaults to "1", and any value other than exactly "1" hides the toolbar.
            t.visible = file.readString(section, QStringLiteral("V"), QStringLiteral("1")) == QLatin1String("1");
            // No W key means the top dock with position -1.
            if (!file.contains(section, QStringLiteral("W"))) {
                t.dock = QString::fromLatin1(kDockTop);
                t.position = -1; // the default layout's
            } else {
                t.dock = file.readString(section, QStringLiteral("W"));
                // An empty W counts as floating only when X exists; otherwise it is docked on top
                // using P and R.
                if (t.dock.isEmpty() && file.contains(section, QStringLiteral("X"))) {
                    t.floating = true;
                    t.floatingAt = QPoint(int(readNumber(file, section, QStringLiteral("X"), 0)),
                                          int(readNumber(file, section, QStringLiteral("Y"), 0)));
                } else {
                    if (t.dock.isEmpty())
                        t.dock = QString::fromLatin1(kDockTop);
                    t.position = int(readNumber(file, section, QStringLiteral("P"), 0));
                    t.row = int(std::max<qint64>(0, readNumber(file, section, QStringLiteral("R"), 0)));
                }
            }
            // A later section with the same number replaces the earlier entry.
            c.toolbars.insert(number, t);
        }
        // Stays false when the toolbars flag is off, since nothing was read.
        c.hasToolbars = !c.toolbars.isEmpty();
    }
    if (load.flags.activeTab)
        c.active = int(std::max<qint64>(0, readNumber(file, kActive, QStringLiteral("P"), 0)));
    // Every registered read callback runs in slot order; each one checks the load flags itself.
    for (const WorkspaceSection &p : sections.inOrder())
        if (p.read)
            p.read(file, load);
    return c;
}

QPoint clampToScreen(QPoint pos, QSize size, const QRect &screen)
{
    // right()+1 is the exclusive edge. On a 1920-wide screen at x 0, a 200-wide bar at x 1800
    // moves to 1720 and one at -50 moves to 0. If the bar is wider than the screen, the left edge
    // wins because max is applied last.
    const int x = std::max(screen.left(), std::min(pos.x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(pos.y(), screen.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

QStringList mergeLoadedList(const QStringList &present, const QStringList &loaded, bool keep)
{
    // An empty loaded list leaves the present one even when keep is off.
    if (loaded.isEmpty())
        return present;
    if (!keep)
        return loaded;
    QStringList out = present;
    // Present {a,b} and loaded {b,c} give {a,b,c}; order is kept and exact duplicates are skipped.
    for (const QString &s : loaded)
        if (!out.contains(s))
            out.append(s);
    return out;
}

WorkspaceSection webAddressSection(std::function<QStringList()> history,
                                   std::function<void(const QStringList &)> add)
{
    const QString section = QStringLiteral("WebAddress");
    WorkspaceSection s;
    s.slot = WorkspaceSlot::WebAddress;
    // History and section name are captured by value so the section can outlive this call; a null
    // history writes nothing.
    s.write = [history, section](ProfileFile &f, const WorkspaceFlags &flags) {
        const QStringList list = history ? history() : QStringList();
        if (!flags.visited || list.size() < 2)
            return;
        for (int i = 0; i < list.size(); ++i)
            f.writeString(section, QStringLiteral("A") + num(i), list[i]);
    };
    s.read = [add, section](const ProfileFile &f, const WorkspaceLoad &load) {
        if (!load.flags.visited || !add)
            return;
        QStringList loaded;
        // Reads A0, A1, ... up to the first empty value; `add` is called only when something was
        // read.
        for (int i = 0;; ++i) {
            const QString a = f.readString(section, QStringLiteral("A") + num(i));
            if (a.isEmpty())
                break;
            loaded << a;
        }
        if (!loaded.isEmpty())
            add(loaded);
    };
    return s;
}

QStringList workspaceContents(const ProfileFile &file)
{
    QStringList out;
    for (int n = 1;; ++n) {
        // Same stop rule as readWorkspace, so this lists exactly the tabs a load would open.
        const QString value = file.readString(kFile + num(n), QStringLiteral("N"));
        if (value.isEmpty())
            break;
        out << (value.startsWith(QLatin1Char('|')) ? value.mid(1) : value);
    }
    return out;
}

ContentsLineTarget contentsLineTarget(const QString &lineIn)
{
    ContentsLineTarget t;
    const QString line = lineIn.trimmed();
    if (line.isEmpty())
        return t;
    // An absolute path is cleaned and becomes File only if it names a regular file.
    if (QFileInfo(line).isAbsolute()) {
        t.target = QDir::cleanPath(line);
        t.kind = QFileInfo(t.target).isFile() ? ContentsLineTarget::File : ContentsLineTarget::MissingFile;
        return t;
    }
    if (line.contains(QStringLiteral("://"))) {
        t.kind = ContentsLineTarget::Address;
        t.target = line;
    } else if (line.contains(QLatin1Char(':')) || line.contains(QLatin1Char('\\'))) {
        // A path of another system ("C:\\..."): no file here, and no address.
        t.kind = ContentsLineTarget::MissingFile;
        t.target = line;
    } else {
        t.kind = ContentsLineTarget::Address;
        t.target = QStringLiteral("http://") + line;
    }
    return t;
}

QString workingFolder(const QString &document, const QString &selection, const QString &projects)
{
    // The projects folder gets a "/" so the final cut keeps the folder itself. "/home/a/p.html"
    // gives "/home/a/", the selection "C:\x\y.htm" gives "C:/x/", and text without any "/" gives
    // an empty string.
    QString folder = !document.isEmpty() ? document : projects + QLatin1Char('/');
    // A selected path may be written the Windows way.
    if (!selection.isEmpty())
        folder = QString(selection).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

QString WorkspaceStore::fileOf(const QString &name) const
{
    // A dotted name is used as given; "x" becomes "<folder>/x.spc".
    const QString file = name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".spc");
    return m_folder + QLatin1Char('/') + file;
}

QString WorkspaceStore::startupDisplayName()
{
    return QLatin1Char('<') + egy(EgyStartupSpace) + QLatin1Char('>');
}

QStringList WorkspaceStore::names() const
{
    QStringList out;
    // chopped(4) strips ".spc". The start-up file is excluded in any case and put back first only
    // when "lstspc0.spc" exists in exactly that case.
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.spc")}, QDir::Files);
    for (const QString &f : files) {
        const QString name = f.chopped(4);
        if (name.compare(QLatin1String(kStartupSpace), Qt::CaseInsensitive) != 0)
            out << name;
    }
    std::sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (QFileInfo::exists(fileOf(QLatin1String(kStartupSpace))))
        out.prepend(QLatin1String(kStartupSpace));
    return out;
}

WorkspaceStore::SaveResult WorkspaceStore::checkName(QString &name, QString &oldName)
{
    // Choosing the display name rewrites both names to the start-up name, so re-saving the
    // start-up workspace passes the reserved check below.
    if (name == startupDisplayName()) {
        name = QLatin1String(kStartupSpace);
        oldName = QLatin1String(kStartupSpace);
    }
    if (oldName == startupDisplayName())
        oldName = QLatin1String(kStartupSpace);
    // "lstspc0" typed directly is allowed only while the start-up workspace is the one being
    // saved.
    if (name == QLatin1String(kStartupSpace) && oldName != QLatin1String(kStartupSpace))
        return SaveResult::ReservedName;
    // The name's UTF-8 bytes must also pass D_ErvenyesFajlNev.
    if (name.contains(QLatin1Char('.')) || !D_ErvenyesFajlNev(name.toUtf8().constData()))
        return SaveResult::InvalidName;
    return SaveResult::Saved;
}

WorkspaceStore::SaveResult WorkspaceStore::save(QString name, QString oldName, ProfileFile &content,
                                                const std::function<bool(const QString &)> &confirmOverwrite,
                                                QString *error) const
{
    const SaveResult check = checkName(name, oldName);
    if (check != SaveResult::Saved)
        return check;
    const QString file = fileOf(name);
    // Confirmation is asked only when the file exists and the name differs from oldName, ignoring
    // case. A null callback overwrites without asking.
    if (QFileInfo::exists(file) && name.compare(oldName, Qt::CaseInsensitive) != 0 && confirmOverwrite
        && !confirmOverwrite(file))
        return SaveResult::Kept;
    if (!QFileInfo(m_folder).isDir())
        return SaveResult::NoFolder;
    // The content is pointed at the target file before writing, so save() writes there.
    content.setPath(file);
    if (!content.save()) {
        // The content's write reason is preferred; errorText is used only when it is empty.
        if (error)
            *error = content.writeReason().isEmpty() ? content.errorText() : content.writeReason();
        return SaveResult::WriteFailed;
    }
    // Moved to a new name: the old one's file goes, now that the new one is there.
    if (!oldName.isEmpty() && oldName.compare(name, Qt::CaseInsensitive) != 0
        && oldName != QLatin1String(kStartupSpace)) {
        const QString old = fileOf(oldName);
        QFile::setPermissions(old, QFile::permissions(old) | QFile::WriteOwner);
        QFile::remove(old);
    }
    return SaveResult::Saved;
}

QString WorkspaceStore::nameOfEntry(const QString &entry)
{
    // The display name is matched without case.
    return entry.compare(startupDisplayName(), Qt::CaseInsensitive) == 0 ? QString::fromLatin1(kStartupSpace) : entry;
}

QString WorkspaceStore::fileOfEntry(const QString &entry) const
{
    const QString name = nameOfEntry(entry);
    // Unlike fileOf, a non-start-up entry always gets ".spc" appended, even when it contains a
    // dot.
    return name == QLatin1String(kStartupSpace) ? fileOf(name) : m_folder + QLatin1Char('/') + name + QStringLiteral(".spc");
}

bool WorkspaceStore::removeEntry(const QString &entry) const
{
    // Empty, start-up and "/"-containing entries are refused, so only a file directly in the
    // folder can be deleted.
    if (entry.isEmpty() || nameOfEntry(entry) == QLatin1String(kStartupSpace) || entry.contains(QLatin1Char('/')))
        return false;
    const QString file = m_folder + QLatin1Char('/') + entry + QStringLiteral(".spc");
    if (!QFileInfo(file).isFile())
        return false;
    // The permissions are added for the removal and restored when the removal fails.
    const QFile::Permissions before = QFile::permissions(file);
    QFile::setPermissions(file, before | QFile::WriteOwner);
    if (QFile::remove(file))
        return true;
    QFile::setPermissions(file, before);
    return false;
}

} // namespace kalamo
