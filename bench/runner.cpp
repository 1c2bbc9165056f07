/*
 * Times other programs as child processes and prints how they compare. Benchmarks in other files
 * enter a registry through static objects before main runs; main then sets the program and scratch
 * folders, calls the chosen benchmarks in registry order and removes the scratch folder. Both
 * folder names are empty until main has set them, so a benchmark may ask for them when it is
 * called but not while it registers.
 */
#include "bench/runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

namespace bench {
namespace {

std::string programDir;
std::string scratchDir;

// The list lives inside the function so that it exists at the first call: Registration objects in
// different source files are constructed in no fixed order.
std::vector<std::pair<const char*, BenchFunction>>& Registry() {
  static std::vector<std::pair<const char*, BenchFunction>> registry;
  return registry;
}

}  // namespace

Registration::Registration(const char* name, BenchFunction function) { Registry().push_back({name, function}); }

const std::string& ProgramDir() { return programDir; }
const std::string& ScratchDir() { return scratchDir; }

// The clock covers fork, exec and the wait, so start-up cost is part of each time. Seconds keep
// the lowest run and memory the highest, while status is that of the last run.
Measurement Measure(const Command& command, int runs) {
  Measurement best;
  best.seconds = 1e30;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      int in = open(command.input.c_str(), O_RDONLY);
      int out = open(command.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, 0);
      dup2(out, 1);
      // putenv keeps the pointer itself; the strings belong to command and stay alive until exec
      // copies them.
      for (const std::string& e : command.env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv;
      for (const std::string& a : command.argv) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      // Reached when exec fails. _exit leaves alone the parent's unwritten stdio text, of which
      // the child holds a copy.
      _exit(127);
    }
    int status;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best.seconds = std::min(best.seconds, seconds);
    best.peakKilobytes = std::max(best.peakKilobytes, usage.ru_maxrss);
    // Death by a signal is reported as 128 plus its number, for example 137 for signal 9.
    best.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return best;
}

std::string Lines(const std::string& directory, long bytes, bool crlf) {
  std::string path = directory + (crlf ? "/lines-crlf.txt" : "/lines-lf.txt");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::mt19937 random(1991);
  std::string line, previous;
  long written = 0;
  std::vector<char> buffer;
  while (written < bytes) {
    if (!previous.empty() && random() % 3 == 0) {
      line = previous;
    } else {
      line.assign(30 + random() % 31, ' ');
      for (char& c : line) c = char("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ.0123456789"[random() % 48]);
    }
    buffer.insert(buffer.end(), line.begin(), line.end());
    if (crlf) buffer.push_back('\r');
    buffer.push_back('\n');
    written += long(line.size()) + (crlf ? 2 : 1);
    previous = line;
    if (buffer.size() > (1 << 20)) {
      std::fwrite(buffer.data(), 1, buffer.size(), f);
      buffer.clear();
    }
  }
  std::fwrite(buffer.data(), 1, buffer.size(), f);
  std::fclose(f);
  return path;
}

std::vector<Measurement> MeasureSideBySide(const std::vector<Command>& commands, int runs) {
  std::vector<Measurement> best(commands.size());
  for (int run = 0; run < runs; ++run) {
    for (size_t i = 0; i < commands.size(); ++i) {
      Measurement m = Measure(commands[i], 1);
      // The first run has to set the time, since the initial 0 would beat every real one.
      if (run == 0 || m.seconds < best[i].seconds) best[i].seconds = m.seconds;
      best[i].peakKilobytes = std::max(best[i].peakKilobytes, m.peakKilobytes);
      best[i].status = m.status;
    }
  }
  return best;
}

void Report(const std::string& what, const Measurement& ours, const Measurement& peer, const std::string& peerName) {
  std::printf("%-44s %8.3f s %7ld KB   %-22s %8.3f s   ratio %.2f\n", what.c_str(), ours.seconds, ours.peakKilobytes,
              peerName.c_str(), peer.seconds, ours.seconds / peer.seconds);
  std::fflush(stdout);
}

}  // namespace bench

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: benchmarks BIN_DIR [NAME...]\n");
    return 2;
  }
  bench::programDir = argv[1];
  char scratch[] = "/tmp/suite-bench-XXXXXX";
  bench::scratchDir = mkdtemp(scratch);
  std::printf("ratio = ours / peer (below 1: ours is faster); times are the best of several runs\n");
  for (auto& [name, function] : bench::Registry()) {
    // With no names given every benchmark runs; otherwise a name must match exactly.
    bool wanted = argc == 2;
    for (int i = 2; i < argc; ++i) wanted |= std::strcmp(argv[i], name) == 0;
    if (wanted) function();
  }
  std::string cleanup = "rm -rf " + bench::scratchDir;
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
