#pragma once
#include <QString>

namespace kalamo {

// Records a message in events.log of the program directory (section: the
// date, key: the message on one line, value: the time); with `show` it is
// first shown in an error box.  Returns false when it could not be recorded.
bool EventsBe(const QString &message, bool show);

QString eventLogPath();

} // namespace kalamo
