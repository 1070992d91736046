// The 27 level files of the run folder, as the game reads them: each one
// loads and builds through the play screen's own set-up, has bonuses the
// diver can take, and keeps the diver, the bonuses and the fish out of the
// walls. (The source checker guards the text; this guards the bytes the
// game gets.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "game/level_file.h"
#include "game/player.h"
#include "game/solid_tiles.h"
#include "app/unit_zq.h"
#include "tests/support/game_fixture.h"

namespace {
namespace fs = std::filesystem;

bool IsSolid(int code) { return (code >= 1 && code <= 3) || (code >= 10 && code <= 15); }

class ShippedLevelFile : public GameWorldTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    const fs::path file = fs::path(KV_RUN_DIR) / "Data" / ("data" + std::to_string(GetParam()) + ".vdata");
    if (!fs::exists(file)) GTEST_SKIP() << file << " is not built";
    GameWorldTest::SetUp();
    fs::copy_file(file, fs::path("Data") / file.filename(), fs::copy_options::overwrite_existing);
  }

  const TLevelMap& Map() const { return form->LevelMap; }
  bool InField(double x, double y) const {
    return x >= 0 && y >= 0 && x < (Map().XMax + 1) * Map().CellW && y < (Map().YMax + 1) * Map().CellH;
  }
  bool SolidAt(double x, double y) const {
    if (!InField(x, y)) return false;
    return IsSolid(Map().TileLayer[int(x) / Map().CellW][int(y) / Map().CellH]);
  }
  // The middle of a fish (three tenths of its picture each way of its
  // centre) touches a solid cell: its body would swim through the wall.
  bool BodyInWall(int kind, double cx, double cy) const {
    const TFixtureSize size = GameTileSize("fish" + std::to_string(kind));
    const double hw = 0.3 * size.w, hh = 0.3 * size.h;
    for (double x : {cx - hw, cx, cx + hw})
      for (double y : {cy - hh, cy, cy + hh})
        if (SolidAt(x, y)) return true;
    return false;
  }
};

TEST_P(ShippedLevelFile, LoadsBuildsAndKeepsEverythingOutOfTheWalls) {
  const int n = GetParam();
  {
    TLevelMap map;
    std::array<TFishRec, 11> fish{};
    int fishCount = 0;
    ASSERT_NO_THROW(LoadLevelFile(map, "Data\\data" + std::to_string(n) + ".vdata", fishCount, fish));
  }
  StartLevel(n);
  const TLevelMap& m = Map();
  ASSERT_GE(m.XMax, 0);
  ASSERT_GE(m.YMax, 0);

  // Every counted bonus is a bonus the diver can take.
  EXPECT_GT(form->BonusTotal, 0);
  EXPECT_EQ(SpritesNamed("bonus"), form->BonusTotal) << "a counted bonus code builds nothing";
  for (int x = 0; x <= std::min(m.XMax, 40); ++x)
    for (int y = 0; y <= std::min(m.YMax, 40); ++y)
      if (m.BonusLayer[x][y] > 0) {
        EXPECT_FALSE(IsSolid(m.TileLayer[x][y])) << "bonus inside a wall at cell " << x << "," << y;
      }

  // The diver starts in the field with its body clear of every tile.
  EXPECT_TRUE(InField(m.StartX, m.StartY)) << "start " << m.StartX << "," << m.StartY;
  Diver().UpdateHitQuad();
  for (TSprite* tile : SpritesOf("block"))
    EXPECT_FALSE(TouchesPlayer(*tile)) << "the diver starts on the tile at " << tile->X << "," << tile->Y;

  for (int f = 0; f < FishCount; ++f) {
    const TFishRec& fish = FishRecs[f];
    SCOPED_TRACE("fish " + std::to_string(f + 1) + " of kind " + std::to_string(fish.Kind));
    EXPECT_TRUE(InField(fish.StartX, fish.StartY)) << "start outside the field";
    EXPECT_FALSE(SolidAt(fish.StartX, fish.StartY)) << "start inside a wall";
    const int points = std::max(fish.PointCount, 0);
    for (int p = 0; p < points; ++p) {
      EXPECT_TRUE(InField(fish.Points[p][0], fish.Points[p][1])) << "waypoint " << p + 1 << " outside";
      EXPECT_FALSE(SolidAt(fish.Points[p][0], fish.Points[p][1])) << "waypoint " << p + 1 << " in a wall";
    }
    // The path: start to the first waypoint, then round the loop.
    auto leg = [&](double x0, double y0, double x1, double y1, const std::string& what) {
      const int steps = int(std::ceil(std::hypot(x1 - x0, y1 - y0)));
      for (int s = 0; s <= steps; ++s) {
        const double t = steps ? double(s) / steps : 0;
        const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
        if (BodyInWall(fish.Kind, x, y)) {
          ADD_FAILURE() << what << " runs through a wall near " << int(x) << "," << int(y);
          return;
        }
      }
    };
    if (points > 0)
      leg(fish.StartX, fish.StartY, fish.Points[0][0], fish.Points[0][1], "the way to waypoint 1");
    for (int p = 0; p < points && points > 1; ++p) {
      const int q = (p + 1) % points;
      leg(fish.Points[p][0], fish.Points[p][1], fish.Points[q][0], fish.Points[q][1],
          "the leg from waypoint " + std::to_string(p + 1) + " to " + std::to_string(q + 1));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelFile, ::testing::Range(1, 28),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
