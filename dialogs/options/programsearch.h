#pragma once
// What the "Programok" page uses of the run tools, handed over by the main
// window (the dialogs do not see the tools): the browser search and
// starting a program.
#include <QString>
#include <QStringList>

#include <functional>

namespace kalamo {

struct ProgramSearch
{
    // The folders searched first, the names looked for, the search itself.
    std::function<QStringList()> folders;
    std::function<QStringList()> names;
    std::function<QStringList(const QStringList &folders)> find;
    // Starts a program without arguments; false when it could not be started.
    std::function<bool(const QString &program)> run;

    static ProgramSearch &instance()
    {
        static ProgramSearch s;
        return s;
    }
};

} // namespace kalamo
