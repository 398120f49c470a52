// Commands that put markup into the document.
#include "app/mainwindow.h"

namespace kalamo {

void TfrmMain::connectEditingActions()
{
}

} // namespace kalamo
