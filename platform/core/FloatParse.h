#pragma once
// Numbers in text as std::from_chars reads them into a double (no leading '+' or space, "inf" and
// "nan" taken, the end of what was read in `ptr`), without its floating-point overload: the C++
// library of Android's NDK has none before LLVM 20. fast_float does the reading; this keeps
// from_chars' answer at the ends of the range: result_out_of_range, and the value left as it was,
// where the number is too large for a double or so small that it would be zero.
#include <charconv>

namespace platform {

std::from_chars_result ParseDouble(const char* first, const char* last, double& value);

}  // namespace platform
