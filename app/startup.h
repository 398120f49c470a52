#pragma once
#include <QRect>
#include <QString>

namespace kalamo {

// The whole life of the program: the checks before any window, the single
// instance rule, the splash, the windows and the message loop.
int runProgram(int argc, char *argv[]);

// Qt's own Hungarian texts and the Hungarian locale for the standard dialogs
// (open, save, colour, font, folder), whatever the system's language.  False
// when the translations are not installed.
bool installStandardDialogTranslations();

// The boxes shown before the main window speak the system's language, their
// buttons too.  The box telling that the skins are missing:
void reportMissingSkins(bool hungarian, const QString &programDir);
// The uninstall: the question, then the desktop entry is removed and the
// removal script written.  False when the user declined.
bool runUninstall(bool hungarian);

// The main window at the first start: four fifths of the screen's free
// area each way, centred in it.
QRect firstStartGeometry(const QRect &available);

} // namespace kalamo
