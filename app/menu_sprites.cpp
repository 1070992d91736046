/*
 * Places the menu sprites and animates them. A constructor looks its picture up by name through
 * Form1 and sets the starting state; Move then advances the sprite by one step, counted in calls
 * and not in time. The cursor follows the mouse and spawns bubbles, which mark themselves dead
 * when their life is over. The lights and the highlight bar swing their alpha between two limits,
 * and the bar takes its row from Form1.
 */
#include "app/menu_sprites.h"
#include <cmath>
#include "app/unit_zq.h"
#include "engine/forms.h"
#include "engine/random.h"

TImageListItem* FindMenuImage(const std::string& name) {
  return Form1 ? Form1->OmegaImageList1.ImageList.Find(name) : nullptr;
}

namespace {
TImageListItem* FindGameImage(const std::string& name) {
  return Form1 ? Form1->GameImageList.ImageList.Find(name) : nullptr;
}

// A missing picture leaves the sprite without an image: it draws nothing.
void TakeImage(TSprite* s, TImageListItem* image) {
  if (image) s->SetImage(image);
}

// Delphi's Round: halves go to the even neighbour.
int RoundEven(double v) { return int(std::nearbyint(v)); }

// Animated pictures are taken to have eight tiles, 0 to 7.
int NextTile(int tile) { return tile == 7 ? 0 : tile + 1; }
}  // namespace

TMenuScreen::TMenuScreen(TOmegaSprite* owner, double x, double y, int z,
                         const std::string& imageName, const std::string& spriteName, int alpha,
                         bool visible)
    : TMenuScreen(owner, x, y, z, FindMenuImage(imageName), spriteName, alpha, visible) {}

TMenuScreen::TMenuScreen(TOmegaSprite* owner, double x, double y, int z, TImageListItem* image,
                         const std::string& spriteName, int alpha, bool visible)
    : TSprite(owner) {
  SetX(float(x));
  SetY(float(y));
  SetZ(z);
  TakeImage(this, image);
  SetAlpha(alpha);
  Visible = visible;
  SetName(spriteName);
}

TGameMenuScreen::TGameMenuScreen(TOmegaSprite* owner, double x, double y, int z,
                                 const std::string& imageName, const std::string& spriteName,
                                 int alpha, bool visible)
    : TMenuScreen(owner, x, y, z, FindGameImage(imageName), spriteName, alpha, visible) {}

// A virtual call in a constructor runs this class's own version, so an override of Create in a
// derived class would not be reached from here.
TCursor::TCursor(TOmegaSprite* owner) : TSprite(owner) { Create(); }

void TCursor::Create() {
  TakeImage(this, FindMenuImage("mousecursor"));
  SetName("cursor");
  SetPatternIndex(0);
  // Collisions on, though no sprite reacts to touching the cursor.
  CollisionEnabled = true;
  PixelCheck = true;
  TPoint mouse = TMouse::CursorPosition();
  SetX(float(mouse.X));
  SetY(float(mouse.Y));
  SetZ(9000);
  AnimCounter = 1;
  BubbleCounter = 0;
}

void TCursor::Move(int moveCount) {
  TSprite::Move(moveCount);
  TPoint mouse = TMouse::CursorPosition();
  if (Form1 && Form1->OmegaScreen1.FullScreen) {
    SetX(float(mouse.X));
    SetY(float(mouse.Y - 12));
  } else {
    // With the window at 100, 50, a mouse at 500, 400 and a picture 32 high, the sprite goes to X
    // 400 and Y 400 - 50 - 16 - 10 = 324.
    int left = Form1 ? Form1->Left : 0;
    int top = Form1 ? Form1->Top : 0;
    // The window's outer edge, not its drawing area: the picture has its offset built in.
    SetX(float(mouse.X - left));
    SetY(float(mouse.Y - top - Height / 2.0 - 10));
  }
  // The first change comes on the tenth move. The reset to 1 is followed by the increment below,
  // so later changes come every nine moves.
  if (AnimCounter % 10 == 0) {
    SetPatternIndex(NextTile(PatternIndex));
    AnimCounter = 1;
  }
  // The counter starts at 0, so a visible cursor drops a bubble on its first move and then one
  // every four moves. It keeps counting while the cursor is hidden.
  if (Visible && BubbleCounter % 5 == 0) {
    int r1 = Random(10);
    int r2 = Random(10);
    new TCursorBallon(Engine(), RoundEven(r1 + Width + double(X) - 20),
                      RoundEven(r2 + Height + double(Y) - 20), 100);
    BubbleCounter = 1;
  }
  ++AnimCounter;
  ++BubbleCounter;
}

TCursorBallon::TCursorBallon(TOmegaSprite* owner, int x, int y, int life) : TSprite(owner) {
  TakeImage(this, FindMenuImage("ballon"));
  SetName("cursorballon");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(8000);
  SetAlpha(255);
  Life = life;
  Age = 1;
}

// With life 100 a bubble lasts 99 moves. Its alpha falls from 255 to 3 in the first 63; for the
// other 36 it only sinks, without drifting or growing.
void TCursorBallon::Move(int /*moveCount*/) {
  SetY(Y + 3.0f / 7.0f);
  ++Age;
  if (Alpha > 5) {
    int r = Random(6);
    SetX(X + (r - 1) / 3.0f);
    ScaleX += 0.01f;
    ScaleY += 0.01f;
    SetAlpha(Alpha - 4);
  }
  if (Age >= Life) Dead();
}

TMenuLight::TMenuLight(TOmegaSprite* owner, double x, double y, int kind) : TSprite(owner) {
  TakeImage(this, FindMenuImage(kind == 0 ? "light1" : "light2"));
  SetName("menulight");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(15);
  // Random alpha and direction let the lights pulse out of step with each other.
  SetAlpha(Random(255));
  Dir = Random(10) < 5 ? -1 : 1;
  Active = true;
}

void TMenuLight::Move(int /*moveCount*/) {
  if (!Active) return;
  if (Dir > 0) {
    if (Alpha >= 255)
      Dir = -1;  // rests one frame at the top
    else
      SetAlpha(Alpha + Dir);
  } else {
    if (Alpha > 0)
      SetAlpha(Alpha + Dir);
    else
      Dir = 1;
  }
}

TChooseLine::TChooseLine(TOmegaSprite* owner, double x, double y) : TSprite(owner) {
  TakeImage(this, FindMenuImage("chooseline"));
  SetName("chooseline");
  SetPatternIndex(0);
  SetX(float(x));
  SetY(float(y));
  SetZ(610);
  SetAlpha(100 + Random(100));
  Step = 5;
}

void TChooseLine::Move(int /*moveCount*/) {
  // Rows are 18 apart from 200 down: ProfileCursor 3 gives 254.
  SetY(float((Form1 ? Form1->ProfileCursor : 0) * 18 + 200));
  // The limit is tested before the step, so alpha can pass it by up to 4: 249 goes to 254 before
  // the turn, and 101 to 96. It stays within 0 to 255.
  if (Step > 0) {
    if (Alpha >= 250)
      Step = -5;
    else
      SetAlpha(Alpha + Step);
  } else {
    if (Alpha > 100)
      SetAlpha(Alpha + Step);
    else
      Step = 5;
  }
}

THelpButton::THelpButton(TOmegaSprite* owner, double x, double y, int kind) : TSprite(owner) {
  static const char* const kImages[4] = {"bm_arrows", "bm_words", "bm_esc", "bm_enter"};
  // The mask keeps the index within the four names, so kind 5 gives picture 1. The picture is
  // taken before the centring below, which uses Width and Height.
  TakeImage(this, FindMenuImage(kImages[kind & 3]));
  Visible = false;
  SetName("help_button");
  SetPatternIndex(Random(8));
  AnimCounter = 1;
  SetX(float(x - Width / 2.0));
  SetY(float(y - Height / 2.0));
  SetZ(55);
}

void THelpButton::Move(int /*moveCount*/) {
  if (AnimCounter % 10 == 0) {
    SetPatternIndex(NextTile(PatternIndex));
    // Reset to 0, not to 1 as in the cursor, so the tile changes every ten moves exactly.
    AnimCounter = 0;
  }
  ++AnimCounter;
}
