// The screens around play, driven through the real form headless: intro,
// play, pause, in-game exit, level complete, game over and end of game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/http.h"
#include "publisher/online_scores.h"
#include "app/menu_sprites.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/forms.h"
#include "tests/support/screen_run.h"

namespace {
namespace fs = std::filesystem;
// Drives the real form through the screens around play and checks when each one opens, what it
// draws and plays, and what it leaves behind. A test writes a level file, starts the intro or
// play, sends keys and clicks, and runs single frames; it then looks at CurrentScreen, the sprite
// list, the sound log and the drawn pixels. Everything works on one form and on globals such as
// Score, Lives and KeyStates. Tests that loop over cases therefore mostly return to the main menu
// after each one, and clear the sound log just before the step they check.
constexpr int kP = 80, kLeft = 37, kRight = 39;

class GameScreens : public ScreenRun {
 protected:
  // A level whose one bonus lies under the diver: it goes in the second
  // play frame (the first computes the diver's quad).
  void PlayToLevelComplete(int level, int progress) {
    WriteLevel(level, {{kUnderDiver}, {}});
    StartPlay(level, progress);
    // The third frame finds all bonuses collected and changes the screen, to level complete or,
    // for a last level finished before, to game over.
    Frames(3);
  }
  // Columns of the box holding anything but the background colour.
  TInk InkBesides(uint32_t background, int x0, int x1, int y0, int y1) {
    TInk ink;
    // Both ends of the box are inclusive. Rows are not recorded, so a single differing pixel gives
    // left equal to right.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        if (Pixel(x, y) != background) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
        }
    return ink;
  }
  bool InkIn(int x0, int x1, int y0, int y1, uint32_t background) {
    return InkBesides(background, x0, x1, y0, y1).Any();
  }
  // Gives the first match in list order, or nullptr. The sprite belongs to the form, so the
  // pointer is good only until the screen removes it.
  const TSprite* SpriteNamed(const std::string& name) const {
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i)
      if (form->OmegaSprite1.Items(i)->Name == name) return form->OmegaSprite1.Items(i);
    return nullptr;
  }
};

TEST_F(GameScreens, IntroLastsFourHundredFramesWithBeginAt130AndTheCaptionFrom131) {
  WriteLevel(10, {{kFarAway}, {}});
  StartIntro(10, 10);
  ForgetSounds();
  // counter is the number of intro frames already run. With 130 the sound plays but no caption is
  // drawn yet; with 131 the caption is there too.
  for (int counter = 0; counter < 400; ++counter) {
    ASSERT_EQ(CurrentScreen, ScreenLevelIntro) << counter;
    // Keys do not skip it.
    Press(vk::Escape);
    Press(vk::Return);
    Frames();
    EXPECT_EQ(Count("play:begin"), counter >= 130 ? 1 : 0) << counter;
    if (counter == 399) break;  // the last frame has changed the screen
    // The background colour is read from the same frame at a spot well away from the caption box,
    // so the test depends on no fixed colour.
    const TInk caption = InkBesides(Pixel(790, 20), 200, 600, 262, 300);
    EXPECT_EQ(caption.Any(), counter > 130) << counter;
    if (caption.Any()) {
      EXPECT_NEAR(caption.Centre(), 400, 3) << counter;
    }
  }
  EXPECT_EQ(CurrentScreen, ScreenGamePlay);
  ASSERT_NE(form->Player, nullptr);
}

TEST_F(GameScreens, LevelWithoutBonusesEndsInTheFirstPlayFrameDrawingNothing) {
  WriteLevel(1, {});
  StartPlay(1);
  EXPECT_EQ(form->BonusTotal, 0);
  MarkBackBuffer();
  ForgetSounds();
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenLevelComplete);
  EXPECT_TRUE(form->LevelFinished);
  EXPECT_FALSE(form->Player->Animating);
  EXPECT_EQ(form->Player->PatternIndex, 0);
  // The mark put into the back buffer is still there, so this frame changed the screen without
  // drawing over it.
  EXPECT_EQ(Pixel(5, 5), 0xFF00FFu);
  EXPECT_TRUE(Played("play:levcompl"));
}

TEST_F(GameScreens, CompletedLevelShowsItsPanel300FramesThenTheNextIntroKeepingScoreAndLives) {
  PlayToLevelComplete(1, 1);
  ASSERT_EQ(CurrentScreen, ScreenLevelComplete);
  EXPECT_EQ(Score, 30);
  // A changed value would show a reset of the lives on the way into level 2.
  Lives = 2;
  for (int frame = 1; frame <= 300; ++frame) {
    Frames();
    // The panel's sprite goes in frame 300, one frame before the screen changes, so that last
    // frame shows the bare level.
    EXPECT_EQ(SpritesNamed("levelcompl"), frame < 300 ? 1 : 0) << frame;
    ASSERT_EQ(CurrentScreen, ScreenLevelComplete) << frame;
  }
  // The 301st frame draws the level without the panel and moves on.
  WriteLevel(2, {{kFarAway}, {}});
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenLevelIntro);
  EXPECT_EQ(Level, 2);
  EXPECT_EQ(form->Player, nullptr);
  std::vector<std::string> left;
  for (int i = 0; i < form->OmegaSprite1.Count(); ++i)
    left.push_back(form->OmegaSprite1.Items(i)->Name);
  EXPECT_EQ(left, std::vector<std::string>{"cursor"}) << "the play tear-down keeps the cursor only";
  // The intro lasts exactly 400 frames, so this limit just suffices to reach play.
  FramesWhile(ScreenLevelIntro, 400);
  ASSERT_EQ(CurrentScreen, ScreenGamePlay);
  EXPECT_EQ(Score, 30);
  EXPECT_EQ(Lives, 2);
}

TEST_F(GameScreens, EveryThirdLevelRaisesAndSavesTheStage) {
  struct Case {
    int level, progressBefore, progressAfter;
    bool saved;
  };
  // The results fit level / 3 + 1 for levels divisible by 3: level 3 gives stage 2 and level 27
  // gives stage 10. Level 6 would give 3, but a progress of 5 is not lowered; the file is saved
  // all the same.
  for (const Case c : {Case{3, 1, 2, true}, Case{4, 2, 2, false}, Case{5, 2, 2, false},
                       Case{6, 5, 5, true}, Case{27, 9, 10, true}}) {
    SCOPED_TRACE(c.level);
    // A file left by an earlier case would hide that this one saved nothing.
    fs::remove("Config.cfg");
    PlayToLevelComplete(c.level, c.progressBefore);
    ASSERT_EQ(CurrentScreen, ScreenLevelComplete);
    EXPECT_EQ(form->CurrentProgress, c.progressAfter);
    EXPECT_EQ(form->Profiles[form->CurrentProfile].Progress, c.progressAfter);
    EXPECT_EQ(fs::exists("Config.cfg"), c.saved);
    LeaveToMainMenu();
  }
}

TEST_F(GameScreens, LastLevelFirstTimeCompletesThenEndsTheGameLaterGoesStraightToGameOver) {
  PlayToLevelComplete(27, 9);
  ASSERT_EQ(CurrentScreen, ScreenLevelComplete);
  // The level complete screen leaves after 301 frames, so 400 is a limit with room to spare.
  FramesWhile(ScreenLevelComplete, 400);
  EXPECT_EQ(CurrentScreen, ScreenEndGame);
  EXPECT_EQ(Level, 27);
  EXPECT_NE(form->Player, nullptr) << "the level stays beneath";
  LeaveToMainMenu();

  ForgetSounds();
  // The same level again, now with the progress of 10 that the first completion gives: this alone
  // selects the short way to game over.
  PlayToLevelComplete(27, 10);
  EXPECT_EQ(CurrentScreen, ScreenGameOver);
  EXPECT_TRUE(form->GameOver);
  EXPECT_FALSE(Played("play:levcompl"));
  EXPECT_EQ(SpritesNamed("levelcompl"), 0);
}

TEST_F(GameScreens, FatalBiteInTheFrameOfTheLastBonusStillCompletesTheLevel) {
  WriteLevel(1, {{kUnderDiver}, {RestingFish(400, 318)}});
  StartPlay(1);
  // Without the heart the next bite takes a life, and with Lives at 1 that is the last one.
  form->Player->HasHeart = false;
  Lives = 1;
  Frames(2);  // the quad, then the bonus and the bite in one move
  EXPECT_TRUE(form->GameOver);
  EXPECT_EQ(form->BonusCollected, 1);
  Frames();
  // GameOver is already set, yet the completed level is what decides the next screen.
  EXPECT_EQ(CurrentScreen, ScreenLevelComplete);
}

TEST_F(GameScreens, LastLifeLostOpensGameOver) {
  WriteLevel(1, {{kFarAway}, {RestingFish(400, 318)}});
  StartPlay(1);
  form->Player->HasHeart = false;
  Lives = 1;
  // One frame for the diver's quad, one for the bite and one to change the screen.
  Frames(3);
  EXPECT_EQ(CurrentScreen, ScreenGameOver);
  EXPECT_NE(form->Player, nullptr);
}

TEST_F(GameScreens, EscapeAndPInOneFrameOpenOnlyTheExitMenu) {
  WriteLevel(1, {{kFarAway}, {}});
  StartPlay(1);
  Frames();
  Press(vk::Escape);
  Press(kP);
  Frames();
  EXPECT_EQ(CurrentScreen, ScreenInGameExit);
  // P is used up although it opened nothing; a release still waiting here could open the pause
  // once play resumes.
  EXPECT_EQ(KeyStates[kP], 0);
  EXPECT_EQ(SpritesNamed("menupause"), 0);
  EXPECT_EQ(SpritesNamed("menuexitgame"), 1);
}

TEST_F(GameScreens, PauseFreezesTheGameButTheCursorAndEachOfItsKeysResumes) {
  WriteLevel(1, {{kFarAway}, {PatrollingFish()}});
  for (int key : {vk::Escape, kP, vk::F1}) {
    SCOPED_TRACE(key);
    StartPlay(1);
    KeyDown(kRight);  // held through the pause
    Frames(20);
    Press(kP);
    Frames();
    ASSERT_EQ(CurrentScreen, ScreenPause);
    EXPECT_TRUE(CursorSprite->Visible);
    // Positions are compared in list order, so a sprite that is added, removed or moved during the
    // pause makes the lists differ. The cursor and its bubbles are left out, as they go on moving.
    std::vector<std::pair<float, float>> before;
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i) {
      TSprite* s = form->OmegaSprite1.Items(i);
      if (s->Name != "cursor" && s->Name != "cursorballon") before.push_back({s->X, s->Y});
    }
    // A key released during the pause waits for the diver.
    Press(kLeft);
    Send(TInputEvent::MouseMove, 0, 300, 300);
    Frames(40);
    std::vector<std::pair<float, float>> after;
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i) {
      TSprite* s = form->OmegaSprite1.Items(i);
      if (s->Name != "cursor" && s->Name != "cursorballon") after.push_back({s->X, s->Y});
    }
    EXPECT_EQ(after, before);
    EXPECT_GT(SpritesNamed("cursorballon"), 0) << "the cursor leaves its bubbles";
    // 1 stands for a release nobody has taken yet; the pause screen must leave it alone.
    EXPECT_EQ(KeyStates[kLeft], 1);
    ForgetSounds();
    Press(key);
    Frames();
    EXPECT_EQ(CurrentScreen, ScreenGamePlay);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"play:back"});
    EXPECT_FALSE(CursorSprite->Visible);
    EXPECT_EQ(SpritesNamed("menupause"), 0);
    // Read after the frame that resumes, because the diver takes its keys and moves only in the
    // next one.
    const float x = form->Player->X;
    Frames();
    EXPECT_EQ(KeyStates[kLeft], 0) << "the diver took the release";
    EXPECT_GT(form->Player->X, x) << "and still swims right";
    // Lets go of the held key, so that the next case starts without it.
    KeyUp(kRight);
    LeaveToMainMenu();
  }
}

TEST_F(GameScreens, ExitMenuNoAndEscapeResumePlay) {
  WriteLevel(1, {{kFarAway}, {}});
  struct Case {
    bool click;
    const char* sound;
  };
  for (const Case c : {Case{true, "play:check1"}, Case{false, "play:back"}}) {
    SCOPED_TRACE(c.sound);
    StartPlay(1);
    Frames(5);
    // Kept to compare with the diver after resuming: the same object means that the level was not
    // built again.
    TPlayer* diver = form->Player;
    Press(vk::Escape);
    Frames();  // still a play frame: it moves, then reads the key
    ASSERT_EQ(CurrentScreen, ScreenInGameExit);
    // Taken only now, since the frame that read Escape still moved the diver.
    const float y = diver->Y;
    Frames(10);
    EXPECT_EQ(diver->Y, y) << "frozen";
    ForgetSounds();
    if (c.click) {
      // Ten pixels inside the no button, whose top left corner is at (419, 335).
      Click(419 + 10, 335 + 10);
    } else {
      Press(vk::Escape);
      Frames();
    }
    EXPECT_EQ(CurrentScreen, ScreenGamePlay);
    EXPECT_EQ(Sounds(), std::vector<std::string>{c.sound});
    EXPECT_EQ(form->Player, diver) << "no new set-up";
    EXPECT_EQ(SpritesNamed("menuexitgame"), 0);
    EXPECT_EQ(form->GuiList, nullptr);
    LeaveToMainMenu();
  }
}

TEST_F(GameScreens, ExitMenuYesEndsTheGameWhileItGoesOnWithoutBites) {
  // The diver swims right (sinking) onto a bonus; a fish rests on its way.
  WriteLevel(1, {{{12, 8}, kFarAway}, {RestingFish(470, 318)}});
  StartPlay(1);
  Frames(2);
  Press(vk::Escape);
  Frames();
  ForgetSounds();
  Click(276 + 10, 335 + 10);
  EXPECT_EQ(CurrentScreen, ScreenGameOver);
  EXPECT_FALSE(form->FishBiteEnabled);
  // Leaving by choice shows the game over screen without setting GameOver, which a lost last life
  // does set.
  EXPECT_FALSE(form->GameOver);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"play:check1", "stop:gamemusic", "music:losemusic"}));
  KeyDown(kRight);
  const float x = form->Player->X;
  Frames(150);
  // The diver starts near x 400, so more than 100 pixels take it past the fish at 470; a bite
  // would have cost the heart.
  EXPECT_GT(form->Player->X, x + 100);
  EXPECT_TRUE(form->Player->HasHeart) << "no bite";
  EXPECT_EQ(Score, 30) << "bonuses still count";
  // The far bonus is still uncollected, so the level cannot complete under the game over screen.
  EXPECT_EQ(CurrentScreen, ScreenGameOver);
}

TEST_F(GameScreens, AnswersAppearOnlyAfterTheirDelay) {
  struct Case {
    uint8_t screen;
    int delay;
  };
  for (const Case c : {Case{ScreenGameOver, 200}, Case{ScreenEndGame, 300}}) {
    SCOPED_TRACE(int(c.screen));
    WriteLevel(1, {{kFarAway}, {}});
    StartPlay(1);
    Frames();
    Score = 5;  // below the table: the main menu follows
    form->ShowScreen(c.screen);
    // Stops one frame short of the delay, so the click below falls in the last moment without
    // answers.
    Frames(c.delay - 1);
    Click(419 + 10, 360 + 10);
    EXPECT_EQ(CurrentScreen, c.screen) << "no answer yet";
    const TSprite* panel = SpriteNamed("yourscoreis");
    // The panel exists from the start on both screens. Game over shows it at once with another
    // picture, while the end of the game keeps it hidden until the answers come.
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Visible, c.screen == ScreenGameOver);
    if (c.screen == ScreenGameOver) {
      EXPECT_EQ(panel->Image->Name, "scr_gameover");
    }
    // The score text comes with the answers, in the same frame.
    EXPECT_FALSE(InkIn(370, 430, 232, 250, Pixel(240, 240)));
    Frames();
    EXPECT_TRUE(InkIn(370, 430, 232, 250, Pixel(240, 240)));
    EXPECT_TRUE(panel->Visible);
    if (c.screen == ScreenGameOver) {
      EXPECT_EQ(panel->Image->Name, "scr_youlose");
    }
    Click(419 + 10, 360 + 10);
    EXPECT_EQ(CurrentScreen, ScreenMainMenu);
  }
}

TEST_F(GameScreens, BothAnswersEnterTheScoreAndLeadToTheTableOrTheMainMenu) {
  struct Case {
    int answerX;
    int score;
    uint8_t next;
  };
  // 278 is the yes button and 419 the no button. A score of 950 beats the 900 in the third row,
  // while 50 is too low for the table.
  for (const Case c : {Case{278, 950, ScreenHighScores}, Case{419, 950, ScreenHighScores},
                       Case{278, 50, ScreenMainMenu}, Case{419, 50, ScreenMainMenu}}) {
    SCOPED_TRACE(std::to_string(c.answerX) + " " + std::to_string(c.score));
    // An entry made by an earlier case would shift the rows checked below.
    form->ResetHighScores();
    PlayerName = Rus("Ныряльщик%%");
    WriteLevel(1, {{kFarAway}, {}});
    StartPlay(1);
    Frames();
    Score = c.score;
    form->ShowScreen(ScreenGameOver);
    // Opening the game over screen strips the percent signs from the end of the name, before the
    // score is entered or sent.
    EXPECT_EQ(PlayerName, Rus("Ныряльщик"));
    Frames(200);
    ForgetSounds();
    // The server takes the score; only the yes answer asks it.
    CanHttpReply(VersionRequestUrl(), "OK");
    CanHttpReply(UploadUrl(""), "OK");
    HttpLog().clear();
    Click(c.answerX + 10, 370);
    EXPECT_EQ(CurrentScreen, c.next);
    if (c.answerX == 278) {
      // The version is asked first and the upload follows. Only the beginning of the second
      // address is compared, since more may come after it.
      ASSERT_EQ(HttpLog().size(), 2u);
      EXPECT_EQ(HttpLog()[0].Url, VersionRequestUrl());
      EXPECT_EQ(HttpLog()[1].Url.rfind(UploadUrl(""), 0), 0u);
    } else {
      EXPECT_TRUE(HttpLog().empty());
    }
    ClearHttpReplies();
    // Index 2 is the third row: it holds the new entry if the score got in, and otherwise its
    // reset content.
    EXPECT_EQ(HighScores[2].Name, c.next == ScreenHighScores ? Rus("Ныряльщик") : Rus("Ксюр"));
    EXPECT_EQ(HighScores[2].Score, c.next == ScreenHighScores ? "950" : "900");
    EXPECT_EQ(form->Player, nullptr);
    EXPECT_EQ(SpritesNamed("yourscoreis"), 0);
    EXPECT_EQ(SpritesNamed("fish") + SpritesNamed("player") + SpritesNamed("panel"), 0);
    ASSERT_NE(form->MenuLights[0], nullptr);
    EXPECT_EQ(SpritesNamed("menulight"), 2);
    EXPECT_TRUE(Played("play:check1"));
    EXPECT_TRUE(Played("music:menumusic"));
    LeaveToMainMenu();
  }
}

TEST_F(GameScreens, MusicSwitchesOnlyWhileItIsOn) {
  for (bool music : {true, false}) {
    SCOPED_TRACE(music);
    // Set before play starts, so the whole way from the level to the main menu runs with this
    // setting.
    MusicOn = music;
    WriteLevel(1, {{kFarAway}, {}});
    StartPlay(1);
    Frames();
    ForgetSounds();
    form->ShowScreen(ScreenGameOver);
    Frames(200);
    Click(419 + 10, 370);
    EXPECT_EQ(Played("music:losemusic"), music);
    EXPECT_EQ(Played("music:menumusic"), music);
    // The switch concerns music alone: the button's sound plays in both cases.
    EXPECT_TRUE(Played("play:check1"));
    LeaveToMainMenu();
  }
}

TEST_F(GameScreens, HudNumbersOnPlayPauseExitAndGameOverOnly) {
  struct Case {
    uint8_t screen;
    bool numbers;
  };
  for (const Case c : {Case{ScreenGamePlay, true}, Case{ScreenPause, true},
                       Case{ScreenInGameExit, true}, Case{ScreenGameOver, true},
                       Case{ScreenLevelComplete, false}, Case{ScreenEndGame, false}}) {
    SCOPED_TRACE(int(c.screen));
    WriteLevel(1, {{kFarAway}, {}});
    StartPlay(1);
    Frames(2);
    // Opens the screen directly, without playing up to it; play itself is already running.
    if (c.screen != ScreenGamePlay) form->ShowScreen(c.screen);
    Frames();
    // The level number, centred on x 163 at y 545, over the panel's colour.
    EXPECT_EQ(InkIn(140, 186, 547, 565, Pixel(100, 590)), c.numbers);
    LeaveToMainMenu();
  }
}

TEST_F(GameScreens, NoKeyLeavesTheLevelCompleteGameOverOrEndScreens) {
  for (uint8_t screen : {ScreenLevelComplete, ScreenGameOver, ScreenEndGame}) {
    SCOPED_TRACE(int(screen));
    WriteLevel(1, {{kFarAway}, {}});
    StartPlay(1);
    Frames();
    form->ShowScreen(screen);
    // Five frames in all are far fewer than any of these screens needs to move on by itself, so a
    // change could only come from a key.
    for (int key : {vk::Escape, kP, vk::F1, vk::Return, vk::Space}) {
      Press(key);
      Frames();
      EXPECT_EQ(CurrentScreen, screen) << key;
    }
    LeaveToMainMenu();
  }
}

// A level file that cannot be read: one message naming the level, then a
// working stage select; the second case fails after a level was played, so
// a freed diver is there to be touched by mistake.
TEST_F(GameScreens, UnreadableLevelLeadsBackToAWorkingStageSelect) {
  struct Case {
    const char* what;
    int level;
    std::string bytes;  // empty: no file at all
  };
  for (const Case& c : {Case{"missing", 1, ""}, Case{"short", 1, "\x05\x00"},
                        Case{"missing after a level", 2, ""}}) {
    SCOPED_TRACE(c.what);
    InfoDialogLog().clear();
    // Earlier cases leave level files behind, and a leftover one would make the level readable.
    fs::remove("Data/data1.vdata");
    fs::remove("Data/data2.vdata");
    if (c.level == 2) {
      PlayToLevelComplete(1, 1);
      // Runs out the completed level's screen, so that the form itself moves on to the intro of
      // level 2, which has no file.
      FramesWhile(ScreenLevelComplete, 400);
    } else {
      if (!c.bytes.empty()) WriteTextFile("Data\\data1.vdata", c.bytes);
      StartIntro(1);
    }
    ForgetSounds();
    FramesWhile(ScreenLevelIntro, 400);
    // Exactly one message: the failure must not be reported again by later frames.
    ASSERT_EQ(InfoDialogLog().size(), 1u);
    EXPECT_NE(InfoDialogLog()[0].find(Rus("уровень ") + std::to_string(c.level)), std::string::npos)
        << Cp1251ToUtf8(InfoDialogLog()[0]);
    EXPECT_EQ(CurrentScreen, ScreenStageSelect);
    EXPECT_EQ(form->Player, nullptr);
    EXPECT_TRUE(Played("music:menumusic"));
    EXPECT_EQ(SpritesNamed("menulight"), 2);
    EXPECT_TRUE(CursorSprite->Visible);
    for (int i = 0; i < form->OmegaSprite1.Count(); ++i) {
      const std::string& name = form->OmegaSprite1.Items(i)->Name;
      // Anything else in the list would be a remnant of the level, such as a fish or the panel.
      EXPECT_TRUE(name == "cursor" || name == "cursorballon" || name == "menulight") << name;
    }
    CloseInfoDialog();
    Frames(30);
    // With the message closed, the screen has to stand by itself for 30 frames without trying the
    // level again.
    EXPECT_EQ(CurrentScreen, ScreenStageSelect);
    // And a stage can be picked again.
    WriteLevel(1, {{kFarAway}, {}});
    Send(TInputEvent::MouseMove, 0, 799, 1);
    Click(86 + 20, 101 + 20);
    // Level 1 has just been written, so this time the intro can lead on into play.
    EXPECT_EQ(CurrentScreen, ScreenLevelIntro);
    FramesWhile(ScreenLevelIntro, 400);
    EXPECT_EQ(CurrentScreen, ScreenGamePlay);
    Frames(5);
    LeaveToMainMenu();
  }
}
}  // namespace
