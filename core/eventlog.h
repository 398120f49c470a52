#pragma once
#include <QString>

namespace kalamo {

// Records a message in events.log of the program directory, a profile file
// whose section is the date, whose key is the message on one line and whose
// value is the time; with `show` the message is first shown in an error box.
// Each event is one appended write: the log is never read or rewritten.  A
// new section line starts the run's first event and each new day (a date may
// then have several sections; the profile rules read them as one).  A log
// that has grown past kEventLogRotateBytes is first renamed to
// events.log.1 (replacing the older one) and a new log begun.  Anything but a
// regular file (or a link to one) at the log's place is not written to, and
// the refusal is reported.  Returns false when the event could not be recorded.
bool EventsBe(const QString &message, bool show);

QString eventLogPath();
// The log kept from before the last rotation.
QString oldEventLogPath();

constexpr qint64 kEventLogRotateBytes = 1024 * 1024;

} // namespace kalamo
