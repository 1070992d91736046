// The tiled background and the solid tiles. Tiles are not obstacles for the
// engine: each one tests the diver's hit quad every frame and pushes the
// diver away from its centre by a pixel or less.
#pragma once
#include <string>
#include "engine/sprite.h"

// A picture repeated over the screen; Width and Height are the whole picture.
class TBackgroundAbstract : public TSprite {
 public:
  explicit TBackgroundAbstract(TOmegaSprite* engine);
  void Init(const std::string& imageName, int z, float x, float y);
  void Move(int moveCount) override;   // Scroll, then Animate
  void Draw() override;                // the tiled drawing
  virtual void Animate() {}
  static void Scroll() {}              // the level background stands still

  int TilesX = 0;   // 800 div Width + 1 (0 without a picture)
  int TilesY = 0;   // 600 div Height + 1
};

// The level background "background" at (0, 0), Z 0.
class TBackground : public TBackgroundAbstract {
 public:
  explicit TBackground(TOmegaSprite* engine);
  void Create() override;
};

// Ground tile of kind 1..3: holds the diver up and stops it sideways.
class TMGround : public TSprite {
 public:
  TMGround(TOmegaSprite* engine, double x, double y, int kind);
  void Move(int moveCount) override;
  void CheckPlayer();
  void PushPlayer();
};

// Brick block of kind 0..5: stops the diver sideways and pushes a low diver.
class TMBlock : public TSprite {
 public:
  TMBlock(TOmegaSprite* engine, double x, double y, int kind);
  void Move(int moveCount) override;
  void CheckPlayer();
  void PushPlayer();
};

// The tile's rectangle as a hit quad, corners (X, Y), (X, Y + H), (X + W, Y + H),
// (X + W, Y): shared by the tiles' and the bonuses' contact tests.
// Answers whether it touches the diver's hit quad.
bool TouchesPlayer(const TSprite& tile);
