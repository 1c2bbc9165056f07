/*
 * Words a master environment result as a reason, the path and, for HostError alone, the host's
 * error text.
 */
#include "platform/host.h"
#include "platform/memory.h"

namespace memory {

Text MasterEnvironmentFailure(MasterEnvironmentResult result) {
  using R = MasterEnvironmentResult;
  Text message;
  switch (result) {
    case R::UnsafeFolder: message.Assign("Refusing a folder that is a symbolic link, another user's or open to others: "); break;
    case R::SymbolicLink: message.Assign("Refusing a symbolic link: "); break;
    case R::NotARegularFile: message.Assign("Not a regular file: "); break;
    case R::BadSize: message.Assign("Size is not a multiple of 16 from 16 to 32768 bytes: "); break;
    case R::HostError:
    case R::Ok: break;
  }
  // Path and error number are shared state, not part of the result: fetch the message before
  // another open sets the number to 0.
  message.Append(MasterEnvironmentPath());
  if (result == R::HostError) {
    message.Append(": ");
    message.Append(host::ErrorText(MasterEnvironmentHostError()));
  }
  return message;
}

}  // namespace memory
