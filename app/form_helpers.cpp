// Small pieces shared by every screen: sounds and music, key latches, the
// text-box caret, greyed buttons and the common drawing steps of a frame.
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"

void TForm1::PlaySound(const std::string& name) {
  if (TSoundListItem* s = Sound3D.SoundList.Find(name)) s->Play();
}

void TForm1::StopMusic() {
  for (int i = 0; i < Sound3D.ModList.Count(); ++i) {
    TModListItem* m = Sound3D.ModList.Items(i);
    if (m && m->Playing()) m->Stop();
  }
}

// The old tune stops before the checks, so music switched off or an unknown name leaves silence.
void TForm1::PlayMusic(const std::string& name) {
  StopMusic();
  if (!MusicOn) return;
  if (TModListItem* m = Sound3D.ModList.Find(name)) m->Play();
}

void TForm1::ClearKeyStates() {
  for (uint8_t& k : KeyStates) k = 0;
}

// FormKeyUp sets the latch, so a key acts on release, and reading it here clears it: one release
// gives one action. A code outside 0 to 255 counts as not pressed.
bool TForm1::ConsumeKey(int key) {
  if (key < 0 || key > 255 || KeyStates[key] == 0) return false;
  KeyStates[key] = 0;
  return true;
}

void TForm1::CaretBlink() {
  if (!EditBox) return;
  // The caret sits one past the end, so the box's own editing keys find
  // nothing and typed characters are appended.
  EditBox->CaretPos = EditBox->TextLength() + 1;
  // Once running, the cycle takes 63 calls: the caret goes blank at tick 31, stays blank at 62 and
  // returns at 63. The increment below follows the reset, so the next call sees 1; a 0 would match
  // the first test and blank the caret at once.
  if (CaretTicks % 31 == 0) {
    EditBox->CaretString = "";
  } else if (CaretTicks % 63 == 0) {
    EditBox->CaretString = "_";
    CaretTicks = 0;
  }
  ++CaretTicks;
}

// The latch is spent even without a box, so an old Backspace does not wait for the next one.
void TForm1::BackspaceRule() {
  if (!ConsumeKey(vk::Back) || !EditBox) return;
  if (!EditBox->Text.empty()) EditBox->Text.pop_back();
}

// The GUI button is hidden and pattern 2 of the picture is drawn in its place. Call it in each
// frame, after FrameBegin, which clears the screen.
void TForm1::DrawGreyed(TOmegaButton* button, const std::string& image) {
  if (!button) return;
  button->Enabled = false;
  button->Visible = false;
  if (TImageListItem* item = OmegaImageList1.ImageList.Find(image))
    item->DrawEx(float(button->Left), float(button->Top), 2, 1.0f, 1.0f, 0.0f, OpaqueWhite);
}

void TForm1::FrameBegin() {
  OmegaScreen1.Clear(RGBA(0, 0, 0, 0));
  OmegaScreen1.BeginScene();
  OmegaImageList1.BeginDraw();
}

void TForm1::FrameEnd() {
  OmegaImageList1.EndDraw();
  OmegaScreen1.EndScene();
}

void TForm1::BeginMenuFrame() {
  FrameBegin();
  DrawBack("mainback", 0, 0);
  DrawBack("b_logo", 545, 510);
}

void TForm1::DrawBack(const std::string& image, int x, int y, int pattern) {
  if (TImageListItem* item = OmegaImageList1.ImageList.Find(image))
    item->DrawEx(float(x), float(y), pattern, 1.0f, 1.0f, 0.0f, OpaqueWhite);
}

void TForm1::SweepMoveDraw() {
  OmegaSprite1.Dead();
  OmegaSprite1.Move(0);
  OmegaSprite1.Draw();
}

// The between step may be null; it runs after the old screen is hidden and before the new one is
// shown.
void TForm1::BackTo(uint8_t from, uint8_t to, void (*between)(TForm1&)) {
  PlaySound("back");
  HideScreen(from);
  if (between) between(*this);
  ShowScreen(to);
}

// On true the screen has already changed, so the calling frame must return without drawing.
bool TForm1::EscapeBack(uint8_t from, uint8_t to, void (*between)(TForm1&)) {
  if (!ConsumeKey(vk::Escape)) return false;
  BackTo(from, to, between);
  return true;
}

void TForm1::DrawCursor() {
  if (CursorSprite) CursorSprite->Draw();
}

void TForm1::FreeGui() {
  // The GUI would otherwise hand later key presses to the freed box.
  if (EditBox) EditBox->KillFocus();
  // The edit box and the buttons were created on this list and go with it, so the pointers to them
  // are cleared as well. Deleting a null list does nothing.
  delete GuiList;
  GuiList = nullptr;
  EditBox = nullptr;
  VolumeBar = nullptr;
  Buttons.fill(nullptr);  // no slot keeps a freed button
}

void TForm1::CreateMenuLights() {
  MenuLights[0] = new TMenuLight(&OmegaSprite1, 8, 8, 1);
  MenuLights[1] = new TMenuLight(&OmegaSprite1, 140, 130, 0);
}

// A text 51 wide centred on 231 starts at 231 - 25 = 206.
void TextOutCentred(TOmegaFont& font, const std::string& text, int centreX, int y) {
  font.TextOut(text, centreX - font.TextWidth(text) / 2, y);
}

// The old pointer is overwritten, so FreeGui must have run for the previous page. AddButton and
// AddEditBox need the new list as owner.
void TForm1::NewGuiPage() {
  GuiList = new TOmegaGUIList(&OmegaGUI1);
  GuiList->Name = "GUI2";
}

void TForm1::RestMenuLights() {
  // They stay visible with the alpha they have and stop pulsing.
  for (TMenuLight* light : MenuLights)
    if (light) light->Active = false;
}

// Pattern 0 of the picture sets the size and fills image slot 0, pattern 1 fills slot 1. Without a
// picture the button gets no width or height.
TOmegaButton* TForm1::AddButton(const std::string& image, int x, int y, void (TForm1::*handler)(),
                                TOmegaImageList* list) {
  if (!list) list = &OmegaImageList1;
  auto* b = new TOmegaButton(GuiList);
  b->Caption.clear();
  b->CaptionColor = OpaqueBlack;
  TImageListItem* item = list->ImageList.Find(image);
  const TRect tile = item ? item->PatternRect(0) : TRect{};
  b->SetWidth(tile.Right - tile.Left);
  b->SetHeight(tile.Bottom - tile.Top);
  b->SetLeft(x);
  b->SetTop(y);
  b->Name = image;
  b->OnClick = [this, handler](TOmegaGUIComponent*) { (this->*handler)(); };
  b->SetImage(0, item);
  b->SetPatternIndex(0, 0);
  b->SetImage(1, item);
  b->SetPatternIndex(1, 1);
  return b;  // the builder stores it in its Buttons slot
}

TMenuScreen* TForm1::AddPanel(const std::string& image, const std::string& name, int alpha,
                              double x, double y, int z) {
  return new TMenuScreen(&OmegaSprite1, x, y, z, image, name, alpha, true);
}

// The ASCII runs leave out the Latin letters, 65 to 90 and 97 to 122; Cyrillic capitals and small
// letters stand in their places.
std::string GuiCharacterSet() {
  std::string chars;
  for (int c = 32; c <= 64; ++c) chars += char(c);
  chars += Rus("ЯФЙЦЫЧСВУКАМИПЕНРТЬОГШЛБЮДЩЗЖЁЪХЭ");
  for (int c = 91; c <= 96; ++c) chars += char(c);
  chars += Rus("йфячыцувсмакепитрнгоьблшщдюжзёъхэ");
  for (int c = 123; c <= 126; ++c) chars += char(c);
  return chars;
}

std::string WithoutTrailingPercent(std::string s) {
  while (!s.empty() && s.back() == '%') s.pop_back();
  return s;
}

// This re-creates the bitmap font that the whole GUI uses. CaretBlink, BackspaceRule and FreeGui
// work on EditBox, so the caller has to store the result there.
TOmegaEdit* TForm1::AddEditBox(const std::string& image, int x, int y, int fontSize,
                               const std::string& initialText) {
  // The box takes its text colour from the font when it is made: colour first.
  OmegaBitmapFont1.CreateFromFont("Arial", GuiCharacterSet(), fontSize, 0);
  OmegaBitmapFont1.Red = 250;
  OmegaBitmapFont1.Blue = 250;
  OmegaBitmapFont1.Green = 250;
  auto* box = new TOmegaEdit(GuiList);
  box->CaretString = "_";
  TImageListItem* picture = OmegaImageList1.ImageList.Find(image);
  box->SetImage(0, picture);
  box->SetPatternIndex(0, 0);
  box->MaxLength = 12;
  box->OnClick = [this](TOmegaGUIComponent*) { OnEditClick(); };
  box->SetLeft(x);
  box->SetTop(y);
  box->TextMargin = 3;
  const TRect tile = picture ? picture->PatternRect(0) : TRect{};
  box->SetWidth(tile.Right - tile.Left);
  box->SetHeight(tile.Bottom - tile.Top);
  box->Text = WithoutTrailingPercent(initialText);
  return box;
}
