#pragma once
// The reports that end a PRYM run without waiting for a key: the help
// screen, the list of every key name with its code, and the version word.
// Their text goes to Output as the program has bound it.
#include <string_view>

// The program's name and version: the first line of the help screen and of
// the key list, and the source of the version word.
constexpr std::string_view Banner = "Prym 0.03  Names the key pressed, for batch files";

constexpr int KeyListColumns = 4;    // entries per line
constexpr int KeyListPageRows = 21;  // entry lines per page

// Clears the screen, writes the help text, ends with exit code 0.
[[noreturn]] void ShowHelp();
// The help text alone; its last line has no line end.
void WriteHelp();

// Clears the screen and lists every row of the key name table with its scan
// code, pausing at "-More-" after each full page until a key is pressed;
// ends with exit code 0.
[[noreturn]] void ShowKeyList();

// Writes "PRYM" and the banner's version without its dots; a word longer
// than 8 characters is followed by "Version?" and exit code 1, else exit 0.
[[noreturn]] void ShowVersion(std::string_view banner = Banner);
