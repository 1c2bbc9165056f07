/*
 * Pure data: nothing here starts a program. Each table is built on its function's first call and
 * then shared by reference for the rest of the run, while the large case is computed afresh and
 * returned by value. A runner passes the arguments, feeds the input and compares the output byte
 * for byte, so line ends are spelled out as CR LF wherever they matter. Switch errors have a type
 * of their own, since they expect one console line instead of filtered text.
 */
#pragma once
// The cases of the two filters, NOREP and FILESANE, that hold on every
// machine: the end-to-end tests run them through pipes on the host, the
// DOSBox tests through DOS redirection.
#include <string>
#include <vector>

namespace filtercases {

// Filled by position from the braces in the tables, so a new or moved field shifts the meaning of
// each row.
struct FilterCase {
  const char* name;
  std::vector<std::string> args;
  // Rows given as plain literals end at a NUL byte, so a case with one would need an explicit
  // length.
  std::string input, output;
};

// What NOREP writes to its standard output for the input; exit code 0.
inline const std::vector<FilterCase>& NorepFilters() {
  // Where a literal is split after \x1a, the split is needed: a hex escape takes in all hex digits
  // that follow, so an adjoining b or c would become part of it. Windows compare by length too:
  // with /s2 /c3, "xab" gives "ab" and "yabc" gives "abc", which differ, so both lines are
  // written.
  static const std::vector<FilterCase> cases = {
      {"adjacent repeats only", {}, "a\r\na\r\nb\r\na\r\n", "a\r\nb\r\na\r\n"},
      {"a run shrinks to its first line", {}, "x\r\nx\r\nx\r\ny\r\ny\r\n", "x\r\ny\r\n"},
      {"start column", {"/s3"}, "xxABC\r\nyyABC\r\nzzABD\r\n", "xxABC\r\nzzABD\r\n"},
      {"start column with a colon", {"/s:3"}, "xxABC\r\nyyABC\r\n", "xxABC\r\n"},
      {"column count 2", {"/c2"}, "abX\r\nabY\r\n", "abX\r\n"},
      {"column count 3", {"/c3"}, "abX\r\nabY\r\n", "abX\r\nabY\r\n"},
      {"both, in any order", {"/c1", "/s2"}, "aXb\r\nbXc\r\ncYd\r\n", "aXb\r\ncYd\r\n"},
      {"empty windows are equal", {"/s5"}, "abc\r\nxy\r\n", "abc\r\n"},
      {"the first line is always written", {"/s5"}, "\r\nab\r\nabcdE\r\n", "\r\nabcdE\r\n"},
      {"a window cut at the line end", {"/s2", "/c3"}, "xab\r\nyabc\r\nzab\r\n", "xab\r\nyabc\r\nzab\r\n"},
      {"empty after empty", {}, "a\r\n\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
      {"empty after a line with an empty window", {"/s3"}, "ab\r\n\r\nabc\r\n", "ab\r\nabc\r\n"},
      {"case counts", {}, "Abc\r\nabc\r\n", "Abc\r\nabc\r\n"},
      {"blanks count", {}, "a\r\na \r\n", "a\r\na \r\n"},
      {"the largest columns", {"/s255", "/c255"}, "a\r\nb\r\n", "a\r\n"},
      {"words without a slash are ignored", {"file.txt", "/s2", "out"}, "xa\r\nya\r\n", "xa\r\n"},
      {"empty input", {}, "", ""},
      {"a last line without a line end", {}, "a\r\nb", "a\r\nb\r\n"},
      {"CR alone ends a line", {}, "a\ra\rb\r", "a\r\nb\r\n"},
      {"1Ah ends the input", {}, "a\r\nb\x1a" "c\r\nd\r\n", "a\r\nb\r\n"},
      {"1Ah at a line start", {}, "a\r\n\x1a" "b\r\n", "a\r\n"},
      {"LF-only input is one line", {}, "a\na\nb\n", "a\na\nb\n\r\n"},
      {"bytes above 127 pass", {}, "\x82\xff\r\n\x82\xff\r\n\x01\r\n", "\x82\xff\r\n\x01\r\n"},
      {"long lines are cut to 255", {}, std::string(300, 'a') + "\r\n" + std::string(256, 'a') + "\r\nb\r\n",
       std::string(255, 'a') + "\r\nb\r\n"},
  };
  return cases;
}

// Pairs of equal lines of many lengths, so that lines and line ends fall
// across the ends of the buffers; NOREP keeps the first of each pair.
inline FilterCase NorepLargeInput() {
  FilterCase c{"large input through the buffers", {}, "", ""};
  // About a megabyte in 40000 lines. The number keeps neighbouring pairs different and no line
  // empty, so a lone CR is never followed by an LF that would join it into one line end.
  for (int i = 0; i < 40000; ++i) {
    // Both lines of a pair share i / 2: 82 and 83 give 41, one x and "x41". The longest line has
    // 39 + 5 = 44 characters, well below the cut at 255.
    std::string line = std::string(size_t(i / 2 % 40), 'x') + std::to_string(i / 2);
    c.input += line + (i % 3 == 0 ? "\r" : "\r\n");
    // The output ends in CR LF even where the kept line came with CR alone.
    if (i % 2 == 0) c.output += line + "\r\n";
  }
  return c;
}

struct SwitchError {
  std::vector<std::string> args;
  std::string console;  // the one line on the console; exit code 1
};

inline const std::vector<SwitchError>& NorepSwitchErrors() {
  // The message depends on how far the number gets: 256 is read but out of range, 99999 is too
  // big, and the six digits of 123456 get a wording of their own. A slash inside a word starts a
  // switch too, as in a/b.
  static const std::vector<SwitchError> cases = {
      {{"/s0"}, "Invalid value for the start column\r\n"},
      {{"/s256"}, "Invalid value for the start column\r\n"},
      {{"/s-1"}, "Invalid value for the start column\r\n"},
      {{"/c0"}, "Invalid value for the column count\r\n"},
      {{"/C:300"}, "Invalid value for the column count\r\n"},
      {{"/s2", "/s3"}, "Invalid or conflicting options: S3\r\n"},
      {{"/x"}, "Invalid or conflicting options: X\r\n"},
      {{"/s2/x"}, "Invalid or conflicting options: X\r\n"},
      {{"a/b"}, "Invalid or conflicting options: B\r\n"},
      {{"/s"}, "/S:: missing number\r\n"},
      {{"/s:"}, "/S:: missing number\r\n"},
      {{"/s99999"}, "/S:99999: number is too big\r\n"},
      {{"/s123456"}, "/S:123456: number is invalid or too big\r\n"},
      {{"/c+"}, "/C:+: numeric error\r\n"},
  };
  return cases;
}

// What FILESANE writes for the input; exit code 0.
inline const std::vector<FilterCase>& FilesaneFilters() {
  // Names are shortened only as far as needed: "Hello World" has 11 characters and loses e, o and
  // o to reach 8, while "my file" with 7 keeps its vowels.
  static const std::vector<FilterCase> cases = {
      {"each line a short name",
       {},
       "Hello World\r\nreadme.txt\r\nabcdefghijkl\r\n12345678901\r\na.b\r\nmy file\r\n\r\n\t\r\n"
       "my\\dos\\x.bat\r\ngames\\space.exe\r\nReport 12/31/96\r\nab cd ef gh ij\r\n",
       "HLL_WRLD\r\nREDM~TXT\r\nABCDFGHJ\r\n12345678\r\nA~B\r\nMY_FILE\r\n\r\n&\r\n"
       "MY#D#X~B\r\nGMS#SP~E\r\nR12%31%9\r\nAB_CDEGI\r\n"},
      {"empty input", {}, "", ""},
      {"last line without end", {}, "a\r\nlast", "A\r\nLAST\r\n"},
      {"CR alone", {}, "ab\rcd\r", "AB\r\nCD\r\n"},
      {"LF is a character", {}, "a\nb\r\n", "A&B\r\n"},
      {"1Ah ends the input", {}, "one\r\ntw\x1a" "three\r\n", "ONE\r\nTW\r\n"},
      {"a long line is cut first", {}, std::string(300, 'b') + "\r\nx\r\n", "BBBBBBBB\r\nX\r\n"},
      {"code page 437 bytes pass", {}, "\x82t\xff\r\n", "\x82T_\r\n"},
      {"/? counts only as the first word", {"first", "/?"}, "x y\r\n", "X_Y\r\n"},
  };
  return cases;
}

}  // namespace filtercases
