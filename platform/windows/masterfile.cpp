// The master environment's file on Windows, locked through a file beside it,
// replaced atomically, reached through no link. Without MASTERENV it lies
// in the user's local application data folder, which only the user may
// open.
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "platform/hosted/masterfile.h"
#include "platform/windows/winconsole.h"

namespace {

using Result = hosted::MasterFileResult;

std::wstring path;
HANDLE lockFile = INVALID_HANDLE_VALUE;

Result Fail(DWORD error) { return hosted::HostFailure(windows::ErrnoOf(error)); }

// Messages name a file in the OEM code page.
void NameInMessages(const std::wstring& file) {
  std::vector<char> text(file.size() * 2 + 1);
  hosted::SetMasterFilePath(
      std::string(text.data(), windows::ToCodePage(CP_OEMCP, file.data(), int(file.size()), text.data(), text.size())));
}

void SetPath(const std::wstring& file) {
  path = file;
  NameInMessages(file);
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

// A link of any kind (symbolic link, junction) in place of the file.
bool IsLink(const std::wstring& file) {
  DWORD attributes = GetFileAttributesW(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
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

}  // namespace

namespace hosted {

MasterFileResult LocateMasterFile() {
  DWORD size = GetEnvironmentVariableW(L"MASTERENV", nullptr, 0);
  if (size <= 1) return DefaultPath();
  std::wstring named(size, L'\0');
  named.resize(GetEnvironmentVariableW(L"MASTERENV", named.data(), size));
  SetPath(named);
  wchar_t last = named.back();
  return last == L'\\' || last == L'/' || last == L':' ? Result::NotARegularFile : Result::Ok;
}

MasterFileResult InspectMasterFile() {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? Result::Ok : Fail(error);
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Result::SymbolicLink;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Result::NotARegularFile;
  // A device (NUL, CON) answers for any name it has.
  HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(GetLastError());
  bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return disk ? Result::Ok : Result::NotARegularFile;
}

MasterFileResult LockMasterFile() {
  std::wstring lockName = path + L".lock";
  NameInMessages(lockName);  // what a failure names
  if (IsLink(lockName)) return Result::SymbolicLink;
  lockFile = CreateFileW(lockName.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (lockFile == INVALID_HANDLE_VALUE) return Fail(GetLastError());
  OVERLAPPED at{};
  if (!LockFileEx(lockFile, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) return Fail(GetLastError());
  NameInMessages(path);
  return Result::Ok;
}

// A new file beside the old one, moved over it: readers and a crash see the
// old block or the new one, never a mixture. Only the lock's holder writes
// the new file, so one left by a crashed writer can go.
MasterFileResult ReplaceMasterFile(const uint8_t* bytes, size_t size) {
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

MasterFileResult ReadMasterFile(std::vector<uint8_t>& block, bool& missing) {
  missing = false;
  if (IsLink(path)) return Result::SymbolicLink;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) {
      missing = true;
      return Result::Ok;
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
  } else if (size.QuadPart < 0 || !IsMasterBlockSize(uint64_t(size.QuadPart))) {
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

void ReleaseMasterFile() {
  if (lockFile != INVALID_HANDLE_VALUE) CloseHandle(lockFile);  // the lock goes with the handle
  lockFile = INVALID_HANDLE_VALUE;
}

}  // namespace hosted
