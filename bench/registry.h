// The benchmarks of kv_bench, registered by main in the order they must run.
#pragma once
#include "bench/bench_game.h"

void RegisterSpriteBenchmark(const TBenchScreen& s);
void RegisterSpriteStressBenchmark();
void RegisterFrameCostBenchmark(const TBenchScreen& s);
// The dense level's world on the headless engine: a form of its own, so it
// never shares a process with the real form in its window.
void RegisterGameWorldBenchmarks();
