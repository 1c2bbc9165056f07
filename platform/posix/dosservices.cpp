#include "platform/dosservices.h"

#include <sched.h>

#include "platform/hosted/idle.h"

namespace hosted {

void GiveTimeSliceAway() { sched_yield(); }

}  // namespace hosted

namespace dos {

Version GetVersion() { return {5, 0}; }

}  // namespace dos
