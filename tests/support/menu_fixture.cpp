/*
 * Turns the checked-in picture tables into packs that tests can load. PictureTables parses each
 * table once through ReadPictureTable, and the lookups and the pack writers share that static
 * result. BuildPack draws every picture as a temporary PNG coloured by FixtureTileColour and hands
 * the set to WriteOilPack. WriteFixturePack builds a full pack once per process and copies it for
 * later requests, while a pack with pictures left out is built anew.
 */
#include "tests/support/menu_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/oil_pack.h"
#include "engine/win_path.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {
// The packs and their tables; a new pack's table is one more line.
const struct {
  const char* pack;
  const char* table;
} kTables[] = {
    {"Data\\data1.oil", "assets/art/menu_pictures.tsv"},
    {"Data\\data2.oil", "assets/art/game_pictures.tsv"},
};
}  // namespace

std::vector<TFixturePicture> ReadPictureTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the picture table " + path);
  std::vector<TFixturePicture> rows;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // The file is opened in binary, so a Windows line ending leaves its carriage return here,
    // where it would spoil the last number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    std::vector<std::string> cells;
    std::istringstream cut(line);
    for (std::string cell; std::getline(cut, cell, '\t');) cells.push_back(cell);
    if (cells.size() != 5) throw std::runtime_error(where + "five tab-separated columns expected");
    TFixturePicture p;
    p.name = cells[0];
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
      // stoi stops quietly at the first odd character, so the count of characters used must match
      // the cell: "12x" uses 2 of 3 and is refused. A throw sets the count to 0 and ends in the
      // same error.
      size_t used = 0;
      try {
        values[i] = std::stoi(cells[i + 1], &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used == 0 || used != cells[i + 1].size())
        throw std::runtime_error(where + "'" + cells[i + 1] + "' is not a number");
    }
    p.tileW = values[0], p.tileH = values[1], p.tiles = values[2];
    if (p.name.empty() || p.tileW < 1 || p.tileH < 1 || p.tiles < 1 || values[3] < 0 ||
        values[3] > 1)
      throw std::runtime_error(where + "a name, positive sizes and tiles, transparent 0 or 1");
    p.transparent = values[3] == 1;
    for (const TFixturePicture& q : rows)
      if (q.name == p.name) throw std::runtime_error(where + p.name + " is listed twice");
    rows.push_back(p);
  }
  return rows;
}

const std::vector<TPictureTable>& PictureTables() {
  // Built on the first call and kept until exit, so the references and row pointers handed out
  // stay valid. If a table fails to parse, the exception leaves the static unset and the next call
  // tries again.
  static const std::vector<TPictureTable> tables = [] {
    std::vector<TPictureTable> out;
    for (const auto& t : kTables) {
      const std::string path = std::string(KV_SOURCE_DIR) + "/" + t.table;
      out.push_back({t.pack, path, ReadPictureTable(path)});
    }
    return out;
  }();
  return tables;
}

const TPictureTable* TableOf(const std::string& name, const TFixturePicture** row) {
  for (const TPictureTable& t : PictureTables())
    for (const TFixturePicture& p : t.pictures)
      if (p.name == name) {
        if (row) *row = &p;
        return &t;
      }
  return nullptr;
}

// Index 0 is the menu pack only because kTables lists it first; WriteMenuFixturePack relies on the
// same order.
const std::vector<TFixturePicture>& MenuFixturePictures() { return PictureTables()[0].pictures; }

// Each channel lies between 40 and 239. Picture 1, tile 2 gives r = 40 + 37 = 77, g = 40 + 197 =
// 237 and b = 40 + 135 = 175, which is 0x4DEDAF.
uint32_t FixtureTileColour(int pictureIndex, int tile) {
  // Distinct, fully saturated-enough colours; never black, never white.
  uint32_t r = 40 + (pictureIndex * 37) % 200;
  uint32_t g = 40 + (pictureIndex * 91 + tile * 53) % 200;
  uint32_t b = 40 + (tile * 61 + pictureIndex * 13) % 200;
  return (r << 16) | (g << 8) | b;
}

TFixtureSize FixtureTileSize(const std::string& name) {
  const TFixturePicture* p = nullptr;
  if (!TableOf(name, &p)) return {};
  return {p->tileW, p->tileH};
}

namespace {
void BuildPack(const fs::path& out, const TPictureTable& table,
               const std::vector<std::string>& leaveOut) {
  fs::path pngs = out.parent_path() / ("fixture_png_" + out.filename().string());
  fs::create_directories(pngs);
  std::vector<TOilEntry> entries;
  // i is the row in the table, not the place in the pack, so leaving a picture out does not shift
  // the colours of the others.
  for (int i = 0; i < int(table.pictures.size()); ++i) {
    const TFixturePicture& p = table.pictures[i];
    bool skip = false;
    for (const auto& n : leaveOut) skip = skip || n == p.name;
    if (skip) continue;
    std::string png = (pngs / (std::to_string(i) + ".png")).string();
    WritePicture(png, p.tileW * p.tiles, p.tileH, [&](int x, int) {
      // Tiles lie side by side, so the column alone picks the tile: with tileW 40, x = 85 falls in
      // tile 2.
      const uint32_t c = FixtureTileColour(i, x / p.tileW);
      return TRGBA{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255};
    });
    entries.push_back({p.name, png, p.tileW, p.tileH, p.transparent});
  }
  std::string error;
  bool ok = WriteOilPack(out.string(), entries, &error);
  // Done before the result is checked, so the PNG folder also goes when the pack could not be
  // written.
  fs::remove_all(pngs);
  if (!ok) throw std::runtime_error("cannot write " + out.string() + ": " + error);
}
}  // namespace

void WriteFixturePack(const std::string& dir, const TPictureTable& table,
                      const std::vector<std::string>& leaveOut) {
  const fs::path target = fs::path(dir) / MapPath(table.pack);
  fs::create_directories(target.parent_path());
  // Partial packs bypass the cache, which is keyed by pack name alone and would otherwise serve
  // them as full ones.
  if (!leaveOut.empty()) {
    BuildPack(target, table, leaveOut);
    return;
  }
  // A full pack is the same for every test: encode it once per run.
  static const fs::path home =
      fs::temp_directory_path() / ("kv_fixture_packs_" + std::to_string(::getpid()));
  // Deletes the cache folder at process exit. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  static struct Remover {
    fs::path path;
    ~Remover() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remover{home};
  const fs::path cached = home / MapPath(table.pack);
  if (!fs::exists(cached)) {
    fs::create_directories(cached.parent_path());
    BuildPack(cached, table, {});
  }
  fs::copy_file(cached, target, fs::copy_options::overwrite_existing);
}

void WriteMenuFixturePack(const std::string& dir, const std::vector<std::string>& leaveOut) {
  WriteFixturePack(dir, PictureTables()[0], leaveOut);
}
