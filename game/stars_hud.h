// The star burst of a collected bonus and the HUD strip under the field.
// The burst itself is TForm1::SpawnStars, the numbers TForm1::DrawHudNumbers.
#pragma once
#include "engine/sprite.h"

// One star of a burst: flies StopTick frames fading by 5 a frame, then
// rests until Life ends. (x, y) is its top-left corner.
class TStar : public TSprite {
 public:
  TStar(TOmegaSprite* engine, double x, double y, int life, int stopTick);
  void Move(int moveCount) override;

  int Heading = 0;      // degrees 0..359; the sprite's Angle stays 0
  int Age = 0;
  int Life = 0;
  int StopTick = 0;
  bool Stopped = false;
  double Speed = 0;     // pixels per frame
};

// The HUD picture; a plain sprite that does nothing per frame.
class TPanel : public TSprite {
 public:
  TPanel(TOmegaSprite* engine, double x, double y);
};
