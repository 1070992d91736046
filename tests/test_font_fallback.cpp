// A face whose file cannot be opened is looked for in the next folders,
// then replaced by DejaVu Sans: the text is still drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/cp1251.h"
#include "engine/font.h"
#include "engine/omega_screen.h"
#include "tests/support/harness.h"

namespace {
namespace fs = std::filesystem;

class FontFallback : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    SetFontFolders({});
    dejaVu_ = ResolveFontFile("verdana", fsNone);
    ASSERT_FALSE(dejaVu_.empty());
    // A folder of fonts that are damaged, one of sound copies.
    fs::create_directories("broken");
    fs::create_directories("good");
    for (const char* f : {"DejaVuSans.ttf", "Comfortaa-Bold.ttf", "LiberationSans-Regular.ttf"})
      WriteTextFile(std::string("broken/") + f, "not a font at all");
    fs::copy_file(dejaVu_, "good/DejaVuSans.ttf");
  }
  void TearDown() override {
    SetFontFolders({});
    HeadlessTest::TearDown();
  }
  std::string dejaVu_;
};

TEST_F(FontFallback, ABrokenFileIsPassedOverForTheNextThatOpens) {
  struct Case {
    const char* face;
    std::vector<std::string> folders;
    std::string opened;  // the file the face ends up with
  } cases[] = {
      // The same file in the next folder.
      {"verdana", {"broken", "good"}, "good/DejaVuSans.ttf"},
      // No sound file of the face anywhere: DejaVu Sans.
      {"BinnerD", {"broken", "good"}, "good/DejaVuSans.ttf"},
      {"Arial", {"broken", "good"}, "good/DejaVuSans.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    SetFontFolders(c.folders);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ResolveFontFile(c.face, fsNone), c.opened);
    EXPECT_EQ(ResolveFontFile(c.face, fsNone), c.opened);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("face \"") + c.face + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("broken/"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line per face: " << err;
  }
  SetFontFolders({"broken"});
  testing::internal::CaptureStderr();
  EXPECT_EQ(ResolveFontFile("verdana", fsNone), "");
  testing::internal::GetCapturedStderr();
}

TEST_F(FontFallback, TextIsDrawnWithAFontFolderHoldingABrokenFile) {
  SetFontFolders({"broken", "good"});
  testing::internal::CaptureStderr();
  TOmegaScreen screen;
  ASSERT_TRUE(screen.Initialize());
  TOmegaFont font;
  font.Screen = &screen;
  font.CreateFont("BinnerD", 20, fsBold);
  testing::internal::GetCapturedStderr();
  ASSERT_NE(font.Handle(), nullptr);
  const std::string text = Rus("Кварундия");
  ASSERT_GT(font.TextWidth(text), 40);
  screen.Clear(OpaqueBlack);
  screen.BeginScene();
  font.TextOut(text, 10, 10);
  screen.EndScene();
  int lit = 0;
  for (int y = 10; y < 10 + font.TextHeight(text); ++y)
    for (int x = 10; x < 10 + font.TextWidth(text); ++x) lit += screen.ReadPixel(x, y).r > 200;
  EXPECT_GT(lit, 50);
}

}  // namespace
