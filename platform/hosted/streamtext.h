#pragma once
// The text of the standard streams on a real host (textconventions.h's
// Conventions, ToStreamText and FromStreamText, in streamtext.cpp), and for
// the backend, setting the run's conventions at its start (a host that keeps
// DOS's text never does).
#include "platform/core/textconventions.h"

namespace hosted {

void SetTextConventions(const TextConventions& conventions);

}  // namespace hosted
