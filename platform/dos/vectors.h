#pragma once
// The interrupt vectors the program takes. Each owner gives its vector back
// when it is done, and backend::Exit gives back whatever is still taken: a
// vector left pointing into the program would send the next interrupt into
// memory DOS hands to the next program.
#include <cstdint>

#include "platform/doscrt/realmode.h"

namespace dosvectors {

// Points the vector at the handler, with interrupts off so that no
// interrupt finds it half written; `previous` receives what it held and
// must last until the vector is given back (a handler that goes on to the
// previous one jumps through it). Taking a vector twice changes nothing.
void Take(uint8_t vector, void (*handler)(), realmode::FarPointer& previous);
bool Taken(uint8_t vector);

// Puts back what Take found: unconditionally, even when another program has
// taken the vector since, as one that did chains into this program's
// memory, which is not to be trusted after its end.
void GiveBack(uint8_t vector);
void GiveBackAll();

// INT 23h (Ctrl-C) and INT 24h (critical error), the program's own ends,
// taken at its start. While a child program runs they are given back, so
// that a Ctrl-C or a critical error during the child's run is the child's,
// handled as DOS and the command processor handle it for any program.
void TakeEndVectors();
void GiveBackEndVectors();

}  // namespace dosvectors
