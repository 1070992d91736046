/*
 * Turns the text form of a level into a LevelSource, packs that into fixed-size records, and
 * checks its geometry. ReadLevelFile loads a file and hands the text to ParseLevel, which stops at
 * the first error; CompileLevel and CheckLevel then both work from the filled structure and do not
 * depend on each other. Both count on what ParseLevel has established: three layers of cols * rows
 * codes each and fish kinds from 1 to 7. CheckLevel gathers its problems in a list instead of
 * stopping, so one run can show several.
 */
#include "tools/level_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace levelsrc {
namespace {

// The grid of the level file holds at most 41 x 41 cells and 11 fish of up
// to 10 waypoints; the game reads no more.
constexpr int kMaxCells = 41;
constexpr int kMaxFish = 11;
constexpr int kMaxPoints = 10;
constexpr size_t kRecord = 128;

// Screen room for the field: the HUD panel starts at y 525.
constexpr int kFieldW = 800, kFieldH = 525;
// Ground and brick pictures are 40 x 40; cells must match them.
constexpr int kTile = 40;

// The section name also serves in error messages, and a character missing from codes is an error
// in that section, so a new map symbol has to be added here before a source can use it.
struct Legend {
  const char* section;
  std::map<char, int> codes;
};

// Codes 1 to 3 and 10 to 15 must stay in step with IsSolidCode; P and Q are drawn from the same
// map but do not count as solid.
const Legend kTiles{"tiles", {{'.', 0}, {'g', 1}, {'r', 2}, {'s', 3}, {'A', 10}, {'B', 11},
                              {'C', 12}, {'D', 13}, {'E', 14}, {'F', 15}, {'P', 100},
                              {'Q', 101}}};
const Legend kDecor{"decor", {{'.', 0}, {'c', 20}, {'d', 21}, {'w', 22}, {'v', 23}, {'y', 24}}};
const Legend kBonus{"bonus", {{'.', 0}, {'*', 40}, {'$', 44}, {'&', 45}}};

// Strips '\r' as well, because ReadLevelFile opens in binary mode and lines with Windows endings
// would otherwise be one cell too wide. Spaces inside the text stay.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::string Where(const std::string& file, int line) {
  return file + ":" + std::to_string(line) + ": ";
}

// On false, part of out may already be written, so callers must not use the values. On true the
// stream stands just behind the last number, ready for AtEnd.
bool ReadInts(std::istringstream& in, int count, int* out) {
  for (int i = 0; i < count; ++i)
    if (!(in >> out[i])) return false;
  return true;
}

// Takes a word off the stream to find out, so it can only be the last test on a line.
bool AtEnd(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

// Shifting an unsigned copy writes the low byte first whatever the host's byte order: 300 becomes
// 44, 1, 0, 0. The caller must leave four bytes from at onwards.
void PutInt(std::vector<uint8_t>& out, size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// Copies the bit pattern into an integer first, so the same shifts give the same byte order as in
// PutInt.
void PutDouble(std::vector<uint8_t>& out, size_t at, double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  for (int i = 0; i < 8; ++i) out[at + i] = static_cast<uint8_t>(u >> (8 * i));
}

// Size of each fish kind's picture.
struct Size {
  int w, h;
};
// The kind must be 1 to 7, as it indexes the table without a check; ParseLevel refuses other
// kinds.
Size FishSize(int kind) {
  static const Size sizes[] = {{45, 30}, {45, 30}, {50, 44}, {52, 44},
                               {45, 30}, {50, 44}, {190, 60}};
  return sizes[kind - 1];
}

struct Box {
  double x0, y0, x1, y1;
};

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x 40
// leaves a cell starting at x 40 untouched.
bool Overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace

bool IsSolidCode(int code) { return (code >= 1 && code <= 3) || (code >= 10 && code <= 15); }

// Reads line by line with one map section open at a time. While section is set, a line without
// spaces is a map row; other lines close the section and are read as a keyword with its values. On
// failure out may be partly filled.
bool ParseLevel(const std::string& text, const std::string& file, LevelSource& out,
                std::string& error) {
  // Callers may pass the same object for several files, as levelc does, so nothing of the previous
  // level may remain.
  out = LevelSource{};
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  const Legend* section = nullptr;
  std::vector<int>* layer = nullptr;
  int sectionRows = 0, sectionLine = 0;
  bool haveCell = false, haveStart = false;
  bool seen[3] = {false, false, false};

  auto fail = [&](int line, const std::string& why) {
    error = Where(file, line) + why;
    return false;
  };
  // Does nothing when no section is open, so it can be called before each keyword line. The tiles
  // map sets the row count and the other maps must match it; the error names the section's first
  // line, since a shortage only shows at its end.
  auto closeSection = [&]() {
    if (!section) return true;
    if (layer == &out.tiles) {
      out.rows = sectionRows;
    } else if (sectionRows != out.rows) {
      return fail(sectionLine, std::string(section->section) + " has " +
                                   std::to_string(sectionRows) + " rows, tiles have " +
                                   std::to_string(out.rows));
    }
    if (sectionRows == 0) return fail(sectionLine, std::string(section->section) + " is empty");
    section = nullptr;
    layer = nullptr;
    return true;
  };

  while (std::getline(lines, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    // Skipped before the section is looked at, so a comment between two map rows does not end the
    // map.
    if (!line.empty() && line[0] == '#') continue;
    if (section && !line.empty() && line.find(' ') == std::string::npos &&
        line != "tiles" && line != "decor" && line != "bonus") {
      // a map row
      if (layer != &out.tiles && out.rows > 0 && sectionRows >= out.rows)
        return fail(lineNo, std::string(section->section) + " has more rows than tiles");
      // The first tiles row fixes the width for all later rows of all three maps.
      if (layer == &out.tiles && sectionRows == 0) out.cols = static_cast<int>(line.size());
      if (static_cast<int>(line.size()) != out.cols)
        return fail(lineNo, "row is " + std::to_string(line.size()) + " cells wide, the map " +
                                std::to_string(out.cols));
      for (size_t x = 0; x < line.size(); ++x) {
        auto it = section->codes.find(line[x]);
        if (it == section->codes.end())
          return fail(lineNo, std::string("unknown ") + section->section + " cell '" + line[x] +
                                  "' in column " + std::to_string(x + 1));
        layer->push_back(it->second);
      }
      ++sectionRows;
      continue;
    }
    // Comes before the test for an empty line, so a blank line ends a map.
    if (!closeSection()) return false;
    if (line.empty()) continue;

    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "title") {
      // Cuts off the five letters of the keyword and keeps the rest of the line, inner spaces
      // included.
      out.title = Trim(line.substr(5));
    } else if (word == "cell") {
      int v[2];
      if (!ReadInts(in, 2, v) || !AtEnd(in) || v[0] <= 0 || v[1] <= 0)
        return fail(lineNo, "cell needs a width and a height above 0");
      out.cellW = v[0];
      out.cellH = v[1];
      haveCell = true;
    } else if (word == "start") {
      int v[2];
      if (!ReadInts(in, 2, v) || !AtEnd(in)) return fail(lineNo, "start needs X and Y");
      out.startX = v[0];
      out.startY = v[1];
      haveStart = true;
    } else if (word == "tiles" || word == "decor" || word == "bonus") {
      int index = word == "tiles" ? 0 : word == "decor" ? 1 : 2;
      if (!AtEnd(in)) return fail(lineNo, word + " stands alone on its line");
      if (seen[index]) return fail(lineNo, word + " given twice");
      // The row count and width of the other maps are compared with those of tiles, so these must
      // be known first.
      if (index > 0 && !seen[0]) return fail(lineNo, "tiles must come before " + word);
      seen[index] = true;
      section = index == 0 ? &kTiles : index == 1 ? &kDecor : &kBonus;
      layer = index == 0 ? &out.tiles : index == 1 ? &out.decor : &out.bonus;
      sectionRows = 0;
      sectionLine = lineNo;
    } else if (word == "fish") {
      FishPath f;
      f.line = lineNo;
      std::string colon;
      if (!(in >> f.kind >> f.speed >> f.startX >> f.startY))
        return fail(lineNo, "fish needs KIND SPEED X Y : X Y ...");
      if (!(in >> colon)) {
        // a fish without waypoints stays at its start
      } else {
        if (colon != ":") return fail(lineNo, "expected ':' before the waypoints");
        int x, y;
        // The loop ends when no further number can be read. Only the end of the line is a proper
        // reason; after a stray word such as "12 x" eof is not set, and the test below reports it.
        while (in >> x) {
          if (!(in >> y)) return fail(lineNo, "waypoint without Y");
          f.points.emplace_back(x, y);
        }
        if (!in.eof()) return fail(lineNo, "waypoints must be whole numbers");
      }
      if (f.kind < 1 || f.kind > 7) return fail(lineNo, "fish kind must be 1 to 7");
      if (!(f.speed > 0)) return fail(lineNo, "fish speed must be above 0");
      if (f.points.size() > kMaxPoints)
        return fail(lineNo, "a fish has at most 10 waypoints");
      out.fish.push_back(f);
      if (out.fish.size() > kMaxFish) return fail(lineNo, "a level has at most 11 fish");
    } else {
      return fail(lineNo, "unknown line '" + word + "'");
    }
  }
  // The text may end right after a map row, with no blank line to close the last section.
  if (!closeSection()) return false;
  if (!haveCell) return fail(lineNo, "no cell line");
  if (!haveStart) return fail(lineNo, "no start line");
  for (int i = 0; i < 3; ++i)
    if (!seen[i]) return fail(lineNo, std::string("no ") + (i == 0 ? "tiles" : i == 1 ? "decor" : "bonus") + " map");
  if (out.cols > kMaxCells || out.rows > kMaxCells)
    return fail(lineNo, "the grid holds at most 41 x 41 cells");
  return true;
}

bool ReadLevelFile(const std::string& path, LevelSource& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << f.rdbuf();
  return ParseLevel(text.str(), path, out, error);
}

// Every value group takes a whole record, zero where nothing is written: three header records, one
// per cell of each layer, one for the fish count and one per fish. A 20 x 13 grid with 2 fish
// gives 3 + 780 + 1 + 2 = 786 records, or 100608 bytes.
std::vector<uint8_t> CompileLevel(const LevelSource& level) {
  const size_t cells = level.tiles.size() + level.decor.size() + level.bonus.size();
  std::vector<uint8_t> out((3 + cells + 1 + level.fish.size()) * kRecord, 0);
  size_t record = 0;
  // Returns the offset of the current record and moves on, so the order of the calls is the order
  // in the file.
  auto next = [&]() { return kRecord * record++; };
  size_t at = next();
  // Stores the highest column and row index, not the count: 20 columns are written as 19.
  PutInt(out, at, level.cols - 1);
  PutInt(out, at + 4, level.rows - 1);
  at = next();
  PutInt(out, at, level.cellW);
  PutInt(out, at + 4, level.cellH);
  at = next();
  PutInt(out, at, level.startX);
  PutInt(out, at + 4, level.startY);
  for (const std::vector<int>* layer : {&level.tiles, &level.decor, &level.bonus})
    for (int code : *layer) PutInt(out, next(), code);
  PutInt(out, next(), static_cast<int>(level.fish.size()));
  for (const FishPath& f : level.fish) {
    at = next();
    PutInt(out, at, f.kind);
    PutInt(out, at + 4, f.startX);
    PutInt(out, at + 8, f.startY);
    PutInt(out, at + 32, static_cast<int>(f.points.size()));
    // Each waypoint takes 8 bytes from offset 36. Ten of them end at 116, just below the speed at
    // 120, so a higher waypoint limit would overwrite the speed.
    for (size_t i = 0; i < f.points.size(); ++i) {
      PutInt(out, at + 36 + 8 * i, f.points[i].first);
      PutInt(out, at + 40 + 8 * i, f.points[i].second);
    }
    PutDouble(out, at + 120, f.speed);
  }
  return out;
}

std::vector<std::string> CheckLevel(const LevelSource& lv, const std::string& file) {
  std::vector<std::string> problems;
  auto report = [&](int line, const std::string& why) {
    problems.push_back(file + ":" + (line ? std::to_string(line) + ":" : "") + " " + why);
  };
  const int fieldW = lv.cols * lv.cellW, fieldH = lv.rows * lv.cellH;
  if (lv.cellW != kTile || lv.cellH != kTile)
    report(0, "cells must be 40 x 40, the size of the tiles");
  if (fieldW > kFieldW || fieldH > kFieldH)
    report(0, "field of " + std::to_string(fieldW) + " x " + std::to_string(fieldH) +
                  " pixels does not fit 800 x 525 above the panel");

  // Points outside the grid count as open; inField covers that case, so a point gets one message,
  // not two.
  auto solidAt = [&](double px, double py) {
    if (lv.cellW <= 0 || lv.cellH <= 0) return false;
    int cx = static_cast<int>(std::floor(px / lv.cellW));
    int cy = static_cast<int>(std::floor(py / lv.cellH));
    if (cx < 0 || cy < 0 || cx >= lv.cols || cy >= lv.rows) return false;
    return IsSolidCode(lv.At(lv.tiles, cx, cy));
  };
  auto boxHitsSolid = [&](const Box& b) {
    for (int y = 0; y < lv.rows; ++y)
      for (int x = 0; x < lv.cols; ++x) {
        if (!IsSolidCode(lv.At(lv.tiles, x, y))) continue;
        Box cell{double(x * lv.cellW), double(y * lv.cellH), double((x + 1) * lv.cellW),
                 double((y + 1) * lv.cellH)};
        if (Overlap(b, cell)) return true;
      }
    return false;
  };
  auto inField = [&](double px, double py) {
    return px >= 0 && py >= 0 && px < fieldW && py < fieldH;
  };

  // The diver: a 100 x 90 sprite centred on the start, whose body (the level
  // pose's hit quad) spans 15..87 x 41..85 of it; the sprite's corner may
  // move within -10 < X < 710 and -10 < Y < 440.
  const int diverX = lv.startX - 50, diverY = lv.startY - 45;
  if (!inField(lv.startX, lv.startY)) report(0, "diver start lies outside the field");
  if (diverX <= -10 || diverX >= 710 || diverY <= -10 || diverY >= 440)
    report(0, "diver start lies outside the diver's movement limits");
  // A ground tile pushes on the slightest touch, so the body keeps 2 pixels away.
  const Box diverBody{diverX + 15.0 - 2, diverY + 41.0 - 2, diverX + 87.0 + 2, diverY + 85.0 + 2};
  // With the start at 400,300 the sprite's corner is 350,255 and the tested body spans 363..439 x
  // 294..342.
  if (boxHitsSolid(diverBody)) report(0, "diver start lies inside a solid tile");

  // Where the diver's body can get to, swimming in steps of 3 pixels from
  // the start and never overlapping a solid tile (bricks count as solid
  // everywhere, though they only stop it sideways: a level must not rely on
  // that).
  const int step = 3;
  // Gives 240 x 150 positions, with corners from -9 to 708 and from -9 to 438, all inside the
  // movement limits.
  const int nx = (709 + 9) / step + 1, ny = (439 + 9) / step + 1;
  std::vector<char> seen(size_t(nx) * ny, 0);
  auto bodyAt = [&](int i, int j) {
    double X = -9 + i * step, Y = -9 + j * step;
    return Box{X + 15, Y + 41, X + 87, Y + 85};
  };
  // Tests only the cells under the body, clamped to the grid, so the part outside the map is open.
  // It divides by the cell size and must not run when that is 0.
  auto freeAt = [&](int i, int j) {
    Box b = bodyAt(i, j);
    int x0 = std::max(0, int(std::floor(b.x0 / lv.cellW))), x1 = std::min(lv.cols - 1, int(b.x1 / lv.cellW));
    int y0 = std::max(0, int(std::floor(b.y0 / lv.cellH))), y1 = std::min(lv.rows - 1, int(b.y1 / lv.cellH));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (!IsSolidCode(lv.At(lv.tiles, x, y))) continue;
        Box cell{double(x * lv.cellW), double(y * lv.cellH), double((x + 1) * lv.cellW),
                 double((y + 1) * lv.cellH)};
        if (Overlap(b, cell)) return false;
      }
    return true;
  };
  std::vector<std::pair<int, int>> todo;
  if (lv.cellW > 0 && lv.cellH > 0) {
    // Rounds the start to the 3 pixel raster: a corner at 350 gives index 119, which stands for
    // 348.
    int i0 = std::clamp((diverX + 9) / step, 0, nx - 1), j0 = std::clamp((diverY + 9) / step, 0, ny - 1);
    if (freeAt(i0, j0)) {
      seen[size_t(j0) * nx + i0] = 1;
      todo.emplace_back(i0, j0);
    }
  }
  std::vector<Box> reached;
  // Takes positions from the end of the list; the order does not matter, as only the set of places
  // reached counts. Marking a neighbour before testing it means each place is tested at most once,
  // blocked ones included.
  while (!todo.empty()) {
    auto [i, j] = todo.back();
    todo.pop_back();
    reached.push_back(bodyAt(i, j));
    const int di[] = {1, -1, 0, 0}, dj[] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      int a = i + di[d], b = j + dj[d];
      if (a < 0 || b < 0 || a >= nx || b >= ny || seen[size_t(b) * nx + a]) continue;
      seen[size_t(b) * nx + a] = 1;
      if (freeAt(a, b)) todo.emplace_back(a, b);
    }
  }

  int bonuses = 0;
  for (int y = 0; y < lv.rows; ++y)
    for (int x = 0; x < lv.cols; ++x) {
      if (lv.At(lv.bonus, x, y) <= 0) continue;
      ++bonuses;
      if (IsSolidCode(lv.At(lv.tiles, x, y)))
        report(0, "bonus at cell " + std::to_string(x) + "," + std::to_string(y) +
                      " lies inside a solid tile");
      else {
        Box cell{double(x * lv.cellW), double(y * lv.cellH), double((x + 1) * lv.cellW),
                 double((y + 1) * lv.cellH)};
        bool touched = false;
        // A bonus counts as reachable when the body overlaps its cell at one of the places found.
        for (const Box& b : reached) touched = touched || Overlap(b, cell);
        if (!touched)
          report(0, "bonus at cell " + std::to_string(x) + "," + std::to_string(y) +
                        " cannot be reached from the start");
      }
    }
  if (bonuses == 0) report(0, "the level has no bonus");

  // At level start the diver is not blinking: no fish may swim over the
  // start, or the first bite comes before the first key.
  const Box startZone{diverBody.x0 - 30, diverBody.y0 - 30, diverBody.x1 + 30, diverBody.y1 + 30};
  for (const FishPath& f : lv.fish) {
    Size s = FishSize(f.kind);
    if (f.speed > 10) report(f.line, "a fish faster than 10 pixels a frame can miss its waypoints");
    std::vector<std::pair<int, int>> route{{f.startX, f.startY}};
    route.insert(route.end(), f.points.begin(), f.points.end());
    for (size_t i = 0; i < route.size(); ++i) {
      auto [px, py] = route[i];
      std::string what = i == 0 ? "fish start" : "waypoint " + std::to_string(i);
      if (!inField(px, py)) report(f.line, what + " lies outside the field");
      else if (solidAt(px, py)) report(f.line, what + " lies inside a solid tile");
    }
    // The path: start to the first waypoint, then round the closed loop.
    // The middle of the fish (three tenths of its picture each way) keeps clear
    // of walls, so no fish visibly swims through one.
    bool wall = false, start = false;
    // With two or more waypoints one more leg leads from the last back to route[1], the first
    // waypoint, not to the fish's start. Three waypoints make four legs; a single one makes just
    // the leg from the start.
    for (size_t i = 0; i + 1 < route.size() + (f.points.size() > 1 ? 1 : 0); ++i) {
      auto a = route[i];
      auto b = i + 1 < route.size() ? route[i + 1] : route[1];
      double len = std::hypot(b.first - a.first, b.second - a.second);
      // Samples the leg about every 2 pixels, so 100 pixels give 50 steps. The minimum of 1 keeps
      // the division below valid when both ends are the same point.
      int steps = std::max(1, static_cast<int>(len / 2));
      for (int k = 0; k <= steps; ++k) {
        double t = double(k) / steps;
        double cx = a.first + (b.first - a.first) * t, cy = a.second + (b.second - a.second) * t;
        Box body{cx - s.w * 0.3, cy - s.h * 0.3, cx + s.w * 0.3, cy + s.h * 0.3};
        // The flag limits this to one message per fish and spares the scan of the whole grid for
        // the remaining samples.
        if (!wall && boxHitsSolid(body)) {
          wall = true;
          report(f.line, "fish path runs through a wall near (" + std::to_string(int(cx)) + ", " +
                             std::to_string(int(cy)) + ")");
        }
        Box whole{cx - s.w / 2.0, cy - s.h / 2.0, cx + s.w / 2.0, cy + s.h / 2.0};
        if (!start && Overlap(whole, startZone)) {
          start = true;
          report(f.line, "fish swims over the diver's start");
        }
      }
    }
  }
  return problems;
}

}  // namespace levelsrc
