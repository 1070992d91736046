// Fish: swim a closed path of waypoints and bite the diver on contact.
#pragma once
#include "engine/sprite.h"
#include "game/quad_geometry.h"

// Hit-quad corners of fish kind 1..7, offsets from the top-left corner of
// the unmirrored sprite (which faces left). Null for any other kind.
const TQuadPoint* FishQuadOffsets(int kind);

class TFish : public TSprite {
 public:
  // A fish for FishRecs[recordIndex]; the record is read afresh at every use.
  TFish(TOmegaSprite* engine, int recordIndex);
  void Move(int moveCount) override;

  void UpdateHitQuad();
  void FollowPath();
  void CheckBite();

  TQuadPoint HitQuad[4] = {};
  TQuadPoint QuadOffsets[4] = {};
  int RecordIndex = 0;
  int PathIndex = 0;
  int AnimCounter = 0;
};
