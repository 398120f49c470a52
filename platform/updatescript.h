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
        bool found = false;   // Data/update.bat existed
        bool removed = false; // and is gone afterwards
        int applied = 0;      // lines that did something (del, ren)
        int refused = 0;      // lines refused or failed
        QStringList log;      // lines for the event log
    };

    // Upper bound of jumps taken by one "if Exist ... goto" line: the
    // original batch spins until a locked file can be deleted; here a file
    // that cannot be deleted stays so, the loop gives up instead.
    static constexpr int kMaxJumpsPerLine = 20;
    // Upper bound of lines executed in one run.
    static constexpr int kMaxSteps = 100000;

    // Runs the lines against programDir.
    static Result run(const QStringList &lines, const QString &programDir);

    // Start-up entry: when programDir/Data/update.bat exists, run it and
    // delete it.  result.found is false when there was nothing to do.
    static Result applyPending(const QString &programDir);
};

} // namespace kalamo
