// Programmer-error checks: active in debug builds, gone in release.
#pragma once

#include <cstdio>
#include <cstdlib>

#ifndef NDEBUG
// The do/while wrapper makes the macro a single statement, so it fits an unbraced if/else.
// `message` is printed through %s and must be a C string.
#define VL_ASSERT(cond, message)                                                                         \
    do {                                                                                                 \
        if (!(cond)) {                                                                                   \
            std::fprintf(stderr, "%s:%d: assertion '%s' failed: %s\n", __FILE__, __LINE__, #cond, message); \
            std::abort();                                                                                \
        }                                                                                                \
    } while (false)
#else
// Neither argument is evaluated here, so a condition must have no side effects: `++n > 0` would
// leave n unchanged.
#define VL_ASSERT(cond, message) \
    do {                         \
    } while (false)
#endif
