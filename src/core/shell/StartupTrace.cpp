/*
 * Prints timed start-up marks to the standard error when TB_STARTUP_TRACE is set. Times run from a
 * start read once: the launcher's reading, or else the clock at the first mark.
 */
#include "core/shell/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tb::startup {

namespace {

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

long long originNs() {
    static const long long origin = [] {
        // A missing, unparsable or non-positive value falls back to the clock at this first call.
        const char* given = std::getenv("TB_LAUNCHED_AT_NS");
        const long long at = given ? std::strtoll(given, nullptr, 10) : 0;
        return at > 0 ? at : nowNs();
    }();
    return origin;
}

}  // namespace

bool tracing() {
    static const bool on = std::getenv("TB_STARTUP_TRACE") != nullptr;
    return on;
}

void mark(const char* what) {
    if (!tracing()) return;
    const double ms = double(nowNs() - originNs()) / 1e6;
    std::fprintf(stderr, "startup %8.1f ms  %s\n", ms, what);
    std::fflush(stderr);
}

}  // namespace tb::startup
