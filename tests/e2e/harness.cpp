#include "tests/e2e/harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

int StatusOf(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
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

bool RunsThroughRunner(const std::string& program) {
  std::string suffix = Environment("SUITE_EXE_SUFFIX");
  return UnderRunner() && !suffix.empty() && program.size() >= suffix.size() &&
         program.compare(program.size() - suffix.size(), suffix.size(), suffix) == 0;
}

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

// Reads what is there on fd into `into`, for at most ms; false at its end.
bool ReadSome(int fd, std::string& into, int ms) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, ms) <= 0) return true;
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, size_t(n));
  return true;
}

}  // namespace

std::string Program(const std::string& name) {
  std::string folder = Environment("SUITE_BIN_DIR");
  return (folder.empty() ? std::string(SUITE_BIN_DIR) : folder) + "/" + name + Environment("SUITE_EXE_SUFFIX");
}

std::string Runner() { return Environment("SUITE_RUNNER"); }

bool UnderRunner() { return !Runner().empty(); }

std::string ShellCommand(const std::string& program) {
  return RunsThroughRunner(program) ? Runner() + " " + program : program;
}

Result Run(const std::string& program, const std::vector<std::string>& args, const RunOptions& options) {
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);  // as a shell starts a program, whatever the tests ignore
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
    Exec(program, args);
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
  auto deadline = Clock::now() + std::chrono::seconds(30);
  while ((outOpen || errOpen) && Clock::now() < deadline) {
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {out[0], POLLIN, 0};
    if (errOpen) fds[n++] = {err[0], POLLIN, 0};
    if (in[1] >= 0 && fed < options.input.size()) fds[n++] = {in[1], POLLOUT, 0};
    poll(fds, nfds_t(n), 100);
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
  int raw = 0;
  if (outOpen || errOpen) kill(pid, SIGKILL);
  waitpid(pid, &raw, 0);
  result.status = StatusOf(raw);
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
    kill(pid_, SIGKILL);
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
  ReadSome(master_, screen_, ms);
  if (outPipe_ >= 0 && !ReadSome(outPipe_, out_, 0)) {
    close(outPipe_);
    outPipe_ = -1;
  }
}

bool Terminal::WaitFor(const std::string& text, int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (screen_.find(text) == std::string::npos) {
    if (Clock::now() >= deadline) return false;
    Drain(20);
  }
  return true;
}

bool Terminal::WaitForOutput(const std::string& text, int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (out_.find(text) == std::string::npos) {
    if (Clock::now() >= deadline) return false;
    Drain(20);
  }
  return true;
}

bool Terminal::WaitForKeyMode(int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    termios mode{};
    if (tcgetattr(slave_, &mode) == 0 && (mode.c_lflag & ICANON) == 0) return true;
    if (Clock::now() >= deadline) return false;
    Drain(5);
  }
}

std::string Terminal::Screen() {
  Drain(0);
  return screen_;
}

int Terminal::Wait(int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  while (status_ < 0) {
    int raw;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      status_ = StatusOf(raw);
      killed_ = WIFSIGNALED(raw);
      break;
    }
    if (Clock::now() >= deadline) return -1;
    Drain(10);
  }
  // What is left in the pipes after the end.
  for (int i = 0; i < 50 && outPipe_ >= 0; ++i) Drain(10);
  Drain(10);
  return status_;
}

std::string Terminal::Output() {
  Drain(0);
  return out_;
}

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
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  std::string status = "/proc/" + std::to_string(pid_) + "/status";
  for (;;) {
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1)) return true;
    }
    if (Clock::now() >= deadline) return false;
    Drain(5);
  }
}

}  // namespace e2e
