// Contact geometry: hit quads and the two tests every contact of play uses.
#pragma once

// Four corners in outline order (P1..P4), absolute screen pixels.
struct TQuadPoint {
  double X = 0, Y = 0;
};
using THitQuad = TQuadPoint[4];

// True when (px, py) lies in the quad: the angles under which neighbouring
// corners are seen from the point sum to 355 degrees or more. A point on a
// corner, or an arc cosine outside its domain, answers False.
bool PointInQuad(double px, double py, double x1, double y1, double x2, double y2, double x3,
                 double y3, double x4, double y4);

// True when a corner of A lies in B or a corner of B lies in A, tested in the
// order A1..A4 in B, then B1..B4 in A.
bool QuadsOverlap(double a1x, double a1y, double a2x, double a2y, double a3x, double a3y,
                  double a4x, double a4y, double b1x, double b1y, double b2x, double b2y,
                  double b3x, double b3y, double b4x, double b4y);
// The same for two quads held as points.
bool QuadsOverlap(const TQuadPoint (&a)[4], const TQuadPoint (&b)[4]);
// A sprite's rectangle as a quad, corners (X, Y), (X, Y + H), (X + W, Y + H),
// (X + W, Y): how tiles and bonuses test the diver.
void RectQuad(double x, double y, double w, double h, TQuadPoint (&out)[4]);
