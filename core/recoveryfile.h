#pragma once
// The recovery file of one modified document: what the program keeps of a
// document's unsaved text while it is being edited, so that a crash or a kill
// loses nothing.  A short header of "key=value" lines (UTF-8, CR LF), an empty
// line, then the content: the document's own file bytes (its encoding, its
// byte-order mark, its line ends), or, when the text cannot be held in its
// encoding yet, the exact bytes the editor holds.
#include "core/doccodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kalamo {

struct RecoveryRecord
{
    // The document's file (absolute), empty for an untitled one.
    QString path;
    // The tab's name ("Névtelen 1" for an untitled document).
    QString name;
    // The caret as an editor position (byte offset into the editor's text).
    qint64 caret = 0;
    DocFormat format;
    int kind = 0;
    int highlighter = 0;
    // When the text was taken.
    QDateTime taken;
    // The content as the editor holds it (UTF-8, exact).
    QByteArray editorBytes;
};

// The file's bytes for a record.  The content goes in as the document's own
// bytes when they decode back to exactly the editor's bytes; otherwise as the
// editor's bytes (marked so).  May take a while for a large document: call it
// off the user interface thread.
QByteArray recoveryFileBytes(const RecoveryRecord &r);

// Writes the record's file atomically: the last complete file stays until the
// new one is whole on the disk.  The folder is made (the user's alone) when
// missing.  On failure *reason gets a short Hungarian sentence naming the
// cause (a full disk, a read-only file system, no permission, ...).
bool writeRecoveryFile(const QString &file, const RecoveryRecord &r, QString *reason = nullptr);

// Reads a recovery file's bytes; nothing when they are not one (another file,
// a cut-off content, an unknown version).
std::optional<RecoveryRecord> parseRecoveryFile(const QByteArray &bytes);

// The name of the folder (below the program directory) and the file ending.
inline constexpr char kRecoveryFolder[] = "Data/recovery";
inline constexpr char kRecoverySuffix[] = ".rec";

// The largest recovery file read back (the largest document and its header).
constexpr qint64 kMaxRecoveryFileBytes = (qint64(1) << 30) + 64 * 1024;

// A recovery file found at start-up, left by a copy of the program that is no
// longer running.
struct RecoveryFound
{
    QString file;
    RecoveryRecord record;
};

// The recovery files in `folder` left by copies that are no longer running,
// oldest first.  A file's name begins with the process id and start stamp of
// the copy that wrote it ("<pid>-<stamp>-<n>.rec"); a file of a copy still
// running (the same process id, start stamp and executable) is not listed.
// Files that cannot be read as recovery files go to `unreadable`.
QList<RecoveryFound> findLeftRecoveryFiles(const QString &folder, QStringList *unreadable = nullptr);

// The name prefix of this running copy: "<pid>-<stamp>-".
QString recoveryOwnPrefix();

} // namespace kalamo
