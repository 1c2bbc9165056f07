// PRYM in a pseudo-terminal against bash's read in the same terminal: the
// processor time of a 5-second wait as a share of its wall time (target
// under 1%), the time from a key press to the exit (target at most one tick
// more, for Esc plus the wait that tells a lone Esc from a sequence), and
// the start-up of /VERSION against /bin/true (target at most 3 times).
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/runner.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double TickSeconds = 86400.0 / 1573040.0;
constexpr double LoneEscSeconds = 0.040;
constexpr int KeyRuns = 15;

struct TerminalRun {
  double wallSeconds = 0;  // from the start, or from the key, to the exit
  double cpuSeconds = 0;
  int status = -1;
};

// Drops what the program writes, so that it never blocks on a full terminal.
void DrainTerminal(int master) {
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  while (poll(&ready, 1, 0) > 0 && read(master, buffer, sizeof buffer) > 0) {
  }
}

// Runs argv with a new pseudo-terminal as its controlling terminal. With a
// key, waits until the program reads keys byte by byte, then types the key
// and measures from there to the exit; without, measures the whole run.
TerminalRun RunInTerminal(const std::vector<std::string>& argv, const std::string& key) {
  TerminalRun run;
  int master = -1;
  auto start = Clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return run;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (!key.empty()) {
    auto giveUp = Clock::now() + std::chrono::seconds(10);
    for (termios mode{}; tcgetattr(master, &mode) != 0 || (mode.c_lflag & ICANON) != 0;) {
      if (Clock::now() > giveUp) {
        kill(pid, SIGKILL);
        break;
      }
      DrainTerminal(master);
      usleep(1000);
    }
    usleep(20'000);  // settled in its wait
    DrainTerminal(master);
    start = Clock::now();
    if (write(master, key.data(), key.size()) < 0) kill(pid, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  for (;;) {
    pid_t done = wait4(pid, &status, WNOHANG, &usage);
    if (done == pid) break;
    DrainTerminal(master);
    pollfd ready{master, POLLIN, 0};
    poll(&ready, 1, 1);
  }
  run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  close(master);
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double KeyToExit(const std::vector<std::string>& argv, const std::string& key) {
  std::vector<double> seconds;
  for (int i = 0; i < KeyRuns; ++i) seconds.push_back(RunInTerminal(argv, key).wallSeconds);
  return Median(seconds);
}

void WaitingCpu(const std::string& prym) {
  TerminalRun ours = RunInTerminal({prym, "/t:,5"}, "");
  TerminalRun peer = RunInTerminal({"bash", "-c", "read -rsn1 -t 5"}, "");
  double ourShare = ours.cpuSeconds / ours.wallSeconds;
  double peerShare = peer.cpuSeconds / peer.wallSeconds;
  std::printf("%-44s %8.4f s cpu %6.3f%% of %5.2f s  %-16s %8.4f s cpu %6.3f%%   ratio %.2f  (target: under 1%%)%s\n",
              "prym /t:,5 waiting", ours.cpuSeconds, 100 * ourShare, ours.wallSeconds, "bash read -t 5",
              peer.cpuSeconds, 100 * peerShare, ours.cpuSeconds / std::max(peer.cpuSeconds, 1e-6),
              ours.status == 6 && ourShare < 0.01 ? "" : "  MISSED");
  std::fflush(stdout);
}

void KeyLatency(const std::string& prym, const char* what, const std::string& key, double allowance) {
  double ours = KeyToExit({prym}, key);
  double peer = KeyToExit({"bash", "-c", "read -rsn1"}, key);
  std::printf("%-44s %8.4f s   %-30s %8.4f s   ratio %.2f  (%.1f ticks more; target at most %.1f)%s\n", what, ours,
              "bash read -rsn1", peer, ours / peer, (ours - peer) / TickSeconds, allowance / TickSeconds,
              ours - peer <= allowance ? "" : "  MISSED");
  std::fflush(stdout);
}

void Prym() {
  const std::string prym = bench::ProgramDir() + "/prym";
  WaitingCpu(prym);
  KeyLatency(prym, "prym, key press to exit", "a", TickSeconds);
  KeyLatency(prym, "prym, Esc to exit", "\x1b", TickSeconds + LoneEscSeconds);
  bench::Measurement ours = bench::Measure({{prym, "/VERSION"}, "/dev/null", "/dev/null", {}}, 30);
  bench::Measurement peer = bench::Measure({{"/bin/true"}, "/dev/null", "/dev/null", {}}, 30);
  bench::Report("prym /VERSION (target: ratio at most 3)", ours, peer, "/bin/true");
}

bench::Registration prym("prym", Prym);

}  // namespace
