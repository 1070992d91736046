// Screens 16 to 19: the first player's name, the profile list, one more
// profile and the question before a profile is deleted.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"

namespace {
// Blanks off both ends; empty when the text held nothing else.
std::string NameOf(const std::string& text) {
  // Only the space character is trimmed, and blanks inside the name stay. For "  Ann Lee " first
  // is 2 and last is 8, so seven characters from index 2 give "Ann Lee".
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Written after the GUI has drawn, so a change shows from the next frame on.
void SetAvailable(TForm1& f, TOmegaButton* button, const std::string& image, bool available) {
  if (!button) return;
  if (available) {
    button->Enabled = true;
    button->Visible = true;
  } else {
    // Hidden as well as disabled, so the GUI no longer draws the button and the greyed picture
    // takes its place. That picture has to be drawn anew each frame.
    button->Enabled = false;
    button->Visible = false;
    f.DrawGreyed(button, image);
  }
}

void EndMenuFrame(TForm1& f) {
  // The cursor is drawn last so that it lies over the greyed buttons and the profile names.
  f.DrawCursor();
  f.FrameEnd();
}

}  // namespace

// Screen 16: asked at the first start, left only with a name.

void TForm1::SetUpEnterName() {
  ClearKeyStates();
  CurrentScreen = ScreenEnterName;
  // This creates EditBox, so it has to run before the click below.
  BuildEnterNameGui();
  // The player types at once, without clicking the box first.
  EditBox->Click();
  ScreenPicture = AddPanel("scr_entername", "scr_NAMEenter", 255, 143, 130, 20);
  OmegaSprite1.Move(0);
}

void TForm1::BuildEnterNameGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_ok", 343, 390, &TForm1::OnEnterNameOkClick);
  EditBox = AddEditBox("e_name", 271, 290, 20, PlayerName);
}

void TForm1::EnterNameFrame() {
  CaretBlink();
  BackspaceRule();
  if (ConsumeKey(vk::Return)) {
    // Text made of blanks passes this test, but the handler trims it and refuses an empty name.
    // The frame ends here in either case, since the handler may already have freed this page.
    if (!EditBox->Text.empty()) OnEnterNameOkClick();
    return;
  }
  const bool named = !NameOf(EditBox->Text).empty();
  BeginMenuFrame();
  SweepMoveDraw();
  OmegaGUI1.Draw();
  SetAvailable(*this, Buttons[0], "b_ok", named);
  EndMenuFrame(*this);
}

// Screens 16 and 18 leave the same way: save, then free the page and panel.
void TForm1::TearDownEnterName() {
  SaveConfig();
  FreeGui();
  if (ScreenPicture) ScreenPicture->Dead();
  ScreenPicture = nullptr;
  OmegaSprite1.Dead();
}

void TForm1::OnEnterNameOkClick() {
  const std::string name = NameOf(EditBox->Text);
  if (name.empty()) return;
  // The profile fields and PlayerName are filled before HideScreen, because the tear-down is what
  // saves them.
  Profiles[0].Name = name;
  ProfileCount = 1;
  CurrentProfile = 0;
  PlayerName = name;
  PlaySound("check2");
  HideScreen(ScreenEnterName);
  ShowScreen(ScreenMainMenu);
}

// Screen 17: the profile list.

void TForm1::SetUpProfiles() {
  ClearKeyStates();
  CurrentScreen = ScreenProfiles;
  BuildProfilesGui();
  // Created with a pointer to the sprite engine and ended in TearDownProfiles through Dead(), not
  // with delete.
  ChooseLine = new TChooseLine(&OmegaSprite1, 236, 200);
  // The highlight starts on the current profile. From then on the two differ until Select copies
  // the cursor back.
  ProfileCursor = CurrentProfile;
  ScreenPicture = AddPanel("scr_change", "scr_change", 255, 143, 130, 20);
  OmegaSprite1.Move(0);
}

void TForm1::BuildProfilesGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_up", 531, 239, &TForm1::OnProfilesUpClick);
  Buttons[1] = AddButton("b_down", 531, 328, &TForm1::OnProfilesDownClick);
  Buttons[2] = AddButton("b_add", 289, 420, &TForm1::OnProfilesAddClick);
  Buttons[3] = AddButton("b_delete", 407, 420, &TForm1::OnProfilesDeleteClick);
  Buttons[4] = AddButton("b_back2", 171, 420, &TForm1::OnProfilesBackClick);
  Buttons[5] = AddButton("b_select", 525, 420, &TForm1::OnProfilesSelectClick);
}

void TForm1::ProfilesFrame() {
  if (ConsumeKey(vk::Escape)) {
    // Without a profile there is no one to greet: the list has to be filled.
    if (ProfileCount == 0) return;
    PlayerName = Profiles[CurrentProfile].Name;   // before the tear-down saves it
    BackTo(ScreenProfiles, ScreenMainMenu);
    return;
  }
  if (ConsumeKey(vk::Return)) {
    PlaySound("check2");
    OnProfilesSelectClick();
    return;
  }
  if (KeyStates[vk::Up]) {
    if (ProfileCursor > 0) PlaySound("check2");
    // Cleared by hand so that one key state moves the cursor one row; otherwise the next frame
    // would move it again.
    KeyStates[vk::Up] = 0;
    OnProfilesUpClick();
    return;
  }
  if (KeyStates[vk::Down]) {
    if (ProfileCursor < ProfileCount - 1) PlaySound("check2");
    KeyStates[vk::Down] = 0;
    OnProfilesDownClick();
    return;
  }
  BeginMenuFrame();
  SweepMoveDraw();
  OmegaGUI1.Draw();
  // Moving the highlight needs at least two profiles.
  SetAvailable(*this, Buttons[0], "b_up", ProfileCount >= 2);
  SetAvailable(*this, Buttons[1], "b_down", ProfileCount >= 2);
  SetAvailable(*this, Buttons[3], "b_delete", ProfileCount >= 1);
  SetAvailable(*this, Buttons[4], "b_back2", ProfileCount >= 1);
  SetAvailable(*this, Buttons[5], "b_select", ProfileCount >= 1);
  // There are ten slots, so a tenth profile may still be added when nine exist. The click handler
  // keeps the same limit.
  SetAvailable(*this, Buttons[2], "b_add", ProfileCount <= 9);
  DrawProfileList();
  EndMenuFrame(*this);
}

void TForm1::TearDownProfiles() {
  SaveConfig();
  FreeGui();
  if (ScreenPicture) ScreenPicture->Dead();
  if (ChooseLine) ChooseLine->Dead();
  ScreenPicture = nullptr;
  ChooseLine = nullptr;
  OmegaSprite1.Dead();
}

void TForm1::DrawProfileList() {
  OmegaFont1.CreateFont("BinnerD", 13, fsNone);
  for (int i = 0; i < ProfileCount; ++i) {
    // The red row is the profile in use, not the highlighted one, so it stays put while the cursor
    // moves.
    OmegaFont1.SetColor(i == CurrentProfile ? RGBA(255, 86, 86, 255) : RGBA(250, 250, 250, 255));
    const std::string& name = Profiles[i].Name;
    // Rows are 18 apart: the first stands at 201 and the tenth at 201 + 18 * 9 = 363.
    TextOutCentred(OmegaFont1, name, 378, 201 + 18 * i);
  }
}

void TForm1::OnProfilesUpClick() {
  PlaySound("check1");
  if (ProfileCursor > 0) --ProfileCursor;
}

void TForm1::OnProfilesDownClick() {
  PlaySound("check1");
  // The cursor stops at the last row and does not wrap. With an empty list the bound is -1, so it
  // stays at 0.
  if (ProfileCursor < ProfileCount - 1) ++ProfileCursor;
}

void TForm1::OnProfilesSelectClick() {
  // The list stays open after a choice, and the file is written only when the screen is left.
  // CurrentProgress decides which stages the stage select unlocks: with 4, stages 2 to 4 are
  // enabled and 5 to 9 are greyed.
  CurrentProfile = ProfileCursor;
  PlayerName = Profiles[CurrentProfile].Name;
  CurrentProgress = Profiles[CurrentProfile].Progress;
  PlaySound("check1");
}

void TForm1::OnProfilesBackClick() {
  PlaySound("check1");
  // Goes back with the profile in use; a row that was only highlighted is not taken over.
  PlayerName = Profiles[CurrentProfile].Name;
  HideScreen(ScreenProfiles);
  ShowScreen(ScreenMainMenu);
}

void TForm1::OnProfilesAddClick() {
  if (ProfileCount >= 10) return;
  HideScreen(ScreenProfiles);
  PlaySound("check1");
  ShowScreen(ScreenAddProfile);
}

void TForm1::OnProfilesDeleteClick() {
  if (ProfileCount <= 0) return;
  HideScreen(ScreenProfiles);
  PlaySound("check1");
  // The question screen works on ProfileCursor, which keeps its value across this change of
  // screen.
  ShowScreen(ScreenDeleteConfirm);
}

// Screen 18: the name of one more profile.

void TForm1::SetUpAddProfile() {
  ClearKeyStates();
  CurrentScreen = ScreenAddProfile;
  BuildAddProfileGui();
  EditBox->Click();
  ScreenPicture = AddPanel("scr_add", "scr_Add", 255, 143, 130, 20);
  OmegaSprite1.Move(0);
}

void TForm1::BuildAddProfileGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_add", 343, 390, &TForm1::OnAddProfileAddClick);
  EditBox = AddEditBox("e_name", 271, 290, 20, "");
}

void TForm1::AddProfileFrame() {
  CaretBlink();
  BackspaceRule();
  if (ConsumeKey(vk::Return)) {
    if (!EditBox->Text.empty()) OnAddProfileAddClick();
    return;
  }
  if (EscapeBack(ScreenAddProfile, ScreenProfiles)) return;
  const bool named = !NameOf(EditBox->Text).empty();
  BeginMenuFrame();
  SweepMoveDraw();
  OmegaGUI1.Draw();
  SetAvailable(*this, Buttons[0], "b_add", named);
  EndMenuFrame(*this);
}

void TForm1::TearDownAddProfile() { TearDownEnterName(); }

void TForm1::OnAddProfileAddClick() {
  const std::string name = NameOf(EditBox->Text);
  if (name.empty() || ProfileCount >= 10) return;
  // The count is also the index of the first free slot: with three profiles the name goes to slot
  // 3, the count becomes 4 and the new profile is the current one.
  Profiles[ProfileCount].Name = name;
  ++ProfileCount;
  CurrentProfile = ProfileCount - 1;
  PlayerName = Profiles[CurrentProfile].Name;
  CurrentProgress = Profiles[CurrentProfile].Progress;
  PlaySound("check2");
  HideScreen(ScreenAddProfile);
  ShowScreen(ScreenProfiles);
}

// Screen 19: the question before the highlighted profile goes.

void TForm1::SetUpDeleteConfirm() {
  ClearKeyStates();
  CurrentScreen = ScreenDeleteConfirm;
  OmegaFont1.CreateFont("BinnerD", 28, fsNone);
  OmegaFont1.SetColor(RGBA(255, 252, 128, 255));
  BuildDeleteConfirmGui();
  ScreenPicture = AddPanel("scr_delete", "scr_Delete", 255, 143, 130, 20);
  OmegaSprite1.Move(0);
}

void TForm1::BuildDeleteConfirmGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_yes", 251, 365, &TForm1::OnDeleteConfirmYesClick);
  Buttons[1] = AddButton("b_no", 433, 365, &TForm1::OnDeleteConfirmNoClick);
}

void TForm1::DeleteConfirmFrame() {
  if (EscapeBack(ScreenDeleteConfirm, ScreenProfiles)) return;
  BeginMenuFrame();
  SweepMoveDraw();
  OmegaGUI1.Draw();
  // Names the highlighted profile, which need not be the current one.
  const std::string& name = Profiles[ProfileCursor].Name;
  TextOutCentred(OmegaFont1, name, 391, 200);
  EndMenuFrame(*this);
}

void TForm1::TearDownDeleteConfirm() {
  // This tear-down does not save; a deletion reaches the file with the next save, such as when the
  // profile list is left.
  FreeGui();
  if (ScreenPicture) ScreenPicture->Dead();
  ScreenPicture = nullptr;
  OmegaSprite1.Dead();
}

void TForm1::OnDeleteConfirmYesClick() {
  const int n = ProfileCount;
  const int s = ProfileCursor;
  int c = CurrentProfile;
  if (n > 0 && s >= 0 && s < n) {
    if (s == n - 1) {
      // When the last row goes and was the current one, the row before it takes over. A sole
      // profile leaves c at 0.
      if (n > 1 && c == s) --c;
    } else {
      // Rows after the deleted one move up by one, so an index behind it has to move too. With n =
      // 4, s = 1 and c = 2, c becomes 1, slots 2 and 3 move to 1 and 2, and the same player stays
      // current. If s equals c, the following profile moves into its place.
      if (s < c) --c;
      for (int row = s + 1; row <= n - 1; ++row) Profiles[row - 1] = Profiles[row];
    }
    // The freed slot goes back to its defaults, because adding a profile writes only the name and
    // would otherwise inherit old progress. It is also cleared before the lines below read slot c,
    // so deleting the sole profile leaves PlayerName at the default.
    Profiles[n - 1] = TProfile{};
    ProfileCount = n - 1;
    CurrentProfile = c;
    PlayerName = Profiles[c].Name;
    CurrentProgress = Profiles[c].Progress;
  }
  HideScreen(ScreenDeleteConfirm);
  PlaySound("check1");
  // SetUpProfiles sets the cursor to the current profile again, so it cannot point past the
  // shortened list.
  ShowScreen(ScreenProfiles);
}

void TForm1::OnDeleteConfirmNoClick() {
  HideScreen(ScreenDeleteConfirm);
  PlaySound("check1");
  ShowScreen(ScreenProfiles);
}
