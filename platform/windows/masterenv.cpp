// The master environment on Windows: a file holding the bytes of the root
// command processor's environment block, changed only under an exclusive
// lock and replaced atomically. Without MASTERENV it lies in the user's
// local application data folder, which only the user may open.
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/hosted/regions.h"
#include "platform/windows/winconsole.h"

namespace {

using Result = memory::MasterEnvironmentResult;

constexpr size_t DefaultBlockSize = 1024;
constexpr size_t MaxBlockSize = 32768;

std::wstring path;
std::string pathText;  // the path in the OEM code page, for messages
int hostError = 0;
HANDLE lockFile = INVALID_HANDLE_VALUE;
std::vector<uint8_t> region;  // the MCB paragraph, then the block
std::vector<uint8_t> original;
bool isOpen = false;

Result Fail(DWORD error) {
  hostError = windows::ErrnoOf(error);
  return Result::HostError;
}

void SetPath(const std::wstring& file) {
  path = file;
  std::vector<char> text(file.size() * 2 + 1);
  pathText.assign(text.data(), windows::ToCodePage(CP_OEMCP, file.data(), int(file.size()), text.data(), text.size()));
}

// The login session's own file, as each session of the user has its own.
Result DefaultPath() {
  PWSTR folder = nullptr;
  HRESULT found = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder);
  if (FAILED(found) || folder == nullptr) {
    if (folder != nullptr) CoTaskMemFree(folder);
    SetPath(L"%LOCALAPPDATA%");
    return Fail(ERROR_PATH_NOT_FOUND);
  }
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  SetPath(std::wstring(folder) + L"\\masterenv-" + std::to_wstring(session));
  CoTaskMemFree(folder);
  return Result::Ok;
}

Result NamedPath() {
  DWORD size = GetEnvironmentVariableW(L"MASTERENV", nullptr, 0);
  if (size <= 1) return DefaultPath();
  std::wstring named(size, L'\0');
  named.resize(GetEnvironmentVariableW(L"MASTERENV", named.data(), size));
  SetPath(named);
  wchar_t last = named.back();
  return last == L'\\' || last == L'/' || last == L':' ? Result::NotARegularFile : Result::Ok;
}

// A link of any kind (symbolic link, junction) in place of the file.
bool IsLink(const std::wstring& file) {
  DWORD attributes = GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

Result TakeLock() {
  std::wstring lockName = path + L".lock";
  if (IsLink(lockName)) {
    SetPath(lockName);
    return Result::SymbolicLink;
  }
  lockFile = CreateFileW(lockName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (lockFile == INVALID_HANDLE_VALUE) return Fail(GetLastError());
  OVERLAPPED at{};
  if (!LockFileEx(lockFile, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) return Fail(GetLastError());
  return Result::Ok;
}

bool WriteAll(HANDLE file, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(file, bytes, DWORD(size), &done, nullptr) || done == 0) return false;
    bytes += done;
    size -= done;
  }
  return true;
}

// A new file beside the old one, moved over it: readers and a crash see the
// old block or the new one, never a mixture. Only the lock's holder writes
// the new file, so one left by a crashed writer can go.
Result ReplaceFile(const uint8_t* bytes, size_t size) {
  std::wstring newName = path + L".new";
  HANDLE file = CreateFileW(newName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(GetLastError());
  bool written = WriteAll(file, bytes, size) && FlushFileBuffers(file);
  DWORD error = GetLastError();
  CloseHandle(file);
  if (written &&
      MoveFileExW(newName.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Result::Ok;
  }
  if (written) error = GetLastError();
  DeleteFileW(newName.c_str());
  return Fail(error);
}

Result ReadBlock(std::vector<uint8_t>& block) {
  if (IsLink(path)) return Result::SymbolicLink;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
      block.assign(DefaultBlockSize, 0);
      return ReplaceFile(block.data(), block.size());
    }
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return Result::NotARegularFile;
    }
    return Fail(error);
  }
  Result result = Result::Ok;
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK) {
    result = Result::NotARegularFile;
  } else if (!GetFileSizeEx(file, &size)) {
    result = Fail(GetLastError());
  } else if (size.QuadPart < 16 || size.QuadPart > LONGLONG(MaxBlockSize) || size.QuadPart % 16 != 0) {
    result = Result::BadSize;
  } else {
    block.assign(size_t(size.QuadPart), 0);
    size_t done = 0;
    while (done < block.size()) {
      DWORD n = 0;
      if (!ReadFile(file, block.data() + done, DWORD(block.size() - done), &n, nullptr)) {
        result = Fail(GetLastError());
        break;
      }
      if (n == 0) {
        result = Result::BadSize;  // cut short while being read
        break;
      }
      done += n;
    }
  }
  CloseHandle(file);
  return result;
}

void Release() {
  if (lockFile != INVALID_HANDLE_VALUE) CloseHandle(lockFile);  // the lock goes with the handle
  lockFile = INVALID_HANDLE_VALUE;
}

}  // namespace

namespace memory {

MasterEnvironmentResult OpenMasterEnvironment() {
  if (isOpen) return Result::Ok;
  hostError = 0;
  Result result = NamedPath();
  if (result == Result::Ok) result = TakeLock();
  std::vector<uint8_t> block;
  if (result == Result::Ok) result = ReadBlock(block);
  if (result != Result::Ok) {
    Release();
    return result;
  }
  region = hosted::BlockWithMcb(block, hosted::RootPspSegment);
  original = std::move(block);
  hosted::ShowMasterEnvironment(region);
  isOpen = true;
  return Result::Ok;
}

MasterEnvironmentResult CloseMasterEnvironment() {
  if (!isOpen) return Result::Ok;
  isOpen = false;
  hosted::HideMasterEnvironment();
  Result result = Result::Ok;
  if (!std::equal(original.begin(), original.end(), region.begin() + 16)) {
    result = ReplaceFile(region.data() + 16, original.size());
  }
  Release();
  return result;
}

const char* MasterEnvironmentPath() { return pathText.c_str(); }

int MasterEnvironmentHostError() { return hostError; }

}  // namespace memory
