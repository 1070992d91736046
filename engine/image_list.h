// Named pictures with tiles, loaded from ".oil" packs or single picture files.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "types.h"

class TOmegaScreen;
class TOmegaFont;
class TImageListItem;
struct SDL_Surface;
struct SDL_Texture;

enum class TBlendMode { Normal, Additive, Multiply };

// One draw of a frame: what the engine was asked for (a tile of an item, or
// a text of a font) and what it handed the renderer. Kept only while a log
// is set, so that a frame's draws can be replayed and costed.
struct TDrawLogEntry {
  TImageListItem* item = nullptr;
  int pattern = 0;
  float scaleX = 1, scaleY = 1, originX = 0.5f, originY = 0.5f;
  bool mirrorX = false, mirrorY = false;
  TOmegaFont* font = nullptr;
  std::string text;                   // CP1251
  float x = 0, y = 0, angle = 0;
  TRGBA color = OpaqueWhite;
  TBlendMode blend = TBlendMode::Normal;
  // As issued: the texture, its source rectangle, the target rectangle,
  // the centre of rotation and the SDL flip flags.
  SDL_Texture* texture = nullptr;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  float dstX = 0, dstY = 0, dstW = 0, dstH = 0, centreX = 0, centreY = 0;
  int flip = 0;
  bool wholeTexture = false;          // issued with no source rectangle (texts)
  // The texture state the draw set before issuing it (kSet* bits): only
  // what differed from the state the texture had.
  uint8_t stateSet = 0;
  static constexpr uint8_t kSetColor = 1, kSetAlpha = 2, kSetBlend = 4;
};
// Sets the tint and alpha of want that differ from has, the state the
// texture was left in, and makes has want; what it set (kSet* bits).
uint8_t SetTextureTint(SDL_Texture* texture, TRGBA want, TRGBA& has);
// Every draw goes into log until it is set back to null.
void SetDrawLog(std::vector<TDrawLogEntry>* log);
// Read by every draw: inline, so that a frame not recorded pays one load.
inline std::vector<TDrawLogEntry>* g_drawLogTarget = nullptr;
inline std::vector<TDrawLogEntry>* DrawLog() { return g_drawLogTarget; }

// A decoded picture (32-bit RGBA). Owns its surface.
class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  // Format by file extension: .bmp, .jpg/.jpeg, .png. Throws std::runtime_error.
  void LoadFile(const std::string& winPath);
  // Takes ownership of an RGBA surface.
  void Assign(SDL_Surface* rgbaSurface);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return surface_ == nullptr; }
  SDL_Surface* Surface() const { return surface_; }
  uint64_t Version() const { return version_; }  // changes with every new picture
  uint32_t PixelRGBA(int x, int y) const;  // 0xRRGGBBAA; 0 outside

 private:
  SDL_Surface* surface_ = nullptr;
  uint64_t version_ = 0;
  int width_ = 0, height_ = 0;  // read at every draw: kept beside the pointer
};

class TOmegaImageList;

// Aligned so that what a draw reads of an item (the front of it, then the
// picture's version and the tile size) lies in one pair of cache lines.
class alignas(128) TImageListItem {
 public:
  // The tile grid, worked out again only when the picture or the tile size
  // changes: every draw needs it.
  struct TTileGrid {
    uint64_t version = 0;
    int tileW = -1, tileH = -1;   // as set when worked out
    int w = 0, h = 0, columns = 0, count = 0;
    bool strip = true;            // one column: a tile's row is its number
  };

 private:
  // Kept at the front: every draw reads these.
  TOmegaImageList* owner_;
  SDL_Texture* texture_ = nullptr;
  uint64_t textureSerial_ = 0;  // the renderer the texture belongs to
  uint64_t pictureVersion_ = 0;  // the picture it was made from
  mutable TTileGrid tiles_;
  // Last state set on the texture, so that a frame sets only what changes.
  TRGBA mod_ = OpaqueWhite;
  TBlendMode blend_ = TBlendMode::Normal;
  int scaleMode_ = -1;

 public:
  explicit TImageListItem(TOmegaImageList* owner);
  ~TImageListItem();
  int TileWidth = 0, TileHeight = 0;   // 0 means the whole picture
  bool Transparent = true;
  TPicture Picture;
  std::string Name;

  int Columns() const;     // tiles per row
  int PatternCount() const;
  TRect PatternRect(int pattern) const;  // tile n: column n mod columns, row n div columns
  // Opaque test of one pixel of a tile (pixel-checked collisions).
  bool PixelOpaque(int pattern, int x, int y) const;

  void Draw(float x, float y, int pattern);
  // originX/Y: fraction of the tile that stays put under rotation and scale.
  void DrawEx(float x, float y, int pattern, float scaleX, float scaleY, float angle,
              TRGBA color, TBlendMode blend = TBlendMode::Normal, float originX = 0.5f,
              float originY = 0.5f, bool mirrorX = false, bool mirrorY = false);

  SDL_Texture* Texture();  // created on demand
  void ReleaseTexture();

 private:
  const TTileGrid& Tiles() const {
    if (tiles_.version == Picture.Version() && tiles_.tileW == TileWidth &&
        tiles_.tileH == TileHeight) [[likely]]
      return tiles_;
    return WorkOutTiles();
  }
  const TTileGrid& WorkOutTiles() const;
  // Every draw that is not the usual one: a texture to make, a blend to
  // set, a log to keep.
  [[gnu::noinline]] void DrawExGeneral(float x, float y, int pattern, float scaleX, float scaleY,
                                       float angle, TRGBA color, TBlendMode blend, float originX,
                                       float originY, bool mirrorX, bool mirrorY);
  TOmegaScreen* TargetScreen() const;
  SDL_Texture* TextureFor(TOmegaScreen* screen);
};

class TImageListCollection {
 public:
  explicit TImageListCollection(TOmegaImageList* owner) : owner_(owner) {}
  // Appends the pack's items. A file that cannot be read or parsed is reported
  // in the engine's message box; the list keeps whatever was read before.
  bool LoadFromFile(const std::string& winPath);
  TImageListItem* Find(const std::string& name) const;  // exact, first match
  TImageListItem* Add();
  int Count() const { return int(items_.size()); }
  TImageListItem* Items(int i) const;  // null out of range
  void Clear();

 private:
  TOmegaImageList* owner_;
  std::vector<std::unique_ptr<TImageListItem>> items_;
};

// Every name a Find of any list did not find, each once (tests: a name the
// code asks for that no pack holds is a picture that never shows).
std::set<std::string>& MissedPictureLog();

class TOmegaImageList {
 public:
  TOmegaImageList();
  ~TOmegaImageList();
  TOmegaScreen* Screen = nullptr;
  TImageListCollection ImageList{this};
  void Initialize();   // textures for every item
  void BeginDraw() {}
  void EndDraw() {}
};
