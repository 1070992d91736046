/*
 * One Mersenne Twister shared by all callers feeds Random; Randomize reseeds it from the clock
 * unless a fixed seed is set.
 */
#include "engine/random.h"

#include <chrono>
#include <optional>
#include <random>

namespace {
std::mt19937& Gen() {
  static std::mt19937 g(12345u);
  return g;
}
std::optional<uint32_t>& FixedSeed() {
  static std::optional<uint32_t> seed;
  return seed;
}
}  // namespace

void Randomize() {
  if (FixedSeed()) {
    Gen().seed(*FixedSeed());
    return;
  }
  Gen().seed(uint32_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void RandSeed(uint32_t seed) { Gen().seed(seed); }

int Random(int n) {
  if (n <= 0) return 0;
  // For n = 6, a raw value of 17 gives 17 % 6 = 5.
  return int(Gen()() % uint32_t(n));
}

void FixRandomize(uint32_t seed) { FixedSeed() = seed; }

void UnfixRandomize() { FixedSeed().reset(); }
