// NOREP and FILESANE on about 100 MB of lines of five shapes, in both text
// modes, side by side with the floor (bench/floor.cpp, the least a filter of
// their kind does) and with LC_ALL=C uniq on the same lines with LF ends.
// Memory must stay constant whatever the size of the input.
#include <cstdio>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/runner.h"

namespace {

constexpr long Bytes = 100'000'000;
constexpr int Runs = 9;

using Random = std::mt19937;

std::string RandomText(Random& random, size_t length) {
  static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ.0123456789";
  std::string text(length, ' ');
  for (char& c : text) c = Alphabet[random() % (sizeof Alphabet - 1)];
  return text;
}

// Words of letters, a few capitals and digits, between blanks, dots, path
// separators and dashes, as the titles and paths a batch file names.
std::string FileNameLike(Random& random) {
  static constexpr const char* Separators[] = {" ", ".", "/", "\\", "-", "_", ":", " - "};
  size_t length = 10 + random() % 71;
  std::string line;
  while (line.size() < length) {
    if (!line.empty()) line += Separators[random() % std::size(Separators)];
    for (size_t n = 2 + random() % 8; n > 0; --n) {
      unsigned kind = random() % 10;
      line += char(kind < 7 ? 'a' + random() % 26 : kind < 9 ? 'A' + random() % 26 : '0' + random() % 10);
    }
  }
  line.resize(length);
  return line;
}

struct Shape {
  const char* name;
  bool forNorep;  // NOREP's goals are set on the first four
  std::string (*next)(Random& random, const std::string& previous);
};

const Shape Shapes[] = {
    {"1-12 characters", true, [](Random& r, const std::string&) { return RandomText(r, 1 + r() % 12); }},
    {"30-60, a third repeating", true,
     [](Random& r, const std::string& p) { return !p.empty() && r() % 3 == 0 ? p : RandomText(r, 30 + r() % 31); }},
    {"200-255", true, [](Random& r, const std::string&) { return RandomText(r, 200 + r() % 56); }},
    {"30-60, 90 % repeating", true,
     [](Random& r, const std::string& p) { return !p.empty() && r() % 10 != 0 ? p : RandomText(r, 30 + r() % 31); }},
    {"file names, 10-80", false, [](Random& r, const std::string&) { return FileNameLike(r); }},
};

struct Files {
  std::string crlf, lf;
};

// The same lines, from the same seed, ended by CR LF and by LF.
Files WriteLines(const Shape& shape) {
  Files files{bench::ScratchDir() + "/lines-crlf.txt", bench::ScratchDir() + "/lines-lf.txt"};
  FILE* crlf = std::fopen(files.crlf.c_str(), "wb");
  FILE* lf = std::fopen(files.lf.c_str(), "wb");
  Random random(1991);
  std::string line;
  for (long written = 0; written < Bytes; written += long(line.size()) + 2) {
    line = shape.next(random, line);
    std::fwrite(line.data(), 1, line.size(), crlf);
    std::fwrite("\r\n", 1, 2, crlf);
    std::fwrite(line.data(), 1, line.size(), lf);
    std::fputc('\n', lf);
  }
  std::fclose(crlf);
  std::fclose(lf);
  return files;
}

struct Mode {
  const char* name;
  std::vector<std::string> env;
  bool crlf;
};

const Mode Modes[] = {
    {"dos", {}, true},
    {"unix", {"DOSBATCH_TEXT=unix", "LC_ALL=C.UTF-8"}, false},
};

struct Filter {
  const char* program;
  double floorGoal;  // at most this many times the floor
  double uniqGoal;   // and of uniq
};

const Filter Filters[] = {{"norep", 1.25, 0.55}, {"filesane", 2.5, 1.0}};

const char* Mark(double ratio, double goal) { return ratio <= goal ? "" : " OVER"; }

std::string Ratio(double ratio, double goal, bool counts) {
  char text[40];
  std::snprintf(text, sizeof text, "%.2f (%.2f)%s", ratio, goal, counts ? Mark(ratio, goal) : "");
  return text;
}

// A digest of what a command writes, without the CRs of its line ends:
// read in pieces, so that the benchmark's own memory, which a program it
// starts begins with, stays small.
uint64_t OutputOf(bench::Command command) {
  command.output = bench::ScratchDir() + "/output.txt";
  bench::Measure(command, 1);
  FILE* file = std::fopen(command.output.c_str(), "rb");
  uint64_t digest = 14695981039346656037ULL;  // FNV-1a
  bool crHeld = false;
  auto add = [&digest](char c) { digest = (digest ^ uint8_t(c)) * 1099511628211ULL; };
  char piece[65536];
  for (size_t n; (n = std::fread(piece, 1, sizeof piece, file)) > 0;) {
    for (size_t at = 0; at < n; ++at) {
      if (crHeld && piece[at] != '\n') add('\r');
      crHeld = piece[at] == '\r';
      if (!crHeld) add(piece[at]);
    }
  }
  if (crHeld) add('\r');
  std::fclose(file);
  std::remove(command.output.c_str());
  return digest;
}

// Whether the filters write the same lines in both modes, and NOREP the
// lines uniq writes: a faster filter must still be right.
const char* OutputCheck(const Files& files) {
  const bench::Command norepDos{{bench::ProgramDir() + "/norep"}, files.crlf, "", {}};
  const bench::Command norepUnix{{bench::ProgramDir() + "/norep"}, files.lf, "", Modes[1].env};
  const bench::Command filesaneDos{{bench::ProgramDir() + "/filesane"}, files.crlf, "", {}};
  const bench::Command filesaneUnix{{bench::ProgramDir() + "/filesane"}, files.lf, "", Modes[1].env};
  uint64_t uniq = OutputOf({{"uniq"}, files.lf, "", {"LC_ALL=C"}});
  bool same = OutputOf(norepDos) == uniq && OutputOf(norepUnix) == uniq &&
              OutputOf(filesaneDos) == OutputOf(filesaneUnix);
  return same ? "same lines in both modes, NOREP's as uniq's" : "OUTPUT DIFFERS";
}

// Per shape and filter, one group run side by side: the filter in both
// modes, the floor in both, and uniq.
void FiltersOnEveryShape() {
  std::printf("best of %d runs side by side; the unix mode with LC_ALL=C.UTF-8\n", Runs);
  std::printf("%-9s %-26s %-5s %8s %8s   %-18s %-18s %-18s %s\n", "", "shape", "mode", "time", "memory",
              "of the floor", "of uniq", "of dos", "floor, uniq");
  for (const Shape& shape : Shapes) {
    Files files = WriteLines(shape);
    for (const Filter& filter : Filters) {
      std::vector<bench::Command> commands;
      for (const Mode& mode : Modes) {
        const std::string& input = mode.crlf ? files.crlf : files.lf;
        commands.push_back({{bench::ProgramDir() + "/" + filter.program}, input, "/dev/null", mode.env});
        commands.push_back({{FLOOR_PROGRAM, filter.program, mode.name}, input, "/dev/null", {}});
      }
      commands.push_back({{"uniq"}, files.lf, "/dev/null", {"LC_ALL=C"}});
      std::vector<bench::Measurement> m = bench::MeasureSideBySide(commands, Runs);
      const bench::Measurement& uniq = m.back();
      bool counts = shape.forNorep || filter.program != std::string("norep");
      for (size_t i = 0; i < std::size(Modes); ++i) {
        const bench::Measurement& ours = m[2 * i];
        const bench::Measurement& floor = m[2 * i + 1];
        std::string ofDos = i == 0 ? "" : Ratio(ours.seconds / m[0].seconds, 1.10, true);
        std::printf("%-9s %-26s %-5s %6.3f s %5ld KB   %-18s %-18s %-18s %.3f s, %.3f s%s\n", filter.program,
                    shape.name, Modes[i].name, ours.seconds, ours.peakKilobytes,
                    Ratio(ours.seconds / floor.seconds, filter.floorGoal, counts).c_str(),
                    Ratio(ours.seconds / uniq.seconds, filter.uniqGoal, counts).c_str(), ofDos.c_str(), floor.seconds,
                    uniq.seconds, ours.status == 0 ? "" : ", FAILED");
      }
      std::fflush(stdout);
    }
    std::printf("%-9s %-26s output: %s\n", "", shape.name, OutputCheck(files));
    std::remove(files.crlf.c_str());
    std::remove(files.lf.c_str());
  }
}

bench::Registration filters("filters", FiltersOnEveryShape);

}  // namespace
