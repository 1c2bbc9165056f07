#pragma once
// The end of LAPSE on a fatal error.
#include <string_view>

// Writes the text to the standard error in one write, with no line end, and
// ends the program through the exit chain with exit code 0.
[[noreturn]] void FatalExit(std::string_view text);
