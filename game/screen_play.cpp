// Screen 9: the running level. Its set-up loads and builds the level; its
// frame tests for the level's and the game's end first, draws, then moves,
// and reads its keys last. It stays set up under its overlays.
#include <exception>
#include <string>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "game/fish.h"
#include "game/level_builder.h"
#include "game/level_file.h"
#include "game/player.h"
#include "game/stars_hud.h"

namespace {
constexpr int kKeyP = 80;
}  // namespace

void TForm1::SetUpGamePlay() {
  // KeyDown stays: a key held through the intro acts at once.
  ClearKeyStates();
  CurrentScreen = ScreenGamePlay;
  OmegaFont1.CreateFont("BinnerD", 18, fsNone);
  OmegaFont1.SetColor(RGBA(255, 255, 140, 255));
  const std::string file = "Data\\data" + std::to_string(Level) + ".vdata";
  try {
    LoadLevelFile(LevelMap, file, FishCount, FishRecs);
  } catch (const std::exception& e) {
    // Nothing of the level exists yet: no sprite to undo, no diver to guard.
    LevelLoadFailed(e.what());
    return;
  }
  BuildLevel(0, 0);
  Player = new TPlayer(&OmegaSprite1, LevelMap.StartX, LevelMap.StartY);
  // The fish belong to the sprite engine alone.
  for (int k = 0; k < FishCount; ++k) new TFish(&OmegaSprite1, k);
  new TPanel(&OmegaSprite1, 0, 525);
  Blinking = false;
  PlayerDying = false;
  LevelFinished = false;
  GameOver = false;
  if (CursorSprite) CursorSprite->Visible = false;
}

void TForm1::LevelLoadFailed(const std::string& why) {
  ShowInfoDialog(Rus("Не удалось загрузить уровень ") + std::to_string(Level) + ". " + why,
                 Rus("Ошибка"));
  Player = nullptr;
  PlayMusic("menumusic");
  if (CursorSprite) CursorSprite->Visible = true;
  CreateMenuLights();
  ShowScreen(ScreenStageSelect);
}

void TForm1::GamePlayFrame() {
  if (!Player) return;  // no level stands (a failed load never gets here)
  if (BonusCollected == BonusTotal) {
    // The level end comes first: a last bonus taken in the frame of the
    // fatal bite still completes the level.
    LevelFinished = true;
    Player->Animating = false;
    Player->SetPatternIndex(0);
    if (Level <= 26 || CurrentProgress != 10) {
      ShowScreen(ScreenLevelComplete);
    } else {
      GameOver = true;
      ShowScreen(ScreenGameOver);
    }
    return;
  }
  if (GameOver) {
    ShowScreen(ScreenGameOver);
    return;
  }
  OmegaScreen1.Clear(RGBA(0, 0, 0, 0));
  OmegaSprite1.Dead();
  OmegaScreen1.BeginScene();
  GameImageList.BeginDraw();
  OmegaSprite1.Draw();
  OmegaSprite1.Move(0);
  DrawHudNumbers();
  FinishGameFrame();
  if (ConsumeKey(vk::Escape)) {
    PlaySound("back");
    ShowScreen(ScreenInGameExit);  // clears every latch, P included
  }
  if (KeyStates[vk::F1] || KeyStates[kKeyP]) {
    KeyStates[vk::F1] = KeyStates[kKeyP] = 0;
    PlaySound("back");
    ShowScreen(ScreenPause);
  }
}

void TForm1::TearDownGamePlay() {
  const int n = OmegaSprite1.Count();
  for (int i = 0; i < n; ++i) {
    TSprite* s = OmegaSprite1.Items(i);
    if (s && s->Name != "cursor" && s->Name != "player" && s->Name != "heart") s->Dead();
  }
  if (Player) {
    if (Player->Heart) Player->Heart->Dead();
    Player->Dead();
  }
  OmegaSprite1.Dead();
  // The diver and an overlay's panel are freed: nothing may reach them
  // until the next set-ups make new ones.
  Player = nullptr;
  GameMenuPicture = nullptr;
}
