// The angle rule of the contact tests, on the cases where rounding and the
// 355-degree threshold decide.
#include <gtest/gtest.h>

#include "game/quad_geometry.h"

namespace {

// Wraps the four corners so that a quad can be returned and copied into the case tables, which a
// bare array cannot.
struct Quad {
  TQuadPoint p[4];
};
Quad Rect(double x, double y, double w, double h) {
  Quad q;
  RectQuad(x, y, w, h, q.p);
  return q;
}
// Passes the corners in their stored order, which is the outline's order.
bool In(double px, double py, const Quad& q) {
  return PointInQuad(px, py, q.p[0].X, q.p[0].Y, q.p[1].X, q.p[1].Y, q.p[2].X, q.p[2].Y,
                     q.p[3].X, q.p[3].Y);
}

// A point is in when its angles to the four sides add up to more than 355 degrees, so the border
// is slightly soft. At (5, -0.1) the near side fills 177.7 degrees and the other three together
// the same, giving 355.4, which counts as in. At (5, -0.2) the sum is only 350.8. On a corner two
// sides have no angle and the other two give 90.
TEST(PointInQuad, Cases) {
  const Quad square = Rect(0, 0, 10, 10);
  const Quad diamond{{{0, -10}, {10, 0}, {0, 10}, {-10, 0}}};
  const Quad point{{{4, 4}, {4, 4}, {4, 4}, {4, 4}}};
  struct Case {
    const char* what;
    double x, y;
    const Quad& q;
    bool in;
  };
  const Case cases[] = {
      {"centre", 5, 5, square, true},
      {"off centre", 1, 9, square, true},
      {"axis edge", 5, 0, square, true},
      {"axis edge, left", 0, 3, square, true},
      {"just outside, seen under 177.7 degrees", 5, -0.1, square, true},
      {"outside, seen under 175.4 degrees", 5, -0.2, square, false},
      {"far", 500, -300, square, false},
      {"beside a corner", 11, 11, square, false},
      {"corner", 0, 0, square, false},
      {"opposite corner", 10, 10, square, false},
      {"slanted edge, exact midpoint", 5, -5, diamond, true},
      {"slanted edge, rounding past -1", 3, -7, diamond, false},
      {"inside the diamond", 1, 2, diamond, true},
      {"degenerate quad, point elsewhere", 0, 0, point, false},
      {"degenerate quad, point on it", 4, 4, point, false},
  };
  for (const Case& c : cases) EXPECT_EQ(In(c.x, c.y, c.q), c.in) << c.what;
}

// Clockwise and anticlockwise outlines answer alike.
TEST(PointInQuad, WindingDoesNotMatter) {
  const Quad cw = Rect(0, 0, 10, 10);
  const Quad ccw{{cw.p[3], cw.p[2], cw.p[1], cw.p[0]}};
  // Steps of 0.5 are exact in a double, so the grid also hits the edges and corners themselves.
  for (double x = -2; x <= 12; x += 0.5)
    for (double y = -2; y <= 12; y += 0.5) ASSERT_EQ(In(x, y, cw), In(x, y, ccw)) << x << "," << y;
}

// Only corners are tested against the other quad. That is why a plus-sign crossing answers false:
// the two areas cross, but no corner of either lies in the other.
TEST(QuadsOverlap, Cases) {
  struct Case {
    const char* what;
    Quad a, b;
    bool overlap;
  };
  const Case cases[] = {
      {"corner of A inside B", Rect(0, 0, 10, 10), Rect(8, 8, 10, 10), true},
      {"A wholly inside B", Rect(4, 4, 2, 2), Rect(0, 0, 10, 10), true},
      {"B wholly inside A (second group of tests)", Rect(0, 0, 10, 10), Rect(4, 4, 2, 2), true},
      {"plus-sign crossing", Rect(-20, -2, 40, 4), Rect(-2, -20, 4, 40), false},
      {"apart", Rect(0, 0, 10, 10), Rect(30, 0, 10, 10), false},
      {"corner on the other's edge", Rect(0, 0, 10, 10), Rect(10, 5, 10, 10), true},
      // Every corner of one lies on a corner of the other or outside it.
      {"side by side, sharing a whole edge", Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), false},
      {"the same quad", Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), false},
      {"diver quad still at the origin", Rect(100, 100, 40, 40),
       Quad{{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuadsOverlap(c.a.p, c.b.p), c.overlap) << c.what;
    // The answer must not depend on which quad comes first.
    EXPECT_EQ(QuadsOverlap(c.b.p, c.a.p), c.overlap) << c.what << " (swapped)";
  }
}

}  // namespace
