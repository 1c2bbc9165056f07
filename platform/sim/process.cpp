/*
 * Plays out child programs from answers set beforehand: the sim functions set them, the process
 * functions consume them and record each call, and sim hands the records back. Both sides share
 * the variables below, so ResetProcess must clear them between runs. A start stamp needs
 * WatchChildStart before LoadAndExecute, and can be read afterwards.
 */
#include "platform/process.h"

#include <deque>

#include "platform/bios.h"
#include "platform/sim/sim.h"

namespace {

std::deque<sim::ResizeAnswer> resizeAnswers;
std::vector<uint16_t> resizeRequests;
uint16_t execError = 0;
uint32_t execRunTicks = 0;
sim::ExecCall lastExec;
bool watchingChildStart = false;
bool childStartTaken = false;
uint32_t childStartTicks = 0;
int longestCommandTail = 255;

}  // namespace

namespace sim {

void ResetProcess() {
  resizeAnswers.clear();
  resizeRequests.clear();
  execError = 0;
  execRunTicks = 0;
  lastExec = ExecCall{};
  watchingChildStart = childStartTaken = false;
  childStartTicks = 0;
  longestCommandTail = 255;
}

void QueueResizeAnswer(ResizeAnswer answer) { resizeAnswers.push_back(answer); }
std::vector<uint16_t> ResizeRequests() { return resizeRequests; }

void SetExecOutcome(uint16_t error, uint32_t runTicks) {
  execError = error;
  execRunTicks = runTicks;
}

ExecCall LastExec() { return lastExec; }

bool ChildStartWatched() { return watchingChildStart; }

void SetLongestCommandTail(int characters) { longestCommandTail = characters; }

}  // namespace sim

namespace process {

uint16_t ResizeOwnBlock(uint16_t paragraphs, uint16_t& largest) {
  resizeRequests.push_back(paragraphs);
  // The request is recorded even when no answer is queued; `largest` then keeps the caller's
  // value.
  if (resizeAnswers.empty()) return 0;
  sim::ResizeAnswer answer = resizeAnswers.front();
  resizeAnswers.pop_front();
  largest = answer.largest;
  return answer.error;
}

uint16_t ProgramImageParagraphs() { return 0x0400; }

int LongestCommandTail() { return longestCommandTail; }

void WatchChildStart() {
  watchingChildStart = true;
  childStartTaken = false;
}

// Stopping leaves the stamp in place, so ChildStartStamp still gives it until the next watch
// begins.
void StopWatchingChildStart() { watchingChildStart = false; }

bool ChildStartStamp(uint32_t& ticks) {
  if (childStartTaken) ticks = childStartTicks;
  return childStartTaken;
}

// The stamp comes with the first tick of the child's run, as the count
// stood before it: a child that runs no tick has none.
uint16_t LoadAndExecute(const char* program, const uint8_t* commandTail) {
  ++lastExec.count;
  lastExec.program = program;
  // The count byte covers neither itself nor the closing CR, hence 2 more: a count of 3 copies 5
  // bytes.
  lastExec.tail.assign(reinterpret_cast<const char*>(commandTail), size_t(commandTail[0]) + 2);
  // A failed load is counted and recorded too, but moves no clock and sets no stamp.
  if (execError != 0) return execError;
  // One watch stamps one child: a later one leaves the first stamp standing.
  if (watchingChildStart && execRunTicks > 0 && !childStartTaken) {
    childStartTicks = bios::TickCount();
    childStartTaken = true;
  }
  sim::AdvanceTicks(execRunTicks);
  return 0;
}

}  // namespace process
