#pragma once

namespace kalamo {

// Start-up timing for benchmark runs: with KALAMO_STARTUP_MARKS set in the
// environment every mark prints the milliseconds since the process began,
// the resident and the peak resident memory and <what> on standard error;
// otherwise a mark costs one flag test.
void startupMark(const char *what);

} // namespace kalamo
