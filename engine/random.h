// The run's one pseudo-random generator (Random(N) gives 0..N-1).
#pragma once
#include <cstdint>

void Randomize();               // seed from the clock
void RandSeed(uint32_t seed);   // fixed seed (tests, replays)
int Random(int n);              // 0 for n <= 0
