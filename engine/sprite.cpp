#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

// ---- TSprite ----

TSprite::TSprite(TOmegaSprite* engine) : engine_(engine) {
  if (engine_) engine_->Insert(this);
}

TSprite::~TSprite() {
  if (engine_ && listed_) engine_->Detach(this);
}

TRect TSprite::GetPatternRect() {
  if (Image) return Image->PatternRect(PatternIndex);
  return TRect{0, 0, Width, Height};
}

void TSprite::SetZ(int v) {
  if (v == z_) return;
  if (engine_ && listed_) {
    // Only the place in the list changes: a dead sprite stays on the dead
    // list, so the next sweep still frees it.
    engine_->Reorder(this, v);
  } else {
    z_ = v;
  }
}

void TSprite::SetImage(TImageListItem* img) {
  Image = img;
  if (!img) return;
  SetWidth(img->TileWidth > 0 ? img->TileWidth : img->Picture.Width());
  SetHeight(img->TileHeight > 0 ? img->TileHeight : img->Picture.Height());
}

void TSprite::Assign(const TSprite& o) {
  Name = o.Name;
  X = o.X;
  Y = o.Y;
  PatternIndex = o.PatternIndex;
  Visible = o.Visible;
  MirrorX = o.MirrorX;
  MirrorY = o.MirrorY;
  OriginX = o.OriginX;
  OriginY = o.OriginY;
  Red = o.Red;
  Green = o.Green;
  Blue = o.Blue;
  Alpha = o.Alpha;
  Angle = o.Angle;
  ScaleX = o.ScaleX;
  ScaleY = o.ScaleY;
  Width = o.Width;
  Height = o.Height;
  Image = o.Image;
  CollisionEnabled = o.CollisionEnabled;
  PixelCheck = o.PixelCheck;
  if (o.z_ != z_) SetZ(o.z_);
}

namespace {

// Whether the sprite's picture covers the screen point (px, py).
bool CoversPoint(const TSprite& s, int left, int top, int px, int py) {
  if (!s.Image) return true;
  int lx = px - left, ly = py - top;
  if (s.MirrorX) lx = s.Width - 1 - lx;
  if (s.MirrorY) ly = s.Height - 1 - ly;
  return s.Image->PixelOpaque(s.PatternIndex, lx, ly);
}

}  // namespace

void TSprite::DoCollision(TSprite* other) {
  if (!other || other == this || dead_ || other->dead_) return;
  int al = int(std::floor(X)), at = int(std::floor(Y));
  int bl = int(std::floor(other->X)), bt = int(std::floor(other->Y));
  int l = std::max(al, bl), t = std::max(at, bt);
  int r = std::min(al + Width, bl + other->Width), b = std::min(at + Height, bt + other->Height);
  if (l >= r || t >= b) return;
  if (PixelCheck && other->PixelCheck) {
    bool hit = false;
    for (int y = t; y < b && !hit; ++y)
      for (int x = l; x < r && !hit; ++x)
        hit = CoversPoint(*this, al, at, x, y) && CoversPoint(*other, bl, bt, x, y);
    if (!hit) return;
  }
  OnCollision(other);
  other->OnCollision(this);
}

void TSprite::Dead() {
  if (dead_) return;
  dead_ = true;
  if (engine_ && listed_) engine_->MarkDead(this);
}

void TSprite::Draw() {
  if (!Visible || !Image) return;
  Image->DrawEx(X, Y, PatternIndex, ScaleX, ScaleY, Angle, RGBA(Red, Green, Blue, Alpha),
                TBlendMode::Normal, OriginX, OriginY, MirrorX, MirrorY);
}

// ---- TOmegaSprite ----

TOmegaSprite::TOmegaSprite() = default;
TOmegaSprite::~TOmegaSprite() { Clear(); }

TSprite* TOmegaSprite::Items(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return list_[size_t(i)];
}

void TOmegaSprite::Insert(TSprite* s) {
  auto at = std::lower_bound(list_.begin(), list_.end(), s->z_,
                             [](const TSprite* a, int z) { return a->z_ < z; });
  list_.insert(at, s);
  s->listed_ = true;
}

void TOmegaSprite::Reorder(TSprite* s, int z) {
  auto it = std::find(list_.begin(), list_.end(), s);
  if (it != list_.end()) list_.erase(it);
  s->z_ = z;
  auto at = std::lower_bound(list_.begin(), list_.end(), z,
                             [](const TSprite* a, int zz) { return a->z_ < zz; });
  list_.insert(at, s);
}

void TOmegaSprite::Detach(TSprite* s) {
  auto it = std::find(list_.begin(), list_.end(), s);
  if (it != list_.end()) list_.erase(it);
  dead_.erase(std::remove(dead_.begin(), dead_.end(), s), dead_.end());
  s->listed_ = false;
  Forget(s);
}

void TOmegaSprite::MarkDead(TSprite* s) { dead_.push_back(s); }

void TOmegaSprite::Forget(TSprite* s) {
  for (auto* snap : passes_) std::replace(snap->begin(), snap->end(), s, static_cast<TSprite*>(nullptr));
}

// A pass visits the list as it was when the pass began. Sprites made during
// the pass wait for the next one; sprites killed during it are still visited
// (they are freed only by the sweep); a sprite freed during the pass (a sweep
// or Clear run from inside it) is left out, and none is visited twice.
template <class F>
void TOmegaSprite::Pass(F&& visit) {
  std::vector<TSprite*> snap = list_;
  passes_.push_back(&snap);
  struct Pop {
    std::vector<std::vector<TSprite*>*>& p;
    ~Pop() { p.pop_back(); }
  } pop{passes_};
  for (size_t i = 0; i < snap.size(); ++i)
    if (snap[i]) visit(snap, i);
}

void TOmegaSprite::Move(int moveCount) {
  Pass([&](std::vector<TSprite*>& snap, size_t i) { snap[i]->Move(moveCount); });
}

void TOmegaSprite::Draw() {
  Pass([](std::vector<TSprite*>& snap, size_t i) {
    if (snap[i]->Visible) snap[i]->Draw();
  });
}

void TOmegaSprite::Collision() {
  Pass([](std::vector<TSprite*>& snap, size_t i) {
    for (size_t j = i + 1; j < snap.size() && snap[i]; ++j) {
      TSprite* a = snap[i];
      TSprite* b = snap[j];
      if (!b || !a->CollisionEnabled || !b->CollisionEnabled) continue;
      a->DoCollision(b);
    }
  });
}

void TOmegaSprite::Dead() {
  if (dead_.empty()) return;
  std::vector<TSprite*> doomed;
  doomed.swap(dead_);
  list_.erase(std::remove_if(list_.begin(), list_.end(), [](TSprite* s) { return s->dead_; }),
              list_.end());
  for (TSprite* s : doomed) {
    s->listed_ = false;
    Forget(s);
  }
  for (TSprite* s : doomed) delete s;
}

void TOmegaSprite::Clear() {
  // Destructors may make or kill sprites; go on until nothing is left.
  while (!list_.empty()) {
    std::vector<TSprite*> all;
    all.swap(list_);
    dead_.clear();
    for (TSprite* s : all) {
      s->listed_ = false;
      Forget(s);
    }
    for (TSprite* s : all) delete s;
  }
  dead_.clear();
}
