// The options screen on the real form, headless: what its controls change at
// once, what Apply keeps and what Cancel and Escape put back.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "app/codec.h"
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/sound.h"
#include "tests/support/menu_run.h"

namespace {

using Log = std::vector<std::string>;
// The volume the effects get for each step of SoundVolume, 0 to 6: step 3 gives 88. Even step 0 is
// not silent.
constexpr int kVolumes[7] = {75, 79, 83, 88, 92, 96, 100};
// The values are positions in form->Buttons on the options screen, so they must follow the order
// in which the form fills its slots.
enum TSlot { kApply = 0, kCancel = 1, kFullScreen = 2, kVolumeDown = 3, kVolumeUp = 4, kMusic = 5 };

// Each test starts on the main menu and calls Enter() for the options. Settings such as
// SoundVolume or ExtraText have to be set before Enter(), because the screen takes its controls'
// state from them on entry.
class OptionsScreen : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    TMouse::SetLogicalPosition(780, 2);  // the cursor out of the way
    Go(ScreenMainMenu);
  }
  // The sounds are forgotten last, so the log holds only what the test itself causes.
  void Enter() {
    Go(ScreenOptions);
    Frames();
    ForgetSounds();
  }
  void ClickSlot(int slot) {
    TOmegaButton* b = form->Buttons[slot];
    ASSERT_NE(b, nullptr);
    Click(b->Left + b->Width / 2, b->Top + b->Height / 2);
  }
  // A click on the box and the frame that follows it, as the player sees it.
  void ClickBox() {
    Click(427 + 20, 338 + 14);
    Frames();
  }
  // dx counts from the left end of the track at X 438.
  void ClickBar(int dx) { Click(438 + dx, 315); }
  std::string BoxText() const { return form->EditBox ? form->EditBox->Text : "<no box>"; }
  void ExpectEffectVolume(int step) {
    // With an empty list the loop would check nothing and still pass.
    ASSERT_GT(form->Sound3D.SoundList.Count(), 0);
    for (int i = 0; i < form->Sound3D.SoundList.Count(); ++i)
      EXPECT_EQ(form->Sound3D.SoundList.Items(i)->Volume, kVolumes[step])
          << form->Sound3D.SoundList.Items(i)->Name;
  }
  // The first four lines of "Config.cfg", decoded, without their fill.
  std::vector<std::string> SavedOptions() const {
    // Opened as binary so the line ends arrive unchanged on every platform; the carriage return is
    // then removed by hand, before decoding.
    std::ifstream in("Config.cfg", std::ios::binary);
    std::vector<std::string> out;
    // The size is tested first, so no fifth line is read. A shorter file gives fewer entries,
    // which the comparisons then report.
    for (std::string line; out.size() < 4 && std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string v = DecodeText(line);
      while (!v.empty() && v.back() == '%') v.pop_back();
      // The two unfilled lines come back behind a character of code 0.
      if (!v.empty() && v.front() == '\0') v.erase(0, 1);
      out.push_back(v);
    }
    return out;
  }
};

TEST_F(OptionsScreen, ApplyKeepsCancelAndEscapePutEverythingBack) {
  enum TLeave { kByApply, kByCancel, kByEscape };
  struct TCase {
    const char* name;
    TLeave leave;
    bool toggleFullScreen;
  };
  const TCase cases[] = {{"apply", kByApply, true},
                         {"apply, display kept", kByApply, false},
                         {"cancel", kByCancel, true},
                         {"escape", kByEscape, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier apply case leaves the display in full screen, so it is switched back before the
    // two flags are cleared. Otherwise the next case would start with a screen that contradicts
    // them.
    if (form->OmegaScreen1.FullScreen) form->OmegaScreen1.ToggleFullScreen();
    FullScreenWanted = FullScreenApplied = false;
    MusicOn = true;
    SoundVolume = 3;
    ExtraText = Rus("абв");
    Enter();

    if (c.toggleFullScreen) ClickSlot(kFullScreen);
    ClickSlot(kMusic);
    ClickSlot(kVolumeUp);
    ClickSlot(kVolumeUp);
    ClickBox();
    Type("гд");
    Frames();
    // Two clicks up from 3.
    ASSERT_EQ(SoundVolume, 5);
    ExpectEffectVolume(5);
    ASSERT_FALSE(MusicOn);
    ASSERT_EQ(FullScreenWanted, c.toggleFullScreen);
    EXPECT_FALSE(FullScreenApplied) << "the toggle alone applies nothing";
    EXPECT_FALSE(form->OmegaScreen1.FullScreen);
    EXPECT_EQ(ExtraText, Rus("абв")) << "the text is taken only when leaving";

    // Forgets the sounds of the changes, so the log below shows only what leaving the screen does.
    ForgetSounds();
    switch (c.leave) {
      case kByApply: ClickSlot(kApply); break;
      case kByCancel: ClickSlot(kCancel); break;
      case kByEscape:
        Press(vk::Escape);
        Frames();
        break;
    }
    EXPECT_EQ(CurrentScreen, ScreenMainMenu);
    if (c.leave == kByApply) {
      EXPECT_EQ(Sounds(), Log{"play:check1"});
      EXPECT_EQ(SoundVolume, 5);
      ExpectEffectVolume(5);
      EXPECT_FALSE(MusicOn);
      // Apply turns the wish into fact. In the "display kept" case both stay false and the screen
      // must not switch.
      EXPECT_EQ(FullScreenWanted, c.toggleFullScreen);
      EXPECT_EQ(FullScreenApplied, c.toggleFullScreen);
      EXPECT_EQ(form->OmegaScreen1.FullScreen, c.toggleFullScreen);
      EXPECT_EQ(ExtraText, Rus("абвгд"));
      EXPECT_EQ(SavedOptions(), (std::vector<std::string>{c.toggleFullScreen ? "true" : "false",
                                                          "false", "5", Rus("абвгд")}));
    } else {
      const std::string sound = c.leave == kByCancel ? "play:check1" : "play:back";
      // The music was switched off during the visit, so putting the setting back also has to start
      // it again, after the click's own sound.
      EXPECT_EQ(Sounds(), (Log{sound, "music:menumusic"}));
      EXPECT_EQ(SoundVolume, 3);
      ExpectEffectVolume(3);
      EXPECT_TRUE(MusicOn);
      EXPECT_FALSE(FullScreenWanted);
      EXPECT_FALSE(FullScreenApplied);
      EXPECT_FALSE(form->OmegaScreen1.FullScreen);
      EXPECT_EQ(ExtraText, Rus("абв"));
      // The apply cases before left "false" and "5" in this file for music and volume, so leaving
      // without Apply must write it again with the old values.
      EXPECT_EQ(SavedOptions(), (std::vector<std::string>{"false", "true", "3", Rus("абв")}));
    }
    // The next visit starts from what was kept or restored.
    Enter();
    ASSERT_NE(form->VolumeBar, nullptr);
    EXPECT_EQ(form->VolumeBar->Position, SoundVolume);
    EXPECT_EQ(BoxText(), ExtraText);
    Go(ScreenMainMenu);
  }
}

// Both music states are tried, since restoring an unchanged setting must neither restart music
// that plays nor start music that is off.
TEST_F(OptionsScreen, EscapeAndCancelWithoutChangesTouchNoMusic) {
  for (bool music : {true, false}) {
    SCOPED_TRACE(music);
    MusicOn = music;
    Enter();
    Press(vk::Escape);
    Frames();
    EXPECT_EQ(Sounds(), Log{"play:back"});
    EXPECT_EQ(MusicOn, music);
    Enter();
    ClickSlot(kCancel);
    EXPECT_EQ(Sounds(), Log{"play:check1"});
    EXPECT_EQ(MusicOn, music);
  }
}

TEST_F(OptionsScreen, VolumeButtonsStepWithinZeroToSixAndAreHeardAtOnce) {
  SoundVolume = 0;
  Enter();
  ClickSlot(kVolumeDown);
  EXPECT_EQ(Sounds(), Log{"play:check1"}) << "heard even at the end of the scale";
  // The volume is set at the click, but the effects are checked only after a frame has run.
  Frames();
  EXPECT_EQ(SoundVolume, 0);
  ExpectEffectVolume(0);
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    ClickSlot(kVolumeUp);
    EXPECT_EQ(SoundVolume, step);
    EXPECT_EQ(form->VolumeBar->Position, step);
    Frames();
    ExpectEffectVolume(step);
    // The thumb, 20 pixels wide, stands at 438 + 20 x position on the track.
    EXPECT_EQ(Pixel(438 + 20 * step + 10, 315), TileColour("bar", 0));
    // The place the thumb has just left shows the bare track again. At step 1 the thumb's centre
    // is at 468 and the old one, at 448, must be track.
    EXPECT_EQ(Pixel(438 + 20 * (step - 1) + 10, 315), TileColour("bar", 1));
  }
  ForgetSounds();
  ClickSlot(kVolumeUp);
  EXPECT_EQ(Sounds(), Log{"play:check1"});
  Frames();
  EXPECT_EQ(SoundVolume, 6);
  ExpectEffectVolume(6);
  // Going down, the thumb must reach 0 again one step at a time.
  for (int step = 5; step >= 0; --step) {
    ClickSlot(kVolumeDown);
    EXPECT_EQ(form->VolumeBar->Position, step);
  }
}

TEST_F(OptionsScreen, BarClickSetsTheVolumeByTwentyPixelSteps) {
  struct TCase {
    int dx, position;
  };
  Enter();
  ASSERT_NE(form->VolumeBar, nullptr);
  // From 3, so that a click taken by a neighbouring arrow button shows.
  for (TCase c : {TCase{0, 0}, TCase{19, 0}, TCase{20, 1}, TCase{59, 2}, TCase{60, 3},
                  TCase{119, 5}, TCase{120, 6}, TCase{139, 6}, TCase{140, 6}}) {
    SCOPED_TRACE(c.dx);
    form->VolumeBar->Position = 3;
    Frames();
    ClickBar(c.dx);
    // The position is dx / 20 rounded down and held at 6 at most: 59 gives 2, 60 gives 3, and 140
    // would give 7 but stays at 6.
    EXPECT_EQ(form->VolumeBar->Position, c.position);
    // The click moves the bar; SoundVolume is checked after the next frame has had the chance to
    // take over its position.
    Frames();
    EXPECT_EQ(SoundVolume, c.position);
    ExpectEffectVolume(c.position);
  }
}

TEST_F(OptionsScreen, MusicToggleStartsAndStopsTheMenuMusicAtOnce) {
  MusicOn = true;
  Enter();
  EXPECT_EQ(Pixel(474 + 30, 257 + 15), TileColour("b_on", 1));
  ClickSlot(kMusic);
  EXPECT_FALSE(MusicOn);
  // The order counts: the music stops before the click is heard.
  EXPECT_EQ(Sounds(), (Log{"stop:menumusic", "play:check2"}));
  Frames();
  EXPECT_EQ(Pixel(474 + 30, 257 + 15), TileColour("b_off", 1));
  ForgetSounds();
  ClickSlot(kMusic);
  EXPECT_TRUE(MusicOn);
  EXPECT_EQ(Sounds(), (Log{"music:menumusic", "play:check2"}));
  // A toggle looks the same with the mouse over it.
  Send(TInputEvent::MouseMove, 0, 474 + 30, 257 + 15);
  Frames();
  // Looks near the button's corner this time, so a highlight at the edge would show as well.
  EXPECT_EQ(Pixel(474 + 2, 257 + 2), TileColour("b_on", 1));
}

TEST_F(OptionsScreen, FullScreenToggleChangesOnlyTheWish) {
  Enter();
  ASSERT_FALSE(form->OmegaScreen1.FullScreen);
  EXPECT_EQ(Pixel(474 + 30, 206 + 15), TileColour("b_off", 1));
  // Three clicks show that the button flips the wish each time. The display and FullScreenApplied
  // stay as they were, because only Apply changes them.
  for (bool wanted : {true, false, true}) {
    SCOPED_TRACE(wanted);
    ForgetSounds();
    ClickSlot(kFullScreen);
    EXPECT_EQ(FullScreenWanted, wanted);
    EXPECT_FALSE(FullScreenApplied);
    EXPECT_FALSE(form->OmegaScreen1.FullScreen);
    EXPECT_EQ(Sounds(), Log{"play:check2"});
    Frames();
    EXPECT_EQ(Pixel(474 + 30, 206 + 15), TileColour(wanted ? "b_on" : "b_off", 1));
  }
}

TEST_F(OptionsScreen, TextBoxTakesTwelveNonLatinCharactersAfterAClick) {
  ExtraText = Rus("аб");
  Enter();
  Type("в");
  EXPECT_EQ(BoxText(), Rus("аб")) << "no typing before the box is clicked";
  ClickBox();
  EXPECT_TRUE(form->EditActive);
  // Latin letters are dropped without a trace, while the digit, space, hyphen and question mark
  // typed next are accepted.
  Type("Latin");
  EXPECT_EQ(BoxText(), Rus("аб"));
  Type("1 Ёё-?");
  EXPECT_EQ(BoxText(), Rus("аб1 Ёё-?"));
  Type("ЖЖЖЖЖЖ");
  // Eight characters were in the box, so four of the six fit before the limit of 12 and the rest
  // are ignored.
  EXPECT_EQ(BoxText(), Rus("аб1 Ёё-?ЖЖЖЖ"));
  EXPECT_EQ(form->EditBox->TextLength(), 12);
  ClickSlot(kApply);
  EXPECT_EQ(ExtraText, Rus("аб1 Ёё-?ЖЖЖЖ"));
  // at() throws if the file has fewer than four lines, so a short file fails the test.
  EXPECT_EQ(SavedOptions().at(3), Rus("аб1 Ёё-?ЖЖЖЖ"));
}

TEST_F(OptionsScreen, BackspaceRemovesOneCharacterPerReleaseEvenBeforeAClick) {
  ExtraText = Rus("абв");
  Enter();
  Press(vk::Back);
  Frames();
  EXPECT_EQ(BoxText(), Rus("аб"));
  EXPECT_FALSE(form->EditActive);
  // Held down: nothing until it is released, then exactly one.
  Send(TInputEvent::KeyDown, vk::Back);
  Frames(5);
  EXPECT_EQ(BoxText(), Rus("аб"));
  Send(TInputEvent::KeyUp, vk::Back);
  Frames(3);
  EXPECT_EQ(BoxText(), Rus("а"));
  // One letter is left, so the last two presses meet an empty box and must change nothing.
  for (int i = 0; i < 3; ++i) {
    Press(vk::Back);
    Frames();
  }
  EXPECT_EQ(BoxText(), "");
}

TEST_F(OptionsScreen, TrailingPercentSignsAreDroppedOnEntry) {
  struct TCase {
    const char* stored;
    const char* shown;
  };
  // Percent signs fill up the stored text, as SavedOptions() shows by stripping them, so those at
  // the end cannot be told from fill and go. One between letters stays.
  for (TCase c : {TCase{"аб%%", "аб"}, TCase{"%", ""}, TCase{"а%б", "а%б"}, TCase{"%%%", ""}}) {
    SCOPED_TRACE(c.stored);
    ExtraText = Rus(c.stored);
    Enter();
    EXPECT_EQ(BoxText(), Rus(c.shown));
    EXPECT_EQ(ExtraText, Rus(c.shown));
    // SavedExtraText has to be trimmed along with the text itself, or the two would differ
    // although the player changed nothing.
    EXPECT_EQ(SavedExtraText, Rus(c.shown));
    Go(ScreenMainMenu);
  }
}

TEST_F(OptionsScreen, CaretBlinksOnlyOnceTheBoxWasClicked) {
  Enter();
  const int ticks = CaretTicks;
  Frames(10);
  EXPECT_EQ(CaretTicks, ticks);
  ClickBox();
  Frames(10);
  // ClickBox() runs one frame itself, and ten more follow: 11 ticks.
  EXPECT_EQ(CaretTicks, ticks + 11);
  // The caret stands one past the last character: with three characters it is at 4.
  EXPECT_EQ(form->EditBox->CaretPos, form->EditBox->TextLength() + 1);
  // A new entry forgets the click.
  Go(ScreenMainMenu);
  Enter();
  EXPECT_FALSE(form->EditActive);
}

}  // namespace
