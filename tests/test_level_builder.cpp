// The level builder: which code of which layer makes which sprite, where,
// in which order, and how the bonuses are counted.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "game/bonuses.h"
#include "game/level_builder.h"
#include "game/solid_tiles.h"
#include "tests/support/world_fixture.h"

namespace {

class LevelBuilderTest : public WorldRun {
 protected:
  void SetUp() override {
    WorldRun::SetUp();
    form->LevelMap = TLevelMap{};
    form->LevelMap.CellW = 40;
    form->LevelMap.CellH = 30;
  }
  TLevelMap& Map() { return form->LevelMap; }
  // The level's sprites, background first, without the cursor and its bubbles.
  std::vector<TSprite*> Level() const {
    std::vector<TSprite*> out;
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i) {
      TSprite* s = form->OmegaSprite1.Items(i);
      if (s->Name != "cursor" && s->Name != "cursorballon") out.push_back(s);
    }
    return out;
  }
};

TEST_F(LevelBuilderTest, EachCodeMakesItsSpriteOrNothing) {
  struct TCase {
    int layer, code;
    const char* cls;   // the class made, or "" for nothing
    int kind;          // the kind or pattern it shows
    bool counted;      // into BonusTotal
  } cases[] = {
      {0, 1, "TMGround", 0, false},  {0, 2, "TMGround", 1, false}, {0, 3, "TMGround", 2, false},
      {0, 10, "TMBlock", 0, false},  {0, 12, "TMBlock", 2, false}, {0, 15, "TMBlock", 5, false},
      {0, 100, "TPriz", 0, false},   {0, 101, "TPriz", 1, false},
      {0, 0, "", 0, false},          {0, 4, "", 0, false},         {0, 9, "", 0, false},
      {0, 16, "", 0, false},         {0, 99, "", 0, false},        {0, 102, "", 0, false},
      {0, -1, "", 0, false},         {0, 40, "", 0, false},
      {1, 20, "TMPaint", 0, false},  {1, 22, "TMPaint", 2, false}, {1, 24, "TMPaint", 4, false},
      {1, 19, "", 0, false},         {1, 25, "", 0, false},        {1, 1, "", 0, false},
      {2, 40, "TMBonus", 0, true},   {2, 43, "TMBonus", 0, true},  {2, 44, "TMBonus", 1, true},
      {2, 45, "TMBonus", 2, true},   {2, 46, "TMBonus", 2, true},
      // A positive code that builds nothing still counts: such a level never ends.
      {2, 47, "", 0, true},          {2, 1, "", 0, true},          {2, 39, "", 0, true},
      {2, 0, "", 0, false},          {2, -5, "", 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer) + " code " + std::to_string(c.code));
    form->OmegaSprite1.Dead();
    for (TSprite* s : Level()) s->Dead();
    form->OmegaSprite1.Dead();
    Map() = TLevelMap{};
    Map().CellW = 40;
    Map().CellH = 30;
    Map().XMax = 3;
    Map().YMax = 2;
    int (&layer)[41][41] = c.layer == 0 ? Map().TileLayer : c.layer == 1 ? Map().DecorLayer : Map().BonusLayer;
    layer[2][1] = c.code;
    form->BonusCollected = 7;
    BuildLevel(10, 20);
    EXPECT_EQ(form->BonusTotal, c.counted ? 1 : 0);
    EXPECT_EQ(form->BonusCollected, 0);
    std::vector<TSprite*> made;
    for (TSprite* s : Level())
      if (!dynamic_cast<TBackground*>(s) && !dynamic_cast<TRing*>(s) && !dynamic_cast<TTreeBallon*>(s))
        made.push_back(s);
    if (!*c.cls) {
      EXPECT_TRUE(made.empty());
      continue;
    }
    ASSERT_EQ(made.size(), 1u);
    TSprite* s = made[0];
    std::string cls = typeid(*s).name();
    EXPECT_NE(cls.find(c.cls), std::string::npos) << cls;
    EXPECT_EQ(s->X, 10 + 2 * 40);
    EXPECT_EQ(s->Y, 20 + 1 * 30);
    if (auto* b = dynamic_cast<TMBonus*>(s)) {
      EXPECT_EQ(b->Kind, c.kind);
      ASSERT_NE(b->Ring, nullptr);
    } else if (auto* p = dynamic_cast<TMPaint*>(s)) {
      EXPECT_EQ(p->Kind, c.kind);
      EXPECT_EQ(All<TTreeBallon>().size(), c.kind >= 2 ? 4u : 0u);
    } else {
      EXPECT_EQ(s->PatternIndex, c.kind);
    }
  }
}

TEST_F(LevelBuilderTest, WalksRowsFromTheTopLayerByLayer) {
  Map().XMax = 1;
  Map().YMax = 1;
  Map().TileLayer[1][0] = 1;   // made second
  Map().TileLayer[0][1] = 10;  // third
  Map().TileLayer[0][0] = 2;   // first
  Map().BonusLayer[1][1] = 44;
  Map().BonusLayer[0][1] = 45;
  BuildLevel(0, 0);
  std::vector<TSprite*> level = Level();
  ASSERT_FALSE(level.empty());
  EXPECT_NE(dynamic_cast<TBackground*>(level[0]), nullptr) << "the background comes first";
  // A new sprite goes before those of its Z, so the list at Z 100 holds the
  // cells in the reverse of the order they were made.
  std::vector<std::string> z100;
  for (TSprite* s : level)
    if (s->Z() == 100)
      z100.push_back(s->Name + "@" + std::to_string(int(s->X) / 40) + "," + std::to_string(int(s->Y) / 30));
  std::vector<std::string> want = {"bonus@1,1", "bonus@0,1", "block@0,1", "block@1,0", "block@0,0"};
  EXPECT_EQ(z100, want);
  EXPECT_EQ(form->BonusTotal, 2);
}

TEST_F(LevelBuilderTest, GridSizesAtTheEdges) {
  struct TCase {
    int xMax, yMax;
    size_t tiles;   // ground tiles made from a full tile layer
  } cases[] = {
      {0, 0, 1},
      {-1, 5, 0},
      {5, -1, 0},
      {40, 40, 41 * 41},
      {45, 99, 41 * 41},   // never past the table
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.xMax) + " x " + std::to_string(c.yMax));
    for (TSprite* s : Level()) s->Dead();
    form->OmegaSprite1.Dead();
    Map() = TLevelMap{};
    Map().CellW = Map().CellH = 10;
    Map().XMax = c.xMax;
    Map().YMax = c.yMax;
    for (auto& col : Map().TileLayer)
      for (int& cell : col) cell = 1;
    for (auto& col : Map().BonusLayer)
      for (int& cell : col) cell = 99;
    BuildLevel(5, 5);
    EXPECT_EQ(All<TMGround>().size(), c.tiles);
    EXPECT_EQ(size_t(form->BonusTotal), c.tiles);
    EXPECT_EQ(All<TBackground>().size(), 1u);
    if (c.tiles == 1) {
      EXPECT_EQ(All<TMGround>()[0]->X, 5);
      EXPECT_EQ(All<TMGround>()[0]->Y, 5);
    }
  }
}

}  // namespace

namespace {

// A pack without any picture of the level's objects: the level still builds,
// moves and draws, its sprites have sizes 0 and draw nothing.
class LevelWithoutPicturesTest : public WorldRun {
 protected:
  std::vector<std::string> LeftOut() const override {
    return {"background", "ground",  "kirpichi", "prizi",    "kristal1", "kristal2",
            "kristal3",   "kristal4", "kristal5", "kristal6", "money1",   "money2",
            "ring",       "bonusstar", "koral1",  "koral2",   "grass1",   "grass2",
            "grass3",     "treeballon", "panel"};
  }
};

TEST_F(LevelWithoutPicturesTest, BuildsMovesAndDrawsNothing) {
  TTinyLevel level;
  int codes[][2] = {{0, 1}, {0, 12}, {0, 100}, {1, 20}, {1, 23}, {2, 40}, {2, 44}, {2, 46}};
  int x = 0;
  // Cells (0, 5) to (7, 5); the last bonus lies under the diver.
  for (auto [layer, code] : codes) level.cells.push_back({layer, x++, 5, code});
  WriteTinyLevel(1, level);
  form->HideScreen(CurrentScreen);
  StartLevel(1);
  std::vector<TSprite*> made;
  for (int i = 0; i < form->OmegaSprite1.Count(); ++i) {
    TSprite* s = form->OmegaSprite1.Items(i);
    if (s->Name == "block" || s->Name == "priz" || s->Name == "paint" || s->Name == "bonus" ||
        s->Name == "ring" || s->Name == "panel")
      made.push_back(s);
  }
  std::string names;
  for (TSprite* s : made) names += s->Name + " ";
  EXPECT_EQ(made.size(), 2u + 1 + 2 + 4 + 4 + 1) << names;  // the far bonus too
  for (TSprite* s : made) {
    EXPECT_EQ(s->Image, nullptr) << s->Name;
    EXPECT_EQ(s->Width, 0) << s->Name;
    EXPECT_EQ(s->Height, 0) << s->Name;
  }
  Frames(200);
  form->OmegaSprite1.Collision();
  EXPECT_EQ(CurrentScreen, ScreenGamePlay);
  // A bonus without a picture is a point; the diver sitting on it takes it.
  EXPECT_EQ(form->BonusCollected, 1);
}

}  // namespace
