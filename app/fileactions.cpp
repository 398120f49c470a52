// Commands of opening and saving beyond the basic document commands.
#include "app/mainwindow.h"

namespace kalamo {

void TfrmMain::connectFileActions()
{
}

} // namespace kalamo
