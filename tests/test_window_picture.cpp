// The picture in a window of any size: drawn straight into the window and
// scaled there, or through the picture texture; either way the 800 x 600
// picture reads back the same, letterboxed, and the mouse lands on it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/forms.h"
#include "engine/image_list.h"
#include "engine/omega_screen.h"
#include "tests/support/harness.h"

namespace {

class TPictureForm : public TForm {
 public:
  TPictureForm() { MainScreen = &screen; }
  void FormCreate() override { screen.SetWindowHandle(WindowHandle()); }
  TOmegaScreen screen;
};

struct TWindowCase {
  int w, h;
};

const TWindowCase kWindows[] = {
    {800, 600},    // the window's own size
    {1000, 600},   // bars left and right
    {1000, 900},   // bars above and below, scaled by 1.25
    {1024, 768},   // a common full screen
    {1600, 1200},  // doubled
};

const TRGBA kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

bool Near(TRGBA a, TRGBA b) {
  return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

class WindowPictureTest : public HeadlessTest {};

TEST_F(WindowPictureTest, PictureAndMouseAtEveryWindowSize) {
  for (bool texture : {false, true}) {
    for (const TWindowCase& c : kWindows) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (texture ? " texture" : " direct"));
      Application.Headless = true;
      Application.InitApp();
      auto* form = Application.CreateMainForm<TPictureForm>();
      SDL_Window* win = form->WindowHandle();
      ASSERT_NE(win, nullptr);
      TOmegaScreen& screen = form->screen;
      screen.SetPictureTexture(texture);
      ASSERT_TRUE(screen.Initialize());
      EXPECT_EQ(screen.PictureTexture(), texture);
      SDL_SetWindowSize(win, c.w, c.h);
      Application.PumpEvents();

      TOmegaImageList images;
      images.Screen = &screen;
      TImageListItem* item = images.ImageList.Add();
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_RGBA32);
      ASSERT_NE(s, nullptr);
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
      item->Picture.Assign(s);
      screen.Clear(kBlue);
      ASSERT_TRUE(screen.BeginScene());
      const double scale = std::min(c.w / 800.0, c.h / 600.0);
      EXPECT_EQ(screen.SmoothSampling(), !texture && scale != 1.0);
      item->Draw(100, 200, 0);
      item->Draw(790, 590, 0);
      screen.EndScene();
      EXPECT_TRUE(Near(screen.ReadPixel(105, 205), kRed));
      EXPECT_TRUE(Near(screen.ReadPixel(98, 205), kBlue));
      EXPECT_TRUE(Near(screen.ReadPixel(0, 0), kBlue));
      EXPECT_TRUE(Near(screen.ReadPixel(795, 595), kRed));  // the far corner

      // A pointer over the picture's point (105, 205) in window pixels.
      const double offX = (c.w - 800 * scale) / 2, offY = (c.h - 600 * scale) / 2;
      SDL_Event ev{};
      ev.type = SDL_MOUSEMOTION;
      ev.motion.windowID = SDL_GetWindowID(win);
      ev.motion.x = int(offX + 105.5 * scale);
      ev.motion.y = int(offY + 205.5 * scale);
      SDL_PushEvent(&ev);
      Application.PumpEvents();
      const TPoint p = TMouse::LogicalPosition();
      EXPECT_NEAR(p.X, 105, 1);
      EXPECT_NEAR(p.Y, 205, 1);
      Application.Finish();
    }
  }
}

}  // namespace
