#pragma once
// Calendar dates and times of day as counts of days and seconds.
#include <cstdint>

// Days in the year before month index 0..12, for ordinary and leap years.
extern const uint16_t CumulativeDays[2][13];

// Days since 1 January 1900 (0), with every fourth year a leap year.
uint16_t DayNumber(uint16_t year, uint16_t month, uint16_t day);

// Seconds since 1 January 1970 00:00:00 on the same local clock.
int32_t DateTimeToSeconds(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
                          uint16_t second);
