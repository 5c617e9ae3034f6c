#pragma once
// What the test programs share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test_support {

// CI sets CI=true; there a missing facility is a broken machine, not a reason to skip.
inline bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

}  // namespace test_support

// Leaves the test when `available` is false: skipped on a developer's machine, failed under CI.
#define SKIP_OR_FAIL_UNLESS(available, what)                                     \
    if (!(available)) {                                                          \
        if (::test_support::UnderCi()) GTEST_FAIL() << "no " << what << " under CI"; \
        GTEST_SKIP() << "no " << what;                                           \
    }
