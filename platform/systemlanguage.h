#pragma once

namespace kalamo {

// Decides the language of the few messages shown before the main window
// exists: Hungarian when the system language is Hungarian, else English.
bool systemLanguageIsHungarian();

} // namespace kalamo
