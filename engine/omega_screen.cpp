/*
 * Owns the SDL window, the renderer and the optional picture texture, shows finished frames and
 * reads their pixels back. Initialize has to succeed before anything is drawn; it drops what an
 * earlier call made, tries a window first and falls back to a surface in memory. A frame then runs
 * from BeginScene to EndScene, which presents it. Drawing and reading check renderer_ first, so
 * without a device they do nothing or report failure. A shared set of serials records which
 * renderers still exist.
 */
#include "engine/omega_screen.h"
#include "engine/forms.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {
TOmegaScreen* g_current = nullptr;
uint64_t g_nextSerial = 1;
// Serials are never reused, unlike addresses: a new renderer may get the address of a destroyed
// one, and a pointer test would then take an old texture's owner for alive.
std::set<uint64_t>& LiveRenderers() {
  static std::set<uint64_t> live;
  return live;
}
}  // namespace

TOmegaScreen::TOmegaScreen() = default;

TOmegaScreen::~TOmegaScreen() {
  Release();
  if (g_current == this) g_current = nullptr;
}

TOmegaScreen* TOmegaScreen::Current() { return g_current; }

bool TOmegaScreen::RendererAlive(uint64_t serial) {
  return serial != 0 && LiveRenderers().count(serial) != 0;
}

// A different handle drops the renderer too, so Initialize must run again before drawing. The
// caller keeps ownership of the window; Release destroys only one made by Initialize.
void TOmegaScreen::SetWindowHandle(void* handle) {
  if (window_ == handle) return;
  Release();
  window_ = static_cast<SDL_Window*>(handle);
  ownWindow_ = false;
}

// The order matters: destroying a renderer also frees its textures, so target_ goes first, and the
// surface must outlive the software renderer drawing into it. A window given from outside stays in
// window_ for the next Initialize.
void TOmegaScreen::Release() {
  if (target_) SDL_DestroyTexture(target_);
  target_ = nullptr;
  if (renderer_) {
    LiveRenderers().erase(serial_);
    SDL_DestroyRenderer(renderer_);
  }
  renderer_ = nullptr;
  serial_ = 0;
  if (offscreen_) SDL_FreeSurface(offscreen_);
  offscreen_ = nullptr;
  if (ownWindow_ && window_) SDL_DestroyWindow(window_);
  if (ownWindow_) window_ = nullptr;
  ownWindow_ = false;
  inScene_ = false;
}

bool TOmegaScreen::CreateRenderer() {
  if (window_) {
    // No vsync: the frame timer paces the game.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (!renderer_) {
    // No usable window (headless): draw into a surface of our own.
    offscreen_ = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!offscreen_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(offscreen_);
  }
  return renderer_ != nullptr;
}

bool TOmegaScreen::Initialize() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // A second call is a device reset: everything is made anew.
  SDL_Window* given = ownWindow_ ? nullptr : window_;
  Release();
  window_ = given;
  if (!window_) {
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                               SDL_WINDOW_HIDDEN);
    ownWindow_ = window_ != nullptr;
  }
  if (!CreateRenderer()) {
    Release();
    return false;
  }
  // Each reset takes a new serial, so textures made on the previous renderer no longer count as
  // alive.
  serial_ = g_nextSerial++;
  LiveRenderers().insert(serial_);
  if (window_ && !offscreen_) {
    SDL_RenderSetLogicalSize(renderer_, Width, Height);
    FullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  }
  // Release dropped the texture but not the wish for it, so it is made again here, before the
  // first clear, which then lands in the texture.
  if (wantTarget_) SetPictureTexture(true);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  ApplyCursorSetting();
  g_current = this;
  return true;
}

void TOmegaScreen::ApplyCursorSetting() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(ShowMouseCursor ? SDL_ENABLE : SDL_DISABLE);
}

void TOmegaScreen::ToggleFullScreen() {
  bool want = !FullScreen;
  // When SDL refuses the switch, FullScreen keeps its old value. With no window in use, only the
  // flag and the cursor change.
  if (window_ && !offscreen_) {
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    if (renderer_) SDL_RenderSetLogicalSize(renderer_, Width, Height);
  }
  FullScreen = want;
  ApplyCursorSetting();
}

void TOmegaScreen::SetLinearFilter(bool linear) { linear_ = linear; }

// The wish is stored even without a renderer, for Initialize to act on. If the texture cannot be
// made, target_ stays null and frames go straight to the window.
void TOmegaScreen::SetPictureTexture(bool on) {
  wantTarget_ = on;
  if (!renderer_ || on == (target_ != nullptr)) return;
  if (!on) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target_);
    target_ = nullptr;
    return;
  }
  if (!SDL_RenderTargetSupported(renderer_)) return;
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width,
                              Height);
  if (!target_) return;
  // The finished picture replaces what is in the window; blending would let alpha values left in
  // the texture darken it.
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
  SDL_SetRenderTarget(renderer_, target_);
}

void TOmegaScreen::Clear(TRGBA c) {
  if (!renderer_ || SkipDrawing) return;
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

bool TOmegaScreen::BeginScene() {
  if (!renderer_) return false;
  inScene_ = true;
  float sx = 1, sy = 1;
  // Drawing into the texture is always 1:1, so only direct drawing asks for the scale. A 1600 x
  // 1200 window gives 2, which turns smooth sampling on.
  if (!target_) SDL_RenderGetScale(renderer_, &sx, &sy);
  scaled_ = sx != 1.0f || sy != 1.0f;
  return true;
}

void TOmegaScreen::EndScene() {
  inScene_ = false;
  if (!renderer_ || SkipDrawing) return;
  // The hook runs while the picture is still the render target, so what it draws becomes part of
  // this frame.
  if (BeforePresentHook) BeforePresentHook(this);
  if (target_) {
    // Presenting needs the window as target. The black clear fills the bars around the picture,
    // and the texture is bound again afterwards for the next frame.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
  } else {
    SDL_RenderPresent(renderer_);
  }
}

TPoint TOmegaScreen::WindowToLogical(int wx, int wy) const {
  if (!window_ || offscreen_) return TPoint{wx, wy};
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww <= 0 || wh <= 0) return TPoint{wx, wy};
  // The smaller ratio makes the whole picture fit. A 1920 x 1080 window gives min(2.4, 1.8) = 1.8
  // and bars of (1920 - 1440) / 2 = 240 at the sides, so (960, 540) maps to (400, 300). Positions
  // on the bars are clamped to the nearest edge.
  double scale = std::min(double(ww) / Width, double(wh) / Height);
  double offX = (ww - Width * scale) / 2, offY = (wh - Height * scale) / 2;
  int lx = int((wx - offX) / scale), ly = int((wy - offY) / scale);
  return TPoint{std::clamp(lx, 0, Width - 1), std::clamp(ly, 0, Height - 1)};
}

// Reads part of the 800 x 600 picture. A window that shows it scaled is read
// whole and sampled back at the picture's size.
bool TOmegaScreen::ReadPicture(int x0, int y0, int w, int h, void* rgba, int pitch) {
  if (!renderer_) return false;
  const SDL_Rect r{x0, y0, w, h};
  int ow = Width, oh = Height;
  if (!target_ && !offscreen_ && SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) return false;
  // Here the target's pixels match the picture one to one, so the rectangle can be read directly.
  if (target_ || offscreen_ || (ow == Width && oh == Height))
    return SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba, pitch) == 0;
  if (ow <= 0 || oh <= 0) return false;
  std::vector<uint32_t> all(size_t(ow) * size_t(oh));
  // Without the logical size the read-back covers the whole window.
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetViewport(renderer_, nullptr);
  const bool ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, all.data(), ow * 4) == 0;
  // Restored before the result is tested, so that a failed read does not leave later drawing
  // unscaled.
  SDL_RenderSetLogicalSize(renderer_, lw, lh);
  if (!ok) return false;
  const double scale = std::min(double(ow) / Width, double(oh) / Height);
  const double offX = (ow - Width * scale) / 2, offY = (oh - Height * scale) / 2;
  for (int y = 0; y < r.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(rgba) + size_t(y) * size_t(pitch));
    // The half samples at the middle of a picture pixel. At scale 2 without bars, row 0 reads
    // window row 1 and row 599 reads row 1199; the clamp guards the edges against rounding.
    const int sy = std::clamp(int(offY + (r.y + y + 0.5) * scale), 0, oh - 1);
    for (int x = 0; x < r.w; ++x) {
      const int sx = std::clamp(int(offX + (r.x + x + 0.5) * scale), 0, ow - 1);
      row[x] = all[size_t(sy) * size_t(ow) + size_t(sx)];
    }
  }
  return true;
}

// Positions outside the picture and failed reads both give transparent black, which a caller
// cannot tell from a real pixel of that value.
TRGBA TOmegaScreen::ReadPixel(int x, int y) {
  if (!renderer_ || x < 0 || y < 0 || x >= Width || y >= Height) return TRGBA{0, 0, 0, 0};
  uint8_t px[4] = {0, 0, 0, 0};
  if (!ReadPicture(x, y, 1, 1, px, 4)) return TRGBA{0, 0, 0, 0};
  // RGBA32 names the order of bytes in memory, so px[0] is red on any processor.
  return TRGBA{px[0], px[1], px[2], px[3]};
}

bool TOmegaScreen::CaptureToPng(const std::string& path) {
  if (!renderer_) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = ReadPicture(0, 0, Width, Height, s->pixels, s->pitch) &&
            IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}
