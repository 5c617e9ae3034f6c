#pragma once
// Programmer errors: the message names the function and the reason, then the program stops.
#include <cstdio>
#include <cstdlib>

#define PLATFORM_ASSERT(condition, message)                                               \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", message, __FILE__, __LINE__); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
