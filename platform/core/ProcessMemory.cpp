#include "platform/core/ProcessMemory.h"

// glibc's allocator; Android's has its own policy.
#if defined(__linux__) && !defined(__ANDROID__)
#include <malloc.h>
#endif

namespace platform {

void KeepFreedMemory() {
#if defined(__GLIBC__)
    constexpr int kKeptBytes = 1 << 30;
    static const bool set = mallopt(M_TRIM_THRESHOLD, kKeptBytes) == 1;
    (void)set;
#endif
}

}  // namespace platform
