/*
 * Draws picture buttons, text boxes and scroll bars with a texture font, and turns the form's
 * input into hover, press, click and typing. A component adds itself to its list and a list to its
 * GUI; drawing follows both orders and hit testing walks them backwards. Mouse events update the
 * shared pointer position and button flag before they reach a component, while text and keys go to
 * the focused box. The GUI holds plain pointers to the pressed and focused components, so a
 * component's destructor has to clear them through Forget.
 */
#include "engine/gui.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/cp1251.h"
#include "engine/font.h"
#include "engine/omega_screen.h"

namespace {

// Set by CreateFromFont, not by the constructor, and cleared when that font dies. An earlier font
// does not come back then.
TOmegaBitmapFont* g_currentBitmapFont = nullptr;

// Draws one tile stretched to a box; a box of size 0 keeps the tile's size.
void DrawTileInBox(TImageListItem* item, int pattern, int x, int y, int w, int h) {
  // A component without a picture ends up here with null: it paints nothing but can still take the
  // mouse.
  if (!item) return;
  TRect r = item->PatternRect(pattern);
  const int tw = r.Right - r.Left, th = r.Bottom - r.Top;
  if (tw <= 0 || th <= 0) return;
  // Each axis has its own factor: a 100 x 50 tile in a 250 x 50 box gets 2.5 and 1.0.
  const float sx = w > 0 ? float(w) / float(tw) : 1.0f;
  const float sy = h > 0 ? float(h) / float(th) : 1.0f;
  item->DrawEx(float(x), float(y), pattern, sx, sy, 0.0f, OpaqueWhite, TBlendMode::Normal, 0.0f,
               0.0f);
}

}  // namespace

// ---- TOmegaBitmapFont ----

TOmegaBitmapFont::TOmegaBitmapFont() = default;

TOmegaBitmapFont::~TOmegaBitmapFont() {
  Release();
  if (g_currentBitmapFont == this) g_currentBitmapFont = nullptr;
}

TOmegaBitmapFont* TOmegaBitmapFont::Current() { return g_currentBitmapFont; }

TOmegaScreen* TOmegaBitmapFont::TargetScreen() const {
  return Screen ? Screen : TOmegaScreen::Current();
}

// SDL frees a renderer's textures together with the renderer, so the texture is destroyed only
// while the renderer with its serial lives. The atlas is a plain surface and is freed regardless.
void TOmegaBitmapFont::Release() {
  if (texture_ && TOmegaScreen::RendererAlive(textureSerial_)) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureSerial_ = 0;
  if (atlas_) SDL_FreeSurface(atlas_);
  atlas_ = nullptr;
  for (Glyph& g : glyphs_) g = Glyph{};
  for (bool& b : inSet_) b = false;
  chars_.clear();
  height_ = 0;
}

void TOmegaBitmapFont::CreateFromFont(const std::string& face, const std::string& chars, int size,
                                      int flags) {
  Release();
  g_currentBitmapFont = this;
  // The set decides what a text box accepts, even when no face can be found.
  for (char c : chars) {
    // A repeated character gets only one atlas cell: "aab" leaves "ab" in chars_.
    if (inSet_[uint8_t(c)]) continue;
    inSet_[uint8_t(c)] = true;
    chars_.push_back(c);
  }
  // Points at 96 dpi, as the text fonts; negative is a pixel height.
  int px = size < 0 ? -size : int(std::lround(size * 96.0 / 72.0));
  // Size 12 gives 12 * 96 / 72 = 16 pixels and -12 gives 12; size 0 is raised to 1.
  if (px <= 0) px = 1;
  const std::string path = ResolveFontFile(face, flags & fsBold);
  // From here on a failure leaves the character set filled but no glyphs: typing is still
  // accepted, while text measures 0 wide and draws nothing.
  if (path.empty()) return;
  if (!TTF_WasInit() && TTF_Init() != 0) return;
  TTF_Font* font = TTF_OpenFont(path.c_str(), px);
  if (!font) return;
  if (flags & fsItalic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
  height_ = TTF_FontHeight(font);

  // One row of white glyphs; each keeps its advance as its cell width.
  struct TPiece {
    uint8_t code;
    SDL_Surface* s;
    int w;
  };
  // Two passes are needed because the atlas width is the sum of all advances, known only after
  // each glyph has been measured.
  std::vector<TPiece> pieces;
  int total = 0;
  for (char c : chars_) {
    const std::string utf8 = Cp1251ToUtf8(std::string(1, c));
    int w = 0, h = 0;
    // Such a character stays in the set without a glyph, so measuring and drawing both skip it.
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    pieces.push_back({uint8_t(c), s, w});
    total += w;
  }
  TTF_CloseFont(font);
  atlas_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, total), std::max(1, height_), 32,
                                          SDL_PIXELFORMAT_RGBA32);
  int x = 0;
  for (TPiece& p : pieces) {
    if (atlas_ && p.s) {
      // Plain copying keeps the glyph's own alpha. Blending would mix the soft edges with the
      // empty atlas and darken them.
      SDL_SetSurfaceBlendMode(p.s, SDL_BLENDMODE_NONE);
      // The copy is cut to the cell, or a glyph wider than its advance would spill into its
      // neighbour.
      SDL_Rect src{0, 0, std::min(p.s->w, p.w), std::min(p.s->h, height_)};
      SDL_Rect dst{x, 0, src.w, src.h};
      SDL_BlitSurface(p.s, &src, atlas_, &dst);
    }
    if (p.s) SDL_FreeSurface(p.s);
    // Advances of 7, 5 and 9 put the cells at 0, 7 and 12 in an atlas 21 wide. A glyph whose
    // picture failed still keeps its cell and so its width.
    if (atlas_) glyphs_[p.code] = Glyph{x, p.w, true};
    x += p.w;
  }
}

bool TOmegaBitmapFont::HasChar(unsigned char c) const { return inSet_[c]; }

// The texture is made on demand and reused while the target screen's renderer serial is unchanged.
// After a change of renderer it is built again from the atlas, which is why the atlas is kept. A
// null result means there is nothing to draw with.
SDL_Texture* TOmegaBitmapFont::AtlasTexture() {
  TOmegaScreen* screen = TargetScreen();
  if (!atlas_ || !screen || !screen->Renderer()) return nullptr;
  if (texture_ && textureSerial_ == screen->RendererSerial()) return texture_;
  if (texture_ && TOmegaScreen::RendererAlive(textureSerial_)) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTextureFromSurface(screen->Renderer(), atlas_);
  textureSerial_ = texture_ ? screen->RendererSerial() : 0;
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  return texture_;
}

// Spacing is counted after the last character too, and rounding happens once, on the sum. Advances
// 7 and 5 with Spacing 1 and Scale 1.5 give 14 * 1.5 = 21.
int TOmegaBitmapFont::TextWidth(const std::string& cp1251) const {
  int w = 0;
  for (char c : cp1251) {
    const Glyph& g = glyphs_[uint8_t(c)];
    if (g.present) w += g.w + Spacing;
  }
  return int(std::lround(w * Scale));
}

int TOmegaBitmapFont::TextHeight() const { return int(std::lround(height_ * Scale)); }

void TOmegaBitmapFont::TextOut(const std::string& cp1251, int x, int y, TRGBA color) {
  if (cp1251.empty()) return;
  SDL_Texture* tex = AtlasTexture();
  if (!tex) return;
  // The glyphs are white, so multiplying by the colour tints them exactly. It is set on each call
  // because all texts of this font share one texture.
  SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(tex, color.a);
  SDL_Renderer* r = TargetScreen()->Renderer();
  // The pen stays fractional, so a scaled text does not gather a rounding error at each character.
  float pen = float(x);
  for (char c : cp1251) {
    const Glyph& g = glyphs_[uint8_t(c)];
    if (!g.present) continue;
    SDL_Rect src{g.x, 0, g.w, height_};
    SDL_FRect dst{pen, float(y), g.w * Scale, height_ * Scale};
    if (g.w > 0) SDL_RenderCopyF(r, tex, &src, &dst);
    pen += (g.w + Spacing) * Scale;
  }
}

// ---- TOmegaGUIComponent ----

TOmegaGUIComponent::TOmegaGUIComponent(TOmegaGUIList* list) : list_(list) {
  if (list_) list_->components_.push_back(this);
}

// During the list's destructor the list has already emptied its vector, so the erase finds
// nothing; its GUI pointer is still set, so Forget still works.
TOmegaGUIComponent::~TOmegaGUIComponent() {
  if (TOmegaGUI* gui = Gui()) gui->Forget(this);
  if (list_) std::erase(list_->components_, this);
}

TOmegaGUI* TOmegaGUIComponent::Gui() const { return list_ ? list_->gui_ : nullptr; }

TOmegaBitmapFont* TOmegaGUIComponent::GuiFont() const {
  TOmegaGUI* gui = Gui();
  return gui ? gui->CurrentFont() : TOmegaBitmapFont::Current();
}

void TOmegaGUIComponent::SetImage(int state, TImageListItem* image) {
  if (state >= 0 && state < StateCount) Images[state] = image;
}

void TOmegaGUIComponent::SetPatternIndex(int state, int pattern) {
  if (state >= 0 && state < StateCount) Patterns[state] = pattern;
}

// Moves the component to the end of its list and keeps the order of the others: A, B, C becomes B,
// C, A. Lists themselves are not reordered, so a later list still covers it.
void TOmegaGUIComponent::BringToFront() {
  if (!list_) return;
  auto& v = list_->components_;
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) std::rotate(it, it + 1, v.end());
}

void TOmegaGUIComponent::Click() {
  // The handler may free this component with its whole list: call a copy.
  auto handler = OnClick;
  if (handler) handler(this);
}

// Left 10 and Width 20 take x from 10 to 30, which is 21 columns. Where two neighbours share an
// edge, HitTest picks the one drawn later.
bool TOmegaGUIComponent::Contains(int x, int y) const {
  return x >= Left && x <= Left + Width && y >= Top && y <= Top + Height;
}

bool TOmegaGUIComponent::Reacts() const {
  return Visible && Enabled && (!list_ || (list_->Visible && list_->Enabled));
}

// A state without a picture falls back to picture 0 and its pattern, so a button with one image
// looks the same in each state.
void TOmegaGUIComponent::DrawState(int state) {
  if (state < 0 || state >= StateCount || !Images[state]) state = 0;
  DrawTileInBox(Images[state], Patterns[state], Left, Top, Width, Height);
}

void TOmegaGUIComponent::Draw() { DrawState(state_); }

// ---- TOmegaButton ----

TOmegaButton::TOmegaButton(TOmegaGUIList* list) : TOmegaGUIComponent(list) {}

// The caption is centred by integer halves: width 100 and text 40 start it 30 pixels in. A caption
// wider than the button sticks out on both sides.
void TOmegaButton::Draw() {
  DrawState(state_);
  if (Caption.empty()) return;
  TOmegaBitmapFont* font = GuiFont();
  if (!font) return;
  font->TextOut(Caption, Left + (Width - font->TextWidth(Caption)) / 2,
                Top + (Height - font->TextHeight()) / 2, CaptionColor);
}

// ---- TOmegaEdit ----

TOmegaEdit::TOmegaEdit(TOmegaGUIList* list) : TOmegaGUIComponent(list) {
  // The colour is copied once; later changes to the font's colour do not reach this box.
  if (TOmegaBitmapFont* font = GuiFont()) TextColor = font->Color();
}

TOmegaEdit::~TOmegaEdit() { KillFocus(); }

bool TOmegaEdit::Focused() const {
  TOmegaGUI* gui = Gui();
  return gui && gui->focus_ == this;
}

void TOmegaEdit::KillFocus() {
  TOmegaGUI* gui = Gui();
  if (gui && gui->focus_ == this) gui->focus_ = nullptr;
}

void TOmegaEdit::Click() {
  // The focus is taken before the handler runs, because the handler may free this box.
  if (TOmegaGUI* gui = Gui()) gui->focus_ = this;
  TOmegaGUIComponent::Click();
}

// Characters are judged one by one, so a long text is cut rather than refused: with "ab" and
// MaxLength 3, typing "cd" gives "abc".
void TOmegaEdit::OnText(const std::string& cp1251) {
  TOmegaBitmapFont* font = GuiFont();
  if (!font) return;
  for (char c : cp1251) {
    if (!font->HasChar(uint8_t(c))) continue;
    if (MaxLength > 0 && TextLength() >= MaxLength) continue;
    const int pos = std::clamp(CaretPos, 0, TextLength());
    // A caret kept past the end stays past the end, so Backspace still
    // finds nothing there until the menus' own rule removes a character.
    const bool pastEnd = CaretPos > TextLength();
    // With text "ab", a caret at 2 moves to 3 after one character. A caret at 9 also inserts at 2
    // but lands on 4, one past the new end.
    Text.insert(size_t(pos), 1, c);
    CaretPos = pastEnd ? TextLength() + 1 : pos + 1;
  }
}

void TOmegaEdit::OnKey(int key) {
  const int len = TextLength();
  switch (key) {
    case vk::Back:
      // A caret past the end (where the menus keep it) finds nothing.
      if (CaretPos > 0 && CaretPos <= len) {
        Text.erase(size_t(CaretPos - 1), 1);
        --CaretPos;
      }
      break;
    case vk::Delete:
      if (CaretPos >= 0 && CaretPos < len) Text.erase(size_t(CaretPos), 1);
      break;
    case vk::Left:
      // Coming from past the end, one press lands on the end itself: length 3 and caret 9 give
      // clamp(8, 0, 3) = 3.
      if (CaretPos > 0) CaretPos = std::clamp(CaretPos - 1, 0, len);
      break;
    case vk::Right:
      if (CaretPos < len) CaretPos = std::clamp(CaretPos + 1, 0, len);
      break;
    default:
      break;
  }
}

void TOmegaEdit::Draw() {
  DrawState(state_);
  TOmegaBitmapFont* font = GuiFont();
  if (!font) return;
  const int x = Left + TextMargin;
  const int y = Top + (Height - font->TextHeight()) / 2;
  font->TextOut(Text, x, y, TextColor);
  // The caret is painted over the text and shifts nothing. Being drawn with the same font, it
  // shows only if its characters have glyphs.
  if (Focused() && !CaretString.empty()) {
    const int before = std::clamp(CaretPos, 0, TextLength());
    font->TextOut(CaretString, x + font->TextWidth(Text.substr(0, size_t(before))), y, TextColor);
  }
}

// ---- TOmegaScrollBar ----

TOmegaScrollBar::TOmegaScrollBar(TOmegaGUIList* list) : TOmegaGUIComponent(list) {}

// The length of one step, which is also the thumb's. Min 0 and Max 10 are 11 steps, so an extent
// of 225 gives 20 and leaves 5 pixels unused at the end.
int TOmegaScrollBar::ThumbWidth() const {
  const int steps = Max - Min + 1;
  const int extent = Kind == TBarKind::Horizontal ? Width : Height;
  return steps > 0 ? extent / steps : extent;
}

void TOmegaScrollBar::OnMouseDownAt(int x, int y) {
  const int step = ThumbWidth();
  const int offset = Kind == TBarKind::Horizontal ? x - Left : y - Top;
  int pos = step > 0 ? Min + offset / step : Min;
  // With Left 100 and step 20, a press at x 165 gives 65 / 20 = 3 steps above Min. The leftover
  // pixels and the included edge can give one step too many, hence the clamp; the inner max keeps
  // its bounds in order when Max is below Min.
  Position = std::clamp(pos, Min, std::max(Min, Max));
  Click();
}

void TOmegaScrollBar::Draw() {
  DrawTileInBox(Images[0], Patterns[0], Left, Top, Width, Height);
  const int state = Images[3] ? 3 : 0;
  const int step = ThumbWidth();
  if (step <= 0) return;
  // Position is public and may be set out of range; only the drawing is clamped, the value stays.
  const int at = (std::clamp(Position, Min, std::max(Min, Max)) - Min) * step;
  if (Kind == TBarKind::Horizontal)
    DrawTileInBox(Images[state], Patterns[state], Left + at, Top, step, Height);
  else
    DrawTileInBox(Images[state], Patterns[state], Left, Top + at, Width, step);
}

// ---- TOmegaGUIList ----

TOmegaGUIList::TOmegaGUIList(TOmegaGUI* gui) : gui_(gui) {
  if (gui_) gui_->lists_.push_back(this);
}

TOmegaGUIList::~TOmegaGUIList() {
  // Components leave the GUI's pointers first, then the list leaves the GUI.
  std::vector<TOmegaGUIComponent*> doomed;
  // Each component's destructor erases itself from components_, which would disturb a loop over
  // that same vector.
  doomed.swap(components_);
  for (TOmegaGUIComponent* c : doomed) delete c;
  if (gui_) gui_->Detach(this);
}

// ---- TOmegaGUI ----

TOmegaGUI::TOmegaGUI() = default;

// Deleting a list takes it out of lists_ through Detach, which is what ends the loop.
TOmegaGUI::~TOmegaGUI() {
  Deactivate();
  // Lists still attached go with the GUI.
  while (!lists_.empty()) delete lists_.back();
}

TOmegaBitmapFont* TOmegaGUI::CurrentFont() const {
  return Font ? Font : TOmegaBitmapFont::Current();
}

TOmegaScreen* TOmegaGUI::CurrentScreen() const {
  return Screen ? Screen : TOmegaScreen::Current();
}

void TOmegaGUI::Activate(TForm* form) {
  // Activating the same form again keeps a press in progress. Passing null only detaches.
  if (form_ == form) return;
  Deactivate();
  form_ = form;
  if (form_ && std::find(form_->Sinks.begin(), form_->Sinks.end(), this) == form_->Sinks.end())
    form_->Sinks.push_back(this);
}

// The form must still exist here, since its Sinks are edited. The focus survives, but a press is
// dropped, so its release cannot click after another Activate.
void TOmegaGUI::Deactivate() {
  if (form_) std::erase(form_->Sinks, static_cast<TInputSink*>(this));
  form_ = nullptr;
  pressed_ = nullptr;
  leftDown_ = false;
}

void TOmegaGUI::Detach(TOmegaGUIList* l) {
  std::erase(lists_, l);
  l->gui_ = nullptr;
}

void TOmegaGUI::Forget(TOmegaGUIComponent* c) {
  if (pressed_ == c) pressed_ = nullptr;
  if (focus_ == c) focus_ = nullptr;
}

// A hidden or disabled component does not block the point: the search goes on to what lies beneath
// it.
TOmegaGUIComponent* TOmegaGUI::HitTest(int x, int y) const {
  // The last drawn lies on top.
  for (auto l = lists_.rbegin(); l != lists_.rend(); ++l) {
    const auto& comps = (*l)->components_;
    for (auto c = comps.rbegin(); c != comps.rend(); ++c)
      if ((*c)->Reacts() && (*c)->Contains(x, y)) return *c;
  }
  return nullptr;
}

// At most one component is marked. State 2 depends on the held button, not on pressed_, so
// dragging onto another button shows it pressed although the release will not click it.
void TOmegaGUI::UpdateStates() {
  TOmegaGUIComponent* over = HitTest(mouseX_, mouseY_);
  for (TOmegaGUIList* l : lists_)
    for (TOmegaGUIComponent* c : l->components_) c->state_ = c == over ? (leftDown_ ? 2 : 1) : 0;
}

void TOmegaGUI::Draw() {
  // Flags may have changed since the last mouse event.
  UpdateStates();
  for (TOmegaGUIList* l : lists_) {
    if (!l->Visible) continue;
    for (TOmegaGUIComponent* c : l->components_)
      if (c->Visible) c->Draw();
  }
}

void TOmegaGUI::OnInput(const TInputEvent& e) {
  // Handlers run last in each branch: they may free the list, and this
  // object must not touch it afterwards.
  switch (e.kind) {
    case TInputEvent::MouseMove:
      mouseX_ = e.x;
      mouseY_ = e.y;
      UpdateStates();
      break;
    case TInputEvent::MouseDown: {
      if (e.button != TMouseButton::Left) break;
      mouseX_ = e.x;
      mouseY_ = e.y;
      leftDown_ = true;
      // The second press of a double click starts no click. In a fast series
      // the presses pair up (the window system counts on: 1, 2, 3, 4...), so
      // only every second press is one.
      TOmegaGUIComponent* hit = e.clicks % 2 == 0 ? nullptr : HitTest(e.x, e.y);
      // A component that clicks on the press is not remembered, or the release would click it a
      // second time.
      pressed_ = hit && !hit->ClickOnPress() ? hit : nullptr;
      UpdateStates();
      if (hit) hit->OnMouseDownAt(e.x, e.y);
      break;
    }
    case TInputEvent::MouseUp: {
      if (e.button != TMouseButton::Left) break;
      mouseX_ = e.x;
      mouseY_ = e.y;
      leftDown_ = false;
      // Taken out before the click, so that no pressed component is left over whatever the handler
      // does. If the component was freed since the press, Forget has already made this null.
      TOmegaGUIComponent* target = pressed_;
      pressed_ = nullptr;
      UpdateStates();
      // The release must hit the component that was pressed; moving off it before letting go
      // cancels the click.
      if (target && HitTest(e.x, e.y) == target) target->Click();
      break;
    }
    case TInputEvent::Text:
      // A hidden or disabled box keeps the focus but gets no input until it reacts again.
      if (TOmegaGUIComponent* f = focus_; f && f->Reacts()) f->OnText(e.text);
      break;
    case TInputEvent::KeyDown:
      if (TOmegaGUIComponent* f = focus_; f && f->Reacts()) f->OnKey(e.key);
      break;
    default:
      break;
  }
}
