#include "platform/io/LocalNumber.h"

#include <cstdio>
#include <locale>
#include <stdexcept>

namespace platform {

namespace {
char g_fixed = '\0';

char UserSeparator() {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::runtime_error&) {
        return '.';
    }
}
}  // namespace

char LocalNumber::DecimalSeparator() {
    static const char user = UserSeparator();
    return g_fixed ? g_fixed : user;
}

void LocalNumber::SetDecimalSeparator(char separator) { g_fixed = separator; }

std::string LocalNumber::Fixed(double value, int decimals) {
    // The C library writes '.' whatever the locale: the program never switches the C locale.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string out = buffer;
    for (char& c : out)
        if (c == '.') c = DecimalSeparator();
    return out;
}

}  // namespace platform
