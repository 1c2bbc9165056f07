#include "lapse/ticks.h"

#include "platform/bios.h"

// Texts as string_view literals, whose length the compiler knows: the
// freestanding DOS build would count a plain literal's at run time.
using namespace std::string_view_literals;

namespace {

// Appends the separator, then value as width digits with leading zeros.
void AppendField(CountedString& d, std::string_view separator, uint16_t value, uint8_t width) {
  InsertText(separator, d, uint16_t(d.Length() + 1));
  CountedString field(width);
  FormatUnsigned(value, '0', width, field);
  InsertText(field.View(), d, uint16_t(d.Length() + 1));
}

}  // namespace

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
  if (hundredths == 100) hundredths = 99;

  d.SetLength(0);
  AppendField(d, ""sv, uint16_t(hours), 2);
  AppendField(d, ":"sv, uint16_t(minutes), 2);
  AppendField(d, ":"sv, uint16_t(seconds), 2);
  AppendField(d, "."sv, uint16_t(hundredths), 2);
}

void FormatDate(const dos::Date& date, CountedString& d) {
  d.SetLength(0);
  AppendField(d, ""sv, date.month, 2);
  AppendField(d, "/"sv, date.day, 2);
  AppendField(d, "/"sv, date.year, 4);
}
