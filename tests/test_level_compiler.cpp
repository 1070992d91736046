// The level compiler: the bytes it writes, the errors it names, the rules its
// checker keeps, and the 27 shipped levels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/level_source.h"

namespace {

using levelsrc::LevelSource;

// Sends short level texts through the parser, then hands the parsed level either to the compiler,
// whose bytes are read back at fixed offsets, or to the checker, which returns a list of problems.
// A text the parser rejects gives one error string instead, and never gets to the other two steps.
// The byte readers put numbers together low byte first, so the expected file layout doesn't depend
// on the machine running the tests. The last test repeats the path for the shipped sources and
// compares the result with the built level files, which must therefore exist beforehand.
int32_t IntAt(const std::vector<uint8_t>& b, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(b[at + i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// Gathers eight bytes, lowest first, and copies the bit pattern into the double; a cast would
// convert the integer's value instead. For 1.25 the bytes are six zeros, then F4 and 3F. There is
// no bounds check, so the caller must make sure that at + 8 stays within the data.
double DoubleAt(const std::vector<uint8_t>& b, size_t at) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= uint64_t(b[at + i]) << (8 * i);
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// A failed parse is recorded but doesn't stop the test, because the fatal ASSERT macros can't be
// used in a function that returns a value. The caller then goes on with whatever the parser had
// filled in.
LevelSource Parse(const std::string& text) {
  LevelSource lv;
  std::string error;
  EXPECT_TRUE(levelsrc::ParseLevel(text, "tiny.txt", lv, error)) << error;
  return lv;
}

// Three cells in a row: a brick, a prize, an empty cell with grass and a
// coin; one fish with two waypoints.
const char kTiny[] =
    "# a comment\n"
    "title Малый\n"
    "cell 40 40\n"
    "start 100 20\n"
    "tiles\n"
    "CP.\n"
    "\n"
    "decor\n"
    "..w\n"
    "bonus\n"
    "..$\n"
    "fish 7 1.25 60 20 : 10 20 110 -3\n";

TEST(LevelCompiler, WritesTheRecordsOfTheLevelFile) {
  LevelSource lv = Parse(kTiny);
  EXPECT_EQ(lv.title, "Малый");
  std::vector<uint8_t> b = levelsrc::CompileLevel(lv);
  // size, cell, start, 3 x 3 cells, fish count, one fish
  ASSERT_EQ(b.size(), 128u * (3 + 9 + 1 + 1));
  // Turns a record number into its byte offset; every record takes 128 bytes, so the fish at
  // record 13 starts at byte 1664.
  auto rec = [](int n) { return size_t(128) * n; };
  // The file stores the last index and not the count: three columns give 2, and the single row
  // gives 0.
  EXPECT_EQ(IntAt(b, rec(0)), 2);  // XMax
  EXPECT_EQ(IntAt(b, rec(0) + 4), 0);  // YMax
  EXPECT_EQ(IntAt(b, rec(1)), 40);
  EXPECT_EQ(IntAt(b, rec(1) + 4), 40);
  EXPECT_EQ(IntAt(b, rec(2)), 100);
  EXPECT_EQ(IntAt(b, rec(2) + 4), 20);
  // The maps follow one another whole, not interleaved cell by cell: "CP." gives 12, 100, 0, then
  // "..w" gives 0, 0, 22, and "..$" gives 0, 0, 44.
  const int cells[] = {12, 100, 0, 0, 0, 22, 0, 0, 44};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(IntAt(b, rec(3 + i)), cells[i]) << "cell record " << i;
  EXPECT_EQ(IntAt(b, rec(12)), 1);
  // Within a fish record come the kind, the start X and Y, the waypoint count at 32, the waypoint
  // pairs from 36, and the speed in the last eight bytes.
  size_t f = rec(13);
  EXPECT_EQ(IntAt(b, f), 7);
  EXPECT_EQ(IntAt(b, f + 4), 60);
  EXPECT_EQ(IntAt(b, f + 8), 20);
  EXPECT_EQ(IntAt(b, f + 32), 2);
  EXPECT_EQ(IntAt(b, f + 36), 10);
  EXPECT_EQ(IntAt(b, f + 40), 20);
  EXPECT_EQ(IntAt(b, f + 44), 110);
  EXPECT_EQ(IntAt(b, f + 48), -3);
  EXPECT_EQ(IntAt(b, f + 52), 0);  // unused waypoints stay zero
  EXPECT_DOUBLE_EQ(DoubleAt(b, f + 120), 1.25);
  // Bytes the format leaves unused are zero, so a rebuild gives the same file.
  for (size_t at : {rec(0) + 8, rec(5) + 4, rec(12) + 4, f + 12, f + 116})
    EXPECT_EQ(IntAt(b, at), 0) << "offset " << at;
}

TEST(LevelCompiler, ALevelWithoutFishEndsWithACountOfZero) {
  std::string text = kTiny;
  // The fish line is the last one in the text, so erasing from there to the end removes nothing
  // else.
  text.erase(text.find("fish"));
  std::vector<uint8_t> b = levelsrc::CompileLevel(Parse(text));
  // The count record is written even when it is zero: 3 header records, 9 cells and the count make
  // 13.
  ASSERT_EQ(b.size(), 128u * 13);
  EXPECT_EQ(IntAt(b, 128 * 12), 0);
}

TEST(LevelCompiler, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::string head = "cell 40 40\nstart 100 20\n";
  const Case cases[] = {
      {"unknown cell", head + "tiles\nCX.\ndecor\n...\nbonus\n...\n",
       "tiny.txt:4: unknown tiles cell 'X' in column 2"},
      {"ragged row", head + "tiles\n...\n..\ndecor\n...\n...\nbonus\n...\n...\n",
       "tiny.txt:5: row is 2 cells wide"},
      {"short layer", head + "tiles\n...\n...\ndecor\n...\nbonus\n...\n...\n",
       "tiny.txt:6: decor has 1 rows, tiles have 2"},
      {"bonus cell in decor", head + "tiles\n...\ndecor\n.$.\nbonus\n...\n",
       "tiny.txt:6: unknown decor cell '$'"},
      {"missing map", head + "tiles\n...\nbonus\n...\n", "no decor map"},
      {"fish kind", head + "tiles\n...\ndecor\n...\nbonus\n...\nfish 8 1 10 10\n",
       "tiny.txt:9: fish kind must be 1 to 7"},
      {"fish waypoint", head + "tiles\n...\ndecor\n...\nbonus\n...\nfish 1 1 10 10 : 5\n",
       "tiny.txt:9: waypoint without Y"},
      {"fish speed", head + "tiles\n...\ndecor\n...\nbonus\n...\nfish 1 0 10 10\n",
       "fish speed must be above 0"},
      {"unknown word", "cel 40 40\n", "tiny.txt:1: unknown line 'cel'"},
      {"no start", "cell 40 40\ntiles\n.\ndecor\n.\nbonus\n.\n", "no start line"},
  };
  for (const Case& c : cases) {
    LevelSource lv;
    std::string error;
    EXPECT_FALSE(levelsrc::ParseLevel(c.text, "tiny.txt", lv, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
  std::string tooMany = head + "tiles\n...\ndecor\n...\nbonus\n...\n";
  for (int i = 0; i < 12; ++i) tooMany += "fish 1 1 10 10\n";
  LevelSource lv;
  std::string error;
  EXPECT_FALSE(levelsrc::ParseLevel(tooMany, "tiny.txt", lv, error));
  EXPECT_NE(error.find("tiny.txt:20: a level has at most 11 fish"), std::string::npos) << error;
}

// A field of 10 x 6 cells: walls round the edge, a pillar in the middle;
// bonusRow is the second row of the bonus map.
std::string Field(const std::string& start, const std::string& fish,
                  const std::string& bonusRow = ".$........") {
  // The field measures 400 x 240 pixels, and the pillar at column 5, row 3 covers X 200 to 240 and
  // Y 120 to 160. The coordinates in the checker's cases rely on this. A bonusRow must be ten
  // characters wide like the other rows, and fish text goes last, with its own line break.
  const std::string empty = "..........\n";
  std::string decor;
  for (int i = 0; i < 6; ++i) decor += empty;
  return "cell 40 40\nstart " + start +
         "\ntiles\n"
         "AAAAAAAAAA\n"
         "A........A\n"
         "A........A\n"
         "A....B...A\n"
         "A........A\n"
         "gggggggggg\n"
         "decor\n" + decor + "bonus\n" + empty + bonusRow + "\n" + empty + empty + empty + empty +
         fish;
}

TEST(LevelChecker, NamesEveryBrokenRule) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // nullptr: the level keeps every rule
  };
  // Each text is well formed and breaks a rule only in its content. In the loop case the way back
  // from 280,180 to 180,100 passes X 240 at Y 148, inside the pillar, while the other two legs
  // miss it.
  const Case cases[] = {
      {"a sound level", Field("110 120", "fish 1 1 300 100 : 300 100 330 100\n"), nullptr},
      {"bonus in a wall", Field("110 120", "", "$........."), "bonus at cell 0,1 lies inside a solid tile"},
      {"no bonus", Field("110 120", "", ".........."), "the level has no bonus"},
      {"start in a wall", Field("200 160", ""), "diver start lies inside a solid tile"},
      {"start off the field", Field("110 300", ""), "diver start lies outside the field"},
      {"start beyond the limits", Field("30 120", ""), "outside the diver's movement limits"},
      {"fish start in a wall", Field("110 120", "fish 2 1 220 140 : 300 60\n"),
       "fish start lies inside a solid tile"},
      {"waypoint outside", Field("110 120", "fish 2 1 300 60 : 340 60 500 60\n"),
       "waypoint 2 lies outside the field"},
      {"path through the pillar", Field("110 120", "fish 3 1 300 140 : 300 140 160 140\n"),
       "fish path runs through a wall"},
      // closing the loop from the last waypoint back to the first crosses the pillar
      {"loop through the pillar", Field("110 120", "fish 1 1 180 100 : 180 100 320 100 280 180\n"),
       "fish path runs through a wall"},
      {"fish over the start", Field("110 120", "fish 1 1 300 100 : 120 110\n"),
       "fish swims over the diver's start"},
      {"too fast", Field("110 120", "fish 1 12 300 100 : 330 100\n"), "faster than 10 pixels"},
      {"walled-in bonus",
       "cell 40 40\nstart 110 120\ntiles\n"
       "AAAAAAAAAA\nA.....A..A\nA.....A..A\nA.....AAAA\nA........A\ngggggggggg\n"
       "decor\n..........\n..........\n..........\n..........\n..........\n..........\n"
       "bonus\n..........\n.$.....$..\n..........\n..........\n..........\n..........\n",
       "bonus at cell 7,1 cannot be reached from the start"},
  };
  for (const Case& c : cases) {
    LevelSource lv;
    std::string error;
    ASSERT_TRUE(levelsrc::ParseLevel(c.text, "f.txt", lv, error)) << c.what << ": " << error;
    std::vector<std::string> problems = levelsrc::CheckLevel(lv, "f.txt");
    if (!c.message) {
      // The message after << is evaluated only when the expectation fails, so front() is never
      // called on an empty list.
      EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.front();
      continue;
    }
    bool found = false;
    // One fault may break several rules at once, so the expected message may stand anywhere in the
    // list.
    for (const std::string& p : problems) found = found || p.find(c.message) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": " << (problems.empty() ? "no problem" : problems.front());
  }
}

TEST(LevelChecker, FieldAndCellsMustSuitTheScreenAndTheTiles) {
  // 21 columns and 14 rows of 40 pixels give the 840 x 560 named in the message. The one bonus in
  // the first bonus row keeps the missing-bonus rule quiet, so that exactly one problem remains.
  std::string row(21, '.');
  std::string text = "cell 40 40\nstart 110 120\ntiles\n";
  for (int i = 0; i < 14; ++i) text += row + "\n";
  text += "decor\n";
  for (int i = 0; i < 14; ++i) text += row + "\n";
  text += "bonus\n" + std::string(10, '.') + "*" + std::string(10, '.') + "\n";
  for (int i = 0; i < 13; ++i) text += row + "\n";
  LevelSource lv = Parse(text);
  std::vector<std::string> problems = levelsrc::CheckLevel(lv, "wide.txt");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("field of 840 x 560 pixels does not fit"), std::string::npos);

  lv = Parse(Field("110 120", ""));
  // The width is changed after parsing, so this tests the checker alone. The cell size must be the
  // first problem listed, whatever else the change upsets.
  lv.cellW = 32;
  problems = levelsrc::CheckLevel(lv, "small.txt");
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("cells must be 40 x 40"), std::string::npos);
}

// A file that can't be opened gives an empty vector, which the caller then sees as a difference in
// size.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Every shipped level keeps the rules, and the build's level files are the
// compiled sources.
TEST(ShippedLevels, KeepTheRulesAndAreBuilt) {
  for (int n = 1; n <= 27; ++n) {
    char name[32];
    // Source names are padded to two digits but built names are not: level01.txt belongs to
    // data1.vdata.
    std::snprintf(name, sizeof name, "level%02d.txt", n);
    std::string source = std::string(KV_SOURCE_DIR) + "/assets/levels/" + name;
    LevelSource lv;
    std::string error;
    ASSERT_TRUE(levelsrc::ReadLevelFile(source, lv, error)) << error;
    // Each broken rule becomes a failure of its own and the loop goes on, so one run lists the
    // problems of all levels that can be read.
    for (const std::string& p : levelsrc::CheckLevel(lv, source)) ADD_FAILURE() << p;
    std::vector<uint8_t> built =
        ReadBytes(std::string(KV_RUN_DIR) + "/Data/data" + std::to_string(n) + ".vdata");
    std::vector<uint8_t> compiled = levelsrc::CompileLevel(lv);
    EXPECT_EQ(built.size(), compiled.size()) << name << ": rebuild the levels";
    size_t same = 0;
    while (same < built.size() && same < compiled.size() && built[same] == compiled[same]) ++same;
    // The matching prefix must reach the end of both files. If the built file were only cut short,
    // the prefix would cover all of it and still fall short of the compiled size.
    EXPECT_TRUE(same == built.size() && same == compiled.size())
        << name << " differs from its source from byte " << same << ": rebuild the levels";
  }
}

}  // namespace
