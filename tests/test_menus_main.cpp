// The logo, the main menu, help and the exit question, driven through the
// real form headless with the small menu pack.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/shell.h"
#include "engine/sound.h"
#include "tests/support/harness.h"
#include "tests/support/menu_run.h"

namespace {
namespace fs = std::filesystem;

// Drives the menus of the real form that MenuRun sets up. Tests enter a screen with Go, click
// buttons by their slot number, and then look at the global state, the sound log, the live sprites
// and single pixels.
class MenusMain : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    // Keep the cursor and its bubbles in the top right corner, off every
    // pixel the tests look at.
    TMouse::SetLogicalPosition(780, 2);
    // With the dry run on, opening a page only adds an entry to ShellLog. The log is cleared so
    // that each test counts from zero.
    SetShellDryRun(true);
    ShellLog().clear();
  }
  // Returns the first live sprite of that name, or null. Sprites marked dead are passed over, so
  // null means the sprite is gone for the player even if the engine still lists it.
  TSprite* Live(const std::string& name) {
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i) {
      TSprite* s = form->OmegaSprite1.Items(i);
      if (s && s->Name == name && !s->IsDead()) return s;
    }
    return nullptr;
  }
  int LiveCount(const std::string& name) {
    int n = 0;
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i) {
      TSprite* s = form->OmegaSprite1.Items(i);
      n += s && s->Name == name && !s->IsDead();
    }
    return n;
  }
  // Clicks the centre of the button in that slot. A failed ASSERT here leaves only this helper, so
  // the test itself carries on after it.
  void ClickSlot(int slot) {
    TOmegaButton* b = form->Buttons[slot];
    ASSERT_NE(b, nullptr);
    Click(b->Left + b->Width / 2, b->Top + b->Height / 2);
  }
  // Makes one profile and selects it. PlayerName is copied from the profile, so both hold the same
  // converted bytes.
  void AddProfile(const std::string& utf8Name) {
    form->Profiles[0].Name = Rus(utf8Name);
    form->ProfileCount = 1;
    PlayerName = form->Profiles[0].Name;
  }
  void RunLogo(uint8_t next);
};

using Log = std::vector<std::string>;

// The whole logo, frame by frame, as it runs once per start.
void MenusMain::RunLogo(uint8_t next) {
  TSprite* logo = Live("logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->Alpha, 0);
  // Centred on the screen by the whole picture's size.
  const TFixtureSize size = FixtureTileSize("logo_loading");
  EXPECT_EQ(logo->X, 400 - size.w / 2);
  EXPECT_EQ(logo->Y, 300 - size.h / 2);
  // Covers the frames with ScreenTicks 0 to 368, in all of which the logo must stay; the frame
  // after the loop is the one that leaves it.
  for (int ticks = 0; ticks < 369; ++ticks) {
    // Keys and clicks do not shorten the logo.
    if (ticks == 50) Press(vk::Escape);
    if (ticks == 60) Press(vk::Return);
    if (ticks == 70) Click(400, 300);
    Frames();
    ASSERT_EQ(CurrentScreen, ScreenLogo) << "frame with ScreenTicks " << ticks;
    // The logo waits 30 ticks and then gains 3 a tick for 84 ticks: tick 30 gives 0, tick 31 gives
    // 3 and tick 114 gives 252. From there it holds until the end.
    const int want = 3 * std::clamp(ticks - 30, 0, 84);
    ASSERT_EQ(logo->Alpha, want) << "frame with ScreenTicks " << ticks;
  }
  EXPECT_EQ(logo->Alpha, 252);
  // No background: the logo stands on black.
  EXPECT_EQ(Pixel(700, 580), 0x000000u);
  EXPECT_NE(Pixel(400, 300), 0x000000u) << "the logo itself is drawn";
  Frames();  // the frame with ScreenTicks 369
  EXPECT_EQ(CurrentScreen, next);
  EXPECT_EQ(Live("logo"), nullptr);
  EXPECT_EQ(LiveCount("menulight"), 2);
}

TEST_F(MenusMain, LogoFadesToTwoHundredFiftyTwoThenNameEntryWithoutProfile) {
  RunLogo(ScreenEnterName);
}

TEST_F(MenusMain, LogoLeadsToTheMainMenuWithAProfile) {
  // The profile has to exist before the logo ends, because it decides which screen follows.
  AddProfile("Вася");
  RunLogo(ScreenMainMenu);
}

TEST_F(MenusMain, EveryEntryIntoTheMainMenuStartsAFreshGame) {
  // The second round enters from the help screen, so the reset is shown to happen on each entry
  // and not just on the first one.
  for (int round = 0; round < 2; ++round) {
    Level = 17;
    Score = 4500;
    Lives = 1;
    Go(ScreenMainMenu);
    EXPECT_EQ(CurrentScreen, ScreenMainMenu);
    EXPECT_EQ(Level, 1);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Lives, 3);
    for (TMenuLight* light : form->MenuLights) {
      ASSERT_NE(light, nullptr);
      EXPECT_TRUE(light->Active);
      EXPECT_TRUE(light->Visible);
    }
    // Help switches the lights off, so the next round also proves that the main menu switches them
    // on again.
    Go(ScreenHelp);
  }
}

TEST_F(MenusMain, GreetingIsCentredOnX190WhateverTheName) {
  for (const char* name : {"", "Ян", "Константин"}) {
    SCOPED_TRACE(name);
    PlayerName = Rus(name);
    Go(ScreenMainMenu);
    Frames();
    const std::string text = Rus("Привет, ") + PlayerName + "!";
    const int w = form->OmegaFont1.TextWidth(text);
    ASSERT_GT(w, 40);
    // Half the measured width goes to the left of X 190: a greeting 101 pixels wide starts at 190
    // - 50 = 140.
    const int left = 190 - w / 2;
    // The background has one flat colour here, so every pixel that differs from it is taken as
    // part of the greeting.
    const uint32_t back = TileColour("mainback", 1);
    int minX = 9999, maxX = -1, minY = 9999;
    bool exactColour = false;
    for (int y = 500; y < 550; ++y)
      for (int x = 0; x < 520; ++x) {
        const uint32_t p = Pixel(x, y);
        if (p == back) continue;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        // One pixel of the pure colour is enough, so blended pixels at the edges of the letters do
        // not matter.
        exactColour |= p == 0xFFFC80u;
      }
    ASSERT_GE(maxX, 0) << "no greeting drawn";
    EXPECT_TRUE(exactColour) << "drawn in pale yellow";
    EXPECT_GE(minY, 511);
    EXPECT_LE(minY, 520);
    // The drawn letters may start and end a few pixels inside the measured width, hence the uneven
    // slack on the two sides.
    EXPECT_GE(minX, left - 1);
    EXPECT_LE(minX, left + 4);
    EXPECT_GE(maxX, left + w - 6);
    EXPECT_LE(maxX, left + w + 1);
    EXPECT_LE(std::abs((minX + maxX) / 2 - 190), 3);
  }
}

TEST_F(MenusMain, EscapePlaysBackDrawsNothingAndLeadsBack) {
  struct TCase {
    uint8_t from, to;
  };
  for (TCase c : {TCase{ScreenMainMenu, ScreenExitConfirm}, TCase{ScreenHelp, ScreenMainMenu},
                  TCase{ScreenOptions, ScreenMainMenu}, TCase{ScreenExitConfirm, ScreenMainMenu}}) {
    SCOPED_TRACE(int(c.from));
    Go(c.from);
    Frames();
    EscapeFrame();
    ExpectBackWithoutDrawing(c.to);
    // The pixel still has the colour it holds when a frame paints nothing; the check after the
    // next frame expects that colour to be gone.
    EXPECT_EQ(Pixel(400, 300), 0xFF00FFu);
    // The new screen listens to Escape too. If the key stayed set, the next frame would take it
    // again, and the exit question, for one, would fall straight back to the main menu.
    EXPECT_EQ(KeyStates[vk::Escape], 0) << "consumed";
    // The next frame draws the new screen.
    Frames();
    EXPECT_NE(Pixel(400, 580), 0xFF00FFu);
  }
}

TEST_F(MenusMain, ExitButtonSavesBeforeAskingWhileEscapeDoesNot) {
  Go(ScreenMainMenu);
  Frames();
  Press(vk::Escape);
  Frames();
  ASSERT_EQ(CurrentScreen, ScreenExitConfirm);
  Press(vk::Escape);
  Frames();
  ASSERT_EQ(CurrentScreen, ScreenMainMenu);
  // This must be checked before the button is clicked, since the button writes the file. Going to
  // the question and back by Escape has left none.
  EXPECT_FALSE(fs::exists("Config.cfg"));

  MusicOn = false;  // something to find in the file
  ForgetSounds();
  ClickSlot(5);
  EXPECT_EQ(CurrentScreen, ScreenExitConfirm);
  EXPECT_EQ(Sounds(), Log{"play:check1"});
  ASSERT_TRUE(fs::exists("Config.cfg"));
  EXPECT_EQ(LinesOf("Config.cfg"), 27);
  EXPECT_NE(Live("exitthegame"), nullptr);
}

TEST_F(MenusMain, MainMenuButtonsLeadWhereTheirPicturesSay) {
  struct TCase {
    int slot;
    uint8_t to;
  };
  for (TCase c : {TCase{0, ScreenStageSelect}, TCase{1, ScreenOptions}, TCase{2, ScreenHighScores},
                  TCase{3, ScreenHelp}, TCase{7, ScreenProfiles}}) {
    SCOPED_TRACE(c.slot);
    // Each click leaves the main menu, so every case has to enter it afresh.
    Go(ScreenMainMenu);
    Frames();
    ForgetSounds();
    ClickSlot(c.slot);
    EXPECT_EQ(CurrentScreen, c.to);
    EXPECT_EQ(Sounds(), Log{"play:check1"});
  }
}

TEST_F(MenusMain, VisitAndCornerLogoOpenTheSiteSilentlyAndStay) {
  // Both slots open the address kept in this file, so it has to exist before the first click.
  WriteTextFile("website.url", "[InternetShortcut]\r\nURL=http://example.org/\r\n");
  Go(ScreenMainMenu);
  Frames();
  ForgetSounds();
  ClickSlot(4);
  ClickSlot(6);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(ShellLog().size(), 2u);

  fs::remove("website.url");
  ClickSlot(4);
  // The count stays at 2: without the file the click adds no entry.
  EXPECT_EQ(ShellLog().size(), 2u) << "nothing to open";
}

TEST_F(MenusMain, HelpPagesTurnWithCheckAndShowThePictogramsOnlyOnPageTwo) {
  Go(ScreenHelp);
  struct TStep {
    int slot;  // 1 next, 2 previous
    int page;
  };
  // Pages count from 1, so entry 0 is only a filler that keeps the page number usable as the
  // index.
  const char* const kPictures[4] = {"", "scr_help", "scr_help2", "scr_help3"};
  // Checks one page as a whole. The page number and the buttons' visibility must be right at once
  // after the click; the pixels are read only after a frame has drawn them.
  auto expectPage = [&](int page) {
    EXPECT_EQ(form->HelpPage, page);
    for (THelpButton* b : form->HelpButtons) {
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Visible, page == 2);
    }
    Frames();
    EXPECT_EQ(Pixel(600, 150), TileColour(kPictures[page], 0));
    // The "Esc" pictogram's centre shows one of its tiles on page 2 only.
    const uint32_t at = Pixel(301, 363);
    bool pictogram = false;
    // The pictogram is animated and starts on a random tile, so the pixel may match any of the
    // eight.
    for (int t = 0; t < 8; ++t) pictogram |= at == TileColour("bm_esc", t);
    EXPECT_EQ(pictogram, page == 2);
    if (page != 2) {
      EXPECT_EQ(at, TileColour(kPictures[page], 0));
    }
  };
  expectPage(1);
  // Pages stop at both ends and do not wrap: "previous" on page 1 stays on 1, and "next" on page 3
  // stays on 3. The click is heard all the same.
  for (TStep s : {TStep{2, 1}, TStep{1, 2}, TStep{1, 3}, TStep{1, 3}, TStep{2, 2}, TStep{2, 1},
                  TStep{2, 1}, TStep{1, 2}}) {
    SCOPED_TRACE(testing::Message() << "slot " << s.slot << " to page " << s.page);
    ForgetSounds();
    ClickSlot(s.slot);
    EXPECT_EQ(Sounds(), Log{"play:check1"});
    EXPECT_EQ(CurrentScreen, ScreenHelp);
    expectPage(s.page);
  }
  // The panel keeps its place on every page.
  ASSERT_NE(form->ScreenPicture, nullptr);
  EXPECT_EQ(form->ScreenPicture->X, 143);
  EXPECT_EQ(form->ScreenPicture->Y, 130);

  // Back on page 2; leave and come back: page 1, pictograms hidden.
  ForgetSounds();
  ClickSlot(0);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(Sounds(), Log{"play:check1"});
  EXPECT_EQ(LiveCount("help_button"), 0);
  EXPECT_EQ(Live("scr_Help"), nullptr);
  // The page is not remembered: the screen was left on page 2 and opens on page 1 again.
  Go(ScreenHelp);
  EXPECT_EQ(LiveCount("help_button"), 4);
  expectPage(1);
}

TEST_F(MenusMain, HelpAndTheExitQuestionRestTheLights) {
  for (uint8_t screen : {ScreenHelp, ScreenExitConfirm}) {
    SCOPED_TRACE(int(screen));
    Go(ScreenMainMenu);
    Go(screen);
    // Taken after the screen has changed, so that the five frames that follow must leave it
    // exactly as it is. A light still pulsing would have moved on.
    const int alpha = form->MenuLights[0]->Alpha;
    Frames(5);
    for (TMenuLight* light : form->MenuLights) {
      EXPECT_FALSE(light->Active);
      EXPECT_TRUE(light->Visible);
    }
    EXPECT_EQ(form->MenuLights[0]->Alpha, alpha);
  }
}

TEST_F(MenusMain, ExitQuestionNoReturnsWithCheckAndYesClosesSilently) {
  Go(ScreenExitConfirm);
  Frames();
  ForgetSounds();
  ClickSlot(1);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(Sounds(), Log{"play:check1"});
  EXPECT_EQ(Live("exitthegame"), nullptr);
  EXPECT_FALSE(form->CloseRequested());

  Go(ScreenExitConfirm);
  Frames();
  ForgetSounds();
  ClickSlot(0);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Live("exitthegame"), nullptr);
  // Until the exit screen exists the answer ends the game at once.
  EXPECT_TRUE(CurrentScreen == ScreenShare || form->CloseRequested());
}

TEST_F(MenusMain, CursorCornerFollowsTheMouseInAWindowAndInFullScreen) {
  Go(ScreenMainMenu);
  ASSERT_NE(CursorSprite, nullptr);
  const float half = CursorSprite->Height / 2.0f;
  ASSERT_EQ(half, 16.0f);
  struct TCase {
    bool fullScreen;
    int left, top;
  };
  // The offset of 120, 45 is tried in both modes: a window must subtract its own position from the
  // pointer's, while full screen must ignore it.
  for (TCase c : {TCase{false, 0, 0}, TCase{false, 120, 45}, TCase{true, 0, 0},
                  TCase{true, 120, 45}}) {
    SCOPED_TRACE(testing::Message() << c.fullScreen << " " << c.left << "," << c.top);
    form->OmegaScreen1.FullScreen = c.fullScreen;
    form->Left = c.left;
    form->Top = c.top;
    TMouse::SetLogicalPosition(300, 200);
    Frames();
    // The pointer's position is in different terms in each mode. For the window at 120, 45 the
    // formulas below need 420, 271 to reach 300, 200, since 45 + 16 + 10 is taken off Y; full
    // screen needs 300, 212.
    const TPoint m = TMouse::CursorPosition();
    if (c.fullScreen) {
      EXPECT_EQ(CursorSprite->X, m.X);
      EXPECT_EQ(CursorSprite->Y, m.Y - 12);
    } else {
      EXPECT_EQ(CursorSprite->X, m.X - c.left);
      EXPECT_EQ(CursorSprite->Y, m.Y - c.top - half - 10);
    }
    // Either way the picture's corner lands on the pointer.
    EXPECT_EQ(CursorSprite->X, 300);
    EXPECT_EQ(CursorSprite->Y, 200);
  }
  form->OmegaScreen1.FullScreen = false;
}

}  // namespace
