// Bonuses with their halos, prizes, corals and grass with its bubbles.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/bonuses.h"
#include "app/menu_sprites.h"
#include "engine/random.h"
#include "game/stars_hud.h"
#include "tests/support/world_fixture.h"

namespace {

// Sprites are stepped frame by frame and their score, sounds, pictures and positions compared with
// values worked out beforehand. Some tests write a tiny level and run real frames; others create
// single sprites and call Move, or run Collision and Sweep by hand, so that one pass can be
// watched alone. Dead marks a sprite and Sweep then clears the marked ones out of the engine.
// Score, the sound log and Random's seed are shared state, so cases that depend on them reset them
// first.
class BonusTest : public WorldRun {
 protected:
  int Coins() const {
    std::vector<std::string> s = Sounds();
    return int(std::count(s.begin(), s.end(), "play:coin"));
  }
};

// The diver starts centred on (300, 200); its hit quad covers cell (7, 5) of
// 40 x 40 cells, and the corner of cell (7, 4).
TEST_F(BonusTest, CollectedOnceOnThePlayScreen) {
  struct TCase {
    std::vector<std::pair<int, int>> cells;
    int score;
  } cases[] = {{{{7, 5}}, 30}, {{{7, 5}, {7, 4}}, 60}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.cells.size());
    TTinyLevel level;
    // The % applies to the product, so the added part stays within 0 to 6: cell (7, 5) gets 40 +
    // 48 % 7 = 46 and cell (7, 4) gets 40 + 44 % 7 = 42.
    for (auto [x, y] : c.cells) level.cells.push_back({2, x, y, 40 + 4 * (x + y) % 7});
    WriteTinyLevel(1, level);
    form->HideScreen(CurrentScreen);
    StartLevel(1);
    const int n = int(c.cells.size());
    // One more than the cells written here, for the far bonus that is still there at the end.
    ASSERT_EQ(form->BonusTotal, n + 1);
    // The first frame's bonuses see the diver's quad before its first move.
    Frames(1);
    EXPECT_EQ(Score, 0);
    Frames(1);
    EXPECT_EQ(Score, c.score) << "every touched bonus is taken in the same frame";
    EXPECT_EQ(form->BonusCollected, n);
    EXPECT_EQ(Coins(), n);
    std::vector<TSprite*> stars = Named("bonusstar");
    ASSERT_EQ(stars.size(), size_t(31 * n));
    // A burst starts at its bonus's centre (the star's corner, not its centre).
    for (auto [x, y] : c.cells)
      EXPECT_EQ(std::count_if(stars.begin(), stars.end(), [&](TSprite* s) {
                  return s->X == x * 40 + 20 && s->Y == y * 40 + 20;
                }),
                31);
    // Twenty more frames with the diver in place would show a bonus being counted twice.
    Frames(20);
    EXPECT_EQ(Score, c.score);
    EXPECT_EQ(Coins(), n);
    EXPECT_EQ(All<TMBonus>().size(), 1u) << "only the far bonus is left";
    EXPECT_EQ(All<TRing>().size(), 1u);
    // Coins counts the whole log, so the first case's coin would otherwise be added to the second
    // case's.
    ForgetSounds();
  }
}

TEST_F(BonusTest, NothingWhileDyingOrAfterTheGameIsLost) {
  struct TCase {
    // The last case is the control: no flag is set, but the quad at 300 is clear of the bonus at
    // 100, so nothing may happen there either.
    bool dying, gameOver, touching;
  } cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
  for (const TCase& c : cases) {
    auto* bonus = new TMBonus(&form->OmegaSprite1, 100, 100, 1);
    DiverWithQuad(c.touching ? 110 : 300, 110, 30, 30);
    form->PlayerDying = c.dying;
    form->GameOver = c.gameOver;
    Score = 0;
    bonus->Move(0);
    EXPECT_EQ(Score, 0);
    EXPECT_FALSE(bonus->IsDead());
    EXPECT_FALSE(bonus->Ring->IsDead());
    EXPECT_FALSE(bonus->Collected);
    EXPECT_EQ(form->BonusCollected, 0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Named("bonusstar").size(), 0u);
    // The halo is a sprite of its own and nothing was collected, so both have to be marked before
    // the sweep or they would stay for the next case.
    bonus->Ring->Dead();
    bonus->Dead();
    Sweep();
  }
}

TEST_F(BonusTest, PictureAndHaloByKind) {
  std::set<std::string> crystals;
  std::set<int> patterns;
  // A hundred bonuses of each kind make it very unlikely that one of the six crystals or six
  // patterns never turns up.
  for (int i = 0; i < 300; ++i) {
    int kind = i % 3;
    auto* b = new TMBonus(&form->OmegaSprite1, 40, 80, kind);
    ASSERT_NE(b->Image, nullptr);
    const std::string& image = b->Image->Name;
    if (kind == 0) crystals.insert(image);
    else EXPECT_EQ(image, kind == 1 ? "money1" : "money2");
    EXPECT_EQ(b->Width, GameTileSize(image).w);
    patterns.insert(b->PatternIndex);
    EXPECT_EQ(b->Z(), 100);
    // The halo's centre: 1 left of and 2 below the bonus centre, 5 higher for a crystal.
    TRing* r = b->Ring;
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->X + r->Width / 2.0f, b->X + b->Width / 2.0f - 1);
    EXPECT_FLOAT_EQ(r->Y + r->Height / 2.0f, b->Y + b->Height / 2.0f + 2 - (kind == 0 ? 5 : 0));
    EXPECT_EQ(r->Z(), 110);
    EXPECT_GE(r->Alpha, 30);
    EXPECT_LE(r->Alpha, 59);
    EXPECT_GE(r->Angle, 0);
    EXPECT_LE(r->Angle, 179);
  }
  EXPECT_EQ(crystals, (std::set<std::string>{"kristal1", "kristal2", "kristal3", "kristal4",
                                             "kristal5", "kristal6"}));
  EXPECT_EQ(patterns, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// A seeded run repeats only if every creation draws in the same order.
TEST_F(BonusTest, CreationDrawsInOrder) {
  for (uint32_t seed : {3u, 777u, 90210u}) {
    RandSeed(seed);
    // Declarators are evaluated from left to right, so this line fixes the expected order: four
    // draws for the bonus and its halo around the picture choice, then the halo's direction, and
    // the plant's delay last.
    int digit = Random(6), pattern = Random(6), angle = Random(180), alpha = Random(30),
        dir = Random(10), delay = Random(200);
    // The same seed again, so the constructors get the very numbers just drawn. Creating the plant
    // before the bonus would shift them all.
    RandSeed(seed);
    auto* b = new TMBonus(&form->OmegaSprite1, 0, 0, 0);
    auto* grass = new TMPaint(&form->OmegaSprite1, 0, 0, 2);
    ASSERT_NE(b->Image, nullptr);
    EXPECT_EQ(b->Image->Name, "kristal" + std::to_string(digit + 1));
    EXPECT_EQ(b->PatternIndex, pattern);
    EXPECT_EQ(b->Ring->Angle, angle);
    EXPECT_EQ(b->Ring->Alpha, 30 + alpha);
    // Draws 0 to 5 give -1 and 6 to 9 give 1, so the two directions are not equally likely.
    EXPECT_EQ(b->Ring->Dir, dir <= 5 ? -1 : 1);
    EXPECT_EQ(grass->Delay, delay);
  }
}

TEST_F(BonusTest, PictureCycleFirstTurnsOnTheEighthFrame) {
  auto* b = new TMBonus(&form->OmegaSprite1, 0, 0, 2);
  // The constructor picks a random pattern; starting from 4 makes the second turn show the wrap
  // from 5 to 0.
  b->SetPatternIndex(4);
  std::vector<int> turns, seen;
  for (int frame = 1; frame <= 50; ++frame) {
    int before = b->PatternIndex;
    b->Move(0);
    if (b->PatternIndex != before) {
      turns.push_back(frame);
      seen.push_back(b->PatternIndex);
    }
  }
  // After frame 8 a turn comes every 7 frames, so the seventh falls on frame 50, the last one run.
  EXPECT_EQ(turns, (std::vector<int>{8, 15, 22, 29, 36, 43, 50}));
  EXPECT_EQ(seen, (std::vector<int>{5, 0, 1, 2, 3, 4, 5}));
}

TEST_F(BonusTest, HaloPulsesWithinItsBoundsAndTurnsEvery361Frames) {
  for (int i = 0; i < 4; ++i) {
    auto* r = new TRing(&form->OmegaSprite1, 100, 100);
    float startAngle = r->Angle;
    std::vector<int> alpha;
    for (int f = 0; f < 1200; ++f) {
      r->Move(0);
      alpha.push_back(r->Alpha);
      // f counts from 0, so 360 is the 361st move.
      if (f == 360) {
        EXPECT_EQ(r->Angle, startAngle) << "one turn is 361 frames";
      }
      EXPECT_LE(r->Angle, 360);
    }
    EXPECT_EQ(*std::min_element(alpha.begin(), alpha.end()), 0);
    EXPECT_EQ(*std::max_element(alpha.begin(), alpha.end()), 120);
    // Each bound is held for the frame that reaches it and one more.
    for (size_t f = 1; f + 2 < alpha.size(); ++f)
      if ((alpha[f] == 0 || alpha[f] == 120) && alpha[f - 1] != alpha[f]) {
        EXPECT_EQ(alpha[f + 1], alpha[f]) << "frame " << f;
        EXPECT_NE(alpha[f + 2], alpha[f]) << "frame " << f;
      }
  }
}

TEST_F(BonusTest, PrizeLeavesOnlyThroughTheCollisionPassWithTheDiver) {
  TTinyLevel level;
  level.cells.push_back({0, 7, 5, 100});   // under the diver
  level.cells.push_back({0, 1, 1, 101});   // far away
  WriteTinyLevel(1, level);
  form->HideScreen(CurrentScreen);
  StartLevel(1);
  Frames(60);
  ASSERT_EQ(Named("priz").size(), 2u) << "play runs no collision pass";
  // The cursor has collisions on too, but touching it does nothing.
  CursorSprite->SetX(45);
  // (45, 45) lies in cell (1, 1), which spans 40 to 79, so the cursor is over the far prize when
  // the pass runs.
  CursorSprite->SetY(45);
  form->OmegaSprite1.Collision();
  Sweep();
  std::vector<TSprite*> left = Named("priz");
  ASSERT_EQ(left.size(), 1u);
  // Pattern 1 identifies the survivor as the far prize, placed with code 101; the one under the
  // diver had code 100.
  EXPECT_EQ(left[0]->PatternIndex, 1);
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(form->BonusCollected, 0);
  EXPECT_TRUE(Sounds().empty() || std::count(Sounds().begin(), Sounds().end(), "play:coin") == 0);
}

// The pass compares pixels: a prize whose clear half alone covers the diver stays.
TEST_F(BonusTest, PrizeTouchedOnlyByItsClearPixelsStays) {
  TImageListItem* prizi = form->GameImageList.ImageList.Find("prizi");
  ASSERT_NE(prizi, nullptr);
  const int w = prizi->TileWidth, h = prizi->TileHeight;
  // Two tiles side by side, because the prizes below use pattern 1, the second tile.
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 2 * w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(pic, nullptr, SDL_MapRGBA(pic->format, 0, 0, 0, 0));
  SDL_Rect opaque[2] = {{w / 2, 0, w - w / 2, h}, {w + w / 2, 0, w - w / 2, h}};
  for (SDL_Rect& r : opaque) SDL_FillRect(pic, &r, SDL_MapRGBA(pic->format, 200, 50, 50, 255));
  prizi->Picture.Assign(pic);   // each tile: clear left half, opaque right half
  TPlayer& diver = DiverWithQuad(0, 0, 1, 1);
  const float right = diver.X + diver.Width;
  struct TCase {
    float x;
    // With w = 40 the opaque half starts 20 right of x. The first case puts it at right + 1, just
    // past the diver, the second at right - 2, inside it; in the third the whole prize is clear of
    // the diver.
    bool stays;
  } cases[] = {{right - w / 2.0f + 1, true}, {right - w / 2.0f - 2, false}, {right + 1, true}};
  for (const TCase& c : cases) {
    auto* priz = new TPriz(&form->OmegaSprite1, c.x, diver.Y + 10, 1);
    form->OmegaSprite1.Collision();
    EXPECT_EQ(priz->IsDead(), !c.stays) << c.x - right;
    // Takes away a prize that stayed, so the next pass meets only its own.
    priz->Dead();
    Sweep();
  }
}

TEST_F(BonusTest, CoralsStandStillAndGrassSwaysAndBubbles) {
  auto* coral = new TMPaint(&form->OmegaSprite1, 100, 100, 1);
  EXPECT_EQ(coral->Alpha, 110);
  EXPECT_EQ(All<TTreeBallon>().size(), 0u) << "a coral has no bubbles";
  auto* grass = new TMPaint(&form->OmegaSprite1, 300, 200, 3);
  EXPECT_EQ(grass->Alpha, 250);
  ASSERT_EQ(All<TTreeBallon>().size(), 4u);
  for (TTreeBallon* b : grass->Bubbles) {
    EXPECT_EQ(b->X, -30);
    EXPECT_EQ(b->Y, -30);
    EXPECT_EQ(b->Alpha, 0) << "invisible until its plant starts it";
  }
  std::set<int> patterns;
  int restarts = 0, phaseStart = 0, toggles = 0;
  bool phase = grass->Bubbling;
  for (int f = 1; f <= 4000; ++f) {
    // Taken before any move of this frame, since the plant's move may change its phase and restart
    // its bubbles.
    bool bubbling = grass->Bubbling;
    int pattern = grass->PatternIndex;
    std::array<float, 4> bx, by;
    std::array<int, 4> ba;
    for (int k = 0; k < 4; ++k) {
      bx[k] = grass->Bubbles[size_t(k)]->X;
      by[k] = grass->Bubbles[size_t(k)]->Y;
      ba[k] = grass->Bubbles[size_t(k)]->Alpha;
    }
    // The engine's order: the plant (Z 70), then its bubbles (Z 75).
    coral->Move(0);
    grass->Move(0);
    EXPECT_EQ(coral->PatternIndex, 0);
    patterns.insert(grass->PatternIndex);
    if (grass->PatternIndex != pattern) {
      EXPECT_EQ(grass->PatternIndex, (pattern + 1) % 3) << "frame " << f;
      // After the move the counter stands at 1, 21, 41 and so on whenever the picture has changed.
      EXPECT_EQ((grass->AnimCounter - 1) % 20, 0) << "frame " << f;
    }
    int started = 0;
    for (int k = 0; k < 4; ++k) {
      TTreeBallon* b = grass->Bubbles[size_t(k)];
      // A bubble started in an earlier frame has already faded to 118 or less, so 120 before its
      // own move means the plant has just started it.
      if (b->Alpha == 120 && ba[k] != 120) {
        ++started;
        EXPECT_GE(b->X, 300);
        EXPECT_LT(b->X, 300 + grass->Width);
        EXPECT_GE(b->Y, 220);
        EXPECT_LT(b->Y, 260);
        EXPECT_EQ(b->ScaleX, 1.0f);
        // The checks after the bubble's move then measure from its new start, not from where it
        // rested before.
        bx[k] = b->X;
        by[k] = b->Y;
        ba[k] = b->Alpha;
      }
      b->Move(0);
      // Alpha falls by 2 a move from 120 and the last step is from 6 to 4, so a bubble rises for
      // 58 frames and then rests at 4.
      if (ba[k] >= 6) {
        EXPECT_EQ(b->Y, by[k] - 1);
        EXPECT_LE(std::abs(b->X - bx[k]), 1.0f);
        EXPECT_EQ(b->Alpha, ba[k] - 2);
      } else {
        EXPECT_EQ(b->Y, by[k]) << "a faded bubble rests";
        EXPECT_EQ(b->Alpha, ba[k]);
      }
    }
    EXPECT_TRUE(started == 0 || started == 4) << "all four start together";
    if (started) {
      EXPECT_TRUE(bubbling) << "no bubbles in the quiet phase, frame " << f;
      ++restarts;
    }
    if (grass->Bubbling != phase) {
      EXPECT_GE(f - phaseStart, 200) << "a phase lasts at least 200 frames";
      phase = grass->Bubbling;
      phaseStart = f;
      ++toggles;
    }
  }
  EXPECT_EQ(patterns, (std::set<int>{0, 1, 2}));
  EXPECT_GT(restarts, 0);
  // Two changes prove that a whole phase was seen from start to end; without them the checks
  // inside the loop might hardly have run.
  EXPECT_GT(toggles, 1);
}

}  // namespace
