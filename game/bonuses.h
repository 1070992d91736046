// The level's objects that do not block the diver: bonuses with their
// halos, prizes, corals and grass with its bubbles.
#pragma once
#include <array>
#include "engine/sprite.h"

class TRing;
class TTreeBallon;

// A crystal (kind 0) or money (kinds 1, 2): 30 points and a star burst.
class TMBonus : public TSprite {
 public:
  TMBonus(TOmegaSprite* engine, double x, double y, int kind);
  void Move(int moveCount) override;
  void CheckPlayer();   // contact with the diver's hit quad

  int Kind = 0;
  int AnimCounter = 1;
  TRing* Ring = nullptr;   // dies with the bonus
  bool Collected = false;
};

// The pulsing, turning halo of a bonus, centred near (cx, cy).
class TRing : public TSprite {
 public:
  TRing(TOmegaSprite* engine, double cx, double cy);
  void Move(int moveCount) override;

  int Dir = -1;   // -1 or +1: where the alpha goes
};

// Prize picture of the tile layer; only the engine's collision pass with the
// diver removes it.
class TPriz : public TSprite {
 public:
  TPriz(TOmegaSprite* engine, double x, double y, int kind);
  void OnCollision(TSprite* other) override;
};

// Coral (kinds 0, 1: still) or grass (kinds 2..4: sways, four bubbles).
class TMPaint : public TSprite {
 public:
  TMPaint(TOmegaSprite* engine, double x, double y, int kind);
  void Move(int moveCount) override;

  int Kind = 0;
  int AnimCounter = 1;
  int Delay = 0;
  bool Animating = false;
  int BubbleCounter = 1;
  int BubblePeriod = 200;
  std::array<TTreeBallon*, 4> Bubbles{};   // grass only; null for corals
  bool Bubbling = true;
};

// A plant bubble: invisible at (-30, -30) until its plant starts it.
class TTreeBallon : public TSprite {
 public:
  explicit TTreeBallon(TOmegaSprite* engine);
  void Create() override;
  void Move(int moveCount) override;
};
