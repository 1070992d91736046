// One frame of 5000 alpha-blended 40 x 40 sprites through the sprite engine,
// beside a bare SDL loop drawing the same sprites. Goal: ratio <= 1.2.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/image_list.h"
#include "engine/omega_screen.h"
#include "engine/sprite.h"

namespace {

constexpr int kSprites = 5000, kSide = 40;

struct TScene {
  TOmegaScreen screen;
  TOmegaImageList images;
  TOmegaSprite sprites;
  TImageListItem* item = nullptr;
  bool ok = false;

  TScene() {
    if (!screen.Initialize()) return;
    images.Screen = &screen;
    // A soft disc with a hole so that blending matters.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        int dx = x - kSide / 2, dy = y - kSide / 2, d2 = dx * dx + dy * dy;
        p[0] = uint8_t(x * 6), p[1] = uint8_t(y * 6), p[2] = 200;
        p[3] = d2 < 400 && d2 > 25 ? uint8_t(255 - d2 / 2) : 0;
      }
    item = images.ImageList.Add();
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
    ok = true;
  }

  // Waits until the renderer has really drawn everything queued.
  void Sync() {
    SDL_RenderFlush(screen.Renderer());
    benchmark::DoNotOptimize(screen.ReadPixel(0, 0));
  }

  void BareFrame() {
    SDL_Renderer* r = screen.Renderer();
    SDL_Texture* t = item->Texture();
    for (int i = 0; i < sprites.Count(); ++i) {
      TSprite* sp = sprites.Items(i);
      SDL_SetTextureAlphaMod(t, uint8_t(sp->Alpha));
      SDL_FRect dst{sp->X, sp->Y, float(kSide), float(kSide)};
      SDL_Rect src{0, 0, kSide, kSide};
      SDL_FPoint c{kSide / 2.0f, kSide / 2.0f};
      int flip = (sp->MirrorX ? SDL_FLIP_HORIZONTAL : 0) | (sp->MirrorY ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyExF(r, t, &src, &dst, sp->Angle, &c, SDL_RendererFlip(flip));
    }
  }
};

void BM_SpriteFrame(benchmark::State& state) {
  static TScene scene;
  if (!scene.ok) {
    state.SkipWithError("no renderer");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double engineTotal = 0, bareTotal = 0;
  for (auto _ : state) {
    scene.screen.Clear(OpaqueBlack);
    scene.Sync();
    auto t0 = Clock::now();
    scene.sprites.Draw();
    scene.Sync();
    auto t1 = Clock::now();
    scene.screen.Clear(OpaqueBlack);
    scene.Sync();
    auto t2 = Clock::now();
    scene.BareFrame();
    scene.Sync();
    auto t3 = Clock::now();
    double engine = std::chrono::duration<double>(t1 - t0).count();
    double bare = std::chrono::duration<double>(t3 - t2).count();
    engineTotal += engine;
    bareTotal += bare;
    state.SetIterationTime(engine);
  }
  double n = double(state.iterations());
  state.counters["engine_ms"] = engineTotal * 1000 / n;
  state.counters["bare_ms"] = bareTotal * 1000 / n;
  state.counters["ratio"] = bareTotal > 0 ? engineTotal / bareTotal : 0;
}
BENCHMARK(BM_SpriteFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
