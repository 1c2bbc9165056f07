#include <gtest/gtest.h>

#include "lapse/ticks.h"
#include "platform/bios.h"

namespace {

TEST(TicksTest, FormatTicksTruncatesEveryPart) {
  struct {
    uint32_t ticks;
    const char* time;
  } cases[] = {
      {0, "00:00:00.00"},
      {1, "00:00:00.05"},
      {5, "00:00:00.27"},
      {15, "00:00:00.82"},
      {18, "00:00:00.98"},
      {19, "00:00:01.04"},
      {20, "00:00:01.09"},
      {1092, "00:00:59.97"},
      {4497, "00:04:06.99"},  // the hundredths come to 100 and are held at 99
      {65544, "01:00:00.03"},
      {bios::TicksPerDay - 10, "23:59:59.36"},
      {bios::TicksPerDay - 1, "23:59:59.85"},
  };
  for (const auto& c : cases) {
    CountedString time(11);
    FormatTicks(c.ticks, time);
    EXPECT_EQ(time.View(), c.time) << c.ticks << " ticks";
  }
}

TEST(TicksTest, ElapsedTicksPassMidnightOnce) {
  struct {
    uint32_t start, finish, elapsed;
  } cases[] = {
      {100, 100, 0},
      {100, 150, 50},
      {bios::TicksPerDay - 10, 5, 15},  // 23:59:59.36 to 00:00:00.27
      {bios::TicksPerDay - 1, 0, 1},
      {200, 100, bios::TicksPerDay - 100},  // a day or more: modulo one day
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ElapsedTicks(c.start, c.finish), c.elapsed) << c.start << " to " << c.finish;
  }
  CountedString time(11);
  FormatTicks(ElapsedTicks(bios::TicksPerDay - 10, 5), time);
  EXPECT_EQ(time.View(), "00:00:00.82");
}

TEST(TicksTest, FormatDateGivesMonthDayAndYearWithLeadingZeros) {
  struct {
    dos::Date date;
    const char* text;
  } cases[] = {
      {{1991, 6, 15}, "06/15/1991"},
      {{1980, 1, 1}, "01/01/1980"},
      {{2099, 12, 31}, "12/31/2099"},
  };
  for (const auto& c : cases) {
    CountedString date(10);
    CopyAsciiz("stale", date);  // replaced, not appended to
    FormatDate(c.date, date);
    EXPECT_EQ(date.View(), c.text);
  }
}

}  // namespace
