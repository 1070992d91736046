#include "game/quad_cull.h"
#include <algorithm>

namespace {

constexpr double kTan80 = 5.671281819617709;   // tan(80 degrees)

struct TBox {
  double left, top, right, bottom;   // the quad's bounding box
  double reach;                      // its width plus height
};

TBox BoxOf(const TQuadPoint (&q)[4]) {
  double x0 = q[0].X, x1 = q[0].X, y0 = q[0].Y, y1 = q[0].Y;
  for (int k = 1; k < 4; ++k) {
    x0 = std::min(x0, q[k].X);
    x1 = std::max(x1, q[k].X);
    y0 = std::min(y0, q[k].Y);
    y1 = std::max(y1, q[k].Y);
  }
  return {x0, y0, x1, y1, (x1 - x0) + (y1 - y0)};
}

// Corners at depths d[k] > 0 ahead of the point and offsets e[k] across:
// whether their directions fit in a fan under 80 degrees. Any NaN or
// infinity fails a comparison and so answers false.
bool NarrowFan(const double (&d)[4], const double (&e)[4]) {
  double lo = e[0] / d[0], hi = lo;
  for (int k = 1; k < 4; ++k) {
    double s = e[k] / d[k];
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  // The fan's width w: tan w = (hi - lo) / (1 + hi lo), below 90 when 1 + hi lo > 0.
  double c = 1 + hi * lo;
  return c > 0 && hi - lo < kTan80 * c;
}

// True only when the corner p certainly is not in q by the angle rule.
bool SurelyOutside(const TQuadPoint& p, const TQuadPoint (&q)[4], const TBox& b) {
  if (p.X < b.left - b.reach || p.X > b.right + b.reach || p.Y < b.top - b.reach ||
      p.Y > b.bottom + b.reach)
    return true;
  double d[4], e[4];
  auto fan = [&](auto depth, auto across) {
    for (int k = 0; k < 4; ++k) {
      d[k] = depth(q[k]);
      e[k] = across(q[k]);
    }
    return NarrowFan(d, e);
  };
  auto across_x = [&](const TQuadPoint& c) { return c.X - p.X; };
  auto across_y = [&](const TQuadPoint& c) { return c.Y - p.Y; };
  if (p.X < b.left && fan([&](const TQuadPoint& c) { return c.X - p.X; }, across_y)) return true;
  if (p.X > b.right && fan([&](const TQuadPoint& c) { return p.X - c.X; }, across_y)) return true;
  if (p.Y < b.top && fan([&](const TQuadPoint& c) { return c.Y - p.Y; }, across_x)) return true;
  if (p.Y > b.bottom && fan([&](const TQuadPoint& c) { return p.Y - c.Y; }, across_x)) return true;
  return false;
}

bool In(const TQuadPoint& p, const TQuadPoint (&q)[4], const TBox& b) {
  return !SurelyOutside(p, q, b) &&
         PointInQuad(p.X, p.Y, q[0].X, q[0].Y, q[1].X, q[1].Y, q[2].X, q[2].Y, q[3].X, q[3].Y);
}

}  // namespace

bool QuadsOverlapFast(const TQuadPoint (&a)[4], const TQuadPoint (&b)[4]) {
  const TBox ba = BoxOf(a), bb = BoxOf(b);
  // Boxes this far apart: every corner of either is beyond the other's reach.
  const double gap = std::max(ba.reach, bb.reach);
  if (ba.right < bb.left - gap || bb.right < ba.left - gap || ba.bottom < bb.top - gap ||
      bb.bottom < ba.top - gap)
    return false;
  return In(a[0], b, bb) || In(a[1], b, bb) || In(a[2], b, bb) || In(a[3], b, bb) ||
         In(b[0], a, ba) || In(b[1], a, ba) || In(b[2], a, ba) || In(b[3], a, ba);
}
