// make bench-dos: the DOS programs as a DOS user's PC runs them. In DOSBox
// at cycles=fixed 3000 (what DOSBox gives a real-mode program by default,
// about a 386SX), NOREP and FILESANE filter about 200 KB of lines of four
// shapes, with CR LF ends, side by side with FLOOR (the least a line filter
// does); TICKS reads the PC's clock around each run. Each figure is the
// median of 3 runs; each output must equal the host build's on the same
// input. Then PRYM /VERSION 20 times from a batch file, and each program's
// size and the memory it needs to start.
//
// Usage: dos_bench HOST_PROGRAMS (build/bin); the DOS build is DOS_BUILD_DIR
// or build-dos of the source tree. Exit code 1 when a run failed or an
// output differs; a figure over its limit is marked OVER.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/dos/dosbox.h"
#include "tests/fixtures.h"

namespace {

namespace fs = std::filesystem;
using Random = std::mt19937;

constexpr int Runs = 3;
constexpr size_t Bytes = 200'000;
constexpr auto Limit = std::chrono::seconds(900);
const std::string Cycles = "fixed 3000";

std::string Letters(Random& random, size_t length) {
  static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz abcdefghijklm ABCDEFGHIJ,.0123";
  std::string text(length, ' ');
  for (char& c : text) c = Alphabet[random() % (sizeof Alphabet - 1)];
  return text;
}

// Words of letters and digits between blanks and dots, as the titles and
// names a batch file hands to FILESANE.
std::string NameLike(Random& random) {
  const size_t length = 10 + random() % 31;
  std::string line;
  while (line.size() < length) {
    if (!line.empty()) line += random() % 3 == 0 ? '.' : ' ';
    for (size_t n = 2 + random() % 7; n > 0; --n) {
      const unsigned kind = random() % 10;
      line += char(kind < 6 ? 'a' + random() % 26 : kind < 9 ? 'A' + random() % 26 : '0' + random() % 10);
    }
  }
  line.resize(length);
  return line;
}

struct Shape {
  const char* name;
  std::string (*next)(Random& random, const std::string& previous);
};

const Shape Shapes[] = {
    {"typical text, 30-60, a third repeating",
     [](Random& r, const std::string& p) { return !p.empty() && r() % 3 == 0 ? p : Letters(r, 30 + r() % 31); }},
    {"20,000 lines of 8 characters", [](Random& r, const std::string&) { return Letters(r, 8); }},
    {"800 lines of 250 characters", [](Random& r, const std::string&) { return Letters(r, 250); }},
    {"file-name-like lines, 10-40", [](Random& r, const std::string&) { return NameLike(r); }},
};

std::string LinesOf(const Shape& shape) {
  Random random(1991);
  std::string text, line;
  while (text.size() < Bytes) {
    line = shape.next(random, line);
    text += line + "\r\n";
  }
  return text;
}

struct Filter {
  const char* dosName;
  const char* hostName;  // "" for the floor, which has no host build
  double limit;          // of the floor's time
};

const Filter Filters[] = {{"FLOOR", "", 0}, {"NOREP", "norep", 1.5}, {"FILESANE", "filesane", 2.5}};

// Ticks as TICKS writes them, "ticks clocks" a line, in ticks.
std::vector<double> ReadTicks(const std::string& text) {
  std::vector<double> times;
  std::istringstream lines(text);
  for (double ticks, clocks; lines >> ticks >> clocks;) times.push_back(ticks + clocks / 65536);
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// What the host build writes for the input, with the DOS text conventions.
std::string HostOutput(const std::string& hostPrograms, const char* program, const std::string& input) {
  const fs::path folder = fs::temp_directory_path() / ("dosbench-" + std::to_string(getpid()) + "-" + program);
  fs::create_directories(folder);
  fixtures::WriteFile((folder / "in").string(), input);
  const std::string command = "DOSBATCH_TEXT=dos '" + hostPrograms + "/" + program + "' <'" + (folder / "in").string() +
                              "' >'" + (folder / "out").string() + "'";
  const int status = std::system(command.c_str());
  std::string output = status == 0 ? fixtures::ReadFile((folder / "out").string()) : "(the host build failed)";
  fs::remove_all(folder);
  return output;
}

// One DOSBox run of a shape: the filters in turn, run after run, each
// between two readings of the clock.
dosrig::Case ShapeCase(const std::string& input) {
  dosrig::Case c{"shape", "TICKS /M\n", {{"IN.TXT", input}}, {}, {}};
  for (int run = 0; run < Runs; ++run) {
    for (const Filter& filter : Filters) {
      c.batch += std::string("TICKS >>") + filter.dosName + ".TIM\n" + filter.dosName + " <IN.TXT >" +
                 filter.dosName + ".OUT\nTICKS >>" + filter.dosName + ".TIM\n";
    }
  }
  return c;
}

constexpr int StartRuns = 20;

dosrig::Case StartCase() {
  dosrig::Case c{"start", "TICKS /M\n", {}, {}, {}};
  for (int run = 0; run < Runs; ++run) {
    c.batch += "TICKS >>START.TIM\n";
    for (int i = 0; i < StartRuns; ++i) c.batch += "PRYM /VERSION >NUL\n";
    c.batch += "TICKS >>START.TIM\n";
  }
  return c;
}

// The median of the runs' times, each the second reading of a pair less the
// first; negative when the readings are missing.
double MedianTime(const dosrig::CaseOutcome& outcome, const std::string& file) {
  const std::string* text = dosrig::FindFile(outcome.files, file);
  if (text == nullptr) return -1;
  std::vector<double> readings = ReadTicks(*text), times;
  if (readings.size() != 2 * Runs) return -1;
  for (size_t i = 0; i + 1 < readings.size(); i += 2) times.push_back(readings[i + 1] - readings[i]);
  return Median(times);
}

const char* Mark(bool within) { return within ? "" : " OVER"; }

struct Program {
  const char* name;
  long sizeBefore;          // bytes of the .COM before this benchmark's work
  long limit;               // at most this many bytes
  long memoryBefore;        // bytes it needed to start then, which it must not exceed
};

const Program Programs[] = {
    {"PRYM", 31448, 31448 * 7 / 10, 44528},   {"NOREP", 17296, 17296 * 7 / 10, 54944},
    {"FILESANE", 13272, 13272 * 7 / 10, 48768}, {"LAPSE", 12040, 12040 * 7 / 10, 15792},
    {"KEYDRAIN", 3664, 1536, 5312},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dos_bench HOST_PROGRAMS\n");
    return 2;
  }
  const std::string hostPrograms = argv[1];
  bool failed = false;

  std::vector<std::string> inputs;
  for (const Shape& shape : Shapes) inputs.push_back(LinesOf(shape));
  // Each shape, and the start-up, in a DOSBox of its own, all at once.
  std::vector<std::vector<dosrig::Case>> groups;
  for (const std::string& input : inputs) groups.push_back({ShapeCase(input)});
  groups.push_back({StartCase()});
  std::vector<std::future<dosrig::GroupOutcome>> running;
  for (const auto& group : groups) {
    running.push_back(std::async(std::launch::async, [&group] { return dosrig::RunGroup(group, Limit, Cycles); }));
  }
  std::vector<dosrig::GroupOutcome> outcomes;
  for (auto& run : running) outcomes.push_back(run.get());

  std::printf("DOSBox, cycles=%s; ticks of the PC's clock (18.2 a second), the median of %d runs\n", Cycles.c_str(),
              Runs);
  std::printf("%-40s %7s   %-22s %-22s %s\n", "input (CR LF)", "floor", "NOREP (limit)", "FILESANE (limit)", "output");
  for (size_t s = 0; s < std::size(Shapes); ++s) {
    const dosrig::GroupOutcome& outcome = outcomes[s];
    if (!outcome.failure.empty() || outcome.cases.empty()) {
      std::printf("%-40s FAILED: %s\n%s\n", Shapes[s].name, outcome.failure.c_str(), outcome.log.c_str());
      failed = true;
      continue;
    }
    const dosrig::CaseOutcome& result = outcome.cases[0];
    const double floor = MedianTime(result, "FLOOR.TIM");
    std::printf("%-40s %7.2f", Shapes[s].name, floor);
    std::string check = "same as the host build's";
    for (const Filter& filter : Filters) {
      if (*filter.hostName == '\0') continue;
      const double time = MedianTime(result, std::string(filter.dosName) + ".TIM");
      const double ratio = floor > 0 && time > 0 ? time / floor : 0;
      char figure[40];
      std::snprintf(figure, sizeof figure, "%.2f %.2fx (%.1f)%s", time, ratio, filter.limit,
                    Mark(ratio > 0 && ratio <= filter.limit));
      std::printf("   %-22s", figure);
      const std::string* output = dosrig::FindFile(result.files, std::string(filter.dosName) + ".OUT");
      if (time <= 0 || output == nullptr || *output != HostOutput(hostPrograms, filter.hostName, inputs[s])) {
        check = std::string(filter.dosName) + " DIFFERS";
        failed = true;
      }
    }
    std::printf(" %s\n", check.c_str());
  }

  const dosrig::GroupOutcome& start = outcomes.back();
  const double startTime = start.failure.empty() && !start.cases.empty() ? MedianTime(start.cases[0], "START.TIM") : -1;
  if (startTime < 0) failed = true;
  std::printf("\nPRYM /VERSION %d times from a batch file: %.2f ticks (limit 1.5)%s\n", StartRuns, startTime,
              Mark(startTime >= 0 && startTime <= 1.5));

  std::printf("\n%-9s %8s %8s %8s   %s\n", "program", "bytes", "limit", "before", "memory to start (before)");
  for (const Program& program : Programs) {
    const std::string file = dosrig::BuildDir() + "/bin/" + program.name + ".COM";
    std::error_code error;
    const long size = long(fs::file_size(file, error));
    const long memory = long(dosrig::ElfSymbol(file + ".elf", "__program_paragraphs")) * 16;
    std::printf("%-9s %8ld %8ld %8ld%s   %.1f KB (%.1f KB)%s\n", program.name, error ? -1L : size, program.limit,
                program.sizeBefore, Mark(!error && size <= program.limit), memory / 1000.0,
                program.memoryBefore / 1000.0, Mark(memory > 0 && memory <= program.memoryBefore));
  }
  return failed ? 1 : 0;
}
