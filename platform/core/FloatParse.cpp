#include "platform/core/FloatParse.h"

#include <cmath>

#include <fast_float/fast_float.h>

namespace platform {

namespace {
// Whether the text read spells infinity ("inf", "-infinity") rather than a number too large.
bool SpellsInfinity(const char* first, const char* end) {
    if (first < end && *first == '-') ++first;
    return first < end && (*first == 'i' || *first == 'I');
}
// Whether the digits before the exponent hold one other than 0, so that a zero result lost a value.
bool HasNonZeroDigit(const char* first, const char* end) {
    for (; first < end && *first != 'e' && *first != 'E'; ++first)
        if (*first >= '1' && *first <= '9') return true;
    return false;
}
}  // namespace

std::from_chars_result ParseDouble(const char* first, const char* last, double& value) {
    double parsed = 0;
    const fast_float::from_chars_result r = fast_float::from_chars(first, last, parsed, fast_float::chars_format::general);
    if (r.ec != std::errc()) return {r.ptr, r.ec};
    // fast_float rounds a number beyond a double's range to infinity or zero.
    if ((std::isinf(parsed) && !SpellsInfinity(first, r.ptr)) || (parsed == 0 && HasNonZeroDigit(first, r.ptr)))
        return {r.ptr, std::errc::result_out_of_range};
    value = parsed;
    return {r.ptr, std::errc()};
}

}  // namespace platform
