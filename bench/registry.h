// The benchmarks of kv_bench, registered by main in the order they must run.
#pragma once
#include "bench/bench_game.h"

void RegisterSpriteBenchmark(const TBenchScreen& s);
void RegisterSpriteStressBenchmark();
void RegisterFrameCostBenchmark(const TBenchScreen& s);
