// The densest legal level (41 x 41 cells in every layer: ground and blocks,
// grass, bonuses everywhere; 11 fish; the diver): one move step and one
// whole play frame on the headless engine, each beside the same level whose
// tiles and bonuses run the full angle test on every frame.
// Goal: the move step at most 0.5 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/unit_zq.h"
#include "bench/registry.h"
#include "engine/forms.h"
#include "engine/random.h"
#include "game/bonuses.h"
#include "game/level_file.h"
#include "game/player.h"
#include "game/quad_geometry.h"
#include "game/solid_tiles.h"

namespace {

namespace fs = std::filesystem;

// The contact test exactly as written: every corner through the angle sum.
bool FullTouch(const TSprite& s) {
  TQuadPoint a[4];
  RectQuad(s.X, s.Y, s.Width, s.Height, a);
  return QuadsOverlap(a, Form1->Player->HitQuad);
}

class TNaiveGround : public TMGround {
 public:
  using TMGround::TMGround;
  void Move(int) override {
    if (!Form1->PlayerDying && FullTouch(*this)) PushPlayer();
  }
};

class TNaiveBlock : public TMBlock {
 public:
  using TMBlock::TMBlock;
  void Move(int) override {
    if (!Form1->PlayerDying && FullTouch(*this)) PushPlayer();
  }
};

class TNaiveBonus : public TMBonus {
 public:
  using TMBonus::TMBonus;
  void Move(int) override {
    if (AnimCounter % 8 == 0) {
      SetPatternIndex(PatternIndex == 5 ? 0 : PatternIndex + 1);
      AnimCounter = 1;
    }
    ++AnimCounter;
    if (FullTouch(*this)) CheckPlayer();
  }
};

// Plain pictures of the listed names and tile sizes, straight into the game list.
void FillGamePack(TForm1& form) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/assets/art/game_pictures.tsv");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string name;
    int w = 0, h = 0, tiles = 1, transparent = 1;
    std::getline(f, name, '\t');
    f >> w >> h >> tiles >> transparent;
    if (!f || w <= 0 || h <= 0 || tiles <= 0) continue;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w * tiles, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 120, 200, 200));
    TImageListItem* item = form.GameImageList.ImageList.Add();
    item->Name = name;
    item->TileWidth = w;
    item->TileHeight = h;
    item->Transparent = transparent != 0;
    item->Picture.Assign(s);
  }
  form.GameImageList.Initialize();
  form.GamePackPending = false;
}

std::string DensestLevel() {
  TLevelMap map;
  map.XMax = map.YMax = kLevelMaxIndex;
  map.CellW = 17;   // 41 cells fill the field above the panel
  map.CellH = 12;
  map.StartX = 400;
  map.StartY = 250;
  for (int x = 0; x <= kLevelMaxIndex; ++x)
    for (int y = 0; y <= kLevelMaxIndex; ++y) {
      map.TileLayer[x][y] = (x + y) % 2 ? 1 + (x % 3) : 10 + (y % 6);
      map.DecorLayer[x][y] = 22 + (x + 2 * y) % 3;
      map.BonusLayer[x][y] = 40 + (3 * x + y) % 7;
    }
  TFishRec fish[kMaxFish];
  for (int k = 0; k < kMaxFish; ++k) {
    fish[k].Kind = 1 + k % kFishKinds;
    fish[k].StartX = 60 + 60 * k;
    fish[k].StartY = 40 + 40 * k;
    fish[k].Speed = 1 + 0.25 * k;
    fish[k].PointCount = kMaxWaypoints;
    for (int p = 0; p < kMaxWaypoints; ++p) {
      fish[k].Points[p][0] = 50 + (97 * (p + k)) % 650;
      fish[k].Points[p][1] = 30 + (61 * (p + 2 * k)) % 440;
    }
  }
  return EncodeLevelFile(map, kMaxFish, fish);
}

struct TWorld {
  TForm1* form = nullptr;
  bool naive = false;
  fs::path dir;

  TWorld() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dir = fs::temp_directory_path() / ("kv_bench_game_" + std::to_string(getpid()));
    fs::create_directories(dir / "Data");
    fs::current_path(dir);
    std::ofstream(dir / "Data" / "data1.vdata", std::ios::binary) << DensestLevel();
    Application.Headless = true;
    Application.InitApp();
    form = Application.CreateMainForm<TForm1>();
    Application.ShowMainForm();
    FillGamePack(*form);
  }
  ~TWorld() {
    Application.Finish();
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(dir, ignored);
  }

  // The play set-up of the level; the naive variant then trades every tile
  // and bonus for its twin with the full test.
  void Start(bool naiveTiles) {
    if (CurrentScreen == ScreenGamePlay) form->HideScreen(ScreenGamePlay);
    else form->HideScreen(CurrentScreen);
    form->PrepareNewGame();
    Level = 1;
    RandSeed(1);
    form->ShowScreen(ScreenGamePlay);
    naive = naiveTiles;
    if (naive) {
      TOmegaSprite& e = form->OmegaSprite1;
      std::vector<TSprite*> all;
      for (int i = 0; i < e.Count(); ++i) all.push_back(e.Items(i));
      for (TSprite* s : all) {
        if (auto* g = dynamic_cast<TMGround*>(s)) {
          new TNaiveGround(&e, g->X, g->Y, g->PatternIndex + 1);
          g->Dead();
        } else if (auto* b = dynamic_cast<TMBlock*>(s)) {
          new TNaiveBlock(&e, b->X, b->Y, b->PatternIndex);
          b->Dead();
        } else if (auto* m = dynamic_cast<TMBonus*>(s)) {
          new TNaiveBonus(&e, m->X, m->Y, m->Kind);
          m->Ring->Dead();
          m->Dead();
        }
      }
      e.Dead();
    }
    // The diver stays alive and in place, so every frame does the same work.
    form->FishBiteEnabled = false;
    // The diver clears the bonuses it sits on and the bursts fade; drawing is
    // left out here, as the software renderer takes long over this many sprites.
    for (int i = 0; i < 300; ++i) {
      form->OmegaSprite1.Dead();
      form->OmegaSprite1.Move(0);
    }
  }
};

TWorld& World() {
  static TWorld world;
  return world;
}

void BM_GameMoveStep(benchmark::State& state) {
  TWorld& w = World();
  w.Start(state.range(0) != 0);
  for (auto _ : state) {
    w.form->OmegaSprite1.Dead();
    w.form->OmegaSprite1.Move(0);
  }
  state.counters["sprites"] = w.form->OmegaSprite1.Count();
  state.SetLabel(w.naive ? "naive: full angle test" : "game");
}

void BM_GamePlayFrame(benchmark::State& state) {
  TWorld& w = World();
  w.Start(state.range(0) != 0);
  for (auto _ : state) {
    w.form->ProcessFrame(CurrentScreen);
    SDL_RenderFlush(w.form->OmegaScreen1.Renderer());
  }
  if (CurrentScreen != ScreenGamePlay) state.SkipWithError("the level left the play screen");
  state.SetLabel(w.naive ? "naive: full angle test" : "game");
}

}  // namespace

void RegisterGameWorldBenchmarks() {
  benchmark::RegisterBenchmark("BM_GameMoveStep", BM_GameMoveStep)
      ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
  benchmark::RegisterBenchmark("BM_GamePlayFrame", BM_GamePlayFrame)
      ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
}
