#pragma once
// The lookup of a variable in LAPSE's environment block.
#include "lapse/countedstring.h"

// d holds a name, compared in upper case with the entries as they stand (an
// entry written in lower case is never found). On success d holds the value,
// cut to d's capacity; otherwise d is unchanged. An entry of any length is
// skipped to reach the next.
bool GetEnvVar(CountedString& d);
