// Sprite engine: a Z-ordered list of sprites it owns. Killing a sprite marks
// it dead; TOmegaSprite::Dead() frees the marked ones.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "image_list.h"
#include "types.h"

class TOmegaSprite;

class TSprite {
 public:
  // The virtual constructor: the sprite joins the engine's list at once.
  explicit TSprite(TOmegaSprite* engine);
  virtual ~TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // Virtual operations, in slot order.
  virtual TRect GetPatternRect();
  virtual void SetName(const std::string& v) { Name = v; }
  virtual void SetRed(int v) { Red = v; }
  virtual void SetGreen(int v) { Green = v; }
  virtual void SetBlue(int v) { Blue = v; }
  virtual void SetAlpha(int v) { Alpha = v; }
  virtual void SetPatternIndex(int v) { PatternIndex = v; }
  virtual void SetX(float v) { X = v; }
  virtual void SetY(float v) { Y = v; }
  virtual void SetZ(int v);                  // re-sorts within the engine
  virtual void SetImage(TImageListItem* img);  // also takes the tile size
  virtual void SetWidth(int v) { Width = v; }
  virtual void SetHeight(int v) { Height = v; }
  virtual void Create() {}                   // hook run by subclasses' constructors
  virtual void Assign(const TSprite& other);
  virtual void DoCollision(TSprite* other);  // rectangle (and pixel) test
  virtual void Dead();                       // onto the dead list, once
  virtual void OnCollision(TSprite* /*other*/) {}
  virtual void Move(int /*moveCount*/) {}
  virtual void Draw();

  TOmegaSprite* Engine() const { return engine_; }
  int Z() const { return z_; }
  bool IsDead() const { return dead_; }

  std::string Name;
  float X = 0, Y = 0;
  int PatternIndex = 0;
  bool Visible = true;
  bool MirrorX = false, MirrorY = false;
  float OriginX = 0.5f, OriginY = 0.5f;
  int Red = 255, Green = 255, Blue = 255, Alpha = 255;
  float Angle = 0;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  int Width = 10, Height = 10;
  TImageListItem* Image = nullptr;
  bool CollisionEnabled = false;
  bool PixelCheck = false;

 private:
  friend class TOmegaSprite;
  TOmegaSprite* engine_;
  int z_ = 0;
  bool dead_ = false;
  bool listed_ = false;  // in the engine's list (not yet swept)
};

// Passes over the list work on a snapshot taken at the pass's start:
// sprites created during a pass wait for the next one, sprites marked dead
// during a pass are still visited (they stay until the sweep), and no
// sprite is visited twice.
class TOmegaSprite {
 public:
  TOmegaSprite();
  ~TOmegaSprite();
  void Move(int moveCount);
  void Draw();
  void Collision();
  void Dead();                         // frees every sprite marked dead
  void Clear();                        // frees all sprites
  int Count() const { return int(list_.size()); }
  TSprite* Items(int i) const;         // null out of range

 private:
  friend class TSprite;
  void Insert(TSprite* s);             // before the sprites of equal Z
  void Reorder(TSprite* s, int z);     // a listed sprite takes a new Z
  void Detach(TSprite* s);
  void MarkDead(TSprite* s);
  void Forget(TSprite* s);             // drops s from the running passes
  template <class F>
  void Pass(F&& visit);
  std::vector<TSprite*> list_;         // sorted by Z ascending, owning
  std::vector<TSprite*> dead_;
  std::vector<std::vector<TSprite*>*> passes_;  // snapshots of running passes
};
