/*
 * Runs the diver, from held keys to pose, picture, hit quad and movement, along with its bubbles
 * and heart. Each frame TPlayer::Move reads the keys, rebuilds the quad for the chosen pose and
 * only then steps; while PlayerDying is set it runs just the death sequence. The bubbles and the
 * heart find the diver through Form1->Player and do without it when that is null. Breath bubbles
 * restart again and again, whereas gas bubbles fade and remove themselves.
 */
#include "game/player.h"

#include "app/unit_zq.h"
#include "engine/random.h"
#include "game/game_picture.h"
#include "game/level_file.h"

const TPoseRow kPoseTable[8] = {
    {{{12, 40}, {16, 83}, {84, 85}, {82, 45}}, {54, 23}, {87, 62}},
    {{{87, 41}, {15, 41}, {15, 83}, {85, 85}}, {45, 23}, {12, 62}},
    {{{70, 10}, {26, 58}, {48, 85}, {92, 29}}, {30, 21}, {28, 73}},
    {{{31, 10}, {7, 28}, {55, 85}, {73, 60}}, {67, 21}, {68, 73}},
    {{{37, 23}, {19, 39}, {62, 85}, {88, 66}}, {71, 25}, {22, 32}},
    {{{64, 24}, {11, 61}, {36, 85}, {79, 44}}, {26, 25}, {77, 32}},
    {{{74, 29}, {33, 73}, {55, 112}, {92, 48}}, {41, 20}, {37, 84}},
    {{{26, 29}, {6, 48}, {51, 115}, {66, 74}}, {57, 20}, {64, 84}},
};

bool PoseFacesRight(int pose) { return pose == 1 || pose == 2 || pose == 4 || pose == 6; }

namespace {

constexpr int kGasCooldown = 300;
constexpr int kGasBubbles = 11;
constexpr int kBreathBubbles = 11;
constexpr int kDanceAt = 400;

bool Held(int a, int b) { return KeyDown[a] || KeyDown[b]; }

// A release of either key of a pair, seen once: the latches are cleared.
// A direction let go while none of its keys is held stops the animation.
void HandleRelease(TPlayer& p, int a, int b) {
  if (!KeyStates[a] && !KeyStates[b]) return;
  KeyStates[a] = KeyStates[b] = 0;
  if (!Held(a, b)) {
    p.SetPatternIndex(0);
    p.Animating = false;
  }
}

TPlayer* Diver() { return Form1 ? Form1->Player : nullptr; }

}  // namespace

// ---- TPlayer ----

TPlayer::TPlayer(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
  SetGamePicture(*this, "vodolaz_str");
  SetName("player");
  SetPatternIndex(0);
  CollisionEnabled = true;
  PixelCheck = true;
  SetX(float(x - (Width / 2)));
  SetY(float(y - (Height / 2)));
  SetZ(500);
  for (int i = 0; i < kBreathBubbles; ++i) new TBallon(engine);
  Heart = new THeart(engine, 679, 575);
  if (Form1) Form1->FishBiteEnabled = true;
}

void TPlayer::OnCollision(TSprite*) {}

void TPlayer::Move(int) {
  if (Form1 && Form1->PlayerDying) {
    // The body rises 1 pixel a frame until Y is -100 or less; from Y = 300 that takes 400 frames.
    // After the last life it stays up there, because GameOver blocks the comeback.
    if (Y > -100) {
      SetY(Y - 1);
      UpdateHitQuad();
      Animating = false;
      DirY = 0;
      DirX = 0;
    } else if (!Form1->GameOver) {
      // Comeback at the start point, facing right, with the heart.
      SetGamePicture(*this, "vodolaz_str");
      SetPatternIndex(0);
      IdleCount = 0;
      SetX(float(Form1->LevelMap.StartX - (Width / 2)));
      SetY(float(Form1->LevelMap.StartY - (Height / 2)));
      Form1->PlayerDying = false;
      Blinking = true;
      HasHeart = true;
      Animating = false;
      DirY = 0;
      MirrorX = false;
      Pose = 1;
      UpdateHitQuad();
    }
    return;
  }

  if (Form1 && Form1->LevelFinished) {
    DirX = 0;
    DirY = 0;
  } else {
    HandleInput();
  }
  // The quad the tiles, bonuses and fish test next frame: from the position
  // before this frame's own step.
  UpdateHitQuad();

  if (Animating) {
    ++AnimCounter;
    bool moving = DirX != 0 || DirY != 0;
    if ((moving && AnimCounter % 15 == 0) || (!moving && AnimCounter % 30 == 0)) {
      SetPatternIndex(PatternIndex == 3 ? 0 : PatternIndex + 1);
      AnimCounter = 1;
    }
  }

  if (DirX < 0) MoveLeft(DirX);
  if (DirX > 0) MoveRight(DirX);
  if (DirY == -1) SpeedY = -0.5;
  if (DirY == +1) SpeedY = 1.5;
  // Positive is up. With no key Buoyancy sinks the diver 0.5 a frame; Up gives -0.5 + 1.5 = 1
  // upward, Down gives -0.5 - 0.5 = -1.
  MoveVert(Buoyancy + SpeedY);

  ++BreathCounter;

  if (Blinking) {
    if (BlinkCounter % 15 == 0) {
      Visible = !Visible;
      if (!HasHeart && Heart) Heart->Visible = Visible;
    }
    if (BlinkCounter < BlinkLength) {
      ++BlinkCounter;
    } else {
      BlinkCounter = 1;
      Blinking = false;
      // With BlinkLength 200, toggles at counts 15, 30 and so on to 195 make 13, an odd number, so
      // a diver that started visible would end hidden without this.
      Visible = true;
    }
  }

  if (GasCooldown < kGasCooldown) ++GasCooldown;
}

// KeyDown tells what is held, KeyStates latches a release until it is handled here. Opposite keys
// held together are settled by order: Right overrides Left and Down overrides Up.
void TPlayer::HandleInput() {
  using namespace divekeys;
  SpeedY = 0;
  DirX = 0;
  DirY = 0;

  // A release of G while the tank refills is dropped, not kept for later.
  if (KeyStates[Gas]) {
    KeyStates[Gas] = 0;
    if (GasCooldown >= kGasCooldown) {
      for (int i = 0; i < kGasBubbles; ++i) {
        double gx = X + GasX - 3 + Random(7);
        double gy = Y + GasY - 3 + Random(7);
        new TGazBallon(Engine(), gx, gy);
      }
      GasCooldown = 0;
    }
  }

  if (Held(Left, A)) {
    Pose = 0;
    SetGamePicture(*this, "vodolaz_str");
    MirrorX = true;
    DirX = -1;
    Animating = true;
    IdleCount = 0;
  }
  HandleRelease(*this, Left, A);
  if (Held(Right, D)) {
    Pose = 1;
    SetGamePicture(*this, "vodolaz_str");
    MirrorX = false;
    DirX = +1;
    Animating = true;
    IdleCount = 0;
  }
  HandleRelease(*this, Right, D);
  if (Held(Up, W)) {
    SetGamePicture(*this, "vodolaz_up");
    DirY = +1;
    Animating = true;
    IdleCount = 0;
  }
  HandleRelease(*this, Up, W);
  if (Held(Down, S)) {
    SetGamePicture(*this, "vodolaz_down");
    DirY = -1;
    Animating = true;
    IdleCount = 0;
  }
  HandleRelease(*this, Down, S);

  if (DirY != 0) {
    // With no sideways key the diver keeps its facing: pose 5 faces left, so Up alone gives 2 + 1
    // = 3.
    int right = DirY > 0 ? 2 : 4;   // rising 2/3, diving 4/5
    if (DirX > 0)
      Pose = uint8_t(right);
    else if (DirX < 0)
      Pose = uint8_t(right + 1);
    else
      Pose = uint8_t(PoseFacesRight(Pose) ? right : right + 1);
  } else if (DirX > 0) {
    Pose = 1;
  } else if (DirX < 0) {
    Pose = 0;
  }

  // The count equals 400 on one frame only, so the lift happens once per idle spell; the dance
  // starts at 401 and lasts until IdleCount is zeroed.
  if (DirX == 0 && DirY == 0) {
    ++IdleCount;
    // The lift before the dance is set directly, outside the limits.
    if (IdleCount == kDanceAt) SetY(Y - 10);
  }
  if (IdleCount > kDanceAt) {
    SetGamePicture(*this, "vodolaz_dance");
    Animating = true;
    Pose = uint8_t(PoseFacesRight(Pose) ? 6 : 7);
  }
}

void TPlayer::UpdateHitQuad() {
  const TPoseRow& row = kPoseTable[Pose < 8 ? Pose : 1];
  for (int k = 0; k < 4; ++k) HitQuad[k] = {X + row.Corners[k].X, Y + row.Corners[k].Y};
  BreathX = row.Breath.X;
  BreathY = row.Breath.Y;
  GasX = row.Gas.X;
  GasY = row.Gas.Y;
}

// A step that would reach a limit is dropped whole, not shortened: at X = -9 a step of -1 gives
// -10, which fails the test, so X stays -9. MoveRight and MoveVert do likewise.
void TPlayer::MoveLeft(double d) {
  if (X + d > -10) SetX(float(X + d));
}

void TPlayer::MoveRight(double d) {
  if (X + d < 710) SetX(float(X + d));
}

void TPlayer::MoveVert(double d) {
  double y = Y - d;
  if (y > -10 && y < 440) SetY(float(y));
}

// A bite with the heart takes it and starts the blinking; one without it brings on the death rise
// and costs a life. With one life left, Lives stays at 1 and GameOver is set instead.
void TPlayer::Bite() {
  if (!Form1 || Form1->PlayerDying) return;
  Form1->PlaySound("bite");
  if (HasHeart) {
    Visible = false;
    Blinking = true;
    HasHeart = false;
    return;
  }
  SetGamePicture(*this, "vodolaz_dead");
  Form1->PlayerDying = true;
  if (Lives > 1)
    --Lives;
  else
    Form1->GameOver = true;
}

// ---- TBallon ----

TBallon::TBallon(TOmegaSprite* engine) : TSprite(engine) { Create(); }

void TBallon::Create() {
  SetGamePicture(*this, "ballon");
  SetName("ballon");
  SetPatternIndex(0);
  SetX(-30);
  SetY(-30);
  SetZ(610);
  SetAlpha(255);
}

// A draw of 20 or more only drifts, grows and fades the bubble, down to an Alpha of 5 where the
// fading ends. A lower draw restarts it at the mouth if the diver exhales.
void TBallon::Move(int) {
  if (Random(1000) >= 20) {
    SetX(float(X - 1 + Random(3)));
    SetY(Y - 1);
    ScaleX += 0.01f;
    ScaleY += 0.01f;
    if (Alpha > 5) SetAlpha(Alpha - 5);
    return;
  }
  TPlayer* p = Diver();
  if (!p) return;
  if (p->Exhaling) {
    double bx = p->X + p->BreathX + 5 - Random(10);
    double by = p->Y + p->BreathY + 5 - Random(10);
    SetX(float(bx));
    SetY(float(by));
    ScaleX = ScaleY = 1;
    SetAlpha(250);
  }
  // Whichever bubble gets here first once BreathCounter reaches BreathPeriod flips the breath for
  // all of them; zeroing the counter keeps the others from flipping it straight back.
  if (Form1->PlayerDying) {
    p->Exhaling = false;
  } else if (p->BreathCounter >= p->BreathPeriod) {
    p->Exhaling = !p->Exhaling;
    p->BreathCounter = 0;
  }
}

// ---- TGazBallon ----

TGazBallon::TGazBallon(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
  SetGamePicture(*this, "treeballon");
  SetName("ballon");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(75);
  SetAlpha(150);
  // The gas drifts out behind the diver.
  TPlayer* p = Diver();
  if (p && PoseFacesRight(p->Pose)) {
    SpeedX = -4;
    DecelX = 0.3;
  } else {
    SpeedX = 4;
    DecelX = -0.3;
  }
}

void TGazBallon::Move(int) {
  // From 150, 73 steps of 2 leave Alpha at 4, so the bubble goes on its 74th move.
  if (Alpha <= 5) {
    Dead();
    return;
  }
  SetX(float(X - 1 + Random(3)));
  SetX(float(X + SpeedX));
  // Speed changes until it passes zero: -4 plus 14 times 0.3 ends at 0.2, leaving a slow drift
  // back.
  if ((DecelX < 0 && SpeedX > 0) || (DecelX >= 0 && SpeedX < 0)) SpeedX += DecelX;
  SetY(Y - 1);
  ScaleX += 0.005f;
  ScaleY += 0.005f;
  SetAlpha(Alpha - 2);
}

// ---- THeart ----

THeart::THeart(TOmegaSprite* engine, double x, double y) : TSprite(engine) {
  SetGamePicture(*this, "heart");
  SetName("heart");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(510);
  SetAlpha(255);
}

void THeart::Move(int) {
  TPlayer* p = Diver();
  if (!p) return;
  // While Blinking is set and the heart is lost, Visible is left to the toggling in TPlayer::Move.
  if (p->HasHeart)
    Visible = true;
  else if (!Blinking)
    Visible = false;
}
