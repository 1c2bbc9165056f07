#include "platform/dosservices.h"

#include <windows.h>

#include "platform/hosted/idle.h"

namespace hosted {

void GiveTimeSliceAway() { SwitchToThread(); }

}  // namespace hosted

namespace dos {

Version GetVersion() { return {5, 50}; }  // what DOS programs find in a Windows console

}  // namespace dos
