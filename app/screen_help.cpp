// Screen 3: three help pages on a panel; page 2 shows the key pictograms.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"

void TForm1::SetUpHelp() {
  ClearKeyStates();
  HelpPage = 1;
  CurrentScreen = ScreenHelp;
  BuildHelpGui();
  static constexpr int kCentres[4][2] = {{241, 265}, {353, 265}, {301, 363}, {301, 325}};
  for (int k = 0; k < 4; ++k)
    HelpButtons[k] = new THelpButton(&OmegaSprite1, kCentres[k][0], kCentres[k][1], k);
  ScreenPicture = AddPanel("scr_help", "scr_Help", 255, 143, 130, 20);
  OmegaSprite1.Move(0);
  RestMenuLights();
}

void TForm1::BuildHelpGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_back1", 344, 423, &TForm1::OnHelpBackClick);
  Buttons[1] = AddButton("b_next", 493, 423, &TForm1::OnHelpNextClick);
  Buttons[2] = AddButton("b_prev", 191, 423, &TForm1::OnHelpPrevClick);
}

namespace {
// The page picture keeps the panel's place; the pictograms belong to page 2.
void ShowHelpPage(TForm1& f, int page) {
  static const char* const kPictures[4] = {"", "scr_help", "scr_help2", "scr_help3"};
  f.HelpPage = page;
  if (f.ScreenPicture) {
    if (TImageListItem* picture = f.OmegaImageList1.ImageList.Find(kPictures[page]))
      f.ScreenPicture->SetImage(picture);
  }
  for (THelpButton* b : f.HelpButtons)
    if (b) b->Visible = page == 2;
}

// Help and the exit question share one frame, differing only in the number.
void MenuPanelFrame(TForm1& f, uint8_t screen) {
  if (f.EscapeBack(screen, ScreenMainMenu)) return;
  f.BeginMenuFrame();
  f.SweepMoveDraw();
  f.OmegaGUI1.Draw();
  f.DrawCursor();
  f.FrameEnd();
}
}  // namespace

void TForm1::HelpFrame() { MenuPanelFrame(*this, ScreenHelp); }

void TForm1::TearDownHelp() {
  FreeGui();
  for (THelpButton*& b : HelpButtons) {
    if (b) b->Dead();
    b = nullptr;
  }
  if (ScreenPicture) ScreenPicture->Dead();
  ScreenPicture = nullptr;
  OmegaSprite1.Dead();
}

void TForm1::OnHelpBackClick() {
  HideScreen(ScreenHelp);
  PlaySound("check1");
  ShowScreen(ScreenMainMenu);
}

void TForm1::OnHelpNextClick() {
  PlaySound("check1");
  if (HelpPage < 3) ShowHelpPage(*this, HelpPage + 1);
}

void TForm1::OnHelpPrevClick() {
  PlaySound("check1");
  if (HelpPage > 1) ShowHelpPage(*this, HelpPage - 1);
}

// The exit question draws exactly like help.
void TForm1::ExitConfirmFrame() { MenuPanelFrame(*this, ScreenExitConfirm); }
