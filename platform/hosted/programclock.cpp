#include "platform/hosted/programclock.h"

#include "platform/bios.h"

namespace hosted {
namespace {

constexpr uint64_t NanosecondsPerDay = 86'400'000'000'000;
// A day holds 1573040 ticks, so a tick lasts 86400 / 1573040 s, which is
// 1080000000000 / 19663 ns.
constexpr uint64_t TickNumerator = 19663;                // ticks ...
constexpr uint64_t TickDenominator = 1'080'000'000'000;  // ... per this many ns
static_assert(NanosecondsPerDay * TickNumerator / TickDenominator == bios::TicksPerDay);

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar,
// and back.
int64_t DayOf(const dos::Date& date) {
  int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

dos::Date DateOf(int64_t day) {
  day += 719468;
  int64_t era = (day >= 0 ? day : day - 146096) / 146097;
  int64_t dayOfEra = day - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // from March
  int dayOfMonth = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {uint16_t(year), uint8_t(month), uint8_t(dayOfMonth)};
}

}  // namespace

ProgramClock::Reading ProgramClock::Read() {
  uint64_t now = monotonic_();
  if (!started_) {
    LocalTime local = local_();
    started_ = true;
    startDay_ = DayOf(local.date);
    startNanosecondOfDay_ = local.nanosecondOfDay;
    startMonotonic_ = now;
  }
  // Split into days first: a day's nanoseconds times the numerator still
  // fit into 64 bits, however long the run.
  uint64_t sinceMidnight = startNanosecondOfDay_ + (now - startMonotonic_);
  uint64_t days = sinceMidnight / NanosecondsPerDay;
  uint64_t nanosecondOfDay = sinceMidnight % NanosecondsPerDay;
  uint64_t tickOfDay = nanosecondOfDay * TickNumerator / TickDenominator;
  uint64_t nextTick = ((tickOfDay + 1) * TickDenominator + TickNumerator - 1) / TickNumerator;
  return {DateOf(startDay_ + int64_t(days)), nanosecondOfDay, days * bios::TicksPerDay + tickOfDay,
          nextTick - nanosecondOfDay};
}

}  // namespace hosted
