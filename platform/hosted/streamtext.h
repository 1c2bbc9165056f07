#pragma once
// The backend's: setting the text conventions of the run at its start (a
// host that keeps DOS's text never does).
#include "platform/core/textconventions.h"

namespace hosted {

void SetTextConventions(const TextConventions& conventions);

}  // namespace hosted
