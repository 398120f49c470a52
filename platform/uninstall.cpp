/*
 * Produces the uninstall step: text assembles a sh script from three small emitters (delete a
 * file, make a file owner-writable, remove an empty folder), write stores it as delete.sh with
 * mode 0755, and the message functions give the texts shown around it. Every path in the script
 * passes through shellQuote, so blanks, quotes and other shell characters in the program directory
 * stay one literal word.
 */
#include "platform/uninstall.h"

#include <QDir>
#include <QFile>
#include "varnel/safefile.h"

#include <QFile>

namespace kalamo {

QString UninstallScript::shellQuote(const QString &word)
{
    QString q = word;
    // Example: it's becomes 'it'\''s': close the quote, an escaped quote, reopen.
    q.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

QString UninstallScript::text(const QString &programDir, const QString &executable)
{
    // Absolute and cleaned, with a trailing slash so relative names can be appended directly.
    QString dir = QDir::cleanPath(QDir(programDir).absolutePath());
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // A relative executable name is taken relative to programDir; an absolute one is kept as
    // given.
    const QString exe = QDir::cleanPath(QDir(programDir).absoluteFilePath(executable));

    QStringList out;
    auto del = [&out](const QString &p) {
        out << QStringLiteral("  rm -f -- %1").arg(shellQuote(p));
    };
    auto writable = [&out](const QString &p) {
        // The [ -e ] test makes chmod run only for a file that is there.
        out << QStringLiteral("  [ -e %1 ] && chmod u+w -- %1").arg(shellQuote(p));
    };
    auto rd = [&out](const QString &p) {
        // rmdir fails on a folder that still holds files; its error is silenced, so the folders
        // with the user's files simply stay.
        out << QStringLiteral("  rmdir -- %1 2>/dev/null").arg(shellQuote(p));
    };

    // The deletion lines follow indented inside this loop, so every round repeats all of them.
    out << QStringLiteral("#!/bin/sh")
        << QStringLiteral("# Removes HTML-Kalamo from this folder.  Files in Projects, JavaScript")
        << QStringLiteral("# and Patterns are kept; those folders go only when empty.")
        << QStringLiteral("tries=0")
        << QStringLiteral("while :; do");
    del(exe);
    for (const char *f : {"Data/codecomplate.txt", "Data/gotolist.txt", "Data/helplinks.txt",
                          "Data/helpprograms.txt"})
        del(dir + QLatin1String(f));
    for (const char *f : {"Data/htmlhelp.html", "Data/html-kalamo.html"}) {
        writable(dir + QLatin1String(f));
        del(dir + QLatin1String(f));
    }
    for (const char *f : {"Data/inserttext.txt", "Data/kalamo.cfg", "Data/config.ini"})
        del(dir + QLatin1String(f));
    writable(dir + QStringLiteral("Data/readme.html"));
    del(dir + QStringLiteral("Data/readme.html"));
    for (const char *f : {"Data/reopens.txt", "Data/searched.txt", "Data/testprograms.txt",
                          "uninstall.bat"})
        del(dir + QLatin1String(f));
    // Data is tried after its files are deleted, so it goes when nothing else is in it.
    for (const char *d : {"Data", "Projects", "JavaScript", "Patterns"})
        rd(dir + QLatin1String(d));
    // Repeat until the executable is gone, but never forever.
    out << QStringLiteral("  [ -e %1 ] || break").arg(shellQuote(exe))
        << QStringLiteral("  tries=$((tries + 1))")
        << QStringLiteral("  [ \"$tries\" -ge 30 ] && break")
        << QStringLiteral("  sleep 1")
        << QStringLiteral("done");
    // Outside the loop: the script deletes itself last, whether or not the executable went.
    out << QStringLiteral("rm -f -- %1").arg(shellQuote(dir + QStringLiteral("delete.sh")));
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool UninstallScript::write(const QString &programDir, const QString &executable)
{
    const QString path = QDir(programDir).absoluteFilePath(QStringLiteral("delete.sh"));
    if (!writeAtomically(path, text(programDir, executable).toUtf8()))
        return false;
    // The script is already written when this runs; a failure to set 0755 still makes write return
    // false.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

QString UninstallScript::question(bool hungarian)
{
    return hungarian ? QStringLiteral("Valóban el szeretnéd távolítani a program összes állományát?")
                     : QStringLiteral("Do you really uninstall all files of the program?");
}

QString UninstallScript::doneMessage(bool hungarian, const QString &programDir)
{
    // Only the Hungarian text names the folder and the delete.sh to run, with CRLF line breaks.
    if (!hungarian)
        return QStringLiteral("The files in \"Projects\", \"JavaScript\" and \"Patterns\" directories are don't deleted.");
    return QStringLiteral("A \"Projects\", a \"JavaScript\" és a \"Patterns\" könyvtárban tárolt állományokat "
                          "biztonsági okokból nem törlöm!\r\nEzen könyvtárak a következő helyen találhatóak:\r\n")
        + programDir + QStringLiteral("\r\n\r\n")
        + QStringLiteral("A HTML-Kalamo eltávolításának befejezéséhez keresd meg és indítsd el a következő állományt:")
        + QStringLiteral("\r\n") + programDir + QStringLiteral("delete.sh");
}

QString UninstallScript::failedMessage(bool hungarian)
{
    return hungarian ? QStringLiteral("Hiba történt az eltávolítás során!\r\nAz eltávolítás nem volt teljesen sikeres!")
                     : QStringLiteral("Error in uninstall.\r\nSome files and directories are don't deleted.");
}

} // namespace kalamo
