#pragma once

namespace kalamo {

// The whole life of the program: the checks before any window, the single
// instance rule, the splash, the windows and the message loop.
int runProgram(int argc, char *argv[]);

} // namespace kalamo
