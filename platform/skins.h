#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kalamo {

// The program's look: Qt style sheets with their images, shipped in the
// archives Skins/Wisp_WISPBLUE.zip (the general look) and
// Skins/App_Skins.zip (the program's own additions, required).
//
// The archives are unpacked into a private folder made for the running
// program (see cacheDir()); nothing below the program directory is written,
// cleared or followed.
class Skins
{
public:
    // A file of an archive: its checked relative name ("/" separated) and contents.
    struct Entry
    {
        QString name;
        QByteArray data;
    };

    // The start-up check: the Skins folder and Skins/App_Skins.zip exist.
    static bool present(const QString &programDir);

    // The error text shown when the check fails (the program then ends).
    static QString missingMessage(bool hungarian, const QString &homePage, const QString &programDir);

    // Reads a ZIP archive held in memory.  Returns its files in archive
    // order; entries with an absolute path, a ".." component, a backslash or
    // a symbolic link are skipped and logged, folder entries are left out.
    // Nothing when the archive cannot be read at all or unpacks to more than
    // the size limit.  shownName names the archive in the log.
    static std::optional<QList<Entry>> readArchive(const QByteArray &zipBytes, const QString &shownName,
                                                   QStringList *log);

    // Writes the entries below destDir, which must not exist yet: it is
    // created (its parent folder too when missing, but a parent that is a
    // symbolic link is refused), and every folder and file below it is made
    // new: an entry already there is never followed, cleared or overwritten.
    // False when destDir exists or cannot be made.
    static bool writeEntries(const QList<Entry> &entries, const QString &destDir, QStringList *log);

    // Reads the archive file (a regular file, never blocking, see
    // readOwnFile) and writes its entries into destDir as writeEntries does.
    // False when the archive cannot be read or destDir cannot be made.
    static bool extract(const QString &zipPath, const QString &destDir, QStringList *log);

    // Turns each relative url(...) of a style sheet into the absolute path of
    // the file relative to baseDir; a url leading out of rootDir is emptied.
    static QString rewriteUrls(const QString &qss, const QString &baseDir, const QString &rootDir,
                               QStringList *log = nullptr);

    // Extracts one archive into a new folder cacheDir/<archive base name>
    // (a folder of that name already there is left alone and the new one gets
    // a number: "name.1", "name.2", ...) and returns its style sheets (*.qss,
    // by name) joined, with urls rewritten.
    static QString loadArchive(const QString &zipPath, const QString &cacheDir, QStringList *log);

    // The program's style sheet: Wisp_WISPBLUE first, App_Skins second.
    static QString loadStyleSheet(const QString &programDir, const QString &cacheDir,
                                  QStringList *log);

    // The running program's private folder for unpacked skins: made in the
    // temporary folder, readable by the user only, removed when the program
    // ends.  Empty when it cannot be made.
    static QString cacheDir();
};

} // namespace kalamo
