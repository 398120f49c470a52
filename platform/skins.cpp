/*
 * Unpacks skin archives from the program folder into new cache folders and builds a single style
 * sheet from their .qss entries. readArchive reads an archive entirely into memory: it skips
 * entries with unsafe names, symbolic links or unreadable data, and rejects the whole archive
 * above 64 MiB of content or 10000 entries. makeDestination creates a new folder and opens it by
 * descriptor, and writeBelow then creates every subfolder and file relative to that descriptor,
 * never following links or overwriting. loadArchive rewrites each sheet's url() references into
 * absolute paths inside its folder, and loadStyleSheet joins the results of two fixed archives in
 * order.
 */
#include "platform/skins.h"

#include "varnel/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kalamo {

namespace {
constexpr zip_uint64_t kMaxTotalBytes = 64ull * 1024 * 1024;
constexpr zip_int64_t kMaxEntries = 10000;

// Returns a Hungarian reason when an entry name must not be written, and an empty string when it
// may. Rejected are empty names, a leading "/", backslashes, NUL, a colon as the second character
// (as in "C:x") and any ".." component; "a/./b" passes.
QString entryProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("üres név");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("abszolút útvonal");
    if (name.contains(QLatin1Char('\\')))
        return QStringLiteral("fordított perjel");
    if (name.contains(QChar(0)) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("érvénytelen név");
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &p : parts) {
        if (p == QLatin1String(".."))
            return QStringLiteral("\"..\" az útvonalban");
    }
    return QString();
}

bool isInside(const QString &path, const QString &root)
{
    // Requires root plus a slash as a prefix, so root itself and a sibling such as "/c/s2" for
    // root "/c/s" both count as outside.
    return path.startsWith(root + QLatin1Char('/'));
}
} // namespace

bool Skins::present(const QString &programDir)
{
    const QDir dir(programDir);
    // Requires only the Skins folder and App_Skins.zip; the other archive loaded by loadStyleSheet
    // may be absent.
    return QFileInfo(dir.filePath(QStringLiteral("Skins"))).isDir()
        && QFileInfo(dir.filePath(QStringLiteral("Skins/App_Skins.zip"))).isFile();
}

QString Skins::missingMessage(bool hungarian, const QString &homePage, const QString &programDir)
{
    if (hungarian)
        return QStringLiteral("Nem található egyetlen olyan állomány sem a Skins alkönyvtárban, amely "
                              "tartalmazná az ablakok megjelenítéséhez szükséges információkat.\r\n\r\n"
                              "A program ennek hiányában nem tud elindulni.\r\n\r\n"
                              "Kérlek, látogass el a program honlapjára (")
            + homePage
            + QStringLiteral(") és töltsd le a \"Programfelületek\" állományt, majd csomagold ki a "
                             "tartalmát a program könyvtárába (")
            + programDir + QStringLiteral("), majd indítsd el ismét a programot.");
    return QStringLiteral("Error in the program graphical user interface.\r\n\r\n"
                          "Please download the Skins file from the homepage of program (")
        + homePage
        + QStringLiteral(").\r\nAfter extract this file to the directory of the program (")
        + programDir + QStringLiteral(") then launch the program once more.")
        + QStringLiteral("\r\n") + QStringLiteral("Thank you.") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("The program has been stopped.");
}

namespace {

// Owns one descriptor and closes it on destruction. It is move-only, and move assignment swaps, so
// the descriptor held before is closed when the moved-from object is destroyed.
struct Fd
{
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&o) noexcept : fd(o.fd) { o.fd = -1; }
    Fd &operator=(Fd &&o) noexcept
    {
        std::swap(fd, o.fd);
        return *this;
    }
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

enum class MakeDir { Made, Exists, Failed };

// Creates destDir (which must not exist) and opens it; its parent may not be
// a symbolic link.
MakeDir makeDestination(const QString &destDir, Fd *out, QStringList *log)
{
    auto note = [log](const QString &s) {
        if (log)
            *log << s;
    };
    const QString root = QDir::cleanPath(QDir(destDir).absolutePath());
    const QFileInfo fi(root);
    const QString parent = fi.path();
    const QByteArray name = QFile::encodeName(fi.fileName());
    // A final name that is empty, "." or ".." cannot be a new folder, so such a path fails before
    // anything is created.
    if (name.isEmpty() || name == "." || name == ".." || !QDir().mkpath(parent)) {
        note(QStringLiteral("Felület: a könyvtár nem hozható létre: %1").arg(root));
        return MakeDir::Failed;
    }
    // O_NOFOLLOW applies only to the last component: opening fails when the parent is itself a
    // symbolic link, while links higher up the path are followed.
    const Fd p(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (p.fd < 0) {
        note(QStringLiteral("Felület: a könyvtár nem használható (szimbolikus hivatkozás vagy nem "
                            "könyvtár): %1").arg(parent));
        return MakeDir::Failed;
    }
    // Mode 0700 keeps the new folder private. EEXIST becomes Exists without a log line, so
    // loadArchive can quietly try another name.
    if (::mkdirat(p.fd, name.constData(), 0700) != 0) {
        if (errno == EEXIST)
            return MakeDir::Exists;
        note(QStringLiteral("Felület: a könyvtár nem hozható létre: %1 (%2)").arg(root, systemErrorText(errno)));
        return MakeDir::Failed;
    }
    // Reopened relative to the parent's descriptor without following links, giving a descriptor
    // for the folder just made at that name.
    Fd d(::openat(p.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (d.fd < 0) {
        note(QStringLiteral("Felület: a könyvtár nem nyitható meg: %1").arg(root));
        return MakeDir::Failed;
    }
    *out = std::move(d);
    return MakeDir::Made;
}

// Writes the entries below an opened, freshly made folder.  Every folder
// level is opened without following links and every file is created new.
void writeBelow(int rootFd, const QString &root, const QList<Skins::Entry> &entries, QStringList *log)
{
    auto note = [log](const QString &s) {
        if (log)
            *log << s;
    };
    for (const Skins::Entry &e : entries) {
        // Empty components (from doubled or trailing slashes) and "." components are dropped, and
        // the last remaining part is the file name. Example: "img//./a.png" gives folder "img" and
        // file "a.png".
        QStringList parts = e.name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        parts.removeAll(QStringLiteral("."));
        if (parts.isEmpty())
            continue;
        const QString fileName = parts.takeLast();
        // A duplicate of the root descriptor. Moving each deeper folder into dir closes only
        // copies, so rootFd stays open for the next entry.
        Fd dir(::fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
        bool ok = dir.fd >= 0;
        for (const QString &part : std::as_const(parts)) {
            if (!ok)
                break;
            const QByteArray n = QFile::encodeName(part);
            // An existing folder is reused, then opened without following links, so a link
            // standing at a folder name stops this entry.
            if (::mkdirat(dir.fd, n.constData(), 0755) != 0 && errno != EEXIST) {
                ok = false;
                break;
            }
            Fd next(::openat(dir.fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            ok = next.fd >= 0;
            dir = std::move(next);
        }
        if (!ok) {
            note(QStringLiteral("Felület: a könyvtár nem hozható létre: %1/%2").arg(root, e.name));
            continue;
        }
        // O_EXCL makes every file new. A second entry with the same name, or anything already at
        // that path, fails and is logged instead of overwritten.
        const Fd out(::openat(dir.fd, QFile::encodeName(fileName).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (out.fd < 0) {
            note(QStringLiteral("Felület: az állomány nem írható: %1/%2 (%3)")
                     .arg(root, e.name, systemErrorText(errno)));
            continue;
        }
        const char *p = e.data.constData();
        qsizetype left = e.data.size();
        // write may accept fewer bytes than asked, so the loop resumes where it stopped and
        // retries after EINTR. It stops on an error or a zero return, and logs any bytes left
        // unwritten.
        while (left > 0) {
            const ssize_t n = ::write(out.fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            p += n;
            left -= n;
        }
        if (left > 0)
            note(QStringLiteral("Felület: az állomány nem írható: %1/%2").arg(root, e.name));
    }
}

struct ZipCloser
{
    // zip_discard closes the archive without writing any change back.
    void operator()(zip_t *za) const { zip_discard(za); }
};

} // namespace

std::optional<QList<Skins::Entry>> Skins::readArchive(const QByteArray &zipBytes, const QString &shownName,
                                                      QStringList *log)
{
    auto note = [log](const QString &s) {
        if (log)
            *log << s;
    };
    zip_error_t ze;
    zip_error_init(&ze);
    // With freep 0, the source reads straight from zipBytes without taking ownership, so zipBytes
    // must outlive the archive.
    zip_source_t *src = zip_source_buffer_create(zipBytes.constData(), zip_uint64_t(zipBytes.size()), 0, &ze);
    if (!src) {
        zip_error_fini(&ze);
        note(QStringLiteral("Felület: az archívum nem nyitható meg: %1").arg(shownName));
        return std::nullopt;
    }
    // On success the archive owns the source and frees it on close. On failure the source still
    // belongs to this call and is freed below.
    std::unique_ptr<zip_t, ZipCloser> za(zip_open_from_source(src, ZIP_RDONLY, &ze));
    zip_error_fini(&ze);
    if (!za) {
        zip_source_free(src);
        note(QStringLiteral("Felület: az archívum nem nyitható meg: %1").arg(shownName));
        return std::nullopt;
    }

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    // A negative count signals an error; a count above kMaxEntries rejects the whole archive.
    if (count < 0 || count > kMaxEntries) {
        note(QStringLiteral("Felület: hibás archívum: %1").arg(shownName));
        return std::nullopt;
    }
    QList<Entry> entries;
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !st.name) {
            note(QStringLiteral("Felület: olvashatatlan bejegyzés (%1): %2").arg(i).arg(shownName));
            continue;
        }
        // Names are read as UTF-8 and checked by entryProblem; a bad name skips only that entry.
        const QString name = QString::fromUtf8(st.name);
        const QString problem = entryProblem(name);
        if (!problem.isEmpty()) {
            note(QStringLiteral("Felület: kihagyott bejegyzés (%1): %2").arg(problem, name));
            continue;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        // For entries made on Unix, the upper 16 bits of the external attributes hold the file
        // mode. A symbolic link is skipped instead of being written as a file.
        if (zip_file_get_external_attributes(za.get(), index, 0, &opsys, &attr) == 0
            && opsys == ZIP_OPSYS_UNIX && S_ISLNK((attr >> 16) & 0xFFFFu)) {
            note(QStringLiteral("Felület: kihagyott bejegyzés (szimbolikus hivatkozás): %1").arg(name));
            continue;
        }
        if (name.endsWith(QLatin1Char('/')))
            continue; // folders are made for the files in them
        // Comparing against the room that is left avoids overflow in total plus size. Example:
        // with 60 MiB read so far, a 5 MiB entry exceeds the remaining 4 MiB and the whole archive
        // is rejected. An entry of unknown size is rejected the same way.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxTotalBytes - total) {
            note(QStringLiteral("Felület: az archívum túl nagy: %1").arg(shownName));
            return std::nullopt;
        }
        total += st.size;
        zip_file_t *zf = zip_fopen_index(za.get(), index, 0);
        if (!zf) {
            note(QStringLiteral("Felület: a bejegyzés nem olvasható: %1").arg(name));
            continue;
        }
        // The buffer is sized from the stat, and a short read drops the entry. An empty entry
        // reads nothing and is kept as an empty file.
        QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        const zip_int64_t got = st.size ? zip_fread(zf, data.data(), st.size) : 0;
        zip_fclose(zf);
        if (got != static_cast<zip_int64_t>(st.size)) {
            note(QStringLiteral("Felület: a bejegyzés nem olvasható: %1").arg(name));
            continue;
        }
        entries.append(Entry{name, data});
    }
    return entries;
}

bool Skins::writeEntries(const QList<Entry> &entries, const QString &destDir, QStringList *log)
{
    Fd root;
    // Writes only into a folder this call has just created. An existing destination is refused, so
    // nothing already in it is touched.
    switch (makeDestination(destDir, &root, log)) {
    case MakeDir::Made:
        break;
    case MakeDir::Exists:
        if (log)
            *log << QStringLiteral("Felület: a célkönyvtár már létezik, nem írok bele: %1").arg(destDir);
        return false;
    case MakeDir::Failed:
        return false;
    }
    writeBelow(root.fd, QDir::cleanPath(QDir(destDir).absolutePath()), entries, log);
    // True once the folder has been made, even when writeBelow logged entries it could not write.
    return true;
}

bool Skins::extract(const QString &zipPath, const QString &destDir, QStringList *log)
{
    QString reason;
    const std::optional<QByteArray> bytes = readOwnFile(zipPath, FileLimit::Archive, &reason);
    if (!bytes) {
        if (log)
            *log << QStringLiteral("Felület: %1").arg(reason);
        return false;
    }
    const std::optional<QList<Entry>> entries = readArchive(*bytes, zipPath, log);
    if (!entries)
        return false;
    return writeEntries(*entries, destDir, log);
}

QString Skins::rewriteUrls(const QString &qss, const QString &baseDir, const QString &rootDir,
                           QStringList *log)
{
    // Matches url() with a double-quoted, single-quoted or bare argument. The first non-null of
    // captures 1 to 3 is taken as the reference.
    static const QRegularExpression re(
        QStringLiteral("url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)\"'\\s]*))\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString root = QDir::cleanPath(rootDir);
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(qss);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString u = m.captured(1);
        if (u.isNull())
            u = m.captured(2);
        if (u.isNull())
            u = m.captured(3);
        u = u.trimmed();
        out += qss.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        // Empty references, resource paths starting with ":", absolute paths and anything
        // containing ":/" (a scheme) are copied through unchanged.
        if (u.isEmpty() || u.startsWith(QLatin1Char(':')) || u.startsWith(QLatin1Char('/'))
            || u.contains(QStringLiteral(":/"))) {
            out += m.captured(0);
            continue;
        }
        // Resolves against the sheet's own folder. Example: with baseDir "/c/s/img" and root
        // "/c/s", "../a.png" becomes "/c/s/a.png" and is kept, while "../../x.png" becomes
        // "/c/x.png", lies outside and is replaced by url("").
        const QString resolved = QDir::cleanPath(baseDir + QLatin1Char('/') + u);
        if (!isInside(resolved, root)) {
            if (log)
                *log << QStringLiteral("Felület: a stíluslap a felületen kívülre hivatkozik: %1").arg(u);
            out += QStringLiteral("url(\"\")");
            continue;
        }
        QString quoted = resolved;
        // Double quotes are escaped because the result is always written inside double quotes.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QStringLiteral("url(\"%1\")").arg(quoted);
    }
    // Copies the text after the last match, so a sheet without url() comes back unchanged.
    out += qss.mid(last);
    return out;
}

QString Skins::loadArchive(const QString &zipPath, const QString &cacheDir, QStringList *log)
{
    QString reason;
    const std::optional<QByteArray> bytes = readOwnFile(zipPath, FileLimit::Archive, &reason);
    if (!bytes) {
        if (log)
            *log << QStringLiteral("Felület: %1").arg(reason);
        return QString();
    }
    const std::optional<QList<Entry>> entries = readArchive(*bytes, zipPath, log);
    if (!entries)
        return QString();

    // A new folder every time: an existing one (an earlier load, or anything
    // placed there) is neither cleared nor reused.
    const QString base = QDir::cleanPath(QDir(cacheDir).absolutePath() + QLatin1Char('/')
                                         + QFileInfo(zipPath).completeBaseName());
    QString dest;
    Fd root;
    // Tries base, then base.1 up to base.99, and takes the first name that does not exist yet. Any
    // other failure ends the load with an empty result.
    for (int n = 0; n < 100 && dest.isEmpty(); ++n) {
        const QString candidate = n ? base + QLatin1Char('.') + QString::number(n) : base;
        switch (makeDestination(candidate, &root, log)) {
        case MakeDir::Made:
            dest = candidate;
            break;
        case MakeDir::Exists:
            // In this switch, continue moves on to the next name. break only leaves the switch,
            // and the loop then stops because dest is set.
            continue;
        case MakeDir::Failed:
            return QString();
        }
    }
    if (dest.isEmpty()) {
        if (log)
            *log << QStringLiteral("Felület: nincs szabad könyvtárnév: %1").arg(base);
        return QString();
    }
    writeBelow(root.fd, dest, *entries, log);

    // The style sheets come from the archive in memory, in name order.
    QList<const Entry *> sheets;
    // Entries ending in .qss in any letter case count as sheets. The stable sort orders them by
    // QString comparison of their full names; for example, "a.qss" comes before "b/c.qss".
    for (const Entry &e : *entries) {
        if (e.name.endsWith(QLatin1String(".qss"), Qt::CaseInsensitive))
            sheets << &e;
    }
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const Entry *a, const Entry *b) { return a->name < b->name; });
    QString css;
    for (const Entry *e : std::as_const(sheets)) {
        const QString path = QDir::cleanPath(dest + QLatin1Char('/') + e->name);
        if (!css.isEmpty())
            css += QLatin1Char('\n');
        // Relative url() references in each sheet resolve against that sheet's folder inside dest
        // and must stay within dest.
        css += rewriteUrls(QString::fromUtf8(e->data), QFileInfo(path).path(), dest, log);
    }
    return css;
}

QString Skins::loadStyleSheet(const QString &programDir, const QString &cacheDir, QStringList *log)
{
    const QDir dir(programDir);
    QString css;
    // Fixed order: sheets from App_Skins.zip follow those from Wisp_WISPBLUE.zip. A missing
    // archive or an empty result skips only that archive.
    for (const char *name : {"Skins/Wisp_WISPBLUE.zip", "Skins/App_Skins.zip"}) {
        const QString zip = dir.filePath(QLatin1String(name));
        if (!QFileInfo(zip).isFile()) {
            if (log)
                *log << QStringLiteral("Felület: az archívum nem található: %1").arg(zip);
            continue;
        }
        const QString part = loadArchive(zip, cacheDir, log);
        if (part.isEmpty())
            continue;
        if (!css.isEmpty())
            css += QLatin1Char('\n');
        css += part;
    }
    return css;
}

QString Skins::cacheDir()
{
    // Made once per run; QTemporaryDir creates it new (mode 0700) and
    // removes it with everything in it when the program ends.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto d = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/htmlkalamo-skins-XXXXXX"));
        return d;
    }();
    // Empty when the temporary folder could not be created.
    return dir->isValid() ? dir->path() : QString();
}

} // namespace kalamo
