#pragma once
#include <QString>

namespace kalamo {

// The uninstall script: delete.sh in the program directory, for the user to
// run with "sh delete.sh" after the program has ended.  It deletes the
// executable and the program's own data files, removes the Data, Projects,
// JavaScript and Patterns folders only when they are empty, and finally
// itself.  The user's files in Projects, JavaScript and Patterns stay.
class UninstallScript
{
public:
    // Quotes one word for sh: single quotes, an embedded quote as '\''.
    static QString shellQuote(const QString &word);

    // The script text for the given program directory and executable.
    static QString text(const QString &programDir, const QString &executable);

    // Writes programDir/delete.sh atomically (mode 0755).  False on failure;
    // an older delete.sh then stays as it was.
    static bool write(const QString &programDir, const QString &executable);

    // The question and the closing texts of the uninstall, in the language
    // of the early messages.
    static QString question(bool hungarian);
    static QString doneMessage(bool hungarian, const QString &programDir);
    static QString failedMessage(bool hungarian);
};

} // namespace kalamo
