// The game pack the build draws: every picture the game looks up in
// GameImageList, with the tiles it uses, drawn so that the fixed contact
// geometry of the diver and the fish lies on their bodies and the overlays
// hold what the game places on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/built_pack.h"
#include "tests/support/menu_fixture.h"

namespace {

struct TPoint {
  int x, y;
};

// Names and tile counts the game code relies on.
struct TNeeded {
  const char* name;
  int tiles;
};
const TNeeded kNeeded[] = {
    {"vodolaz_str", 4}, {"vodolaz_up", 4}, {"vodolaz_down", 4}, {"vodolaz_dance", 4},
    {"vodolaz_dead", 4}, {"fish1", 9}, {"fish2", 9}, {"fish3", 9}, {"fish4", 9},
    {"fish5", 9}, {"fish6", 9}, {"fish7", 9}, {"ground", 3}, {"kirpichi", 6},
    {"prizi", 2}, {"kristal1", 6}, {"kristal2", 6}, {"kristal3", 6}, {"kristal4", 6},
    {"kristal5", 6}, {"kristal6", 6}, {"money1", 6}, {"money2", 6}, {"ring", 1},
    {"koral1", 1}, {"koral2", 1}, {"grass1", 3}, {"grass2", 3}, {"grass3", 3},
    {"treeballon", 1}, {"ballon", 1}, {"bonusstar", 1}, {"heart", 1}, {"background", 1},
    {"panel", 1}, {"scr_exitgame", 1}, {"scr_pause", 1}, {"scr_levcompl", 1},
    {"scr_gameover", 1}, {"scr_youlose", 1}, {"scr_endgame", 1}, {"b_yes1", 2},
    {"b_no1", 2},
};

class GamePackTest : public BuiltPackTest<GamePackTest> {
 public:
  static constexpr const char* kPack = "Data/data2.oil";

 protected:
  static int Alpha(const TImageListItem* item, int tile, int x, int y) {
    return Pixel(item, tile, x, y) & 0xFF;
  }

  static bool TilesDiffer(const TImageListItem* item, int a, int b) {
    for (int y = 0; y < item->TileHeight; ++y)
      for (int x = 0; x < item->TileWidth; ++x)
        if (Pixel(item, a, x, y) != Pixel(item, b, x, y)) return true;
    return false;
  }
};

TEST_F(GamePackTest, LoadsWithoutAMessageAndHoldsEachNameOnce) { ExpectLoadedWithEachNameOnce(); }

// The picture list in assets/art is the one the game's test fixtures are made
// from, so the pack must be exactly that list.
TEST_F(GamePackTest, MatchesThePictureListAndHasEveryNeededName) {
  ExpectExactly(PictureTables()[1].pictures);
  for (const TNeeded& n : kNeeded) {
    const TImageListItem* item = Find(n.name);
    ASSERT_NE(item, nullptr) << n.name;
    EXPECT_EQ(item->PatternCount(), n.tiles) << n.name;
  }
}

// Pose table of the diver's unmirrored pictures: hit quad, breath point, gas point.
struct TPose {
  const char* picture;
  TPoint quad[4];
  TPoint breath, gas;
};
const TPose kPoses[] = {
    {"vodolaz_str", {{87, 41}, {15, 41}, {15, 83}, {85, 85}}, {45, 23}, {12, 62}},
    {"vodolaz_up", {{70, 10}, {26, 58}, {48, 85}, {92, 29}}, {30, 21}, {28, 73}},
    {"vodolaz_down", {{37, 23}, {19, 39}, {62, 85}, {88, 66}}, {71, 25}, {22, 32}},
    {"vodolaz_dance", {{74, 29}, {33, 73}, {55, 112}, {92, 48}}, {41, 20}, {37, 84}},
};

// Hit quads of the fish kinds (unmirrored: facing left).
const TPoint kFishQuads[7][4] = {
    {{0, 2}, {0, 28}, {44, 28}, {44, 2}},   {{0, 2}, {0, 28}, {44, 28}, {44, 2}},
    {{1, 12}, {21, 43}, {50, 29}, {29, 2}}, {{0, 7}, {4, 24}, {44, 43}, {51, 7}},
    {{0, 2}, {0, 28}, {44, 28}, {44, 2}},   {{12, 1}, {2, 41}, {48, 43}, {40, 1}},
    {{3, 15}, {44, 57}, {175, 57}, {189, 21}},
};

// Points a quarter of the way from the quad's centre to each corner, and the
// centre itself: all must lie on the body in every tile.
std::vector<TPoint> InnerPoints(const TPoint* q) {
  int cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4, cy = (q[0].y + q[1].y + q[2].y + q[3].y) / 4;
  std::vector<TPoint> pts{{cx, cy}};
  for (int i = 0; i < 4; ++i) pts.push_back({cx + (q[i].x - cx) / 2, cy + (q[i].y - cy) / 2});
  return pts;
}

TEST_F(GamePackTest, TheContactGeometryLiesOnTheBodies) {
  for (const TPose& pose : kPoses) {
    SCOPED_TRACE(pose.picture);
    const TImageListItem* item = Find(pose.picture);
    ASSERT_NE(item, nullptr);
    for (int tile = 0; tile < item->PatternCount(); ++tile) {
      for (TPoint p : InnerPoints(pose.quad))
        EXPECT_GT(Alpha(item, tile, p.x, p.y), 128) << "tile " << tile << " at " << p.x << "," << p.y;
      EXPECT_GT(Alpha(item, tile, pose.breath.x, pose.breath.y), 200) << "breath, tile " << tile;
      EXPECT_GT(Alpha(item, tile, pose.gas.x, pose.gas.y), 200) << "gas, tile " << tile;
    }
  }
  for (int kind = 1; kind <= 7; ++kind) {
    SCOPED_TRACE(kind);
    const TImageListItem* item = Find("fish" + std::to_string(kind));
    ASSERT_NE(item, nullptr);
    for (const TPoint& c : kFishQuads[kind - 1]) {
      // a mirrored fish takes its corners from the right edge: they stay in the tile
      EXPECT_LE(c.x, item->TileWidth);
      EXPECT_LE(c.y, item->TileHeight);
    }
    for (int tile = 0; tile < item->PatternCount(); ++tile)
      for (TPoint p : InnerPoints(kFishQuads[kind - 1]))
        EXPECT_GT(Alpha(item, tile, p.x, p.y), 128) << "tile " << tile << " at " << p.x << "," << p.y;
  }
}

// Where the game draws pictures, buttons and text over a picture.
struct TOnPicture {
  const char* what;
  const char* picture;  // lies at (px, py) of the screen
  int px, py;
  const char* item;     // nullptr: a point (x, y) must lie on the picture
  int x, y;
};
const TOnPicture kPlacements[] = {
    {"exit question yes", "scr_exitgame", 225, 180, "b_yes1", 276, 335},
    {"exit question no", "scr_exitgame", 225, 180, "b_no1", 419, 335},
    {"game over yes", "scr_youlose", 225, 180, "b_yes1", 278, 360},
    {"game over no", "scr_youlose", 225, 180, "b_no1", 419, 360},
    {"game over score", "scr_youlose", 225, 180, nullptr, 397, 240},
    {"heart", "panel", 0, 525, "heart", 679, 575},
    {"level number", "panel", 0, 525, nullptr, 163, 555},
    {"score number", "panel", 0, 525, nullptr, 366, 555},
    {"lives number", "panel", 0, 525, nullptr, 640, 555},
};

TEST_F(GamePackTest, OverlaysHoldWhatTheGamePutsOnThem) {
  for (const TOnPicture& p : kPlacements) {
    SCOPED_TRACE(p.what);
    const TImageListItem* pic = Find(p.picture);
    ASSERT_NE(pic, nullptr);
    TRect area{p.px, p.py, p.px + pic->TileWidth, p.py + pic->TileHeight};
    int w = 1, h = 1;
    if (p.item) {
      const TImageListItem* item = Find(p.item);
      ASSERT_NE(item, nullptr);
      w = item->TileWidth;
      h = item->TileHeight;
    }
    EXPECT_TRUE(p.x >= area.Left && p.y >= area.Top && p.x + w <= area.Right &&
                p.y + h <= area.Bottom);
    // what the game draws there lands on the picture, not on a hole in it
    EXPECT_GT(Alpha(pic, 0, p.x + w / 2 - p.px, p.y + h / 2 - p.py), 128);
  }
  // Pictures that stand at fixed places stay on the 800 x 600 screen.
  const struct {
    const char* picture;
    int x, y;
  } fixed[] = {{"panel", 0, 525}, {"scr_pause", 226, 256}, {"scr_exitgame", 225, 180},
               {"scr_levcompl", 225, 180}, {"scr_gameover", 225, 180},
               {"scr_youlose", 225, 180}, {"scr_endgame", 0, 0}, {"background", 0, 0}};
  for (const auto& f : fixed) {
    const TImageListItem* pic = Find(f.picture);
    ASSERT_NE(pic, nullptr) << f.picture;
    EXPECT_LE(f.x + pic->TileWidth, 800) << f.picture;
    EXPECT_LE(f.y + pic->TileHeight, 600) << f.picture;
  }
  // The intro draws the background once at (0, 0): it must fill the screen.
  EXPECT_EQ(Find("background")->TileWidth, 800);
  EXPECT_EQ(Find("background")->TileHeight, 600);
  EXPECT_EQ(Find("scr_endgame")->TileWidth, 800);
  EXPECT_EQ(Find("scr_endgame")->TileHeight, 600);
}

TEST_F(GamePackTest, AnimatedPicturesChangeFromTileToTile) {
  const char* animated[] = {"vodolaz_str", "vodolaz_up", "vodolaz_down", "vodolaz_dance",
                            "fish1", "fish2", "fish3", "fish4", "fish5", "fish6", "fish7",
                            "kristal1", "kristal2", "kristal3", "kristal4", "kristal5",
                            "kristal6", "money1", "money2", "grass1", "grass2", "grass3",
                            "b_yes1", "b_no1"};
  for (const char* name : animated) {
    const TImageListItem* item = Find(name);
    ASSERT_NE(item, nullptr) << name;
    for (int t = 0; t + 1 < item->PatternCount(); ++t)
      EXPECT_TRUE(TilesDiffer(item, t, t + 1)) << name << " tiles " << t << " and " << t + 1;
  }
  // Three ground kinds and six brick kinds look different.
  for (const char* name : {"ground", "kirpichi", "prizi"}) {
    const TImageListItem* item = Find(name);
    for (int a = 0; a < item->PatternCount(); ++a)
      for (int b = a + 1; b < item->PatternCount(); ++b)
        EXPECT_TRUE(TilesDiffer(item, a, b)) << name << " tiles " << a << " and " << b;
  }
}

}  // namespace
