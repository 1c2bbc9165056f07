/*
 * Turns calendar dates into day and second counts by table lookup and whole-number arithmetic.
 */
#include "dossupport/dates.h"

const uint16_t CumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

uint16_t DayNumber(uint16_t year, uint16_t month, uint16_t day) {
  bool leap = year % 4 == 0;
  uint16_t y = year >= 1900 ? uint16_t(year - 1900) : year;
  // y / 4 already counts a leap year's own extra day, hence the minus 1. 1 January 1970 gives
  // 25550 + 17 + 0 + 1 = 25568.
  return uint16_t(y * 365 + y / 4 - (leap ? 1 : 0) + CumulativeDays[leap][month - 1] + day);
}

int32_t DateTimeToSeconds(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                          uint16_t second) {
  uint16_t days = uint16_t(DayNumber(year, month, day) - 25568);
  return int32_t(uint32_t(days) * 86400u + hour * 3600u + minute * 60u + second);
}
