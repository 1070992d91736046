// Screen 4: full screen, music, effect volume and the free options text.
// The values on entry are kept so that Cancel and Escape can put them back.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"

namespace {
// A picture that is not found gives a default rectangle instead of a call through null.
TRect TileOf(TImageListItem* item) { return item ? item->PatternRect(0) : TRect{}; }

// A toggle shows tile 1 of "b_on" or "b_off", mouse over it or not.
void DressToggle(TForm1& f, TOmegaButton* b, bool on) {
  if (!b) return;
  TImageListItem* picture = f.OmegaImageList1.ImageList.Find(on ? "b_on" : "b_off");
  TRect tile = TileOf(picture);
  b->SetWidth(tile.Right - tile.Left);
  b->SetHeight(tile.Bottom - tile.Top);
  b->SetImage(0, picture);
  b->SetPatternIndex(0, 1);
  b->SetImage(1, nullptr);
  b->SetPatternIndex(1, 0);
}

void PlayMenuMusic(TForm1& f, bool play) {
  if (TModListItem* music = f.Sound3D.ModList.Find("menumusic")) {
    if (play)
      music->Play();
    else
      music->Stop();
  }
}

// Cancel and Escape: everything back as it was on entry, the file included.
void RestoreKeptOptions(TForm1& f) {
  FullScreenWanted = FullScreenApplied;
  SoundVolume = SavedVolume;
  // Compared before MusicOn is overwritten, so the track is started or stopped only when the
  // setting differs from the kept one.
  if (SavedMusicOn != MusicOn) PlayMenuMusic(f, SavedMusicOn);
  MusicOn = SavedMusicOn;
  FullScreenApplied = SavedFullScreen;
  ExtraText = SavedExtraText;
  f.ApplySoundVolume();
  // On Cancel this is the second save: TearDownOptions has already written the edited values, and
  // this one replaces them with the kept ones.
  f.SaveConfig();
}
}  // namespace

void TForm1::SetUpOptions() {
  ClearKeyStates();
  CurrentScreen = ScreenOptions;
  BuildOptionsGui();
  ScreenPicture = AddPanel("scr_opt", "scrOptions", 255, 143, 130, 20);
  SavedVolume = SoundVolume;
  SavedMusicOn = MusicOn;
  SavedFullScreen = FullScreenWanted;
  // Copied after BuildOptionsGui, so the kept text already lacks its trailing percent signs.
  SavedExtraText = ExtraText;
  EditActive = false;
  RestMenuLights();
}

void TForm1::BuildOptionsGui() {
  NewGuiPage();
  Buttons[0] = AddButton("b_apply", 234, 414, &TForm1::OnOptionsApplyClick);
  Buttons[1] = AddButton("b_cancel", 463, 414, &TForm1::OnOptionsCancelClick);
  Buttons[2] = AddButton(FullScreenWanted ? "b_on" : "b_off", 474, 206,
                         &TForm1::OnOptionsFullScreenClick);
  DressToggle(*this, Buttons[2], FullScreenWanted);
  Buttons[3] = AddButton("b_menuleft", 410, 300, &TForm1::OnOptionsVolumeDownClick);
  Buttons[4] = AddButton("b_menuright", 578, 300, &TForm1::OnOptionsVolumeUpClick);
  Buttons[5] = AddButton(MusicOn ? "b_on" : "b_off", 474, 257, &TForm1::OnOptionsMusicClick);
  DressToggle(*this, Buttons[5], MusicOn);

  // The settings file pads this text with "%" to a multiple of five, so "abc" is written as
  // "abc%%". Trailing signs are stripped before the box shows the text, including any the player
  // typed.
  ExtraText = WithoutTrailingPercent(ExtraText);
  EditBox = AddEditBox("Edit", 427, 338, 14, ExtraText);

  VolumeBar = TOmegaBar::Create(GuiList);
  VolumeBar->Kind = TBarKind::Horizontal;
  TImageListItem* bar = OmegaImageList1.ImageList.Find("bar");
  VolumeBar->SetImage(0, bar);
  VolumeBar->SetPatternIndex(0, 1);
  VolumeBar->SetImage(3, bar);
  VolumeBar->SetPatternIndex(3, 0);
  VolumeBar->SetLeft(438);
  VolumeBar->SetTop(300);
  VolumeBar->SetWidth(140);
  VolumeBar->SetHeight(30);
  VolumeBar->Min = 0;
  // The range 0 to 6 also stands in both volume click handlers and in the clamp of ParseConfig;
  // the places have to change together.
  VolumeBar->Max = 6;
  VolumeBar->Position = SoundVolume;
}

void TForm1::OptionsFrame() {
  // Heard at once: the bar (or its buttons) drive the effects every frame.
  if (VolumeBar) SoundVolume = VolumeBar->Position;
  ApplySoundVolume();
  if (EditActive) CaretBlink();
  BackspaceRule();
  if (EscapeBack(ScreenOptions, ScreenMainMenu, RestoreKeptOptions)) return;
  BeginMenuFrame();
  OmegaSprite1.Draw();
  OmegaSprite1.Dead();
  OmegaSprite1.Move(0);
  OmegaGUI1.Draw();
  DrawCursor();
  FrameEnd();
}

void TForm1::TearDownOptions() {
  // Read while the box still exists, before FreeGui, and before SaveConfig so that the new text
  // reaches the file.
  if (EditBox) ExtraText = EditBox->Text;
  SaveConfig();
  FreeGui();
  if (ScreenPicture) ScreenPicture->Dead();
  ScreenPicture = nullptr;
  OmegaSprite1.Dead();
}

void TForm1::OnEditClick() { EditActive = true; }

void TForm1::OnOptionsFullScreenClick() {
  // Only the wish changes here. The screen itself switches on Apply, so two clicks cancel out.
  FullScreenWanted = !FullScreenWanted;
  PlaySound("check2");
  DressToggle(*this, Buttons[2], FullScreenWanted);
}

void TForm1::OnOptionsMusicClick() {
  MusicOn = !MusicOn;
  // Music reacts at once, unlike full screen, so leaving by Cancel has to undo it.
  PlayMenuMusic(*this, MusicOn);
  PlaySound("check2");
  DressToggle(*this, Buttons[5], MusicOn);
}

void TForm1::OnOptionsVolumeDownClick() {
  PlaySound("check1");
  if (SoundVolume > 0) {
    --SoundVolume;
    // The bar must follow, because OptionsFrame copies its position back into SoundVolume every
    // frame. Going from 3 to 2 without this line, the next frame would read 3 again.
    if (VolumeBar) VolumeBar->Position = SoundVolume;
  }
}

void TForm1::OnOptionsVolumeUpClick() {
  PlaySound("check1");
  if (SoundVolume < 6) {
    ++SoundVolume;
    if (VolumeBar) VolumeBar->Position = SoundVolume;
  }
}

void TForm1::OnOptionsApplyClick() {
  if (VolumeBar) SoundVolume = VolumeBar->Position;
  HideScreen(ScreenOptions);
  // The call takes no target mode, so it is made only when the wanted and applied modes differ;
  // FullScreenApplied is brought level at the end.
  if (FullScreenApplied != FullScreenWanted) OmegaScreen1.ToggleFullScreen();
  PlaySound("check1");
  ShowScreen(ScreenMainMenu);
  FullScreenApplied = FullScreenWanted;
}

void TForm1::OnOptionsCancelClick() {
  HideScreen(ScreenOptions);
  PlaySound("check1");
  ShowScreen(ScreenMainMenu);
  // Has to come after HideScreen: the tear-down copies the edit box into ExtraText and would
  // otherwise overwrite the restored text.
  RestoreKeptOptions(*this);
}
