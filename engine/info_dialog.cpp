// The modal message box, drawn over the game's picture before each present.
// It never blocks: the frames beneath go on, the box only takes the input.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "engine/cp1251.h"
#include "engine/font.h"
#include "engine/forms.h"
#include "engine/omega_screen.h"

namespace {
struct TBox {
  std::string text, caption;
};
// The front box is the one shown and the rest wait behind it. A static inside the function exists
// from its first use, even if that comes while other globals are being set up.
std::deque<TBox>& Queue() {
  static std::deque<TBox> q;
  return q;
}
// Both flags belong to the front box and are cleared when it changes, so a press begun on one box
// cannot close the next.
bool g_okPressed = false;
bool g_okHover = false;

constexpr int kPanelWidth = 380;
constexpr int kPadding = 16;
constexpr int kCaptionHeight = 24;
constexpr int kLineHeight = 17;
constexpr int kButtonW = 88, kButtonH = 26;
// The panel is centred in this fixed size, not in the screen's, and mouse positions are compared
// with it in the same coordinates.
constexpr int kPictureW = 800, kPictureH = 600;

TOmegaFont* DialogFont(TOmegaScreen* screen) {
  // Kept for the whole run: freeing it at exit would outlive the font library.
  static TOmegaFont* font = nullptr;
  if (!font) font = new TOmegaFont();
  // Tried again while it has no face: the folders may have been set anew.
  if (!font->Handle()) font->CreateFont("Verdana", 10);
  // Set at every call, as the one font serves whichever screen is asked for.
  font->Screen = screen;
  return font;
}

// Lines of at most maxWidth pixels, broken at spaces and at line breaks.
std::vector<std::string> Wrap(TOmegaFont* font, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  std::string para;
  auto flush = [&](const std::string& p) {
    std::string line;
    size_t i = 0;
    // With <= an empty paragraph still passes once and yields one empty line, which keeps blank
    // lines in the text.
    while (i <= p.size()) {
      size_t sp = p.find(' ', i);
      if (sp == std::string::npos) sp = p.size();
      std::string word = p.substr(i, sp - i);
      std::string trial = line.empty() ? word : line + " " + word;
      // The test for an empty line lets a word wider than maxWidth stand alone, uncut, instead of
      // pushing an empty line before it.
      if (!line.empty() && font->TextWidth(trial) > maxWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = trial;
      }
      i = sp + 1;
    }
    lines.push_back(line);
  };
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      flush(para);
      para.clear();
    } else {
      para += c;
    }
  }
  // The last paragraph has no line break to end it. Text ending in a break therefore gets one
  // more, empty line.
  flush(para);
  return lines;
}

int LineCount() {
  if (Queue().empty()) return 0;
  // Without a font the box still has a plausible size.
  TOmegaFont* font = DialogFont(TOmegaScreen::Current());
  if (!font->Handle()) return 1 + int(std::count(Queue().front().text.begin(), Queue().front().text.end(), '\n'));
  // Must wrap to the same width as DrawInfoDialog does, or the panel's height would not fit the
  // lines drawn in it.
  return int(Wrap(font, Queue().front().text, kPanelWidth - 2 * kPadding).size());
}

// With one line of text the height is 24 + 16 + 17 + 16 + 26 + 16 = 115, so the panel spans 210 to
// 590 across and 242 to 357 down.
TRect PanelRect() {
  int h = kCaptionHeight + kPadding + LineCount() * kLineHeight + kPadding + kButtonH + kPadding;
  int left = (kPictureW - kPanelWidth) / 2, top = (kPictureH - h) / 2;
  return TRect{left, top, left + kPanelWidth, top + h};
}

// The right and bottom edges are outside, which matches the pixels FillRect covers.
bool Inside(const TRect& r, int x, int y) {
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

void FillRect(SDL_Renderer* r, const TRect& rc, TRGBA c) {
  SDL_Rect q{rc.Left, rc.Top, rc.Right - rc.Left, rc.Bottom - rc.Top};
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(r, &q);
}

void FrameRect(SDL_Renderer* r, const TRect& rc, TRGBA c) {
  SDL_Rect q{rc.Left, rc.Top, rc.Right - rc.Left, rc.Bottom - rc.Top};
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderDrawRect(r, &q);
}
}  // namespace

// Set from the start, so the box needs no set-up. Code that puts its own function here has to call
// DrawInfoDialog itself to keep the box visible.
void (*BeforePresentHook)(TOmegaScreen* screen) = DrawInfoDialog;

void ShowInfoDialog(const std::string& cp1251Text, const std::string& cp1251Caption) {
  InfoDialogLog().push_back(cp1251Text);
  // Also on the terminal: a box raised before the first frame is seen there.
  if (!Application.Headless)
    std::fprintf(stderr, "%s: %s\n", Cp1251ToUtf8(cp1251Caption).c_str(),
                 Cp1251ToUtf8(cp1251Text).c_str());
  // Only a box that opens at once starts with fresh flags; one that queues up must not undo a
  // press on the box in front.
  if (Queue().empty()) g_okPressed = g_okHover = false;
  Queue().push_back(TBox{cp1251Text, cp1251Caption});
}

bool InfoDialogOpen() { return !Queue().empty(); }

std::string InfoDialogText() { return Queue().empty() ? std::string() : Queue().front().text; }

std::string InfoDialogCaption() {
  return Queue().empty() ? std::string() : Queue().front().caption;
}

// A record of every text shown, in order; closing or clearing boxes does not shorten it.
std::vector<std::string>& InfoDialogLog() {
  static std::vector<std::string> log;
  return log;
}

void CloseInfoDialog() {
  if (!Queue().empty()) Queue().pop_front();
  g_okPressed = g_okHover = false;
}

void ClearInfoDialogs() {
  Queue().clear();
  g_okPressed = g_okHover = false;
}

int InfoDialogCount() { return int(Queue().size()); }

// Drawing and input both take the button from here, so they agree. For a text of one line it spans
// 356 to 444 across and 315 to 341 down.
TRect InfoDialogOkButton() {
  TRect p = PanelRect();
  int left = (p.Left + p.Right - kButtonW) / 2, top = p.Bottom - kPadding - kButtonH;
  return TRect{left, top, left + kButtonW, top + kButtonH};
}

// True whenever a box is open, even for events it ignores, which tells the caller that the event
// is taken. The button is worked out anew each time because its place depends on the front box's
// text.
bool InfoDialogInput(const TInputEvent& e) {
  if (Queue().empty()) return false;
  TRect ok = InfoDialogOkButton();
  switch (e.kind) {
    case TInputEvent::KeyDown:
      // Windows key codes for Enter, Escape and Space.
      if (e.key == 13 || e.key == 27 || e.key == 32) CloseInfoDialog();
      break;
    case TInputEvent::MouseMove: g_okHover = Inside(ok, e.x, e.y); break;
    case TInputEvent::MouseDown:
      g_okPressed = e.button == TMouseButton::Left && Inside(ok, e.x, e.y);
      break;
    case TInputEvent::MouseUp:
      // A click is a press and a release on the button, as with any button.
      if (g_okPressed && Inside(ok, e.x, e.y)) CloseInfoDialog();
      g_okPressed = false;
      break;
    default: break;
  }
  return true;
}

void DrawInfoDialog(TOmegaScreen* screen) {
  if (Queue().empty() || !screen || !screen->Renderer()) return;
  SDL_Renderer* r = screen->Renderer();
  const TBox& box = Queue().front();
  TRect p = PanelRect();
  SDL_BlendMode mode;
  // The renderer is shared with the game, so its blend mode is saved here and put back at the end.
  // The fills below need blending for their see-through colours and are painted from back to
  // front.
  SDL_GetRenderDrawBlendMode(r, &mode);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  FillRect(r, TRect{0, 0, screen->Width, screen->Height}, RGBA(0, 0, 0, 90));
  FillRect(r, TRect{p.Left + 4, p.Top + 4, p.Right + 4, p.Bottom + 4}, RGBA(0, 0, 0, 110));
  FillRect(r, p, RGBA(16, 36, 92, 240));
  FillRect(r, TRect{p.Left, p.Top, p.Right, p.Top + kCaptionHeight}, RGBA(34, 74, 160, 255));
  FrameRect(r, p, RGBA(150, 190, 255, 255));

  TOmegaFont* font = DialogFont(screen);
  if (font->Handle()) {
    font->SetColor(OpaqueWhite);
    // The height of a fixed sample keeps captions on one level whatever letters they contain.
    font->TextOut(box.caption, p.Left + 8, p.Top + (kCaptionHeight - font->TextHeight("Ag")) / 2);
    int y = p.Top + kCaptionHeight + kPadding;
    for (const std::string& line : Wrap(font, box.text, kPanelWidth - 2 * kPadding)) {
      font->TextOut(line, p.Left + kPadding, y);
      y += kLineHeight;
    }
  }

  TRect ok = InfoDialogOkButton();
  FillRect(r, ok, g_okPressed ? RGBA(20, 50, 120, 255) : g_okHover ? RGBA(70, 120, 220, 255)
                                                                   : RGBA(50, 96, 190, 255));
  FrameRect(r, ok, RGBA(200, 220, 255, 255));
  if (font->Handle()) {
    int w = font->TextWidth("OK");
    font->TextOut("OK", (ok.Left + ok.Right - w) / 2,
                  ok.Top + (kButtonH - font->TextHeight("OK")) / 2);
  }
  SDL_SetRenderDrawBlendMode(r, mode);
}
