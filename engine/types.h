// Small shared types of the engine layer.
#pragma once
#include <cstdint>
#include <string>

struct TRGBA {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};
// Out-of-range parts are held at 0 or 255, so an overshooting fade never wraps.
inline TRGBA RGBA(int r, int g, int b, int a) {
  auto c = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  return TRGBA{c(r), c(g), c(b), c(a)};
}
// The four parts as one word, so that colours compare in one step.
inline uint32_t ColorBits(TRGBA c) {
  return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
}
inline constexpr TRGBA OpaqueWhite{255, 255, 255, 255};
inline constexpr TRGBA OpaqueBlack{0, 0, 0, 255};

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right/Bottom exclusive
};

struct TPoint {
  int X = 0, Y = 0;
};

// Virtual-key codes the game reads (Windows numbering).
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Escape = 27,
              Space = 32, Left = 37, Up = 38, Right = 39, Down = 40, Delete = 46,
              F1 = 112;
}  // namespace vk

enum class TMouseButton { Left, Right, Middle };
