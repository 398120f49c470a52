#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

// The temporary files the program makes beside the user's pages (the preview
// of an unsaved text for the test view and the runs), listed in a file under
// Data/ for as long as they exist.  A run that ended without removing them
// (a crash, a kill) leaves them in the list, and the next start removes them.
// Only what the program itself made is ever removed: a listed path must still
// have the shape of a name the program makes (`<name>_XXXXXX.<ext>`) and be a
// plain file (not a link, not a folder); anything else is only forgotten.
// The list is rewritten atomically at every change.
class OwnTempFiles
{
public:
    explicit OwnTempFiles(const QString &listFile);

    QString listFile() const { return m_listFile; }
    // The listed files, oldest first.
    QStringList files() const { return m_files; }
    // A new temporary file of the program: listed.
    void add(const QString &path);
    // The program removed it (or is about to): no longer listed.
    void forget(const QString &path);
    // Start-up: removes the files a former run left and empties the list.
    // Returns the paths removed.
    QStringList removeLeftovers();

    // Whether `path` has the shape of a temporary file the program makes.
    static bool ownShape(const QString &path);

private:
    void write() const;

    QString m_listFile;
    QStringList m_files;
};

} // namespace kalamo
