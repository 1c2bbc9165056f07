/*
 * Runs a group of DOS test cases in one DOSBox session and compares the files they leave with the
 * expected ones. RunGroup lays out a temporary drive with the programs, a folder for each case and
 * a batch file that calls the cases in order; RunDosbox runs it, and the files are read back
 * afterwards. RunGroupOnce keeps the outcome, so that ExpectCase can check the cases one by one
 * without starting DOSBox again. The cases share one session and one drive, so a case that hangs
 * also keeps the later ones from running.
 */
#include "tests/dos/dosbox.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "tests/fixtures.h"

namespace fs = std::filesystem;

namespace dosrig {
namespace {

// A variable that is set but empty counts as not set.
std::string Environment(const char* name, const std::string& otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

// DOS text: every LF becomes CR LF.
std::string DosText(const std::string& text) {
  std::string dos;
  for (char c : text) {
    // Pass text with bare LFs: a CR already there is kept, and CR LF would become CR CR LF.
    if (c == '\n') dos += '\r';
    dos += c;
  }
  return dos;
}

std::string Upper(std::string name) {
  // toupper takes only unsigned char values and EOF, so a char that may be negative is converted
  // first.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// T001, T002, ...: a DOS name whatever the case's name.
std::string CaseFolder(size_t index) {
  std::string number = std::to_string(index + 1);
  // Index 11 gives T012, index 999 gives T1000. The size test comes first because the subtraction
  // is unsigned and would wrap for four digits.
  return "T" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
}

// The errorlevel in decimal, as a chain of IF ERRORLEVEL tests: from 255
// down, the first that holds is the level.
std::string LevelBatch() {
  std::string batch = "@ECHO OFF\n";
  // IF ERRORLEVEL n holds for n and everything above it, so the order must be downwards. For level
  // 5 the tests 255 to 6 fail and 5 jumps to L5; counting up, the test for 1 would catch every
  // level but 0.
  for (int level = 255; level >= 1; --level) {
    batch += "IF ERRORLEVEL " + std::to_string(level) + " GOTO L" + std::to_string(level) + "\n";
  }
  // Reached only when no test held, that is for level 0. %1 is the file that receives the number.
  batch += "ECHO 0>%1\nGOTO END\n";
  for (int level = 1; level <= 255; ++level) {
    batch += ":L" + std::to_string(level) + "\nECHO " + std::to_string(level) + ">%1\nGOTO END\n";
  }
  batch += ":END\n";
  return DosText(batch);
}

// Headless and silent: no window, no sound device, no serial ports, no
// keyboard layout to load. The [autoexec] runs the cases and leaves.
std::string Config(const fs::path& drive, const fs::path& captures, const std::string& cycles) {
  return "[sdl]\n"
         "fullscreen=false\n"
         "output=surface\n"
         "autolock=false\n"
         "[dosbox]\n"
         "machine=svga_s3\n"
         "memsize=16\n"
         "captures=" + captures.string() + "\n"
         "[cpu]\n"
         "core=normal\n"
         "cputype=auto\n"
         "cycles=" + cycles + "\n"
         "[mixer]\n"
         "nosound=true\n"
         "[midi]\n"
         "mpu401=none\n"
         "mididevice=none\n"
         "[sblaster]\n"
         "sbtype=none\n"
         "[gus]\n"
         "gus=false\n"
         "[speaker]\n"
         "pcspeaker=false\n"
         "tandy=off\n"
         "disney=false\n"
         "[joystick]\n"
         "joysticktype=none\n"
         "[serial]\n"
         "serial1=disabled\n"
         "serial2=disabled\n"
         "serial3=disabled\n"
         "serial4=disabled\n"
         "[dos]\n"
         "keyboardlayout=none\n"
         "[ipx]\n"
         "ipx=false\n"
         "[autoexec]\n"
         "MOUNT C \"" + drive.string() + "\"\n"
         "C:\n"
         "PATH C:\\;Z:\\\n"
         "CALL ALL.BAT\n"
         "EXIT\n";
}

void CopyPrograms(const fs::path& from, const fs::path& to) {
  // A build folder that does not exist is passed over.
  if (!fs::is_directory(from)) return;
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string extension = Upper(entry.path().extension().string());
    if (entry.is_regular_file() && (extension == ".COM" || extension == ".EXE")) {
      // copy_file throws when the target exists, so program names must differ, case aside, across
      // all folders copied to one drive.
      fs::copy_file(entry.path(), to / Upper(entry.path().filename().string()));
    }
  }
}

// Runs DOSBox to its end or until the limit, then kills its process group.
std::string RunDosbox(const fs::path& folder, std::chrono::seconds limit) {
  const std::string dosbox = Environment("DOSBOX", "dosbox");
  const std::string config = (folder / "dosbox.conf").string();
  const std::string log = (folder / "dosbox.log").string();
  const std::string home = (folder / "home").string();
  const pid_t child = fork();
  if (child < 0) return "cannot start a process for DOSBox";
  if (child == 0) {
    // Done here and again in the parent, since either may run first after the fork; the group then
    // exists before the parent could need to kill it.
    setpgid(0, 0);
    // DOSBox writes its own settings file under HOME: a private one.
    setenv("HOME", home.c_str(), 1);
    // SDL's dummy drivers need neither a display nor a sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen("/dev/null", "r", stdin) || !freopen(log.c_str(), "w", stdout) || dup2(1, 2) < 0) _exit(126);
    execlp(dosbox.c_str(), dosbox.c_str(), "-conf", config.c_str(), "-exit", static_cast<char*>(nullptr));
    // execlp returns only when it failed; the parent turns 127 into the "cannot run" message.
    _exit(127);
  }
  setpgid(child, child);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  // With WNOHANG, waitpid gives 0 as long as the child runs, so the loop looks again every 20 ms
  // until the deadline.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // The negative number addresses the whole process group, including whatever DOSBox started.
      // The waitpid after it collects the killed child, which would otherwise remain as a zombie.
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      return "DOSBox did not end within " + std::to_string(limit.count()) + " s: a case hangs";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "cannot run " + dosbox + " (tools/install-dos-deps installs it)";
  // The number shown is the raw wait status, not the exit code: exit code 1 appears as 256.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "DOSBox failed (status " + std::to_string(status) + ")";
  return "";
}

// Names come back in upper case, as FindFile expects them, and sorted, because a directory is
// listed in no fixed order. For a case's folder the list includes RUN.BAT and the inputs;
// subfolders are left out.
Files FolderFiles(const fs::path& folder) {
  Files files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) {
      files.emplace_back(Upper(entry.path().filename().string()), fixtures::ReadFile(entry.path().string()));
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// Only the name asked for is put in upper case here. The pointer leads into `files` and is good
// only as long as that list lives unchanged.
const std::string* FindFile(const Files& files, const std::string& name) {
  for (const auto& [fileName, bytes] : files) {
    if (fileName == Upper(name)) return &bytes;
  }
  return nullptr;
}

// The environment variable goes before the path compiled in as the macro of the same name.
std::string BuildDir() { return Environment("DOS_BUILD_DIR", DOS_BUILD_DIR); }

unsigned long ElfSymbol(const std::string& elf, const std::string& name) {
  FILE* pipe = popen(("nm " + elf + " 2>/dev/null").c_str(), "r");
  unsigned long value = 0;
  char line[256];
  while (pipe != nullptr && fgets(line, sizeof line, pipe) != nullptr) {
    char symbol[200];
    unsigned long address;
    char type;
    // Lines of nm without an address, as for undefined symbols, do not give three fields and are
    // skipped. The result stays 0 when nm fails or the symbol is not found.
    if (sscanf(line, "%lx %c %199s", &address, &type, symbol) == 3 && name == symbol) value = address;
  }
  if (pipe != nullptr) pclose(pipe);
  return value;
}

GroupOutcome RunGroup(const std::vector<Case>& cases, std::chrono::seconds limit, const std::string& cycles) {
  GroupOutcome outcome;
  const fs::path build = BuildDir();
  if (!fs::exists(build / "tools" / "PROBE.COM")) {
    outcome.failure = "no DOS tools in " + (build / "tools").string() + ": make dos builds them";
    return outcome;
  }
  std::string pattern = (fs::temp_directory_path() / "dosrig-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so `pattern` is the folder's real path from
  // here on.
  if (mkdtemp(pattern.data()) == nullptr) {
    outcome.failure = "cannot make a folder for the run";
    return outcome;
  }
  const fs::path folder = pattern;
  const fs::path drive = folder / "c";
  fs::create_directories(drive);
  fs::create_directories(folder / "home");
  fs::create_directories(folder / "captures");

  CopyPrograms(build / "bin", drive);
  CopyPrograms(build / "tools", drive);
  CopyPrograms(build / "bench", drive);
  fixtures::WriteFile((drive / "LEVEL.BAT").string(), LevelBatch());

  // Each case in its folder; its name goes to FINISHED.TXT when its batch
  // file has come to its end.
  std::string all = "@ECHO OFF\n";
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string name = CaseFolder(i);
    fs::create_directories(drive / name);
    // Inputs are written byte for byte, while the batch text below gets its line ends converted;
    // an input that needs CR LF must bring them.
    for (const auto& [file, bytes] : cases[i].inputs) fixtures::WriteFile((drive / name / Upper(file)).string(), bytes);
    fixtures::WriteFile((drive / name / "RUN.BAT").string(), DosText("@ECHO OFF\n" + cases[i].batch));
    // A case may leave another drive or folder current, so C: and its root are set again after it.
    // The name stands directly before >> because a blank there would be written too, and the
    // search for the finished line would miss it.
    all += "C:\nCD \\" + name + "\nCALL RUN.BAT\nC:\nCD \\\nECHO " + name + ">>\\FINISHED.TXT\n";
  }
  fixtures::WriteFile((drive / "ALL.BAT").string(), DosText(all));
  fixtures::WriteFile((folder / "dosbox.conf").string(), Config(drive, folder / "captures", cycles));

  // A failure does not end the function: the log and the files of the cases that did run are still
  // gathered.
  outcome.failure = RunDosbox(folder, limit);
  outcome.log = fixtures::ReadFile((folder / "dosbox.log").string());
  const std::string finished = fixtures::ReadFile((drive / "FINISHED.TXT").string());
  std::string lastFinished = "none";
  for (size_t i = 0; i < cases.size(); ++i) {
    CaseOutcome caseOutcome;
    // The line end belongs to the search: T100 alone would also be found in T1000.
    caseOutcome.finished = finished.find(CaseFolder(i) + "\r\n") != std::string::npos;
    if (caseOutcome.finished) lastFinished = cases[i].name;
    caseOutcome.files = FolderFiles(drive / CaseFolder(i));
    outcome.cases.push_back(std::move(caseOutcome));
  }
  // The cases run in order, so a hang is to be looked for in the case after the one named here.
  if (!outcome.failure.empty()) outcome.failure += " (the last case that finished: " + lastFinished + ")";

  if (Environment("DOS_RIG_KEEP", "").empty()) {
    // With an error code remove_all does not throw, and a folder that cannot be removed does not
    // spoil the outcome.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  } else {
    outcome.log += "\n(the run's folder is kept: " + folder.string() + ")\n";
  }
  return outcome;
}

const GroupOutcome& RunGroupOnce(const std::vector<Case>& cases, std::chrono::seconds limit) {
  // The key is the vector's address, not its contents, so a group must stay in place and unchanged
  // as long as tests run. The limit of the first call is the one that counts, and a failed run is
  // kept as well. References into a map stay valid when other groups are added.
  static std::map<const std::vector<Case>*, GroupOutcome> outcomes;
  auto found = outcomes.find(&cases);
  if (found == outcomes.end()) found = outcomes.emplace(&cases, RunGroup(cases, limit)).first;
  return found->second;
}

void ExpectCase(const std::vector<Case>& group, const std::string& name, std::chrono::seconds limit) {
  const GroupOutcome& outcome = RunGroupOnce(group, limit);

  const auto index = static_cast<size_t>(
      std::find_if(group.begin(), group.end(), [&](const Case& c) { return c.name == name; }) - group.begin());
  ASSERT_LT(index, group.size()) << "no case " << name << " in its group";
  // Any failure of the run fails each case checked, even one that finished. It must stop here,
  // since RunGroup may have returned before it filled `cases`, and the index below would then be
  // out of range.
  ASSERT_EQ(outcome.failure, "") << "DOSBox's log:\n" << outcome.log;
  const CaseOutcome& result = outcome.cases[index];
  // Not fatal, so the files of an unfinished case are compared as well and show how far it came.
  EXPECT_TRUE(result.finished) << "the batch file did not come to its end";

  std::string present;
  for (const auto& [file, bytes] : result.files) present += " " + file;
  for (const auto& [file, bytes] : group[index].expected) {
    const std::string* actual = FindFile(result.files, file);
    if (actual == nullptr) {
      ADD_FAILURE() << file << " was not written; the case's folder holds" << present;
      continue;
    }
    EXPECT_EQ(Visible(*actual), Visible(bytes)) << "in " << file;
  }
  // Pairs of files that the case itself left and that must be equal, with the first as the
  // reference.
  for (const auto& [first, second] : group[index].same) {
    const std::string* a = FindFile(result.files, first);
    const std::string* b = FindFile(result.files, second);
    if (a == nullptr || b == nullptr) {
      ADD_FAILURE() << first << " or " << second << " was not written; the case's folder holds" << present;
      continue;
    }
    EXPECT_EQ(Visible(*b), Visible(*a)) << second << " differs from " << first;
  }
}

// Rows are cut or filled with blanks to the width, and missing rows are blank: {"AB"} with 4
// columns and height 2 gives "AB" and two blanks, then four blanks, each with CR LF.
std::string Screen(const std::vector<std::string>& rows, size_t columns, size_t height) {
  std::string screen;
  for (size_t row = 0; row < height; ++row) {
    std::string text = row < rows.size() ? rows[row] : "";
    text.resize(columns, ' ');
    screen += text + "\r\n";
  }
  return screen;
}

// Each of the ten values makes 93 characters with its name, 94 bytes with the closing zero, so 940
// bytes of the environment are taken before `last`, a NAME=value text, is set.
std::string FillRoot(const std::string& last) {
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += "SET V" + std::to_string(i) + "=" + std::string(90, 'x') + "\n";
  return lines + "SET " + last + "\n";
}

// GoogleTest finds this by its name and signature and prints the case's name in its messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Different bytes always give different text: a backslash is doubled, so a real CR and the two
// characters \r stay apart. After the escape for LF comes a real line break, which lets GoogleTest
// show a difference line by line.
std::string Visible(const std::string& bytes) {
  std::ostringstream out;
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out << "\\r";
    } else if (c == '\n') {
      out << "\\n\n";
    } else if (c == '\\') {
      out << "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      static const char digits[] = "0123456789ABCDEF";
      // The high half of the byte, then the low half: 0x1A gives \x1A. The loop variable must be
      // unsigned, or bytes from 0x80 up would give a negative index.
      out << "\\x" << digits[c >> 4] << digits[c & 15];
    } else {
      out << c;
    }
  }
  return out.str();
}

}  // namespace dosrig
