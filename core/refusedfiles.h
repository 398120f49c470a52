#pragma once
#include <QString>
#include <QStringList>

namespace kalamo {

// The program's own files that were refused when read (a FIFO, a folder, a
// link to nothing or to a device, a file too large where a data file should
// be): the program goes on with its defaults and tells the user which file it
// refused and why.  While the program starts the reasons are gathered and
// shown together in one box once the main window is up; afterwards each is
// shown when it happens.  Each reason is told once per run.
class RefusedFiles
{
public:
    // `reason` names the file and says why (readOwnFile's sentence).
    static void report(const QString &reason);
    // Start-up: gather the reports from now on (the program starts so).
    static void beginStartup();
    // Start-up is over: shows what was gathered in one box; later reports
    // are shown at once.
    static void endStartup();
    // The text of the start-up box for these reasons.
    static QString startupMessage(const QStringList &reasons);
    // Everything reported in this run (tests).
    static QStringList reported();
    // Forgets everything and gathers again, as at start (tests).
    static void reset();
};

} // namespace kalamo
