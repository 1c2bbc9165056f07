#pragma once
// The sanitiser's shortening with the processor's wide compares, 16
// characters at a time and 32 where the processor has AVX2, in the builds
// that have them (HAVE_WIDE_COMPARES): the names of the plain rules of
// sanitiser.cpp, for the lines that come by the million, without a branch
// on what a line holds.
#include <cstdint>

#include "filesane/sanitiser.h"
#include "platform/core/widecompares.h"

#ifdef HAVE_WIDE_COMPARES

// Asks the processor which compares it has; once, before the first line.
void StartWideShortening();

// The name of a line of more than MaxNameLength characters into `name`;
// false, with `name` left as it was, for the rare long line whose first 64
// positions keep fewer characters than a name, which the plain rules then
// take whole.
bool ShortenWide(const uint8_t* line, int length, ShortName& name);

#endif
