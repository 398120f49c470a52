#pragma once
#include <QString>

namespace kalamo {

// The program directory: the folder of the executable, where everything the
// program stores lives.  Tests point it at a temporary folder.
class ProgramDir
{
public:
    // Always ends with "/".
    static QString path();
    // path() + relative name ("Data/config.ini").
    static QString file(const QString &relative);
    static void setPath(const QString &dir);
    static void reset();
};

} // namespace kalamo
