#pragma once
// BIOS tick counts and DOS dates as LAPSE's report shows them.
#include <cstdint>

#include "lapse/countedstring.h"
#include "platform/dosservices.h"

// The ticks from start to finish; a finish below the start has passed
// midnight once (a run of a day or more is counted modulo one day).
uint32_t ElapsedTicks(uint32_t startTicks, uint32_t finishTicks);

// d := hh:mm:ss.hh for a tick count below one day, every part truncated and
// the hundredths held at 99.
void FormatTicks(uint32_t ticks, CountedString& d);

// d := mm/dd/yyyy.
void FormatDate(const dos::Date& date, CountedString& d);
