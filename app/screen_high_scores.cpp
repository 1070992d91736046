// Screens 5 and 6: the local table of the ten best scores and the question
// whether to clear it.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "publisher/online_scores.h"

void TForm1::SetUpHighScores() {
  // A key released on the previous screen would otherwise act here, Escape for one leaving the
  // table at once.
  ClearKeyStates();
  CurrentScreen = ScreenHighScores;
  BuildHighScoresGui();
  ScreenPicture = AddPanel("scr_hiscr", "scrHiscr", 255, 143, 130, 20);
  OmegaSprite1.Move(0);
  // The lights rest while the table is read.
  RestMenuLights();
}

void TForm1::BuildHighScoresGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_clrhiscr", 397, 425, &TForm1::OnHighScoresClearClick);
  Buttons[1] = AddButton("b_viewwhiscr", 340, 394, &TForm1::OnHighScoresViewOnlineClick);
  Buttons[2] = AddButton("b_back", 197, 426, &TForm1::OnHighScoresBackClick);
}

void TForm1::HighScoresFrame() {
  // This test comes before the frame is begun: after a switch nothing may be drawn for the old
  // screen, and no frame is left open.
  if (EscapeBack(ScreenHighScores, ScreenMainMenu)) return;
  BeginMenuFrame();
  // Unlike SweepMoveDraw this draws first, so the picture shows the state of the last move; the
  // Move(0) in the set-up serves the first frame.
  OmegaSprite1.Draw();
  OmegaSprite1.Dead();
  OmegaSprite1.Move(0);
  OmegaGUI1.Draw();
  // The rows go on after the panel and the buttons, and the cursor after them, so that it is not
  // covered by text.
  DrawHighScores();
  DrawCursor();
  FrameEnd();
}

void TForm1::TearDownHighScores() {
  FreeGui();
  if (ScreenPicture) ScreenPicture->Dead();
  ScreenPicture = nullptr;
  OmegaSprite1.Dead();
}

// The face and colour are set again in each frame because OmegaFont1 is shared; other users of it
// must set their own. Row 1 lies at y 214 and row 10 at 358.
void TForm1::DrawHighScores() {
  OmegaFont1.CreateFont("BinnerD", 12, fsNone);
  OmegaFont1.SetColor(RGBA(250, 250, 250, 255));
  for (int i = 1; i <= 10; ++i) {
    const int y = 198 + 16 * i;
    TextOutCentred(OmegaFont1, HighScores[i].Rank, 231, y);
    TextOutCentred(OmegaFont1, HighScores[i].Name, 364, y);
    TextOutCentred(OmegaFont1, HighScores[i].Score, 524, y);
  }
}

void TForm1::OnHighScoresClearClick() {
  PlaySound("check1");
  HideScreen(ScreenHighScores);
  ShowScreen(ScreenClearConfirm);
}

// The publisher's online table, shown by the browser.
void TForm1::OnHighScoresViewOnlineClick() { OpenUrl(OnlineHighScoresUrl()); }

void TForm1::OnHighScoresBackClick() {
  HideScreen(ScreenHighScores);
  PlaySound("check1");
  ShowScreen(ScreenMainMenu);
}

void TForm1::SetUpClearConfirm() {
  ClearKeyStates();
  CurrentScreen = ScreenClearConfirm;
  BuildClearConfirmGui();
  ConfirmPicture = AddPanel("scr_clearhiscr", "clearhiscr", 255, 143, 130, 22);
}

void TForm1::BuildClearConfirmGui() {
  NewGuiPage();
  // "No" has slot 0 here, while the exit question keeps "yes" there, so slot numbers carry no
  // common meaning.
  Buttons[0] = AddButton("b_no", 433, 370, &TForm1::OnClearConfirmNoClick);
  Buttons[1] = AddButton("b_yes", 251, 370, &TForm1::OnClearConfirmYesClick);
}

void TForm1::ClearConfirmFrame() {
  // Escape leads where "no" leads and leaves the scores as they are.
  if (EscapeBack(ScreenClearConfirm, ScreenHighScores)) return;
  BeginMenuFrame();
  SweepMoveDraw();
  OmegaGUI1.Draw();
  DrawCursor();
  FrameEnd();
}

void TForm1::TearDownClearConfirm() {
  // The panel is marked dead and its pointer dropped before the sprite engine's own Dead call, so
  // no later frame can reach it through ConfirmPicture.
  if (ConfirmPicture) ConfirmPicture->Dead();
  ConfirmPicture = nullptr;
  OmegaSprite1.Dead();
  FreeGui();
}

void TForm1::OnClearConfirmNoClick() {
  HideScreen(ScreenClearConfirm);
  PlaySound("check1");
  ShowScreen(ScreenHighScores);
}

void TForm1::OnClearConfirmYesClick() {
  // Clearing does not empty the table: it puts back the ten default rows, with scores from 1000
  // down to 100.
  ResetHighScores();
  HideScreen(ScreenClearConfirm);
  PlaySound("check1");
  ShowScreen(ScreenHighScores);
}
