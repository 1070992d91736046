/*
 * Builds tiny levels in memory, encodes them into level files beside a plain game pack, and runs
 * the real main form on them frame by frame. A level file must be written before StartLevel, which
 * has the form set up its play screen. Between frames a test sends keys straight to the form's
 * Dispatch and reads the form's sprite list and the shared sound log.
 */
#include "tests/support/game_fixture.h"

#include <algorithm>

#include "engine/sound.h"
#include "game/player.h"

namespace {
const TPictureTable& GameTable() { return PictureTables()[1]; }
}  // namespace

TFixtureSize GameTileSize(const std::string& name) {
  for (const TFixturePicture& p : GameTable().pictures)
    if (p.name == name) return {p.tileW, p.tileH};
  return {};
}

void WriteGameFixturePack(const std::string& dir, const std::vector<std::string>& leaveOut) {
  WriteFixturePack(dir, GameTable(), leaveOut);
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
    // Cells outside 0 to kLevelMaxIndex are dropped before they can index a layer or enlarge the
    // map.
    if (x < 0 || y < 0 || x > kLevelMaxIndex || y > kLevelMaxIndex) return;
    int (&l)[41][41] = layer == 0 ? m.TileLayer : layer == 1 ? m.DecorLayer : m.BonusLayer;
    l[x][y] = code;
    m.XMax = std::max(m.XMax, x);
    m.YMax = std::max(m.YMax, y);
  };
  // The row is 560 / cellH rounded up: cellH 40 gives 599 / 40 = 14, whose top is y 560; cellH 48
  // gives 12, at y 576. A cellH of 0 must not reach the division.
  if (keepOpen && cellH > 0) {
    // The diver's quad never reaches below y 560.
    int row = (560 + cellH - 1) / cellH;
    put(2, 0, std::min(row, kLevelMaxIndex), 44);
  }
  // Placed last, so a listed bonus in the same cell replaces the one above.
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
  // The environment comes first: it makes the temporary current folder that both packs are written
  // into.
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
  // Set after PrepareNewGame, so that ShowScreen finds this level whatever the new game chose.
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
  // One more check after the last frame: a budget of 3 tests cond up to four times.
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

// StartLevel must have succeeded first, as Player is dereferenced unchecked.
TPlayer& GameWorldTest::Diver() const { return *form->Player; }

int GameWorldTest::SpritesNamed(const std::string& name) const { return int(SpritesOf(name).size()); }

std::vector<TSprite*> GameWorldTest::SpritesOf(const std::string& name) const {
  std::vector<TSprite*> out;
  // Dead sprites can still be in the list; they are not counted.
  for (int i = 0; i < form->OmegaSprite1.Count(); ++i)
    if (TSprite* s = form->OmegaSprite1.Items(i); s && s->Name == name && !s->IsDead())
      out.push_back(s);
  return out;
}

std::vector<std::string> GameWorldTest::Sounds() const { return SoundLog(); }
void GameWorldTest::ForgetSounds() { SoundLog().clear(); }
