#include "tests/support/game_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/oil_pack.h"
#include "engine/sound.h"
#include "engine/win_path.h"
#include "game/player.h"
#include "tests/support/menu_fixture.h"

namespace fs = std::filesystem;

const std::vector<TGamePicture>& GamePictures() {
  static const std::vector<TGamePicture> pictures = [] {
    std::vector<TGamePicture> out;
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/assets/art/game_pictures.tsv");
    if (!in) throw std::runtime_error("cannot read assets/art/game_pictures.tsv");
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      TGamePicture p;
      int transparent = 1;
      std::getline(fields, p.name, '\t');
      fields >> p.tileW >> p.tileH >> p.tiles >> transparent;
      if (!fields || p.name.empty()) throw std::runtime_error("bad picture line: " + line);
      p.transparent = transparent != 0;
      out.push_back(p);
    }
    return out;
  }();
  return pictures;
}

TGameTileSize GameTileSize(const std::string& name) {
  for (const auto& p : GamePictures())
    if (p.name == name) return {p.tileW, p.tileH};
  return {};
}

namespace {
// Tiles side by side in one row, each in its own colour.
void WriteTilesPng(const std::string& path, const TGamePicture& p, int index) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, p.tileW * p.tiles, p.tileH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(SDL_GetError());
  for (int t = 0; t < p.tiles; ++t) {
    uint32_t c = FixtureTileColour(100 + index, t);
    SDL_Rect r{t * p.tileW, 0, p.tileW, p.tileH};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, (c >> 16) & 255, (c >> 8) & 255, c & 255, 255));
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + path);
}

void BuildGamePack(const fs::path& out, const std::vector<std::string>& leaveOut) {
  fs::path pngs = out.parent_path() / "game_fixture_png";
  fs::create_directories(pngs);
  std::vector<TOilEntry> entries;
  const auto& pictures = GamePictures();
  for (int i = 0; i < int(pictures.size()); ++i) {
    const auto& p = pictures[size_t(i)];
    bool skip = false;
    for (const auto& n : leaveOut) skip = skip || n == p.name;
    if (skip) continue;
    std::string png = (pngs / (std::to_string(i) + ".png")).string();
    WriteTilesPng(png, p, i);
    entries.push_back({p.name, png, p.tileW, p.tileH, p.transparent});
  }
  std::string error;
  bool ok = WriteOilPack(out.string(), entries, &error);
  fs::remove_all(pngs);
  if (!ok) throw std::runtime_error("cannot write the game pack: " + error);
}
}  // namespace

void WriteGameFixturePack(const std::string& dir, const std::vector<std::string>& leaveOut) {
  fs::path data = fs::path(dir) / "Data";
  fs::create_directories(data);
  if (!leaveOut.empty()) {
    BuildGamePack(data / "data2.oil", leaveOut);
    return;
  }
  // The full pack is the same for every test: encode it once per run.
  static fs::path cached;
  if (cached.empty() || !fs::exists(cached)) {
    fs::path home = fs::temp_directory_path() / ("kv_game_fixture_" + std::to_string(::getpid()));
    fs::create_directories(home);
    static struct Remover {
      fs::path path;
      ~Remover() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
      }
    } remover{home};
    BuildGamePack(home / "data2.oil", {});
    cached = home / "data2.oil";
  }
  fs::copy_file(cached, data / "data2.oil", fs::copy_options::overwrite_existing);
}

TLevelMap TTinyLevel::Map() const {
  TLevelMap m;
  m.XMax = xMax;
  m.YMax = yMax;
  m.CellW = cellW;
  m.CellH = cellH;
  m.StartX = startX;
  m.StartY = startY;
  auto put = [&m](int layer, int x, int y, int code) {
    if (x < 0 || y < 0 || x > kLevelMaxIndex || y > kLevelMaxIndex) return;
    int (&l)[41][41] = layer == 0 ? m.TileLayer : layer == 1 ? m.DecorLayer : m.BonusLayer;
    l[x][y] = code;
    m.XMax = std::max(m.XMax, x);
    m.YMax = std::max(m.YMax, y);
  };
  if (keepOpen && cellH > 0) {
    // The diver's quad never reaches below y 560.
    int row = (560 + cellH - 1) / cellH;
    put(2, 0, std::min(row, kLevelMaxIndex), 44);
  }
  for (const TTinyCell& c : cells) put(c.layer, c.x, c.y, c.code);
  return m;
}

std::string TTinyLevel::Bytes() const {
  TLevelMap m = Map();
  return EncodeLevelFile(m, int(fish.size()), fish.data());
}

void WriteTinyLevel(int level, const TTinyLevel& tiny) {
  WriteTextFile("Data\\data" + std::to_string(level) + ".vdata", tiny.Bytes());
}

TFishRec MakeFish(int kind, int startX, int startY, double speed,
                  const std::vector<std::pair<int, int>>& points) {
  TFishRec f;
  f.Kind = kind;
  f.StartX = startX;
  f.StartY = startY;
  f.Speed = speed;
  f.PointCount = int(points.size());
  for (size_t i = 0; i < points.size() && i < 10; ++i) {
    f.Points[i][0] = points[i].first;
    f.Points[i][1] = points[i].second;
  }
  return f;
}

void GameWorldTest::SetUp() {
  env_ = std::make_unique<THeadlessEnv>();
  WriteMenuFixturePack(".");
  WriteGameFixturePack(".");
  ResetUnitState();
  Application.Headless = true;
  form = Application.CreateMainForm<TForm1>();
  Application.ShowMainForm();
  SoundLog().clear();
}

void GameWorldTest::TearDown() {
  Application.Finish();
  env_.reset();
}

void GameWorldTest::StartLevel(int level) {
  form->HideScreen(CurrentScreen);
  form->PrepareNewGame();
  Level = level;
  form->ShowScreen(ScreenGamePlay);
  ASSERT_NE(form->Player, nullptr) << "the play screen did not set up level " << level;
  SoundLog().clear();
}

void GameWorldTest::Frames(int n) {
  for (int i = 0; i < n; ++i) form->ProcessFrame(CurrentScreen);
}

bool GameWorldTest::StepUntil(const std::function<bool()>& cond, int budget) {
  for (int i = 0; i < budget; ++i) {
    if (cond()) return true;
    Frames();
  }
  return cond();
}

namespace {
void SendKey(TForm1* form, TInputEvent::Kind kind, int key) {
  TInputEvent e{};
  e.kind = kind;
  e.key = key;
  form->Dispatch(e);
}
}  // namespace

void GameWorldTest::Hold(int vk) { SendKey(form, TInputEvent::KeyDown, vk); }
void GameWorldTest::Release(int vk) { SendKey(form, TInputEvent::KeyUp, vk); }

TPlayer& GameWorldTest::Diver() const { return *form->Player; }

int GameWorldTest::SpritesNamed(const std::string& name) const { return int(SpritesOf(name).size()); }

std::vector<TSprite*> GameWorldTest::SpritesOf(const std::string& name) const {
  std::vector<TSprite*> out;
  for (int i = 0; i < form->OmegaSprite1.Count(); ++i)
    if (TSprite* s = form->OmegaSprite1.Items(i); s && s->Name == name && !s->IsDead())
      out.push_back(s);
  return out;
}

std::vector<std::string> GameWorldTest::Sounds() const { return SoundLog(); }
void GameWorldTest::ForgetSounds() { SoundLog().clear(); }
