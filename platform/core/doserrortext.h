#pragma once
// The texts of the DOS error codes, as DOS programs show them: LAPSE's I/O
// error report, and on DOS the run-time error stop.
#include <cstdint>
#include <string_view>

// "Invalid function code" (1) to "General failure" (31); empty for 14, for
// 32 and above, and for 0.
std::string_view DosErrorText(uint16_t code);
