#include "lapse/fatalexit.h"

#include "platform/core/runtime.h"
#include "platform/doshandle.h"

void FatalExit(std::string_view text) {
  if (!text.empty()) dos::WriteHandle(2, text.data(), text.size());  // nothing is left to report a failure to
  Halt(0);
}
