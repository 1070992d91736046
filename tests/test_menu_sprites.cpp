// The menu sprites' own moves, on a bare sprite engine without a form: every
// picture is then missing, which the sprites must survive.
#include <gtest/gtest.h>
#include <cmath>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/random.h"

namespace {

// Leaves out sprites already marked dead, so a bubble that has expired but still sits in the
// engine's list does not count.
int CountNamed(TOmegaSprite& engine, const std::string& name) {
  int n = 0;
  for (int i = 0; i < engine.Count(); ++i)
    if (engine.Items(i)->Name == name && !engine.Items(i)->IsDead()) ++n;
  return n;
}

// Runs the sprites with Form1 set to null. A test creates a sprite with new, hands it engine_ and
// does not delete it; TearDown clears the engine instead.
class MenuSpritesBare : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Form1;
    Form1 = nullptr;
    // A fixed seed makes the draws repeat from run to run. Tests that predict a draw seed again
    // themselves.
    RandSeed(7);
  }
  void TearDown() override {
    // The sprites go while Form1 is still null, the state they lived in. Restoring the form first
    // would let their clean-up see a form they were not made for.
    engine_.Clear();
    Form1 = saved_;
  }
  TOmegaSprite engine_;
  TForm1* saved_ = nullptr;
};

TEST_F(MenuSpritesBare, LightRestsOneFrameAtEachEnd) {
  auto* light = new TMenuLight(&engine_, 8, 8, 1);
  EXPECT_EQ(light->Z(), 15);
  EXPECT_EQ(light->Name, "menulight");
  EXPECT_TRUE(light->Active);
  light->SetAlpha(254);
  light->Dir = 1;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    light->Move(0);
    seen.push_back(light->Alpha);
  }
  // From 254 going up the light reaches 255, spends one move there turning round, then falls to
  // 254 and 253.
  EXPECT_EQ(seen, (std::vector<int>{255, 255, 254, 253}));

  light->SetAlpha(1);
  light->Dir = -1;
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    light->Move(0);
    seen.push_back(light->Alpha);
  }
  // The same turn at the bottom: 1 drops to 0, rests one move, then climbs to 1 and 2.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2}));

  light->Active = false;
  light->Move(0);
  EXPECT_EQ(light->Alpha, 2);
}

TEST_F(MenuSpritesBare, LightDrawsAlphaThenDirection) {
  // The test makes the expected draws first, then seeds with the same number so that the
  // constructor gets the same sequence. If it drew the direction before the alpha, or drew
  // anything in between, the values would no longer match.
  RandSeed(99);
  int alpha = Random(255);
  int dir = Random(10) < 5 ? -1 : 1;
  RandSeed(99);
  auto* light = new TMenuLight(&engine_, 140, 130, 0);
  EXPECT_EQ(light->Alpha, alpha);
  EXPECT_EQ(light->Dir, dir);
  EXPECT_FLOAT_EQ(light->X, 140);
  EXPECT_FLOAT_EQ(light->Y, 130);
}

TEST_F(MenuSpritesBare, BubbleFadesGrowsAndDiesOnItsNinetyNinthMove) {
  auto* bubble = new TCursorBallon(&engine_, 10, 20, 100);
  EXPECT_EQ(bubble->Name, "cursorballon");
  EXPECT_EQ(bubble->Z(), 8000);
  EXPECT_EQ(bubble->Age, 1);
  for (int i = 0; i < 63; ++i) bubble->Move(0);
  EXPECT_EQ(bubble->Alpha, 3);
  // Growth is 0.01 a move: 1 + 63 x 0.01 = 1.63.
  EXPECT_NEAR(bubble->ScaleX, 1.63, 1e-4);
  EXPECT_NEAR(bubble->ScaleY, 1.63, 1e-4);
  // Faded out: no more drift, no more growth, but it still sinks.
  float x = bubble->X, y = bubble->Y;
  // This is move 64. Alpha is 3 before it, too little for another step of fading, so X and the
  // scale stay while Y still gains 3/7 of a pixel.
  bubble->Move(0);
  EXPECT_FLOAT_EQ(bubble->X, x);
  EXPECT_NEAR(bubble->Y, y + 3.0 / 7.0, 1e-4);
  EXPECT_NEAR(bubble->ScaleX, 1.63, 1e-4);
  // 63 moves, one more and these 34 make 98, one short of the bubble's life.
  for (int i = 65; i <= 98; ++i) bubble->Move(0);
  EXPECT_FALSE(bubble->IsDead());
  bubble->Move(0);  // the 99th
  EXPECT_TRUE(bubble->IsDead());
  // Dying only marks the bubble; Dead() is what takes it off the engine's list.
  engine_.Dead();
  EXPECT_EQ(engine_.Count(), 0);
}

TEST_F(MenuSpritesBare, BubbleDriftUsesOneDrawPerMove) {
  RandSeed(5);
  std::vector<int> draws;
  for (int i = 0; i < 10; ++i) draws.push_back(Random(6));
  RandSeed(5);
  auto* bubble = new TCursorBallon(&engine_, 0, 0, 100);
  double x = 0;
  for (int r : draws) {
    bubble->Move(0);
    // A draw of 0 moves the bubble a third of a pixel left, 1 leaves it in place and 5 moves it
    // 4/3 right, so it tends to the right. An extra draw in any move would shift all later
    // positions.
    x += (r - 1) / 3.0;
    EXPECT_NEAR(bubble->X, x, 1e-4);
  }
}

TEST_F(MenuSpritesBare, HiddenCursorMakesNoBubblesButKeepsCounting) {
  auto* cursor = new TCursor(&engine_);
  EXPECT_EQ(cursor->Name, "cursor");
  EXPECT_EQ(cursor->Z(), 9000);
  EXPECT_TRUE(cursor->CollisionEnabled);
  EXPECT_TRUE(cursor->PixelCheck);
  cursor->Visible = false;
  for (int i = 0; i < 3; ++i) cursor->Move(0);
  EXPECT_EQ(CountNamed(engine_, "cursorballon"), 0);
  EXPECT_EQ(cursor->BubbleCounter, 3);
  EXPECT_EQ(cursor->AnimCounter, 4);
  cursor->Visible = true;
  // The hidden calls left the counter at 3. Two visible calls bring it to 5 without a bubble, and
  // the next one finds it there.
  cursor->Move(0);
  cursor->Move(0);
  EXPECT_EQ(CountNamed(engine_, "cursorballon"), 0);
  cursor->Move(0);  // the counter reached 5: the rhythm went on while hidden
  EXPECT_EQ(CountNamed(engine_, "cursorballon"), 1);
}

TEST_F(MenuSpritesBare, VisibleCursorBubblesFirstCallThenEveryFourth) {
  auto* cursor = new TCursor(&engine_);
  std::vector<int> bubbleCalls, tileChanges;
  int tile = cursor->PatternIndex;
  for (int call = 1; call <= 30; ++call) {
    // Comparing counts finds each new bubble because only the cursor is moved here: the bubbles do
    // not age, so none can die and hide a new one.
    int before = CountNamed(engine_, "cursorballon");
    cursor->Move(0);
    if (CountNamed(engine_, "cursorballon") > before) bubbleCalls.push_back(call);
    if (cursor->PatternIndex != tile) tileChanges.push_back(call);
    tile = cursor->PatternIndex;
  }
  EXPECT_EQ(bubbleCalls, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29}));
  // AnimCounter starts at 1 and stands at 2 after a tile change, so the first change takes ten
  // calls and later ones nine: 10, 19, 28.
  EXPECT_EQ(tileChanges, (std::vector<int>{10, 19, 28}));
  EXPECT_EQ(cursor->PatternIndex, 3);
}

TEST_F(MenuSpritesBare, CursorTilesWrapAfterSeven) {
  auto* cursor = new TCursor(&engine_);
  // Puts the cursor on its last tile with the counter at its limit, so a single move must wrap to
  // tile 0.
  cursor->SetPatternIndex(7);
  cursor->AnimCounter = 10;
  cursor->Move(0);
  EXPECT_EQ(cursor->PatternIndex, 0);
  EXPECT_EQ(cursor->AnimCounter, 2);
}

TEST_F(MenuSpritesBare, BubbleStartsNearTheCursorTip) {
  // Without a picture the cursor is 10 x 10; the two draws come x first.
  RandSeed(11);
  int r1 = Random(10), r2 = Random(10);
  RandSeed(11);
  auto* cursor = new TCursor(&engine_);
  cursor->Move(0);  // X, Y follow the mouse before the bubble is made
  TSprite* bubble = nullptr;
  for (int i = 0; i < engine_.Count(); ++i)
    if (engine_.Items(i)->Name == "cursorballon") bubble = engine_.Items(i);
  ASSERT_NE(bubble, nullptr);
  // The bubble starts 1 to 10 pixels before the cursor's X: with X at 100 and a draw of 3 it is 3
  // + 10 + 100 - 20 = 93. The sum is rounded to a whole pixel.
  EXPECT_FLOAT_EQ(bubble->X, float(std::nearbyint(r1 + 10 + double(cursor->X) - 20)));
  EXPECT_FLOAT_EQ(bubble->Y, float(std::nearbyint(r2 + 10 + double(cursor->Y) - 20)));
}

TEST_F(MenuSpritesBare, ChooseLineFollowsRowAndPulses) {
  RandSeed(3);
  int alpha = 100 + Random(100);
  RandSeed(3);
  auto* line = new TChooseLine(&engine_, 150, 10);
  EXPECT_EQ(line->Alpha, alpha);
  EXPECT_EQ(line->Z(), 610);
  EXPECT_EQ(line->Name, "chooseline");
  line->Move(0);
  EXPECT_FLOAT_EQ(line->Y, 200);  // row 0 without a form
  line->SetAlpha(248);
  line->Step = 5;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    line->Move(0);
    seen.push_back(line->Alpha);
  }
  // 248 + 5 gives 253. Another step would pass 255, so that move only turns the step round and the
  // next one returns to 248.
  EXPECT_EQ(seen, (std::vector<int>{253, 253, 248}));
  line->SetAlpha(102);
  line->Step = -5;
  seen.clear();
  for (int i = 0; i < 3; ++i) {
    line->Move(0);
    seen.push_back(line->Alpha);
  }
  // The lower turn works alike: 97 is held for one move, then the step of 5 leads back to 102.
  EXPECT_EQ(seen, (std::vector<int>{97, 97, 102}));
}

TEST_F(MenuSpritesBare, HelpButtonIsCentredHiddenAndTicksEveryTenFrames) {
  RandSeed(4);
  int tile = Random(8);
  RandSeed(4);
  auto* b = new THelpButton(&engine_, 241, 265, 0);
  EXPECT_FALSE(b->Visible);
  EXPECT_EQ(b->Name, "help_button");
  EXPECT_EQ(b->Z(), 55);
  EXPECT_EQ(b->PatternIndex, tile);
  // The given point is the centre: 241 - 10 / 2 = 236 and 265 - 10 / 2 = 260.
  EXPECT_FLOAT_EQ(b->X, 236);  // 10 x 10 without a picture
  EXPECT_FLOAT_EQ(b->Y, 260);
  std::vector<int> changes;
  for (int call = 1; call <= 30; ++call) {
    int before = b->PatternIndex;
    b->Move(0);
    if (b->PatternIndex != before) changes.push_back(call);
  }
  // The button is still hidden during these moves, so its animation does not depend on being
  // visible.
  EXPECT_EQ(changes, (std::vector<int>{10, 20, 30}));
}

TEST_F(MenuSpritesBare, PanelsWithoutPictureDrawNothing) {
  auto* panel = new TMenuScreen(&engine_, 143, 130, 20, "scr_help", "scr_Help", 200, true);
  auto* game = new TGameMenuScreen(&engine_, 1, 2, 30, "gm", "gmenu", 255, false);
  EXPECT_EQ(panel->Image, nullptr);
  EXPECT_EQ(panel->Name, "scr_Help");
  EXPECT_EQ(panel->Alpha, 200);
  EXPECT_EQ(panel->Z(), 20);
  EXPECT_EQ(panel->PatternIndex, 0);
  EXPECT_FALSE(game->Visible);
  EXPECT_EQ(engine_.Items(0), panel);  // ascending Z
  engine_.Move(0);
  engine_.Draw();  // no picture, no screen: must not touch either
  EXPECT_FLOAT_EQ(panel->X, 143);
}

}  // namespace
