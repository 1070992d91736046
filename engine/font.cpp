#include "engine/font.h"

#include <map>

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/cp1251.h"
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
  for (auto& [text, c] : cache_)
    if (c.texture && TOmegaScreen::RendererAlive(c.serial)) SDL_DestroyTexture(c.texture);
  cache_.clear();
  uses_.clear();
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

TOmegaFont::TCached* TOmegaFont::Rendered(const std::string& cp1251) {
  TOmegaScreen* screen = TargetScreen();
  if (!font_ || !screen || !screen->Renderer()) return nullptr;
  auto it = cache_.find(cp1251);
  if (it != cache_.end()) {
    if (it->second.serial == screen->RendererSerial()) {
      uses_.splice(uses_.begin(), uses_, it->second.use);
      return &it->second;
    }
    // Made on a renderer that is gone or another one: make it anew.
    if (it->second.texture && TOmegaScreen::RendererAlive(it->second.serial))
      SDL_DestroyTexture(it->second.texture);
    uses_.erase(it->second.use);
    cache_.erase(it);
  }
  std::string utf8 = Cp1251ToUtf8(cp1251);
  SDL_Surface* s = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(screen->Renderer(), s);
  int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  while (cache_.size() >= kCacheLimit && !uses_.empty()) {
    auto old = cache_.find(uses_.back());
    if (old != cache_.end()) {
      if (old->second.texture && TOmegaScreen::RendererAlive(old->second.serial))
        SDL_DestroyTexture(old->second.texture);
      cache_.erase(old);
    }
    uses_.pop_back();
  }
  uses_.push_front(cp1251);
  TCached& c = cache_[cp1251];
  c.texture = tex;
  c.w = w;
  c.h = h;
  c.serial = screen->RendererSerial();
  c.use = uses_.begin();
  return &c;
}

void TOmegaFont::TextOut(const std::string& cp1251, int x, int y) {
  if (cp1251.empty() || TOmegaScreen::SkipDrawing) return;
  TCached* c = Rendered(cp1251);
  if (!c) return;
  SDL_SetTextureColorMod(c->texture, color_.r, color_.g, color_.b);
  SDL_SetTextureAlphaMod(c->texture, color_.a);
  SDL_Rect dst{x, y, c->w, c->h};
  SDL_RenderCopy(TargetScreen()->Renderer(), c->texture, nullptr, &dst);
}

int TOmegaFont::TextWidth(const std::string& cp1251) {
  if (!font_ || cp1251.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, Cp1251ToUtf8(cp1251).c_str(), &w, &h) != 0) return 0;
  return w;
}

int TOmegaFont::TextHeight(const std::string& cp1251) {
  if (!font_) return 0;
  if (cp1251.empty()) return TTF_FontHeight(font_);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, Cp1251ToUtf8(cp1251).c_str(), &w, &h) != 0) return TTF_FontHeight(font_);
  return h;
}
