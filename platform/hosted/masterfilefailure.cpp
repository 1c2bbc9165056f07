/*
 * Builds one failure message in order: a reason for the kinds of refusal, the path, then the
 * system's own text for a host error.
 */
#include "platform/core/backend.h"
#include "platform/core/textstream.h"
#include "platform/hosted/masterfile.h"

namespace hosted {

void WriteMasterFileFailure(TextOutput& out, MasterFileResult result) {
  using R = MasterFileResult;
  switch (result) {
    case R::UnsafeFolder: out.Write("Refusing a folder that is a symbolic link, another user's or open to others: "); break;
    case R::SymbolicLink: out.Write("Refusing a symbolic link: "); break;
    case R::NotARegularFile: out.Write("Not a regular file: "); break;
    case R::BadSize: out.Write("Size is not a multiple of 16 from 16 to 32768 bytes: "); break;
    case R::HostError:
    // No reason goes before the path here: a host error's text follows it, and Ok leaves the path
    // alone.
    case R::Ok: break;
  }
  out.Write(memory::MasterEnvironmentPath());
  if (result == R::HostError) {
    out.Write(": ");
    out.Write(backend::ErrorText(memory::MasterEnvironmentHostError()));
  }
}

}  // namespace hosted
