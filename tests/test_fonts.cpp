// Text fonts: face resolution, measuring and drawing CP1251 text.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/cp1251.h"
#include "engine/font.h"
#include "engine/omega_screen.h"

namespace {

// Checks which installed file a face name and style lead to, and that a font measures and draws
// CP1251 text correctly. The drawing tests share a fixture with one screen and one font: the font
// is created, text is measured, drawn between BeginScene and EndScene, and the pixels are read
// back.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TEST(FontsTest, FacesResolveToInstalledFonts) {
  // Names match in any letter case. Italic has no file of its own and falls back to the upright
  // one, keeping bold if asked; an unknown face becomes DejaVu Sans.
  struct Case {
    const char* face;
    int style;
    const char* file;
  } cases[] = {
      {"verdana", fsNone, "DejaVuSans.ttf"},
      {"Verdana", fsBold, "DejaVuSans-Bold.ttf"},
      {"VERDANA", fsItalic, "DejaVuSans.ttf"},
      {"Arial", fsNone, "LiberationSans-Regular.ttf"},
      {"arial", fsBold | fsItalic, "LiberationSans-Bold.ttf"},
      {"BinnerD", fsNone, "Comfortaa-Bold.ttf"},
      {"binnerd", fsBold, "Comfortaa-Bold.ttf"},
      {"Times New Roman", fsNone, "DejaVuSans.ttf"},
      {"", fsBold, "DejaVuSans-Bold.ttf"},
  };
  for (const Case& c : cases) {
    std::string path = ResolveFontFile(c.face, c.style);
    EXPECT_EQ(FileName(path), c.file) << c.face << " " << c.style;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
  }
}

class FontDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen_.Initialize());
    font_.Screen = &screen_;
  }
  // Declared before font_, so it is destroyed after it: font_ holds a pointer to this screen.
  TOmegaScreen screen_;
  TOmegaFont font_;
};

TEST_F(FontDrawTest, SizeIsInPointsAt96Dpi) {
  font_.CreateFont("verdana", 12);
  ASSERT_NE(font_.Handle(), nullptr);
  // 12 points at 96 dpi are 12 * 96 / 72 = 16 pixels, and SDL_ttf counts its size at 72 dpi, where
  // a point is a pixel.
  TTF_Font* ref = TTF_OpenFont(ResolveFontFile("verdana", fsNone).c_str(), 16);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(TTF_FontHeight(font_.Handle()), TTF_FontHeight(ref));
  TTF_CloseFont(ref);
  EXPECT_EQ(font_.TextHeight("Ag"), TTF_FontHeight(font_.Handle()));
}

TEST_F(FontDrawTest, CyrillicTextHasWidth) {
  font_.CreateFont("BinnerD", 14, fsBold);
  const std::string word = Rus("Кварундия");
  int w = font_.TextWidth(word);
  EXPECT_GT(w, 40);
  EXPECT_GT(font_.TextWidth(word + Rus("ж")), w);
  EXPECT_EQ(font_.TextWidth(""), 0);
  EXPECT_GT(font_.TextHeight(word), 10);
  TOmegaFont big;
  // This font has no Screen: measuring works without one.
  big.CreateFont("BinnerD", 28, fsBold);
  EXPECT_GT(big.TextWidth(word), w * 3 / 2);
}

TEST_F(FontDrawTest, TextOutDrawsInTheColourAtTheTopLeft) {
  font_.CreateFont("Arial", 20, fsBold);
  font_.SetColor(TRGBA{255, 0, 0, 255});
  font_.CreateFont("Arial", 20, fsBold);
  // Green tells the two colours apart, as it is 0 in the red set before.
  EXPECT_EQ(font_.Color().g, 255);  // a new font starts opaque white
  const std::string text = Rus("ЖЖЖ");
  int w = font_.TextWidth(text), h = font_.TextHeight(text);
  screen_.Clear(OpaqueBlack);
  screen_.BeginScene();
  font_.TextOut(text, 100, 100);
  font_.SetColor(TRGBA{255, 0, 0, 255});
  font_.TextOut(text, 100, 300);  // the same text again, now red
  screen_.EndScene();
  // Scans 5 pixels beyond the text on all sides, so a bright pixel outside the measured box fails.
  // Red above 200 counts for both white and red text; the greenest value then separates them.
  auto scan = [&](int top, int& bright, int& greenest) {
    bright = 0;
    greenest = 0;
    for (int y = top - 5; y < top + h + 5; ++y)
      for (int x = 95; x < 100 + w + 5; ++x) {
        TRGBA p = screen_.ReadPixel(x, y);
        bool inside = x >= 100 && x < 100 + w && y >= top && y < top + h;
        if (p.r > 200) {
          EXPECT_TRUE(inside) << x << "," << y;
          ++bright;
        }
        greenest = std::max(greenest, int(p.g));
      }
  };
  int white = 0, red = 0, g1 = 0, g2 = 0;
  scan(100, white, g1);
  scan(300, red, g2);
  EXPECT_GT(white, 30);
  EXPECT_GT(g1, 200);
  EXPECT_GT(red, 30);
  EXPECT_LT(g2, 40);
}

TEST_F(FontDrawTest, CachedTextSurvivesANewDevice) {
  font_.CreateFont("verdana", 16);
  screen_.BeginScene();
  font_.TextOut("Hi", 10, 10);
  screen_.EndScene();
  // The font is not created again, so the second TextOut of the same string must work without the
  // old device's cached picture.
  ASSERT_TRUE(screen_.Initialize());
  screen_.Clear(OpaqueBlack);
  screen_.BeginScene();
  font_.TextOut("Hi", 10, 10);
  screen_.EndScene();
  int lit = 0;
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 40; ++x) lit += screen_.ReadPixel(x, y).r > 200;
  EXPECT_GT(lit, 10);
}

}  // namespace
