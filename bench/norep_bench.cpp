// NOREP on about 100 MB of CR LF lines against LC_ALL=C uniq on the same
// lines with LF ends; memory must stay constant whatever the input size.
#include "bench/runner.h"

namespace {

void Norep() {
  std::string crlf = bench::Lines(bench::ScratchDir(), 100'000'000, true);
  std::string lf = bench::Lines(bench::ScratchDir(), 100'000'000, false);
  bench::Measurement ours = bench::Measure({{bench::ProgramDir() + "/norep"}, crlf, "/dev/null", {}});
  bench::Measurement peer = bench::Measure({{"uniq"}, lf, "/dev/null", {"LC_ALL=C"}});
  bench::Report("norep, 100 MB of lines", ours, peer, "LC_ALL=C uniq");
}

bench::Registration norep("norep", Norep);

}  // namespace
