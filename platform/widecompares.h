#pragma once
// Whether code may use the processor's wide compares (SSE2), 16 bytes at a
// time: a faster path that a hosted build has and a 16-bit one has not,
// always beside a plain path that gives the same. Building with PLAIN_PATHS
// leaves them out, so that the tests can try the plain paths too.
#if defined(__SSE2__) && !defined(PLAIN_PATHS)
#define HAVE_WIDE_COMPARES 1
#include <emmintrin.h>
#endif
