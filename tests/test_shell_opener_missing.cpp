// The desktop's opener cannot be started: the game stays silent, the
// terminal gets one line saying why nothing opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/forms.h"
#include "engine/shell.h"
#include "tests/support/harness.h"

namespace {

// Points PATH at an empty directory so that xdg-open cannot be found, then asks ShellExecuteA for
// a web address and a local file. Each target must give a failure code, one line on stderr and no
// message box.
class ShellOpenerMissing : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    if (const char* p = std::getenv("PATH")) oldPath_ = p;
    std::filesystem::create_directory("empty-bin");
    setenv("PATH", (std::filesystem::current_path() / "empty-bin").c_str(), 1);
    SetShellDryRun(false);
  }
  void TearDown() override {
    // Dry run goes back on before the old PATH does, so later calls cannot start a real opener.
    SetShellDryRun(true);
    setenv("PATH", oldPath_.c_str(), 1);
    HeadlessTest::TearDown();
  }
  std::string oldPath_;
};

TEST_F(ShellOpenerMissing, OneLineOnStderrAndNoMessageBox) {
  // The file exists, so its failure cannot be blamed on a missing target.
  WriteTextFile("help.html", "<p>help</p>");
  for (const char* target : {"https://example.org/", "help.html"}) {
    SCOPED_TRACE(target);
    testing::internal::CaptureStderr();
    const long rc = ShellExecuteA(nullptr, "open", target, "", "", 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_LE(rc, 32) << "failure, as the original API reports it";
    EXPECT_NE(err.find("shell: cannot start xdg-open"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(InfoDialogLog().empty());
  }
}

}  // namespace
