#include "engine/font.h"

#include <map>

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/cp1251.h"
#include "engine/image_list.h"
#include "engine/omega_screen.h"

namespace {

struct TFace {
  const char* name;  // lower case
  const char* regular;
  const char* bold;
};

// The faces the game asks for, mapped to free fonts with Cyrillic.
const TFace kFaces[] = {
    {"verdana", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
    {"arial", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"binnerd", "Comfortaa-Bold.ttf", "Comfortaa-Bold.ttf"},
};
const TFace kDefaultFace = kFaces[0];

std::vector<std::string> DefaultFontFolders() {
  std::vector<std::string> dirs = {
      "fonts",
      "/usr/share/fonts/truetype/dejavu",
      "/usr/share/fonts/truetype/liberation2",
      "/usr/share/fonts/truetype/liberation",
      "/usr/share/fonts/truetype/comfortaa",
      "/usr/share/fonts/dejavu",
      "/usr/share/fonts/liberation",
      "/usr/share/fonts/TTF",
      "/usr/share/fonts/truetype",
      "/usr/local/share/fonts",
  };
  if (const char* home = std::getenv("HOME")) {
    dirs.push_back(std::string(home) + "/.local/share/fonts");
    dirs.push_back(std::string(home) + "/.fonts");
  }
  return dirs;
}

std::vector<std::string>& FontFolders() {
  static std::vector<std::string> dirs = DefaultFontFolders();
  return dirs;
}

// Face file and style -> the file that opened (empty: none did).
std::map<std::pair<std::string, bool>, std::string>& KnownFaces() {
  static std::map<std::pair<std::string, bool>, std::string> known;
  return known;
}

bool IsFile(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file that stands there may still be damaged: only one that the font
// library opens counts.
bool Opens(const std::string& p) {
  if (!TTF_WasInit() && TTF_Init() != 0) return false;
  TTF_Font* f = TTF_OpenFont(p.c_str(), 12);
  if (!f) return false;
  TTF_CloseFont(f);
  return true;
}

const TFace& FaceOf(const std::string& face) {
  std::string lower = face;
  for (char& c : lower) c = char(std::tolower(uint8_t(c)));
  for (const TFace& f : kFaces)
    if (lower == f.name) return f;
  return kDefaultFace;
}

}  // namespace

void SetFontFolders(std::vector<std::string> dirs) {
  FontFolders() = dirs.empty() ? DefaultFontFolders() : std::move(dirs);
  KnownFaces().clear();
}

std::string ResolveFontFile(const std::string& face, int style) {
  // Screens ask for their face every frame; the folders are searched once.
  const TFace& f = FaceOf(face);
  const bool bold = (style & fsBold) != 0;
  auto [it, fresh] = KnownFaces().try_emplace({f.regular, bold});
  if (!fresh) return it->second;
  // The face's own file in every folder, then its regular cut for bold,
  // then DejaVu Sans: the first file that opens.
  std::vector<const char*> files = {bold ? f.bold : f.regular};
  if (bold) files.push_back(f.regular);
  files.push_back(bold ? kDefaultFace.bold : kDefaultFace.regular);
  files.push_back(kDefaultFace.regular);
  std::string broken;
  for (const char* file : files) {
    for (const std::string& d : FontFolders()) {
      const std::string p = d + "/" + file;
      if (!IsFile(p)) continue;
      if (Opens(p)) {
        it->second = p;
        break;
      }
      if (broken.empty()) broken = p;
    }
    if (!it->second.empty()) break;
  }
  if (!broken.empty())
    std::fprintf(stderr, "font: face \"%s\": \"%s\" cannot be opened; %s%s\n", face.c_str(),
                 broken.c_str(), it->second.empty() ? "no file in its place" : "using ",
                 it->second.c_str());
  return it->second;
}

TOmegaFont::TOmegaFont() = default;
TOmegaFont::~TOmegaFont() { Release(); }

void TOmegaFont::Release() {
  ReleaseCache();
  if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
  font_ = nullptr;
  key_.clear();
}

void TOmegaFont::ReleaseCache() {
  for (TEntry& e : entries_)
    if (e.live) DropTexture(e.c);
  DropTexture(scratch_);
  entries_.clear();
  slots_.clear();
  free_.clear();
  count_ = 0;
  bytes_ = 0;
}

void TOmegaFont::CreateFont(const std::string& face, int size, int style) {
  color_ = OpaqueWhite;
  // Points at 96 dpi; a negative size is a pixel height, as on Windows.
  int px = size < 0 ? -size : int(std::lround(size * 96.0 / 72.0));
  if (px <= 0) px = 1;
  std::string path = ResolveFontFile(face, style);
  std::string key = path + "|" + std::to_string(px) + "|" + std::to_string(style);
  if (font_ && key == key_) return;
  Release();
  if (path.empty()) return;
  if (!TTF_WasInit() && TTF_Init() != 0) return;
  font_ = TTF_OpenFont(path.c_str(), px);
  if (!font_) return;
  key_ = key;
  int ttfStyle = TTF_STYLE_NORMAL;
  // No bold file (fallback face): let the renderer embolden.
  if ((style & fsBold) && path.find("Bold") == std::string::npos) ttfStyle |= TTF_STYLE_BOLD;
  if (style & fsItalic) ttfStyle |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(font_, ttfStyle);
}

TOmegaScreen* TOmegaFont::TargetScreen() const { return Screen ? Screen : TOmegaScreen::Current(); }

void TOmegaFont::DropTexture(TCached& c) {
  // A renderer takes its textures with it when it goes.
  if (c.texture && TOmegaScreen::RendererAlive(c.serial)) SDL_DestroyTexture(c.texture);
  if (c.texture && &c != &scratch_) bytes_ -= size_t(c.texW) * size_t(c.texH) * 4;
  c.texture = nullptr;
  c.serial = 0;
}

namespace {

// Eight bytes at a time: it runs for every text drawn or measured.
uint64_t TextHash(const std::string& s) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  const char* p = s.data();
  size_t n = s.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = (h ^ v) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (n) {
    uint64_t v = 0;
    std::memcpy(&v, p, n);
    h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  return h ^ (h >> 33);
}

}  // namespace

void TOmegaFont::Rehash(size_t slots) {
  slots_.assign(slots, 0);
  const size_t mask = slots - 1;
  for (size_t place = 0; place < entries_.size(); ++place) {
    if (!entries_[place].live) continue;
    size_t i = entries_[place].hash & mask;
    while (slots_[i]) i = (i + 1) & mask;
    slots_[i] = uint32_t(place + 1);
  }
}

TOmegaFont::TCached* TOmegaFont::Insert(const std::string& cp1251, uint64_t hash) {
  // At most half full, so that probes stay short.
  if ((count_ + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(64, slots_.size() * 2));
  uint32_t place;
  if (!free_.empty()) {
    place = free_.back();
    free_.pop_back();
  } else {
    place = uint32_t(entries_.size());
    entries_.emplace_back();
  }
  TEntry& e = entries_[place];
  e.text = cp1251;
  e.hash = hash;
  e.live = true;
  e.c = TCached{};
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i]) i = (i + 1) & mask;
  slots_[i] = place + 1;
  ++count_;
  return &e.c;
}

// Takes the entry out of its slot and closes the gap behind it, so that
// every other text is still found from its home slot.
void TOmegaFont::Remove(uint32_t place) {
  TEntry& e = entries_[place];
  DropTexture(e.c);
  const size_t mask = slots_.size() - 1;
  size_t i = e.hash & mask;
  while (slots_[i] != place + 1) i = (i + 1) & mask;
  for (size_t j = i;;) {
    j = (j + 1) & mask;
    if (!slots_[j]) break;
    const size_t home = entries_[slots_[j] - 1].hash & mask;
    // The text at j may move up to i unless its home lies in (i, j].
    const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
    if (stays) continue;
    slots_[i] = slots_[j];
    i = j;
  }
  slots_[i] = 0;
  e.live = false;
  e.text.clear();
  free_.push_back(place);
  --count_;
}

// A scan, as it is rare: a use only stamps its entry.
void TOmegaFont::Evict() {
  size_t old = entries_.size();
  for (size_t place = 0; place < entries_.size(); ++place)
    if (entries_[place].live && (old == entries_.size() || entries_[place].c.used < entries_[old].c.used))
      old = place;
  if (old != entries_.size()) Remove(uint32_t(old));
}

// Screens measure and draw the same texts every frame: a text is converted
// and measured once, then found by its CP1251 bytes.
inline TOmegaFont::TCached* TOmegaFont::Kept(const std::string& cp1251, uint64_t hash) {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask; slots_[i]; i = (i + 1) & mask) {
    TEntry& e = entries_[slots_[i] - 1];
    if (e.hash == hash && e.text == cp1251) {
      e.c.used = ++uses_;
      return &e.c;
    }
  }
  return nullptr;
}

TOmegaFont::TCached* TOmegaFont::Lookup(const std::string& cp1251) {
  if (!font_) return nullptr;
  TCached* c = nullptr;
  if (CacheLimit == 0) {
    DropTexture(scratch_);
    c = &scratch_;
  } else {
    const uint64_t hash = TextHash(cp1251);
    if (TCached* kept = Kept(cp1251, hash)) return kept;
    while (count_ >= CacheLimit && count_ > 0) Evict();
    c = Insert(cp1251, hash);
    c->used = ++uses_;
  }
  c->width = c->height = 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, Cp1251ToUtf8(cp1251).c_str(), &w, &h) == 0) {
    c->width = w;
    c->height = h;
  }
  return c;
}

bool TOmegaFont::MakeTexture(TCached& c, const std::string& cp1251, TOmegaScreen* screen) {
  DropTexture(c);
  std::string utf8 = Cp1251ToUtf8(cp1251);
  SDL_Surface* s = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  ++rendered_;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(screen->Renderer(), s);
  c.texW = s->w;
  c.texH = s->h;
  SDL_FreeSurface(s);
  if (!tex) return false;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  c.texture = tex;
  c.serial = screen->RendererSerial();
  c.scaleMode = -1;
  c.mod = OpaqueWhite;  // as a new texture is
  if (&c == &scratch_) return true;
  const size_t bytes = size_t(c.texW) * size_t(c.texH) * 4;
  // The text being drawn is the one used last, so it is never evicted.
  while (bytes_ + bytes > kCacheBytes && count_ > 1) Evict();
  bytes_ += bytes;
  return true;
}

namespace {

// The target of the text being issued on the fast path: SDL copies it
// before it returns, so the path ends in a jump to the renderer.
SDL_FRect g_textIssue;

}  // namespace

// The usual text (kept, its texture made on this renderer, no log) goes
// from the table straight to the renderer; anything else takes the general
// path.
void TOmegaFont::TextOut(const std::string& cp1251, int x, int y) {
  if (cp1251.empty() || TOmegaScreen::SkipDrawing) return;
  TOmegaScreen* screen = Screen;
  TCached* c = screen && font_ && CacheLimit != 0 ? Kept(cp1251, TextHash(cp1251)) : nullptr;
  const int mode = screen && screen->SmoothSampling() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (!c || !c->texture || c->serial != screen->RendererSerial() || c->scaleMode != mode ||
      g_drawLogTarget) [[unlikely]]
    return TextOutGeneral(cp1251, x, y);
  if (ColorBits(color_) != ColorBits(c->mod)) SetTextureTint(c->texture, color_, c->mod);
  g_textIssue = SDL_FRect{float(x), float(y), float(c->texW), float(c->texH)};
  SDL_RenderCopyF(screen->Renderer(), c->texture, nullptr, &g_textIssue);
}

void TOmegaFont::TextOutGeneral(const std::string& cp1251, int x, int y) {
  TOmegaScreen* screen = TargetScreen();
  if (!screen || !screen->Renderer()) return;
  TCached* c = Lookup(cp1251);
  if (!c) return;
  // Made on a renderer that is gone or another one: made anew.
  if ((!c->texture || c->serial != screen->RendererSerial()) && !MakeTexture(*c, cp1251, screen))
    return;
  SDL_Renderer* r = screen->Renderer();
  const int mode = screen->SmoothSampling() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (c->scaleMode != mode) {
    SDL_RenderFlush(r);  // queued draws would take up the new mode too
    SDL_SetTextureScaleMode(c->texture, SDL_ScaleMode(mode));
    c->scaleMode = mode;
  }
  // Only the tint that changes is set.
  const uint8_t stateSet = SetTextureTint(c->texture, color_, c->mod);
  const SDL_FRect dst{float(x), float(y), float(c->texW), float(c->texH)};
  if (std::vector<TDrawLogEntry>* log = DrawLog()) [[unlikely]] {
    TDrawLogEntry e;
    e.font = this, e.text = cp1251, e.x = float(x), e.y = float(y), e.color = color_;
    e.texture = c->texture, e.srcW = c->texW, e.srcH = c->texH, e.wholeTexture = true;
    e.dstX = dst.x, e.dstY = dst.y, e.dstW = dst.w, e.dstH = dst.h, e.stateSet = stateSet;
    log->push_back(std::move(e));
  }
  SDL_RenderCopyF(r, c->texture, nullptr, &dst);
  if (c == &scratch_) DropTexture(scratch_);
}

int TOmegaFont::TextWidth(const std::string& cp1251) {
  if (!font_ || cp1251.empty()) return 0;
  TCached* c = Lookup(cp1251);
  return c ? c->width : 0;
}

int TOmegaFont::TextHeight(const std::string& cp1251) {
  if (!font_) return 0;
  if (cp1251.empty()) return TTF_FontHeight(font_);
  TCached* c = Lookup(cp1251);
  return c && c->height > 0 ? c->height : TTF_FontHeight(font_);
}
