// The master environment's file on POSIX: in a private folder of the user
// unless MASTERENV names it, reached through the folder's descriptor
// without following symbolic links, locked through a file beside it and
// replaced atomically.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/hosted/masterfile.h"

namespace {

using Result = hosted::MasterFileResult;
using hosted::HostFailure;
using hosted::SetMasterFilePath;

int folderFd = -1;
int lockFd = -1;
std::string baseName;
mode_t fileMode = 0600;

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool IsPrivateFolder(int fd, bool exactly0700) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  return exactly0700 ? (st.st_mode & 0777) == 0700 : (st.st_mode & 077) == 0;
}

// A folder opened without following a symbolic link in its last component.
int OpenFolderNoFollow(const std::string& folder) {
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The login session's key: logind's session id when there is one, so that
// every terminal of the login shares it; else the process's session.
std::string SessionKey() {
  const char* id = std::getenv("XDG_SESSION_ID");
  bool usable = id != nullptr && *id != '\0';
  for (const char* c = id; usable && *c; ++c) {
    usable = (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
  }
  return usable ? std::string(id) : std::to_string(long(::getsid(0)));
}

Result OpenDefaultFolder() {
  baseName = "masterenv-" + SessionKey();
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    folderFd = OpenFolderNoFollow(runtime);
    if (folderFd >= 0 && IsPrivateFolder(folderFd, true)) {
      SetMasterFilePath(std::string(runtime) + "/" + baseName);
      return Result::Ok;
    }
    CloseFd(folderFd);
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
  folder += "/menv-" + std::to_string(long(::geteuid()));
  SetMasterFilePath(folder);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return HostFailure(errno);
  folderFd = OpenFolderNoFollow(folder);
  if (folderFd < 0) {
    // A symbolic link or something other than a folder in its place.
    if (errno == ELOOP || errno == ENOTDIR) return Result::UnsafeFolder;
    return HostFailure(errno);
  }
  if (!IsPrivateFolder(folderFd, false)) {
    CloseFd(folderFd);
    return Result::UnsafeFolder;
  }
  SetMasterFilePath(folder + "/" + baseName);
  return Result::Ok;
}

Result OpenNamedFolder(const std::string& file) {
  SetMasterFilePath(file);
  size_t slash = file.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  baseName = slash == std::string::npos ? file : file.substr(slash + 1);
  if (baseName.empty()) return Result::NotARegularFile;
  folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return folderFd < 0 ? HostFailure(errno) : Result::Ok;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

namespace hosted {

MasterFileResult LocateMasterFile() {
  const char* named = std::getenv("MASTERENV");
  return named != nullptr && *named != '\0' ? OpenNamedFolder(named) : OpenDefaultFolder();
}

MasterFileResult InspectMasterFile() {
  struct stat st;
  if (::fstatat(folderFd, baseName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? Result::Ok : HostFailure(errno);
  }
  if (S_ISLNK(st.st_mode)) return Result::SymbolicLink;
  return S_ISREG(st.st_mode) ? Result::Ok : Result::NotARegularFile;
}

MasterFileResult LockMasterFile() {
  std::string lockName = baseName + ".lock";
  std::string file = MasterFilePath();
  SetMasterFilePath(file + ".lock");  // what a failure names
  lockFd = ::openat(folderFd, lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lockFd < 0) return errno == ELOOP ? Result::SymbolicLink : HostFailure(errno);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(lockFd, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return HostFailure(errno);
  }
  SetMasterFilePath(file);
  return Result::Ok;
}

// A new file beside the old one, renamed over it: readers and a crash see
// the old block or the new one, never a mixture. Only the lock's holder
// writes the new file, so one left by a crashed writer can go.
MasterFileResult ReplaceMasterFile(const uint8_t* bytes, size_t size) {
  // The block's own mode says whether the user may change it, though the
  // folder would let a new file take its place.
  if (::faccessat(folderFd, baseName.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) return HostFailure(errno);
  std::string newName = baseName + ".new";
  ::unlinkat(folderFd, newName.c_str(), 0);
  int fd = ::openat(folderFd, newName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return HostFailure(errno);
  bool written = WriteAll(fd, bytes, size) && ::fchmod(fd, fileMode) == 0 && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::renameat(folderFd, newName.c_str(), folderFd, baseName.c_str()) == 0) {
    ::fsync(folderFd);  // the rename itself lasts; some file systems cannot say
    return Result::Ok;
  }
  if (written) error = errno;
  ::unlinkat(folderFd, newName.c_str(), 0);
  return HostFailure(error);
}

MasterFileResult ReadMasterFile(std::vector<uint8_t>& block, bool& missing) {
  int fd = ::openat(folderFd, baseName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  missing = fd < 0 && errno == ENOENT;
  if (missing) {
    fileMode = 0600;
    return Result::Ok;
  }
  if (fd < 0) return errno == ELOOP ? Result::SymbolicLink : HostFailure(errno);
  struct stat st;
  Result result = Result::Ok;
  if (::fstat(fd, &st) != 0) {
    result = HostFailure(errno);
  } else if (!S_ISREG(st.st_mode)) {
    result = Result::NotARegularFile;
  } else if (st.st_size < 0 || !IsMasterBlockSize(uint64_t(st.st_size))) {
    result = Result::BadSize;
  } else {
    fileMode = st.st_mode & 07777;
    block.assign(size_t(st.st_size), 0);
    size_t done = 0;
    while (done < block.size()) {
      ssize_t n = ::read(fd, block.data() + done, block.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = HostFailure(errno);
        break;
      }
      if (n == 0) {
        result = Result::BadSize;  // cut short while being read
        break;
      }
      done += size_t(n);
    }
  }
  ::close(fd);
  return result;
}

void ReleaseMasterFile() {
  CloseFd(lockFd);
  CloseFd(folderFd);
}

}  // namespace hosted
