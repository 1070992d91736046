#include "tests/support/menu_fixture.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include "engine/oil_pack.h"

namespace fs = std::filesystem;

const std::vector<TFixturePicture>& MenuFixturePictures() {
  static const std::vector<TFixturePicture> pictures = {
      // Backgrounds and panels.
      {"mainback", 800, 600, 1, 2},
      {"logo_loading", 400, 200, 1, 1},
      {"b_logo", 230, 80, 1, 2},
      {"scr_help", 514, 340, 1, 1},
      {"scr_help2", 514, 340, 1, 1},
      {"scr_help3", 514, 340, 1, 1},
      {"scr_ExitTheGame", 514, 340, 1, 1},
      {"scr_opt", 514, 340, 1, 1},
      {"scr_hiscr", 514, 340, 1, 1},
      {"scr_clearhiscr", 514, 340, 1, 1},
      {"scr_entername", 514, 340, 1, 1},
      {"scr_change", 514, 340, 1, 1},
      {"scr_add", 514, 340, 1, 1},
      {"scr_delete", 514, 340, 1, 1},
      {"scr_select", 800, 600, 1, 1},
      {"loading", 800, 600, 1, 2},
      // Sprites.
      {"mousecursor", 32, 32, 8, 1},
      {"ballon", 8, 8, 1, 1},
      {"light1", 128, 128, 1, 1},
      {"light2", 96, 96, 1, 1},
      {"chooseline", 340, 18, 1, 1},
      {"bm_arrows", 64, 48, 8, 1},
      {"bm_words", 64, 48, 8, 1},
      {"bm_esc", 48, 32, 8, 1},
      {"bm_enter", 60, 32, 8, 1},
      // Buttons: normal, under the mouse, greyed.
      {"b_stgame", 200, 40, 1, 3},
      {"b_opt", 200, 40, 1, 3},
      {"b_hiscr", 200, 40, 1, 3},
      {"b_help", 200, 40, 1, 3},
      {"b_visit", 200, 40, 1, 3},
      {"b_exit", 200, 40, 1, 3},
      {"b_presshere", 220, 36, 1, 3},
      {"b_back1", 110, 40, 1, 3},
      {"b_next", 110, 40, 1, 3},
      {"b_prev", 110, 40, 1, 3},
      {"b_yes", 120, 40, 1, 3},
      {"b_no", 120, 40, 1, 3},
      {"b_apply", 110, 40, 1, 3},
      {"b_cancel", 110, 40, 1, 3},
      {"b_on", 60, 30, 1, 2},
      {"b_off", 60, 30, 1, 2},
      {"b_menuleft", 28, 30, 1, 3},
      {"b_menuright", 28, 30, 1, 3},
      {"Edit", 150, 28, 1, 1},
      {"bar", 140, 30, 1, 2},
      {"b_back", 110, 40, 1, 3},
      {"b_clrhiscr", 110, 40, 1, 3},
      {"b_viewwhiscr", 120, 28, 1, 3},
      {"b_ok", 110, 40, 1, 3},
      {"e_name", 258, 40, 1, 1},
      {"b_up", 40, 40, 1, 3},
      {"b_down", 40, 40, 1, 3},
      {"b_add", 110, 40, 1, 3},
      {"b_delete", 110, 40, 1, 3},
      {"b_back2", 110, 40, 1, 3},
      {"b_select", 110, 40, 1, 3},
      {"b1", 170, 130, 1, 3},
      {"b2", 170, 130, 1, 3},
      {"b3", 170, 130, 1, 3},
      {"b4", 170, 130, 1, 3},
      {"b5", 170, 130, 1, 3},
      {"b6", 170, 130, 1, 3},
      {"b7", 170, 130, 1, 3},
      {"b8", 170, 130, 1, 3},
      {"b9", 170, 130, 1, 3},
  };
  return pictures;
}

uint32_t FixtureTileColour(int pictureIndex, int tile) {
  // Distinct, fully saturated-enough colours; never black, never white.
  uint32_t r = 40 + (pictureIndex * 37) % 200;
  uint32_t g = 40 + (pictureIndex * 91 + tile * 53) % 200;
  uint32_t b = 40 + (tile * 61 + pictureIndex * 13) % 200;
  return (r << 16) | (g << 8) | b;
}

TFixtureSize FixtureTileSize(const std::string& name) {
  for (const auto& p : MenuFixturePictures())
    if (p.name == name) return {p.tileW, p.tileH};
  return {};
}

namespace {
void WritePng(const std::string& path, const TFixturePicture& p, int index) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.tileW * p.columns, p.tileH * p.rows, 32,
                                                  SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(SDL_GetError());
  for (int t = 0; t < p.columns * p.rows; ++t) {
    uint32_t c = FixtureTileColour(index, t);
    SDL_Rect r{(t % p.columns) * p.tileW, (t / p.columns) * p.tileH, p.tileW, p.tileH};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, (c >> 16) & 255, (c >> 8) & 255, c & 255, 255));
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw std::runtime_error("cannot write " + path);
}
}  // namespace

namespace {
void BuildPack(const fs::path& out, const std::vector<std::string>& leaveOut) {
  fs::path pngs = out.parent_path() / "fixture_png";
  fs::create_directories(pngs);
  std::vector<TOilEntry> entries;
  const auto& pictures = MenuFixturePictures();
  for (int i = 0; i < int(pictures.size()); ++i) {
    const auto& p = pictures[i];
    bool skip = false;
    for (const auto& n : leaveOut) skip = skip || n == p.name;
    if (skip) continue;
    std::string png = (pngs / (std::to_string(i) + ".png")).string();
    WritePng(png, p, i);
    entries.push_back({p.name, png, p.tileW, p.tileH, true});
  }
  std::string error;
  bool ok = WriteOilPack(out.string(), entries, &error);
  fs::remove_all(pngs);
  if (!ok) throw std::runtime_error("cannot write the menu pack: " + error);
}
}  // namespace

void WriteMenuFixturePack(const std::string& dir, const std::vector<std::string>& leaveOut) {
  fs::path data = fs::path(dir) / "Data";
  fs::create_directories(data);
  if (!leaveOut.empty()) {
    BuildPack(data / "data1.oil", leaveOut);
    return;
  }
  // The full pack is the same for every test: encode it once per run.
  static fs::path cached;
  if (cached.empty() || !fs::exists(cached)) {
    fs::path home = fs::temp_directory_path() / ("kv_menu_fixture_" + std::to_string(::getpid()));
    fs::create_directories(home);
    static struct Remover {
      fs::path path;
      ~Remover() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
      }
    } remover{home};
    BuildPack(home / "data1.oil", {});
    cached = home / "data1.oil";
  }
  fs::copy_file(cached, data / "data1.oil", fs::copy_options::overwrite_existing);
}
