// A test fixture that runs the real main form headless in a fresh folder
// holding the small menu picture pack, with helpers to feed it input and
// read back what it drew, played and wrote.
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
#include "tests/support/harness.h"
#include "tests/support/menu_fixture.h"

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder, fixed seeds, no launches and empty logs for every test.
    env_ = std::make_unique<THeadlessEnv>();
    WriteMenuFixturePack(".");
    ResetUnitState();
    Application.Headless = true;
    form = Application.CreateMainForm<TForm1>();
    Application.ShowMainForm();
    SoundLog().clear();
  }
  void TearDown() override {
    Application.Finish();
    env_.reset();
  }

  void Go(uint8_t screen) {
    form->HideScreen(CurrentScreen);
    form->ShowScreen(screen);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) form->ProcessFrame(CurrentScreen);
  }
  void Send(TInputEvent::Kind kind, int key = 0, int x = 0, int y = 0, std::string text = {}) {
    TInputEvent e{};
    e.kind = kind;
    e.key = key;
    e.x = x;
    e.y = y;
    e.text = std::move(text);
    form->Dispatch(e);
  }
  // A key pressed and released between two frames.
  void Press(int key) {
    Send(TInputEvent::KeyDown, key);
    Send(TInputEvent::KeyUp, key);
  }
  void Type(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
      size_t len = (utf8[i] & 0x80) == 0 ? 1 : ((utf8[i] & 0xE0) == 0xC0 ? 2 : 3);
      Send(TInputEvent::Text, 0, 0, 0, Rus(utf8.substr(i, len)));
      i += len;
    }
  }
  void Click(int x, int y) {
    Send(TInputEvent::MouseMove, 0, x, y);
    Send(TInputEvent::MouseDown, 0, x, y);
    Send(TInputEvent::MouseUp, 0, x, y);
    // Off every button again, so that no tile shows the mouse-over state.
    Send(TInputEvent::MouseMove, 0, 799, 1);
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

 private:
  std::unique_ptr<THeadlessEnv> env_;
};
