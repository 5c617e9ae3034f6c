#pragma once
// Numbers written the way the device writes them: its decimal separator, no digit grouping.
#include <string>

namespace platform {

class LocalNumber {
public:
    // `value` with exactly `decimals` digits after the separator: 59.94 with 2 gives "59.94", or
    // "59,94" where the device writes a decimal comma.
    static std::string Fixed(double value, int decimals);
    // The device's separator: the user's locale on the desktop (LC_ALL, LC_NUMERIC, LANG), '.' when it
    // names none or one that is not installed.
    static char DecimalSeparator();
    // Fixes the separator (tests); '\0' returns to the device's.
    static void SetDecimalSeparator(char separator);
};

}  // namespace platform
