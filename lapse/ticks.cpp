/*
 * Turns BIOS tick counts into run times with integer arithmetic: ElapsedTicks subtracts across
 * midnight, and FormatTicks splits a count by repeated division and appends the fields to the
 * caller's string.
 */
#include "lapse/ticks.h"

#include "platform/bios.h"

uint32_t ElapsedTicks(uint32_t startTicks, uint32_t finishTicks) {
  // Start 1573000 and finish 10 give 10 + 1573040 - 1573000 = 50.
  return finishTicks >= startTicks ? finishTicks - startTicks : finishTicks + bios::TicksPerDay - startTicks;
}

void FormatTicks(uint32_t ticks, CountedString& d) {
  uint32_t p = ticks * 1000;
  uint32_t q = p / 36413;  // units of two seconds: 36413 / 1000 ticks
  uint32_t r = p % 36413;
  uint32_t hours = q / 1800;
  uint32_t rest = q % 1800;
  uint32_t minutes = rest / 30;
  uint32_t seconds = 2 * (rest % 30);
  if (r >= 18207) {
    ++seconds;
    r -= 18207;
  }
  uint32_t hundredths = r / 182;
  // r can still be 18206, and 18206 / 182 is 100, one digit too many.
  if (hundredths == 100) hundredths = 99;

  const uint32_t fields[] = {hours, minutes, seconds, hundredths};
  const char separators[] = {':', ':', '.'};
  CountedString field(2);
  d.SetLength(0);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) InsertText({&separators[i - 1], 1}, d, uint16_t(d.Length() + 1));
    FormatUnsigned(uint16_t(fields[i]), '0', 2, field);
    InsertText(field.View(), d, uint16_t(d.Length() + 1));
  }
}
