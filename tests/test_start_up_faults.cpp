// Start-up faults: a message raised while starting is read before the game
// moves on, and a game that cannot run says why and ends with a status.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/unit_zq.h"
#include "engine/font.h"
#include "engine/forms.h"
#include "engine/sound.h"
#include "tests/support/form_fixture.h"

// Starts the game with a damaged settings file, a spoiled menu pack or no fonts, and checks the
// message, the close request and ExitStatus. The form is driven in process: Start creates it, Step
// advances frames and Press answers a message box. A fault that can be shown waits until its box
// is closed, whereas a missing font ends the start at once. The last test spawns the built program
// instead and reads its exit status and stderr from outside.
extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int kEnter = 13;

// A file that cannot be opened gives an empty string, so a search in it fails instead of throwing.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Spoils the fixture's menu pack in one of the ways a run folder meets.
void SpoilMenuPack(const std::string& how) {
  // A slash for std::filesystem; the messages quote the same pack with a backslash.
  const std::string pack = "Data/data1.oil";
  if (how == "missing") fs::remove(pack);
  // Half a pack is still recognised as one and fails only at an item, hence the different message
  // expected for it.
  if (how == "cut short") fs::resize_file(pack, fs::file_size(pack) / 2);
  if (how == "no pack") WriteTextFile("Data\\data1.oil", "PK\x03\x04 an archive, not a pack");
}

// Adds the clean-up and two questions the tests share. The app goes first in TearDown, before the
// font folders and the base fixture are put back, and the folders must be reset or a later test
// would inherit "no-fonts".
class StartUpFaults : public FormStartTest {
 protected:
  void TearDown() override {
    app.reset();
    SetFontFolders({});
    FormStartTest::TearDown();
  }
  bool Closed() { return app->Form()->CloseRequested(); }
  // Looks through the whole log, so a "not yet started" check in a second pass needs a log without
  // the first pass's music.
  bool MenuMusicStarted() {
    const auto& s = SoundLog();
    return std::find(s.begin(), s.end(), "music:menumusic") != s.end();
  }
};

TEST_F(StartUpFaults, AStartUpMessageHoldsTheLogoUntilItIsClosed) {
  for (const bool message : {false, true}) {
    SCOPED_TRACE(message ? "a damaged settings file" : "a sound start");
    // A damaged settings file: a message, and otherwise an ordinary start.
    if (message) WriteTextFile("Config.cfg", "#?\r\n");
    TForm1& f = Start();
    if (message) {
      ASSERT_TRUE(InfoDialogOpen());
      // A hundred steps show that the hold has no time limit.
      app->Step(100);
      EXPECT_EQ(f.ScreenPicture, nullptr) << "the logo is not even set up";
      EXPECT_FALSE(MenuMusicStarted());
      EXPECT_TRUE(InfoDialogOpen());
      app->Press(kEnter);
      app->Step();  // the start goes on
    }
    EXPECT_TRUE(MenuMusicStarted());
    ASSERT_NE(f.ScreenPicture, nullptr);
    // The logo's 370 frames count from here.
    app->Step(369);
    // Tested on both sides of the edge: still the logo after 369 steps, the name screen after one
    // more. The step that resumed the start is not part of the count.
    EXPECT_EQ(CurrentScreen, ScreenLogo);
    app->Step();
    EXPECT_EQ(CurrentScreen, ScreenEnterName);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(ExitStatus, 0);
  }
}

TEST_F(StartUpFaults, MenuPackMissingOrDamagedEndsOnceItsMessageIsRead) {
  struct Case {
    const char* how;
    const char* fault;  // what the message says of the file
  } cases[] = {
      {"missing", "\"Data\\data1.oil\": no such file"},
      {"cut short", "\"Data\\data1.oil\": item "},
      {"no pack", "\"Data\\data1.oil\": not a picture pack"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Written afresh for each case, since the case before has spoiled it.
    WriteMenuFixturePack(".");
    SpoilMenuPack(c.how);
    Start();
    // Must be an ASSERT, as the next line reads entry 0.
    ASSERT_FALSE(InfoDialogLog().empty());
    EXPECT_NE(InfoDialogLog()[0].find(c.fault), std::string::npos) << InfoDialogLog()[0];
    app->Step(100);
    EXPECT_FALSE(Closed()) << "the message is read first";
    EXPECT_EQ(CurrentScreen, ScreenLogo);

    // Capturing begins only now, so the line must be written after the message is closed and not
    // during Start.
    testing::internal::CaptureStderr();
    while (InfoDialogOpen()) app->Press(kEnter);
    // Closing the box does not end the game by itself; the next step acts on it.
    app->Step();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(ExitStatus, 1);
    EXPECT_NE(err.find("kvarundia: cannot start: the menu pack \"Data\\data1.oil\""),
              std::string::npos)
        << err;
  }
}

TEST_F(StartUpFaults, NoFontFaceAtAllEndsAtOnce) {
  // The folder exists but is empty, so there is no face to open.
  fs::create_directory("no-fonts");
  for (const bool message : {false, true}) {
    SCOPED_TRACE(message ? "with a message that could not be read" : "alone");
    if (message) WriteTextFile("Config.cfg", "#?\r\n");
    SetFontFolders({"no-fonts"});
    // Here the line comes out during Start itself, with no Step or key press, so capturing has to
    // begin before it.
    testing::internal::CaptureStderr();
    Start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Closed()) << "no text-less screens and no empty box";
    EXPECT_EQ(ExitStatus, 1);
    EXPECT_NE(err.find("kvarundia: cannot start: no font face can be opened"), std::string::npos)
        << err;
  }
}

// The real program in a run folder: nobody can read a box without a
// window, so it ends at once with its status and the line on stderr.
TEST_F(StartUpFaults, TheProgramEndsWithAStatusAndALineOnStderr) {
  const std::string binary = std::string(KV_RUN_DIR) + "/kvarundia";
  if (!fs::exists(binary)) GTEST_SKIP() << "the game is not built: " << binary;
  for (const char* how : {"missing", "cut short"}) {
    SCOPED_TRACE(how);
    WriteMenuFixturePack(".");
    SpoilMenuPack(how);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The relative name is resolved in the child, which inherits the run folder as its current
    // one. O_TRUNC drops the previous case's output.
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // This list replaces the whole environment of the child. HOME points into the run folder, so
    // files written under it stay there.
    std::vector<std::string> env = {"KV_HEADLESS=1", "SDL_VIDEODRIVER=dummy",
                                    "SDL_AUDIODRIVER=dummy", "HOME=" + fs::current_path().string()};
    std::vector<char*> envp;
    // envp points into the strings of env, so env must stay alive and unchanged until the spawn.
    // The null entry ends the list.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Waiting also makes sure that stderr.txt is complete before it is read.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WEXITSTATUS means something only after a normal exit, not after a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = FileBytes("stderr.txt");
    EXPECT_NE(err.find("kvarundia: cannot start: the menu pack \"Data\\data1.oil\""),
              std::string::npos)
        << err;
  }
}

}  // namespace
