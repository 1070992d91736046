// The menu scenario fixture: the form's start-up fixture with helpers to
// feed the menus input and read back what they drew, played and wrote.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/sound.h"
#include "tests/support/form_fixture.h"

class MenuRun : public FormStartTest {
 protected:
  void SetUp() override {
    FormStartTest::SetUp();
    form = &Start();
    ForgetSounds();
  }

  void Go(uint8_t screen) {
    form->HideScreen(CurrentScreen);
    form->ShowScreen(screen);
  }
  // n frames through the harness's frame step.
  void Frames(int n = 1) { app->Step(n); }
  void Send(TInputEvent::Kind kind, int key = 0, int x = 0, int y = 0, std::string text = {}) {
    TInputEvent e{};
    e.kind = kind;
    e.key = key;
    e.x = x;
    e.y = y;
    e.text = std::move(text);
    app->Send(e);
  }
  // A key pressed and released between two frames.
  void Press(int key) { app->Press(key); }
  void Type(std::string_view utf8) { app->Type(std::string(utf8)); }
  void Click(int x, int y) {
    app->Click(x, y);
    // Off every button again, so that no tile shows the mouse-over state.
    app->MouseMove(799, 1);
  }
  std::vector<std::string> Sounds() const { return SoundLog(); }
  void ForgetSounds() { SoundLog().clear(); }
  uint32_t Pixel(int x, int y) {
    TRGBA c = form->OmegaScreen1.ReadPixel(x, y);
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  }
  // Paints the back buffer so that a frame that draws nothing shows.
  void MarkBackBuffer() {
    form->OmegaScreen1.Clear(RGBA(255, 0, 255, 255));
  }
  static uint32_t TileColour(const std::string& picture, int tile) {
    const auto& all = MenuFixturePictures();
    for (int i = 0; i < int(all.size()); ++i)
      if (all[i].name == picture) return FixtureTileColour(i, tile);
    return 0;
  }
  static int LinesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }

  // Columns of a colour inside a box of the back buffer; left > right when none.
  struct TInk {
    int left = 9999, right = -1;
    bool Any() const { return left <= right; }
    int Centre() const { return (left + right) / 2; }
  };
  TInk InkOf(uint32_t colour, int x0, int x1, int y0, int y1) {
    TInk ink;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (Pixel(x, y) == colour) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
        }
    return ink;
  }
  int SpritesNamed(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i)
      if (form->OmegaSprite1.Items(i)->Name == name) ++n;
    return n;
  }

  // Releases Escape over a marked back buffer and runs the frame that sees it.
  void EscapeFrame() {
    MarkBackBuffer();
    ForgetSounds();
    Press(vk::Escape);
    Frames();
  }
  // What every menu screen does with Escape: "back", nothing drawn, next screen.
  void ExpectBackWithoutDrawing(uint8_t next) {
    EXPECT_EQ(CurrentScreen, next);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play:back"});
    EXPECT_EQ(Pixel(5, 5), 0xFF00FFu);
  }

  TForm1* form = nullptr;
};
