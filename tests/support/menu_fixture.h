// A small menu pack for scenario tests: every picture the menu screens look
// up, as plain coloured tiles of plausible sizes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TFixturePicture {
  std::string name;     // exact picture name (ASCII)
  int tileW, tileH;     // one tile
  int columns, rows;    // tiles laid out column by column, then row by row
};

// Every menu picture with its tile layout.
const std::vector<TFixturePicture>& MenuFixturePictures();

// Writes "Data/data1.oil" under dir (made as needed); throws on failure.
// Pictures named in leaveOut are not written (tests of a missing picture).
void WriteMenuFixturePack(const std::string& dir = ".",
                          const std::vector<std::string>& leaveOut = {});

// The colour (0xRRGGBB) that fills tile t of picture i of the list, so that a
// test can tell pictures and tiles apart by a pixel.
uint32_t FixtureTileColour(int pictureIndex, int tile);

// The tile size of a fixture picture; {0, 0} when it is not in the list.
struct TFixtureSize { int w = 0, h = 0; };
TFixtureSize FixtureTileSize(const std::string& name);
