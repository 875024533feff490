// Marks of how long the program takes to come up, for measuring start-up as a user sees it. Silent unless
// TB_STARTUP_TRACE is set; then each mark is one line on the standard error, in milliseconds since the
// launcher's clock reading in TB_LAUNCHED_AT_NS (nanoseconds of the real-time clock, `date +%s%N`), or since
// the first mark when the launcher gave none.
#pragma once

namespace tb::startup {

bool tracing();
void mark(const char* what);

}  // namespace tb::startup
