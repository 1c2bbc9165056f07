#pragma once
// The keyboard poll of a real host, and the backend's keyboard as the poll
// sees it.
#include <cstdint>

namespace hosted {

// The backend's: whether a keystroke is waiting (or has begun to arrive),
// never waiting; and waiting until one may be, for at most the given time.
bool KeystrokeReady();
void AwaitKeystroke(uint64_t nanoseconds);

// INT 16h function 01h, for the backend's KeystrokeWaiting once it holds no
// keystroke at hand. A program that polls an empty keyboard again within
// the same timer tick is waiting for a key, as Windows knew of the DOS
// programs it ran: that poll sleeps until the next tick or a keystroke, so
// that a wait costs no processor time whatever loop it turns. A first empty
// poll, and any after a keystroke, answers at once, so that a drain of the
// type-ahead ends at once.
bool PollKeyboard();

}  // namespace hosted
