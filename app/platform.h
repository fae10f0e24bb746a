// Compiler and platform detection, in one place.
#pragma once

#if defined(_WIN32)
#define PELORIN_WINDOWS 1
#else
#define PELORIN_WINDOWS 0
#endif

#if defined(__APPLE__)
#define PELORIN_MACOS 1
#else
#define PELORIN_MACOS 0
#endif

#if defined(__i386__) || defined(__x86_64__) || defined(_M_IX86) || defined(_M_X64)
#define PELORIN_X87 1
#else
#define PELORIN_X87 0
#endif
