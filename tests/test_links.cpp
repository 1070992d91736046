// What the game hands to the desktop's opener: documents, the online
// high-score page and the two launches at shutdown; and the exchange's box
// over the running menus.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/unit_zq.h"
#include "engine/shell.h"
#include "publisher/links.h"
#include "publisher/online_scores.h"
#include "publisher/server_address.h"
#include "tests/support/harness.h"
#include "tests/support/menu_run.h"

namespace {
class Links : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    // Cleared after the menus have started, so that a test sees just the launches it causes
    // itself.
    ShellCalls().clear();
  }
  void TearDown() override {
    // The host is kept outside the fixture and would otherwise carry over into the next test.
    SetPublisherHost("");
    MenuRun::TearDown();
    ShellCalls().clear();
  }
};
constexpr int kShowNormal = 1;
}  // namespace

TEST_F(Links, OpenExistingFileOnlyForFilesThatExist) {
  // Neither a name with no file behind it nor an empty name may reach the opener.
  OpenExistingFile(nullptr, "website.url");
  OpenExistingFile(nullptr, "");
  EXPECT_TRUE(ShellCalls().empty());
  WriteTextFile("Docs\\read me.txt", "hello");
  void* owner = form->WindowHandle();
  OpenExistingFile(owner, "Docs\\read me.txt");
  EXPECT_EQ(ShellCalls(), (std::vector<TShellCall>{{owner, "open", "Docs\\read me.txt", "", "", kShowNormal}}));
}

TEST_F(Links, OpenUrlHandsOverAnyTextUntested) {
  // Unlike OpenExistingFile, nothing is checked or escaped here: even the empty text makes one
  // call.
  for (const char* text : {"http://example.org/a?b&c", "not an address at all", ""}) {
    ShellCalls().clear();
    form->OpenUrl(text);
    EXPECT_EQ(ShellCalls(), (std::vector<TShellCall>{{form->WindowHandle(), "open", text, "", "", kShowNormal}}));
  }
}

TEST_F(Links, TheOnlineHighScorePageIsOnThePublishersServer) {
  SetPublisherHost("127.0.0.1:9");
  Go(ScreenHighScores);
  // Forgets what entering the screen played, so the check for silence covers the click alone.
  ForgetSounds();
  form->OnHighScoresViewOnlineClick();
  ASSERT_EQ(ShellCalls().size(), 1u);
  EXPECT_EQ(ShellCalls()[0].target, "http://127.0.0.1:9/cgi/version.pl?prg=Kelpmarch&show&type=0");
  EXPECT_EQ(ShellCalls()[0].window, form->WindowHandle());
  // The address stays one argument, ampersands included, and needs no shell quoting.
  EXPECT_EQ(OpenerArgv(ShellCalls()[0].target),
            (std::vector<std::string>{"xdg-open", "http://127.0.0.1:9/cgi/version.pl?prg=Kelpmarch&show&type=0"}));
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(CurrentScreen, ScreenHighScores);
}

TEST_F(Links, ShutdownLaunches) {
  struct Case {
    bool playUrl, wgame;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.playUrl ? "play.url" : "-") + " " + (c.wgame ? "wgame.exe" : "-"));
    // Files of the pass before must go, or play.url from the second pass would still be launched
    // in the third.
    std::remove("play.url");
    std::remove("fscommand/wgame.exe");
    if (c.playUrl) WriteTextFile("play.url", "[InternetShortcut]\r\nURL=http://example.org/\r\n");
    if (c.wgame) WriteTextFile("fscommand\\wgame.exe", "MZ");
    // Finishing ends the form, so the passes after the first need a new one.
    if (!form) {
      form = Application.CreateMainForm<TForm1>();
      Application.ShowMainForm();
    }
    // Read now, because the form is gone once Finish returns.
    void* window = form->WindowHandle();
    ShellCalls().clear();
    Application.Finish();
    form = nullptr;
    std::vector<TShellCall> want;
    // The order counts: play.url goes first and carries the form's window, the program follows
    // without a window.
    if (c.playUrl) want.push_back({window, "open", "play.url", "", "", kShowNormal});
    // 15 characters: target="_blank"
    if (c.wgame) want.push_back({nullptr, "open", "fscommand\\wgame.exe", "target=\"_blank\"", "", kShowNormal});
    EXPECT_EQ(ShellCalls(), want);
  }
  // Leaves a running form for the fixture's teardown, as the test found it.
  form = Application.CreateMainForm<TForm1>();
  Application.ShowMainForm();
}

TEST_F(Links, TheServersBoxStandsOverTheRunningScreen) {
  // Nobody listens on the discard port of the loopback.
  SetPublisherHost("127.0.0.1:9");
  Go(ScreenHighScores);
  SendOnlineScore(PlayerName, 120);
  ASSERT_TRUE(InfoDialogOpen());
  EXPECT_EQ(InfoDialogText(), "Can't connect to server!");
  EXPECT_EQ(InfoDialogCaption(), "Information");
  // Paints over the last frame, so a changed pixel proves that a new one was drawn.
  MarkBackBuffer();
  Frames();
  EXPECT_NE(Pixel(5, 5), 0xFF00FFu) << "the high-score frame still runs beneath the box";
  EXPECT_EQ(CurrentScreen, ScreenHighScores);
  // Escape closes the box and stays there: the screen behind does not see it.
  Press(vk::Escape);
  Frames();
  EXPECT_FALSE(InfoDialogOpen());
  EXPECT_EQ(CurrentScreen, ScreenHighScores);
}
