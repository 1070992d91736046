// Star bursts, the HUD panel and the HUD numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include "engine/random.h"
#include "game/stars_hud.h"
#include "tests/support/world_fixture.h"

namespace {

// Exercises star bursts, the panel and the HUD numbers against the form that the fixture supplies.
// Stars come from SpawnStars or directly from new on OmegaSprite1, and All<TStar>() finds them
// again. A dead star is only marked; the next sweep frees it, so no star pointer may be used after
// that. The numbers are checked by drawing them on a black screen and reading the lit columns
// back.
class StarsHudTest : public WorldRun {};

TEST_F(StarsHudTest, BurstSizes) {
  struct TCase {
    // The expected number is count + 1, never below zero: 30 gives 31 stars and 0 still gives one,
    // while -1 gives none.
    int count;
    size_t stars;
  } cases[] = {{30, 31}, {0, 1}, {-1, 0}, {-30, 0}};
  for (const TCase& c : cases) {
    form->SpawnStars(c.count, 123.5, 77);
    std::vector<TStar*> stars = All<TStar>();
    EXPECT_EQ(stars.size(), c.stars) << c.count;
    for (TStar* s : stars) {
      EXPECT_EQ(s->X, 123.5f);
      EXPECT_EQ(s->Y, 77.0f);
      EXPECT_EQ(s->Z(), 570);
      EXPECT_EQ(s->Alpha, 155);
      EXPECT_EQ(s->Name, "bonusstar");
      EXPECT_EQ(s->Width, GameTileSize("bonusstar").w);
      EXPECT_EQ(s->Angle, 0);
      EXPECT_EQ(s->StopTick, 30);
      // Marks the star so that the Sweep below empties the list; otherwise the next case would
      // count it too.
      s->Dead();
    }
    Sweep();
  }
}

TEST_F(StarsHudTest, StarDrawsSpeedLifeAndHeadingInThatOrder) {
  for (uint32_t seed : {1u, 99u, 4242u}) {
    RandSeed(seed);
    int speed = Random(5), life = Random(45), heading = Random(360);
    // Seeding again replays the same three numbers inside the constructor. The ranges differ, so a
    // changed order of draws there would give other values.
    RandSeed(seed);
    auto* s = new TStar(&form->OmegaSprite1, 0, 0, 90, 30);
    // A draw of 4 gives (4 + 5) / 10.0 = 0.9.
    EXPECT_DOUBLE_EQ(s->Speed, (speed + 5) / 10.0);
    EXPECT_EQ(s->Life, 45 + life);
    EXPECT_EQ(s->Heading, heading);
  }
}

// Every star of a burst flies StopTick frames, fading by 5, then rests at
// alpha 5 until its life of 45..89 frames ends.
TEST_F(StarsHudTest, FlightFadeAndEnd) {
  for (int stopTick : {30, 10}) {
    SCOPED_TRACE(stopTick);
    for (int i = 0; i < 31; ++i) new TStar(&form->OmegaSprite1, 400, 300, 90, stopTick);
    struct TTrack {
      TStar* star;
      int life, heading;
      double speed;
      // Set once the star is marked dead, because its pointer dangles after the next sweep.
      bool gone = false;
    };
    // Start values are copied here, so the expectations do not depend on what the star does to its
    // own fields.
    std::vector<TTrack> tracks;
    std::set<int> headings, lives;
    for (TStar* s : All<TStar>()) {
      tracks.push_back({s, s->Life, s->Heading, s->Speed});
      headings.insert(s->Heading);
      lives.insert(s->Life);
      EXPECT_GE(s->Life, 45);
      EXPECT_LE(s->Life, 89);
    }
    EXPECT_GT(headings.size(), 1u) << "each star picks its own heading";
    EXPECT_GT(lives.size(), 1u);
    // Lives end at 89, so by frame 90 each star has been marked.
    for (int frame = 1; frame <= 90; ++frame) {
      // Positions before the frame's move, for the stars still listed.
      std::map<TStar*, std::pair<float, float>> before;
      for (TTrack& t : tracks)
        if (!t.gone) before[t.star] = {t.star->X, t.star->Y};
      MoveFrames();   // sweep, then move
      for (TTrack& t : tracks) {
        if (t.gone) continue;
        auto [x0, y0] = before[t.star];
        double rad = t.heading * std::numbers::pi / 180;
        if (frame <= stopTick) {
          EXPECT_NEAR(t.star->X - x0, std::cos(rad) * t.speed, 1e-4);
          EXPECT_NEAR(t.star->Y - y0, std::sin(rad) * t.speed, 1e-4);
        } else {
          EXPECT_EQ(t.star->X, x0);
          EXPECT_EQ(t.star->Y, y0);
        }
        // The fade does not stop with the flight: with stopTick 10 a star stands still from frame
        // 11 at alpha 100 and still reaches 5 at frame 30.
        EXPECT_EQ(t.star->Alpha, std::max(5, 155 - 5 * frame));
        EXPECT_EQ(t.star->IsDead(), frame >= t.life) << "frame " << frame;
        // Marked in its last move, freed by the next frame's sweep.
        if (t.star->IsDead()) t.gone = true;
      }
    }
    Sweep();
    EXPECT_TRUE(All<TStar>().empty());
  }
}

TEST_F(StarsHudTest, PanelIsAPlainPicture) {
  auto* panel = new TPanel(&form->OmegaSprite1, 0, 525);
  EXPECT_EQ(panel->Name, "panel");
  EXPECT_EQ(panel->Z(), 500);
  EXPECT_EQ(panel->Width, GameTileSize("panel").w);
  EXPECT_EQ(panel->Height, GameTileSize("panel").h);
  // Ten moves must leave the position as it was given.
  MoveFrames(10);
  EXPECT_EQ(panel->X, 0);
  EXPECT_EQ(panel->Y, 525);
}

// The lit columns of the band y 545..585 between x0 and x1.
std::pair<int, int> InkColumns(TForm1* form, int x0, int x1) {
  // Both stay -1 when nothing is lit, which the caller tests before using the columns. x0 is
  // included, x1 is not.
  int left = -1, right = -1;
  for (int x = x0; x < x1; ++x)
    for (int y = 545; y < 585; ++y) {
      TRGBA c = form->OmegaScreen1.ReadPixel(x, y);
      if (c.r + c.g + c.b > 200) {
        if (left < 0) left = x;
        right = x;
        // One lit pixel settles the column; this leaves only the inner loop.
        break;
      }
    }
  return {left, right};
}

TEST_F(StarsHudTest, NumbersCentredOnTheirColumnsAndLivesFromX633) {
  form->OmegaFont1.CreateFont("BinnerD", 18);
  form->OmegaFont1.SetColor(RGBA(255, 255, 140, 255));
  struct TCase {
    int level, score, lives;
  } cases[] = {{27, 0, 3}, {1, 123450, 1}, {9, 30, 12}};
  for (const TCase& c : cases) {
    Level = c.level;
    Score = c.score;
    Lives = c.lives;
    form->OmegaScreen1.Clear(RGBA(0, 0, 0, 255));
    form->OmegaScreen1.BeginScene();
    form->DrawHudNumbers();
    auto check = [&](int value, int centre, int from, int to) {
      std::string text = std::to_string(value);
      int w = form->OmegaFont1.TextWidth(text);
      auto [l, r] = InkColumns(form, from, to);
      // A failed ASSERT returns from the lambda only, so the other numbers are still checked.
      ASSERT_GE(l, 0) << text << " is not drawn";
      // The ink lies inside the text's box, whose left edge is centre - w div 2.
      EXPECT_GE(l, centre - w / 2) << text;
      EXPECT_LE(r, centre - w / 2 + w) << text;
      // With centre 163 and a width of 25 the box runs from 151 to 176; the ink may sit slightly
      // off its middle.
      EXPECT_NEAR((l + r) / 2.0, centre, 3) << text;
    };
    check(c.level, 163, 60, 260);
    check(c.score, 366, 262, 470);
    auto [l, r] = InkColumns(form, 560, 800);
    std::string lives = std::to_string(c.lives);
    EXPECT_GE(l, 633);
    EXPECT_LE(l, 636) << "lives start at x 633 whatever their width";
    EXPECT_LE(r, 633 + form->OmegaFont1.TextWidth(lives));
    form->OmegaScreen1.EndScene();
  }
}

}  // namespace
