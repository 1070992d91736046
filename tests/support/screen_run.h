// Scenario fixture for the game screens: the real form headless with the
// menu and game fixture packs and tiny hand-built levels on a grid of
// 40 x 40 cells (20 x 13 cells, the diver starting at (400, 300)).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/unit_zq.h"
#include "game/level_file.h"
#include "game/player.h"
#include "tests/support/game_fixture.h"
#include "tests/support/menu_run.h"

class ScreenRun : public MenuRun {
 protected:
  // A cell of the bonus layer: (9, 7) lies under the diver at the start,
  // (0, 0) is never reached.
  static constexpr std::pair<int, int> kUnderDiver{9, 7}, kFarAway{0, 0};

  struct TPlan {
    std::vector<std::pair<int, int>> bonuses;  // crystals (code 40)
    std::vector<TFishRec> fish;
  };
  void SetUp() override {
    MenuRun::SetUp();
    WriteGameFixturePack(".");
  }
  static void WriteLevel(int level, const TPlan& plan) {
    TTinyLevel tiny;
    tiny.xMax = 19;
    tiny.yMax = 12;
    tiny.startX = 400;
    tiny.startY = 300;
    tiny.keepOpen = false;
    for (auto [x, y] : plan.bonuses) tiny.cells.push_back({2, x, y, 40});
    tiny.fish = plan.fish;
    WriteTinyLevel(level, tiny);
  }
  // A fish resting (no path) with its centre at (x, y).
  static TFishRec RestingFish(int x, int y) { return MakeFish(1, x, y, 0); }
  // A fish swimming between two points far from the diver.
  static TFishRec PatrollingFish() { return MakeFish(1, 100, 60, 2, {{100, 60}, {700, 60}}); }
  // As a stage button does: a new game, then the intro of the level.
  void StartIntro(int level, int progress = 1) {
    form->HideScreen(CurrentScreen);
    form->CurrentProgress = progress;
    Level = level;
    form->PrepareNewGame();
    form->ShowScreen(ScreenLevelIntro);
  }
  // The same without the intro's 400 frames.
  void StartPlay(int level, int progress = 1) {
    StartIntro(level, progress);
    form->HideScreen(ScreenLevelIntro);
    form->ShowScreen(ScreenGamePlay);
  }
  void KeyDown(int key) { Send(TInputEvent::KeyDown, key); }
  void KeyUp(int key) { Send(TInputEvent::KeyUp, key); }
  // Leaves whatever game screen is up for the main menu, as an answer would.
  void LeaveToMainMenu() {
    if (CurrentScreen != ScreenGamePlay && CurrentScreen != ScreenLevelIntro &&
        CurrentScreen != ScreenStageSelect && CurrentScreen != ScreenMainMenu)
      form->HideScreen(CurrentScreen);
    if (CurrentScreen == ScreenStageSelect || CurrentScreen == ScreenMainMenu)
      form->HideScreen(CurrentScreen);
    if (form->Player) form->HideScreen(ScreenGamePlay);
    if (!form->MenuLights[0]) form->CreateMenuLights();
    form->ShowScreen(ScreenMainMenu);
  }
  // Runs frames until the screen is no longer the given one (at most n).
  int FramesWhile(uint8_t screen, int n) {
    int done = 0;
    while (CurrentScreen == screen && done < n) {
      Frames();
      ++done;
    }
    return done;
  }
  bool Played(const std::string& entry) const {
    for (const std::string& s : Sounds())
      if (s == entry) return true;
    return false;
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const std::string& s : Sounds()) n += s == entry;
    return n;
  }
};
