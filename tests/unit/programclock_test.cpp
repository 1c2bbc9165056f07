#include "platform/hosted/programclock.h"

#include <gtest/gtest.h>

#include "platform/bios.h"

namespace {

using hosted::LocalTime;
using hosted::ProgramClock;

constexpr uint64_t Second = 1'000'000'000;
constexpr uint64_t Hour = 3600 * Second;
constexpr uint64_t Day = 24 * Hour;
constexpr uint64_t TickNanoseconds = 54'925'494;  // 86400 s / 1573040, rounded down

// The host's clocks as a test sets them: a wall clock that may jump, and a
// monotonic clock that only moves on.
LocalTime wallClock;
uint64_t monotonic;
int wallClockReadings;

LocalTime ReadWallClock() {
  ++wallClockReadings;
  return wallClock;
}
uint64_t ReadMonotonic() { return monotonic; }

ProgramClock StartedAt(dos::Date date, uint64_t nanosecondOfDay) {
  wallClock = {date, nanosecondOfDay};
  monotonic = 5 * Day + 17;  // wherever the host's monotonic clock stands
  wallClockReadings = 0;
  return ProgramClock(ReadWallClock, ReadMonotonic);
}

bool operator==(const dos::Date& a, const dos::Date& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

TEST(ProgramClockTest, AJumpOfTheWallClockDuringARunMovesNothing) {
  ProgramClock clock = StartedAt({2026, 3, 29}, 1 * Hour + 59 * 60 * Second + 58 * Second);
  ProgramClock::Reading start = clock.Read();
  // Daylight saving time begins, then someone sets the clock back a day.
  wallClock.nanosecondOfDay += Hour;
  monotonic += 3 * Second;
  ProgramClock::Reading later = clock.Read();
  wallClock.date.day = 28;
  monotonic += 2 * Second;
  ProgramClock::Reading last = clock.Read();
  EXPECT_EQ(wallClockReadings, 1);
  EXPECT_TRUE(later.date == start.date);
  EXPECT_EQ(later.nanosecondOfDay - start.nanosecondOfDay, 3 * Second);
  EXPECT_EQ(last.nanosecondOfDay - start.nanosecondOfDay, 5 * Second);
  EXPECT_EQ(later.ticks - start.ticks, 54u);  // 3 s hold 54.6 ticks
  EXPECT_EQ(last.ticks - start.ticks, 91u);   // 5 s hold 91.03
}

TEST(ProgramClockTest, TheDateRunsOnAtMidnight) {
  const struct {
    dos::Date start;
    uint64_t after;  // from 23:59:59.90 of the start date
    dos::Date date;
  } cases[] = {
      {{1995, 12, 31}, Second / 5, {1996, 1, 1}},
      {{1996, 2, 28}, Second / 5, {1996, 2, 29}},
      {{2100, 2, 28}, Second / 5, {2100, 3, 1}},
      {{2000, 2, 28}, Day + Second / 5, {2000, 3, 1}},
      {{1980, 1, 1}, 40 * Day, {1980, 2, 10}},
  };
  for (const auto& c : cases) {
    uint64_t lastTenth = Day - Second / 10;
    ProgramClock clock = StartedAt(c.start, lastTenth);
    EXPECT_EQ(clock.Read().ticks, bios::TicksPerDay - 2);  // the last two ticks of the day hold 0.11 s
    monotonic += c.after;
    ProgramClock::Reading reading = clock.Read();
    EXPECT_TRUE(reading.date == c.date) << c.date.year << "-" << int(c.date.month) << "-" << int(c.date.day);
    EXPECT_EQ(reading.nanosecondOfDay, (lastTenth + c.after) % Day);
    uint64_t days = (lastTenth + c.after) / Day;
    EXPECT_EQ(reading.ticks / bios::TicksPerDay, days);  // the count runs on; its day part is the tick count
  }
}

TEST(ProgramClockTest, TicksFallOnTheTimeOfDayAndTheWaitEndsOnTheNext) {
  ProgramClock clock = StartedAt({2026, 7, 1}, 12 * Hour);
  ProgramClock::Reading noon = clock.Read();
  EXPECT_EQ(noon.ticks, bios::TicksPerDay / 2);  // a tick begins exactly at noon
  EXPECT_EQ(noon.nanosecondsToNextTick, TickNanoseconds + 1);
  monotonic += noon.nanosecondsToNextTick - 1;
  ProgramClock::Reading before = clock.Read();
  EXPECT_EQ(before.ticks, noon.ticks);
  EXPECT_EQ(before.nanosecondsToNextTick, 1u);
  monotonic += 1;
  EXPECT_EQ(clock.Read().ticks, noon.ticks + 1);
}

}  // namespace
