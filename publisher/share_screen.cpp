#include "publisher/share_screen.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>

#include "app/unit_zq.h"
#include "engine/font.h"
#include "engine/forms.h"
#include "engine/image_list.h"
#include "engine/win_path.h"
#include "publisher/links.h"
#include "publisher/share_config.h"

namespace {
// Nearest integer, halves to even, held inside the integers.
int RoundEven(double v) {
  v = std::nearbyint(v);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}
}  // namespace

int LoadSharePicture(TOmegaImageList& list, const std::string& file) {
  // Decoded once on its own first, so that a picture that cannot be read
  // leaves no half-made item in the list.
  {
    TPicture probe;
    probe.LoadFile(file);
  }
  TImageListItem* item = list.ImageList.Add();
  item->Picture.LoadFile(file);
  item->Name = file;
  item->TileWidth = item->Picture.Width();
  item->TileHeight = item->Picture.Height();
  item->Transparent = false;
  return list.ImageList.Count() - 1;
}

// ---- TButton ----

TButton::TButton(TOmegaImageList& list, int hoverX, int hoverY, int hoverH, int hoverW,
                 int normalX, int normalY, int normalH, int normalW, int disabledX, int disabledY,
                 int disabledH, int disabledW, const std::string& hoverFile,
                 const std::string& normalFile, const std::string& disabledFile,
                 const std::string& target)
    : HoverX(hoverX), HoverY(hoverY), HoverH(hoverH), HoverW(hoverW),
      NormalX(normalX), NormalY(normalY), NormalH(normalH), NormalW(normalW),
      DisabledX(disabledX), DisabledY(disabledY), DisabledH(disabledH), DisabledW(disabledW),
      Target(target), HoverFile(hoverFile), NormalFile(normalFile), DisabledFile(disabledFile),
      list_(list) {
  // The exit button waits for the countdown; a link is usable at once.
  Enabled = !IsExit();
  HoverImage = LoadSharePicture(list_, HoverFile);
  NormalImage = LoadSharePicture(list_, NormalFile);
  DisabledImage = LoadSharePicture(list_, DisabledFile);
}

bool TButton::IsExit() const { return Target == kExitTarget; }

void TButton::UpdateHover(int x, int y) {
  // In 64 bits: a rectangle near the end of the integers must not wrap.
  const long long right = static_cast<long long>(NormalX) + NormalW;
  const long long bottom = static_cast<long long>(NormalY) + NormalH;
  Hovered = NormalX <= x && x <= right && NormalY <= y && y <= bottom;
}

void TButton::Draw() {
  int image = DisabledImage, x = DisabledX, y = DisabledY;
  if (Enabled && Hovered) {
    image = HoverImage, x = HoverX, y = HoverY;
  } else if (Enabled) {
    image = NormalImage, x = NormalX, y = NormalY;
  }
  if (TImageListItem* item = list_.ImageList.Items(image)) item->Draw(float(x), float(y), 0);
}

void TButton::Click() {
  if (IsExit()) {
    if (Form1) Form1->CloseForm();
    return;
  }
  OpenExistingFile(Form1 ? Form1->WindowHandle() : nullptr, Target);
}

// ---- TShareScreen ----

TShareScreen::TShareScreen(TOmegaImageList& list, TOmegaFont& font) : list_(list), font_(font) {}

TShareScreen::~TShareScreen() {
  while (Buttons) {
    TButton* next = Buttons->Next;
    delete Buttons;
    Buttons = next;
  }
}

TButton* TShareScreen::AddButton(int hoverX, int hoverY, int hoverH, int hoverW, int normalX,
                                 int normalY, int normalH, int normalW, int disabledX,
                                 int disabledY, int disabledH, int disabledW,
                                 const std::string& hoverFile, const std::string& normalFile,
                                 const std::string& disabledFile, const std::string& target) {
  auto* b = new TButton(list_, hoverX, hoverY, hoverH, hoverW, normalX, normalY, normalH, normalW,
                        disabledX, disabledY, disabledH, disabledW, hoverFile, normalFile,
                        disabledFile, target);
  // Appended only once it exists with all its pictures.
  TButton** tail = &Buttons;
  while (*tail) tail = &(*tail)->Next;
  *tail = b;
  return b;
}

void TShareScreen::LoadConfig(const std::string& path) {
  if (!FileExists(path)) {
    Valid = false;
    return;
  }
  std::string bytes;
  {
    std::ifstream in(MapPath(path), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
      Valid = false;
      return;
    }
  }
  Valid = true;
  const TShareDescription d =
      ReadShareDescription(bytes, [](const std::string& f) { return FileExists(f); });
  ButtonCount = d.ButtonCount;
  BackgroundFile = d.BackgroundFile;
  try {
    // The buttons read in full are made even when a later line fails, as
    // their pictures were loaded before that line was reached.
    for (const TShareButtonLines& b : d.Buttons)
      AddButton(b.Hover[0], b.Hover[1], b.Hover[3], b.Hover[2], b.Normal[0], b.Normal[1],
                b.Normal[3], b.Normal[2], b.Disabled[0], b.Disabled[1], b.Disabled[3],
                b.Disabled[2], b.HoverFile, b.NormalFile, b.DisabledFile, b.Target);
    if (!d.Valid) {
      Valid = false;
      return;
    }
    CountX = d.CountX;
    CountY = d.CountY;
    Countdown = d.Countdown;
    ColorR = d.ColorR;
    ColorG = d.ColorG;
    ColorB = d.ColorB;
    CustomFontSize = d.CustomFontSize;
    FontSize = d.FontSize;
    BackgroundImage = LoadSharePicture(list_, BackgroundFile);
  } catch (...) {
    Valid = false;
    throw;
  }
  list_.Initialize();
  PrepareFont();
}

void TShareScreen::PrepareFont() {
  bool made = false;
  if (CustomFontSize) {
    font_.CreateFont("Verdana", FontSize, fsNone);
    made = true;
  } else {
    for (TButton* b = Buttons; b; b = b->Next) {
      if (!b->IsExit()) continue;
      font_.CreateFont("Verdana", AutomaticFontSize(b->NormalH), fsNone);
      made = true;
    }
  }
  // Without an exit button to measure, the number still shows, at a size
  // that reads well on the full screen.
  if (!made) font_.CreateFont("Verdana", 24, fsNone);
  font_.SetColor(RGBA(ColorR & 0xFF, ColorG & 0xFF, ColorB & 0xFF, 255));
}

void TShareScreen::UpdateHover() {
  // The picture's own coordinates: the same hit area windowed, scaled or
  // full screen.
  const TPoint mouse = TMouse::LogicalPosition();
  for (TButton* b = Buttons; b; b = b->Next) b->UpdateHover(mouse.X, mouse.Y);
}

void TShareScreen::Draw() {
  if (TImageListItem* back = list_.ImageList.Items(BackgroundImage)) back->Draw(0, 0, 0);
  for (TButton* b = Buttons; b; b = b->Next) b->Draw();
  DrawCountdown();
}

void TShareScreen::DrawCountdown() {
  if (Countdown == 0)
    for (TButton* b = Buttons; b; b = b->Next)
      if (b->IsExit()) b->Enabled = true;
  const int n = CountdownNumber(Countdown);
  if (n <= 0) return;
  const std::string text = std::to_string(n);
  const double w = font_.TextWidth(text), h = font_.TextHeight(text);
  font_.TextOut(text, RoundEven(CountX - w / 2), RoundEven(CountY - h / 2));
}

void TShareScreen::Click() {
  for (TButton* b = Buttons; b; b = b->Next)
    if (b->Hovered) b->Click();
}
