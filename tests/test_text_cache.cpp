// The fonts' text cache: a text drawn again looks exactly as when drawn
// afresh, the cache stays within its bounds, and a new font empties it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/cp1251.h"
#include "engine/font.h"
#include "engine/omega_screen.h"

namespace {

class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen_.Initialize()); }

  // The picture's pixels of a rectangle, after drawing with draw() on grey.
  template <class F>
  std::vector<uint8_t> Drawn(F draw, int x, int y, int w, int h) {
    screen_.Clear(TRGBA{40, 60, 80, 255});
    screen_.BeginScene();
    draw();
    screen_.EndScene();
    std::vector<uint8_t> px;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) {
        TRGBA c = screen_.ReadPixel(i, j);
        px.insert(px.end(), {c.r, c.g, c.b});
      }
    return px;
  }

  TOmegaScreen screen_;
};

struct TLook {
  const char* face;
  int size;
  TRGBA colour;
  const char* utf8;
};

const TLook kLooks[] = {
    {"BinnerD", 20, TRGBA{255, 252, 128, 255}, "Привет, Вася!"},
    {"verdana", 10, TRGBA{250, 250, 250, 255}, "12345"},
    {"Arial", 16, TRGBA{0, 200, 255, 128}, "Half seen, ёЁ"},
};

TEST_F(TextCacheTest, ATextDrawnAgainLooksAsDrawnAfresh) {
  for (const TLook& look : kLooks) {
    SCOPED_TRACE(look.utf8);
    const std::string text = Rus(look.utf8);
    TOmegaFont cached, fresh;
    for (TOmegaFont* f : {&cached, &fresh}) {
      f->Screen = &screen_;
      f->CreateFont(look.face, look.size);
    }
    fresh.CacheLimit = 0;
    // The cache is filled in another colour, among other texts.
    Drawn([&] {
      cached.SetColor(TRGBA{255, 0, 0, 255});
      cached.TextOut(Rus("другой"), 0, 0);
      cached.TextOut(text, 300, 300);
      cached.TextOut("0", 0, 50);
    }, 0, 0, 1, 1);
    const uint64_t made = cached.TextsRendered();
    const int w = cached.TextWidth(text) + 4, h = cached.TextHeight(text) + 4;
    const auto fromCache = Drawn([&] {
      cached.SetColor(look.colour);
      cached.TextOut(text, 102, 202);
    }, 100, 200, w, h);
    EXPECT_EQ(cached.TextsRendered(), made) << "drawn again, not reused";
    const auto afresh = Drawn([&] {
      fresh.SetColor(look.colour);
      fresh.TextOut(text, 102, 202);
    }, 100, 200, w, h);
    ASSERT_EQ(fromCache.size(), afresh.size());
    size_t differing = 0;
    for (size_t i = 0; i < afresh.size(); ++i) differing += fromCache[i] != afresh[i];
    EXPECT_EQ(differing, 0u) << "of " << afresh.size() << " colour parts";
    EXPECT_EQ(cached.TextWidth(text), fresh.TextWidth(text));
    EXPECT_EQ(cached.TextHeight(text), fresh.TextHeight(text));
    EXPECT_EQ(fresh.CachedTexts(), 0u);
  }
}

// A kept text's texture holds the tint of its last draw: a tint that goes
// back and forth within a frame must still show as asked each time.
TEST_F(TextCacheTest, TintsGoingBackAndForthLookAsDrawnAfresh) {
  const std::string text = Rus("Жми");
  const TRGBA tints[] = {{255, 0, 0, 255}, {255, 255, 255, 255}, {255, 0, 0, 255},
                         {0, 255, 0, 128}, {0, 255, 0, 255}, {255, 0, 0, 255}};
  TOmegaFont cached, fresh;
  for (TOmegaFont* f : {&cached, &fresh}) {
    f->Screen = &screen_;
    f->CreateFont("verdana", 16);
  }
  fresh.CacheLimit = 0;
  const int w = fresh.TextWidth(text), h = fresh.TextHeight(text);
  for (TOmegaFont* f : {&cached, &fresh})
    Drawn([&] {
      for (size_t i = 0; i < std::size(tints); ++i) {
        f->SetColor(tints[i]);
        f->TextOut(text, 0, int(i) * (h + 2));
      }
    }, 0, 0, 1, 1);
  // Both drawn once more, read back row by row.
  std::vector<std::vector<uint8_t>> looks[2];
  for (int side = 0; side < 2; ++side) {
    TOmegaFont& f = side == 0 ? cached : fresh;
    for (size_t i = 0; i < std::size(tints); ++i)
      looks[side].push_back(Drawn([&] {
        for (size_t j = 0; j <= i; ++j) {
          f.SetColor(tints[j]);
          f.TextOut(text, 0, int(j) * (h + 2));
        }
      }, 0, int(i) * (h + 2), w, h));
  }
  for (size_t i = 0; i < std::size(tints); ++i) EXPECT_EQ(looks[0][i], looks[1][i]) << "tint " << i;
  EXPECT_EQ(cached.CachedTexts(), 1u);
}

TEST_F(TextCacheTest, StaysWithinItsBoundsDroppingTheLeastRecentlyUsed) {
  struct Case {
    const char* name;
    size_t limit;
    int size;
    int textLength;
    int texts = 30;
  } cases[] = {
      {"count", 4, 12, 5},
      {"texture bytes", 256, 72, 40},
      // Enough texts for the table to grow and to evict among collisions.
      {"many texts", 200, 8, 1, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TOmegaFont font;
    font.Screen = &screen_;
    font.CreateFont("verdana", c.size);
    font.CacheLimit = c.limit;
    std::vector<std::string> texts;
    for (int i = 0; i < c.texts; ++i) texts.push_back(std::to_string(i) + std::string(size_t(c.textLength), 'W'));
    screen_.BeginScene();
    for (const std::string& t : texts) {
      font.TextOut(t, 0, 0);
      EXPECT_LE(font.CachedTexts(), c.limit);
      EXPECT_LE(font.CachedBytes(), size_t(4) << 20);
    }
    EXPECT_GT(font.CachedTexts(), 1u);
    // The texts kept are the latest ones, and every one of them is found.
    uint64_t made = font.TextsRendered();
    for (size_t i = texts.size() - font.CachedTexts(); i < texts.size(); ++i) font.TextOut(texts[i], 0, 0);
    EXPECT_EQ(font.TextsRendered(), made);
    font.TextOut(texts.front(), 0, 0);
    EXPECT_EQ(font.TextsRendered(), made + 1);
    screen_.EndScene();
  }
}

TEST_F(TextCacheTest, ANewFontOrDeviceMakesTheTextsAnew) {
  TOmegaFont font;
  font.Screen = &screen_;
  font.CreateFont("BinnerD", 20);
  const std::string text = Rus("Рекорды");
  screen_.BeginScene();
  font.TextOut(text, 0, 0);
  font.TextOut("abc", 0, 0);
  const int width20 = font.TextWidth(text);
  EXPECT_EQ(font.CachedTexts(), 2u);
  font.CreateFont("BinnerD", 20);  // the same font: nothing changes
  EXPECT_EQ(font.CachedTexts(), 2u);
  font.CreateFont("BinnerD", 12);
  EXPECT_EQ(font.CachedTexts(), 0u);
  EXPECT_EQ(font.CachedBytes(), 0u);
  EXPECT_LT(font.TextWidth(text), width20);
  const uint64_t made = font.TextsRendered();
  font.TextOut(text, 0, 0);
  EXPECT_EQ(font.TextsRendered(), made + 1);
  screen_.EndScene();
  // A device reset takes the textures with it; the text is drawn all the same.
  ASSERT_TRUE(screen_.Initialize());
  const auto px = Drawn([&] { font.TextOut(text, 10, 10); }, 10, 10, 60, 20);
  EXPECT_EQ(font.TextsRendered(), made + 2);
  bool inked = false;
  for (size_t i = 0; i < px.size(); i += 3) inked |= px[i] > 200 && px[i + 1] > 200;
  EXPECT_TRUE(inked);
}

}  // namespace
