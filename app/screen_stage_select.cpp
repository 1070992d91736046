// Screen 20: the choice of the stage a new game starts at, and the
// preparation of that game.
#include <string>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"

namespace {
struct TStageButton {
  const char* image;
  int x, y;
  void (TForm1::*handler)();
};

// Slot k holds stage k; slot 0 is the way back.
constexpr TStageButton kStageButtons[10] = {
    {"b_back2", 352, 550, &TForm1::OnStageSelectBackClick},
    {"b1", 86, 101, &TForm1::OnStageSelectStage1Click},
    {"b2", 317, 101, &TForm1::OnStageSelectStage2Click},
    {"b3", 545, 101, &TForm1::OnStageSelectStage3Click},
    {"b4", 86, 249, &TForm1::OnStageSelectStage4Click},
    {"b5", 317, 249, &TForm1::OnStageSelectStage5Click},
    {"b6", 545, 249, &TForm1::OnStageSelectStage6Click},
    {"b7", 86, 403, &TForm1::OnStageSelectStage7Click},
    {"b8", 317, 403, &TForm1::OnStageSelectStage8Click},
    {"b9", 545, 403, &TForm1::OnStageSelectStage9Click},
};

}  // namespace

void TForm1::SetUpStageSelect() {
  ClearKeyStates();
  CurrentScreen = ScreenStageSelect;
  BuildStageSelectGui();
  // The stage picture covers where the lights would shine; they pulse unseen.
  for (TMenuLight* light : MenuLights)
    if (light) light->Visible = false;
}

void TForm1::BuildStageSelectGui() {
  NewGuiPage();
  for (int k = 0; k < 10; ++k)
    Buttons[k] = AddButton(kStageButtons[k].image, kStageButtons[k].x, kStageButtons[k].y,
                           kStageButtons[k].handler);
}

void TForm1::StageSelectFrame() {
  if (EscapeBack(ScreenStageSelect, ScreenMainMenu)) return;
  FrameBegin();
  DrawBack("scr_select", 0, 0);
  OmegaGUI1.Draw();
  SweepMoveDraw();
  // After the GUI has drawn: the first frame still shows locked stages in
  // the GUI's own tiles, and the greyed tiles cover them.
  for (int k = 2; k <= 9; ++k) {
    if (!Buttons[k]) continue;
    Buttons[k]->Enabled = CurrentProgress >= k;
    Buttons[k]->Visible = CurrentProgress >= k;
  }
  for (int k = 2; k <= 9; ++k)
    if (CurrentProgress < k && Buttons[k]) DrawGreyed(Buttons[k], kStageButtons[k].image);
  DrawCursor();
  FrameEnd();
}

void TForm1::TearDownStageSelect() {
  FreeGui();
}

void TForm1::OnStageSelectBackClick() {
  HideScreen(ScreenStageSelect);
  PlaySound("check1");
  ShowScreen(ScreenMainMenu);
}

void TForm1::StartStage(int stage) {
  Level = 3 * stage - 2;
  PlaySound("check1");
  HideScreen(ScreenStageSelect);
  PrepareNewGame();
  if (GamePackFailed) {
    // Without its pictures the game cannot be played. The loader has said
    // so once; the player stays on the stage select, with the menu music
    // and lights back, and can still go back or leave.
    PlayMusic("menumusic");
    CreateMenuLights();
    ShowScreen(ScreenStageSelect);
    return;
  }
  ShowScreen(ScreenLevelIntro);
}

void TForm1::PrepareNewGame() {
  ClearKeyStates();
  PlayMusic("gamemusic");
  for (TMenuLight*& light : MenuLights) {
    if (light) light->Dead();
    light = nullptr;
  }
  OmegaSprite1.Dead();
  Lives = 3;
  Score = 0;
  if (!GamePackPending) return;

  // The pack takes a while: the loading picture stays up meanwhile.
  FrameBegin();
  DrawBack("loading", 0, 0, 1);
  FrameEnd();
  // A missing or damaged pack is reported by the loader itself, once:
  // it is not tried again during the run.
  if (!GameImageList.ImageList.LoadFromFile("Data\\data2.oil")) GamePackFailed = true;
  GameImageList.Initialize();
  GamePackPending = false;
}

void TForm1::OnStageSelectStage1Click() { StartStage(1); }
void TForm1::OnStageSelectStage2Click() { StartStage(2); }
void TForm1::OnStageSelectStage3Click() { StartStage(3); }
void TForm1::OnStageSelectStage4Click() { StartStage(4); }
void TForm1::OnStageSelectStage5Click() { StartStage(5); }
void TForm1::OnStageSelectStage6Click() { StartStage(6); }
void TForm1::OnStageSelectStage7Click() { StartStage(7); }
void TForm1::OnStageSelectStage8Click() { StartStage(8); }
void TForm1::OnStageSelectStage9Click() { StartStage(9); }
