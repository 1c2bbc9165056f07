#pragma once
// The start stamp of a child on a real host, which knows the moment it has
// started the child: the backend's LoadAndExecute calls StampChildStart then.

namespace hosted {

void StampChildStart();

}  // namespace hosted
