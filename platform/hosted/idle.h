#pragma once
// The backend's: what the multitasker idle calls do on a host, which
// schedules for us.

namespace hosted {

// Gives the rest of the time slice to the host's other programs. A program
// that waits for a key waits in its polls of the keyboard, which sleep
// until the next tick or a keystroke; a busy filter loses nothing here.
void GiveTimeSliceAway();

}  // namespace hosted
