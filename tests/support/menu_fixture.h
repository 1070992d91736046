// Fixture packs for scenario tests, made from the checked-in picture tables
// (assets/art/*_pictures.tsv): every picture a pack holds, at its real tile
// size and tile count, each tile one plain colour so that a test can tell
// pictures and tiles apart by a pixel.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One line of a picture table.
struct TFixturePicture {
  std::string name;          // exact picture name (ASCII)
  int tileW = 0, tileH = 0;  // one tile
  int tiles = 0;             // side by side in one row
  bool transparent = true;
};

// A pack and the table that lists its pictures.
struct TPictureTable {
  std::string pack;          // as the game opens it, e.g. "Data\\data1.oil"
  std::string path;          // the table in the source tree
  std::vector<TFixturePicture> pictures;
};

// Reads a table; throws std::runtime_error naming the file and line of a
// malformed row or a name listed twice.
std::vector<TFixturePicture> ReadPictureTable(const std::string& path);
// Every checked-in table, read once.
const std::vector<TPictureTable>& PictureTables();
// The table that lists name, or nullptr; its row in *row.
const TPictureTable* TableOf(const std::string& name, const TFixturePicture** row = nullptr);

// The pictures of the menu pack, "Data\\data1.oil".
const std::vector<TFixturePicture>& MenuFixturePictures();

// Writes the pack of a table under dir (folders made as needed); throws on
// failure. Pictures named in leaveOut are not written (tests of a missing
// picture).
void WriteFixturePack(const std::string& dir, const TPictureTable& table,
                      const std::vector<std::string>& leaveOut = {});
// The menu pack: "Data/data1.oil" under dir.
void WriteMenuFixturePack(const std::string& dir = ".",
                          const std::vector<std::string>& leaveOut = {});

// The colour (0xRRGGBB) that fills tile t of picture i of its table.
uint32_t FixtureTileColour(int pictureIndex, int tile);

// The tile size of a listed picture; {0, 0} when no table lists it.
struct TFixtureSize { int w = 0, h = 0; };
TFixtureSize FixtureTileSize(const std::string& name);
