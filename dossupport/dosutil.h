#pragma once
// The DOS utility unit: start-up that makes the machine fit for a utility
// (DOS version, multitasker, Ctrl-Break state restored at exit, the screen
// channel) and the small text and number routines the utilities share.
#include <cstdint>

#include "platform/core/text.h"
#include "platform/core/textstream.h"

enum MultitaskerKind : uint8_t { mkUnknown = 0, mkDos = 1, mkOs2 = 2, mkWindows = 3, mkDesqView = 4 };

// Console output straight to the screen, whatever the standard output is.
extern TextOutput Screen;
extern uint8_t DosMajor;
extern MultitaskerKind Multitasker;
extern uint8_t IdleThreshold;
extern bool SavedBreakCheck;

// The unit's start-up. The full one refuses DOS below 3 and detects the
// multitasker; NOREP's omits both.
enum class DosUtilityStart { Full, WithoutVersionTest };
void StartDosUtility(DosUtilityStart start);

// Height class of the text screen: 12, 25, 43 or 50.
uint8_t ScreenRows();

// Only the blank 20h counts as a blank; upper-casing changes a to z only.
void TrimRight(Text& s);
void TrimLeft(Text& s);
void Trim(Text& s);
Text UpperCase(const Text& s);
void TrimUpper(Text& s);
Text LongToStr(int32_t n);

// Validated conversion of text to a number within [min, max]. code 0 is
// success with value set; 1: more than 10 characters after the sign; the
// length of s: a 10-digit number above 2147483647; the position of the first
// unusable character; -16 below min; -1 above max. The empty text is 0.
void ParseLong(const Text& s, int32_t& value, int16_t& code, int32_t min, int32_t max);
// ParseLong within 0..255; b changes only on success.
void ParseByte(const Text& s, uint8_t& b, int16_t& code);

void SetBreakCheck(bool on);
void SetIdleThreshold(uint8_t ticks);
// Gives the processor to the multitasker once IdleThreshold idle ticks have
// passed; meant for every turn of a wait loop.
void ReleaseTimeSlice();
void DetectEnvironment();
