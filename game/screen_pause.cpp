// Screen 14: the pause, an overlay over the frozen level. Leaving it stores
// 9 without a set-up, so the level goes on exactly where it stopped.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"

namespace {
constexpr int kKeyP = 80;
}  // namespace

void TForm1::SetUpPause() {
  ClearKeyStates();
  CurrentScreen = ScreenPause;
  GameMenuPicture =
      new TGameMenuScreen(&OmegaSprite1, 226, 256, 2000, "scr_pause", "menupause", 255, true);
  if (CursorSprite) CursorSprite->Visible = true;
}

void TForm1::PauseFrame() {
  if (KeyStates[vk::Escape] || KeyStates[vk::F1] || KeyStates[kKeyP]) {
    PlaySound("back");
    KeyStates[vk::Escape] = KeyStates[vk::F1] = KeyStates[kKeyP] = 0;
    HideScreen(ScreenPause);
    CurrentScreen = ScreenGamePlay;
    return;
  }
  BeginGameFrame();
  OmegaSprite1.Draw();
  OmegaSprite1.Dead();
  OmegaGUI1.Draw();
  MoveCursorOnly();
  DrawCursor();
  DrawHudNumbers();
  FinishGameFrame();
}

void TForm1::TearDownPause() {
  DropGameMenuPicture();
  if (CursorSprite) CursorSprite->Visible = false;
}
