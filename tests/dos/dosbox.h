#pragma once
// Runs DOS test cases in DOSBox, headless, a group of cases in one DOSBox
// run (DOSBox takes most of a second to start; a case takes milliseconds).
//
// The rig lays out a fresh folder that DOSBox mounts as C:. Its root holds
// the DOS programs of build-dos (bin/: the suite, tools/: KEYFEED, SCRDUMP,
// VECDUMP, CAPTURE, PROBE and ENDS, bench/: the DOS benchmark's TICKS and
// FLOOR) and LEVEL.BAT; each case has a folder of its
// own with its input files and its batch file. DOSBox's [autoexec] runs the
// cases one after another from a batch file, each in its own folder, and
// exits; the whole run has a time limit, so a case that hangs fails the
// group rather than stalling it. Afterwards the rig reads back every file of
// every case's folder and compares what the case expects, byte for byte.
//
// What a case's batch file can rely on, in DOSBox 0.74: ECHO is off; the
// PATH is C:\;Z:\, so the programs are found by name (CAPTURE needs the
// full name: \PROBE.COM); `>`, `>>` and `<`
// redirect handles 0 and 1, but there is no `2>` (it is an argument), no
// %ERRORLEVEL% and no FOR. Exit codes are read with IF ERRORLEVEL, or with
// `CALL \LEVEL.BAT file`, which writes the current errorlevel to file in
// decimal ("3" and CR LF), or by running the program under CAPTURE, which
// also catches handle 2. `COMMAND /C` does not pass an exit code on.
//
// DOSBox is `dosbox` on the PATH, or the program named by DOSBOX; the DOS
// programs come from DOS_BUILD_DIR (default: build-dos of the source tree).
// DOS_RIG_KEEP=1 keeps each run's folder for a look afterwards.
#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace dosrig {

// Files by name (upper case, as DOS writes them) and their bytes.
using Files = std::vector<std::pair<std::string, std::string>>;

struct Case {
  std::string name;   // the test's name: letters, digits and underscores
  std::string batch;  // the case's batch file; lines ended by LF here, CR LF in DOS
  Files inputs;       // laid out in the case's folder before the run
  Files expected;     // what those files must hold afterwards
  // Pairs of files of the case that must hold the same bytes (a dump of the
  // vectors before a program and one after it).
  std::vector<std::pair<std::string, std::string>> same;
};

struct CaseOutcome {
  bool finished = false;  // its batch file came to its end
  Files files;            // every file its folder holds afterwards
};

struct GroupOutcome {
  std::string failure;  // why the group did not run to its end; empty when it did
  std::string log;      // what DOSBox wrote
  std::vector<CaseOutcome> cases;  // in the order of the group
};

// How long a group's DOSBox run may take: about ten times what the longest
// group takes on a loaded machine whose DOSBox starts cold, so that only a
// case that hangs reaches it.
constexpr std::chrono::seconds GroupLimit{120};

// Runs the cases in one DOSBox run, which must end within limit. cycles is
// DOSBox's setting of the emulated processor's speed: "max" for the tests,
// "fixed 3000" (about a 386SX) for the DOS benchmark.
GroupOutcome RunGroup(const std::vector<Case>& cases, std::chrono::seconds limit = GroupLimit,
                      const std::string& cycles = "max");

// The outcome of the group: run on the first call for that group, kept for
// the later calls.
const GroupOutcome& RunGroupOnce(const std::vector<Case>& cases, std::chrono::seconds limit = GroupLimit);

// The bytes of the file of that name among files; nullptr when it is missing.
const std::string* FindFile(const Files& files, const std::string& name);

// For a test of one case of a group: runs the whole group on the first call
// for that group (a later call finds the outcome kept) and checks the case:
// the group ran, the case finished, each expected file holds exactly its
// bytes, each pair of same files matches.
void ExpectCase(const std::vector<Case>& group, const std::string& name, std::chrono::seconds limit = GroupLimit);

// The folder of the DOS build: DOS_BUILD_DIR, else build-dos of the source tree.
std::string BuildDir();

// The value of a symbol of an ELF file the DOS build linked (a program's
// PROGRAM.COM.elf beside PROGRAM.COM), such as the linker script's
// __program_paragraphs; 0 when the file or the symbol is missing.
unsigned long ElfSymbol(const std::string& elf, const std::string& name);

// A text screen as SCRDUMP writes it: the rows given (the rest blank), each
// padded with blanks to the width and ended by CR LF.
std::string Screen(const std::vector<std::string>& rows, size_t columns = 80, size_t height = 25);

// Batch lines that fill the root environment block of DOSBox's shell. It
// holds 1088 bytes; its strings take 36 of them and its end marker one. Ten
// variables of 94 bytes each (V0 to V9) and the entry `last` leave
// 1088 - 36 - 940 - last - 2 free. Each filled block is a DOSBox run of its
// own: DOSBox's own SET refuses every change of a nearly full block, a
// deletion too, so it cannot be emptied again for the next case.
std::string FillRoot(const std::string& last);

// A case in gtest's messages: its name.
void PrintTo(const Case& c, std::ostream* out);

// Bytes shown with CR, LF and other control bytes escaped, for messages.
std::string Visible(const std::string& bytes);

}  // namespace dosrig
