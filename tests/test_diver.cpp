// The diver on the real play screen with the fixture pack: limits, keys,
// animation, dance, gas, bites, blinking, dying and comeback.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player.h"
#include "tests/support/game_fixture.h"

namespace {

class DiverTest : public GameWorldTest {
 protected:
  // A level with nothing on it but the diver, its centre at (x, y).
  void Open(int x = 400, int y = 300) {
    TTinyLevel level;
    level.startX = x;
    level.startY = y;
    WriteTinyLevel(1, level);
    StartLevel(1);
  }
  std::vector<TSprite*> Gas() const {
    std::vector<TSprite*> out;
    for (TSprite* s : SpritesOf("ballon"))
      if (s->Z() == 75) out.push_back(s);
    return out;
  }
  std::string Picture() const { return Diver().Image ? Diver().Image->Name : ""; }
  // Runs frames first..last (counted as the test counts them) and gives
  // those in which the diver's tile changed.
  std::vector<int> TileChanges(int first, int last) {
    std::vector<int> changes;
    int tile = Diver().PatternIndex;
    for (int f = first; f <= last; ++f) {
      Frames();
      if (Diver().PatternIndex != tile) changes.push_back(f);
      tile = Diver().PatternIndex;
    }
    return changes;
  }
  void ReleaseAll() {
    for (int k : {37, 38, 39, 40, 65, 68, 83, 87}) Release(k);
    for (auto& latch : KeyStates) latch = 0;
  }
};

TEST_F(DiverTest, CreatedCentredWithBubblesAndHeart) {
  Open(400, 300);
  EXPECT_EQ(Diver().X, 400 - 50);
  EXPECT_EQ(Diver().Y, 300 - 45);
  EXPECT_EQ(Diver().Z(), 500);
  EXPECT_EQ(Diver().Pose, 1);
  EXPECT_TRUE(Diver().HasHeart);
  EXPECT_TRUE(form->FishBiteEnabled);
  for (const TQuadPoint& p : Diver().HitQuad) EXPECT_EQ(p.X + p.Y, 0) << "no quad before Move";
  auto breath = SpritesOf("ballon");
  ASSERT_EQ(breath.size(), 11u);
  for (TSprite* b : breath) {
    EXPECT_EQ(b->Z(), 610);
    EXPECT_EQ(b->X, -30);
  }
  ASSERT_NE(Diver().Heart, nullptr);
  EXPECT_EQ(Diver().Heart->X, 679);
  EXPECT_EQ(Diver().Heart->Y, 575);
  EXPECT_EQ(Diver().Heart->Z(), 510);
}

// Each frame's quad comes from the pose table at the position before the
// frame's own step.
TEST_F(DiverTest, HitQuadFollowsThePoseTable) {
  Open(400, 300);
  Hold(vk::Left);
  Hold(vk::Up);
  Frames();
  EXPECT_EQ(Diver().Pose, 3);
  const TPoseRow& row = kPoseTable[3];
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Diver().HitQuad[k].X, 350 + row.Corners[k].X);
    EXPECT_EQ(Diver().HitQuad[k].Y, 255 + row.Corners[k].Y);
  }
  EXPECT_EQ(Diver().BreathX, 67);
  EXPECT_EQ(Diver().GasY, 73);
  EXPECT_EQ(Diver().X, 349);
  EXPECT_EQ(Diver().Y, 254);
}

TEST_F(DiverTest, MovementLimits) {
  struct Case {
    const char* what;
    int key;  // 0: none
    int startX, startY;
    double x, y;   // after 40 frames
  };
  const Case cases[] = {
      {"right stops short of 710", vk::Right, 750, 100, 709, 55 + 20},
      {"left stops short of -10", vk::Left, 50, 100, -9, 55 + 20},
      {"up stops short of -10", vk::Up, 300, 70, 250, -9},
      {"down stops short of 440", vk::Down, 300, 460, 250, 439},
      {"idle sinking stops short of 440", 0, 300, 470, 250, 439.5},
      {"idle sinking, half a pixel a frame", 0, 300, 300, 250, 255 + 20},
  };
  for (const Case& c : cases) {
    Open(c.startX, c.startY);
    if (c.key) Hold(c.key);
    Frames(40);
    EXPECT_EQ(Diver().X, c.x) << c.what;
    EXPECT_EQ(Diver().Y, c.y) << c.what;
    if (c.key) Release(c.key);
  }
}

// Arrows and WASD by virtual-key code; later steps of the key handling win.
TEST_F(DiverTest, KeyCombinations) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    int dirX, dirY, pose;
    bool mirror;
    const char* picture;
  };
  const Case cases[] = {
      {"right", {vk::Right}, 1, 0, 1, false, "vodolaz_str"},
      {"D", {68}, 1, 0, 1, false, "vodolaz_str"},
      {"A", {65}, -1, 0, 0, true, "vodolaz_str"},
      {"left and right: right", {vk::Left, vk::Right}, 1, 0, 1, false, "vodolaz_str"},
      {"W after facing right", {87}, 0, 1, 2, false, "vodolaz_up"},
      {"up and down: down", {vk::Up, vk::Down}, 0, -1, 4, false, "vodolaz_down"},
      {"S with A", {83, 65}, -1, -1, 5, true, "vodolaz_down"},
      {"left and up", {vk::Left, vk::Up}, -1, 1, 3, true, "vodolaz_up"},
  };
  Open();
  for (const Case& c : cases) {
    ReleaseAll();
    Diver().Pose = 1;
    Diver().MirrorX = false;
    for (int k : c.keys) Hold(k);
    Frames();
    EXPECT_EQ(Diver().DirX, c.dirX) << c.what;
    EXPECT_EQ(Diver().DirY, c.dirY) << c.what;
    EXPECT_EQ(Diver().Pose, c.pose) << c.what;
    EXPECT_EQ(Diver().MirrorX, c.mirror) << c.what;
    EXPECT_EQ(Picture(), c.picture) << c.what;
  }
}

TEST_F(DiverTest, AnimationStepsEvery14FramesWhileMoving) {
  Open();
  Hold(vk::Right);
  EXPECT_EQ(TileChanges(1, 60), (std::vector<int>{15, 29, 43, 57}));
  EXPECT_EQ(Diver().PatternIndex, 0) << "3 is followed by 0";
}

// Letting go of a direction handled later in the list while an earlier one
// is held stops the animation for that frame only.
TEST_F(DiverTest, ReleaseWhileAnotherDirectionIsHeld) {
  Open();
  Hold(vk::Left);
  Hold(vk::Right);
  Frames(20);
  ASSERT_EQ(Diver().PatternIndex, 1);
  Release(vk::Right);
  Frames();
  EXPECT_EQ(Diver().PatternIndex, 0);
  EXPECT_FALSE(Diver().Animating);
  EXPECT_EQ(Diver().DirX, -1);
  EXPECT_EQ(KeyStates[vk::Right], 0) << "the latch is cleared";
  Frames();
  EXPECT_TRUE(Diver().Animating);
}

TEST_F(DiverTest, DancesAfter400IdleFrames) {
  Open(400, 200);
  Frames(399);
  EXPECT_EQ(Diver().Y, 155 + 399 * 0.5);
  Frames();
  EXPECT_EQ(Diver().Y, 155 + 400 * 0.5 - 10) << "lifted once, then sinks";
  EXPECT_EQ(Picture(), "vodolaz_str");
  Frames();
  EXPECT_EQ(Picture(), "vodolaz_dance");
  EXPECT_EQ(Diver().Pose, 6);
  EXPECT_EQ(TileChanges(402, 500), (std::vector<int>{430, 459, 488}));
  // A key ends the dance; the 10 pixels are not given back.
  Hold(vk::Left);
  Frames();
  EXPECT_EQ(Picture(), "vodolaz_str");
  EXPECT_EQ(Diver().Pose, 0);
  EXPECT_EQ(Diver().IdleCount, 0);
}

TEST_F(DiverTest, GasBurstOnlyAfterTheCooldown) {
  Open(400, 200);
  Frames(299);
  Press(71);
  Frames();  // Move 300: still refilling, and the release is dropped
  Frames();
  EXPECT_TRUE(Gas().empty());
  Press(71);
  double x = Diver().X, y = Diver().Y;
  Frames();  // Move 302
  auto gas = Gas();
  ASSERT_EQ(gas.size(), 11u);
  for (TSprite* g : gas) {
    EXPECT_GE(g->X, x + 12 - 3);
    EXPECT_LE(g->X, x + 12 + 3);
    EXPECT_GE(g->Y, y + 62 - 3);
    EXPECT_LE(g->Y, y + 62 + 3);
    EXPECT_EQ(g->Alpha, 150);
    EXPECT_EQ(static_cast<TGazBallon*>(g)->SpeedX, -4) << "facing right, gas drifts left";
  }
  EXPECT_EQ(Diver().GasCooldown, 1);
  Press(71);
  Frames();
  EXPECT_EQ(Gas().size(), 11u) << "no second burst at once";
  Frames(72);
  ASSERT_EQ(Gas().size(), 11u);
  EXPECT_EQ(Gas()[0]->Alpha, 4);
  Frames();
  EXPECT_TRUE(Gas().empty()) << "dead on the 74th move";
}

TEST_F(DiverTest, GasDriftsBehindADiverFacingLeft) {
  Open(400, 200);
  Hold(vk::Left);
  Frames(300);
  Press(71);
  Frames();
  auto gas = Gas();
  ASSERT_EQ(gas.size(), 11u);
  auto* g = static_cast<TGazBallon*>(gas[0]);
  EXPECT_EQ(g->SpeedX, 4);
  EXPECT_EQ(g->DecelX, -0.3);
}

TEST_F(DiverTest, Bites) {
  struct Case {
    const char* what;
    bool heart, dying;
    int lives;
    bool expectDying, expectGameOver, expectSound;
    int expectLives;
  };
  const Case cases[] = {
      {"with the heart", true, false, 3, false, false, true, 3},
      {"without the heart", false, false, 3, true, false, true, 2},
      {"last life", false, false, 1, true, true, true, 1},
      {"already dying", false, true, 2, true, false, false, 2},
  };
  Open();
  for (const Case& c : cases) {
    Diver().HasHeart = c.heart;
    Diver().Visible = true;
    form->PlayerDying = c.dying;
    form->GameOver = false;
    Blinking = false;
    Lives = c.lives;
    ForgetSounds();
    Diver().Bite();
    EXPECT_EQ(form->PlayerDying, c.expectDying) << c.what;
    EXPECT_EQ(form->GameOver, c.expectGameOver) << c.what;
    EXPECT_EQ(Lives, c.expectLives) << c.what;
    EXPECT_EQ(!Sounds().empty(), c.expectSound) << c.what;
    if (c.heart) {
      EXPECT_FALSE(Diver().HasHeart) << c.what;
      EXPECT_TRUE(Blinking) << c.what;
      EXPECT_FALSE(Diver().Visible) << c.what;
    }
    if (c.expectDying && !c.dying) {
      EXPECT_EQ(Picture(), "vodolaz_dead") << c.what;
    }
    // A second bite in the same frame finds the diver dying: nothing more.
    if (c.expectDying) {
      Diver().Bite();
      EXPECT_EQ(Lives, c.expectLives) << c.what;
    }
  }
}

TEST_F(DiverTest, BlinkAfterLosingTheHeart) {
  Open(400, 200);
  Frames();
  Diver().Bite();
  THeart* heart = Diver().Heart;
  int flips = 0;
  bool last = Diver().Visible;
  for (int f = 1; f <= 199; ++f) {
    Frames();
    if (Diver().Visible != last) ++flips;
    last = Diver().Visible;
    if (f >= 15) {
      ASSERT_EQ(heart->Visible, Diver().Visible) << "frame " << f;
    }
  }
  EXPECT_EQ(flips, 13);
  EXPECT_TRUE(Blinking);
  Frames();
  EXPECT_FALSE(Blinking);
  EXPECT_TRUE(Diver().Visible);
  EXPECT_FALSE(heart->Visible) << "the heart is gone";
}

TEST_F(DiverTest, DyingFloatsUpAndComesBack) {
  Open(400, 300);
  Frames(3);
  Hold(vk::Left);
  Frames();
  Diver().HasHeart = false;
  Diver().Bite();
  ASSERT_TRUE(form->PlayerDying);
  EXPECT_EQ(Lives, 2);
  double x = Diver().X, y = Diver().Y;
  Frames(5);
  EXPECT_EQ(Diver().X, x) << "no keys while dying";
  EXPECT_EQ(Diver().Y, y - 5);
  ASSERT_TRUE(StepUntil([&] { return !form->PlayerDying; }, 500));
  EXPECT_EQ(Diver().X, 350);
  EXPECT_EQ(Diver().Y, 255);
  EXPECT_TRUE(Blinking);
  EXPECT_TRUE(Diver().HasHeart);
  EXPECT_FALSE(Diver().MirrorX);
  EXPECT_EQ(Diver().Pose, 1);
  EXPECT_EQ(Picture(), "vodolaz_str");
}

// The bite that finds the last life ends the game: the diver rises above
// the screen and stays there under the game-over screen.
TEST_F(DiverTest, LastLifeHasNoComeback) {
  Open(400, 300);
  Frames(2);
  Lives = 1;
  Diver().HasHeart = false;
  Diver().Bite();
  ASSERT_TRUE(form->GameOver);
  ASSERT_TRUE(StepUntil([&] { return Diver().Y <= -100; }, 500));
  Frames(300);
  EXPECT_EQ(CurrentScreen, ScreenGameOver);
  EXPECT_TRUE(form->PlayerDying);
  EXPECT_LE(Diver().Y, -100);
  EXPECT_GT(Diver().Y, -102);
  EXPECT_EQ(Lives, 1);
}

// Once the level is finished the keys are not read, and the vertical speed
// of the last frame that read them goes on.
TEST_F(DiverTest, AfterTheLevelEndsTheLastVerticalSpeedGoesOn) {
  struct Case {
    int key;
    double perFrame;
  };
  for (Case c : {Case{vk::Up, -1}, Case{vk::Down, 1}, Case{0, 0.5}}) {
    Open(400, 250);
    if (c.key) Hold(c.key);
    Frames(3);
    form->LevelFinished = true;
    if (c.key) Release(c.key);
    double y = Diver().Y;
    Frames(10);
    EXPECT_EQ(Diver().Y, y + 10 * c.perFrame) << c.key;
    EXPECT_EQ(Diver().DirY, 0);
  }
}

TEST_F(DiverTest, BreathBubblesStartAtTheMouth) {
  Open(400, 100);
  bool exhaled = false;
  int restarts = 0;
  for (int f = 0; f < 1500; ++f) {
    Frames();
    exhaled = exhaled || Diver().Exhaling;
    for (TSprite* b : SpritesOf("ballon")) {
      // Just restarted: full size again (a moving bubble grows).
      if (b->Z() != 610 || b->Alpha != 250 || b->ScaleX != 1.0f) continue;
      ++restarts;
      EXPECT_GE(b->X - (Diver().X + Diver().BreathX), -4);
      EXPECT_LE(b->X - (Diver().X + Diver().BreathX), 5);
    }
  }
  EXPECT_TRUE(exhaled);
  EXPECT_GT(restarts, 0);
}

// A diver whose pictures are missing from the pack: no crash, sizes 0.
TEST_F(DiverTest, MissingPicturesLeaveSizesZero) {
  WriteGameFixturePack(".", {"vodolaz_str", "vodolaz_up", "heart", "ballon"});
  Open(400, 300);
  EXPECT_EQ(Diver().Width, 0);
  EXPECT_EQ(Diver().Height, 0);
  EXPECT_EQ(Diver().X, 400);
  EXPECT_EQ(Diver().Heart->Width, 0);
  Hold(vk::Up);
  Frames(20);
  EXPECT_EQ(Diver().Y, 280);
}

}  // namespace
