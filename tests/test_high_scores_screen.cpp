// The high-score screen and the question before the table is cleared,
// driven through the real form headless.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/shell.h"
#include "engine/sound.h"
#include "tests/support/menu_fixture.h"

namespace {
// Runs the real form headless in a fresh folder holding the small menu pack.
namespace fs = std::filesystem;

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : tag)
      if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    dir_ = fs::temp_directory_path() / ("kv_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    home_ = fs::current_path();
    fs::current_path(dir_);
    WriteMenuFixturePack(".");
    ResetUnitState();
    Application.Headless = true;
    form = Application.CreateMainForm<TForm1>();
    Application.ShowMainForm();
    SoundLog().clear();
  }
  void TearDown() override {
    Application.Finish();
    fs::current_path(home_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  void Go(uint8_t screen) {
    form->HideScreen(CurrentScreen);
    form->ShowScreen(screen);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) form->ProcessFrame(CurrentScreen);
  }
  void Send(TInputEvent::Kind kind, int key = 0, int x = 0, int y = 0, std::string text = {}) {
    TInputEvent e{};
    e.kind = kind;
    e.key = key;
    e.x = x;
    e.y = y;
    e.text = std::move(text);
    form->Dispatch(e);
  }
  // A key pressed and released between two frames.
  void Press(int key) {
    Send(TInputEvent::KeyDown, key);
    Send(TInputEvent::KeyUp, key);
  }
  void Type(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
      size_t len = (utf8[i] & 0x80) == 0 ? 1 : ((utf8[i] & 0xE0) == 0xC0 ? 2 : 3);
      Send(TInputEvent::Text, 0, 0, 0, Rus(utf8.substr(i, len)));
      i += len;
    }
  }
  void Click(int x, int y) {
    Send(TInputEvent::MouseMove, 0, x, y);
    Send(TInputEvent::MouseDown, 0, x, y);
    Send(TInputEvent::MouseUp, 0, x, y);
    // Off every button again, so that no tile shows the mouse-over state.
    Send(TInputEvent::MouseMove, 0, 799, 1);
  }
  std::vector<std::string> Sounds() const { return SoundLog(); }
  void ForgetSounds() { SoundLog().clear(); }
  uint32_t Pixel(int x, int y) {
    TRGBA c = form->OmegaScreen1.ReadPixel(x, y);
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  }
  // Paints the back buffer so that a frame that draws nothing shows.
  void MarkBackBuffer() {
    form->OmegaScreen1.Clear(RGBA(255, 0, 255, 255));
  }
  static uint32_t TileColour(const std::string& picture, int tile) {
    const auto& all = MenuFixturePictures();
    for (int i = 0; i < int(all.size()); ++i)
      if (all[i].name == picture) return FixtureTileColour(i, tile);
    return 0;
  }
  static int LinesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }

  TForm1* form = nullptr;

 private:
  fs::path dir_, home_;
};

class HighScoresScreen : public MenuRun {
 protected:
  std::vector<std::string> Scores() const {
    std::vector<std::string> s;
    for (int i = 1; i <= 10; ++i) s.push_back(HighScores[i].Score);
    return s;
  }
  static std::vector<std::string> DefaultScores() {
    return {"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"};
  }
};

TEST_F(HighScoresScreen, ScoresEnterAboveTheirEqualsAndTheScreenShowsThem) {
  struct Case {
    int score;
    bool entered;
    int row;  // where the new name stands
  } cases[] = {{1000, true, 1}, {650, true, 5}, {100, true, 10}, {99, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    form->ResetHighScores();
    EXPECT_EQ(form->InsertHighScore(Rus("Новичок"), c.score), c.entered);
    Go(ScreenHighScores);
    Frames();
    EXPECT_EQ(CurrentScreen, ScreenHighScores);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(HighScores[i].Rank, std::to_string(i));
      EXPECT_EQ(HighScores[i].Name == Rus("Новичок"), i == c.row) << "row " << i;
    }
    if (c.entered) {
      EXPECT_EQ(HighScores[c.row].Score, std::to_string(c.score));
    } else {
      EXPECT_EQ(Scores(), DefaultScores());
    }
    if (c.row == 1) {
      EXPECT_EQ(HighScores[2].Score, "1000");
    }
  }
}

TEST_F(HighScoresScreen, YesOnTheQuestionRestoresTheDefaultTable) {
  form->ResetHighScores();
  form->InsertHighScore(Rus("Рекорд"), 5000);
  Go(ScreenHighScores);
  Frames();
  ForgetSounds();
  Click(400, 430);  // clear
  ASSERT_EQ(CurrentScreen, ScreenClearConfirm);
  Frames();
  Click(255, 375);  // yes
  EXPECT_EQ(CurrentScreen, ScreenHighScores);
  EXPECT_EQ(Scores(), DefaultScores());
  EXPECT_EQ(HighScores[1].Name, Rus("Ксюр"));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"play:check1", "play:check1"}));
}

TEST_F(HighScoresScreen, NoAndEscapeKeepTheTable) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "no");
    form->ResetHighScores();
    form->InsertHighScore(Rus("Рекорд"), 5000);
    Go(ScreenClearConfirm);
    Frames();
    if (escape) {
      Press(vk::Escape);
      Frames();
    } else {
      Click(440, 375);
    }
    EXPECT_EQ(CurrentScreen, ScreenHighScores);
    EXPECT_EQ(HighScores[1].Score, "5000");
  }
}

TEST_F(HighScoresScreen, BackAndOnlineButtons) {
  SetShellDryRun(true);
  ShellLog().clear();
  Go(ScreenHighScores);
  Frames();
  ForgetSounds();
  Click(345, 400);  // online table
  EXPECT_EQ(CurrentScreen, ScreenHighScores);
  EXPECT_TRUE(Sounds().empty());
  ASSERT_EQ(ShellLog().size(), 1u);
  EXPECT_NE(ShellLog()[0].find("/cgi/version.pl?prg=Kelpmarch&show&type=0"), std::string::npos);
  Click(200, 430);  // back
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"play:check1"});
}

TEST_F(HighScoresScreen, EscapePlaysBackAndDrawsNothing) {
  struct Case {
    uint8_t screen, next;
  } cases[] = {{ScreenHighScores, ScreenMainMenu}, {ScreenClearConfirm, ScreenHighScores}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.screen));
    Go(c.screen);
    Frames();
    MarkBackBuffer();
    ForgetSounds();
    Press(vk::Escape);
    Frames();
    EXPECT_EQ(CurrentScreen, c.next);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play:back"});
    EXPECT_EQ(Pixel(5, 5), 0xFF00FFu);
  }
}
}  // namespace
