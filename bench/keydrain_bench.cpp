// KEYDRAIN with about 100 MB of lines as the keyboard (the standard input,
// without a terminal) against cat reading the same file: every byte is a
// keystroke KEYDRAIN takes (target: well under a second).
#include "bench/runner.h"

namespace {

void KeyDrain() {
  std::string keys = bench::Lines(bench::ScratchDir(), 100'000'000, true);
  // No controlling terminal, so that the standard input is the keyboard.
  bench::Measurement ours = bench::Measure({{"setsid", "-w", bench::ProgramDir() + "/keydrain"}, keys, "/dev/null", {}});
  bench::Measurement peer = bench::Measure({{"setsid", "-w", "cat"}, keys, "/dev/null", {}});
  bench::Report("keydrain, 100 MB file as the keyboard", ours, peer, "cat");
}

bench::Registration keydrain("keydrain", KeyDrain);

}  // namespace
