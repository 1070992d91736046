// Fish on the real play screen: creation from the record, paths, facing,
// the mirrored quad and the bite rules.
#include <gtest/gtest.h>

#include <cmath>

#include "game/fish.h"
#include "game/player.h"
#include "tests/support/game_fixture.h"

namespace {

// Checks how a fish is built from its level record, swims, turns, animates and bites, in a small
// level written to disk and started anew for each set-up. Open writes and starts that level,
// Frames runs the game, and the tests then read the live sprites through Fish and Diver. Records
// and waypoints give centres while a sprite holds its top left corner, so CentreX and CentreY
// convert back. A bite needs two frames, because the first one only brings the diver's quad to its
// place.
class FishTest : public GameWorldTest {
 protected:
  // The diver far off at the right unless told otherwise.
  void Open(const std::vector<TFishRec>& fish, int diverX = 650, int diverY = 150) {
    TTinyLevel level;
    level.startX = diverX;
    level.startY = diverY;
    level.fish = fish;
    WriteTinyLevel(1, level);
    StartLevel(1);
  }
  // Looks the sprite up by name on each call, so it follows a new Open; a reference taken before
  // that must not be used afterwards. at() throws when the level has no such fish.
  TFish& Fish(int i = 0) const { return *static_cast<TFish*>(SpritesOf("fish").at(size_t(i))); }
  double CentreX(const TFish& f) const { return f.X + f.Width / 2.0; }
  double CentreY(const TFish& f) const { return f.Y + f.Height / 2.0; }
};

TEST_F(FishTest, CreatedFromItsRecord) {
  Open({MakeFish(3, 200, 151, 1)});
  TFish& f = Fish();
  auto size = GameTileSize("fish3");
  EXPECT_EQ(f.Image->Name, "fish3");
  EXPECT_EQ(f.Width, size.w);
  EXPECT_EQ(f.X, 200 - size.w / 2);
  EXPECT_EQ(f.Y, 151 - size.h / 2);
  EXPECT_EQ(f.Z(), 490);
  EXPECT_EQ(f.PatternIndex, 0);
  const TQuadPoint want[4] = {{1, 12}, {21, 43}, {50, 29}, {29, 2}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f.QuadOffsets[k].X, want[k].X);
    EXPECT_EQ(f.HitQuad[k].X, f.X + want[k].X);
    EXPECT_EQ(f.HitQuad[k].Y, f.Y + want[k].Y);
  }
}

TEST_F(FishTest, KindTable) {
  const double corners[7][8] = {
      {0, 2, 0, 28, 44, 28, 44, 2},   {0, 2, 0, 28, 44, 28, 44, 2},
      {1, 12, 21, 43, 50, 29, 29, 2}, {0, 7, 4, 24, 44, 43, 51, 7},
      {0, 2, 0, 28, 44, 28, 44, 2},   {12, 1, 2, 41, 48, 43, 40, 1},
      {3, 15, 44, 57, 175, 57, 189, 21},
  };
  for (int kind = 1; kind <= 7; ++kind) {
    const TQuadPoint* row = FishQuadOffsets(kind);
    ASSERT_NE(row, nullptr);
    for (int k = 0; k < 4; ++k) {
      // Row kind - 1 holds x, y pairs: for kind 3 and corner 1 these are corners[2][2] and
      // corners[2][3], 21 and 43.
      EXPECT_EQ(row[k].X, corners[kind - 1][2 * k]) << kind;
      EXPECT_EQ(row[k].Y, corners[kind - 1][2 * k + 1]) << kind;
    }
  }
  EXPECT_EQ(FishQuadOffsets(0), nullptr);
  EXPECT_EQ(FishQuadOffsets(8), nullptr);
}

TEST_F(FishTest, WithoutWaypointsStaysAndAnimates) {
  Open({MakeFish(1, 100, 100, 3)});
  float x = Fish().X, y = Fish().Y;
  std::vector<int> patterns;
  for (int f = 0; f < 91; ++f) {
    Frames();
    // Samples are taken after frames 1, 11, 21 and so on up to 91: one tile per ten frames, and
    // tile 8 is followed by 0.
    if (f % 10 == 0) patterns.push_back(Fish().PatternIndex);
  }
  EXPECT_EQ(patterns, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
  EXPECT_EQ(Fish().X, x);
  EXPECT_EQ(Fish().Y, y);
}

TEST_F(FishTest, OneWaypointIsReachedAndKept) {
  Open({MakeFish(1, 100, 100, 2, {{200, 100}})});
  Frames(10);
  EXPECT_TRUE(Fish().MirrorX) << "swimming right, it faces right";
  // At 2 pixels a frame the 100 pixels take about 50 frames, so the rest of the run shows that the
  // fish stays within 5 pixels of its goal.
  Frames(100);
  EXPECT_LE(std::hypot(CentreX(Fish()) - 200, CentreY(Fish()) - 100), 5.0);
  EXPECT_EQ(Fish().PathIndex, 0);
  EXPECT_TRUE(Fish().MirrorX) << "the last facing stays";
}

TEST_F(FishTest, SeveralWaypointsLoop) {
  Open({MakeFish(2, 100, 100, 4, {{200, 100}, {200, 200}, {100, 200}})});
  std::vector<int> order;
  for (int f = 0; f < 400; ++f) {
    int before = Fish().PathIndex;
    float x = Fish().X, y = Fish().Y;
    Frames();
    if (Fish().PathIndex != before) {
      order.push_back(Fish().PathIndex);
      EXPECT_EQ(Fish().X, x) << "no step in the frame a waypoint is reached";
      EXPECT_EQ(Fish().Y, y);
    }
  }
  // The fourth change comes after about 440 pixels, or 110 frames at speed 4, well inside the 400.
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(FishTest, Facing) {
  struct Case {
    const char* what;
    int toX, toY;
    bool mirror;
  };
  const Case cases[] = {
      {"right", 300, 200, true},
      {"left", 50, 200, false},
      {"straight down", 200, 380, false},
      {"straight up", 200, 20, false},
      {"down and a little right", 210, 380, true},
  };
  for (const Case& c : cases) {
    // An odd centre: a width of 45 gives a half pixel, so aim at it.
    Open({MakeFish(1, 200, 200, 1, {{c.toX, c.toY}})});
    // Starting with the opposite facing proves that the swim sets it. In the two straight cases
    // the fish has to turn back to unmirrored, not keep what it had.
    Fish().MirrorX = !c.mirror;
    // The record gives X = 200 - 22 = 178, a centre of 200.5; 177.5 makes it exactly 200, so the
    // straight cases have no sideways part.
    Fish().SetX(float(200 - 22.5));
    Frames(3);
    EXPECT_EQ(Fish().MirrorX, c.mirror) << c.what;
  }
}

TEST_F(FishTest, MirroredQuadIsFlippedInsideTheSprite) {
  Open({MakeFish(4, 100, 100, 1, {{300, 100}})});
  Frames(5);
  TFish& f = Fish();
  ASSERT_TRUE(f.MirrorX);
  const TQuadPoint off[4] = {{0, 7}, {4, 24}, {44, 43}, {51, 7}};
  for (int k = 0; k < 4; ++k) {
    // A corner 4 pixels from the left edge now lies 4 pixels from the right one. The corners keep
    // their order, so the mirrored quad runs round the other way.
    EXPECT_DOUBLE_EQ(f.HitQuad[k].X, f.X + f.Width - off[k].X);
    EXPECT_DOUBLE_EQ(f.HitQuad[k].Y, f.Y + off[k].Y);
  }
}

// Faster than 10 pixels a frame a fish can step over the 5-pixel circle
// for ever.
TEST_F(FishTest, FastFishSwingsAboutItsWaypoint) {
  Open({MakeFish(1, 100, 100, 12, {{106, 100}, {300, 300}})});
  // The centre at 100 is 6 short of the waypoint, outside the circle. A step of 12 leads to 112,
  // again 6 away, and the next one back to 100.
  Fish().SetX(float(100 - 22.5));
  for (int f = 0; f < 200; ++f) {
    Frames();
    ASSERT_EQ(Fish().PathIndex, 0) << "frame " << f;
    ASSERT_LT(std::fabs(CentreX(Fish()) - 106), 13);
  }
}

TEST_F(FishTest, BitesOnceForSeveralFish) {
  // Two fish resting on the diver's body.
  Open({MakeFish(1, 400, 300, 0), MakeFish(5, 410, 310, 0)}, 400, 300);
  Frames();
  EXPECT_TRUE(Diver().HasHeart) << "the diver's quad is still at the origin";
  Frames();
  // The first bite takes the heart and starts the blink, which keeps the second fish from taking a
  // life in the same frame.
  EXPECT_FALSE(Diver().HasHeart);
  EXPECT_EQ(Lives, 3);
  EXPECT_FALSE(form->PlayerDying);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"play:bite"});
  // While it blinks no fish bites.
  Frames(150);
  EXPECT_FALSE(form->PlayerDying);
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(FishTest, NoBiteWhenBitesAreOff) {
  struct Case {
    const char* what;
    bool finished, biteEnabled;
  };
  // Each switch is tried alone: bites stay enabled in the first case, and the level is unfinished
  // in the second.
  for (Case c : {Case{"level finished", true, true}, Case{"bites off", false, false}}) {
    Open({MakeFish(1, 400, 300, 0)}, 400, 300);
    form->LevelFinished = c.finished;
    form->FishBiteEnabled = c.biteEnabled;
    Frames(5);
    EXPECT_TRUE(Diver().HasHeart) << c.what;
  }
}

// Every life takes two bites: the heart, then, after the blink, the life.
TEST_F(FishTest, SecondBiteAfterTheBlinkKills) {
  Open({MakeFish(7, 400, 300, 0)}, 400, 300);
  Frames(2);
  ASSERT_FALSE(Diver().HasHeart);
  ASSERT_TRUE(StepUntil([&] { return !Blinking; }, 200));
  EXPECT_FALSE(form->PlayerDying);
  // Back onto the big fish, which has not bitten while the diver blinked.
  Diver().SetY(255);
  ASSERT_TRUE(StepUntil([&] { return form->PlayerDying; }, 3));
  // With the heart gone the bite costs a life, 3 to 2.
  EXPECT_EQ(Lives, 2);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"play:bite", "play:bite"}));
}

TEST_F(FishTest, MissingPictureGivesAnEmptyFish) {
  WriteGameFixturePack(".", {"fish6"});
  Open({MakeFish(6, 200, 200, 1, {{300, 200}})});
  EXPECT_EQ(Fish().Width, 0);
  EXPECT_EQ(Fish().Image, nullptr);
  Frames(20);
  // Without a picture the width is 0, so X is the centre itself: it starts at 200 and grows by
  // about a pixel a frame.
  EXPECT_GT(Fish().X, 200);
}

}  // namespace
