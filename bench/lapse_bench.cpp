// LAPSE's own cost beside the command it times: `lapse true` against
// `sh -c true` (the command alone) and against `timeout 60 sh -c true` (a
// host tool that also starts the shell and waits for it); and the elapsed
// time LAPSE reports for `sleep 2`, which must be within one tick of 2 s.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/runner.h"

namespace {

constexpr int Runs = 200;  // a start costs about a millisecond: the best of many
constexpr double SecondsPerTick = 86400.0 / 1573040.0;

void Overhead() {
  bench::Measurement ours = bench::Measure({{bench::ProgramDir() + "/lapse", "true"}, "/dev/null", "/dev/null",
                                            {"COMSPEC=/bin/sh"}}, Runs);
  bench::Measurement shell = bench::Measure({{"/bin/sh", "-c", "true"}, "/dev/null", "/dev/null", {}}, Runs);
  bench::Measurement spawner =
      bench::Measure({{"timeout", "60", "/bin/sh", "-c", "true"}, "/dev/null", "/dev/null", {}}, Runs);
  bench::Report("lapse true (target: ratio at most 1.5)", ours, shell, "sh -c true");
  bench::Report("lapse true", ours, spawner, "timeout 60 sh -c true");
  std::printf("%-44s %.3f ms; sh -c true %.3f ms; timeout 60 sh -c true %.3f ms\n", "lapse true, best of 200",
              ours.seconds * 1e3, shell.seconds * 1e3, spawner.seconds * 1e3);
}

void SleepTwo() {
  std::string report = bench::ScratchDir() + "/lapse-report.txt";
  bench::Measure({{bench::ProgramDir() + "/lapse", "sleep", "2"}, "/dev/null", report, {"COMSPEC=/bin/sh"}}, 1);
  std::ifstream in(report, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  size_t at = all.find("Elapsed time: ");
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
  if (at == std::string::npos ||
      std::sscanf(all.c_str() + at, "Elapsed time: %d:%d:%d.%d", &hours, &minutes, &seconds, &hundredths) != 4) {
    std::printf("lapse sleep 2: no report\n");
    return;
  }
  double elapsed = hours * 3600.0 + minutes * 60.0 + seconds + hundredths / 100.0;
  double offTicks = (elapsed - 2.0) / SecondsPerTick;
  std::printf("%-44s %02d:%02d:%02d.%02d   %+.2f ticks from 2 s   %s\n", "lapse sleep 2, reported elapsed time", hours,
              minutes, seconds, hundredths, offTicks, std::fabs(offTicks) <= 1.0 ? "within one tick" : "OFF BY MORE");
  std::fflush(stdout);
}

bench::Registration overhead("lapse", Overhead);
bench::Registration sleepTwo("lapse-sleep", SleepTwo);

}  // namespace
