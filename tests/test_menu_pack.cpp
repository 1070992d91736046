// The menu pack the build draws: every picture of its table
// (assets/art/menu_pictures.tsv) with the tiles listed there, sized so that
// the controls fit where the screens put them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/built_pack.h"
#include "tests/support/menu_fixture.h"

namespace {

class MenuPackTest : public BuiltPackTest<MenuPackTest> {
 public:
  static constexpr const char* kPack = "Data/data1.oil";

 protected:
  // Share of the pixels in which two tiles differ.
  static double TileDifference(const TImageListItem* item, int a, int b) {
    int differing = 0;
    for (int y = 0; y < item->TileHeight; ++y)
      for (int x = 0; x < item->TileWidth; ++x)
        differing += Pixel(item, a, x, y) != Pixel(item, b, x, y);
    return double(differing) / (item->TileWidth * item->TileHeight);
  }
};

TEST_F(MenuPackTest, LoadsWithoutAMessageAndHoldsEachNameOnce) { ExpectLoadedWithEachNameOnce(); }

TEST_F(MenuPackTest, HoldsExactlyTheListedPicturesWithTheirTileSizesAndTiles) {
  ExpectExactly(MenuFixturePictures());
}

// Where the screens place their controls; a control lies on its screen's
// panel (or the whole screen) and on no other control of that screen.
struct TPlacement {
  const char* picture;
  int x, y;
  bool centred = false;   // (x, y) is the centre (help pictograms)
  int w = 0, h = 0;       // a box of its own instead of the tile (the volume bar)
};

struct TScreenLayout {
  const char* screen;
  const char* panel;  // nullptr: the whole 800 x 600 screen
  std::vector<TPlacement> controls;
};

const std::vector<TScreenLayout>& Layouts() {
  static const std::vector<TScreenLayout> layouts = {
      {"main menu", nullptr,
       {{"b_stgame", 530, 151}, {"b_opt", 530, 194}, {"b_help", 530, 237},
        {"b_hiscr", 530, 280}, {"b_visit", 530, 323}, {"b_exit", 530, 366},
        {"b_logo", 545, 510}, {"b_presshere", 78, 556}}},
      {"help", "scr_help",
       {{"b_back1", 344, 423}, {"b_next", 493, 423}, {"b_prev", 191, 423}}},
      {"help page 2", "scr_help2",
       {{"b_back1", 344, 423}, {"b_next", 493, 423}, {"b_prev", 191, 423},
        {"bm_arrows", 241, 265, true}, {"bm_words", 353, 265, true},
        {"bm_esc", 301, 363, true}, {"bm_enter", 301, 325, true}}},
      {"exit question", "scr_ExitTheGame", {{"b_yes", 251, 365}, {"b_no", 433, 365}}},
      {"options", "scr_opt",
       {{"b_apply", 234, 414}, {"b_cancel", 463, 414}, {"b_on", 474, 206},
        {"b_menuleft", 410, 300}, {"b_menuright", 578, 300}, {"b_off", 474, 257},
        {"Edit", 427, 338}, {"bar", 438, 300, false, 140, 30}}},
      {"high scores", "scr_hiscr",
       {{"b_clrhiscr", 397, 425}, {"b_viewwhiscr", 340, 394}, {"b_back", 197, 426}}},
      {"clear question", "scr_clearhiscr", {{"b_no", 433, 370}, {"b_yes", 251, 370}}},
      {"enter name", "scr_entername", {{"b_ok", 343, 390}, {"e_name", 271, 290}}},
      {"profiles", "scr_change",
       {{"b_up", 531, 239}, {"b_down", 531, 328}, {"b_add", 289, 420},
        {"b_delete", 407, 420}, {"b_back2", 171, 420}, {"b_select", 525, 420},
        // the highlight bar on the first and the last row
        {"chooseline", 236, 200}, {"chooseline", 236, 200 + 18 * 9}}},
      {"add profile", "scr_add", {{"b_add", 343, 390}, {"e_name", 271, 290}}},
      {"delete question", "scr_delete", {{"b_yes", 251, 365}, {"b_no", 433, 365}}},
      {"stage select", nullptr,
       {{"b_back2", 352, 550}, {"b1", 86, 101}, {"b2", 317, 101}, {"b3", 545, 101},
        {"b4", 86, 249}, {"b5", 317, 249}, {"b6", 545, 249}, {"b7", 86, 403},
        {"b8", 317, 403}, {"b9", 545, 403}}},
  };
  return layouts;
}

TEST_F(MenuPackTest, ControlsLieOnTheirPanelAndOverlapNothing) {
  for (const auto& screen : Layouts()) {
    SCOPED_TRACE(screen.screen);
    TRect area{0, 0, 800, 600};
    if (screen.panel) {
      const TImageListItem* panel = Find(screen.panel);
      ASSERT_NE(panel, nullptr);
      area = TRect{143, 130, 143 + panel->TileWidth, 130 + panel->TileHeight};
    }
    std::vector<std::pair<std::string, TRect>> boxes;
    for (const auto& c : screen.controls) {
      const TImageListItem* item = Find(c.picture);
      ASSERT_NE(item, nullptr) << c.picture;
      int w = c.w ? c.w : item->TileWidth, h = c.h ? c.h : item->TileHeight;
      // the pictograms are placed by a real division of their size
      int left = c.centred ? c.x - w / 2 : c.x, top = c.centred ? c.y - h / 2 : c.y;
      TRect r{left, top, left + w, top + h};
      EXPECT_TRUE(r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right &&
                  r.Bottom <= area.Bottom)
          << c.picture << " leaves its panel";
      for (const auto& [other, o] : boxes) {
        if (other == c.picture) continue;  // one control in two places
        bool apart = r.Right <= o.Left || o.Right <= r.Left || r.Bottom <= o.Top ||
                     o.Bottom <= r.Top;
        EXPECT_TRUE(apart) << c.picture << " overlaps " << other;
      }
      boxes.emplace_back(c.picture, r);
    }
  }
}

TEST_F(MenuPackTest, ButtonsShowTheMouseAndTheGreyedStateVisibly) {
  for (const auto& p : MenuFixturePictures()) {
    const std::string name = p.name;
    bool button = name.starts_with("b") && name != "bar" && !name.starts_with("bm_") &&
                  name != "ballon";
    if (!button) continue;
    SCOPED_TRACE(name);
    const TImageListItem* item = Find(name);
    ASSERT_NE(item, nullptr);
    if (name == "b_on" || name == "b_off") continue;  // toggles show tile 1 only
    EXPECT_GT(TileDifference(item, 0, 1), 0.05) << "hover tile looks like the normal one";
    if (p.tiles == 3) {
      EXPECT_GT(TileDifference(item, 0, 2), 0.05) << "greyed tile looks normal";
    }
  }
  // The two toggles must tell on from off at a glance.
  const TImageListItem* on = Find("b_on");
  const TImageListItem* off = Find("b_off");
  ASSERT_TRUE(on && off);
  int differing = 0;
  for (int y = 0; y < on->TileHeight; ++y)
    for (int x = 0; x < on->TileWidth; ++x) differing += Pixel(on, 1, x, y) != Pixel(off, 1, x, y);
  EXPECT_GT(differing, on->TileWidth * on->TileHeight / 4);
}

TEST_F(MenuPackTest, CursorTipIsTheTopLeftPixelOfEveryTile) {
  const TImageListItem* cursor = Find("mousecursor");
  ASSERT_NE(cursor, nullptr);
  for (int t = 0; t < cursor->PatternCount(); ++t) {
    SCOPED_TRACE(t);
    EXPECT_GE(Pixel(cursor, t, 0, 0) & 0xFF, 200u);
    // nothing above or left of the tip: the far corners stay clear
    EXPECT_EQ(Pixel(cursor, t, 31, 0) & 0xFF, 0u);
    EXPECT_EQ(Pixel(cursor, t, 0, 31) & 0xFF, 0u);
  }
  EXPECT_GT(TileDifference(cursor, 0, 4), 0.01) << "the cursor does not move";
}

TEST_F(MenuPackTest, PictogramsAnimateThroughTheirTiles) {
  for (const char* name : {"bm_arrows", "bm_words", "bm_esc", "bm_enter"}) {
    SCOPED_TRACE(name);
    const TImageListItem* item = Find(name);
    ASSERT_NE(item, nullptr);
    int changes = 0;
    for (int t = 0; t < 8; ++t) changes += TileDifference(item, t, (t + 1) % 8) > 0.0;
    EXPECT_GE(changes, 6);
  }
}

TEST_F(MenuPackTest, FullScreenPicturesCoverTheScreen) {
  for (auto [name, tile] : std::vector<std::pair<const char*, int>>{
           {"mainback", 0}, {"mainback", 1}, {"scr_select", 0}, {"loading", 1}}) {
    SCOPED_TRACE(std::string(name) + " tile " + std::to_string(tile));
    const TImageListItem* item = Find(name);
    ASSERT_NE(item, nullptr);
    int holes = 0;
    for (int y = 0; y < 600; y += 7)
      for (int x = 0; x < 800; x += 7) holes += (Pixel(item, tile, x, y) & 0xFF) != 0xFF;
    EXPECT_EQ(holes, 0);
  }
}

TEST_F(MenuPackTest, VolumeTrackCanBeStretchedOverTheBarBox) {
  // The bar draws its track over the whole 140 x 30 box and its thumb 20 wide:
  // a track with every column alike stretches without seams.
  const TImageListItem* bar = Find("bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->TileWidth, 140 / 7);
  for (int y = 0; y < bar->TileHeight; ++y)
    for (int x = 1; x < bar->TileWidth; ++x)
      ASSERT_EQ(Pixel(bar, 1, x, y), Pixel(bar, 1, 0, y)) << x << "," << y;
  int thumbOpaque = 0;
  for (int y = 0; y < bar->TileHeight; ++y)
    for (int x = 0; x < bar->TileWidth; ++x) thumbOpaque += (Pixel(bar, 0, x, y) & 0xFF) > 128;
  EXPECT_GT(thumbOpaque, bar->TileWidth * bar->TileHeight / 2);
}

}  // namespace

TEST(WindowIcon, IsA32By32PictureWithAnOpaqueMiddleAndClearCorners) {
  TPicture icon;
  ASSERT_NO_THROW(icon.LoadFile(std::string(KV_RUN_DIR) + "/Data/icon.png"));
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  EXPECT_EQ(icon.PixelRGBA(16, 16) & 0xFF, 0xFFu);
  EXPECT_EQ(icon.PixelRGBA(0, 0) & 0xFF, 0u) << "round, not a square tile";
}
