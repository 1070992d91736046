// Name entry and player profiles, driven through the real form headless.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/sound.h"
#include "tests/support/menu_run.h"

namespace {
namespace fs = std::filesystem;


class ProfilesScreen : public MenuRun {
 protected:
  void Fill(int count, int current) {
    for (int i = 0; i < 10; ++i) form->Profiles[i] = TProfile{};
    for (int i = 0; i < count; ++i)
      form->Profiles[i] = TProfile{Rus("Игрок") + std::to_string(i), 2 + i};
    form->ProfileCount = count;
    form->CurrentProfile = current;
    PlayerName = form->Profiles[current].Name;
    form->CurrentProgress = form->Profiles[current].Progress;
  }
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
  EXPECT_EQ(LinesOf("Config.cfg"), 29);
  const auto sounds = Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "play:check2"), sounds.end());
}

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
  Send(TInputEvent::KeyDown, vk::Back);
  Frames(5);  // held: nothing yet
  EXPECT_EQ(BoxText(), "Мила");
  Send(TInputEvent::KeyUp, vk::Back);
  Frames();
  EXPECT_EQ(BoxText(), "Мил");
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
  Press(vk::Return);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(PlayerName, Rus("Петя"));
}

TEST_F(ProfilesScreen, BlanksAroundANameAreDroppedAndBlanksAloneConfirmNothing) {
  Go(ScreenEnterName);
  Type("   ");
  Frames();
  ForgetSounds();
  MarkBackBuffer();
  Press(vk::Return);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenEnterName);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Pixel(5, 5), 0xFF00FFu) << "the Enter frame draws nothing";
  Frames();
  // The OK button is greyed and takes no click.
  EXPECT_EQ(Pixel(350, 395), TileColour("b_ok", 2));
  Click(350, 395);
  EXPECT_EQ(CurrentScreen, ScreenEnterName);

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
  EXPECT_EQ(form->CurrentProgress, 1);
  EXPECT_EQ(LinesOf("Config.cfg"), 27 + 2 * 3);
}

TEST_F(ProfilesScreen, EscapeOnTheAddScreenReturnsWithoutAProfile) {
  Fill(1, 0);
  Go(ScreenAddProfile);
  Type("Лишний");
  Frames();
  MarkBackBuffer();
  ForgetSounds();
  Press(vk::Escape);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenProfiles);
  EXPECT_EQ(form->ProfileCount, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"play:back"});
  EXPECT_EQ(Pixel(5, 5), 0xFF00FFu);
}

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
  EXPECT_EQ(form->CurrentProgress, 3);
  Press(vk::Escape);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(PlayerName, form->Profiles[1].Name);
}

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
    EXPECT_EQ(form->Profiles[c.count - 1].Name, "");
    EXPECT_EQ(form->Profiles[c.count - 1].Progress, 1);
  }
}

TEST_F(ProfilesScreen, WithoutProfilesOnlyAddLeadsOn) {
  Fill(1, 0);
  Go(ScreenDeleteConfirm);
  Frames();
  Click(256, 370);
  ASSERT_EQ(form->ProfileCount, 0);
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
    SCOPED_TRACE(int(c.screen));
    Fill(2, 1);
    Go(c.screen);
    Frames();
    MarkBackBuffer();
    ForgetSounds();
    Press(vk::Escape);
    Frames();
    EXPECT_EQ(CurrentScreen, c.next);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play:back"});
    EXPECT_EQ(Pixel(5, 5), 0xFF00FFu);
  }
}
}  // namespace
