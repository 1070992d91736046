/*
 * Moves a fish along a closed loop of waypoints and bites the diver when their hit quads overlap.
 * The sprite keeps an index into the shared FishRecs table and looks its path and speed up there
 * each frame. A frame steps first, then rebuilds the quad, then tests contact, so a bite is judged
 * at the position the fish has just taken.
 */
#include "game/fish.h"

#include <cmath>
#include <string>

#include "app/unit_zq.h"
#include "game/game_picture.h"
#include "game/level_file.h"
#include "game/player.h"

namespace {
const TQuadPoint kFishQuads[7][4] = {
    {{0, 2}, {0, 28}, {44, 28}, {44, 2}},
    {{0, 2}, {0, 28}, {44, 28}, {44, 2}},
    {{1, 12}, {21, 43}, {50, 29}, {29, 2}},
    {{0, 7}, {4, 24}, {44, 43}, {51, 7}},
    {{0, 2}, {0, 28}, {44, 28}, {44, 2}},
    {{12, 1}, {2, 41}, {48, 43}, {40, 1}},
    {{3, 15}, {44, 57}, {175, 57}, {189, 21}},
};
constexpr double kWaypointReached = 5.0;

const TFishRec& Record(int index) {
  // A bad index yields a record with PointCount 0, so Move leaves that fish where it stands.
  static const TFishRec none{};
  return index >= 0 && index < kMaxFish ? FishRecs[size_t(index)] : none;
}
}  // namespace

const TQuadPoint* FishQuadOffsets(int kind) {
  return kind >= 1 && kind <= kFishKinds ? kFishQuads[kind - 1] : nullptr;
}

TFish::TFish(TOmegaSprite* engine, int recordIndex) : TSprite(engine), RecordIndex(recordIndex) {
  SetName("fish");
  SetPatternIndex(0);
  SetZ(490);
  PathIndex = 0;
  const TFishRec& rec = Record(RecordIndex);
  SetGamePicture(*this, "fish" + std::to_string(rec.Kind));
  // The record's start point is the centre.
  SetX(float(rec.StartX - (Width / 2)));
  SetY(float(rec.StartY - (Height / 2)));
  // A kind without a row (the loader refuses those) keeps a quad of one point.
  if (const TQuadPoint* row = FishQuadOffsets(rec.Kind))
    for (int k = 0; k < 4; ++k) QuadOffsets[k] = row[k];
  for (int k = 0; k < 4; ++k) HitQuad[k] = {X + QuadOffsets[k].X, Y + QuadOffsets[k].Y};
}

void TFish::Move(int) {
  if (Record(RecordIndex).PointCount > 0) FollowPath();
  if (AnimCounter % 10 == 0) SetPatternIndex(PatternIndex >= 8 ? 0 : PatternIndex + 1);
  ++AnimCounter;
  UpdateHitQuad();
  CheckBite();
}

void TFish::FollowPath() {
  const TFishRec& rec = Record(RecordIndex);
  if (PathIndex < 0 || PathIndex >= kMaxWaypoints) PathIndex = 0;
  double tx = rec.Points[PathIndex][0], ty = rec.Points[PathIndex][1];
  double cx = X + Width / 2.0, cy = Y + Height / 2.0;
  double d = std::sqrt((tx - cx) * (tx - cx) + (ty - cy) * (ty - cy));
  // Beyond 5 pixels d cannot be zero, so the division holds. Centre (100, 100), waypoint (130,
  // 140) and Speed 2 give d = 50 and a step of (1.2, 1.6).
  if (d > kWaypointReached) {
    double ux = (tx - cx) / d, uy = (ty - cy) / d;
    MirrorX = ux > 0;
    SetX(float(X + rec.Speed * ux));
    SetY(float(Y + rec.Speed * uy));
  } else {
    // Reached: no step this frame; the path loops back to the first point.
    PathIndex = PathIndex + 1 >= rec.PointCount ? 0 : PathIndex + 1;
  }
}

void TFish::UpdateHitQuad() {
  for (int k = 0; k < 4; ++k) {
    // The mirror flips offsets within the width: at Width 50, an offset of 44 becomes 6.
    double ox = MirrorX ? Width - QuadOffsets[k].X : QuadOffsets[k].X;
    HitQuad[k] = {X + ox, Y + QuadOffsets[k].Y};
  }
}

void TFish::CheckBite() {
  TPlayer* p = Form1 ? Form1->Player : nullptr;
  // A dying diver needs no test here, since Bite returns at once for one.
  if (!p || !QuadsOverlap(HitQuad, p->HitQuad)) return;
  if (Form1->LevelFinished || Blinking || !Form1->FishBiteEnabled) return;
  p->Bite();
}
