#include "app/startup.h"

#include <QApplication>

namespace kalamo {

int runProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace kalamo
