// Text fonts for CP1251 strings. Faces are requested by name ("verdana",
// "Verdana", "Arial", "BinnerD") and resolved to installed fonts with Cyrillic.
#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "types.h"

class TOmegaScreen;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

enum TFontStyle : int { fsNone = 0, fsBold = 1, fsItalic = 2 };

// The font file that a face name resolves to: the first of the face's files,
// in folder order, that the font library opens, else DejaVu Sans; a damaged
// file on the way is named on stderr once. Empty when nothing opens.
std::string ResolveFontFile(const std::string& face, int style);
// The folders searched, in order; an empty list restores the installed ones.
// Forgets what was resolved before.
void SetFontFolders(std::vector<std::string> dirs);

class TOmegaFont {
 public:
  TOmegaFont();
  ~TOmegaFont();
  TOmegaScreen* Screen = nullptr;
  // The colour becomes opaque white.
  void CreateFont(const std::string& face, int size, int style = fsNone);
  void SetColor(TRGBA c) { color_ = c; }
  TRGBA Color() const { return color_; }
  void TextOut(const std::string& cp1251, int x, int y);
  int TextWidth(const std::string& cp1251);
  int TextHeight(const std::string& cp1251);
  TTF_Font* Handle() const { return font_; }

 private:
  void Release();
  void ReleaseCache();
  TOmegaScreen* TargetScreen() const;
  // Rendered texts, white, tinted at drawing; the least recently used go
  // first once the cache is full.
  struct TCached {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t serial = 0;
    std::list<std::string>::iterator use;
  };
  TCached* Rendered(const std::string& cp1251);
  static constexpr size_t kCacheLimit = 256;
  std::unordered_map<std::string, TCached> cache_;
  std::list<std::string> uses_;  // most recent first
  TTF_Font* font_ = nullptr;
  TRGBA color_ = OpaqueWhite;
  std::string key_;
};
