// The screen and picture drawing, read back from the 800 x 600 picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/image_list.h"
#include "engine/omega_screen.h"

namespace {

// Software and hardware renderers differ slightly at edges and in blending.
constexpr int kTol = 40;

::testing::AssertionResult Near(TRGBA got, TRGBA want) {
  if (std::abs(got.r - want.r) <= kTol && std::abs(got.g - want.g) <= kTol &&
      std::abs(got.b - want.b) <= kTol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << ","
                                       << int(got.b) << " want " << int(want.r) << ","
                                       << int(want.g) << "," << int(want.b);
}

const TRGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255},
    kGreen{0, 255, 0, 255};

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen_.Initialize());
    images_.Screen = &screen_;
    // 20 x 10, two tiles of 10 x 10: tile 0 red on its left half and blue on
    // its right, tile 1 green.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) {
        uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        TRGBA c = x >= 10 ? kGreen : x < 5 ? kRed : kBlue;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
      }
    item_ = images_.ImageList.Add();
    item_->Picture.Assign(s);
    item_->TileWidth = 10;
    item_->TileHeight = 10;
    screen_.Clear(kBlack);
    ASSERT_TRUE(screen_.BeginScene());
  }
  TRGBA At(int x, int y) { return screen_.ReadPixel(x, y); }

  TOmegaScreen screen_;
  TOmegaImageList images_;
  TImageListItem* item_ = nullptr;
};

TEST_F(ScreenTest, HeadlessScreenHasThePicture) {
  EXPECT_NE(screen_.Renderer(), nullptr);
  EXPECT_EQ(TOmegaScreen::Current(), &screen_);
  EXPECT_TRUE(screen_.InScene());
  screen_.Clear(TRGBA{10, 200, 30, 255});
  screen_.EndScene();
  EXPECT_FALSE(screen_.InScene());
  EXPECT_TRUE(Near(At(0, 0), TRGBA{10, 200, 30, 255}));
  EXPECT_TRUE(Near(At(799, 599), TRGBA{10, 200, 30, 255}));
  EXPECT_EQ(At(800, 0).a, 0);  // outside the picture
  TPoint p = screen_.WindowToLogical(123, 456);
  EXPECT_EQ(p.X, 123);
  EXPECT_EQ(p.Y, 456);
}

TEST_F(ScreenTest, DrawPlacesTheTileAtItsTopLeft) {
  item_->Draw(100, 200, 0);
  item_->Draw(300, 200, 1);
  screen_.EndScene();
  EXPECT_TRUE(Near(At(101, 205), kRed));
  EXPECT_TRUE(Near(At(108, 205), kBlue));
  EXPECT_TRUE(Near(At(110, 205), kBlack));
  EXPECT_TRUE(Near(At(99, 205), kBlack));
  EXPECT_TRUE(Near(At(305, 205), kGreen));
  EXPECT_TRUE(Near(At(311, 205), kBlack));  // tile 1 only, not the whole picture
}

TEST_F(ScreenTest, DrawExScalesRotatesMirrorsAndTints) {
  // Doubled about the top-left corner: covers 0..19.
  item_->DrawEx(0, 0, 0, 2, 2, 0, OpaqueWhite, TBlendMode::Normal, 0, 0);
  // Doubled about the centre: the 10 x 10 tile at 100 grows to 95..114.
  item_->DrawEx(100, 0, 0, 2, 2, 0, OpaqueWhite);
  // Mirrored: blue on the left.
  item_->DrawEx(200, 0, 0, 1, 1, 0, OpaqueWhite, TBlendMode::Normal, 0.5f, 0.5f, true);
  // Half a turn about the centre: blue on the left too.
  item_->DrawEx(300, 0, 0, 1, 1, 180, OpaqueWhite);
  // A quarter turn clockwise about the centre: red on top.
  item_->DrawEx(400, 0, 0, 1, 1, 90, OpaqueWhite);
  // Tinted and half transparent over black.
  item_->DrawEx(500, 0, 1, 1, 1, 0, TRGBA{255, 128, 255, 128});
  screen_.EndScene();
  EXPECT_TRUE(Near(At(8, 10), kRed));
  EXPECT_TRUE(Near(At(12, 10), kBlue));
  EXPECT_TRUE(Near(At(21, 10), kBlack));
  EXPECT_TRUE(Near(At(96, 5), kRed));
  EXPECT_TRUE(Near(At(113, 5), kBlue));
  EXPECT_TRUE(Near(At(93, 5), kBlack));
  EXPECT_TRUE(Near(At(201, 5), kBlue));
  EXPECT_TRUE(Near(At(208, 5), kRed));
  EXPECT_TRUE(Near(At(301, 5), kBlue));
  EXPECT_TRUE(Near(At(308, 5), kRed));
  EXPECT_TRUE(Near(At(405, 1), kRed));
  EXPECT_TRUE(Near(At(405, 8), kBlue));
  EXPECT_TRUE(Near(At(505, 5), TRGBA{0, 64, 0, 255}));
}

TEST_F(ScreenTest, AdditiveBlendAddsToWhatIsThere) {
  screen_.Clear(TRGBA{200, 0, 0, 255});
  item_->DrawEx(0, 0, 1, 1, 1, 0, OpaqueWhite, TBlendMode::Additive);
  screen_.EndScene();
  EXPECT_TRUE(Near(At(5, 5), TRGBA{200, 255, 0, 255}));
}

// A texture keeps the tint and blend of its last draw; each draw must still
// look as asked when those go back and forth within a frame and over a reset.
TEST_F(ScreenTest, TintAndBlendFollowEveryDraw) {
  const TRGBA kRedBack{200, 0, 0, 255}, kHalfTint{255, 128, 255, 128};
  struct Step {
    TRGBA color;
    TBlendMode blend;
    TRGBA want;  // tile 1 (green) over the red back
  } steps[] = {
      {OpaqueWhite, TBlendMode::Normal, TRGBA{0, 255, 0, 255}},
      {OpaqueWhite, TBlendMode::Additive, TRGBA{200, 255, 0, 255}},
      {OpaqueWhite, TBlendMode::Normal, TRGBA{0, 255, 0, 255}},
      {kHalfTint, TBlendMode::Normal, TRGBA{100, 32, 0, 255}},
      {OpaqueWhite, TBlendMode::Normal, TRGBA{0, 255, 0, 255}},
      {TRGBA{255, 128, 255, 255}, TBlendMode::Additive, TRGBA{200, 128, 0, 255}},
      {kHalfTint, TBlendMode::Normal, TRGBA{100, 32, 0, 255}},
  };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first frame" : "after a device reset");
    screen_.Clear(kRedBack);
    for (size_t i = 0; i < std::size(steps); ++i)
      item_->DrawEx(float(20 * i), 0, 1, 1, 1, 0, steps[i].color, steps[i].blend);
    screen_.EndScene();
    for (size_t i = 0; i < std::size(steps); ++i)
      EXPECT_TRUE(Near(At(int(20 * i) + 5, 5), steps[i].want)) << "draw " << i;
    ASSERT_TRUE(screen_.Initialize());
    screen_.BeginScene();
  }
}

TEST_F(ScreenTest, TexturesFollowANewDevice) {
  item_->Draw(0, 0, 1);
  screen_.EndScene();
  // A second Initialize is a device reset: the old textures are gone with it.
  ASSERT_TRUE(screen_.Initialize());
  screen_.Clear(kBlack);
  screen_.BeginScene();
  item_->Draw(50, 50, 1);
  screen_.EndScene();
  EXPECT_TRUE(Near(At(55, 55), kGreen));
}

TEST_F(ScreenTest, ANewPictureReplacesTheOneDrawnBefore) {
  item_->Draw(0, 0, 1);  // the texture of the first picture exists now
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  item_->Picture.Assign(s);
  item_->Draw(50, 50, 1);
  screen_.EndScene();
  EXPECT_TRUE(Near(At(5, 5), kGreen));
  EXPECT_TRUE(Near(At(55, 55), kBlue));
}

TEST_F(ScreenTest, ANewTileSizeTakesEffectAtTheNextDraw) {
  item_->Draw(0, 0, 1);  // tile 1 of the 10 x 10 grid: green
  item_->TileWidth = 20;  // one tile, the whole picture
  item_->Draw(0, 20, 0);
  screen_.EndScene();
  EXPECT_TRUE(Near(At(5, 5), kGreen));
  EXPECT_TRUE(Near(At(2, 25), kRed));
  EXPECT_TRUE(Near(At(7, 25), kBlue));
  EXPECT_TRUE(Near(At(15, 25), kGreen));
}

TEST(Colours, OutOfRangePartsAreHeldAtTheEnds) {
  const TRGBA c = RGBA(256, -4, 300, 128);
  EXPECT_EQ(int(c.r), 255);
  EXPECT_EQ(int(c.g), 0);
  EXPECT_EQ(int(c.b), 255);
  EXPECT_EQ(int(c.a), 128);
}

TEST_F(ScreenTest, CaptureWritesThePicture) {
  item_->Draw(10, 10, 1);
  screen_.EndScene();
  std::string path = (std::filesystem::temp_directory_path() / "kv_capture_test.png").string();
  ASSERT_TRUE(screen_.CaptureToPng(path));
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 800);
  EXPECT_EQ(s->h, 600);
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const uint8_t* p = static_cast<const uint8_t*>(c->pixels) + 15 * c->pitch + 15 * 4;
  EXPECT_TRUE(Near(TRGBA{p[0], p[1], p[2], p[3]}, kGreen));
  SDL_FreeSurface(c);
  SDL_FreeSurface(s);
  std::filesystem::remove(path);
}

TEST_F(ScreenTest, CursorAndFullScreenSettings) {
  screen_.EndScene();
  screen_.ShowMouseCursor = true;
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);  // not until the next reset
  screen_.ToggleFullScreen();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  bool full = screen_.FullScreen;
  screen_.ToggleFullScreen();
  EXPECT_NE(screen_.FullScreen, full);
  screen_.ShowMouseCursor = false;
  ASSERT_TRUE(screen_.Initialize());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  // Drawing still reaches the 800 x 600 picture after the switches.
  screen_.Clear(kBlue);
  EXPECT_TRUE(Near(At(400, 300), kBlue));
}

TEST_F(ScreenTest, LinearFilterBlendsScaledPixels) {
  // Tile 0 doubled many times with point sampling keeps a hard red/blue edge;
  // linear sampling mixes them near the middle.
  item_->DrawEx(0, 100, 0, 20, 1, 0, OpaqueWhite, TBlendMode::Normal, 0, 0);
  screen_.SetLinearFilter(true);
  EXPECT_TRUE(screen_.LinearFilter());
  item_->DrawEx(0, 200, 0, 20, 1, 0, OpaqueWhite, TBlendMode::Normal, 0, 0);
  screen_.EndScene();
  TRGBA hard = At(99, 105), soft = At(99, 205);
  EXPECT_TRUE(Near(hard, kRed));
  EXPECT_GT(soft.b, 60);
  EXPECT_GT(soft.r, 60);
}

}  // namespace
