#pragma once
// Runs commands for the benchmarks and measures them.
#include <string>
#include <vector>

namespace bench {

struct Measurement {
  double seconds = 0;      // wall time, the best of the runs
  long peakKilobytes = 0;  // the largest resident set of the runs
  int status = -1;
};

struct Command {
  std::vector<std::string> argv;
  std::string input = "/dev/null";   // file for the standard input
  std::string output = "/dev/null";  // file for the standard output
  std::vector<std::string> env;      // NAME=value added
};

Measurement Measure(const Command& command, int runs = 3);

// Writes about `bytes` of lines of 30 to 60 characters, a third of them a
// repeat of the line before, ended by CR LF or by LF; the same lines for the
// same seed. Returns the path.
std::string Lines(const std::string& directory, long bytes, bool crlf);

// Several commands measured side by side: run after run in turn, so that
// what the machine does meanwhile falls on all of them alike.
std::vector<Measurement> MeasureSideBySide(const std::vector<Command>& commands, int runs);

// The folder of the built programs, and a scratch folder for data.
const std::string& ProgramDir();
const std::string& ScratchDir();

void Report(const std::string& what, const Measurement& ours, const Measurement& peer, const std::string& peerName);

using BenchFunction = void (*)();
struct Registration {
  Registration(const char* name, BenchFunction function);
};

}  // namespace bench
