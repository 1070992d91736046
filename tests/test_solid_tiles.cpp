// The solid tiles' contact tests and pushes, and the tiled background.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "game/level_builder.h"
#include "game/solid_tiles.h"
#include "tests/support/world_fixture.h"

namespace {

class SolidTilesTest : public WorldRun {};

// Every case has a 40 x 40 tile at (200, 300), centre (220, 320). The diver's
// hit quad is a rectangle; its sprite position only matters for the bounds.
TEST_F(SolidTilesTest, GroundAndBlockPushes) {
  struct TCase {
    const char* what;
    bool block;
    double qx, qy, qw, qh;   // the diver's hit quad
    float x, y;              // the diver sprite
    int dirY;
    bool dying;
    float dx, dy;            // the expected move
  } cases[] = {
      // Ground under the diver holds it against sinking and against diving.
      {"ground below, no key", false, 205, 270, 30, 32, 205, 200, 0, false, 0, -0.5f},
      {"ground below, down held", false, 205, 270, 30, 32, 205, 200, -1, false, 0, -1},
      {"ground below, up held", false, 205, 270, 30, 32, 205, 200, 1, false, 0, -1},
      // Beside the diver with its top edge inside the diver's body band.
      {"ground left of the diver", false, 238, 290, 30, 40, 238, 200, 0, false, 1, 0},
      {"ground right of the diver", false, 172, 290, 30, 40, 172, 200, 0, false, -1, 0},
      {"ground down-left, both axes", false, 238, 270, 30, 50, 238, 200, 0, false, 1, -0.5f},
      // The top edge only 1 pixel above the diver's bottom: no sideways push.
      {"ground edge at the feet", false, 238, 270, 30, 31, 238, 200, 0, false, 0, -0.5f},
      // The top edge 1 pixel below the diver's top: none either.
      {"ground edge at the head", false, 238, 299, 30, 40, 238, 200, 0, false, 0, 0},
      {"ground, dying diver", false, 205, 270, 30, 32, 205, 200, 0, true, 0, 0},
      {"ground, centres coincide", false, 210, 310, 20, 20, 205, 200, 0, false, 0, 0},
      {"ground, no contact", false, 205, 250, 30, 45, 205, 200, 0, false, 0, 0},
      // Bounds: the push is made only while X + 2ux and Y + 2uy stay inside.
      {"ground, Y + 2uy just above -10", false, 205, 270, 30, 32, 205, -7.9f, 0, false, 0, -0.5f},
      {"ground, Y + 2uy at -10.5", false, 205, 270, 30, 32, 205, -8.5f, 0, false, 0, 0},
      {"ground, X + 2ux past 710: no axis", false, 238, 270, 30, 50, 708.5f, 200, 0, false, 0, 0},
      {"ground, X + 2ux below 710", false, 238, 270, 30, 50, 708.3f, 200, 0, false, 1, -0.5f},
      {"ground above the diver, Y + 2uy at 500", false, 205, 338, 30, 40, 205, 498, 0, false, 0, 0},
      {"ground above the diver", false, 205, 338, 30, 40, 205, 497.5f, 0, false, 0, 0.5f},
      // Blocks push sideways at any height, vertically only a low diver well over them.
      {"block left of a high diver", true, 238, 290, 30, 40, 238, 100, 0, false, 1, 0},
      {"block below a high diver", true, 205, 270, 30, 32, 205, 100, 0, false, 0, 0},
      {"block below a low diver, no key", true, 205, 270, 30, 32, 205, 440, 0, false, 0, -2},
      {"block below a low diver, key held", true, 205, 270, 30, 32, 205, 440, -1, false, 0, -1.5f},
      {"block below a diver at Y 430", true, 205, 270, 30, 32, 205, 430, 0, false, 0, 0},
      // Overlapping the block by only 2 pixels on its right side.
      {"block, 2-pixel overlap", true, 238, 270, 30, 32, 238, 440, 0, false, 1, 0},
      // The vertical push uses uy itself: here ux 0.507, uy -0.862.
      {"block below-left, low diver", true, 225, 270, 30, 32, 225, 440, 0, false, 1, -1.7237f},
      {"block, dying diver", true, 238, 290, 30, 40, 238, 100, 0, true, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TSprite* tile = c.block ? static_cast<TSprite*>(new TMBlock(&form->OmegaSprite1, 200, 300, 0))
                            : static_cast<TSprite*>(new TMGround(&form->OmegaSprite1, 200, 300, 1));
    tile->SetWidth(40);
    tile->SetHeight(40);
    TPlayer& diver = DiverWithQuad(c.qx, c.qy, c.qw, c.qh);
    diver.SetX(c.x);
    diver.SetY(c.y);
    diver.DirY = c.dirY;
    form->PlayerDying = c.dying;
    tile->Move(0);
    EXPECT_NEAR(diver.X - c.x, c.dx, 1e-3);
    EXPECT_NEAR(diver.Y - c.y, c.dy, 1e-3);
    tile->Dead();
    Sweep();
  }
}

// Several tiles each push on their own in one frame.
TEST_F(SolidTilesTest, EveryTouchedTilePushesInTheSameFrame) {
  for (int i = 0; i < 3; ++i) {
    auto* g = new TMGround(&form->OmegaSprite1, 180 + 20 * i, 300, 1);
    g->SetWidth(40);
    g->SetHeight(40);
  }
  TPlayer& diver = DiverWithQuad(205, 270, 30, 32);
  diver.SetX(205);
  diver.SetY(200);
  diver.DirY = 0;
  for (TMGround* g : All<TMGround>()) g->Move(0);
  EXPECT_FLOAT_EQ(diver.Y, 198.5f);
}

// On the real play screen a floor holds an idle diver up and a wall stops it.
TEST_F(SolidTilesTest, FloorAndWallOnThePlayScreen) {
  TTinyLevel level;
  level.startX = 300;
  level.startY = 200;
  for (int x = 4; x <= 12; ++x) level.cells.push_back({0, x, 8, 2});   // floor at y 320
  for (int y = 0; y <= 7; ++y) level.cells.push_back({0, 11, y, 12});  // wall at x 440
  WriteTinyLevel(1, level);
  StartLevel(1);
  Frames(400);
  float restY = Diver().Y;
  EXPECT_LT(restY + 85, 330.0f) << "the diver sank into the floor";
  Frames(100);
  EXPECT_NEAR(Diver().Y, restY, 2.0f) << "an idle diver rests on the floor";
  Hold(vk::Right);
  Frames(300);
  EXPECT_LT(Diver().X + 90, 445.0f) << "the diver swam into the wall";
  EXPECT_GT(Diver().X + 90, 430.0f) << "the diver never reached the wall";
  Release(vk::Right);
}

// Surfaces of chosen sizes put straight into the game list.
TImageListItem* AddPicture(TForm1* form, const std::string& name, int w, int h) {
  TImageListItem* item = form->GameImageList.ImageList.Add();
  item->Name = name;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 20, 200, 90, 255));
  item->Picture.Assign(s);
  return item;
}

TEST_F(SolidTilesTest, BackgroundTilesTheScreenAndWrapsByOneStep) {
  AddPicture(form, "bg256", 256, 256);
  AddPicture(form, "bg800", 800, 600);
  struct TCase {
    const char* image;
    int tilesX, tilesY;
  } sizes[] = {{"bg256", 4, 3}, {"bg800", 2, 2}, {"no such picture", 0, 0}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(c.image);
    auto* bg = new TBackgroundAbstract(&form->OmegaSprite1);
    bg->Init(c.image, 0, 0, 0);
    EXPECT_EQ(bg->TilesX, c.tilesX);
    EXPECT_EQ(bg->TilesY, c.tilesY);
    bg->Draw();   // without a picture: nothing, and no division by zero
    bg->Dead();
    Sweep();
  }
  struct TWrap {
    float x, y, wantX, wantY;
  } wraps[] = {{0, 0, 0, 0}, {10, 0, -246, 0}, {-300, -20, -44, -20}, {-256, 300, -256, 44}};
  for (const auto& w : wraps) {
    auto* bg = new TBackgroundAbstract(&form->OmegaSprite1);
    bg->Init("bg256", 0, w.x, w.y);
    form->OmegaScreen1.Clear(RGBA(0, 0, 0, 255));
    bg->Draw();
    EXPECT_EQ(bg->X, w.wantX);
    EXPECT_EQ(bg->Y, w.wantY);
    // One step a draw: a picture still below the top edge moves up again
    // at the next draw. Once both offsets are in (-size, 0], it covers the screen.
    if (bg->Y > 0) {
      bg->Draw();
      EXPECT_EQ(bg->Y, w.wantY - 256);
    }
    for (auto [px, py] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}, {400, 300}}) {
      TRGBA c = form->OmegaScreen1.ReadPixel(px, py);
      EXPECT_EQ(c.g, 200) << px << "," << py << " after " << w.x << "," << w.y;
    }
    bg->Dead();
    Sweep();
  }
}

TEST_F(SolidTilesTest, LevelBackgroundStandsStill) {
  auto* bg = new TBackground(&form->OmegaSprite1);
  EXPECT_EQ(bg->Z(), 0);
  EXPECT_EQ(bg->Width, GameTileSize("background").w);
  MoveFrames(50);
  EXPECT_EQ(bg->X, 0);
  EXPECT_EQ(bg->Y, 0);
}

}  // namespace
