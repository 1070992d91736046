#include "game/solid_tiles.h"
#include <cmath>
#include "app/unit_zq.h"
#include "game/game_picture.h"
#include "game/player.h"
#include "game/quad_cull.h"

bool TouchesPlayer(const TSprite& tile) {
  if (!Form1 || !Form1->Player) return false;
  TQuadPoint a[4];
  RectQuad(tile.X, tile.Y, tile.Width, tile.Height, a);
  return QuadsOverlapFast(a, Form1->Player->HitQuad);
}

// ---- TBackgroundAbstract ----

TBackgroundAbstract::TBackgroundAbstract(TOmegaSprite* engine) : TSprite(engine) {}

void TBackgroundAbstract::Init(const std::string& imageName, int z, float x, float y) {
  TImageListItem* image = SetGamePicture(*this, imageName);
  if (image) {
    SetWidth(image->Picture.Width());
    SetHeight(image->Picture.Height());
  }
  SetX(x);
  SetY(y);
  SetZ(z);
  SetPatternIndex(0);
  // Without a picture there is nothing to repeat (and nothing to divide by).
  TilesX = Width > 0 ? 800 / Width + 1 : 0;
  TilesY = Height > 0 ? 600 / Height + 1 : 0;
}

void TBackgroundAbstract::Move(int /*moveCount*/) {
  Scroll();
  Animate();
}

void TBackgroundAbstract::Draw() {
  if (!Image || Width <= 0 || Height <= 0) return;
  if (X > 0) SetX(X - Width);
  else if (X < -Width) SetX(X + Width);
  if (Y > 0) SetY(Y - Height);
  else if (Y < -Height) SetY(Y + Height);
  for (int c = 0; c <= TilesX; ++c)
    for (int r = 0; r <= TilesY; ++r)
      Image->Draw(std::nearbyint(X + float(c * Width)), std::nearbyint(Y + float(r * Height)),
                  PatternIndex);
}

TBackground::TBackground(TOmegaSprite* engine) : TBackgroundAbstract(engine) { Create(); }

void TBackground::Create() { Init("background", 0, 0, 0); }

// ---- pushes ----

namespace {

int Step(double v) { return v > 0.5 ? 1 : v < -0.5 ? -1 : 0; }

// The unit vector from the tile's centre toward the diver's, when the push
// may go ahead: not on a coinciding centre, not past the push bounds.
bool PushDirection(const TSprite& tile, const TPlayer& p, double& ux, double& uy) {
  double tx = double(tile.X) + tile.Width / 2.0;
  double ty = double(tile.Y) + tile.Height / 2.0;
  double px = 0, py = 0;
  for (const TQuadPoint& c : p.HitQuad) {
    px += c.X;
    py += c.Y;
  }
  double dx = px / 4 - tx, dy = py / 4 - ty;
  double d = std::sqrt(dx * dx + dy * dy);
  if (d == 0) return false;
  ux = dx / d;
  uy = dy / d;
  double ny = p.Y + 2 * uy, nx = p.X + 2 * ux;
  return ny > -10 && ny < 500 && nx > -10 && nx < 710;
}

bool MayPush() { return Form1 && Form1->Player && !Form1->PlayerDying; }

}  // namespace

// ---- TMGround ----

TMGround::TMGround(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine) {
  SetGamePicture(*this, "ground");
  SetName("block");
  SetPatternIndex(kind - 1);
  SetX(float(x));
  SetY(float(y));
  SetZ(100);
}

void TMGround::Move(int /*moveCount*/) { CheckPlayer(); }

void TMGround::CheckPlayer() {
  if (MayPush() && TouchesPlayer(*this)) PushPlayer();
}

void TMGround::PushPlayer() {
  TPlayer& p = *Form1->Player;
  double ux = 0, uy = 0;
  if (!PushDirection(*this, p, ux, uy)) return;
  // Sideways only while the tile's top edge lies within the diver's body,
  // so a floor under the diver does not shove it along.
  if (Y - p.HitQuad[0].Y > 1 && p.HitQuad[2].Y - Y > 1) p.SetX(float(p.X + Step(ux)));
  if (p.DirY != 0) p.SetY(float(p.Y + Step(uy)));
  else p.SetY(float(p.Y + Step(uy) * 0.5));
}

// ---- TMBlock ----

TMBlock::TMBlock(TOmegaSprite* engine, double x, double y, int kind) : TSprite(engine) {
  SetGamePicture(*this, "kirpichi");
  SetName("block");
  SetPatternIndex(kind % 10);
  SetX(float(x));
  SetY(float(y));
  SetZ(100);
}

void TMBlock::Move(int /*moveCount*/) { CheckPlayer(); }

void TMBlock::CheckPlayer() {
  if (MayPush() && TouchesPlayer(*this)) PushPlayer();
}

void TMBlock::PushPlayer() {
  TPlayer& p = *Form1->Player;
  double ux = 0, uy = 0;
  if (!PushDirection(*this, p, ux, uy)) return;
  p.SetX(float(p.X + Step(ux)));
  // A low diver well over the block is pushed off it by the true direction.
  if (p.HitQuad[3].X - X > 2 && (X + Width) - p.HitQuad[1].X > 2 && p.Y > 430) {
    if (p.DirY == 0) p.SetY(float(p.Y + 0.5 * uy));
    p.SetY(float(p.Y + 1.5 * uy));
  }
}
