// The master environment on a real host: a file holding the bytes of the
// root command processor's environment block, read under an exclusive lock
// and mapped with its MCB while open, written back only when it changed.
// A block whose folder the user may not write is read without the lock
// (the block is replaced whole, so a reader never sees half of one); only a
// change of it fails, naming the lock.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/hosted/masterfile.h"
#include "platform/hosted/memoryimage.h"
#include "platform/memory.h"

namespace hosted {
namespace {

std::string path;  // for messages
int hostError = 0;
std::vector<uint8_t> region;  // the MCB paragraph, then the block
std::vector<uint8_t> original;
bool isOpen = false;
// Open without the lock, which could not be made: its file and the error.
bool readOnly = false;
std::string lockPath;
int lockError = 0;

MasterFileResult ReadOrCreate(std::vector<uint8_t>& block) {
  bool missing = false;
  MasterFileResult result = ReadMasterFile(block, missing);
  if (result != MasterFileResult::Ok || !missing) return result;
  block.assign(DefaultMasterBlockSize, 0);
  return readOnly ? MasterFileResult::Ok : ReplaceMasterFile(block.data(), block.size());
}

// A lock the user may not make in that folder, and only that.
bool LockRefused(MasterFileResult result) {
  return result == MasterFileResult::HostError && (hostError == EACCES || hostError == EPERM || hostError == EROFS);
}

}  // namespace

bool IsMasterBlockSize(uint64_t size) { return size >= 16 && size <= MaxMasterBlockSize && size % 16 == 0; }

MasterFileResult HostFailure(int error) {
  hostError = error;
  return MasterFileResult::HostError;
}

void SetMasterFilePath(std::string file) { path = std::move(file); }

MasterFileResult OpenMasterFile() {
  if (isOpen) return MasterFileResult::Ok;
  hostError = 0;
  readOnly = false;
  MasterFileResult result = LocateMasterFile();
  if (result == MasterFileResult::Ok) result = InspectMasterFile();
  if (result == MasterFileResult::Ok) {
    std::string blockPath = path;
    result = LockMasterFile();
    if (LockRefused(result)) {
      readOnly = true;
      lockPath = path;
      lockError = hostError;
      path = blockPath;
      hostError = 0;
      result = MasterFileResult::Ok;
    }
  }
  std::vector<uint8_t> block;
  if (result == MasterFileResult::Ok) result = ReadOrCreate(block);
  if (result != MasterFileResult::Ok) {
    ReleaseMasterFile();
    return result;
  }
  region = BlockWithMcb(block, RootPspSegment);
  original = std::move(block);
  ShowMasterEnvironment(region);
  isOpen = true;
  return MasterFileResult::Ok;
}

MasterFileResult CloseMasterFile() {
  if (!isOpen) return MasterFileResult::Ok;
  isOpen = false;
  HideMasterEnvironment();
  MasterFileResult result = MasterFileResult::Ok;
  if (!std::equal(original.begin(), original.end(), region.begin() + 16)) {
    if (readOnly) {
      SetMasterFilePath(lockPath);
      result = HostFailure(lockError);
    } else {
      result = ReplaceMasterFile(region.data() + 16, original.size());
    }
  }
  ReleaseMasterFile();
  return result;
}

const char* MasterFilePath() { return path.c_str(); }

int MasterFileHostError() { return hostError; }

}  // namespace hosted
