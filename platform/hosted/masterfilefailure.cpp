#include "platform/core/backend.h"
#include "platform/memory.h"
#include "platform/core/textstream.h"

namespace memory {

void WriteMasterEnvironmentFailure(TextOutput& out, MasterEnvironmentResult result) {
  using R = MasterEnvironmentResult;
  switch (result) {
    case R::UnsafeFolder: out.Write("Refusing a folder that is a symbolic link, another user's or open to others: "); break;
    case R::SymbolicLink: out.Write("Refusing a symbolic link: "); break;
    case R::NotARegularFile: out.Write("Not a regular file: "); break;
    case R::BadSize: out.Write("Size is not a multiple of 16 from 16 to 32768 bytes: "); break;
    case R::HostError:
    case R::Ok: break;
  }
  out.Write(MasterEnvironmentPath());
  if (result == R::HostError) {
    out.Write(": ");
    out.Write(backend::ErrorText(MasterEnvironmentHostError()));
  }
}

}  // namespace memory
