#pragma once
// The master environment's file on a real host: its open and close, which
// the hosts share, and the backend's primitives they are built on. Each
// returns Ok or why it failed; a failure of the host itself goes through
// HostFailure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory.h"

class TextOutput;

namespace hosted {

using MasterFileResult = memory::MasterEnvironmentResult;

// The master environment's file (memory.h's OpenMasterEnvironment,
// CloseMasterEnvironment, MasterEnvironmentPath and
// MasterEnvironmentHostError), built on the backend's primitives below.
MasterFileResult OpenMasterFile();
MasterFileResult CloseMasterFile();
const char* MasterFilePath();
int MasterFileHostError();

// memory.h's WriteMasterEnvironmentFailure, for the simulated machine too.
void WriteMasterFileFailure(TextOutput& out, MasterFileResult result);

constexpr size_t DefaultMasterBlockSize = 1024;
constexpr size_t MaxMasterBlockSize = 32768;

// Whole paragraphs, from one to MaxMasterBlockSize bytes.
bool IsMasterBlockSize(uint64_t size);

// Shared, for the backend: records the host's error number for messages
// and returns HostError; the file or folder that messages name.
MasterFileResult HostFailure(int error);
void SetMasterFilePath(std::string path);

// The backend's. Finds the file: the one MASTERENV names, else the login
// session's own in the user's private folder.
MasterFileResult LocateMasterFile();
// Whether what is there is a block's file: Ok for a regular file or none
// yet, else why not (a folder, a device, a link); nothing is made beside it.
MasterFileResult InspectMasterFile();
// Takes the exclusive lock on the lock file beside it, waiting while
// another holds it; a failure names the lock file.
MasterFileResult LockMasterFile();
// The whole block; `missing` (and Ok) when there is no file yet.
MasterFileResult ReadMasterFile(std::vector<uint8_t>& block, bool& missing);
// Puts the bytes in the file's place atomically, creating it if need be.
MasterFileResult ReplaceMasterFile(const uint8_t* bytes, size_t size);
// Lets the lock go, and whatever LocateMasterFile holds.
void ReleaseMasterFile();

}  // namespace hosted
