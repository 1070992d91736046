// Screen 0: "leave the game?" over the frozen level. "No" and Escape go
// back to play without a set-up; "yes" opens the game-over screen over the
// level, which keeps moving there without bites.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"

void TForm1::SetUpInGameExit() {
  ClearKeyStates();
  CurrentScreen = ScreenInGameExit;
  BuildInGameExitGui();
  GameMenuPicture = new TGameMenuScreen(&OmegaSprite1, 225, 180, 2000, "scr_exitgame",
                                        "menuexitgame", 255, true);
  if (CursorSprite) CursorSprite->Visible = true;
}

void TForm1::BuildInGameExitGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_no1", 419, 335, &TForm1::OnInGameExitNoClick, &GameImageList);
  Buttons[1] = AddButton("b_yes1", 276, 335, &TForm1::OnInGameExitYesClick, &GameImageList);
  // "No" drawn last; the slots keep their order.
  Buttons[0]->BringToFront();
}

void TForm1::InGameExitFrame() {
  if (ConsumeKey(vk::Escape)) {
    PlaySound("back");
    HideScreen(ScreenInGameExit);
    CurrentScreen = ScreenGamePlay;
    return;
  }
  BeginGameFrame();
  OmegaSprite1.Draw();
  OmegaSprite1.Dead();
  MoveCursorOnly();
  OmegaGUI1.Draw();
  DrawCursor();
  DrawHudNumbers();
  FinishGameFrame();
}

void TForm1::TearDownInGameExit() {
  DropGameMenuPicture();
  if (CursorSprite) CursorSprite->Visible = false;
  FreeGui();
  OmegaBitmapFont1.CreateFromFont("BinnerD", GuiCharacterSet(), 14, 0);
}

void TForm1::OnInGameExitNoClick() {
  HideScreen(ScreenInGameExit);
  PlaySound("check1");
  CurrentScreen = ScreenGamePlay;
}

void TForm1::OnInGameExitYesClick() {
  PlaySound("check1");
  HideScreen(ScreenInGameExit);
  // The level keeps running under the game-over panel, but nothing bites.
  FishBiteEnabled = false;
  ShowScreen(ScreenGameOver);
}
