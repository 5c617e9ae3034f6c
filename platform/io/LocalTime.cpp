/*
 * Turns one clock reading, system or fixed, into text by walking the pattern left to right and
 * swapping each recognised run of letters for a zero-padded number.
 */
#include "platform/io/LocalTime.h"

#include <cstdio>

namespace platform {

namespace {
std::time_t g_fixed = 0;

// The width is a minimum: 7 at width 2 gives "07", while a longer number keeps all its digits.
void Append(std::string& out, int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}
}  // namespace

std::time_t LocalTime::Now() { return g_fixed ? g_fixed : std::time(nullptr); }

void LocalTime::SetFixed(std::time_t seconds) { g_fixed = seconds; }

std::string LocalTime::Format(std::string_view pattern) {
    // Read once, so that all fields describe the same second even if the clock ticks meanwhile.
    const std::time_t now = Now();
    std::tm tm{};
    localtime_r(&now, &tm);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        if (rest.starts_with("yyyy")) {
            Append(out, tm.tm_year + 1900, 4);
            i += 4;
        } else if (rest.starts_with("MM")) {
            Append(out, tm.tm_mon + 1, 2);
            i += 2;
        } else if (rest.starts_with("dd")) {
            Append(out, tm.tm_mday, 2);
            i += 2;
        } else if (rest.starts_with("HH")) {
            Append(out, tm.tm_hour, 2);
            i += 2;
        } else if (rest.starts_with("mm")) {
            Append(out, tm.tm_min, 2);
            i += 2;
        } else if (rest.starts_with("ss")) {
            Append(out, tm.tm_sec, 2);
            i += 2;
        } else {
            // Letters left over from a run are copied too: "MMM" in March gives "03M".
            out += pattern[i++];
        }
    }
    return out;
}

}  // namespace platform
