#pragma once
// Local date and time, from a clock that tests can set.
#include <ctime>
#include <string>
#include <string_view>

namespace platform {

class LocalTime {
public:
    // Formats the current local time with the pattern letters yyyy MM dd HH mm ss; other characters
    // are copied. "yyyyMMddHHmmss" gives 20261222203912.
    static std::string Format(std::string_view pattern);
    // Seconds since the epoch that Format reads; the system clock unless set.
    static std::time_t Now();
    // Fixes the clock at `seconds` (0 returns to the system clock).
    static void SetFixed(std::time_t seconds);
};

}  // namespace platform
