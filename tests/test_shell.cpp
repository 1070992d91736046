// The shell opener: what is handed to the desktop, and that nothing in a
// path or address is ever read as a command or an option.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/shell.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {
// Children of this process that have ended but were never reaped.
int ZombieChildren() {
  int zombies = 0;
  const std::string self = std::to_string(getpid());
  for (auto& e : fs::directory_iterator("/proc")) {
    // Entries that are no processes, and processes that end during the loop, give no readable line
    // here and are skipped.
    std::ifstream in(e.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // The second field is the program's name in parentheses, which may itself hold blanks and
    // parentheses. The search is from the end for that reason: "42 (a) b) Z 7" must give "Z" and
    // "7".
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    std::string state, ppid;
    rest >> state >> ppid;
    // State Z is a process that has ended but whose parent has not collected it; the parent's
    // number limits the count to our own children.
    if (ppid == self && state == "Z") ++zombies;
  }
  return zombies;
}
}  // namespace

// Adds nothing to HeadlessTest; it gives these tests a suite name of their own.
class ShellTest : public HeadlessTest {};

TEST_F(ShellTest, AddressesGoAsTheyAreOnlyForWebSchemes) {
  // An empty argument list means the target is refused. Case does not matter in the scheme, and
  // blanks, quotes and shell signs go through unchanged. A line break is refused even behind an
  // allowed scheme.
  struct Case {
    std::string target;
    bool handed;
  } cases[] = {
      {"http://example.org/cgi/version.pl?prg=Kelpmarch&show&type=0", true},
      {"HTTPS://example.org/a b", true},
      {"http://x.org/?q=$(touch pwned)&r=`id`;\"'", true},
      {"mailto:someone@example.org", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org/", false},
      {"http://x.org/\nsecond line", false},
      {"", false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = OpenerArgv(c.target);
    if (c.handed) {
      EXPECT_EQ(argv, (std::vector<std::string>{"xdg-open", c.target})) << c.target;
    } else {
      EXPECT_TRUE(argv.empty()) << c.target;
    }
  }
}

TEST_F(ShellTest, LocalFilesGoAsAbsolutePaths) {
  // The names look like options, commands or a scheme. Made absolute, each starts with a slash, so
  // "-rf" is no option and "c:colon.txt" no address.
  const std::string names[] = {"-rf", "--help", "a file with spaces.txt", "quote\"and'apostrophe",
                               "$(touch pwned)", "semi;colon&amp", "c:colon.txt", "Кварундия.txt"};
  for (const std::string& name : names) {
    WriteTextFile(name, "x");
    std::vector<std::string> argv = OpenerArgv(name);
    // ASSERT, because the lines below read argv[1].
    ASSERT_EQ(argv.size(), 2u) << name;
    EXPECT_EQ(argv[0], "xdg-open");
    EXPECT_EQ(argv[1].front(), '/') << name;  // never an option, never an address
    EXPECT_EQ(fs::path(argv[1]).filename().string(), name);
    EXPECT_TRUE(fs::equivalent(argv[1], name));
  }
  WriteTextFile("fscommand/wgame.exe", "MZ");
  // Backslashes are accepted as folder separators. With at(), an empty result fails the test
  // instead of reading past the end.
  EXPECT_EQ(OpenerArgv("fscommand\\wgame.exe").at(1), (fs::current_path() / "fscommand/wgame.exe").string());
  EXPECT_TRUE(OpenerArgv("no such file.txt").empty());
  EXPECT_TRUE(OpenerArgv("fscommand").empty());  // a folder
}

// The opener gets the address from inside the shortcut, not the path of the shortcut. That address
// must pass the same scheme rule as one given directly, so a file: address is refused here too.
TEST_F(ShellTest, InternetShortcutsOpenTheirAddress) {
  WriteTextFile("website.url", "[InternetShortcut]\r\nURL=http://example.org/kvarundia\r\n");
  WriteTextFile("evil.url", "[InternetShortcut]\r\nURL=file:///etc/passwd\r\n");
  WriteTextFile("empty.url", "[InternetShortcut]\r\n");
  EXPECT_EQ(OpenerArgv("website.url"), (std::vector<std::string>{"xdg-open", "http://example.org/kvarundia"}));
  EXPECT_TRUE(OpenerArgv("evil.url").empty());
  EXPECT_TRUE(OpenerArgv("empty.url").empty());
}

TEST_F(ShellTest, DryRunRecordsWithoutLaunching) {
  WriteTextFile("play.url", "[InternetShortcut]\nURL=https://example.org/play\n");
  // As in Windows, a result above 32 means success and anything up to 32 a failure.
  EXPECT_GT(ShellExecuteA(nullptr, "open", "play.url", "", "", 1), 32);
  EXPECT_GT(ShellExecuteA(nullptr, "open", "http://example.org/", "", "", 1), 32);
  EXPECT_LE(ShellExecuteA(nullptr, "open", "missing.url", "", "", 1), 32);
  EXPECT_LE(ShellExecuteA(nullptr, "open", "javascript:x", "", "", 1), 32);
  EXPECT_LE(ShellExecuteA(nullptr, "print", "play.url", "", "", 1), 32);
  // The log holds the target as the caller gave it, "play.url" and not the address inside. The
  // refused calls, among them the unknown verb "print", leave no entry.
  EXPECT_EQ(ShellLog(), (std::vector<std::string>{"play.url", "http://example.org/"}));
}

// A real launch through a stand-in opener that writes down its arguments.
TEST_F(ShellTest, LaunchPassesOneArgumentUntouchedAndDoesNotWait) {
  const std::string bin = (fs::current_path() / "bin").string();
  // The script notes how many arguments it got and the first of them. It writes to a temporary
  // name and then renames, so the file waited for below appears only when it is complete.
  WriteTextFile("bin/xdg-open",
                "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
  fs::permissions("bin/xdg-open", fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  SetShellDryRun(false);
  const std::string target = "http://x.org/?q=$(touch pwned)&b=`touch pwned2` \"quoted\"";
  long rc = ShellExecuteA(nullptr, "open", target, "", "", 1);
  // Dry run and PATH are restored before the first ASSERT; a failure there would otherwise leave
  // later tests launching for real.
  SetShellDryRun(true);
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_GT(rc, 32);
  // Wait for the stand-in to finish; the launch itself never waits for it.
  for (int i = 0; i < 500 && !fs::exists("bin/xdg-open.args"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in("bin/xdg-open.args");
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  // A count of 1 shows that the blanks and quotes in the target did not split it.
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, target);
  // Had a shell read the target, its two touch commands would have made these files in the current
  // folder.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
  // The opener has ended; nothing of it may linger as a zombie.
  int zombies = ZombieChildren();
  // The script writes its file before it ends, so the process may not have been collected yet. The
  // wait is at most 500 * 10 ms, about five seconds.
  for (int i = 0; i < 500 && zombies > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    zombies = ZombieChildren();
  }
  EXPECT_EQ(zombies, 0);
}
