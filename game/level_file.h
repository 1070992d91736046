// The level file: fixed 128-byte records, little-endian Integers, one double
// (a fish's speed). The byte layout is told in docs/level-format.md.
#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

// Level block read from the level file. Layers are indexed [x][y].
struct TLevelMap {
  int XMax = 0, YMax = 0, StartX = 0, StartY = 0, CellW = 0, CellH = 0;
  int TileLayer[41][41] = {};
  int DecorLayer[41][41] = {};
  int BonusLayer[41][41] = {};
};

// One fish and its closed path of waypoints (centre positions, pixels).
struct TFishRec {
  int Kind = 0, StartX = 0, StartY = 0;
  int PointCount = 0;
  int Points[10][2] = {};
  double Speed = 0;
};

// The tables' sizes; a file announcing more is refused.
inline constexpr int kLevelMaxIndex = 40;   // XMax, YMax
inline constexpr int kMaxFish = 11;
inline constexpr int kMaxWaypoints = 10;
inline constexpr int kFishKinds = 7;        // kinds 1..7
inline constexpr int kLevelRecordSize = 128;

// A level file that cannot be opened, ends too early or announces more than
// the tables hold. The text names the file and what is wrong.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the level file (a Windows-style path relative to the current
// directory) into map and the fish table. Throws EInOutError. A file that
// cannot be opened leaves everything as it was; a later failure leaves what
// was read up to that point.
void LoadLevelFile(TLevelMap& map, const std::string& fileName, int& fishCount,
                   std::array<TFishRec, 11>& fishRecs);

// The file's bytes for a level block and its fish: what the level compiler
// and the tests write. Cells beyond XMax/YMax are not written; fish holds
// fishCount records.
std::string EncodeLevelFile(const TLevelMap& map, int fishCount, const TFishRec* fish);
// One 128-byte fish record.
std::string EncodeFishRecord(const TFishRec& fish);
