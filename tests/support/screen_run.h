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
    TLevelMap map{};
    map.XMax = 19;
    map.YMax = 12;
    map.CellW = map.CellH = 40;
    map.StartX = 400;
    map.StartY = 300;
    for (auto [x, y] : plan.bonuses) map.BonusLayer[x][y] = 40;
    WriteTextFile("Data\\data" + std::to_string(level) + ".vdata",
                  EncodeLevelFile(map, int(plan.fish.size()), plan.fish.data()));
  }
  // A fish resting (no path) with its centre at (x, y).
  static TFishRec RestingFish(int x, int y) {
    TFishRec f{};
    f.Kind = 1;
    f.StartX = x;
    f.StartY = y;
    return f;
  }
  // A fish swimming between two points far from the diver.
  static TFishRec PatrollingFish() {
    TFishRec f = RestingFish(100, 60);
    f.PointCount = 2;
    f.Points[0][0] = 100;
    f.Points[0][1] = 60;
    f.Points[1][0] = 700;
    f.Points[1][1] = 60;
    f.Speed = 2;
    return f;
  }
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
