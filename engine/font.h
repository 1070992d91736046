// Text fonts for CP1251 strings. Faces are requested by name ("verdana",
// "Verdana", "Arial", "BinnerD") and resolved to installed fonts with Cyrillic.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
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

  // Texts measured or drawn before keep their size and texture, until the
  // font changes. At most CacheLimit texts (0: every text afresh) and
  // kCacheBytes of texture; the least recently used go first.
  size_t CacheLimit = 256;
  size_t CachedTexts() const { return count_; }
  size_t CachedBytes() const { return bytes_; }
  uint64_t TextsRendered() const { return rendered_; }  // rasterised so far

 private:
  void Release();
  void ReleaseCache();
  TOmegaScreen* TargetScreen() const;
  struct TCached {
    int width = 0, height = 0;      // as measured; height 0 when it failed
    SDL_Texture* texture = nullptr;  // white, tinted at drawing
    int texW = 0, texH = 0;
    uint64_t serial = 0;            // the renderer it belongs to
    int scaleMode = -1;
    TRGBA mod = OpaqueWhite;        // last tint set on the texture
    uint64_t used = 0;              // the use count when last used
  };
  TCached* Lookup(const std::string& cp1251);
  TCached* Kept(const std::string& cp1251, uint64_t hash);  // null when not kept
  [[gnu::noinline]] void TextOutGeneral(const std::string& cp1251, int x, int y);
  bool MakeTexture(TCached& c, const std::string& cp1251, TOmegaScreen* screen);
  void DropTexture(TCached& c);
  void Evict();  // the least recently used text
  static constexpr size_t kCacheBytes = 4u << 20;
  // The kept texts by their bytes: an open-addressing table (linear
  // probing, a power of two long) of places in entries_. A lookup reads one
  // slot and one entry; places are reused, so no entry moves while others
  // are evicted.
  struct TEntry {
    std::string text;
    uint64_t hash = 0;
    bool live = false;
    TCached c;
  };
  TCached* Insert(const std::string& cp1251, uint64_t hash);
  void Remove(uint32_t place);
  void Rehash(size_t slots);
  std::vector<TEntry> entries_;
  std::vector<uint32_t> slots_;  // place + 1; 0 is empty
  std::vector<uint32_t> free_;   // places of evicted texts
  size_t count_ = 0;             // texts kept
  uint64_t uses_ = 0;            // lookups so far
  TCached scratch_;              // the text of the moment when nothing is kept
  size_t bytes_ = 0;             // of the textures kept
  uint64_t rendered_ = 0;
  TTF_Font* font_ = nullptr;
  TRGBA color_ = OpaqueWhite;
  std::string key_;
};
