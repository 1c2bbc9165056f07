/*
 * Pins the day and second counts with dates worked out beforehand.
 */
#include <gtest/gtest.h>

#include "dossupport/dates.h"

namespace {

TEST(DatesTest, DayNumberCountsFrom1900) {
  EXPECT_EQ(DayNumber(1900, 1, 1), 0);
  // 366 because 1900 counts as a leap year here; 1970-01-01 is therefore 25568, one above the
  // Gregorian 25567.
  EXPECT_EQ(DayNumber(1901, 1, 1), 366);
  EXPECT_EQ(DayNumber(1970, 1, 1), 25568);
  EXPECT_EQ(DayNumber(1996, 3, 1), 35124);
  EXPECT_EQ(DayNumber(1995, 12, 31), 35063);
}

TEST(DatesTest, DateTimeToSecondsCountsFrom1970) {
  EXPECT_EQ(DateTimeToSeconds(1970, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(DateTimeToSeconds(1970, 1, 2, 0, 0, 5), 86405);
  EXPECT_EQ(DateTimeToSeconds(1995, 7, 25, 12, 0, 0), 806673600);
  EXPECT_EQ(DateTimeToSeconds(2026, 12, 23, 9, 30, 0), 1798018200);  // matches the host's own count
}

}  // namespace
