#pragma once
// BIOS tick counts as times of day and durations.
#include <cstdint>

#include "lapse/countedstring.h"

// The ticks from start to finish; a finish below the start has passed
// midnight once (a run of a day or more is counted modulo one day).
uint32_t ElapsedTicks(uint32_t startTicks, uint32_t finishTicks);

// d := hh:mm:ss.hh for a tick count below one day, every part truncated and
// the hundredths held at 99.
void FormatTicks(uint32_t ticks, CountedString& d);
