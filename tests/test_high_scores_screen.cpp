// The high-score screen and the question before the table is cleared,
// driven through the real form headless.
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
#include "engine/shell.h"
#include "engine/sound.h"
#include "tests/support/menu_run.h"

namespace {
namespace fs = std::filesystem;


// Drives the real menu form through the high-score table and the question that guards clearing it.
// A test puts the table into a known state with ResetHighScores and InsertHighScore, moves to a
// screen with Go, lets Frames run so the screen is built, then clicks or presses keys. Results are
// read from the global HighScores table, CurrentScreen, the sound and shell logs and the drawn
// pixels. The table outlives a screen change, so tests that depend on its content reset it first.
class HighScoresScreen : public MenuRun {
 protected:
  // The rows of the table are numbered from 1 to 10, not from 0.
  std::vector<std::string> Scores() const {
    std::vector<std::string> s;
    for (int i = 1; i <= 10; ++i) s.push_back(HighScores[i].Score);
    return s;
  }
  static std::vector<std::string> DefaultScores() {
    return {"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"};
  }
};

TEST_F(HighScoresScreen, ScoresEnterAboveTheirEqualsAndTheScreenShowsThem) {
  // A score of 650 falls between 700 in row 4 and 600 in row 5 and takes row 5. 100 equals the
  // last entry and pushes it out of row 10, while 99 is below every row and is refused.
  struct Case {
    int score;
    bool entered;
    int row;  // where the new name stands
  } cases[] = {{1000, true, 1}, {650, true, 5}, {100, true, 10}, {99, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // Insertions add up, so each case needs the default table again.
    form->ResetHighScores();
    EXPECT_EQ(form->InsertHighScore(Rus("Новичок"), c.score), c.entered);
    Go(ScreenHighScores);
    Frames();
    EXPECT_EQ(CurrentScreen, ScreenHighScores);
    for (int i = 1; i <= 10; ++i) {
      EXPECT_EQ(HighScores[i].Rank, std::to_string(i));
      // Row 0 matches no i, so for a refused score this checks that the name stands nowhere.
      EXPECT_EQ(HighScores[i].Name == Rus("Новичок"), i == c.row) << "row " << i;
    }
    if (c.entered) {
      EXPECT_EQ(HighScores[c.row].Score, std::to_string(c.score));
    } else {
      EXPECT_EQ(Scores(), DefaultScores());
    }
    if (c.row == 1) {
      // The old leader with the same 1000 moves down one row instead of being overwritten.
      EXPECT_EQ(HighScores[2].Score, "1000");
    }
  }
}

TEST_F(HighScoresScreen, YesOnTheQuestionRestoresTheDefaultTable) {
  form->ResetHighScores();
  form->InsertHighScore(Rus("Рекорд"), 5000);
  Go(ScreenHighScores);
  Frames();
  // Drops the sounds made so far, so the final check sees just the two clicks below.
  ForgetSounds();
  Click(400, 430);  // clear
  ASSERT_EQ(CurrentScreen, ScreenClearConfirm);
  Frames();
  Click(255, 375);  // yes
  EXPECT_EQ(CurrentScreen, ScreenHighScores);
  EXPECT_EQ(Scores(), DefaultScores());
  EXPECT_EQ(HighScores[1].Name, Rus("Ксюр"));
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"play:check1", "play:check1"}));
}

TEST_F(HighScoresScreen, NoAndEscapeKeepTheTable) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "no");
    form->ResetHighScores();
    form->InsertHighScore(Rus("Рекорд"), 5000);
    // Goes straight to the question, without the click on the clear button.
    Go(ScreenClearConfirm);
    Frames();
    if (escape) {
      Press(vk::Escape);
      Frames();
    } else {
      Click(440, 375);
    }
    EXPECT_EQ(CurrentScreen, ScreenHighScores);
    EXPECT_EQ(HighScores[1].Score, "5000");
  }
}

TEST_F(HighScoresScreen, BackAndOnlineButtons) {
  // In a dry run the opener records the address in ShellLog and no browser is started.
  SetShellDryRun(true);
  ShellLog().clear();
  Go(ScreenHighScores);
  Frames();
  ForgetSounds();
  Click(345, 400);  // online table
  EXPECT_EQ(CurrentScreen, ScreenHighScores);
  // This button is silent, and the game stays on the table.
  EXPECT_TRUE(Sounds().empty());
  ASSERT_EQ(ShellLog().size(), 1u);
  // Only the path and query are compared, so the host may change without breaking the test.
  EXPECT_NE(ShellLog()[0].find("/cgi/version.pl?prg=Kelpmarch&show&type=0"), std::string::npos);
  Click(200, 430);  // back
  EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"play:check1"});
}

TEST_F(HighScoresScreen, EscapePlaysBackAndDrawsNothing) {
  struct Case {
    uint8_t screen, next;
  } cases[] = {{ScreenHighScores, ScreenMainMenu}, {ScreenClearConfirm, ScreenHighScores}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.screen));
    Go(c.screen);
    Frames();
    EscapeFrame();
    ExpectBackWithoutDrawing(c.next);
  }
}
TEST_F(HighScoresScreen, TableRowsAreCentredOnTheirColumns) {
  form->ResetHighScores();
  // 450 lies between 500 in row 5 and 400 in row 6, so the long name lands in row 6.
  form->InsertHighScore(Rus("Очень длинное имя"), 450);  // row 6, wider than its column
  Go(ScreenHighScores);
  Frames();
  const uint32_t text = 0xFAFAFA;
  struct Column {
    // The search ranges touch but do not overlap (240/241, 505/506), so text of one column is not
    // measured as part of the next.
    int centre, from, to;
  } columns[] = {{231, 180, 240}, {364, 241, 505}, {524, 506, 620}};
  for (int row = 1; row <= 10; ++row) {
    SCOPED_TRACE(row);
    // Rows are 16 pixels apart: row 1 is searched from 214 and row 10 from 358 to 371.
    const int top = 198 + 16 * row;
    for (const Column& c : columns) {
      const TInk ink = InkOf(text, c.from, c.to, top, top + 13);
      // A region without a pixel of this colour reports a left edge beyond its right one.
      ASSERT_LE(ink.left, ink.right) << "nothing drawn on column " << c.centre;
      EXPECT_NEAR(ink.Centre(), c.centre, 3) << "column " << c.centre;
    }
  }
  // Nothing of the table above row 1 or below row 10.
  EXPECT_GT(InkOf(text, 150, 620, 196, 211).left, 620);
  // An empty region's left edge lies past the searched range, so "greater than 620" means no text
  // was found there.
  EXPECT_GT(InkOf(text, 150, 620, 376, 390).left, 620);
}

TEST_F(HighScoresScreen, TheLightsRestAndEachScreenShowsOnlyItsOwnPanel) {
  Go(ScreenHighScores);
  Frames();
  for (TMenuLight* light : form->MenuLights) ASSERT_NE(light, nullptr);
  // Taken once the screen has settled; the later steps must show the very same values, as resting
  // lights do not pulse.
  const int alpha[2] = {form->MenuLights[0]->Alpha, form->MenuLights[1]->Alpha};
  struct Step {
    uint8_t screen;
    int hiscr, clear;
  } steps[] = {{ScreenHighScores, 1, 0}, {ScreenClearConfirm, 0, 1}, {ScreenHighScores, 1, 0}};
  // Returning to the table at the end shows that the question's panel is removed again and the
  // table's is not doubled.
  for (const Step& s : steps) {
    SCOPED_TRACE(int(s.screen));
    Go(s.screen);
    Frames(5);
    EXPECT_EQ(SpritesNamed("scrHiscr"), s.hiscr);
    EXPECT_EQ(SpritesNamed("clearhiscr"), s.clear);
    TSprite* panel = s.screen == ScreenHighScores ? static_cast<TSprite*>(form->ScreenPicture)
                                                  : static_cast<TSprite*>(form->ConfirmPicture);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->X, 143);
    EXPECT_EQ(panel->Y, 130);
    EXPECT_EQ(panel->Z(), s.screen == ScreenHighScores ? 20 : 22);
    for (int i = 0; i < 2; ++i) {
      // Resting means inactive but still visible, so the lights are not simply hidden.
      EXPECT_FALSE(form->MenuLights[i]->Active);
      EXPECT_TRUE(form->MenuLights[i]->Visible);
      EXPECT_EQ(form->MenuLights[i]->Alpha, alpha[i]);
    }
  }
}
}  // namespace
