// Screen 12: the level-complete panel over the level for 300 frames; every
// third level raises the profile's stage and saves the settings. Then the
// next level's intro, or after the last level the end of the game.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"

namespace {
constexpr int kPanelFrames = 300;
constexpr int kLastLevel = 27;
}  // namespace

void TForm1::SetUpLevelComplete() {
  ClearKeyStates();
  for (uint8_t& k : KeyDown) k = 0;
  CurrentScreen = ScreenLevelComplete;
  PlaySound("levcompl");
  GameMenuPicture = new TGameMenuScreen(&OmegaSprite1, 225, 180, 2000, "scr_levcompl",
                                        "levelcompl", 255, true);
  ScreenTicks = 0;
  if (Level % 3 == 0) {
    const int stage = Level / 3 + 1;
    if (CurrentProgress < stage) CurrentProgress = stage;
    Profiles[CurrentProfile].Progress = CurrentProgress;
    // Saved on every such level, whether the stage rose or not.
    SaveConfig();
  }
}

void TForm1::LevelCompleteFrame() {
  OmegaSprite1.Dead();
  BeginGameFrame();
  OmegaSprite1.Draw();
  FinishGameFrame();
  OmegaSprite1.Move(0);
  ++ScreenTicks;
  // The panel goes one frame before the screen changes.
  if (ScreenTicks == kPanelFrames) HideScreen(ScreenLevelComplete);
  if (ScreenTicks > kPanelFrames) {
    if (Level >= kLastLevel) {
      ShowScreen(ScreenEndGame);
    } else {
      HideScreen(ScreenGamePlay);
      ++Level;
      ShowScreen(ScreenLevelIntro);
    }
  }
}

void TForm1::TearDownLevelComplete() {
  DropGameMenuPicture();
}
