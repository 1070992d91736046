// The level loader on hand-built files: the records are spelt out byte by
// byte here, not through the encoder, so that a fault shared by the loader
// and the encoder still shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "tests/support/harness.h"

namespace {

// One 128-byte record with little-endian Integers at the given offsets.
std::string Rec(std::initializer_list<std::pair<int, int32_t>> ints, double speed = 0) {
  // Bytes that no caller names stay zero, so a field left out reads as 0. The indexing below is
  // unchecked: an offset plus 3 must stay under 128.
  std::string r(128, '\0');
  // Low byte first: 300 at offset 4 puts 2C 01 00 00 into bytes 4 to 7. The cast to unsigned comes
  // before the shift so that negative values split cleanly too; -3 becomes FD FF FF FF.
  for (auto [at, v] : ints)
    for (int i = 0; i < 4; ++i) r[size_t(at + i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
  // The double is copied bit for bit into an integer and stored low byte first in the last eight
  // bytes, 120 to 127. The default of 0 leaves them zero, so records without a speed are not
  // disturbed.
  uint64_t bits;
  std::memcpy(&bits, &speed, 8);
  for (int i = 0; i < 8; ++i) r[size_t(120 + i)] = char((bits >> (8 * i)) & 0xFF);
  return r;
}
std::string Pair(int32_t a, int32_t b) { return Rec({{0, a}, {4, b}}); }
std::string Cell(int32_t code) { return Rec({{0, code}}); }
// The three records ahead of the layers, in file order: size, cell size, start. The sizes are
// highest indices, not counts, so Head(0, 0) announces one cell per layer and Head(1, 0) two.
std::string Head(int xMax, int yMax) {
  return Pair(xMax, yMax) + Pair(40, 30) + Pair(123, 456);
}
// Three layers of one cell each: tile 1, decoration 20, bonus 44.
std::string OneCell() { return Head(0, 0) + Cell(1) + Cell(20) + Cell(44); }
// Kind sits at offset 0, the start at 4 and 8, the point count at 32, ten points from 36 to 115
// and the speed at 120.
std::string FishRec(int kind, int points, double speed = 1.5) {
  std::vector<std::pair<int, int32_t>> f{{0, kind}, {4, 111}, {8, 222}, {32, points}};
  std::string r = Rec({}, speed);
  for (auto [at, v] : f)
    for (int i = 0; i < 4; ++i) r[size_t(at + i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
  // All ten points are written whatever the count says, with a different value for every
  // coordinate, so that a swapped or shifted read shows. Point 9 lies at offsets 108 and 112 and
  // holds 1090 and 1091.
  for (int p = 0; p < 10; ++p)
    for (int c = 0; c < 2; ++c) {
      int32_t v = 1000 + 10 * p + c;
      for (int i = 0; i < 4; ++i) r[size_t(36 + 8 * p + 4 * c + i)] = char((v >> (8 * i)) & 0xFF);
    }
  return r;
}

// The three outputs of the loader are members and keep their contents between loads inside one
// test, which lets a test plant a value and see whether a load touches it.
class LevelFileTest : public HeadlessTest {
 protected:
  void Write(const std::string& bytes) { WriteTextFile("Data\\data5.vdata", bytes); }
  void Load() { LoadLevelFile(map, "Data\\data5.vdata", count, fish); }
  // The loader's error text, or "" when it loads.
  std::string LoadError() {
    // Other exception types are not turned into text; they leave the function and fail the test.
    try {
      Load();
    } catch (const EInOutError& e) {
      return e.what();
    }
    return "";
  }
  TLevelMap map;
  // Starts at -1 so that a test expecting 0 proves that the loader stored it.
  int count = -1;
  // Eleven slots, the same as the highest fish count the loader accepts; Failures checks that 12
  // is refused.
  std::array<TFishRec, 11> fish{};
};

TEST_F(LevelFileTest, OneCellWithFishReadsEveryField) {
  Write(OneCell() + Cell(2) + FishRec(3, 4, 2.25) + FishRec(7, 0, 0.5));
  Load();
  EXPECT_EQ(map.XMax, 0);
  EXPECT_EQ(map.YMax, 0);
  EXPECT_EQ(map.CellW, 40);
  EXPECT_EQ(map.CellH, 30);
  EXPECT_EQ(map.StartX, 123);
  EXPECT_EQ(map.StartY, 456);
  EXPECT_EQ(map.TileLayer[0][0], 1);
  EXPECT_EQ(map.DecorLayer[0][0], 20);
  EXPECT_EQ(map.BonusLayer[0][0], 44);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(fish[0].Kind, 3);
  EXPECT_EQ(fish[0].StartX, 111);
  EXPECT_EQ(fish[0].StartY, 222);
  EXPECT_EQ(fish[0].PointCount, 4);
  EXPECT_EQ(fish[0].Points[0][0], 1000);
  EXPECT_EQ(fish[0].Points[0][1], 1001);
  // The record announces four points, yet the tenth is expected as well: the loader stores the
  // whole point table, and PointCount merely says how much of it counts.
  EXPECT_EQ(fish[0].Points[9][0], 1090);
  EXPECT_EQ(fish[0].Points[9][1], 1091);
  EXPECT_EQ(fish[0].Speed, 2.25);
  EXPECT_EQ(fish[1].Kind, 7);
  EXPECT_EQ(fish[1].PointCount, 0);
  EXPECT_EQ(fish[1].Speed, 0.5);
}

// Ways for a level to have no fish.
TEST_F(LevelFileTest, NoFish) {
  // A count of 0, a file that ends right after the layers, and a negative count.
  for (const std::string& bytes : {OneCell() + Cell(0), OneCell(), OneCell() + Cell(-3)}) {
    // Kind 9 is outside the range the loader accepts, so it can only survive if the slot was not
    // written.
    fish[0].Kind = 9;
    Write(bytes);
    Load();
    EXPECT_LE(count, 0);
    EXPECT_EQ(fish[0].Kind, 9) << "no fish record is read";
    EXPECT_EQ(map.BonusLayer[0][0], 44);
  }
}

TEST_F(LevelFileTest, FullGridIsReadRowByRow) {
  // 40 is the highest index accepted, which makes 41 x 41 cells and 5043 cell records over the
  // three layers.
  std::string bytes = Head(40, 40);
  // The file runs layer by layer and row by row with x fastest, while the arrays are indexed
  // [x][y]. The value tells where a cell belongs: decoration at x 3, y 7 is 10307, and swapped
  // axes would give 10703.
  for (int layer = 0; layer < 3; ++layer)
    for (int y = 0; y <= 40; ++y)
      for (int x = 0; x <= 40; ++x) bytes += Cell(10000 * layer + 100 * x + y);
  Write(bytes + Cell(0));
  Load();
  for (int y = 0; y <= 40; ++y)
    for (int x = 0; x <= 40; ++x) {
      ASSERT_EQ(map.TileLayer[x][y], 100 * x + y);
      ASSERT_EQ(map.DecorLayer[x][y], 10000 + 100 * x + y);
      ASSERT_EQ(map.BonusLayer[x][y], 20000 + 100 * x + y);
    }
  EXPECT_EQ(count, 0);
}

TEST_F(LevelFileTest, SmallGridLeavesTheRestOfTheLayersAlone) {
  // Marks just right of the grid, just below it and in the far corner; the loader must not clear
  // what the file does not cover.
  map.TileLayer[2][0] = map.TileLayer[0][1] = map.BonusLayer[40][40] = 77;
  // Two columns and one row, so the tiles are 1 and 2, the decorations 3 and 4, the bonuses 5 and
  // 6, and the last record is the fish count.
  Write(Head(1, 0) + Cell(1) + Cell(2) + Cell(3) + Cell(4) + Cell(5) + Cell(6) + Cell(0));
  Load();
  EXPECT_EQ(map.TileLayer[0][0], 1);
  EXPECT_EQ(map.TileLayer[1][0], 2);
  EXPECT_EQ(map.DecorLayer[0][0], 3);
  EXPECT_EQ(map.BonusLayer[1][0], 6);
  EXPECT_EQ(map.TileLayer[2][0], 77);
  EXPECT_EQ(map.TileLayer[0][1], 77);
  EXPECT_EQ(map.BonusLayer[40][40], 77);
}

TEST_F(LevelFileTest, EndInsideTheLayersPassesOverTheRest) {
  map.DecorLayer[1][0] = 55;
  map.BonusLayer[0][0] = 66;
  fish[0].Kind = 9;
  // Two columns: the tile layer and one decoration cell, then the end.
  Write(Head(1, 0) + Cell(1) + Cell(2) + Cell(20));
  Load();
  EXPECT_EQ(map.TileLayer[1][0], 2);
  EXPECT_EQ(map.DecorLayer[0][0], 20);
  EXPECT_EQ(map.DecorLayer[1][0], 55);
  EXPECT_EQ(map.BonusLayer[0][0], 66);
  // Running out between two records is no error and means no fish. A file cut inside a record is
  // refused, as Failures checks.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(fish[0].Kind, 9);
}

TEST_F(LevelFileTest, NegativeSizeHasNoCells) {
  map.TileLayer[0][0] = 5;
  // XMax of -1 leaves no columns even though YMax allows four rows, so Cell(1) is taken as the
  // fish count and not as a tile.
  Write(Pair(-1, 3) + Pair(40, 40) + Pair(1, 2) + Cell(1) + FishRec(2, 0));
  Load();
  EXPECT_EQ(map.XMax, -1);
  EXPECT_EQ(map.TileLayer[0][0], 5);
  ASSERT_EQ(count, 1) << "the fish count follows the start record";
  EXPECT_EQ(fish[0].Kind, 2);
}

TEST_F(LevelFileTest, NextLevelReplacesTheFish) {
  Write(OneCell() + Cell(3) + FishRec(1, 0) + FishRec(2, 0) + FishRec(3, 0));
  Load();
  ASSERT_EQ(count, 3);
  Write(OneCell() + Cell(1) + FishRec(6, 2));
  Load();
  ASSERT_EQ(count, 1);
  EXPECT_EQ(fish[0].Kind, 6);
  EXPECT_EQ(fish[0].PointCount, 2);
}

// Every failure is an input/output error naming the file and what is wrong.
TEST_F(LevelFileTest, Failures) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> words;
  };
  // Four whole records, the header and the tile, and then 60 bytes of the decoration cell.
  const std::string part = std::string(OneCell(), 0, 128 * 4 + 60);
  const std::vector<Case> cases = {
      {"empty file", "", {"size record"}},
      {"inside the size record", std::string(100, '\0'), {"size record"}},
      {"inside the cell-size record", Pair(0, 0) + std::string(10, '\0'), {"cell-size record"}},
      {"inside the start record", Pair(0, 0) + Pair(1, 1), {"start record"}},
      {"short last record in the layers", part, {"cell record"}},
      {"short fish-count record", OneCell() + std::string(127, '\0'), {"fish-count record"}},
      {"inside an announced fish", OneCell() + Cell(2) + FishRec(1, 0), {"fish record"}},
      {"short fish record", OneCell() + Cell(1) + FishRec(1, 0).substr(0, 120), {"fish record"}},
      {"XMax above 40", Head(41, 0) + Cell(1), {"XMax", "41"}},
      {"YMax above 40", Head(0, 41) + Cell(1), {"YMax", "41"}},
      {"FishCount above 11", OneCell() + Cell(12), {"FishCount", "12"}},
      {"PointCount above 10", OneCell() + Cell(1) + FishRec(1, 11), {"PointCount", "11"}},
      {"Kind 0", OneCell() + Cell(1) + FishRec(0, 1), {"Kind", "0"}},
      {"Kind 8", OneCell() + Cell(1) + FishRec(8, 1), {"Kind", "8"}},
      {"Kind negative", OneCell() + Cell(1) + FishRec(-2, 1), {"Kind", "-2"}},
  };
  for (const Case& c : cases) {
    Write(c.bytes);
    std::string error = LoadError();
    // A load that wrongly succeeds gives an empty text and fails here, so no separate check for a
    // throw is needed.
    EXPECT_NE(error.find("Data\\data5.vdata"), std::string::npos) << c.what << ": " << error;
    for (const std::string& w : c.words)
      EXPECT_NE(error.find(w), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(LevelFileTest, MissingFileChangesNothing) {
  map.XMax = 7;
  map.TileLayer[3][3] = 9;
  count = 4;
  std::string error;
  // Written out because LoadError reads the fixed path of the fixture.
  try {
    LoadLevelFile(map, "Data\\data99.vdata", count, fish);
  } catch (const EInOutError& e) {
    error = e.what();
  }
  EXPECT_NE(error.find("Data\\data99.vdata"), std::string::npos) << error;
  EXPECT_EQ(map.XMax, 7);
  EXPECT_EQ(map.TileLayer[3][3], 9);
  EXPECT_EQ(count, 4);
}

// A refused size is never stored, and a refused fish leaves only the fish
// read before it, so nothing later walks outside the tables or meets the
// previous level's fish.
TEST_F(LevelFileTest, RefusalsKeepTheTablesSafe) {
  Write(OneCell() + Cell(3) + FishRec(1, 0) + FishRec(2, 0) + FishRec(3, 0));
  Load();
  map.XMax = 0;
  Write(Head(41, 3));
  EXPECT_NE(LoadError(), "");
  EXPECT_EQ(map.XMax, 0);
  // The second of three fish has a kind out of range. The count must end at 1, neither the 3
  // announced here nor the 3 left by the first load.
  Write(OneCell() + Cell(3) + FishRec(5, 0) + FishRec(9, 0) + FishRec(4, 0));
  EXPECT_NE(LoadError(), "");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(fish[0].Kind, 5);
}

// What the level compiler writes reads back the same.
TEST_F(LevelFileTest, EncodedLevelReadsBack) {
  TLevelMap out;
  out.XMax = 3;
  out.YMax = 2;
  out.CellW = 50;
  out.CellH = 45;
  out.StartX = -5;
  out.StartY = 600;
  // The far corner of a grid that is not square, so exchanged axes cannot pass unnoticed.
  out.TileLayer[3][2] = 15;
  out.DecorLayer[1][2] = 24;
  out.BonusLayer[2][0] = 46;
  TFishRec f;
  f.Kind = 4;
  f.PointCount = 10;
  f.Points[9][1] = -7;
  // 0.1 has no exact binary form; the exact comparison below holds because the eight bytes travel
  // unchanged, without a detour through decimal text.
  f.Speed = 0.1;
  Write(EncodeLevelFile(out, 1, &f));
  Load();
  EXPECT_EQ(map.XMax, 3);
  EXPECT_EQ(map.CellH, 45);
  EXPECT_EQ(map.StartX, -5);
  EXPECT_EQ(map.TileLayer[3][2], 15);
  EXPECT_EQ(map.DecorLayer[1][2], 24);
  EXPECT_EQ(map.BonusLayer[2][0], 46);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(fish[0].Points[9][1], -7);
  EXPECT_EQ(fish[0].Speed, 0.1);
}

}  // namespace
