// The diver and its companions: breath bubbles, gas bubbles, the HUD heart.
#pragma once
#include <cstdint>
#include "engine/sprite.h"
#include "game/quad_geometry.h"

class THeart;

// One row of the pose table: hit-quad corners, breath and gas points, as
// offsets from the sprite's top-left corner.
struct TPoseRow {
  TQuadPoint Corners[4];
  TQuadPoint Breath, Gas;
};
// Poses 0..7: level left/right, rising right/left, diving right/left,
// dancing right/left.
extern const TPoseRow kPoseTable[8];
bool PoseFacesRight(int pose);   // poses 1, 2, 4, 6

// Virtual-key codes of the diver's controls (the form's KeyDown/KeyStates).
namespace divekeys {
constexpr int Left = 37, A = 65, Right = 39, D = 68, Up = 38, W = 87, Down = 40, S = 83,
              Gas = 71;
}  // namespace divekeys

class TPlayer : public TSprite {
 public:
  // x, y: the centre of the new diver.
  TPlayer(TOmegaSprite* engine, double x, double y);
  void OnCollision(TSprite* other) override;   // only the other sprite reacts
  void Move(int moveCount) override;

  void Bite();
  void HandleInput();
  void UpdateHitQuad();
  void MoveLeft(double d);
  void MoveRight(double d);
  void MoveVert(double d);   // positive d goes up

  int AnimCounter = 0;
  double SpeedY = 0;
  uint8_t Pose = 1;
  double Buoyancy = -0.5;
  int DirX = 0;
  int DirY = 0;
  bool Animating = false;
  int IdleCount = 0;
  TQuadPoint HitQuad[4] = {};
  double BreathX = 0, BreathY = 0;
  bool Exhaling = false;
  int BreathPeriod = 100;
  int BreathCounter = 0;
  double GasX = 0, GasY = 0;
  int BlinkCounter = 1;
  int BlinkLength = 200;
  bool HasHeart = true;
  int GasCooldown = 0;
  THeart* Heart = nullptr;
};

// Breath bubble: restarts at the diver's mouth while it exhales.
class TBallon : public TSprite {
 public:
  explicit TBallon(TOmegaSprite* engine);
  void Create() override;
  void Move(int moveCount) override;
};

// Gas bubble of a burst: drifts out behind the diver, rises and fades.
class TGazBallon : public TSprite {
 public:
  TGazBallon(TOmegaSprite* engine, double x, double y);
  void Move(int moveCount) override;
  double SpeedX = 0;
  double DecelX = 0;
};

// The heart on the HUD panel: shown while the diver still has it.
class THeart : public TSprite {
 public:
  THeart(TOmegaSprite* engine, double x, double y);
  void Move(int moveCount) override;
};
