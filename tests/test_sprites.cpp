// The sprite engine: Z order, passes, dead sweep and collisions.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/image_list.h"
#include "engine/omega_screen.h"
#include "engine/sprite.h"

namespace {

// A sprite that logs what the engine does to it.
class TProbe : public TSprite {
 public:
  // Both pointers are borrowed and the probe never deletes them. A null freed leaves destructions
  // uncounted.
  TProbe(TOmegaSprite* e, std::string name, std::vector<std::string>* log, int* freed = nullptr)
      : TSprite(e), log_(log), freed_(freed) {
    Name = std::move(name);
  }
  ~TProbe() override {
    if (freed_) ++*freed_;
  }
  void Move(int) override {
    // The entry is written before the hook runs, so whatever the hook causes is logged after the
    // move that caused it. An empty onMove has to be skipped, since calling an empty std::function
    // throws.
    log_->push_back("move " + Name);
    if (onMove) onMove(this);
  }
  void Draw() override { log_->push_back("draw " + Name); }
  // The sprite being told comes first: "b~a" means b was notified about a.
  void OnCollision(TSprite* other) override { log_->push_back(Name + "~" + other->Name); }
  std::function<void(TProbe*)> onMove;

 private:
  std::vector<std::string>* log_;
  int* freed_;
};

// Joins the names in list order, so one-letter names make the whole order readable as a single
// string.
std::string Order(const TOmegaSprite& e) {
  std::string s;
  for (int i = 0; i < e.Count(); ++i) s += e.Items(i)->Name;
  return s;
}

TEST(SpritesTest, NewOrMovedSpritesGoBeforeTheirEqualZ) {
  TOmegaSprite e;
  std::vector<std::string> log;
  new TProbe(&e, "a", &log);
  auto* b = new TProbe(&e, "b", &log);
  EXPECT_EQ(Order(e), "ba");
  EXPECT_EQ(b->Z(), 0);
  auto* c = new TProbe(&e, "c", &log);
  // c enters at the front with Z 0 and then goes to the back, giving "bac". d does the same but
  // lands before c, its equal at Z 5, giving "badc".
  c->SetZ(5);
  auto* d = new TProbe(&e, "d", &log);
  d->SetZ(5);
  EXPECT_EQ(Order(e), "badc");
  auto* f = new TProbe(&e, "f", &log);
  f->SetZ(-3);
  EXPECT_EQ(Order(e), "fbadc");
  c->SetZ(5);  // unchanged: stays where it is
  EXPECT_EQ(Order(e), "fbadc");
  // A real change places c anew: after f at -3 and before b, the first of the sprites at Z 0.
  c->SetZ(0);
  EXPECT_EQ(Order(e), "fcbad");
  EXPECT_EQ(e.Count(), 5);
  // With five sprites the valid indexes are 0 to 4; either side of that gives null instead of
  // reading outside the list.
  EXPECT_EQ(e.Items(5), nullptr);
  EXPECT_EQ(e.Items(-1), nullptr);
  e.Move(0);
  e.Draw();
  // Both passes run from low Z to high, so d, with the highest place in the list, is drawn last
  // and ends up on top.
  EXPECT_EQ(log, (std::vector<std::string>{"move f", "move c", "move b", "move a", "move d",
                                           "draw f", "draw c", "draw b", "draw a", "draw d"}));
}

TEST(SpritesTest, HiddenSpritesDrawNothing) {
  TOmegaSprite e;
  std::vector<std::string> log;
  auto* a = new TProbe(&e, "a", &log);
  new TProbe(&e, "b", &log);
  a->Visible = false;
  e.Draw();
  e.Move(0);
  // Visible affects drawing only: a is missing from the draw entries but still moves.
  EXPECT_EQ(log, (std::vector<std::string>{"draw b", "move b", "move a"}));
}

TEST(SpritesTest, DeadSpritesAreFreedOnceBySweep) {
  int freed = 0;
  std::vector<std::string> log;
  {
    TOmegaSprite e;
    auto* a = new TProbe(&e, "a", &log, &freed);
    auto* b = new TProbe(&e, "b", &log, &freed);
    new TProbe(&e, "c", &log, &freed);
    a->Dead();
    // Marking a twice must not queue it twice; the sweep below would otherwise free it again and
    // the counter would not stop at 2.
    a->Dead();
    b->Dead();
    EXPECT_TRUE(a->IsDead());
    EXPECT_EQ(e.Count(), 3);  // still there until the sweep
    log.clear();
    e.Move(0);
    EXPECT_EQ(log.size(), 3u);  // the dead still move
    e.Dead();
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(Order(e), "c");
    e.Dead();
    EXPECT_EQ(freed, 2);
    // c and d are still alive when the scope ends, so the engine's destructor adds two to the two
    // already swept, which makes 4.
    new TProbe(&e, "d", &log, &freed);
  }
  EXPECT_EQ(freed, 4);  // the engine frees what is left
}

TEST(SpritesTest, ADeadSpriteThatChangesZIsStillSweptAtOnce) {
  int freed = 0;
  std::vector<std::string> log;
  TOmegaSprite e;
  auto* a = new TProbe(&e, "a", &log, &freed);
  new TProbe(&e, "b", &log, &freed);
  a->Dead();
  // The new Z moves a from the middle of its group to the end of the list while it is already
  // marked; the sweep must still find it there.
  a->SetZ(5);
  EXPECT_EQ(Order(e), "ba");
  e.Dead();
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(Order(e), "b");
}

TEST(SpritesTest, PassesWorkOnTheListAsItWasAtTheStart) {
  TOmegaSprite e;
  std::vector<std::string> log;
  int freed = 0;
  auto* c = new TProbe(&e, "c", &log, &freed);
  auto* b = new TProbe(&e, "b", &log, &freed);
  auto* a = new TProbe(&e, "a", &log, &freed);
  // a spawns a sprite that sorts before everything, then kills itself and c;
  // b jumps behind c: nobody is skipped, nobody moves twice.
  a->onMove = [&](TProbe* self) {
    // The first call sees three sprites and goes on. Were a visited again after the spawn, the
    // count would be 4 and no second n would appear.
    if (e.Count() > 3) return;
    auto* n = new TProbe(&e, "n", &log, &freed);
    // n sorts in front of a, a place the pass has already reached, so it first moves in the next
    // pass.
    n->SetZ(-1);
    self->Dead();
    c->Dead();
  };
  b->onMove = [](TProbe* self) { self->SetZ(10); };
  e.Move(0);
  // c is marked dead before its turn but still moves, because only the sweep removes it. b is
  // logged once although it now stands behind c.
  EXPECT_EQ(log, (std::vector<std::string>{"move a", "move b", "move c"}));
  EXPECT_EQ(Order(e), "nacb");
  log.clear();
  e.Dead();
  EXPECT_EQ(freed, 2);
  e.Move(0);
  // The sweep took a and c, which leaves n at Z -1 and b at Z 10.
  EXPECT_EQ(log, (std::vector<std::string>{"move n", "move b"}));
}

TEST(SpritesTest, SpritesFreedDuringAPassAreNotVisited) {
  TOmegaSprite e;
  std::vector<std::string> log;
  auto* c = new TProbe(&e, "c", &log);
  new TProbe(&e, "b", &log);
  auto* a = new TProbe(&e, "a", &log);
  a->onMove = [&](TProbe*) {
    c->Dead();
    // This sweep deletes c while the running pass still has it ahead, so the pass must drop it or
    // it would call into freed memory. Only c is marked, so a is not destroyed inside its own
    // hook.
    e.Dead();
  };
  e.Move(0);
  EXPECT_EQ(log, (std::vector<std::string>{"move a", "move b"}));
  EXPECT_EQ(Order(e), "ab");

  // A sprite deleted outright leaves the list too.
  log.clear();
  // Index 1 is b. Its destructor has to unlink it from the engine, with no Dead call or sweep
  // involved.
  delete e.Items(1);
  EXPECT_EQ(Order(e), "a");
}

struct TCollisionCase {
  const char* what;
  float ax, ay;
  float bx, by;
  bool aOn, bOn;
  bool aDead;
  bool hit;
};

TEST(SpritesTest, CollisionTestsRectanglesOfEnabledLiveSprites) {
  // The right and bottom edges are exclusive. With b at 9.5, 9.9 the 10 x 10 squares share a
  // sliver 0.5 wide and 0.1 high and collide; with b at x 10 they share only an edge and do not.
  const TCollisionCase cases[] = {
      {"overlap", 0, 0, 5, 5, true, true, false, true},
      {"corner pixel", 0, 0, 9.5f, 9.9f, true, true, false, true},
      {"edges touch", 0, 0, 10, 0, true, true, false, false},
      {"apart", 0, 0, 30, 30, true, true, false, false},
      {"one has collisions off", 0, 0, 5, 5, true, false, false, false},
      {"one is dead", 0, 0, 5, 5, true, true, true, false},
  };
  for (const auto& c : cases) {
    TOmegaSprite e;
    std::vector<std::string> log;
    auto* a = new TProbe(&e, "a", &log);
    auto* b = new TProbe(&e, "b", &log);
    a->X = c.ax, a->Y = c.ay, b->X = c.bx, b->Y = c.by;  // 10 x 10 each
    a->CollisionEnabled = c.aOn;
    b->CollisionEnabled = c.bOn;
    if (c.aDead) a->Dead();
    e.Collision();
    if (c.hit) {
      // b was created last and so stands first in the list; it is told first, then a.
      EXPECT_EQ(log, (std::vector<std::string>{"b~a", "a~b"})) << c.what;
    } else {
      EXPECT_TRUE(log.empty()) << c.what;
    }
  }
}

TEST(SpritesTest, CollisionVisitsEveryPairOnce) {
  TOmegaSprite e;
  std::vector<std::string> log;
  // Created in reverse, so that the list order is a, b, c.
  for (const char* n : {"c", "b", "a"}) new TProbe(&e, n, &log);
  for (int i = 0; i < 3; ++i) e.Items(i)->CollisionEnabled = true;
  e.Collision();
  // Three sprites make three pairs, and both sides of a pair are told before the next pair, hence
  // six entries.
  EXPECT_EQ(log, (std::vector<std::string>{"a~b", "b~a", "a~c", "c~a", "b~c", "c~b"}));
}

// Pictures for pixel checks: a 20 x 10 picture of two 10 x 10 tiles; tile 0
// is opaque only in its left column, tile 1 wholly opaque.
class PixelCollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        // Rows are stepped by pitch, since SDL may pad them beyond 20 x 4 bytes. RGBA32 puts the
        // bytes in memory as red, green, blue, alpha, so p[3] is the alpha.
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        p[0] = p[1] = p[2] = 255;
        p[3] = (x == 0 || x >= 10) ? 255 : 0;
      }
    item_ = images_.ImageList.Add();
    item_->Picture.Assign(s);
    item_->TileWidth = 10;
    item_->TileHeight = 10;
  }
  TOmegaImageList images_;
  TImageListItem* item_ = nullptr;
};

TEST_F(PixelCollisionTest, BothPixelChecksLookAtOpaquePixels) {
  struct Case {
    const char* what;
    float bx;
    bool aCheck, bCheck, aMirror;
    int bPattern;
    bool hit;
  } cases[] = {
      // a sits at 0..9 with its opaque column at x = 0; b's tile 0 column at bx.
      {"transparent parts overlap", 5, true, true, false, 0, false},
      {"b's column over a's clear part, a solid", 5, true, true, false, 1, false},
      {"only one checks pixels", 5, true, false, false, 0, true},
      {"a mirrored: its column moves to x = 9", 9, true, true, true, 0, true},
      {"a mirrored, b misses the column", 5, true, true, true, 0, false},
      {"columns meet", 0, true, true, false, 0, true},
  };
  for (const auto& c : cases) {
    TOmegaSprite e;
    std::vector<std::string> log;
    auto* a = new TProbe(&e, "a", &log);
    auto* b = new TProbe(&e, "b", &log);
    a->SetImage(item_);
    b->SetImage(item_);
    b->X = c.bx;
    a->PixelCheck = c.aCheck;
    b->PixelCheck = c.bCheck;
    a->MirrorX = c.aMirror;
    b->PatternIndex = c.bPattern;
    a->CollisionEnabled = b->CollisionEnabled = true;
    // With both checks on, a hit needs one pixel opaque in both. For b at 5 its column is at x 5
    // while a's is at 0, or at 9 when mirrored, so both miss. With one check off, the overlapping
    // rectangles are enough.
    e.Collision();
    EXPECT_EQ(!log.empty(), c.hit) << c.what;
  }
}

TEST_F(PixelCollisionTest, SetImageTakesTheTileSizeAndAssignCopies) {
  TOmegaSprite e;
  auto* a = new TSprite(&e);
  EXPECT_EQ(a->Width, 10);
  item_->TileWidth = 7;
  // A tile height of 0 stands for the full picture height, so Height becomes 10 while Width
  // follows the tile to 7.
  item_->TileHeight = 0;
  a->SetImage(item_);
  EXPECT_EQ(a->Width, 7);
  EXPECT_EQ(a->Height, 10);
  EXPECT_EQ(a->GetPatternRect().Right, 7);
  a->X = 3;
  a->Alpha = 9;
  a->MirrorY = true;
  a->SetZ(4);
  auto* b = new TSprite(&e);
  b->Assign(*a);
  EXPECT_EQ(b->Image, item_);
  EXPECT_EQ(b->X, 3);
  EXPECT_EQ(b->Alpha, 9);
  EXPECT_TRUE(b->MirrorY);
  EXPECT_EQ(b->Z(), 4);
  // Assign also copies the Z, and b goes before a, its equal at Z 4.
  EXPECT_EQ(e.Items(0), b);
}

TEST_F(PixelCollisionTest, SpriteDrawsItsTileAtItsCorner) {
  TOmegaScreen screen;
  ASSERT_TRUE(screen.Initialize());
  images_.Screen = &screen;
  TOmegaSprite e;
  auto* s = new TSprite(&e);
  s->SetImage(item_);
  s->PatternIndex = 1;  // the solid tile
  s->X = 100;
  s->Y = 50;
  // The tile is white, so this tint leaves only the red channel.
  s->Red = 255, s->Green = 0, s->Blue = 0;
  auto* hidden = new TSprite(&e);
  hidden->SetImage(item_);
  hidden->PatternIndex = 1;
  hidden->X = 200;
  hidden->Visible = false;
  screen.Clear(OpaqueBlack);
  ASSERT_TRUE(screen.BeginScene());
  e.Draw();
  screen.EndScene();
  TRGBA in = screen.ReadPixel(105, 55);
  EXPECT_GT(in.r, 200);
  EXPECT_LT(in.g, 40);
  // The tile covers x 100 to 109, so 111 and 99 lie just outside it and must keep the cleared
  // black.
  EXPECT_LT(screen.ReadPixel(111, 55).r, 40);
  EXPECT_LT(screen.ReadPixel(99, 55).r, 40);
  // The hidden sprite would cover this point. It has no red tint, so the green channel is the one
  // that would give it away.
  EXPECT_LT(screen.ReadPixel(205, 5).g, 40);
}

}  // namespace
