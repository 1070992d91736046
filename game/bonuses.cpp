/*
 * Runs the collectable items and the animated scenery of a level as sprites that the engine owns
 * and frees. A TMBonus looks for the player in its own Move and takes its TRing with it when
 * collected, while a TPriz waits for the engine's collision pass to report a TPlayer. Grass made
 * by TMPaint keeps a set of TTreeBallon sprites and relaunches them over and over instead of
 * creating new ones. The pointers between these sprites do not own anything.
 */
#include "game/bonuses.h"
#include <string>
#include "app/unit_zq.h"
#include "engine/random.h"
#include "game/game_picture.h"
#include "game/player.h"
#include "game/solid_tiles.h"

// ---- TMBonus ----

TMBonus::TMBonus(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine) {
  Kind = kind;
  SetName("bonus");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(100);
  AnimCounter = 1;
  Collected = false;
  std::string image = kind == 1 ? "money1" : kind == 2 ? "money2" : "";
  if (kind == 0) image = "kristal" + std::to_string(Random(6) + 1);
  SetGamePicture(*this, image);
  SetPatternIndex(Random(6));
  // A crystal's halo sits a little higher on its picture.
  double cx = x + Width / 2.0;
  double cy = y + Height / 2.0 - (kind == 0 ? 5 : 0);
  // The engine frees the ring; this pointer is kept so that CheckPlayer can end both together.
  Ring = new TRing(engine, cx, cy);
}

void TMBonus::Move(int /*moveCount*/) {
  // The counter restarts at 1 and is raised again below, so the first pattern change comes on the
  // 8th move and later ones every 7 moves.
  if (AnimCounter % 8 == 0) {
    SetPatternIndex(PatternIndex == 5 ? 0 : PatternIndex + 1);
    AnimCounter = 1;
  }
  ++AnimCounter;
  CheckPlayer();
}

void TMBonus::CheckPlayer() {
  if (!Form1 || !TouchesPlayer(*this)) return;
  if (Form1->PlayerDying || Form1->GameOver) return;
  Score += 30;
  if (!Collected) {
    Collected = true;
    Form1->PlaySound("coin");
    Form1->SpawnStars(30, X + Width / 2.0, Y + Height / 2.0);
    ++Form1->BonusCollected;
  }
  // Dead now and swept before the next move, so a bonus is counted once.
  if (Ring) Ring->Dead();
  Dead();
}

// ---- TRing ----

TRing::TRing(TOmegaSprite* engine, double cx, double cy) : TSprite(engine) {
  SetGamePicture(*this, "ring");
  SetName("ring");
  SetPatternIndex(0);
  SetX(float(cx - Width / 2.0 - 1));
  SetY(float(cy - Height / 2.0 + 2));
  SetZ(110);
  OriginX = 0.5f;
  OriginY = 0.5f;
  Angle = float(Random(180));
  SetAlpha(30 + Random(30));
  Dir = Random(10) <= 5 ? -1 : 1;
}

void TRing::Move(int /*moveCount*/) {
  // The turning frame leaves the alpha as it is, so each bound is held twice.
  if (Dir > 0) {
    if (Alpha >= 120) Dir = -1;
    else SetAlpha(Alpha + 1);
  } else {
    if (Alpha <= 0) Dir = 1;
    else SetAlpha(Alpha - 1);
  }
  // The angle reaches 360 before going back to 0, and the two look alike, so the ring appears to
  // rest for one move per turn.
  Angle = Angle >= 360 ? 0.0f : Angle + 1.0f;
}

// ---- TPriz ----

TPriz::TPriz(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine) {
  SetGamePicture(*this, "prizi");
  SetName("priz");
  SetPatternIndex(kind);
  SetX(float(x));
  SetY(float(y));
  SetZ(300);
  CollisionEnabled = true;
  // Pixels are compared only if the other sprite has PixelCheck set too; otherwise overlapping
  // rectangles are enough.
  PixelCheck = true;
}

void TPriz::OnCollision(TSprite* other) {
  if (dynamic_cast<TPlayer*>(other)) Dead();
}

// ---- TMPaint ----

namespace {
const char* const kPaintImages[5] = {"koral1", "koral2", "grass1", "grass2", "grass3"};
bool IsGrass(int kind) { return kind >= 2 && kind <= 4; }
}  // namespace

TMPaint::TMPaint(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine) {
  SetName("paint");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(70);
  Kind = kind;
  Delay = Random(200);
  AnimCounter = 1;
  SetAlpha(250);
  // The builder makes kinds 0..4 only; any other kind has no picture.
  SetGamePicture(*this, kind >= 0 && kind <= 4 ? kPaintImages[kind] : "");
  if (kind == 0 || kind == 1) SetAlpha(110);
  if (IsGrass(kind))
    for (auto& b : Bubbles) b = new TTreeBallon(engine);
  BubblePeriod = 200;
  BubbleCounter = 1;
  Bubbling = true;
}

void TMPaint::Move(int /*moveCount*/) {
  if (!IsGrass(Kind)) return;
  // Sway: rest until the counter passes Delay, then patterns 1, 2 and back to 0.
  if (Animating) {
    // With Delay 30 the sway starts at count 31, shows pattern 1 at 40 and pattern 2 at 60, then
    // returns to 0 at 80 and draws a new Delay.
    if (AnimCounter % 20 == 0) {
      if (PatternIndex == 2) {
        Delay = 10 + Random(200);
        Animating = false;
        AnimCounter = 0;
        SetPatternIndex(0);
      } else {
        SetPatternIndex(PatternIndex + 1);
      }
    }
  } else if (AnimCounter > Delay) {
    Animating = true;
  }
  ++AnimCounter;
  if (Random(1000) < 20) {
    if (Bubbling)
      for (TTreeBallon* b : Bubbles) {
        if (!b) continue;
        b->SetX(float(X + Random(Width)));
        b->SetY(float(Y + 20 + Random(40)));
        b->ScaleX = b->ScaleY = 1.0f;
        b->SetAlpha(120);
      }
    // The switch is tested only on moves that pass the random draw, so a bubbling or quiet spell
    // lasts until the first such move once the counter has reached BubblePeriod. Bubbles launched
    // on the move that ends a spell still rise.
    if (BubbleCounter >= BubblePeriod) {
      Bubbling = !Bubbling;
      BubbleCounter = 0;
    }
  }
  ++BubbleCounter;
}

// ---- TTreeBallon ----

TTreeBallon::TTreeBallon(TOmegaSprite* engine) : TSprite(engine) { Create(); }

void TTreeBallon::Create() {
  SetGamePicture(*this, "treeballon");
  SetName("ballon");
  SetPatternIndex(0);
  SetX(-30);
  SetY(-30);
  SetZ(75);
  SetAlpha(0);
}

void TTreeBallon::Move(int /*moveCount*/) {
  // A parked bubble has alpha 0 and stays put. One launched at 120 loses 2 a move, so it rises for
  // 58 moves and stops at alpha 4.
  if (Alpha < 6) return;
  SetX(float(X - 1 + Random(3)));
  SetY(Y - 1);
  ScaleX += 0.01f;
  ScaleY += 0.01f;
  SetAlpha(Alpha - 2);
}
