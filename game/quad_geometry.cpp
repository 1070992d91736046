/*
 * Finds contact between two quads by testing each corner of one for lying in the other. A test
 * turns the quad's corners into unit vectors seen from the point, adds the angles between
 * neighbours and compares the sum with a threshold. The array form only unpacks its points for the
 * sixteen-number form, and RectQuad builds such arrays from upright rectangles.
 */
#include "game/quad_geometry.h"

#include <cmath>

namespace {
constexpr double kDegrees = 57.29577951308232;
// A point inside a convex quad sums to 360. The slack of 5 also admits points just outside an
// edge: there the sum is twice the angle the edge fills, so 177.5 degrees is enough.
constexpr double kInsideSum = 355.0;
}  // namespace

bool PointInQuad(double px, double py, double x1, double y1, double x2, double y2, double x3,
                 double y3, double x4, double y4) {
  const double cx[4] = {x1 - px, x2 - px, x3 - px, x4 - px};
  const double cy[4] = {y1 - py, y2 - py, y3 - py, y4 - py};
  double ux[4], uy[4];
  for (int k = 0; k < 4; ++k) {
    double len = std::sqrt(cx[k] * cx[k] + cy[k] * cy[k]);
    // The point on a corner: the angle is undefined, and so is the answer.
    if (!(len > 0)) return false;
    ux[k] = cx[k] / len;
    uy[k] = cy[k] / len;
  }
  double sum = 0;
  for (int k = 0; k < 4; ++k) {
    // The wrap from corner 3 to corner 0 closes the outline; without it the fourth angle would be
    // missing.
    int n = (k + 1) % 4;
    double dot = ux[k] * ux[n] + uy[k] * uy[n];
    // Rounding can push the dot product just past -1 or 1 (a point on a
    // slanted edge); the arc cosine is then undefined and the answer False.
    if (!(dot >= -1.0 && dot <= 1.0)) return false;
    sum += std::acos(dot) * kDegrees;
  }
  return sum >= kInsideSum;
}

bool QuadsOverlap(double a1x, double a1y, double a2x, double a2y, double a3x, double a3y,
                  double a4x, double a4y, double b1x, double b1y, double b2x, double b2y,
                  double b3x, double b3y, double b4x, double b4y) {
  // The first hit ends the chain. Quads that cross like a plus sign, with no corner inside the
  // other, answer false.
  return PointInQuad(a1x, a1y, b1x, b1y, b2x, b2y, b3x, b3y, b4x, b4y) ||
         PointInQuad(a2x, a2y, b1x, b1y, b2x, b2y, b3x, b3y, b4x, b4y) ||
         PointInQuad(a3x, a3y, b1x, b1y, b2x, b2y, b3x, b3y, b4x, b4y) ||
         PointInQuad(a4x, a4y, b1x, b1y, b2x, b2y, b3x, b3y, b4x, b4y) ||
         PointInQuad(b1x, b1y, a1x, a1y, a2x, a2y, a3x, a3y, a4x, a4y) ||
         PointInQuad(b2x, b2y, a1x, a1y, a2x, a2y, a3x, a3y, a4x, a4y) ||
         PointInQuad(b3x, b3y, a1x, a1y, a2x, a2y, a3x, a3y, a4x, a4y) ||
         PointInQuad(b4x, b4y, a1x, a1y, a2x, a2y, a3x, a3y, a4x, a4y);
}

bool QuadsOverlap(const TQuadPoint (&a)[4], const TQuadPoint (&b)[4]) {
  return QuadsOverlap(a[0].X, a[0].Y, a[1].X, a[1].Y, a[2].X, a[2].Y, a[3].X, a[3].Y, b[0].X,
                      b[0].Y, b[1].X, b[1].Y, b[2].X, b[2].Y, b[3].X, b[3].Y);
}

void RectQuad(double x, double y, double w, double h, TQuadPoint (&out)[4]) {
  out[0] = {x, y};
  out[1] = {x, y + h};
  out[2] = {x + w, y + h};
  out[3] = {x + w, y};
}
