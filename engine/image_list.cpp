/*
 * Holds pictures as RGBA surfaces, cuts them into equal tiles and draws the tiles through SDL.
 * Each new picture raises a version number, and an item makes its tile grid or its texture anew
 * once that version, the tile size or the renderer's serial no longer agrees with what it cached.
 * A draw first compares these cached values on a short path and goes to a general path when a
 * texture must be made, a blend changed or a log kept. Both paths rely on the item's record of the
 * tint, blend and scale mode last set on its texture, so a change to that texture must update the
 * record too.
 */
#include "engine/image_list.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/forms.h"
#include "engine/oil_pack.h"
#include "engine/omega_screen.h"
#include "engine/win_path.h"

namespace {

const char* kFileError = "Cannot be loaded - file error or file crypted!";
const char* kStreamError = "The stream could not be loaded, either it is corrupt or encrypted!";
const char* kErrorCaption = "Error!";

// Takes over its argument: the result is either the same surface or a converted copy, and the
// original is freed even when the conversion fails. Callers must go on with the result alone, and
// null passes through.
SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

// A dot before the last slash belongs to a folder, so "a.b/c" gives "" while "PIC.JPG" gives
// "jpg". The cast to uint8_t matters because tolower is undefined for negative char values.
std::string LowerExt(const std::string& path) {
  size_t dot = path.find_last_of('.');
  size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string e = path.substr(dot + 1);
  for (char& c : e) c = char(std::tolower(uint8_t(c)));
  return e;
}

SDL_BlendMode ToSdl(TBlendMode b) {
  switch (b) {
    case TBlendMode::Additive: return SDL_BLENDMODE_ADD;
    case TBlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case TBlendMode::Normal: break;
  }
  return SDL_BLENDMODE_BLEND;
}

}  // namespace

// The pointer is kept, so the vector must live until another log or null is set. While it is set,
// DrawEx sends its draws down the general path.
void SetDrawLog(std::vector<TDrawLogEntry>* log) { g_drawLogTarget = log; }

// ---- TPicture ----

TPicture::TPicture() = default;
TPicture::~TPicture() {
  if (surface_) SDL_FreeSurface(surface_);
}

// Every failure throws before Assign is reached, so the old picture, its size and its version
// survive a failed load.
void TPicture::LoadFile(const std::string& winPath) {
  std::string path = MapPath(winPath);
  std::string ext = LowerExt(path);
  if (ext != "bmp" && ext != "jpg" && ext != "jpeg" && ext != "png")
    throw std::runtime_error("Unknown picture file extension: " + winPath);
  SDL_Surface* s = ext == "bmp" ? SDL_LoadBMP(path.c_str()) : IMG_Load(path.c_str());
  if (!s) throw std::runtime_error("Cannot load picture " + winPath + ": " + SDL_GetError());
  s = ToRgba(s);
  if (!s) throw std::runtime_error("Cannot convert picture " + winPath + ": " + SDL_GetError());
  Assign(s);
}

// The surface already held may be passed again: it is not freed, yet the version still rises, so
// pixels changed in place reach a new texture. Null empties the picture and sets its size to 0.
void TPicture::Assign(SDL_Surface* rgbaSurface) {
  if (surface_ && surface_ != rgbaSurface) SDL_FreeSurface(surface_);
  surface_ = ToRgba(rgbaSurface);
  width_ = surface_ ? surface_->w : 0;
  height_ = surface_ ? surface_->h : 0;
  ++version_;
}

// RGBA32 means the bytes lie in memory as R, G, B, A on any machine, so they are read one by one:
// 11 22 33 FF gives 0x112233FF. Rows are stepped by pitch, which can be more than 4 bytes times
// the width.
uint32_t TPicture::PixelRGBA(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// ---- TImageListItem ----

TImageListItem::TImageListItem(TOmegaImageList* owner) : owner_(owner) {}
TImageListItem::~TImageListItem() { ReleaseTexture(); }

// The key (version and tile size as set) is stored even for an empty picture, whose count stays 0;
// callers take 0 as nothing to draw. A 256x128 picture with 64x64 tiles gives 4 columns and 4 * 2
// = 8 tiles. Pixels left over at the right or bottom edge belong to no tile.
const TImageListItem::TTileGrid& TImageListItem::WorkOutTiles() const {
  TTileGrid t;
  t.version = Picture.Version();
  t.tileW = TileWidth;
  t.tileH = TileHeight;
  if (!Picture.Empty()) {
    t.w = TileWidth > 0 ? TileWidth : Picture.Width();
    t.h = TileHeight > 0 ? TileHeight : Picture.Height();
    // At least one column and one row, so that a picture with pixels never has a count of 0, by
    // which TileRect would divide.
    t.columns = std::max(1, Picture.Width() / t.w);
    t.count = t.columns * std::max(1, Picture.Height() / t.h);
    t.strip = t.columns == 1;
  }
  tiles_ = t;
  return tiles_;
}

int TImageListItem::Columns() const { return Tiles().columns; }

int TImageListItem::PatternCount() const { return Tiles().count; }

namespace {

// Tile n of a grid; out-of-range patterns wrap, as animation counters run on.
// Strips of one column (most of the game's) need no division: told apart by
// a flag, as the compiler would turn a test of columns == 1 into a division.
inline SDL_Rect TileRect(int pattern, int count, int columns, bool strip, int w, int h) {
  // One unsigned comparison catches both ends, as -1 turns into a huge number. With 8 tiles,
  // pattern 10 wraps to 2, and -1 stays -1 after the remainder and becomes 7. The count must be
  // above 0, which both callers check first.
  if (unsigned(pattern) >= unsigned(count)) [[unlikely]] {
    pattern %= count;
    if (pattern < 0) pattern += count;
  }
  if (strip) return SDL_Rect{0, pattern * h, w, h};
  // The column comes from the quotient, which saves a second division. With 4 columns of 64x64
  // tiles, pattern 6 is in row 1 and column 6 - 4 = 2, so its corner is at (128, 64).
  const int row = pattern / columns;
  return SDL_Rect{(pattern - row * columns) * w, row * h, w, h};
}

}  // namespace

TRect TImageListItem::PatternRect(int pattern) const {
  const TTileGrid& t = Tiles();
  if (t.count == 0) return TRect{};
  const SDL_Rect r = TileRect(pattern, t.count, t.columns, t.strip, t.w, t.h);
  return TRect{r.x, r.y, r.x + r.w, r.y + r.h};
}

// x and y count from the tile's own corner. Any alpha above 0 is opaque, so faint edge pixels
// count too; with Transparent off, every pixel inside the tile does.
bool TImageListItem::PixelOpaque(int pattern, int x, int y) const {
  TRect r = PatternRect(pattern);
  if (x < 0 || y < 0 || x >= r.Right - r.Left || y >= r.Bottom - r.Top) return false;
  if (!Transparent) return true;
  return (Picture.PixelRGBA(r.Left + x, r.Top + y) & 0xFF) != 0;
}

// May still be null when there is no current screen, so callers test the result. DrawEx does not
// use this fallback: a list without a Screen of its own draws by the general path.
TOmegaScreen* TImageListItem::TargetScreen() const {
  return owner_ && owner_->Screen ? owner_->Screen : TOmegaScreen::Current();
}

SDL_Texture* TImageListItem::Texture() { return TextureFor(TargetScreen()); }

// Hands back the cached texture while it belongs to this renderer and this picture version,
// changing only its scale mode if need be. Null means no renderer, no picture or a failed
// creation, and the next call tries again.
SDL_Texture* TImageListItem::TextureFor(TOmegaScreen* screen) {
  if (!screen || !screen->Renderer() || Picture.Empty()) return nullptr;
  if (texture_ && textureSerial_ == screen->RendererSerial() &&
      pictureVersion_ == Picture.Version()) {
    SDL_ScaleMode want = screen->SmoothSampling() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (scaleMode_ != int(want)) {
      // Queued draws would otherwise take up the new mode too.
      SDL_RenderFlush(screen->Renderer());
      SDL_SetTextureScaleMode(texture_, want);
      scaleMode_ = int(want);
    }
    return texture_;
  }
  // Must come before the serial is overwritten, because ReleaseTexture looks at the old serial to
  // learn whether the old texture still exists.
  ReleaseTexture();
  texture_ = SDL_CreateTextureFromSurface(screen->Renderer(), Picture.Surface());
  if (!texture_) return nullptr;
  pictureVersion_ = Picture.Version();
  textureSerial_ = screen->RendererSerial();
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  // The recorded state has to start afresh with the texture. If the old blend or tint stayed on
  // record, a draw asking for the same one would skip setting it.
  blend_ = TBlendMode::Normal;
  SDL_ScaleMode mode = screen->SmoothSampling() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_SetTextureScaleMode(texture_, mode);
  scaleMode_ = int(mode);
  mod_ = OpaqueWhite;
  return texture_;
}

// Clearing the pointer lets this be called again without harm. The picture version may stay stale,
// since each check of the cache looks at the pointer first.
void TImageListItem::ReleaseTexture() {
  // A renderer takes its textures with it when it goes.
  if (texture_ && TOmegaScreen::RendererAlive(textureSerial_)) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureSerial_ = 0;
}

void TImageListItem::Draw(float x, float y, int pattern) {
  DrawEx(x, y, pattern, 1.0f, 1.0f, 0.0f, OpaqueWhite);
}

namespace {

// The request as the caller made it: a negative scale is logged with its sign, while the flags and
// rectangles beside it show what became of it.
struct TDrawCall {
  TImageListItem* item;
  int pattern;
  float x, y, scaleX, scaleY, angle, originX, originY;
  TRGBA color;
  TBlendMode blend;
  bool mirrorX, mirrorY;
};

// Out of the way of the draws: only a frame being recorded comes here.
[[gnu::noinline, gnu::cold]] void LogDraw(const TDrawCall& c, SDL_Texture* tex,
                                          const SDL_Rect& src, const SDL_FRect& dst,
                                          const SDL_FPoint& centre, int flip, uint8_t stateSet) {
  TDrawLogEntry e;
  e.item = c.item, e.pattern = c.pattern, e.x = c.x, e.y = c.y, e.angle = c.angle;
  e.color = c.color, e.scaleX = c.scaleX, e.scaleY = c.scaleY, e.originX = c.originX;
  e.originY = c.originY, e.mirrorX = c.mirrorX, e.mirrorY = c.mirrorY, e.blend = c.blend;
  e.texture = tex;
  e.srcX = src.x, e.srcY = src.y, e.srcW = src.w, e.srcH = src.h;
  e.dstX = dst.x, e.dstY = dst.y, e.dstW = dst.w, e.dstH = dst.h;
  e.centreX = centre.x, e.centreY = centre.y, e.flip = flip, e.stateSet = stateSet;
  g_drawLogTarget->push_back(std::move(e));
}

// Where a draw lands: the tile's rectangle, the target rectangle, the centre
// of rotation and the flip flags. False when nothing is to be drawn.
struct TPlace {
  SDL_Rect src;
  SDL_FRect dst;
  // Measured from the corner of dst, not of the screen, as SDL_RenderCopyExF takes it.
  SDL_FPoint centre;
  int flip;
};

// Works on its own copies of the scales and flags, so the caller's values stay as given. On false,
// p may be partly filled and must not be used.
inline bool Place(const TImageListItem::TTileGrid& t, int pattern, float x, float y, float scaleX,
                  float scaleY, float originX, float originY, bool mirrorX, bool mirrorY,
                  TPlace& p) {
  if (t.count == 0) return false;
  p.src = TileRect(pattern, t.count, t.columns, t.strip, t.w, t.h);
  const float tw = float(t.w), th = float(t.h);
  // A negative scale mirrors.
  if (scaleX < 0) {
    scaleX = -scaleX;
    // Toggled, not set: a scale of -1 together with mirrorX gives an unmirrored tile.
    mirrorX = !mirrorX;
  }
  if (scaleY < 0) {
    scaleY = -scaleY;
    mirrorY = !mirrorY;
  }
  const float w = tw * scaleX, h = th * scaleY;
  if (w <= 0 || h <= 0) return false;
  // The origin point of the unscaled tile stays where it is.
  p.dst = SDL_FRect{x + originX * (tw - w), y + originY * (th - h), w, h};
  // The same fixed point seen from the scaled corner, so turning and scaling share one pivot.
  p.centre = SDL_FPoint{originX * w, originY * h};
  p.flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  return true;
}

// The draw being issued on the fast path. SDL copies the rectangles before
// it returns, so the path can end in a jump to the renderer with nothing of
// its own left to do (no frame to build and take down).
TPlace g_issue;

}  // namespace

// Every frame draws through here. The usual draw (a texture that still
// holds, no blend to change, no log) is checked from the item's front and
// jumps into the renderer; anything else takes the general path.
void TImageListItem::DrawEx(float x, float y, int pattern, float scaleX, float scaleY, float angle,
                            TRGBA color, TBlendMode blend, float originX, float originY,
                            bool mirrorX, bool mirrorY) {
  if (TOmegaScreen::SkipDrawing) return;
  TOmegaScreen* screen = owner_ ? owner_->Screen : nullptr;
  const int smooth = screen && screen->SmoothSampling() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  // Once these tests pass, the cached grid matches the picture and the tile size, so Place can
  // take tiles_ as it is. A new kind of cached texture state needs its own test here, or this path
  // would draw with the old one.
  if (!screen || !texture_ || textureSerial_ != screen->RendererSerial() ||
      pictureVersion_ != Picture.Version() || scaleMode_ != smooth ||
      tiles_.version != pictureVersion_ || tiles_.tileW != TileWidth ||
      tiles_.tileH != TileHeight || blend != blend_ || g_drawLogTarget) [[unlikely]]
    return DrawExGeneral(x, y, pattern, scaleX, scaleY, angle, color, blend, originX, originY,
                         mirrorX, mirrorY);
  if (!Place(tiles_, pattern, x, y, scaleX, scaleY, originX, originY, mirrorX, mirrorY, g_issue))
    return;
  // Sprites fading one by one change the tint from draw to draw.
  if (ColorBits(color) != ColorBits(mod_)) SetTextureTint(texture_, color, mod_);
  // The plain copy serves only an angle of exactly 0 with no flip; a full turn of 360 still takes
  // the rotating call.
  if (angle == 0.0f && g_issue.flip == 0)
    SDL_RenderCopyF(screen->Renderer(), texture_, &g_issue.src, &g_issue.dst);
  else
    SDL_RenderCopyExF(screen->Renderer(), texture_, &g_issue.src, &g_issue.dst, double(angle),
                      &g_issue.centre, SDL_RendererFlip(g_issue.flip));
}

// Out of line: the usual draw stays short when the tint holds.
[[gnu::noinline]] uint8_t SetTextureTint(SDL_Texture* texture, TRGBA want, TRGBA& has) {
  uint8_t set = 0;
  // SDL keeps colour and alpha as separate settings. The mask drops alpha from the comparison, so
  // white fading from alpha 255 to 128 sets the alpha alone and returns kSetAlpha.
  if ((ColorBits(want) ^ ColorBits(has)) & ColorBits(TRGBA{255, 255, 255, 0})) {
    SDL_SetTextureColorMod(texture, want.r, want.g, want.b);
    set |= TDrawLogEntry::kSetColor;
  }
  if (want.a != has.a) {
    SDL_SetTextureAlphaMod(texture, want.a);
    set |= TDrawLogEntry::kSetAlpha;
  }
  has = want;
  return set;
}

void TImageListItem::DrawExGeneral(float x, float y, int pattern, float scaleX, float scaleY,
                                   float angle, TRGBA color, TBlendMode blend, float originX,
                                   float originY, bool mirrorX, bool mirrorY) {
  TOmegaScreen* screen = TargetScreen();
  if (!screen) return;
  SDL_Texture* tex = texture_;
  const int smooth = screen->SmoothSampling() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (!tex || textureSerial_ != screen->RendererSerial() || pictureVersion_ != Picture.Version() ||
      scaleMode_ != smooth) {
    tex = TextureFor(screen);
    if (!tex) return;
  }
  TPlace p;
  // Tiles() rather than tiles_, because a stale grid is one of the reasons for coming here. A draw
  // with nothing to show returns before it touches the texture's state.
  if (!Place(Tiles(), pattern, x, y, scaleX, scaleY, originX, originY, mirrorX, mirrorY, p)) return;
  // Has to follow TextureFor, which resets mod_ when it makes a new texture.
  uint8_t stateSet = SetTextureTint(tex, color, mod_);
  if (blend != blend_) {
    SDL_SetTextureBlendMode(tex, ToSdl(blend));
    // The blend stays on the texture, so the next draw with the same one can take the short path.
    blend_ = blend;
    stateSet |= TDrawLogEntry::kSetBlend;
  }
  if (g_drawLogTarget)
    LogDraw(TDrawCall{this, pattern, x, y, scaleX, scaleY, angle, originX, originY, color, blend,
                      mirrorX, mirrorY},
            tex, p.src, p.dst, p.centre, p.flip, stateSet);
  if (angle == 0.0f && p.flip == 0)
    SDL_RenderCopyF(screen->Renderer(), tex, &p.src, &p.dst);
  else
    SDL_RenderCopyExF(screen->Renderer(), tex, &p.src, &p.dst, double(angle), &p.centre,
                      SDL_RendererFlip(p.flip));
}

// ---- TImageListCollection ----

bool TImageListCollection::LoadFromFile(const std::string& winPath) {
  // The engine's own words first, then which file and what is wrong with it.
  auto report = [&winPath](const char* what, const std::string& why) {
    ShowInfoDialog(std::string(what) + "\n\"" + winPath + "\": " + why, kErrorCaption);
  };
  std::string bytes, why;
  if (!ReadWholeFile(MapPath(winPath), bytes, &why)) {
    report(kFileError, why);
    return false;
  }
  std::vector<TOilItem> read;
  // On failure the vector still holds the items read before the bad one, and the loop below adds
  // them before the error is reported.
  bool ok = ReadOilPack(bytes, read, &why);
  for (size_t i = 0; i < read.size(); ++i) {
    TOilItem& it = read[i];
    // Reads straight from the item's bytes without a copy, so the stream is closed while they
    // still exist.
    SDL_RWops* rw = SDL_RWFromConstMem(it.png.data(), int(it.png.size()));
    SDL_Surface* s = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    s = ToRgba(s);
    if (!s) {
      // Stops at the first picture that does not decode: if item 3 of 5 is bad, items 0 to 2 stay
      // in the list, 3 and 4 are not added, and the result is false.
      ok = false;
      why = "item " + std::to_string(i) + ": the picture does not decode";
      break;
    }
    TImageListItem* item = Add();
    item->Name = it.name;
    item->TileWidth = it.tileW;
    item->TileHeight = it.tileH;
    item->Transparent = it.transparent;
    item->Picture.Assign(s);
  }
  if (!ok) report(kStreamError, why);
  return ok;
}

// Compares names one after another, so a caller that draws each frame does better to keep the
// pointer, which holds until Clear or the end of the list.
TImageListItem* TImageListCollection::Find(const std::string& name) const {
  for (const auto& it : items_)
    if (it->Name == name) return it.get();
  MissedPictureLog().insert(name);
  return nullptr;
}

std::set<std::string>& MissedPictureLog() {
  static std::set<std::string> log;
  return log;
}

TImageListItem* TImageListCollection::Add() {
  // Items are held by pointer, so addresses already handed out stay valid when the vector grows.
  items_.push_back(std::make_unique<TImageListItem>(owner_));
  return items_.back().get();
}

TImageListItem* TImageListCollection::Items(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return items_[size_t(i)].get();
}

void TImageListCollection::Clear() { items_.clear(); }

// ---- TOmegaImageList ----

TOmegaImageList::TOmegaImageList() = default;
TOmegaImageList::~TOmegaImageList() { ImageList.Clear(); }

// Makes the textures ahead of the first draw. Where that is not possible yet, an item gets its
// texture when it is first drawn.
void TOmegaImageList::Initialize() {
  for (int i = 0; i < ImageList.Count(); ++i) ImageList.Items(i)->Texture();
}
