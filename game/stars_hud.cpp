/*
 * Makes and moves the stars of a burst, places the HUD picture and writes the numbers over it.
 * SpawnStars creates the stars on the sprite engine and keeps no pointer to them; each one then
 * ages in its own Move and calls Dead when its life runs out.
 */
#include "game/stars_hud.h"
#include <cmath>
#include <numbers>
#include <string>
#include "app/unit_zq.h"
#include "engine/random.h"
#include "game/game_picture.h"

TStar::TStar(TOmegaSprite* engine, double x, double y, int life, int stopTick) : TSprite(engine) {
  SetGamePicture(*this, "bonusstar");
  SetName("bonusstar");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(570);
  SetAlpha(155);
  Age = 0;
  // The draws in this order, so a seeded run repeats.
  Speed = (Random(5) + 5) / 10.0;
  // With life 90 this is 45 plus a draw below 45, so 45 to 89 frames.
  Life = life / 2 + Random(life / 2);
  Heading = Random(360);
  StopTick = stopTick;
  Stopped = false;
}

void TStar::Move(int /*moveCount*/) {
  ++Age;
  // Both branches fade alike: from 155, thirty steps of 5 reach 5, where fading and flight end.
  if (Stopped) {
    if (Alpha > 5) SetAlpha(Alpha - 5);
  } else if (Alpha > 5) {
    double rad = Heading * std::numbers::pi / 180.0;
    SetX(float(X + std::cos(rad) * Speed));
    SetY(float(Y + std::sin(rad) * Speed));
    SetAlpha(Alpha - 5);
  }
  if (Age == StopTick) Stopped = true;
  if (Age >= Life) Dead();
}

TPanel::TPanel(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
  SetGamePicture(*this, "panel");
  SetName("panel");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(500);
  Visible = true;
}

void TForm1::SpawnStars(int count, double x, double y) {
  for (int i = 0; i <= count; ++i) new TStar(&OmegaSprite1, x, y, 90, 30);
}

void TForm1::DrawHudNumbers() {
  TextOutCentred(OmegaFont1, std::to_string(Level), 163, 545);
  TextOutCentred(OmegaFont1, std::to_string(Score), 366, 545);
  OmegaFont1.TextOut(std::to_string(Lives), 633, 545);
}
