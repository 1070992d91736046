// Screen 21: the game won. The end picture covers the level, which goes on
// moving beneath; the score panel and the answers appear from the 300th
// frame. The answers and the tear-down are those of screen 10.
#include <string>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"

namespace {
constexpr int kAnswersAt = 300;
}  // namespace

void TForm1::SetUpEndGame() { SetUpScoreScreen(ScreenEndGame); }

void TForm1::EndGameFrame() {
  if (ScreenTicks >= 0 && ScreenTicks < kAnswersAt) ++ScreenTicks;
  if (ScreenTicks == kAnswersAt) {
    if (GameMenuPicture) GameMenuPicture->Visible = true;
    ShowAnswerButtons(true);
    ScreenTicks = kAnswersAt + 1;
  }
  BeginGameFrame();
  OmegaSprite1.Dead();
  OmegaSprite1.Draw();
  DrawGameBack("scr_endgame", 0, 0);
  // The panel and the cursor's bubbles lie above the end picture.
  if (GameMenuPicture) GameMenuPicture->Draw();
  const int n = OmegaSprite1.Count();
  for (int i = 0; i < n; ++i) {
    TSprite* s = OmegaSprite1.Items(i);
    if (s && s->Name == "cursorballon") s->Draw();
  }
  OmegaSprite1.Move(0);
  OmegaSprite1.Collision();
  OmegaGUI1.Draw();
  DrawCursor();
  if (ScreenTicks > kAnswersAt - 1) TextOutCentred(OmegaFont1, std::to_string(Score), 397, 230);
  FinishGameFrame();
}

void TForm1::TearDownEndGame() { TearDownGameOver(); }
