// A quicker QuadsOverlap for the per-frame contact tests of tiles and bonuses.
#pragma once
#include "game/quad_geometry.h"

// Answers exactly as QuadsOverlap(a, b). A corner that lies farther from the
// other quad's bounding box than that box's width plus height is farther
// from each of its corners than any of its edges is long, so it sees each
// edge under less than 60 degrees and the angle sum stays below 240: such a
// corner's angle test is skipped as False.
bool QuadsOverlapFast(const TQuadPoint (&a)[4], const TQuadPoint (&b)[4]);
