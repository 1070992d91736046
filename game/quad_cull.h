// A quicker QuadsOverlap for the per-frame contact tests of tiles and bonuses.
#pragma once
#include "game/quad_geometry.h"

// Answers exactly as QuadsOverlap(a, b), skipping the angle sum of a corner
// that provably stays below 355 degrees:
// - a corner farther from the other quad's bounding box than the box's width
//   plus height is farther from every corner than any edge is long, so each
//   of the four angles is under 60 degrees (two boxes that far apart skip
//   all eight corners at once);
// - a corner outside the box sees all four corners within a fan narrower
//   than 80 degrees (told by slopes, without arc cosines): each angle is at
//   most the fan's width, so the sum stays under 320.
bool QuadsOverlapFast(const TQuadPoint (&a)[4], const TQuadPoint (&b)[4]);
