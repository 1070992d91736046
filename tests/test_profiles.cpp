// Name entry and player profiles, driven through the real form headless.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/sound.h"
#include "tests/support/menu_run.h"

namespace {
namespace fs = std::filesystem;


// Each test puts the form into a known state, opens one screen and drives it with keys, clicks and
// frames, then checks the form's fields, the sounds and the drawn pixels. Tests that need existing
// profiles call Fill before Go; the others start with the fixture's own form.
class ProfilesScreen : public MenuRun {
 protected:
  // Writes the form's ten profile slots directly and then copies the current one into PlayerName
  // and CurrentProgress, so that the two places agree as they would after a selection. Progress is
  // 2 + i so that no filled profile looks like a fresh one, which has 1: Fill(3, 0) gives 2, 3 and
  // 4. With a count of 0 the current slot is simply a default profile. The current index must lie
  // within the ten slots.
  void Fill(int count, int current) {
    for (int i = 0; i < 10; ++i) form->Profiles[i] = TProfile{};
    for (int i = 0; i < count; ++i)
      form->Profiles[i] = TProfile{Rus("Игрок") + std::to_string(i), 2 + i};
    form->ProfileCount = count;
    form->CurrentProfile = current;
    PlayerName = form->Profiles[current].Name;
    form->CurrentProgress = form->Profiles[current].Progress;
  }
  // The box holds CP1251 text, so it is converted before it is compared with the UTF-8 literals
  // here. A missing box gives "?", which fails the comparison instead of dereferencing null.
  std::string BoxText() const { return form->EditBox ? Cp1251ToUtf8(form->EditBox->Text) : "?"; }
};

TEST_F(ProfilesScreen, CyrillicNameAndEnterLeadToTheMainMenuAndAreSaved) {
  Go(ScreenEnterName);
  Frames();
  Type("Вася");
  Frames();
  Press(vk::Return);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(form->ProfileCount, 1);
  EXPECT_EQ(form->CurrentProfile, 0);
  EXPECT_EQ(PlayerName, Rus("Вася"));
  EXPECT_EQ(form->Profiles[0].Progress, 1);
  // One profile takes two lines on top of 27 fixed ones, the same sum as in the test for an added
  // profile.
  EXPECT_EQ(LinesOf("Config.cfg"), 29);
  const auto sounds = Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "play:check2"), sounds.end());
}

// A refused character is skipped without ending the input: "Ёжik 1" loses the two Latin letters
// but keeps the blank and the digit behind them. The limit counts characters kept: thirteen
// letters lose the last, and six signs leave room for six digits, 0 to 5.
TEST_F(ProfilesScreen, NameBoxTakesTwelveCyrillicCharactersAndNoLatin) {
  struct Case {
    const char* typed;
    const char* kept;
  } cases[] = {
      {"abcXYZ", ""},
      {"Ёжik 1", "Ёж 1"},
      {"АБВГДЕЖЗИЙКЛМ", "АБВГДЕЖЗИЙКЛ"},
      {"щ-!?,.0123456789", "щ-!?,.012345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Opening the screen anew must also empty the box, or the text kept from the previous case
    // would show up in this one.
    Go(ScreenEnterName);
    Type(c.typed);
    Frames();
    EXPECT_EQ(BoxText(), c.kept);
  }
}

TEST_F(ProfilesScreen, BackspaceRemovesOneCharacterPerRelease) {
  Go(ScreenEnterName);
  Type("Мила");
  Frames();
  // Only the key-down half is sent, so the key stays held through the next five frames. The
  // character goes when the key-up arrives.
  Send(TInputEvent::KeyDown, vk::Back);
  Frames(5);  // held: nothing yet
  EXPECT_EQ(BoxText(), "Мила");
  Send(TInputEvent::KeyUp, vk::Back);
  Frames();
  EXPECT_EQ(BoxText(), "Мил");
  // Three letters are left and five presses follow, so the last two meet an empty box and must
  // leave it empty.
  for (int i = 0; i < 5; ++i) {
    Press(vk::Back);
    Frames();
  }
  EXPECT_EQ(BoxText(), "");
}

TEST_F(ProfilesScreen, BackspaceAndEnterInOneFrameConfirmTheShortenedName) {
  Go(ScreenEnterName);
  Type("Петяя");
  Frames();
  Press(vk::Back);
  // No frame runs between the two keys, so both are waiting when the next one starts. The deletion
  // has to be applied before the name is confirmed, or "Петяя" would be stored.
  Press(vk::Return);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(PlayerName, Rus("Петя"));
}

TEST_F(ProfilesScreen, BlanksAroundANameAreDroppedAndBlanksAloneConfirmNothing) {
  for (const char* typed : {"", "   "}) {
    // The quotes make the empty string and the three blanks distinguishable in a failure message.
    SCOPED_TRACE(testing::Message() << '"' << typed << '"');
    Go(ScreenEnterName);
    Type(typed);
    Frames();
    // Typing is over by now, so a sound found after this point can only come from the Enter key.
    ForgetSounds();
    // Marks the picture with a colour that survives only if the next frame draws nothing over it;
    // the pixel check below relies on that.
    MarkBackBuffer();
    Press(vk::Return);
    Frames();
    EXPECT_EQ(CurrentScreen, ScreenEnterName);
    EXPECT_EQ(KeyStates[vk::Return], 0) << "the latch is used up";
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Pixel(5, 5), 0xFF00FFu) << "the Enter frame draws nothing";
    EXPECT_EQ(form->ProfileCount, 0);
  }
  // The refused Enter left the marked picture undrawn, so an ordinary frame has to run before the
  // button's pixels can be read.
  Frames();
  // The OK button is greyed and takes no click.
  EXPECT_EQ(Pixel(350, 395), TileColour("b_ok", 2));
  Click(350, 395);
  EXPECT_EQ(CurrentScreen, ScreenEnterName);

  // The two blanks at the end are dropped, while the one inside the name stays.
  Type("Ян Ли  ");
  Frames(2);
  EXPECT_EQ(Pixel(350, 395), TileColour("b_ok", 0));
  Click(350, 395);
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(PlayerName, Rus("Ян Ли"));
}

TEST_F(ProfilesScreen, AddedProfileBecomesCurrentAndIsSaved) {
  Fill(2, 0);
  Go(ScreenProfiles);
  Frames();
  Click(295, 425);  // add
  // Stops here if the click did not open the screen, since the typed name would otherwise go
  // elsewhere and the later checks would mislead.
  ASSERT_EQ(CurrentScreen, ScreenAddProfile);
  Type("Новый");
  Frames();
  Press(vk::Return);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenProfiles);
  EXPECT_EQ(form->ProfileCount, 3);
  EXPECT_EQ(form->CurrentProfile, 2);
  EXPECT_EQ(form->ProfileCursor, 2);
  EXPECT_EQ(PlayerName, Rus("Новый"));
  // A new profile starts at 1 and does not inherit the 2 that Fill gave the profile current until
  // now.
  EXPECT_EQ(form->CurrentProgress, 1);
  EXPECT_EQ(LinesOf("Config.cfg"), 27 + 2 * 3);
}

TEST_F(ProfilesScreen, EscapeOnTheAddScreenReturnsWithoutAProfile) {
  Fill(1, 0);
  Go(ScreenAddProfile);
  Type("Лишний");
  Frames();
  // Done after the typing frame, so that only drawing by the Escape frame could wipe the mark.
  MarkBackBuffer();
  ForgetSounds();
  Press(vk::Escape);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenProfiles);
  EXPECT_EQ(form->ProfileCount, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"play:back"});
  EXPECT_EQ(Pixel(5, 5), 0xFF00FFu);
}

// The sound lists are compared whole, so their order counts. A key that changes nothing gives
// check1 alone, while a move or a selection gives check2 first and then check1.
TEST_F(ProfilesScreen, ArrowsMoveTheHighlightAndEnterSelects) {
  Fill(3, 0);
  Go(ScreenProfiles);
  Frames();
  ForgetSounds();
  Press(vk::Up);
  Frames();
  EXPECT_EQ(Sounds(), std::vector<std::string>{"play:check1"}) << "row 0 cannot go up";
  ForgetSounds();
  Press(vk::Down);
  Frames();
  EXPECT_EQ(form->ProfileCursor, 1);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"play:check2", "play:check1"}));
  ForgetSounds();
  Press(vk::Return);
  Frames();
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"play:check2", "play:check1"}));
  EXPECT_EQ(CurrentScreen, ScreenProfiles);
  EXPECT_EQ(form->CurrentProfile, 1);
  EXPECT_EQ(PlayerName, form->Profiles[1].Name);
  // Row 1 was filled with progress 2 + 1.
  EXPECT_EQ(form->CurrentProgress, 3);
  Press(vk::Escape);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  // Leaving with Escape must not undo the selection made with Enter.
  EXPECT_EQ(PlayerName, form->Profiles[1].Name);
}

// The current index has to follow its profile when the rows close up. With current 3 and row 1
// deleted, Игрок3 slides to row 2, so the index drops to 2. Deleting the current last row steps
// back to the one before it, and deleting the current row 0 keeps index 0, which now holds Игрок1.
// A deletion behind the current row changes nothing, and with no profile left the index is 0 and
// the name empty.
TEST_F(ProfilesScreen, DeletionKeepsTheRightProfileCurrent) {
  struct Case {
    int count, current, deleted;
    int currentAfter;
    const char* nameAfter;  // of the current profile, empty when none is left
  } cases[] = {
      {5, 3, 1, 2, "Игрок3"},
      {3, 2, 2, 1, "Игрок1"},
      {3, 0, 0, 0, "Игрок1"},
      {3, 0, 2, 0, "Игрок0"},
      {1, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " profiles, current " << c.current
                                    << ", row " << c.deleted << " deleted");
    Fill(c.count, c.current);
    Go(ScreenProfiles);
    // The delete button acts on the highlighted row, not on the current profile, so the cursor is
    // placed directly.
    form->ProfileCursor = c.deleted;
    Frames();
    Click(412, 425);  // delete
    ASSERT_EQ(CurrentScreen, ScreenDeleteConfirm);
    Frames();
    Click(256, 370);  // yes
    ASSERT_EQ(CurrentScreen, ScreenProfiles);
    EXPECT_EQ(form->ProfileCount, c.count - 1);
    EXPECT_EQ(form->CurrentProfile, c.currentAfter);
    EXPECT_EQ(form->ProfileCursor, c.currentAfter);
    EXPECT_EQ(PlayerName, Rus(c.nameAfter));
    // After the rows have moved up, the slot that was last must be back to a default profile: with
    // five profiles that is slot 4.
    EXPECT_EQ(form->Profiles[c.count - 1].Name, "");
    EXPECT_EQ(form->Profiles[c.count - 1].Progress, 1);
  }
}

TEST_F(ProfilesScreen, WithoutProfilesOnlyAddLeadsOn) {
  Fill(1, 0);
  // Starts at the question with a single profile, so that the empty list is reached by a real
  // deletion.
  Go(ScreenDeleteConfirm);
  Frames();
  Click(256, 370);
  ASSERT_EQ(form->ProfileCount, 0);
  // Falls back from the deleted profile's 2 to the starting value.
  EXPECT_EQ(form->CurrentProgress, 1);
  Frames(2);
  EXPECT_EQ(Pixel(180, 425), TileColour("b_back2", 2));
  EXPECT_EQ(Pixel(535, 245), TileColour("b_up", 2));
  Click(180, 425);  // back, greyed
  EXPECT_EQ(CurrentScreen, ScreenProfiles);
  ForgetSounds();
  Press(vk::Escape);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenProfiles);
  EXPECT_TRUE(Sounds().empty());
  Click(295, 425);
  EXPECT_EQ(CurrentScreen, ScreenAddProfile);
}

TEST_F(ProfilesScreen, TenProfilesGreyTheAddButton) {
  Fill(10, 4);
  Go(ScreenProfiles);
  Frames(2);
  EXPECT_EQ(Pixel(295, 425), TileColour("b_add", 2));
  Click(295, 425);
  EXPECT_EQ(CurrentScreen, ScreenProfiles);
  EXPECT_EQ(form->ProfileCount, 10);
}

TEST_F(ProfilesScreen, EscapePlaysBackAndDrawsNothing) {
  struct Case {
    uint8_t screen, next;
  } cases[] = {{ScreenProfiles, ScreenMainMenu},
               {ScreenAddProfile, ScreenProfiles},
               {ScreenDeleteConfirm, ScreenProfiles}};
  for (const Case& c : cases) {
    // Without the cast the uint8_t would be printed as a character instead of a number.
    SCOPED_TRACE(int(c.screen));
    // Refilled for each case, so that no case depends on what the previous one left in the form.
    Fill(2, 1);
    Go(c.screen);
    Frames();
    EscapeFrame();
    ExpectBackWithoutDrawing(c.next);
  }
}
// Each button is open for a closed range of counts. With one profile, for example, the arrows are
// grey because they need two, while delete, back and select are open.
TEST_F(ProfilesScreen, ButtonsAreGreyedByTheProfileCount) {
  struct Button {
    int slot;
    const char* picture;
    int x, y;
    int fewest, most;  // open for these counts
  } buttons[] = {{0, "b_up", 531, 239, 2, 10},     {1, "b_down", 531, 328, 2, 10},
                 {2, "b_add", 289, 420, 0, 9},      {3, "b_delete", 407, 420, 1, 10},
                 {4, "b_back2", 171, 420, 1, 10},   {5, "b_select", 525, 420, 1, 10}};
  // These counts lie on both sides of every limit in the table: 0 and 1, 1 and 2, 9 and 10.
  for (int count : {0, 1, 2, 9, 10}) {
    Fill(count, 0);
    Go(ScreenProfiles);
    Frames(2);
    for (const Button& b : buttons) {
      SCOPED_TRACE(testing::Message() << count << " profiles, " << b.picture);
      const bool open = count >= b.fewest && count <= b.most;
      // Read three pixels inside the button's corner. Tile 0 is the open look and tile 2 the grey
      // one.
      EXPECT_EQ(Pixel(b.x + 3, b.y + 3), TileColour(b.picture, open ? 0 : 2));
      EXPECT_EQ(form->Buttons[b.slot]->Enabled, open);
      // A greyed button is not Visible as an object either, although its grey picture is on the
      // screen.
      EXPECT_EQ(form->Buttons[b.slot]->Visible, open);
    }
  }
}

TEST_F(ProfilesScreen, TheListShowsTheCurrentNameInRedAndTheQuestionTheHighlightedOne) {
  const uint32_t red = 0xFF5656, white = 0xFAFAFA;
  Fill(3, 1);
  Go(ScreenProfiles);
  Frames();
  // Searches one row of the list for text of a colour. Rows are 18 pixels apart and the band is
  // shorter than that, so a neighbour's letters are not counted: row 0 covers 201 to 214 and row 1
  // starts at 219.
  auto row = [&](uint32_t colour, int i) { return InkOf(colour, 236, 520, 201 + 18 * i, 214 + 18 * i); };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(row(red, i).Any(), i == 1);
    EXPECT_EQ(row(white, i).Any(), i != 1);
    EXPECT_NEAR(row(i == 1 ? red : white, i).Centre(), 378, 3);
  }
  EXPECT_FALSE(row(white, 3).Any()) << "no fourth name";
  // Select row 2: the colour follows from the next frame on.
  Press(vk::Down);
  Frames();
  Press(vk::Return);
  Frames(2);
  EXPECT_TRUE(row(red, 2).Any());
  EXPECT_TRUE(row(white, 1).Any());
  EXPECT_EQ(CurrentScreen, ScreenProfiles);

  // The question names the highlighted row, centred on 391.
  form->ProfileCursor = 0;
  Click(412, 425);  // delete
  ASSERT_EQ(CurrentScreen, ScreenDeleteConfirm);
  Frames();
  const TInk name = InkOf(0xFFFC80, 200, 600, 200, 235);
  ASSERT_TRUE(name.Any());
  EXPECT_NEAR(name.Centre(), 391, 3);
  // Opening the question alone must not delete anything.
  EXPECT_EQ(form->ProfileCount, 3);
}

TEST_F(ProfilesScreen, NameBoxesHaveTheFocusAndTheCaretBlinksWithoutAClick) {
  for (uint8_t screen : {ScreenEnterName, ScreenAddProfile}) {
    SCOPED_TRACE(int(screen));
    Fill(1, 0);
    // Cleared first, so that the check after Go proves that opening the screen sets it. The odd
    // tick count serves the same end: a reset to 0 would be noticed.
    form->EditActive = false;
    CaretTicks = 17;
    Go(screen);
    EXPECT_TRUE(form->EditActive);
    ASSERT_NE(form->EditBox, nullptr);
    EXPECT_TRUE(form->EditBox->Focused());
    EXPECT_EQ(CaretTicks, 17) << "the set-up keeps the blink count";
    CaretTicks = 0;
    // The caret text after each run of frames, counted from zero ticks. It is dark through frame
    // 63, lit from 64 to 94, dark from 95 to 126 and lit again at 127, so one full blink takes 63
    // frames. The runs of a single frame pin the exact frame of each change.
    struct Step {
      int frames;
      const char* caret;
    } steps[] = {{63, ""}, {1, "_"}, {30, "_"}, {1, ""}, {31, ""}, {1, "_"}};
    int total = 0;
    for (const Step& st : steps) {
      Frames(st.frames);
      total += st.frames;
      EXPECT_EQ(form->EditBox->CaretString, st.caret) << "after " << total << " frames";
    }
  }
}

// The screens are visited in one go without a new Fill, passing through the profile list in
// between, so a panel left behind by an earlier screen would be counted. The panel is the sprite's
// name and the picture is the image it shows; they are not spelt alike.
TEST_F(ProfilesScreen, LightsPulseOnAndEachScreenShowsOnlyItsOwnPanel) {
  Fill(2, 0);
  struct Step {
    uint8_t screen;
    const char* panel;
    const char* picture;
  } steps[] = {{ScreenEnterName, "scr_NAMEenter", "scr_entername"},
               {ScreenProfiles, "scr_change", "scr_change"},
               {ScreenAddProfile, "scr_Add", "scr_add"},
               {ScreenProfiles, "scr_change", "scr_change"},
               {ScreenDeleteConfirm, "scr_Delete", "scr_delete"},
               {ScreenProfiles, "scr_change", "scr_change"}};
  const std::string panels[] = {"scr_NAMEenter", "scr_change", "scr_Add", "scr_Delete"};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.panel);
    Go(st.screen);
    ASSERT_NE(form->MenuLights[0], nullptr);
    // Taken after the screen has opened, so that the three frames below have to change it
    // themselves.
    const int alpha = form->MenuLights[0]->Alpha;
    Frames(3);
    for (const std::string& p : panels) EXPECT_EQ(SpritesNamed(p), p == st.panel ? 1 : 0) << p;
    EXPECT_EQ(SpritesNamed("chooseline"), st.screen == ScreenProfiles ? 1 : 0);
    ASSERT_NE(form->ScreenPicture, nullptr);
    EXPECT_EQ(form->ScreenPicture->Name, st.panel);
    EXPECT_EQ(form->ScreenPicture->X, 143);
    EXPECT_EQ(form->ScreenPicture->Y, 130);
    EXPECT_EQ(form->ScreenPicture->Z(), 20);
    EXPECT_EQ(Pixel(150, 137), TileColour(st.picture, 0));
    for (TMenuLight* light : form->MenuLights) {
      EXPECT_TRUE(light->Active);
      EXPECT_TRUE(light->Visible);
    }
    EXPECT_NE(form->MenuLights[0]->Alpha, alpha) << "still pulsing";
  }
}
}  // namespace
