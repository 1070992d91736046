// The run's one pseudo-random generator (Random(N) gives 0..N-1).
#pragma once
#include <cstdint>

void Randomize();               // seed from the clock
void RandSeed(uint32_t seed);   // fixed seed (tests, replays)
int Random(int n);              // 0 for n <= 0
// Tests and replays: from now on Randomize() seeds with this value instead
// of the clock, so that a run that seeds at start-up stays reproducible.
void FixRandomize(uint32_t seed);
void UnfixRandomize();          // Randomize() reads the clock again
