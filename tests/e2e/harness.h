#pragma once
// Runs the built programs as a user does: through pipes and files, or inside
// a pseudo-terminal that is the program's controlling terminal; none of them,
// nor what they start, leaves a core file.
//
// Every program runs with DOSBATCH_TEXT=dos, the DOS text that the Windows
// and DOS programs always write, so that one fixture of DOS bytes holds on
// every machine; a test of the host's own text takes the variable out
// (RunOptions::unset, Terminal::Options::unset) or sets it itself.
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// How long a test waits at most for what it waits for: a program's end, its
// output, its terminal's mode, a file. Far above what any of them takes,
// even on a loaded machine whose Wine starts cold, so that only a fault
// reaches it; every wait ends as soon as its event comes.
constexpr int WaitLimitMs = 60000;

// Waits until done() holds, looking every 10 ms, at most `ms`.
bool WaitUntil(const std::function<bool()>& done, int ms = WaitLimitMs);

// The path of a built program of the suite: in SUITE_BIN_DIR as built, or
// as the environment variables SUITE_BIN_DIR and SUITE_EXE_SUFFIX name them
// (the Windows programs: build-windows/bin and ".exe").
std::string Program(const std::string& name);

// The command that runs a program of the suite, from the environment
// variable SUITE_RUNNER ("wine" for the Windows programs); empty when they
// run directly. Run and Terminal put it before every program whose name ends
// with SUITE_EXE_SUFFIX.
std::string Runner();
bool UnderRunner();

// A program as a /bin/sh command line starts it: with the runner before it
// when it runs through one.
std::string ShellCommand(const std::string& program);

// A /bin/sh command that waits until the file exists.
std::string UntilThere(const std::string& file);

// A /bin/sh command that writes keys without end to its standard output and
// makes the file once a pipe's worth of them waits there, so that a reader
// that waits for the file (UntilThere) starts with its pipe full.
std::string EndlessKeys(const std::string& file);

struct Result {
  std::string out;  // the standard output
  std::string err;  // the standard error
  int status = -1;  // the exit code, or 128 + signal
  double seconds = 0;  // from its start to its end, as the test's clock measured it
};

struct RunOptions {
  std::string input;                 // the standard input
  bool holdInputOpen = false;        // it stays open after the input until the program ends
  std::string inputPath;             // else: the standard input is this file or folder
  bool closeInput = false;           // else: the standard input is closed
  std::vector<std::string> env;      // NAME=value added to (or replacing in) the environment
  std::vector<std::string> unset;    // names taken out of the environment
  bool outputToDevFull = false;      // the standard output is /dev/full
  bool closeOutput = false;          // the standard output is closed
  bool noTerminal = true;            // run in a new session, without a controlling terminal
  std::string directory;             // the working folder; empty: the tests' own
  int user = -1;                     // run as this user and group id (the tests running as root),
                                     // from a copy of the program that user can reach
};

// Runs program with args, waiting for it to end (at most WaitLimitMs, after
// which it and everything it started are killed, and err says so).
Result Run(const std::string& program, const std::vector<std::string>& args, const RunOptions& options = {});

// A program inside a pseudo-terminal: its controlling terminal, and its
// standard input, output and error unless redirected.
class Terminal {
 public:
  struct Options {
    std::vector<std::string> env;    // added to the environment, after TERM=xterm
    std::vector<std::string> unset;  // names taken out of it, TERM among them
    bool outputToPipe = false;  // the standard output to a pipe read by Output()
    int rows = 25;
    int columns = 80;
  };
  Terminal(const std::string& program, const std::vector<std::string>& args, const Options& options);
  Terminal(const std::string& program, const std::vector<std::string>& args)
      : Terminal(program, args, Options{}) {}
  ~Terminal();

  // Types bytes as a terminal sends them.
  void Send(const std::string& bytes);
  // What the terminal has shown so far; waits up to `ms` for `text` to appear.
  bool WaitFor(const std::string& text, int ms = WaitLimitMs);
  // The same for the piped standard output.
  bool WaitForOutput(const std::string& text, int ms = WaitLimitMs);
  // Waits up to `ms` until done() holds, reading the screen and the output
  // meanwhile.
  bool WaitUntil(const std::function<bool()>& done, int ms = WaitLimitMs);
  // Waits up to `ms` until the program has taken the terminal out of its
  // line mode, so that what is sent from then on reaches it byte by byte.
  bool WaitForKeyMode(int ms = WaitLimitMs);
  // All the terminal has shown so far.
  std::string Screen();
  // Waits for the program to end (at most `ms`) and returns its status, or
  // -1 when it has not ended; then Screen() and Output() hold all it wrote.
  int Wait(int ms = WaitLimitMs);
  std::string Output();
  // The terminal settings as `stty -g` would describe them, read from the
  // master side while the program runs or after it ended.
  std::string Settings();
  // The settings the terminal had before the program started.
  const std::string& InitialSettings() const { return initialSettings_; }
  void Signal(int signal);
  // Waits up to `ms` until the program catches the signal (it has installed
  // its handler); read from /proc, so on Linux only.
  bool WaitForSignalHandler(int signal, int ms = WaitLimitMs);
  // Whether the program was killed by a signal rather than ending itself.
  bool KilledBySignal() const { return killed_; }
  int Pid() const { return pid_; }

 private:
  // Reads what the screen and the output have, waiting up to `ms` for the
  // screen when it has nothing.
  void Drain(int ms);
  int master_ = -1;
  int slave_ = -1;
  int outPipe_ = -1;
  int pid_ = -1;
  int status_ = -1;
  bool killed_ = false;
  std::string screen_;
  std::string out_;
  std::string initialSettings_;
};

}  // namespace e2e
