// Highlighter menu and display configuration commands.
#include "app/mainwindow.h"

namespace kalamo {

void TfrmMain::connectHighlightActions()
{
}

} // namespace kalamo
