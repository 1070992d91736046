// The quick contact test answers exactly as QuadsOverlap: random quads of
// every shape, edges, corners, near-misses and the rims of the skipped zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "game/quad_cull.h"
#include "game/quad_geometry.h"

namespace {

using TQuad = TQuadPoint[4];

void ExpectSame(const TQuad& a, const TQuad& b) {
  bool want = QuadsOverlap(a, b);
  ASSERT_EQ(QuadsOverlapFast(a, b), want)
      << "A (" << a[0].X << "," << a[0].Y << ") (" << a[1].X << "," << a[1].Y << ") ("
      << a[2].X << "," << a[2].Y << ") (" << a[3].X << "," << a[3].Y << ")  B (" << b[0].X << ","
      << b[0].Y << ") (" << b[1].X << "," << b[1].Y << ") (" << b[2].X << "," << b[2].Y << ") ("
      << b[3].X << "," << b[3].Y << ")";
}

TEST(QuadsOverlapFast, KnownCasesIncludingABowTieSeenFromOutsideItsBox) {
  TQuad tile, diver;
  RectQuad(100, 100, 40, 40, tile);
  // A bow-tie whose angle sum passes 355 from just left of its bounding box:
  // a plain box reject would get this wrong.
  TQuad bow = {{0, 0}, {10, 10}, {0, 10}, {10, 0}};
  TQuad dot = {{-0.01, 5}, {-0.01, 5}, {-0.01, 5}, {-0.01, 5}};
  ASSERT_TRUE(QuadsOverlap(dot, bow));
  EXPECT_TRUE(QuadsOverlapFast(dot, bow));
  // A 30 x 20 diver beside the 40 x 40 tile, its left corners at mid-height.
  struct TCase {
    double x, y;
    bool touch;
  } cases[] = {
      {100, 100, true},     // corner on the tile's corner, the others inside
      {120, 120, true},     // overlapping
      {140, 110, true},     // left edge on the tile's right edge
      {140.01, 110, true},  // a hair apart still counts (seen under > 177.5 degrees)
      {142, 110, false},    // clearly apart
      {300, 300, false},    // far away
  };
  for (const TCase& c : cases) {
    RectQuad(c.x, c.y, 30, 20, diver);
    EXPECT_EQ(QuadsOverlap(tile, diver), c.touch) << c.x << "," << c.y;
    ExpectSame(tile, diver);
  }
}

TEST(QuadsOverlapFast, RandomQuadsOfEveryShape) {
  std::mt19937 rng(7);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  TQuad a, b;
  for (int trial = 0; trial < 200000; ++trial) {
    switch (trial % 6) {
      case 0:  // small integer grid: coinciding corners, shared edges, degenerate quads
        for (auto* q : {&a, &b})
          for (auto& p : *q) p = {double(pick(7)), double(pick(7))};
        break;
      case 1:  // any quads, self-crossing ones included, near and far
        for (auto* q : {&a, &b})
          for (auto& p : *q) p = {uni(-50, 50), uni(-50, 50)};
        break;
      case 2: {  // a tile and a small quad whose corner sits close to an edge or a corner
        double w = 1 + pick(60), h = 1 + pick(60);
        RectQuad(0, 0, w, h, a);
        const double eps[] = {0, 1e-12, 1e-9, 1e-6, 1e-3, 0.05, 0.5, 2};
        double e = eps[pick(8)] * (pick(2) ? 1 : -1);
        double px = pick(2) ? uni(0, w) : (pick(2) ? 0 : w) + e;
        double py = pick(2) ? (pick(2) ? 0 : h) + e : uni(0, h);
        if (pick(4) == 0) px = (pick(2) ? 0 : w) + e, py = (pick(2) ? 0 : h) + e;
        double s = uni(0.5, 80), t = uni(0, 6.283);
        b[0] = {px, py};
        b[1] = {px + s * std::cos(t), py + s * std::sin(t)};
        b[2] = {px + s * std::cos(t + 1.2), py + s * std::sin(t + 1.9)};
        b[3] = {px + s * std::cos(t + 3), py + s * std::sin(t + 2.5)};
        if (pick(2)) std::swap(a, b);
        break;
      }
      case 3: {  // a corner on the rim of the skipped zone of a thin or flat quad
        double w = pick(3) ? uni(0, 30) : 0, h = pick(3) ? uni(0, 30) : 0;
        TQuad q = {{0, 0}, {uni(0, w), h}, {w, uni(0, h)}, {uni(0, w), uni(0, h)}};
        for (int k = 0; k < 4; ++k) a[k] = q[k];
        double m = w + h, e = uni(-1e-9, 1e-9) * (1 + m);
        double side = pick(4);
        TQuadPoint p = side == 0 ? TQuadPoint{-m + e, uni(-m, h + m)}
                     : side == 1 ? TQuadPoint{w + m + e, uni(-m, h + m)}
                     : side == 2 ? TQuadPoint{uni(-m, w + m), -m + e}
                                 : TQuadPoint{uni(-m, w + m), h + m + e};
        for (auto& c : b) c = p;
        b[pick(4)] = {uni(-200, 200), uni(-200, 200)};
        break;
      }
      case 4: {  // a corner beside a quad, where its corners fill a wide or a narrow fan
        double w = uni(0.1, 40), h = uni(0.1, 40);
        for (auto& c : a) c = {uni(0, w), uni(0, h)};
        a[pick(4)].X = 0;   // the box's left edge is a corner's
        double d = h * uni(0.01, 1.5);
        TQuadPoint p = {-d, uni(-h, 2 * h)};
        if (pick(2)) std::swap(p.X, p.Y), std::for_each(a, a + 4, [](TQuadPoint& c) { std::swap(c.X, c.Y); });
        for (auto& c : b) c = p;
        b[pick(4)] = {uni(-200, 200), uni(-200, 200)};
        if (pick(2)) std::swap(a, b);
        break;
      }
      case 5: {  // a bow-tie along two rays from the corner: the sum is four times their angle
        double theta = uni(80, 90) * 3.141592653589793 / 180, phi = -theta / 2 + uni(-0.05, 0.05);
        TQuadPoint p = {uni(-20, 20), uni(-20, 20)};
        for (int k = 0; k < 4; ++k) {
          double dir = k % 2 ? phi + theta : phi, r = uni(1, 60);
          a[k] = {p.X + r * std::cos(dir), p.Y + r * std::sin(dir)};
        }
        for (auto& c : b) c = p;
        b[pick(4)] = {uni(-200, 200), uni(-200, 200)};
        break;
      }
    }
    ExpectSame(a, b);
  }
}

TEST(QuadsOverlapFast, NonFiniteCornersAnswerAsTheFullTest) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  TQuad tile;
  RectQuad(0, 0, 40, 40, tile);
  for (double v : {nan, inf, -inf})
    for (int k = 0; k < 4; ++k)
      for (int axis = 0; axis < 2; ++axis) {
        TQuad q = {{10, 10}, {10, 30}, {30, 30}, {30, 10}};
        (axis ? q[k].Y : q[k].X) = v;
        ExpectSame(tile, q);
        ExpectSame(q, tile);
      }
}

}  // namespace
