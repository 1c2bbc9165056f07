#pragma once
// The DOS services through INT 21h, and the multitasker idle calls.
//
// Implemented for each backend in:
//   POSIX:     platform/posix/dosservices.cpp
//   Windows:   platform/windows/dosservices.cpp
//   DOS:       platform/dos/dosservices.cpp
//   simulated: platform/sim/machine.cpp
#include <cstddef>
#include <cstdint>

namespace dos {

struct Version {
  uint8_t major;
  uint8_t minor;
};
Version GetVersion();  // function 30h

struct Date {
  uint16_t year;
  uint8_t month;
  uint8_t day;
};
struct Time {
  uint8_t hour;
  uint8_t minute;
  uint8_t second;
  uint8_t hundredths;
};
Date GetDate();  // function 2Ah, local time
Time GetTime();  // function 2Ch, local time

// Function 33h: DOS Ctrl-Break checking.
bool GetBreakCheck();
void SetBreakCheck(bool on);

// The DESQview installation check (2B01h with CX 4445h, DX 5351h): the AL
// that DOS returns, FFh when no DESQview answered.
uint8_t DesqViewCheck();
// INT 2Fh with AX 160Ah: the AX returned, 0 when Windows is present.
uint16_t WindowsVersionQuery();

// The idle calls: INT 28h, INT 2Fh AX 1680h, INT 15h AX 1000h. On the host
// each gives the processor away: while the program waits for a key it sleeps
// until the next tick or a keystroke; otherwise it only yields.
void DosIdle();
void ReleaseCurrentTimeSlice();
void DesqViewPause();

}  // namespace dos
