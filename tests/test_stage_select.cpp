// The stage select and the preparation of a new game, driven through the
// real form headless.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/sound.h"
#include "tests/support/menu_run.h"

namespace {
namespace fs = std::filesystem;


// Drives the stage select through clicks on nine stage buttons and checks what the form, the sound
// log and the screen pixels show afterwards. Progress decides which stages are open; an open one
// resets the score and lives, sets the level, loads the game pictures on the first start and
// removes the menu lights. Tests that start a game call WriteGamePack before the first stage
// click, because that click is what tries to load the pack.
struct TStagePlace {
  int x, y;
};
// Top-left corners of "b1" to "b9"; index 0 unused.
constexpr TStagePlace kStages[10] = {{0, 0},     {86, 101},  {317, 101}, {545, 101}, {86, 249},
                                     {317, 249}, {545, 249}, {86, 403},  {317, 403}, {545, 403}};

class StageSelectScreen : public MenuRun {
 protected:
  // Any valid pack will do as the game's pictures.
  void WriteGamePack() { fs::copy_file("Data/data1.oil", "Data/data2.oil"); }
  void ClickStage(int k) { Click(kStages[k].x + 20, kStages[k].y + 20); }
  bool Played(const std::string& entry) const {
    // Kept in one local so that both iterators below belong to the same vector.
    const auto log = Sounds();
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
};

TEST_F(StageSelectScreen, StagesOpenByProgressAndLockedOnesAreGreyed) {
  // Progress 1 opens stage 1 alone, 5 opens stages 1 to 5, and 10 opens all nine.
  for (int progress : {1, 5, 10}) {
    SCOPED_TRACE(progress);
    form->CurrentProgress = progress;
    Go(ScreenStageSelect);
    Frames(2);
    for (int k = 1; k <= 9; ++k) {
      // Stage 1 is open whatever the progress. Tile 0 is the open picture and tile 2 the greyed
      // one.
      const bool open = k == 1 || progress >= k;
      const uint32_t want = TileColour("b" + std::to_string(k), open ? 0 : 2);
      EXPECT_EQ(Pixel(kStages[k].x + 100, kStages[k].y + 100), want) << "stage " << k;
    }
    // A locked stage takes no click.
    if (progress < 9) {
      // Level 0 belongs to no stage, so a click that got through would show: stage 9 would set it
      // to 25.
      Level = 0;
      ClickStage(9);
      EXPECT_EQ(Level, 0);
      EXPECT_EQ(CurrentScreen, ScreenStageSelect);
    }
  }
}

TEST_F(StageSelectScreen, StageButtonPreparesTheGameAtTheStagesFirstLevel) {
  WriteGamePack();
  for (int stage : {1, 5, 9}) {
    SCOPED_TRACE(stage);
    form->CurrentProgress = 10;
    Go(ScreenStageSelect);
    Frames();
    // Score and Lives get values a new game never starts with, so the checks below prove that they
    // were reset.
    Score = 777;
    Lives = 1;
    ForgetSounds();
    ClickStage(stage);
    // Each stage holds three levels: stage 1 starts at level 1, stage 5 at 13 and stage 9 at 25.
    EXPECT_EQ(Level, 3 * stage - 2);
    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(Score, 0);
    EXPECT_TRUE(Played("play:check1"));
    EXPECT_FALSE(form->GamePackPending);
    EXPECT_TRUE(InfoDialogLog().empty());
    for (TMenuLight* light : form->MenuLights) EXPECT_EQ(light, nullptr);
    // The game pack is a copy of the menu's pack, so finding its "b1" in the game list proves that
    // the pack was loaded there.
    EXPECT_NE(form->GameImageList.ImageList.Find("b1"), nullptr);
    // Back to a menu for the next round, as the end of a game would.
    Go(ScreenMainMenu);
  }
}

TEST_F(StageSelectScreen, MusicSwitchesOnlyWhenItIsOn) {
  WriteGamePack();
  for (bool music : {true, false}) {
    SCOPED_TRACE(music);
    MusicOn = music;
    Go(ScreenStageSelect);
    Frames();
    ForgetSounds();
    ClickStage(1);
    // Comparing with the flag checks both ways: with music on both entries must be logged, with
    // music off neither may be.
    EXPECT_EQ(Played("stop:menumusic"), music);
    EXPECT_EQ(Played("music:gamemusic"), music);
    Go(ScreenMainMenu);
  }
}

TEST_F(StageSelectScreen, MissingGamePackIsReportedOnceAndTheStagesStayUsable) {
  // No WriteGamePack here, so the first stage click finds no pack to load.
  Go(ScreenStageSelect);
  Frames();
  ClickStage(1);
  EXPECT_EQ(InfoDialogLog().size(), 1u);
  if (InfoDialogOpen()) CloseInfoDialog();
  // The box took the mouse while it was open.
  Send(TInputEvent::MouseMove, 0, 799, 1);
  // The flag is cleared even though loading failed, which is why the second click below adds no
  // second message.
  EXPECT_FALSE(form->GamePackPending);
  EXPECT_EQ(CurrentScreen, ScreenStageSelect);
  // The lights come back over the stage tiles; keep them out of the pixel test.
  for (TMenuLight* light : form->MenuLights) {
    ASSERT_NE(light, nullptr);
    light->Visible = false;
  }
  Frames(2);
  EXPECT_EQ(Pixel(kStages[1].x + 100, kStages[1].y + 100), TileColour("b1", 0));
  ClickStage(1);
  Frames();
  EXPECT_EQ(InfoDialogLog().size(), 1u) << "not tried again";
  EXPECT_EQ(CurrentScreen, ScreenStageSelect);
  Click(360, 555);  // back
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
}

TEST_F(StageSelectScreen, BackPlaysCheckAndEscapePlaysBackDrawingNothing) {
  Go(ScreenStageSelect);
  Frames();
  ForgetSounds();
  Click(360, 555);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  // The whole log is compared, so any extra sound would fail too.
  EXPECT_EQ(Sounds(), std::vector<std::string>{"play:check1"});

  Go(ScreenStageSelect);
  Frames();
  EscapeFrame();
  ExpectBackWithoutDrawing(ScreenMainMenu);
}
TEST_F(StageSelectScreen, OnlyTheFirstGameOfARunShowsTheLoadingPictureAndLoadsThePack) {
  WriteGamePack();
  Go(ScreenStageSelect);
  Frames();
  ClickStage(1);
  EXPECT_EQ(Pixel(5, 5), TileColour("loading", 1)) << "the last frame shown is the loading one";
  const int loaded = form->GameImageList.ImageList.Count();
  EXPECT_GT(loaded, 0);

  Go(ScreenMainMenu);
  Go(ScreenStageSelect);
  Frames();
  // Marks the buffer so that the pixel keeps 0xFF00FF unless the second start draws over it.
  MarkBackBuffer();
  ClickStage(1);
  EXPECT_EQ(Pixel(5, 5), 0xFF00FFu) << "no loading picture the second time";
  EXPECT_EQ(form->GameImageList.ImageList.Count(), loaded) << "nothing loaded again";
  EXPECT_EQ(Lives, 3);
}

TEST_F(StageSelectScreen, TheLightsPulseUnseenUntilTheGameKillsThem) {
  WriteGamePack();
  Go(ScreenStageSelect);
  ASSERT_NE(form->MenuLights[0], nullptr);
  // Taken before any frame runs, as the reference for the pulse.
  const int alpha = form->MenuLights[0]->Alpha;
  Frames(3);
  for (TMenuLight* light : form->MenuLights) {
    EXPECT_FALSE(light->Visible);
    EXPECT_TRUE(light->Active);
  }
  EXPECT_NE(form->MenuLights[0]->Alpha, alpha) << "still pulsing";
  ClickStage(1);
  int lights = 0, cursors = 0;
  // Dead sprites stay in the list until a sweep, so a count of 0 means the lights were really
  // removed, not just marked. The cursor must survive that sweep, and only once.
  for (int i = 0; i < form->OmegaSprite1.Count(); ++i) {
    lights += form->OmegaSprite1.Items(i)->Name == "menulight";
    cursors += form->OmegaSprite1.Items(i)->Name == "cursor";
  }
  EXPECT_EQ(lights, 0);
  EXPECT_EQ(cursors, 1);
  EXPECT_NE(CursorSprite, nullptr);
}
}  // namespace
