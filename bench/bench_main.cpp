// kv_bench: every screen's draw-issue and frame-cost benchmarks, menu screens
// before the game's, then the sprite stress. With KV_HEADLESS=1, the dense
// level's world instead: its form would take the place of the real one, and
// its dummy video driver that of the window. `kv_bench --peak-memory ...`
// is the separate process that the frame-cost benchmark starts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench/registry.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kPeakMemoryFlag) == 0) return PeakMemoryMain(argc, argv);
  const char* headless = std::getenv("KV_HEADLESS");
  if (headless && *headless && *headless != '0') {
    RegisterGameWorldBenchmarks();
  } else {
    for (const TBenchScreen& s : BenchScreens()) {
      RegisterSpriteBenchmark(s);
      RegisterFrameCostBenchmark(s);
    }
    RegisterSpriteStressBenchmark();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
