// kv_bench: every screen's draw-issue and frame-cost benchmarks, menu screens
// before the game's, then the sprite stress. `kv_bench --peak-memory ...`
// is the separate process that the frame-cost benchmark starts.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/registry.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kPeakMemoryFlag) == 0) return PeakMemoryMain(argc, argv);
  for (const TBenchScreen& s : BenchScreens()) {
    RegisterSpriteBenchmark(s);
    RegisterFrameCostBenchmark(s);
  }
  RegisterSpriteStressBenchmark();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
