#pragma once
// Whether code may use the processor's wide compares (SSE2), 16 bytes at a
// time: a faster path that a hosted build has and a 16-bit one has not,
// always beside a plain path that gives the same. Building with PLAIN_PATHS
// leaves them out, so that the tests can try the plain paths too.
#if defined(__SSE2__) && !defined(PLAIN_PATHS)
#define HAVE_WIDE_COMPARES 1
#include <emmintrin.h>
#endif

// Where the compiler builds code for AVX2 besides (x86-64), a path may also
// have a version that compares 32 bytes at a time, declared WIDER_COMPARES
// and taken where WiderComparesPresent() finds them in the processor.
// Building with NO_AVX2 leaves them out, so that the tests can try the
// 16-byte paths on any processor.
#if defined(HAVE_WIDE_COMPARES) && defined(__x86_64__) && defined(__GNUC__) && !defined(NO_AVX2)
#define HAVE_WIDER_COMPARES 1
#include <immintrin.h>
#define WIDER_COMPARES __attribute__((target("avx2")))
inline bool WiderComparesPresent() { return __builtin_cpu_supports("avx2"); }
#endif
