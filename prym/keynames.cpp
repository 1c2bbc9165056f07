/*
 * Translates between the codes of a keystroke and its name through one table whose row order
 * carries meaning. Rows 1 to 128 stand in the order of the character codes 0 to 127, so a
 * character's name is found by index. The later rows hold second names of some control characters
 * and the extended keys, which are searched by scan code. Moving or inserting a row among the
 * first 128 would therefore shift the names of the characters behind it.
 */
#include "prym/keynames.h"

#include "dossupport/dosutil.h"

// Indexed by letter from A = 0, while the values follow the rows of the keyboard: Q is index 16
// with scan code 16, A is index 0 with 30. The CTRL and ALT letter rows below repeat the same
// numbers.
const uint8_t LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// constinit: every name is checked as the program is compiled.
constinit const KeyNameEntry KeyNameTable[KeyNameRows] = {
    {"NUL", 0, 0},  // 1
    {"CTRLA", 1, 30},  // 2
    {"CTRLB", 2, 48},
    {"CTRLC", 3, 46},
    {"CTRLD", 4, 32},
    {"CTRLE", 5, 18},
    {"CTRLF", 6, 33},
    {"CTRLG", 7, 34},
    {"CTRLH", 8, 35},
    {"CTRLI", 9, 23},
    {"CTRLJ", 10, 36},
    {"CTRLK", 11, 37},
    {"CTRLL", 12, 38},
    {"CTRLM", 13, 50},
    {"CTRLN", 14, 49},
    {"CTRLO", 15, 24},
    {"CTRLP", 16, 25},
    {"CTRLQ", 17, 16},
    {"CTRLR", 18, 19},
    {"CTRLS", 19, 31},
    {"CTRLT", 20, 20},
    {"CTRLU", 21, 22},
    {"CTRLV", 22, 47},
    {"CTRLW", 23, 17},
    {"CTRLX", 24, 45},
    {"CTRLY", 25, 21},
    {"CTRLZ", 26, 44},
    {"CTRLLB", 27, 26},  // 28
    {"CTRLBKSL", 28, 43},
    {"CTRLRB", 29, 27},
    {"CTRLUPA", 30, 7},
    {"CTRLUND", 31, 12},
    {"SPACE", 32, 0},  // 33
    {"EXC", 33, 0},
    {"DQUO", 34, 0},
    {"NBR", 35, 0},
    {"DOL", 36, 0},
    {"PER", 37, 0},
    {"AMP", 38, 0},
    {"SQUO", 39, 0},
    {"LP", 40, 0},
    {"RP", 41, 0},
    {"AST", 42, 0},
    {"PLUS", 43, 0},
    {"COMMA", 44, 0},
    {"MINUS", 45, 0},
    {"PERIOD", 46, 0},
    {"SLA", 47, 0},
    {"0", 48, 0},  // 49
    {"1", 49, 0},
    {"2", 50, 0},
    {"3", 51, 0},
    {"4", 52, 0},
    {"5", 53, 0},
    {"6", 54, 0},
    {"7", 55, 0},
    {"8", 56, 0},
    {"9", 57, 0},
    {"COLN", 58, 0},  // 59
    {"SCOLN", 59, 0},
    {"LT", 60, 0},
    {"EQ", 61, 0},
    {"GT", 62, 0},
    {"QUE", 63, 0},
    {"AT", 64, 0},
    {"A", 65, 0},  // 66
    {"B", 66, 0},
    {"C", 67, 0},
    {"D", 68, 0},
    {"E", 69, 0},
    {"F", 70, 0},
    {"G", 71, 0},
    {"H", 72, 0},
    {"I", 73, 0},
    {"J", 74, 0},
    {"K", 75, 0},
    {"L", 76, 0},
    {"M", 77, 0},
    {"N", 78, 0},
    {"O", 79, 0},
    {"P", 80, 0},
    {"Q", 81, 0},
    {"R", 82, 0},
    {"S", 83, 0},
    {"T", 84, 0},
    {"U", 85, 0},
    {"V", 86, 0},
    {"W", 87, 0},
    {"X", 88, 0},
    {"Y", 89, 0},
    {"Z", 90, 0},
    {"LB", 91, 0},  // 92
    {"BKSLA", 92, 0},
    {"RB", 93, 0},
    {"UPA", 94, 0},
    {"UND", 95, 0},
    {"GA", 96, 0},
    {"a", 97, 0},  // 98
    {"b", 98, 0},
    {"c", 99, 0},
    {"d", 100, 0},
    {"e", 101, 0},
    {"f", 102, 0},
    {"g", 103, 0},
    {"h", 104, 0},
    {"i", 105, 0},
    {"j", 106, 0},
    {"k", 107, 0},
    {"l", 108, 0},
    {"m", 109, 0},
    {"n", 110, 0},
    {"o", 111, 0},
    {"p", 112, 0},
    {"q", 113, 0},
    {"r", 114, 0},
    {"s", 115, 0},
    {"t", 116, 0},
    {"u", 117, 0},
    {"v", 118, 0},
    {"w", 119, 0},
    {"x", 120, 0},
    {"y", 121, 0},
    {"z", 122, 0},
    {"LCB", 123, 0},  // 124
    {"BAR", 124, 0},
    {"RCB", 125, 0},
    {"TILDE", 126, 0},
    {"DEL", 127, 0},
    {"BKS", 8, 14},  // 129
    {"TAB", 9, 15},
    {"LF", 10, 28},
    {"CR", 13, 28},
    {"ENTER", 13, 28},
    {"ESC", 27, 1},
    {"SHFTTAB", 0, 15},  // 135
    {"F1", 0, 59},  // 136
    {"F2", 0, 60},
    {"F3", 0, 61},
    {"F4", 0, 62},
    {"F5", 0, 63},
    {"F6", 0, 64},
    {"F7", 0, 65},
    {"F8", 0, 66},
    {"F9", 0, 67},
    {"F10", 0, 68},
    {"SHFTF1", 0, 84},  // 146
    {"SHFTF2", 0, 85},
    {"SHFTF3", 0, 86},
    {"SHFTF4", 0, 87},
    {"SHFTF5", 0, 88},
    {"SHFTF6", 0, 89},
    {"SHFTF7", 0, 90},
    {"SHFTF8", 0, 91},
    {"SHFTF9", 0, 92},
    {"SHFTF10", 0, 93},
    {"CTRLF1", 0, 94},  // 156
    {"CTRLF2", 0, 95},
    {"CTRLF3", 0, 96},
    {"CTRLF4", 0, 97},
    {"CTRLF5", 0, 98},
    {"CTRLF6", 0, 99},
    {"CTRLF7", 0, 100},
    {"CTRLF8", 0, 101},
    {"CTRLF9", 0, 102},
    {"CTRLF10", 0, 103},
    {"ALTF1", 0, 104},  // 166
    {"ALTF2", 0, 105},
    {"ALTF3", 0, 106},
    {"ALTF4", 0, 107},
    {"ALTF5", 0, 108},
    {"ALTF6", 0, 109},
    {"ALTF7", 0, 110},
    {"ALTF8", 0, 111},
    {"ALTF9", 0, 112},
    {"ALTF10", 0, 113},
    {"ALT1", 0, 120},  // 176
    {"ALT2", 0, 121},
    {"ALT3", 0, 122},
    {"ALT4", 0, 123},
    {"ALT5", 0, 124},
    {"ALT6", 0, 125},
    {"ALT7", 0, 126},
    {"ALT8", 0, 127},
    {"ALT9", 0, 128},
    {"ALT0", 0, 129},
    {"ALTMINUS", 0, 130},  // 186
    {"ALTEQ", 0, 131},
    {"ALTA", 0, 30},  // 188
    {"ALTB", 0, 48},
    {"ALTC", 0, 46},
    {"ALTD", 0, 32},
    {"ALTE", 0, 18},
    {"ALTF", 0, 33},
    {"ALTG", 0, 34},
    {"ALTH", 0, 35},
    {"ALTI", 0, 23},
    {"ALTJ", 0, 36},
    {"ALTK", 0, 37},
    {"ALTL", 0, 38},
    {"ALTM", 0, 50},
    {"ALTN", 0, 49},
    {"ALTO", 0, 24},
    {"ALTP", 0, 25},
    {"ALTQ", 0, 16},
    {"ALTR", 0, 19},
    {"ALTS", 0, 31},
    {"ALTT", 0, 20},
    {"ALTU", 0, 22},
    {"ALTV", 0, 47},
    {"ALTW", 0, 17},
    {"ALTX", 0, 45},
    {"ALTY", 0, 21},
    {"ALTZ", 0, 44},
    {"END", 0, 79},  // 214
    {"DN", 0, 80},
    {"PGDN", 0, 81},
    {"LFT", 0, 75},
    {"RGT", 0, 77},
    {"HOME", 0, 71},
    {"UP", 0, 72},
    {"PGUP", 0, 73},
    {"INS", 0, 82},
    {"DEL", 0, 83},
    {"CTRLEND", 0, 117},  // 224
    {"CTRLPGDN", 0, 118},
    {"CTRLLFT", 0, 115},
    {"CTRLRGT", 0, 116},
    {"CTRLHOME", 0, 119},
    {"CTRLPGUP", 0, 132},
    {"CTRLINS", 0, 82},
};

namespace {

// The first row behind the characters. Starting here keeps NUL, which is (0, 0) in row 1, out of
// the search by scan code.
constexpr int FirstExtendedRow = 129;

}  // namespace

// Rows count from 1, as the numbers beside the table do; row must lie between 1 and KeyNameRows,
// as nothing here checks it.
const KeyNameEntry& KeyNameRow(int row) { return KeyNameTable[row - 1]; }

// The character decides when it is not 0, and the scan code is then ignored: (8, 14) gives CTRLH,
// not BKS.
Text KeyNameOf(uint8_t asciiCode, uint8_t scanCode) {
  // Must come before the lookup by index, which would give row 28, CTRLLB.
  if (asciiCode == 27) return Text("ESC");
  // Code 0 is in row 1, hence the 1 added: 65 is row 66, "A". Code 13 gives CTRLM, so CR and ENTER
  // are never returned.
  if (asciiCode >= 1 && asciiCode <= 127) return Text(KeyNameRow(asciiCode + 1).Name);
  // The table has no characters above 127; their number serves as the name.
  if (asciiCode >= 128) return LongToStr(asciiCode);
  for (int row = FirstExtendedRow; row <= KeyNameRows; ++row) {
    const KeyNameEntry& entry = KeyNameRow(row);
    // Rows 129 to 134 have a character and are passed over. The first match wins: scan code 59
    // gives F1, and 82, which stands in two rows, gives INS rather than CTRLINS.
    if (entry.AsciiCode == 0 && entry.ScanCode == scanCode) return Text(entry.Name);
  }
  // Reached by (0, 0) too, since no row searched holds that pair.
  return Text("UNDEF");
}

// Accepts second names such as BKS, TAB and ENTER, which KeyNameOf never gives. The reverse holds
// as well: UNDEF and the numbers of characters from 128 up are no names here.
bool FindKeyName(const Text& name) {
  for (const KeyNameEntry& entry : KeyNameTable) {
    if (entry.Name == name.View()) return true;
  }
  return false;
}
