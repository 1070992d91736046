#include "game/level_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/win_path.h"

namespace {

int32_t GetInt(const unsigned char* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24);
}

double GetDouble(const unsigned char* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void PutInt(std::string& out, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
}

void PutDouble(std::string& out, size_t at, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) out[at + size_t(i)] = char((bits >> (8 * i)) & 0xFF);
}

// A file of 128-byte records read one at a time.
class TRecordReader {
 public:
  explicit TRecordReader(const std::string& fileName) : name_(fileName) {
    std::error_code ec;
    std::string host = MapPath(fileName);
    if (!std::filesystem::is_regular_file(host, ec)) Fail("cannot open the level file");
    in_.open(host, std::ios::binary);
    if (!in_) Fail("cannot open the level file");
    in_.seekg(0, std::ios::end);
    left_ = uint64_t(in_.tellg());
    in_.seekg(0);
  }
  bool Eof() const { return left_ == 0; }
  // One whole record; a file that ends inside it is a read error.
  const unsigned char* Read(const char* what) {
    if (left_ < kLevelRecordSize) Fail(std::string("the file ends inside ") + what);
    if (!in_.read(reinterpret_cast<char*>(buf_), kLevelRecordSize))
      Fail(std::string("cannot read ") + what);
    left_ -= kLevelRecordSize;
    return buf_;
  }
  [[noreturn]] void Fail(const std::string& what) const {
    throw EInOutError(name_ + ": " + what);
  }
  // A value the tables cannot hold.
  [[noreturn]] void Refuse(const std::string& field, int value, const std::string& rule) const {
    Fail(field + " is " + std::to_string(value) + ", " + rule);
  }

 private:
  std::string name_;
  std::ifstream in_;
  uint64_t left_ = 0;
  unsigned char buf_[kLevelRecordSize] = {};
};

}  // namespace

void LoadLevelFile(TLevelMap& map, const std::string& fileName, int& fishCount,
                   std::array<TFishRec, 11>& fishRecs) {
  TRecordReader file(fileName);

  // Values beyond the tables are refused before they are stored, so that
  // nothing later walks outside the layers or the fish table.
  const unsigned char* r = file.Read("the size record");
  int xMax = GetInt(r), yMax = GetInt(r + 4);
  if (xMax > kLevelMaxIndex) file.Refuse("XMax", xMax, "above 40");
  if (yMax > kLevelMaxIndex) file.Refuse("YMax", yMax, "above 40");
  map.XMax = xMax;
  map.YMax = yMax;
  r = file.Read("the cell-size record");
  map.CellW = GetInt(r);
  map.CellH = GetInt(r + 4);
  r = file.Read("the start record");
  map.StartX = GetInt(r);
  map.StartY = GetInt(r + 4);

  // A file that ends inside the layers is no error: the remaining cells keep
  // what they held, and the level has no fish.
  for (auto* layer : {map.TileLayer, map.DecorLayer, map.BonusLayer})
    for (int y = 0; y <= yMax; ++y)
      for (int x = 0; x <= xMax; ++x) {
        if (file.Eof()) continue;
        layer[x][y] = GetInt(file.Read("a cell record"));
      }

  if (file.Eof()) {
    fishCount = 0;
    return;
  }
  r = file.Read("the fish-count record");
  int count = GetInt(r);
  if (count > kMaxFish) file.Refuse("FishCount", count, "above 11");
  // The count names only the records read so far, so a failure below never
  // leaves the previous level's fish in the table.
  fishCount = 0;
  for (int k = 0; k < count; ++k) {
    r = file.Read("a fish record");
    TFishRec f;
    f.Kind = GetInt(r);
    f.StartX = GetInt(r + 4);
    f.StartY = GetInt(r + 8);
    f.PointCount = GetInt(r + 32);
    for (int p = 0; p < kMaxWaypoints; ++p) {
      f.Points[p][0] = GetInt(r + 36 + 8 * p);
      f.Points[p][1] = GetInt(r + 40 + 8 * p);
    }
    f.Speed = GetDouble(r + 120);
    const std::string which = "fish " + std::to_string(k + 1) + ": ";
    if (f.Kind < 1 || f.Kind > kFishKinds) file.Refuse(which + "Kind", f.Kind, "outside 1 to 7");
    if (f.PointCount > kMaxWaypoints) file.Refuse(which + "PointCount", f.PointCount, "above 10");
    fishRecs[size_t(k)] = f;
    fishCount = k + 1;
  }
  fishCount = count;
}

std::string EncodeFishRecord(const TFishRec& f) {
  std::string rec(kLevelRecordSize, '\0');
  PutInt(rec, 0, f.Kind);
  PutInt(rec, 4, f.StartX);
  PutInt(rec, 8, f.StartY);
  PutInt(rec, 32, f.PointCount);
  for (int p = 0; p < kMaxWaypoints; ++p) {
    PutInt(rec, size_t(36 + 8 * p), f.Points[p][0]);
    PutInt(rec, size_t(40 + 8 * p), f.Points[p][1]);
  }
  PutDouble(rec, 120, f.Speed);
  return rec;
}

std::string EncodeLevelFile(const TLevelMap& map, int fishCount, const TFishRec* fish) {
  auto pair = [](int a, int b) {
    std::string rec(kLevelRecordSize, '\0');
    PutInt(rec, 0, a);
    PutInt(rec, 4, b);
    return rec;
  };
  std::string out = pair(map.XMax, map.YMax) + pair(map.CellW, map.CellH) +
                    pair(map.StartX, map.StartY);
  // Cells the table does not hold (a grid announced too large) are written as 0.
  auto cell = [](const int (&layer)[41][41], int x, int y) {
    return x <= kLevelMaxIndex && y <= kLevelMaxIndex ? layer[x][y] : 0;
  };
  for (const auto* layer : {&map.TileLayer, &map.DecorLayer, &map.BonusLayer})
    for (int y = 0; y <= map.YMax; ++y)
      for (int x = 0; x <= map.XMax; ++x) out += pair(cell(*layer, x, y), 0);
  out += pair(fishCount, 0);
  for (int k = 0; k < fishCount && fish; ++k) out += EncodeFishRecord(fish[k]);
  return out;
}
