#pragma once
// The backend's: what the multitasker idle calls do on a host, which
// schedules for us.

namespace hosted {

// Gives the processor away: while the program waits for a key, until the
// next tick or a keystroke, so the wait costs no processor time; otherwise
// only for a yield, so a busy filter loses nothing.
void GiveTimeSliceAway();

}  // namespace hosted
