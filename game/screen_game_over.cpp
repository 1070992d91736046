// Screen 10: game over, over the level that goes on moving beneath (with
// the collision pass, so prizes can still be touched). The answers appear
// from the 200th frame; both enter the score into the local table, and
// "yes" then also sends it. Screen 21 shares the set-up steps and answers.
#include <string>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "publisher/online_scores.h"

namespace {
constexpr int kAnswersAt = 200;
}  // namespace

void TForm1::SetUpScoreScreen(uint8_t screen) {
  ClearKeyStates();
  if (CursorSprite) CursorSprite->Visible = true;
  OmegaFont1.CreateFont("BinnerD", 17, fsNone);
  OmegaFont1.SetColor(RGBA(250, 250, 250, 255));
  if (MusicOn) PlayMusic("losemusic");
  PlayerName = WithoutTrailingPercent(PlayerName);
  CurrentScreen = screen;
  CaretTicks = 0;
  ScreenTicks = 0;
  BuildGameOverGui();
  const char* picture = screen == ScreenEndGame ? "scr_youlose" : "scr_gameover";
  GameMenuPicture =
      new TGameMenuScreen(&OmegaSprite1, 225, 180, 2000, picture, "yourscoreis", 255, true);
  if (screen == ScreenEndGame) GameMenuPicture->Visible = false;
  OmegaSprite1.Move(0);
}

void TForm1::SetUpGameOver() { SetUpScoreScreen(ScreenGameOver); }

void TForm1::BuildGameOverGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_yes1", 278, 360, &TForm1::OnGameOverYesClick, &GameImageList);
  Buttons[1] = AddButton("b_no1", 419, 360, &TForm1::OnGameOverNoClick, &GameImageList);
  ShowAnswerButtons(false);
}

void TForm1::ShowAnswerButtons(bool shown) {
  for (int i = 0; i < 2; ++i) {
    Buttons[i]->Enabled = shown;
    Buttons[i]->Visible = shown;
  }
}

void TForm1::GameOverFrame() {
  if (ScreenTicks >= 0 && ScreenTicks < kAnswersAt) ++ScreenTicks;
  if (ScreenTicks == kAnswersAt) {
    if (GameMenuPicture) GameMenuPicture->SetImage(GameImageList.ImageList.Find("scr_youlose"));
    ShowAnswerButtons(true);
    ScreenTicks = kAnswersAt + 1;
  }
  BeginGameFrame();
  OmegaSprite1.Dead();
  OmegaSprite1.Draw();
  OmegaSprite1.Move(0);
  OmegaSprite1.Collision();
  OmegaGUI1.Draw();
  DrawCursor();
  if (ScreenTicks >= kAnswersAt) TextOutCentred(OmegaFont1, std::to_string(Score), 397, 230);
  DrawHudNumbers();
  FinishGameFrame();
}

void TForm1::TearDownGameOver() { FreeGui(); }

namespace {
// What both answers do before the next menu screen; gives the final score.
int LeaveGame(TForm1& f, bool& entered) {
  if (MusicOn) f.PlayMusic("menumusic");
  f.PlaySound("check1");
  f.HideScreen(ScreenGameOver);  // serves screen 21 as well
  f.HideScreen(ScreenGamePlay);
  const int finalScore = Score;
  entered = f.InsertHighScore(PlayerName, finalScore);
  f.CreateMenuLights();
  f.ShowScreen(entered ? ScreenHighScores : ScreenMainMenu);
  return finalScore;
}
}  // namespace

void TForm1::OnGameOverYesClick() {
  bool entered = false;
  const int finalScore = LeaveGame(*this, entered);
  // The main menu's set-up has reset Score by now: send what was entered.
  SendOnlineScore(PlayerName, finalScore);
}

void TForm1::OnGameOverNoClick() {
  bool entered = false;
  LeaveGame(*this, entered);
}
