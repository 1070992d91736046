// Level sources: the readable text form of a level (docs/levels.md), its
// compiler into the game's ".vdata" records and the checker of the rules a
// shipped level keeps (fits the screen, nothing inside walls).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelsrc {

struct FishPath {
  int kind = 1;
  double speed = 1.0;
  int startX = 0, startY = 0;
  std::vector<std::pair<int, int>> points;
  int line = 0;  // source line, for messages
};

struct LevelSource {
  std::string title;
  int cols = 0, rows = 0;       // grid size in cells
  int cellW = 0, cellH = 0;
  int startX = 0, startY = 0;   // the diver's centre
  std::vector<int> tiles, decor, bonus;  // row by row, cols * rows each
  std::vector<FishPath> fish;

  int At(const std::vector<int>& layer, int x, int y) const { return layer[y * cols + x]; }
};

// Parses a source text; on error returns false with "FILE:LINE: reason".
bool ParseLevel(const std::string& text, const std::string& fileName, LevelSource& out,
                std::string& error);
bool ReadLevelFile(const std::string& path, LevelSource& out, std::string& error);

// The 128-byte records of the level file.
std::vector<uint8_t> CompileLevel(const LevelSource& level);

// Geometric rules of a playable level; each problem is one message naming
// the source file (and the fish's line where there is one).
std::vector<std::string> CheckLevel(const LevelSource& level, const std::string& fileName);

// Tile codes that stop the diver (ground and bricks).
bool IsSolidCode(int code);

}  // namespace levelsrc
