#pragma once
#include <QString>

namespace kalamo {

// The program's help pages: one plain HTML page per help topic number,
// `<n>.html`, in the folder Data/help of the program directory (installed
// from data/help).  Every command that opens help sets the topic number
// (TfBeker::helpPage) and shows this page.
QString helpTopicFolder();
QString helpTopicPath(int topic);
// The page exists as a readable file.
bool helpTopicExists(int topic);

} // namespace kalamo
