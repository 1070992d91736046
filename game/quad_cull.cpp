#include "game/quad_cull.h"
#include <algorithm>

namespace {

struct TReach {
  double left, top, right, bottom;   // the bounding box grown by its width plus height
};

TReach ReachOf(const TQuadPoint (&q)[4]) {
  double x0 = q[0].X, x1 = q[0].X, y0 = q[0].Y, y1 = q[0].Y;
  for (int k = 1; k < 4; ++k) {
    x0 = std::min(x0, q[k].X);
    x1 = std::max(x1, q[k].X);
    y0 = std::min(y0, q[k].Y);
    y1 = std::max(y1, q[k].Y);
  }
  double m = (x1 - x0) + (y1 - y0);
  return {x0 - m, y0 - m, x1 + m, y1 + m};
}

// Written so that a NaN anywhere is never "far": the full test decides then.
bool Far(const TQuadPoint& p, const TReach& r) {
  return p.X < r.left || p.X > r.right || p.Y < r.top || p.Y > r.bottom;
}

bool In(const TQuadPoint& p, const TQuadPoint (&q)[4], const TReach& r) {
  return !Far(p, r) &&
         PointInQuad(p.X, p.Y, q[0].X, q[0].Y, q[1].X, q[1].Y, q[2].X, q[2].Y, q[3].X, q[3].Y);
}

}  // namespace

bool QuadsOverlapFast(const TQuadPoint (&a)[4], const TQuadPoint (&b)[4]) {
  const TReach ra = ReachOf(a), rb = ReachOf(b);
  return In(a[0], b, rb) || In(a[1], b, rb) || In(a[2], b, rb) || In(a[3], b, rb) ||
         In(b[0], a, ra) || In(b[1], a, ra) || In(b[2], a, ra) || In(b[3], a, ra);
}
