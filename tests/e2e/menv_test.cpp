/*
 * Runs the menv program as a separate process against a master environment file and checks its
 * output, messages, exit status and the bytes it leaves behind. Each test gets a fresh folder
 * under /tmp, and the file normally lies inside it. The file is the only state that passes from
 * one menv call to the next, so the order of calls within a test matters. One helper names the
 * file through MASTERENV; the other leaves that out, so that menv has to find its default file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/fixtures.h"
#include "tests/helptexts.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using fixtures::Block;
using fixtures::ReadFile;
using fixtures::WriteFile;

class MenvTest : public ::testing::Test {
 protected:
  // Sets the paths only: the file itself is not made, and tests that need one write it first. A
  // failed mkdtemp ends the set-up with dir_ still empty, and googletest then skips the test body.
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/menv-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = dir_ + "/master.env";
  }
  void TearDown() override { fs::remove_all(dir_); }

  e2e::Result Menv(const std::vector<std::string>& args) {
    e2e::RunOptions options;
    options.env = {"MASTERENV=" + file_};
    return e2e::Run(e2e::Program("menv"), args, options);
  }

  // menv with the default file: no MASTERENV, the given folders.
  e2e::Result MenvByDefault(const std::vector<std::string>& args, const std::string& runtimeDir = {}) {
    // TMPDIR puts the default folder inside the test's own folder, and the session id ends up in
    // the file name, masterenv-e2e. MASTERENV has to be unset, as a value inherited from the host
    // would name another file.
    e2e::RunOptions options;
    options.env = {"TMPDIR=" + dir_, "XDG_SESSION_ID=e2e"};
    options.unset = {"MASTERENV"};
    if (runtimeDir.empty()) {
      // An inherited XDG_RUNTIME_DIR would lead menv to the real session's folder, so it is taken
      // away when the test gives none.
      options.unset.push_back("XDG_RUNTIME_DIR");
    } else {
      options.env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
    }
    return e2e::Run(e2e::Program("menv"), args, options);
  }

  // The folder name ends in the effective user id, for example menv-1000 for user 1000, and has to
  // match what the program builds for itself.
  std::string PrivateFolder() const { return dir_ + "/menv-" + std::to_string(geteuid()); }
  std::string PrivateFolderRefused() const {
    return "MENV: Refusing a folder that is a symbolic link, another user's or open to others: " + PrivateFolder() +
           "\r\n";
  }

  std::string dir_;
  std::string file_;
};

TEST_F(MenvTest, ListsShowsAndSetsInALaidOutFile) {
  // The s suffix makes a std::string of the whole literal; as a plain C string it would end at the
  // first NUL. Each entry ends with one NUL, and a second NUL ends the list.
  const std::string strings = "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0\0"s;
  WriteFile(file_, Block(64, strings));

  e2e::Result list = Menv({});
  EXPECT_EQ(list.out, "COMSPEC=C:\\COMMAND.COM\r\nPATH=C:\\DOS\r\n");
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(Menv({"path"}).out, "C:\\DOS\r\n");
  EXPECT_EQ(Menv({"MISSING"}).out, "\r\n");

  e2e::Result set = Menv({"key=Esc"});
  EXPECT_EQ(set.out, "");
  EXPECT_EQ(set.err, "");
  EXPECT_EQ(set.status, 0);
  // The name given as key is stored as KEY, while the value keeps its case.
  EXPECT_EQ(ReadFile(file_), Block(64, "COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0KEY=Esc\0\0"s));

  // The arguments joined by single blanks; a replaced variable goes last.
  EXPECT_EQ(Menv({"PATH=C:\\BIN", "two", "words"}).status, 0);
  EXPECT_EQ(ReadFile(file_), Block(64, "COMSPEC=C:\\COMMAND.COM\0KEY=Esc\0PATH=C:\\BIN two words\0\0"s));
  // An empty value removes the variable, so the listing below no longer has COMSPEC.
  EXPECT_EQ(Menv({"COMSPEC="}).status, 0);
  EXPECT_EQ(Menv({}).out, "KEY=Esc\r\nPATH=C:\\BIN two words\r\n");
}

// /? comes before the master environment, whose file is not even made.
TEST_F(MenvTest, SlashQuestionMarkGivesTheHelp) {
  e2e::Result help = Menv({"/?"});
  EXPECT_EQ(help.out, helptexts::Menv);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(MenvTest, LinesEndWithLfInTheHostsText) {
  if (e2e::UnderRunner()) GTEST_SKIP() << "Windows keeps the DOS text";
  WriteFile(file_, Block(64, "PATH=C:\\DOS\0KEY=Y\0\0"s));
  // The options are built here and not by Menv(), because DOSBATCH_TEXT has to be absent for the
  // host's line ends to apply.
  e2e::RunOptions options;
  options.env = {"MASTERENV=" + file_};
  options.unset = {"DOSBATCH_TEXT"};
  EXPECT_EQ(e2e::Run(e2e::Program("menv"), {}, options).out, "PATH=C:\\DOS\nKEY=Y\n");
  // What a shell's $(menv KEY) takes without a trailing CR.
  EXPECT_EQ(e2e::Run(e2e::Program("menv"), {"KEY"}, options).out, "Y\n");
  e2e::Result refused = e2e::Run(e2e::Program("menv"), {"=X"}, options);
  EXPECT_EQ(refused.err, "MENV: Environment string syntax error\n");
  EXPECT_EQ(refused.status, 1);
}

TEST_F(MenvTest, RefusedEntriesLeaveTheFileAndExitWithOne) {
  // The entry has 14 characters, and with its NUL and the closing NUL it fills all 16 bytes. Even
  // B=1 finds no room.
  const std::string before = Block(16, "A=CDEFGHIJKLMN\0\0"s);  // full
  // The arguments are judged after joining: MY and KEY=A give a name with a blank in it. The long
  // entry has 2 + 250 characters, and the blank and "more" make it 257, two over the limit. It is
  // reported as too long although the block is full as well, so the length is checked before the
  // room.
  struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"=X"}, "MENV: Environment string syntax error\r\n"},
      {{"MY", "KEY=A"}, "MENV: Illegal chars in environment name\r\n"},
      {{"A=B=C"}, "MENV: Illegal chars in environment value\r\n"},
      {{"B=1"}, "MENV: Environment full\r\n"},
      {{"A=" + std::string(250, 'v'), "more"}, "MENV: Entry longer than 255 characters\r\n"},
      {{"/sh", "x"}, "MENV: /sh takes no further arguments\r\n"},
  };
  for (const auto& c : cases) {
    // Written anew for each case, so that a change made by one case cannot carry over into the
    // next.
    WriteFile(file_, before);
    e2e::Result r = Menv(c.args);
    EXPECT_EQ(r.err, c.message) << c.args[0];
    EXPECT_EQ(r.out, "") << c.args[0];
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(ReadFile(file_), before) << c.args[0];
  }
}

TEST_F(MenvTest, AMissingFileIsCreatedEmptyAndPrivate) {
  // A mere listing is enough to create the file.
  e2e::Result r = Menv({});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ReadFile(file_), std::string(1024, '\0'));
  struct stat st {};
  ASSERT_EQ(stat(file_.c_str(), &st), 0);
  // The mask leaves only the permission bits, as st_mode also holds the file type.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(MenvTest, RefusesFilesThatAreNoBlockAndSymbolicLinks) {
  // One size for each way to fail: 0 is below the least size, 100 is 6 * 16 + 4, and 32784 is a
  // multiple of 16 but one step above 32768.
  for (size_t size : {size_t(0), size_t(100), size_t(32784)}) {
    const std::string bytes(size, 'x');
    WriteFile(file_, bytes);
    e2e::Result r = Menv({"A=1"});
    EXPECT_EQ(r.err, "MENV: Size is not a multiple of 16 from 16 to 32768 bytes: " + file_ + "\r\n") << size;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFile(file_), bytes);
  }
  // The largest size is itself allowed.
  WriteFile(file_, std::string(32768, '\0'));
  EXPECT_EQ(Menv({"A=1"}).status, 0);
  EXPECT_EQ(ReadFile(file_).substr(0, 5), "A=1\0\0"s);

  const std::string target = dir_ + "/target";
  // The target is a valid block of 64 bytes, so the link is the only ground for refusal. The old
  // file has to go first, as create_symlink fails on a name that exists.
  WriteFile(target, std::string(64, '\0'));
  fs::remove(file_);
  fs::create_symlink(target, file_);
  e2e::Result r = Menv({"A=1"});
  EXPECT_EQ(r.err, "MENV: Refusing a symbolic link: " + file_ + "\r\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(ReadFile(target), std::string(64, '\0'));
}

// Nothing but a regular file holds a block: a folder, a device or a pipe in
// its place is refused, and nothing is left beside it (nor in the working
// folder, where Windows' NUL is everywhere).
TEST_F(MenvTest, RefusesWhatIsNoFileAndLeavesNothingBesideIt) {
  fs::create_directory(dir_ + "/folder");
  std::vector<std::string> files = {dir_ + "/folder"};
  if (e2e::UnderRunner()) {
    files.push_back("NUL");
  } else {
    // Nobody holds the other end of the pipe, so a plain blocking open for reading would hang here
    // instead of giving a message.
    ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    files.push_back(dir_ + "/fifo");
    files.push_back("/dev/null");
  }
  // The host may already have a file of this name, so the test compares before and after and does
  // not demand that it be absent.
  const bool devNullLockThere = fs::exists("/dev/null.lock");
  // Taken after the folder and the pipe are made, so that whatever differs later was left by menv.
  // The empty braces are the end iterator.
  const std::set<fs::path> before(fs::directory_iterator(dir_), {});
  for (const std::string& file : files) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"K=V"}}) {
      e2e::RunOptions options;
      options.env = {"MASTERENV=" + file};
      // Running in dir_ brings a file made under a relative name, such as a lock for NUL, into the
      // comparison below.
      options.directory = dir_;
      e2e::Result r = e2e::Run(e2e::Program("menv"), args, options);
      EXPECT_EQ(r.err, "MENV: Not a regular file: " + file + "\r\n") << file;
      EXPECT_EQ(r.status, 1) << file;
    }
  }
  EXPECT_EQ(std::set<fs::path>(fs::directory_iterator(dir_), {}), before);
  EXPECT_EQ(fs::exists("/dev/null.lock"), devNullLockThere);
}

// A block the user may read but not change: in a folder the user may not
// write, or a file that the user may not write in a folder of its own. Run
// as root, the program runs as another user, as root passes every mode.
TEST_F(MenvTest, AReadOnlyBlockIsListedAndReadButNotChanged) {
  const bool root = geteuid() == 0;
  constexpr int User = 4242;
  const std::string bytes = Block(64, "A=1\0B=two\0\0"s);
  const std::string folder = dir_ + "/theirs", file = folder + "/master.env";
  fs::create_directory(folder);
  WriteFile(file, bytes);
  // mkdtemp makes the folder with mode 0700, which would stop the other user before the block is
  // reached.
  chmod(dir_.c_str(), 0755);
  chmod(file.c_str(), 0444);
  chmod(folder.c_str(), 0555);
  e2e::RunOptions options;
  options.env = {"MASTERENV=" + file};
  if (root) options.user = User;
  auto menv = [&options](const std::vector<std::string>& args) {
    return e2e::Run(e2e::Program("menv"), args, options);
  };
  EXPECT_EQ(menv({}).out, "A=1\r\nB=two\r\n");
  EXPECT_EQ(menv({"B"}).out, "two\r\n");
  // The shell text ends its lines with LF even where the listing ends them with CR LF.
  EXPECT_EQ(menv({"/sh"}).out, "A='1'\nB='two'\n");
  e2e::Result set = menv({"C=3"});
  // A change needs a lock file beside the block, and this folder does not let one be made. The
  // reads above succeed without it.
  EXPECT_EQ(set.err, "MENV: " + file + ".lock: Permission denied\r\n");
  EXPECT_EQ(set.status, 1);
  EXPECT_FALSE(fs::exists(file + ".lock"));

  // Now the lock can be made and the file's own mode is what refuses, so the message names the
  // file and not the lock. The write permission also lets TearDown empty the folder.
  chmod(folder.c_str(), 0755);
  if (root) {
    // Mode 0755 lets only the owner write, so the user that menv runs as has to own the folder.
    ASSERT_EQ(chown(folder.c_str(), User, User), 0);
  }
  EXPECT_EQ(menv({"B"}).out, "two\r\n");
  set = menv({"C=3"});
  EXPECT_EQ(set.err, "MENV: " + file + ": Permission denied\r\n");
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(ReadFile(file), bytes);
}

// The writers also race to create the file, which does not exist yet. Their entries take 9 * 10 +
// 41 * 12 = 582 bytes with their NULs, so they fit into the 1024 bytes of a new block. The 50 in
// the script has to stay equal to Writers.
TEST_F(MenvTest, FiftyWritersStartedAtOnceAllLand) {
  constexpr int Writers = 50;
  e2e::RunOptions options;
  options.env = {"MASTERENV=" + file_, "MENV=" + e2e::Program("menv")};
  e2e::Result r = e2e::Run("/bin/sh",
                           {"-c", "i=1; while [ $i -le 50 ]; do \"$MENV\" V$i=value$i & i=$((i+1)); done; wait"},
                           options);
  // A bare wait returns 0 whatever the writers returned, so this shows only that the script ran;
  // the listing shows whether each entry landed.
  ASSERT_EQ(r.status, 0) << r.err;
  // A multiset keeps duplicates, so an entry written twice would show in the counts.
  std::multiset<std::string> lines;
  std::string listing = Menv({}).out;
  for (size_t at = 0, end; (end = listing.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.insert(listing.substr(at, end - at));
  }
  EXPECT_EQ(lines.size(), size_t(Writers));
  for (int i = 1; i <= Writers; ++i) {
    std::string entry = "V" + std::to_string(i) + "=value" + std::to_string(i);
    EXPECT_EQ(lines.count(entry), 1u) << entry;
  }
}

TEST_F(MenvTest, ShellAssignmentsSurviveEvalWithHostileValues) {
  // If the shell ran any of the touch commands, the file "ran" would appear, which the last check
  // rules out. The script below names V1 to V9 one by one, so a new value here needs its variable
  // there too.
  const std::string values[] = {
      "it's", "$(touch " + dir_ + "/ran)", "a; touch " + dir_ + "/ran", "`touch " + dir_ + "/ran`",
      "\"quoted\" \\back\\slash\\", "cr\rhere", "\xe9t\xe9 \x01\x7f", "''", "ends with '",
  };
  std::string expected;
  int n = 0;
  for (const std::string& value : values) {
    std::string name = "V" + std::to_string(++n);
    ASSERT_EQ(Menv({name + "=" + value}).status, 0) << value;
    expected += value + "|";
  }
  e2e::RunOptions options;
  options.env = {"MASTERENV=" + file_, "MENV=" + e2e::Program("menv")};
  e2e::Result r = e2e::Run(
      "/bin/sh",
      {"-c", "eval \"$(\"$MENV\" /sh)\" && printf '%s|' \"$V1\" \"$V2\" \"$V3\" \"$V4\" \"$V5\" \"$V6\" \"$V7\" "
             "\"$V8\" \"$V9\""},
      options);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  EXPECT_FALSE(fs::exists(dir_ + "/ran"));
}

TEST_F(MenvTest, ShellTextLeavesOutNamesTheShellCannotTake) {
  // Left out are a name that starts with a digit, one with a hyphen, an entry without an equals
  // sign and a name outside ASCII. 1BAD stands first because a digit right after \0 would be read
  // as part of the octal escape.
  WriteFile(file_, Block(128, "1BAD=x\0A-B=y\0JUNK\0answer=ok\0_U2=line\nfeed\0\xe9=z\0\0"s));
  e2e::Result r = Menv({"/SH"});
  EXPECT_EQ(r.out, "answer='ok'\n_U2='line\nfeed'\n");
  EXPECT_EQ(r.status, 0);
}

// Names a shell keeps for itself: read-only in bash (an eval under set -e
// would end the script), set by the shell, or read to run the script (bash
// would glob nothing, time its reads out, find ~ elsewhere ...).
TEST_F(MenvTest, ShellTextLeavesOutTheShellsOwnNames) {
  // UIDS shows that only whole names are matched, and the lower-case path that not only upper-case
  // names are left out.
  WriteFile(file_, Block(512, "UID=5\0EUID=5\0PPID=1\0BASHPID=2\0BASHOPTS=x\0SHELLOPTS=x\0IFS=x\0PATH=C:\\DOS\0"
                              "RANDOM=4\0OPTIND=9\0PS4=x\0KEY=Y\0UIDS=kept\0GLOBIGNORE=*\0TMOUT=1\0HOME=C:\\\0"
                              "FPATH=C:\\\0PROMPT_COMMAND=exit 3\0PROMPT=$P$G\0LC_ALL=C\0_=x\0path=C:\\DOS\0"
                              "TEMP=C:\\TEMP\0\0"s));
  e2e::Result r = Menv({"/sh"});
  EXPECT_EQ(r.out, "KEY='Y'\nUIDS='kept'\nTEMP='C:\\TEMP'\n");
  e2e::RunOptions options;
  options.env = {"MASTERENV=" + file_, "MENV=" + e2e::Program("menv")};
  for (const char* shell : {"/bin/sh", "/bin/bash"}) {
    e2e::Result eval = e2e::Run(shell, {"-c", "set -e; eval \"$(\"$MENV\" /sh)\"; echo \"$KEY\""}, options);
    EXPECT_EQ(eval.out, "Y\n") << shell << eval.err;
    EXPECT_EQ(eval.status, 0) << shell;
  }
}

// A message about a path is written whole, with the host's reason after it.
TEST_F(MenvTest, AMessageHoldsAPathOfAnyLength) {
  // The missing folder comes before the long name, so the lookup stops there and the reason is a
  // missing file, not a name that is too long.
  const std::string path = dir_ + "/nonexist/" + std::string(300, 'p') + "/env";
  e2e::RunOptions options;
  options.env = {"MASTERENV=" + path};
  e2e::Result r = e2e::Run(e2e::Program("menv"), {"A=1"}, options);
  EXPECT_EQ(r.err, "MENV: " + path + ": No such file or directory\r\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(MenvTest, TheDefaultFileIsTheSessionsOwnInAPrivateFolder) {
  ASSERT_EQ(MenvByDefault({"KEY=X"}).status, 0);
  EXPECT_EQ(MenvByDefault({"KEY"}).out, "X\r\n");
  struct stat st {};
  ASSERT_EQ(lstat(PrivateFolder().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Seven bytes are the five of KEY=X, its NUL and the NUL that ends the list.
  EXPECT_EQ(ReadFile(PrivateFolder() + "/masterenv-e2e").substr(0, 7), "KEY=X\0\0"s);

  // A private runtime folder is preferred; one open to others is passed over.
  const std::string runtime = dir_ + "/run";
  fs::create_directory(runtime);
  // Set explicitly, since the mode create_directory gives depends on the umask.
  chmod(runtime.c_str(), 0700);
  ASSERT_EQ(MenvByDefault({"KEY=R"}, runtime).status, 0);
  EXPECT_EQ(ReadFile(runtime + "/masterenv-e2e").substr(0, 7), "KEY=R\0\0"s);
  chmod(runtime.c_str(), 0755);
  // The two files hold different values, so X proves that the private folder was read and not the
  // runtime folder, which still holds R.
  EXPECT_EQ(MenvByDefault({"KEY"}, runtime).out, "X\r\n");
}

TEST_F(MenvTest, RefusesAPrivateFolderThatIsALinkOrOpen) {
  const std::string folder = PrivateFolder();
  const std::string elsewhere = dir_ + "/elsewhere";
  fs::create_directory(elsewhere);
  // Mode 0700 leaves the link as the only thing wrong with the folder.
  chmod(elsewhere.c_str(), 0700);
  fs::create_directory_symlink(elsewhere, folder);
  e2e::Result linked = MenvByDefault({"KEY=X"});
  EXPECT_EQ(linked.err, PrivateFolderRefused());
  EXPECT_EQ(linked.status, 1);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // Removes the link itself, not the folder it points to.
  fs::remove(folder);

  fs::create_directory(folder);
  // Unlike an open runtime folder, which is passed over, an open private folder is an error, as
  // there is no further place to fall back to.
  chmod(folder.c_str(), 0755);
  e2e::Result open = MenvByDefault({"KEY=X"});
  EXPECT_EQ(open.err, PrivateFolderRefused());
  EXPECT_EQ(open.status, 1);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(MenvTest, RefusesAPrivateFolderOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  const std::string folder = PrivateFolder();
  fs::create_directory(folder);
  // The mode is right, so only the owner can be the ground for refusal. Running as root, menv
  // could write here all the same, and the empty folder at the end shows that it did not.
  chmod(folder.c_str(), 0700);
  ASSERT_EQ(chown(folder.c_str(), 4242, 4242), 0);
  e2e::Result foreign = MenvByDefault({"KEY=X"});
  EXPECT_EQ(foreign.err, PrivateFolderRefused());
  EXPECT_EQ(foreign.status, 1);
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
