// Screen 7: the question whether to leave the game.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"

void TForm1::SetUpExitConfirm() {
  ClearKeyStates();
  CurrentScreen = ScreenExitConfirm;
  BuildExitConfirmGui();
  ScreenPicture = AddPanel("scr_ExitTheGame", "exitthegame", 255, 143, 130, 20);
  OmegaSprite1.Move(0);
  RestMenuLights();
}

void TForm1::BuildExitConfirmGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_yes", 251, 365, &TForm1::OnExitConfirmYesClick);
  Buttons[1] = AddButton("b_no", 433, 365, &TForm1::OnExitConfirmNoClick);
}

void TForm1::TearDownExitConfirm() {
  FreeGui();
  if (ScreenPicture) ScreenPicture->Dead();
  ScreenPicture = nullptr;
  OmegaSprite1.Dead();
}

void TForm1::OnExitConfirmYesClick() {
  OmegaSprite1.Dead();
  HideScreen(ScreenExitConfirm);
  // Without a valid exit screen its set-up closes the form at once.
  ShowScreen(ScreenShare);
}

void TForm1::OnExitConfirmNoClick() {
  HideScreen(ScreenExitConfirm);
  PlaySound("check1");
  ShowScreen(ScreenMainMenu);
}
