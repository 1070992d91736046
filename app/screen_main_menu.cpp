// Screen 2: the main menu, the hub of every other menu screen.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "publisher/links.h"

// Coming back here also resets the run: whatever Level, Score and Lives held before, they become
// 1, 0 and 3 again.
void TForm1::SetUpMainMenu() {
  OmegaFont1.CreateFont("BinnerD", 20, fsNone);
  OmegaFont1.SetColor(RGBA(255, 252, 128, 255));
  CurrentScreen = ScreenMainMenu;
  OmegaSprite1.Move(0);
  ClearKeyStates();
  BuildMainMenuGui();
  Level = 1;
  Score = 0;
  Lives = 3;
  for (TMenuLight* light : MenuLights) {
    // A slot may be null, because PrepareNewGame ends the lights and clears their slots. The stage
    // select only hides them, so Visible has to be switched back on here.
    if (!light) continue;
    light->Active = true;
    light->Visible = true;
  }
}

void TForm1::BuildMainMenuGui() {
  NewGuiPage();
  // Slot order is not screen order: help stands above the high scores.
  Buttons[0] = AddButton("b_stgame", 530, 151, &TForm1::OnMainMenuStartClick);
  Buttons[1] = AddButton("b_opt", 530, 194, &TForm1::OnMainMenuOptionsClick);
  Buttons[2] = AddButton("b_hiscr", 530, 280, &TForm1::OnMainMenuHighScoresClick);
  Buttons[3] = AddButton("b_help", 530, 237, &TForm1::OnMainMenuHelpClick);
  Buttons[4] = AddButton("b_visit", 530, 323, &TForm1::OnMainMenuVisitClick);
  Buttons[5] = AddButton("b_exit", 530, 366, &TForm1::OnMainMenuExitClick);
  // The logo shares its handler with the visit button.
  Buttons[6] = AddButton("b_logo", 545, 510, &TForm1::OnMainMenuVisitClick);
  Buttons[7] = AddButton("b_presshere", 78, 556, &TForm1::OnMainMenuPressHereClick);
}

void TForm1::MainMenuFrame() {
  // Once Escape has switched screens this page is gone, so the frame ends before it draws
  // anything.
  if (EscapeBack(ScreenMainMenu, ScreenExitConfirm)) return;
  FrameBegin();
  DrawBack("mainback", 0, 0, 1);
  // The buttons lie under the sprites and the greeting.
  OmegaGUI1.Draw();
  OmegaSprite1.Dead();
  OmegaSprite1.Move(0);
  const std::string greeting = Rus("Привет, ") + PlayerName + "!";
  TextOutCentred(OmegaFont1, greeting, 190, 511);
  OmegaSprite1.Draw();
  FrameEnd();
}

void TForm1::TearDownMainMenu() { FreeGui(); }

void TForm1::OnMainMenuStartClick() {
  ClearKeyStates();
  PlaySound("check1");
  // The old page goes before the next one is built. Both use the same Buttons and GUI, so the
  // reverse order would let the tear-down free the new screen's page.
  HideScreen(ScreenMainMenu);
  ShowScreen(ScreenStageSelect);
}

void TForm1::OnMainMenuOptionsClick() {
  HideScreen(ScreenMainMenu);
  PlaySound("check1");
  ShowScreen(ScreenOptions);
}

void TForm1::OnMainMenuHighScoresClick() {
  HideScreen(ScreenMainMenu);
  PlaySound("check1");
  ShowScreen(ScreenHighScores);
}

void TForm1::OnMainMenuHelpClick() {
  HideScreen(ScreenMainMenu);
  PlaySound("check1");
  ShowScreen(ScreenHelp);
}

void TForm1::OnMainMenuExitClick() {
  // Saved explicitly, since this screen's tear-down only frees the GUI, unlike those of the
  // options and the profile list.
  SaveConfig();
  HideScreen(ScreenMainMenu);
  PlaySound("check1");
  ShowScreen(ScreenExitConfirm);
}

void TForm1::OnMainMenuVisitClick() { OpenExistingFile(nullptr, "website.url"); }

void TForm1::OnMainMenuPressHereClick() {
  PlaySound("check1");
  HideScreen(ScreenMainMenu);
  ShowScreen(ScreenProfiles);
}
