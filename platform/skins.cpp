#include "platform/skins.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <zip.h>

#include <sys/stat.h>

namespace kalamo {

namespace {
constexpr zip_uint64_t kMaxTotalBytes = 64ull * 1024 * 1024;
constexpr zip_int64_t kMaxEntries = 10000;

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
    return path.startsWith(root + QLatin1Char('/'));
}
} // namespace

bool Skins::present(const QString &programDir)
{
    const QDir dir(programDir);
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

bool Skins::extract(const QString &zipPath, const QString &destDir, QStringList *log)
{
    auto note = [log](const QString &s) {
        if (log)
            *log << s;
    };
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &err);
    if (!za) {
        note(QStringLiteral("Felület: az archívum nem nyitható meg: %1").arg(zipPath));
        return false;
    }
    const QString root = QDir::cleanPath(QDir(destDir).absolutePath());
    // Start from an empty folder; a link in its place is removed, never followed.
    if (QFileInfo(root).isSymLink())
        QFile::remove(root);
    else
        QDir(root).removeRecursively();
    if (!QDir().mkpath(root)) {
        zip_close(za);
        note(QStringLiteral("Felület: a könyvtár nem hozható létre: %1").arg(root));
        return false;
    }

    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || count > kMaxEntries) {
        zip_close(za);
        note(QStringLiteral("Felület: hibás archívum: %1").arg(zipPath));
        return false;
    }
    zip_uint64_t total = 0;
    bool ok = true;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            note(QStringLiteral("Felület: olvashatatlan bejegyzés (%1): %2").arg(i).arg(zipPath));
            continue;
        }
        const QString name = QString::fromUtf8(st.name);
        const QString problem = entryProblem(name);
        if (!problem.isEmpty()) {
            note(QStringLiteral("Felület: kihagyott bejegyzés (%1): %2").arg(problem, name));
            continue;
        }
        zip_uint8_t opsys = 0;
        zip_uint32_t attr = 0;
        if (zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &opsys, &attr) == 0
            && opsys == ZIP_OPSYS_UNIX && S_ISLNK((attr >> 16) & 0xFFFFu)) {
            note(QStringLiteral("Felület: kihagyott bejegyzés (szimbolikus hivatkozás): %1").arg(name));
            continue;
        }
        const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
        if (!isInside(target, root)) {
            note(QStringLiteral("Felület: kihagyott bejegyzés (érvénytelen név): %1").arg(name));
            continue;
        }
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(target);
            continue;
        }
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxTotalBytes - total) {
            note(QStringLiteral("Felület: az archívum túl nagy: %1").arg(zipPath));
            ok = false;
            break;
        }
        total += st.size;
        if (!QDir().mkpath(QFileInfo(target).path())) {
            note(QStringLiteral("Felület: a könyvtár nem hozható létre: %1").arg(target));
            continue;
        }
        zip_file_t *zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (!zf) {
            note(QStringLiteral("Felület: a bejegyzés nem olvasható: %1").arg(name));
            continue;
        }
        QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        const zip_int64_t got = st.size ? zip_fread(zf, data.data(), st.size) : 0;
        zip_fclose(zf);
        if (got != static_cast<zip_int64_t>(st.size)) {
            note(QStringLiteral("Felület: a bejegyzés nem olvasható: %1").arg(name));
            continue;
        }
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
            note(QStringLiteral("Felület: az állomány nem írható: %1").arg(target));
            continue;
        }
    }
    zip_close(za);
    return ok;
}

QString Skins::rewriteUrls(const QString &qss, const QString &baseDir, const QString &rootDir,
                           QStringList *log)
{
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
        if (u.isEmpty() || u.startsWith(QLatin1Char(':')) || u.startsWith(QLatin1Char('/'))
            || u.contains(QStringLiteral(":/"))) {
            out += m.captured(0);
            continue;
        }
        const QString resolved = QDir::cleanPath(baseDir + QLatin1Char('/') + u);
        if (!isInside(resolved, root)) {
            if (log)
                *log << QStringLiteral("Felület: a stíluslap a felületen kívülre hivatkozik: %1").arg(u);
            out += QStringLiteral("url(\"\")");
            continue;
        }
        QString quoted = resolved;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        out += QStringLiteral("url(\"%1\")").arg(quoted);
    }
    out += qss.mid(last);
    return out;
}

QString Skins::loadArchive(const QString &zipPath, const QString &cacheDir, QStringList *log)
{
    const QString dest = QDir::cleanPath(QDir(cacheDir).absolutePath() + QLatin1Char('/')
                                         + QFileInfo(zipPath).completeBaseName());
    if (!extract(zipPath, dest, log))
        return QString();
    QStringList sheets;
    QDirIterator it(dest, {QStringLiteral("*.qss")}, QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        sheets << it.next();
    sheets.sort();
    QString css;
    for (const QString &path : sheets) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            if (log)
                *log << QStringLiteral("Felület: a stíluslap nem olvasható: %1").arg(path);
            continue;
        }
        const QString text = QString::fromUtf8(f.readAll());
        if (!css.isEmpty())
            css += QLatin1Char('\n');
        css += rewriteUrls(text, QFileInfo(path).path(), dest, log);
    }
    return css;
}

QString Skins::loadStyleSheet(const QString &programDir, const QString &cacheDir, QStringList *log)
{
    const QDir dir(programDir);
    QString css;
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

QString Skins::defaultCacheDir(const QString &programDir)
{
    // Beside the archives; a program folder the user cannot write to (a
    // system-wide install) unpacks into the user's cache instead.
    const QString skins = QDir(programDir).filePath(QStringLiteral("Skins"));
    const QFileInfo cache(skins + QStringLiteral("/.cache"));
    if (cache.exists() ? cache.isWritable() : QFileInfo(skins).isWritable())
        return cache.filePath();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/skins");
}

} // namespace kalamo
