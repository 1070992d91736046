// The cost of issuing a frame's draws, apart from the rasterizer's: the
// engine's drawing calls beside bare SDL calls making the same draws (the
// very SDL calls the engine makes, state changes included), one after the
// other in every iteration, on the real screens' draw lists and on 5000
// alpha-blended sprites. Goal: engine issue time <= 1.1 x bare.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/unit_zq.h"
#include "bench/bench_game.h"
#include "bench/registry.h"
#include "engine/image_list.h"
#include "engine/omega_screen.h"
#include "engine/sprite.h"

namespace {

constexpr int kSprites = 5000, kSide = 40;
constexpr int kIterations = 240;  // medians of these
constexpr int kLevelIterations = 120;  // on each shipped level, to keep the run short

// The 5000-sprite stress: one soft disc, scattered, some turned or mirrored.
struct TStress {
  TOmegaScreen screen;
  TOmegaImageList images;
  TOmegaSprite sprites;
  std::vector<TDrawLogEntry> draws;
  bool ok = false;

  TStress() {
    if (!screen.Initialize()) return;
    images.Screen = &screen;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        int dx = x - kSide / 2, dy = y - kSide / 2, d2 = dx * dx + dy * dy;
        p[0] = uint8_t(x * 6), p[1] = uint8_t(y * 6), p[2] = 200;
        p[3] = d2 < 400 && d2 > 25 ? uint8_t(255 - d2 / 2) : 0;
      }
    TImageListItem* item = images.ImageList.Add();
    item->Picture.Assign(s);
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 8) % uint32_t(n));
    };
    for (int i = 0; i < kSprites; ++i) {
      auto* sp = new TSprite(&sprites);
      sp->SetImage(item);
      sp->X = float(next(800 - kSide));
      sp->Y = float(next(600 - kSide));
      if (i % 3 == 0) sp->Angle = float(next(360));
      sp->MirrorX = i % 5 == 0;
      sp->MirrorY = i % 7 == 0;
      sp->Alpha = 128 + next(128);
    }
    // The second pass is the one recorded: the state the engine sets again
    // and again, not what a fresh texture needed.
    sprites.Draw();
    SetDrawLog(&draws);
    sprites.Draw();
    SetDrawLog(nullptr);
    ok = true;
  }
};

// Waits until the renderer has really drawn everything queued.
void Sync(TOmegaScreen& screen) {
  SDL_RenderFlush(screen.Renderer());
  benchmark::DoNotOptimize(screen.ReadPixel(0, 0));
}

struct TSide {
  std::vector<double> issue, raster;
};

// A side's frame is timed right after the rasterizer has drawn the same
// side's frame before, as in the game, where a frame follows the present of
// one that drew the same pictures: the other sides' textures and lists in
// between would otherwise push its own out of the caches.
template <class F>
void TimeOne(TOmegaScreen& screen, F&& draw, TSide& side) {
  screen.Clear(OpaqueBlack);
  draw();
  Sync(screen);
  screen.Clear(OpaqueBlack);
  Sync(screen);
  const double t0 = WallNow();
  draw();
  const double t1 = WallNow();
  Sync(screen);
  const double t2 = WallNow();
  side.issue.push_back(t1 - t0);
  side.raster.push_back(t2 - t1);
}

// The bare calls are made by two sides of their own, each with its own
// textures and list: how far apart two runs of the very same calls come out
// is this machine's noise, the yardstick for the engine's ratio.
template <class E, class B>
void Run(benchmark::State& state, TOmegaScreen& screen, E&& engine, B&& bare, B&& bareAgain,
         size_t draws) {
  TSide e, b, again;
  auto one = [&](int side) {
    if (side == 0) TimeOne(screen, engine, e);
    if (side == 1) TimeOne(screen, bare, b);
    if (side == 2) TimeOne(screen, bareAgain, again);
  };
  // Every order of the three in turn, so that none always finds the caches
  // warmed, or left cold, by another.
  static constexpr int kOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
  int i = 0;
  for (auto _ : state) {
    for (int side : kOrders[i++ % 6]) one(side);
    state.SetIterationTime(e.issue.back());
  }
  const double ei = Median(e.issue), bi = Median(b.issue), ai = Median(again.issue);
  state.counters["draws"] = double(draws);
  state.counters["issue_engine_us"] = ei * 1e6;
  state.counters["issue_bare_us"] = bi * 1e6;
  state.counters["issue_ratio"] = bi > 0 ? ei / bi : 0;
  state.counters["issue_aa_ratio"] = bi > 0 ? ai / bi : 0;
  state.counters["raster_engine_us"] = Median(e.raster) * 1e6;
  state.counters["raster_bare_us"] = Median(b.raster) * 1e6;
}

void ScreenDraws(benchmark::State& state, const TBenchScreen* s) {
  std::string why;
  if (!EnterScreen(*s, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  TForm1& f = *BenchForm();
  const TEngineDraws engine(RecordFrame());
  // The bare side makes the calls of the engine's replays, which set the
  // texture state again and again, not those of the frame recorded after
  // another one.
  engine.Draw();
  std::vector<TDrawLogEntry> draws;
  SetDrawLog(&draws);
  engine.Draw();
  SetDrawLog(nullptr);
  TBareDraws bare(f.OmegaScreen1.Renderer(), draws), bareAgain(f.OmegaScreen1.Renderer(), draws);
  auto drawBare = [](const TBareDraws& d) { return [&d] { d.Draw(); }; };
  Run(state, f.OmegaScreen1, [&] { engine.Draw(); }, drawBare(bare), drawBare(bareAgain),
      draws.size());
}

void StressDraws(benchmark::State& state) {
  static std::unique_ptr<TStress> stress = std::make_unique<TStress>();
  if (!stress->ok) {
    state.SkipWithError("no renderer");
    return;
  }
  TBareDraws bare(stress->screen.Renderer(), stress->draws),
      bareAgain(stress->screen.Renderer(), stress->draws);
  auto drawBare = [](const TBareDraws& d) { return [&d] { d.Draw(); }; };
  Run(state, stress->screen, [&] { stress->sprites.Draw(); }, drawBare(bare), drawBare(bareAgain),
      stress->draws.size());
}

}  // namespace

void RegisterSpriteBenchmark(const TBenchScreen& s) {
  benchmark::RegisterBenchmark((std::string("SpriteIssue/") + s.name).c_str(), ScreenDraws, &s)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(s.level ? kLevelIterations : kIterations);
}

void RegisterSpriteStressBenchmark() {
  benchmark::RegisterBenchmark("SpriteIssue/stress_5000", StressDraws)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(kIterations);
}
