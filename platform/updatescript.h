#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

// Applies a pending program update left by the download centre in
// Data/update.bat.  The script is never handed to a shell: a small
// interpreter understands exactly the line forms the centre writes
//   @Echo OFF / @Echo ON / Echo ... / REM ... / blank lines
//   :label
//   del "<path>" /q
//   ren "<path>" "<new file name>"
//   if Exist "<path>" goto <label>
//   "<program dir>/Data/restart.bat"   (the restart hand-over; a no-op here,
//                                        the program simply goes on starting)
// Every path must lie inside the program directory (absolute or relative to
// it; "\" counts as a folder separator); anything else is refused and logged.
class UpdateScript
{
public:
    struct Result
    {
        bool found = false;        // Data/update.bat existed
        bool removed = false;      // and is gone afterwards
        bool stoppedEarly = false; // the script was not run to its end (or not at all)
        QString setAside;          // where the unfinished script was put (update.bat.failed)
        int applied = 0;           // lines that did something (del, ren)
        int refused = 0;           // lines refused or failed
        QStringList log;           // lines for the event log (at most kMaxLogLines + 1)
        QString notice;            // for the user when the update did not finish, else empty
    };

    // Upper bound of jumps taken by one "if Exist ... goto" line: the
    // original batch spins until a locked file can be deleted; here a file
    // that cannot be deleted stays so, the loop gives up instead.
    static constexpr int kMaxJumpsPerLine = 20;
    // Upper bound of commands executed in one run (blank lines, labels and
    // remarks are not commands).
    static constexpr int kMaxSteps = 100000;
    // Upper bound of refused lines logged one by one; the rest are counted.
    static constexpr int kMaxLogLines = 100;

    // Runs the lines against programDir.  Labels are indexed once, so a run
    // takes time in proportion to the lines plus the commands executed.
    static Result run(const QStringList &lines, const QString &programDir);

    // Start-up entry: when programDir/Data/update.bat exists, run it.  The
    // script must be a regular file (a symbolic link is refused unread) of
    // at most 4 MB of UTF-8 text.  It is renamed to update.bat.failed before
    // it runs, so a start that is interrupted leaves no script behind for
    // the next one; after a run to the end that copy is deleted, otherwise
    // it stays and result.setAside names it.  result.found is false when
    // there was nothing to do.
    static Result applyPending(const QString &programDir);
};

} // namespace kalamo
