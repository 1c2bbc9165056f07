#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// A death by signal is given as a shell gives it: SIGTERM (15) becomes 143. The value -1 stands
// for neither kind of end.
int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// No core file from a program that a test ends by a signal that dumps one
// (SIGQUIT, SIGABRT ...), wherever the limit allows them: it would land in
// the test's folder. What the program starts inherits the limit.
void WithoutCoreFiles() {
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
}

void ApplyEnvironment(const std::vector<std::string>& env, const std::vector<std::string>& unset) {
  setenv("DOSBATCH_TEXT", "dos", 1);
  for (const std::string& name : unset) unsetenv(name.c_str());
  for (const std::string& entry : env) {
    size_t eq = entry.find('=');
    setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
  }
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The suffix decides: if it were .exe, lapse.exe would go through the runner while /bin/sh is
// still started directly.
bool RunsThroughRunner(const std::string& program) {
  std::string suffix = Environment("SUITE_EXE_SUFFIX");
  return UnderRunner() && !suffix.empty() && program.size() >= suffix.size() &&
         program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Runs in the forked child. A failed exec must leave through _exit, which skips the exit handlers
// and buffered output copied from the test process; 127 is the shell's status for a command not
// found.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string runner = Runner();
  if (RunsThroughRunner(program)) {
    argv.push_back(const_cast<char*>(runner.c_str()));
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(runner.c_str(), argv.data());
    _exit(127);
  }
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Reads all that fd has now into `into`; false at its end.
bool ReadAvailable(int fd, std::string& into) {
  // Bounded, for a program that writes without end.
  for (int reads = 0; reads < 64; ++reads) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return true;
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    into.append(buffer, size_t(n));
  }
  return true;
}

// Whether done() holds within ms, with a pause between two looks.
bool Until(const std::function<bool()>& done, int ms, const std::function<void()>& pause) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    pause();
  }
  return true;
}

// A copy of a program that any user may run, in a folder of its own that
// any user may enter, wherever the build lies: its parents may be closed to
// others. Removed with its folder.
class ReachableCopy {
 public:
  explicit ReachableCopy(const std::string& program) {
    std::string pattern = "/tmp/e2e-program-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    folder_ = pattern;
    path_ = folder_ + "/" + std::filesystem::path(program).filename().string();
    std::filesystem::copy_file(program, path_);
    chmod(folder_.c_str(), 0755);
    chmod(path_.c_str(), 0755);
  }
  ~ReachableCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ReachableCopy(const ReachableCopy&) = delete;
  ReachableCopy& operator=(const ReachableCopy&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int ms) {
  return Until(done, ms, [] { usleep(10000); });
}

std::string Program(const std::string& name) {
  std::string folder = Environment("SUITE_BIN_DIR");
  return (folder.empty() ? std::string(SUITE_BIN_DIR) : folder) + "/" + name + Environment("SUITE_EXE_SUFFIX");
}

std::string Runner() { return Environment("SUITE_RUNNER"); }

bool UnderRunner() { return !Runner().empty(); }

std::string ShellCommand(const std::string& program) {
  return RunsThroughRunner(program) ? Runner() + " " + program : program;
}

std::string UntilThere(const std::string& file) { return "until [ -e '" + file + "' ]; do sleep 0.01; done"; }

std::string EndlessKeys(const std::string& file) {
  return "{ printf '%4096s' ''; : >'" + file + "'; exec yes; }";
}

Result Run(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
  std::optional<ReachableCopy> copy;
  if (options.user >= 0) copy.emplace(program);
  const std::string& path = copy ? copy->Path() : program;
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
  const auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);  // as a shell starts a program, whatever the tests ignore
    WithoutCoreFiles();
    if (options.noTerminal) setsid();
    if (options.closeInput) {
      close(0);
    } else if (!options.inputPath.empty()) {
      int file = open(options.inputPath.c_str(), O_RDONLY);
      if (file < 0) _exit(127);
      dup2(file, 0);
      close(file);
    } else {
      dup2(in[0], 0);
    }
    if (options.outputToDevFull) {
      int full = open("/dev/full", O_WRONLY);
      dup2(full, 1);
    } else if (options.closeOutput) {
      close(1);
    } else {
      dup2(out[1], 1);
    }
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
      if (fd > 2) close(fd);
    }
    ApplyEnvironment(options.env, options.unset);
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(127);
    if (options.user >= 0 && (setgroups(0, nullptr) != 0 || setgid(gid_t(options.user)) != 0 ||
                              setuid(uid_t(options.user)) != 0)) {
      _exit(127);
    }
    Exec(path, args);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  signal(SIGPIPE, SIG_IGN);
  // Feed the input while collecting the output, so that neither side blocks.
  size_t fed = 0;
  bool outOpen = true, errOpen = true;
  if (options.input.empty() && !options.holdInputOpen) {
    close(in[1]);
    in[1] = -1;
  } else {
    // A blocking write larger than the pipe's free space would wait for the
    // program, which may itself wait for us to read its output.
    fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
  }
  Result result;
  int raw = 0;
  bool ended = false;
  const auto deadline = start + std::chrono::milliseconds(WaitLimitMs);
  // Until the program has ended and what it started has closed the pipes.
  while (outOpen || errOpen || !ended) {
    if (Clock::now() >= deadline) {
      // The whole session or group: what the program started too.
      kill(options.noTerminal ? -pid : pid, SIGKILL);
      if (!ended) waitpid(pid, &raw, 0);
      ended = true;
      result.err += "\n[no end within the tests' wait limit of " + std::to_string(WaitLimitMs / 1000) +
                    " s: killed]\n";
      break;
    }
    if (!ended) ended = waitpid(pid, &raw, WNOHANG) == pid;
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {out[0], POLLIN, 0};
    if (errOpen) fds[n++] = {err[0], POLLIN, 0};
    if (in[1] >= 0 && fed < options.input.size()) fds[n++] = {in[1], POLLOUT, 0};
    poll(fds, nfds_t(n), n == 0 ? 10 : 100);
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == in[1]) {
        ssize_t w = write(in[1], options.input.data() + fed, options.input.size() - fed);
        if (w > 0) fed += size_t(w);
        if ((w < 0 && errno != EAGAIN) || (fed == options.input.size() && !options.holdInputOpen)) {
          close(in[1]);
          in[1] = -1;
        }
      } else {
        char buffer[65536];
        ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
        std::string& into = fds[i].fd == out[0] ? result.out : result.err;
        if (r > 0) {
          into.append(buffer, size_t(r));
        } else {
          (fds[i].fd == out[0] ? outOpen : errOpen) = false;
        }
      }
    }
  }
  if (in[1] >= 0) close(in[1]);
  close(out[0]);
  close(err[0]);
  result.status = StatusOf(raw);
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

Terminal::Terminal(const std::string& program, const std::vector<std::string>& args, const Options& options) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
  initialSettings_ = Settings();
  int pipeFds[2] = {-1, -1};
  if (options.outputToPipe && pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    // As a shell starts a program: with the signals it may have ignored here
    // (the pipe runner ignores SIGPIPE) back at their defaults.
    for (int ending : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(ending, SIG_DFL);
    WithoutCoreFiles();
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, 0);
    dup2(options.outputToPipe ? pipeFds[1] : slave_, 1);
    dup2(slave_, 2);
    for (int fd : {master_, slave_, pipeFds[0], pipeFds[1]}) {
      if (fd > 2) close(fd);
    }
    // The terminal is an xterm, whatever the tests' own terminal is.
    setenv("TERM", "xterm", 1);
    ApplyEnvironment(options.env, options.unset);
    Exec(program, args);
  }
  if (options.outputToPipe) {
    close(pipeFds[1]);
    outPipe_ = pipeFds[0];
  }
}

Terminal::~Terminal() {
  if (pid_ > 0 && status_ < 0) {
    kill(-pid_, SIGKILL);  // its session: what it started too
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, slave_, outPipe_}) {
    if (fd >= 0) close(fd);
  }
}

void Terminal::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
}

void Terminal::Drain(int ms) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {outPipe_, POLLIN, 0}};
  poll(fds, outPipe_ >= 0 ? 2 : 1, ms);
  ReadAvailable(master_, screen_);
  if (outPipe_ >= 0 && !ReadAvailable(outPipe_, out_)) {
    close(outPipe_);
    outPipe_ = -1;
  }
}

bool Terminal::WaitFor(const std::string& text, int ms) {
  return WaitUntil([&] { return screen_.find(text) != std::string::npos; }, ms);
}

bool Terminal::WaitForOutput(const std::string& text, int ms) {
  return WaitUntil([&] { return out_.find(text) != std::string::npos; }, ms);
}

bool Terminal::WaitUntil(const std::function<bool()>& done, int ms) { return Until(done, ms, [this] { Drain(10); }); }

bool Terminal::WaitForKeyMode(int ms) {
  return WaitUntil(
      [this] {
        termios mode{};
        return tcgetattr(slave_, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
      },
      ms);
}

std::string Terminal::Screen() {
  Drain(0);
  return screen_;
}

int Terminal::Wait(int ms) {
  const bool ended = WaitUntil(
      [this] {
        int raw;
        if (status_ < 0 && waitpid(pid_, &raw, WNOHANG) == pid_) {
          status_ = StatusOf(raw);
          killed_ = WIFSIGNALED(raw);
        }
        return status_ >= 0;
      },
      ms);
  if (!ended) return -1;
  // What is left after the end: the screen's rest, and the output up to its
  // end, when the last of its writers has closed it.
  Drain(0);
  WaitUntil([this] { return outPipe_ < 0; });
  return status_;
}

std::string Terminal::Output() {
  Drain(0);
  return out_;
}

// Puts the mode flags and control characters into one string, so that two states can be compared
// with ==.
std::string Terminal::Settings() {
  termios mode{};
  tcgetattr(slave_, &mode);
  char text[256];
  std::snprintf(text, sizeof text, "%x:%x:%x:%x", unsigned(mode.c_iflag), unsigned(mode.c_oflag),
                unsigned(mode.c_cflag), unsigned(mode.c_lflag));
  std::string s = text;
  for (cc_t c : mode.c_cc) s += ":" + std::to_string(c);
  return s;
}

void Terminal::Signal(int signal) { kill(pid_, signal); }

bool Terminal::WaitForSignalHandler(int signal, int ms) {
  const std::string status = "/proc/" + std::to_string(pid_) + "/status";
  return WaitUntil(
      [&] {
        std::ifstream in(status);
        for (std::string line; std::getline(in, line);) {
          if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
        }
        return false;
      },
      ms);
}

}  // namespace e2e
