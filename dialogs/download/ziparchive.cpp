/*
 * Opens a component archive with libzip and checks every entry before anything touches the disk.
 * readEntries vets names, entry types, encryption and the summed declared size, and both
 * listArchive and extractArchive rely on it. extractArchive then resolves the base folder and
 * confirms that every target stays inside it; only after all targets pass does it create folders
 * and write files one by one through AtomicFile. writeEntry compares the bytes read with the
 * declared size and cancels the file when they differ. Any failure returns at once with a message,
 * files already written stay in place, and the result names what was written and which names end
 * in "_".
 */
#include "varnel/safefile.h"
#include "dialogs/download/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include <sys/stat.h>
#include <zip.h>

namespace kalamo {

namespace {

// Bytes unpacked from one archive at most: a component is never this large,
// a crafted archive could claim to be.
constexpr zip_uint64_t kMaxUnpacked = zip_uint64_t(2) * 1024 * 1024 * 1024;

struct ZipCloser
{
    // zip_discard closes the archive without writing anything back, which suits an archive opened
    // read-only.
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Per-entry facts from readEntries. index feeds zip_fopen_index. folder is set by a trailing "/"
// or by a Unix directory mode. size is the declared unpacked size, 0 when libzip reports none.
struct Entry
{
    zip_uint64_t index;
    QString name;
    bool folder;
    bool executable;
    zip_uint64_t size;
};

ZipPtr openZip(const QString &path, QString *error)
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip run extra consistency checks while opening. On failure the libzip
    // code is turned into text, and a null pointer comes back with error set.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        *error = QStringLiteral("az archívum nem nyitható meg (%1)").arg(QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
    }
    return ZipPtr(z);
}

QString badName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("üres bejegyzésnév");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("abszolút útvonal: %1").arg(name);
    for (const QChar c : name) {
        if (c == QLatin1Char('\\'))
            return QStringLiteral("fordított perjel a névben: %1").arg(name);
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('"'))
            return QStringLiteral("nem megengedett karakter a névben: %1").arg(name);
    }
    QString body = name;
    // One trailing "/" is allowed for folders. After that, "a//b" fails as an empty part and "./x"
    // as a "." part.
    if (body.endsWith(QLatin1Char('/')))
        body.chop(1);
    for (const QString &part : body.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            return QStringLiteral("\"..\" az útvonalban: %1").arg(name);
        if (part.isEmpty() || part == QLatin1String("."))
            return QStringLiteral("érvénytelen útvonal: %1").arg(name);
    }
    return QString();
}

bool inside(const QString &path, const QString &base)
{
    // Comparing against base + "/" keeps "/opt/prog2" from counting as inside "/opt/prog".
    return path == base || path.startsWith(base + QLatin1Char('/'));
}

// The deepest existing folder on the way to `target`, resolved, lies inside
// the base folder (a link in the program folder cannot lead the files out).
bool staysInside(const QString &target, const QString &baseCanon)
{
    QString dir = QFileInfo(target).path();
    // Example: for base/new/sub/f where "new" does not exist yet, the walk stops at base, whose
    // resolved path is inside.
    while (!QFileInfo::exists(dir)) {
        const QString up = QFileInfo(dir).path();
        // The root was reached without finding an existing folder.
        if (up == dir)
            return false;
        dir = up;
    }
    // canonicalFilePath follows links, so a linked folder counts by where it really lies.
    const QString canon = QFileInfo(dir).canonicalFilePath();
    return !canon.isEmpty() && inside(canon, baseCanon);
}

QString readEntries(zip_t *z, QList<Entry> *out)
{
    const zip_int64_t count = zip_get_num_entries(z, 0);
    if (count < 0)
        return QStringLiteral("az archívum tartalma nem olvasható");
    zip_uint64_t total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return QStringLiteral("az archívum tartalma nem olvasható");
        Entry e;
        e.index = i;
        e.name = QString::fromUtf8(st.name);
        e.folder = e.name.endsWith(QLatin1Char('/'));
        // A size of 0 when none is declared makes writeEntry fail any such entry that has data,
        // since more bytes arrive than declared.
        e.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.executable = false;
        const QString why = badName(e.name);
        // The first bad entry ends the listing; entries appended before it are left in out.
        if (!why.isEmpty())
            return why;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return QStringLiteral("titkosított bejegyzés: %1").arg(e.name);
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(z, i, 0, &opsys, &attributes) != 0)
            return QStringLiteral("az archívum tartalma nem olvasható");
        if (opsys == ZIP_OPSYS_UNIX) {
            // For Unix-made entries, the high 16 bits of the external attributes hold st_mode.
            // Type 0 means no type was recorded and is accepted. Entries from other systems get no
            // type or execute check.
            const zip_uint32_t mode = attributes >> 16;
            const zip_uint32_t type = mode & S_IFMT;
            if (type == S_IFLNK)
                return QStringLiteral("szimbolikus hivatkozás: %1").arg(e.name);
            if (type != 0 && type != S_IFREG && type != S_IFDIR)
                return QStringLiteral("különleges állomány: %1").arg(e.name);
            if (type == S_IFDIR && !e.folder)
                e.folder = true;
            e.executable = (mode & S_IXUSR) != 0;
        }
        // The limit applies to declared sizes; writeEntry refuses any entry that yields more than
        // its declared size, so the limit also bounds what is written.
        total += e.size;
        if (total > kMaxUnpacked)
            return QStringLiteral("az archívum kicsomagolva túl nagy");
        out->append(e);
    }
    return QString();
}

QString writeEntry(zip_t *z, const Entry &e, const QString &target)
{
    zip_file_t *zf = zip_fopen_index(z, e.index, 0);
    if (!zf)
        return QStringLiteral("a bejegyzés nem olvasható: %1").arg(e.name);
    AtomicFile out(target);
    if (!out.open()) {
        zip_fclose(zf);
        return QStringLiteral("%1: %2").arg(target, out.errorString());
    }
    // A 64 KiB stack buffer moves the data in chunks.
    char buffer[64 * 1024];
    zip_uint64_t got = 0;
    QString error;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer, sizeof buffer);
        if (n < 0) {
            error = QStringLiteral("a bejegyzés sérült: %1").arg(e.name);
            break;
        }
        if (n == 0)
            break;
        got += zip_uint64_t(n);
        // Stopping as soon as more than the declared size arrives keeps a false header from
        // writing past it.
        if (got > e.size) {
            error = QStringLiteral("a bejegyzés sérült: %1").arg(e.name);
            break;
        }
        if (!out.write(buffer, n)) {
            error = QStringLiteral("%1: %2").arg(target, out.errorString());
            break;
        }
    }
    zip_fclose(zf);
    // Fewer bytes than declared are refused too.
    if (error.isEmpty() && got != e.size)
        error = QStringLiteral("a bejegyzés sérült: %1").arg(e.name);
    if (!error.isEmpty()) {
        // The cancelled file is never committed under the target name.
        out.cancel();
        return error;
    }
    if (!out.commit())
        return QStringLiteral("%1: %2").arg(target, out.errorString());
    if (e.executable) {
        // Execute bits for owner, group and others are added to whatever permissions the committed
        // file has.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                          | QFileDevice::ExeOther);
    }
    return QString();
}

} // namespace

QString listArchive(const QString &zipPath, QStringList *names)
{
    // names is cleared first, so it stays empty on every error path.
    names->clear();
    QString error;
    ZipPtr z = openZip(zipPath, &error);
    if (!z)
        return error;
    QList<Entry> entries;
    error = readEntries(z.get(), &entries);
    if (!error.isEmpty())
        return error;
    for (const Entry &e : std::as_const(entries))
        names->append(e.name);
    return QString();
}

ExtractResult extractArchive(const QString &zipPath, const QString &baseDir)
{
    ExtractResult r;
    ZipPtr z = openZip(zipPath, &r.error);
    if (!z)
        return r;
    QList<Entry> entries;
    r.error = readEntries(z.get(), &entries);
    if (!r.error.isEmpty())
        return r;
    // absolutePath resolves a relative baseDir against the current folder; canonicalFilePath
    // resolves links and is empty when the folder does not exist.
    const QString baseClean = QDir::cleanPath(QDir(baseDir).absolutePath());
    const QString baseCanon = QFileInfo(baseClean).canonicalFilePath();
    if (baseCanon.isEmpty()) {
        r.error = QStringLiteral("a célkönyvtár nem érhető el: %1").arg(baseClean);
        return r;
    }
    // Every target first: nothing is written when one of them is wrong.
    for (const Entry &e : std::as_const(entries)) {
        const QString target = baseCanon + QLatin1Char('/') + e.name;
        // For a folder, the extra component makes the folder itself, not its parent, the first
        // path staysInside tests.
        if (!staysInside(e.folder ? target + QStringLiteral("/x") : target, baseCanon)) {
            r.error = QStringLiteral("a bejegyzés a célkönyvtáron kívülre vezet: %1").arg(e.name);
            return r;
        }
        const QFileInfo fi(target);
        // isSymLink looks at the link itself, so an existing link at a file's target is refused
        // rather than written through.
        if (!e.folder && (fi.isSymLink() || fi.isDir())) {
            r.error = QStringLiteral("a cél nem közönséges állomány: %1").arg(target);
            return r;
        }
    }
    for (const Entry &e : std::as_const(entries)) {
        QString target = baseCanon + QLatin1Char('/') + e.name;
        if (e.folder) {
            // The trailing "/" of a folder name is chopped before mkpath.
            if (target.endsWith(QLatin1Char('/')))
                target.chop(1);
            if (!QDir().mkpath(target)) {
                r.error = QStringLiteral("a könyvtár nem hozható létre: %1").arg(target);
                return r;
            }
            continue;
        }
        // Parent folders are created even for files whose folders have no entries of their own.
        if (!QDir().mkpath(QFileInfo(target).path())) {
            r.error = QStringLiteral("a könyvtár nem hozható létre: %1").arg(QFileInfo(target).path());
            return r;
        }
        // The folder made just now is checked again before the file goes in.
        if (!staysInside(target, baseCanon)) {
            r.error = QStringLiteral("a bejegyzés a célkönyvtáron kívülre vezet: %1").arg(e.name);
            return r;
        }
        const QString error = writeEntry(z.get(), e, target);
        if (!error.isEmpty()) {
            r.error = error;
            return r;
        }
        r.written << e.name;
        // Names ending in "_" are collected for replaceLaterLines to handle at the next start.
        if (e.name.endsWith(QLatin1Char('_')))
            r.replaceLater << e.name;
    }
    r.ok = true;
    return r;
}

} // namespace kalamo
