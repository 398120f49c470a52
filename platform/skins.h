#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

// The program's look: Qt style sheets with their images, shipped in the
// archives Skins/Wisp_WISPBLUE.zip (the general look) and
// Skins/App_Skins.zip (the program's own additions, required).
class Skins
{
public:
    // The start-up check: the Skins folder and Skins/App_Skins.zip exist.
    static bool present(const QString &programDir);

    // The error text shown when the check fails (the program then ends).
    static QString missingMessage(bool hungarian, const QString &homePage, const QString &programDir);

    // Extracts every entry of a ZIP archive below destDir (emptied first).
    // Entries with an absolute path, a ".." component, a backslash or a
    // symbolic link are skipped and logged.  False when the archive cannot
    // be read at all.
    static bool extract(const QString &zipPath, const QString &destDir, QStringList *log);

    // Turns each relative url(...) of a style sheet into the absolute path of
    // the file relative to baseDir; a url leading out of rootDir is emptied.
    static QString rewriteUrls(const QString &qss, const QString &baseDir, const QString &rootDir,
                               QStringList *log = nullptr);

    // Extracts one archive into cacheDir/<archive base name> and returns its
    // style sheets (*.qss, by name) joined, with urls rewritten.
    static QString loadArchive(const QString &zipPath, const QString &cacheDir, QStringList *log);

    // The program's style sheet: Wisp_WISPBLUE first, App_Skins second.
    static QString loadStyleSheet(const QString &programDir, const QString &cacheDir,
                                  QStringList *log);

    // Where the archives are unpacked: <program dir>/Skins/.cache, or the
    // user's cache folder when the program folder is not writable.
    static QString defaultCacheDir(const QString &programDir);
};

} // namespace kalamo
