// The main form's start-up, key events, screen dispatch and shutdown, run
// headless; and the insertion into the local high-score table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/codec.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/forms.h"
#include "engine/sound.h"
#include "tests/support/form_fixture.h"

namespace {
namespace fs = std::filesystem;

// In the order of the form's sound list; SoundTableNamesAndFiles compares the two index by index.
const char* const kEffects[] = {"check1", "check2", "coin", "levcompl", "begin", "bite", "back"};

// Binary mode keeps the CR LF pairs that ReplaceLine splits on. A file that cannot be opened gives
// an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class MainForm : public FormStartTest {
 protected:
  std::vector<std::string> Effects() {
    std::vector<std::string> v;
    for (const char* e : kEffects) v.push_back(e);
    return v;
  }
  // Rewrites one line (1-based) of "Config.cfg" with the encoding of value.
  static void ReplaceLine(size_t n, const std::string& value) {
    // Copies the text line by line and swaps in the new value at line n. An empty value leaves an
    // empty line without going through the encoder. Text behind the last CR LF is dropped, and an
    // n past the end changes no line.
    std::string text = FileBytes("Config.cfg"), out;
    size_t start = 0, line = 1;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2, ++line)
      out += (line == n ? (value.empty() ? "" : EncodeText(value)) : text.substr(start, end - start)) +
             "\r\n";
    WriteTextFile("Config.cfg", out);
  }
  uint32_t Pixel(int x, int y) {
    // Packed as RRGGBB without the alpha, so the magenta used as a marker reads 0xFF00FF.
    TRGBA c = Form().OmegaScreen1.ReadPixel(x, y);
    return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
  }
};

TEST_F(MainForm, StartWithoutConfigUsesTheDefaultsAndLeadsToTheNameEntry) {
  TForm1& f = Start();
  EXPECT_TRUE(InfoDialogLog().empty());
  EXPECT_FALSE(FullScreenWanted);
  EXPECT_FALSE(FullScreenApplied);
  EXPECT_FALSE(f.OmegaScreen1.FullScreen);
  EXPECT_TRUE(MusicOn);
  EXPECT_EQ(SoundVolume, 6);
  for (const std::string& e : Effects()) EXPECT_EQ(f.Sound3D.SoundList.Find(e)->Volume, 100) << e;
  EXPECT_EQ(f.Sound3D.ModList.Find("menumusic")->Volume, 70) << "music keeps its own volume";
  EXPECT_EQ(ExtraText, "");
  // The table is used from index 1; the default scores fall from 1000 in row 1 to 100 in row 10.
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(HighScores[i].Rank, std::to_string(i));
    EXPECT_EQ(HighScores[i].Name, Rus("Ксюр"));
    EXPECT_EQ(HighScores[i].Score, std::to_string(1100 - 100 * i));
  }
  EXPECT_EQ(f.ProfileCount, 0);
  EXPECT_EQ(f.CurrentProfile, 0);
  for (const TProfile& p : f.Profiles) {
    EXPECT_EQ(p.Name, "");
    EXPECT_EQ(p.Progress, 1);
  }
  EXPECT_EQ(PlayerName, "");
  EXPECT_EQ(f.CurrentProgress, 1);
  EXPECT_EQ(Level, 3);
  EXPECT_EQ(Score, 0);
  EXPECT_TRUE(f.GamePackPending);
  EXPECT_FALSE(f.EditActive);
  EXPECT_FALSE(f.OmegaScreen1.LinearFilter());
  EXPECT_NE(CursorSprite, nullptr);
  EXPECT_TRUE(f.Sound3D.Initialized());
  EXPECT_TRUE(f.OmegaTimer1.Enabled);
  EXPECT_EQ(Cp1251ToUtf8(f.Caption), "Кварундия");
  ASSERT_FALSE(SoundLog().empty());
  EXPECT_EQ(SoundLog()[0], "music:menumusic");
  EXPECT_TRUE(f.Sound3D.ModList.Find("menumusic")->Playing());

  EXPECT_EQ(CurrentScreen, ScreenLogo);
  // The logo lasts 370 steps: after 369 it still stands, and the next one leaves it.
  app->Step(369);
  EXPECT_EQ(CurrentScreen, ScreenLogo);
  app->Step();
  EXPECT_EQ(CurrentScreen, ScreenEnterName) << "no profiles: the name entry follows the logo";

  app->Finish();
  EXPECT_FALSE(fs::exists("Config.cfg")) << "neither start-up nor shutdown writes the file";
}

TEST_F(MainForm, CreationClearsTheLatchesOneTo255Only) {
  app.reset();
  ResetUnitState();
  // Set after the reset and before the form exists, so that nothing but its creation can clear
  // them. Index 0 is expected to keep its 1.
  KeyStates[0] = KeyStates[1] = KeyStates[200] = KeyStates[255] = 1;  // left by an earlier run
  app = std::make_unique<FormDriver<TForm1>>();
  EXPECT_EQ(KeyStates[0], 1);
  EXPECT_EQ(KeyStates[1], 0);
  EXPECT_EQ(KeyStates[200], 0);
  EXPECT_EQ(KeyStates[255], 0);
}

TEST_F(MainForm, PlayerComesFromTheCurrentProfileWhateverLineFiveHolds) {
  TForm1& f = Start();
  // Three profiles with different names and progress, the middle one current, so a player taken
  // from the wrong slot shows in both values.
  f.ProfileCount = 3;
  f.Profiles[0] = TProfile{Rus("Игрок0"), 2};
  f.Profiles[1] = TProfile{Rus("Света"), 7};
  f.Profiles[2] = TProfile{Rus("Игрок2"), 9};
  f.CurrentProfile = 1;
  PlayerName = f.Profiles[1].Name;
  f.SaveConfig();
  // An empty line, a name no profile has, the names of the two other profiles, and plain filler.
  for (const char* line5 : {"", "Чужой", "Игрок0", "Игрок2", "%%%%%"}) {
    SCOPED_TRACE(line5);
    // Filled up with percent signs to a multiple of five bytes before it is encoded: a value of
    // six bytes gets four of them, an empty one none.
    std::string v = Rus(line5);
    while (v.size() % 5) v += '%';
    ReplaceLine(5, v);
    TForm1& g = Start();
    EXPECT_TRUE(InfoDialogLog().empty());
    EXPECT_EQ(PlayerName, Rus("Света"));
    EXPECT_EQ(g.CurrentProgress, 7);
  }
}

TEST_F(MainForm, SoundTableNamesAndFiles) {
  TForm1& f = Start();
  const char* const effectFiles[] = {"Sounds\\s1.wav", "Sounds\\s2.wav", "Sounds\\s3.wav",
                                     "Sounds\\s4.wav", "Sounds\\s5.wav", "Sounds\\s6.wav",
                                     "Sounds\\s7.wav"};
  const std::pair<const char*, const char*> music[] = {
      {"menumusic", "Sounds\\1.xm"}, {"gamemusic", "Sounds\\2.xm"}, {"losemusic", "Sounds\\3.xm"}};
  // Both counts are asserted first because the loops below index the lists without a check of
  // their own.
  ASSERT_EQ(f.Sound3D.SoundList.Count(), 7);
  ASSERT_EQ(f.Sound3D.ModList.Count(), 3);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(f.Sound3D.SoundList.Items(i)->Name, kEffects[i]);
    EXPECT_EQ(f.Sound3D.SoundList.Items(i)->FileName, effectFiles[i]);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.Sound3D.ModList.Items(i)->Name, music[i].first);
    EXPECT_EQ(f.Sound3D.ModList.Items(i)->FileName, music[i].second);
  }
}

TEST_F(MainForm, EffectVolumeFollowsTheVolumeStep) {
  // The values follow 75 + 25 * step / 6, rounded to the nearest whole number. Step 1 gives 79.17
  // and so 79; step 3 gives 87.5 and so 88, where cutting off would give 87.
  const int expected[7] = {75, 79, 83, 88, 92, 96, 100};
  TForm1& f = Start();
  for (int step = 0; step <= 6; ++step) {
    SCOPED_TRACE(step);
    SoundVolume = step;
    f.ApplySoundVolume();
    for (const std::string& e : Effects()) EXPECT_EQ(f.Sound3D.SoundList.Find(e)->Volume, expected[step]);
    // The music volumes do not follow the step.
    EXPECT_EQ(f.Sound3D.ModList.Find("menumusic")->Volume, 70);
    EXPECT_EQ(f.Sound3D.ModList.Find("gamemusic")->Volume, 100);
    EXPECT_EQ(f.Sound3D.ModList.Find("losemusic")->Volume, 100);
  }
  // At start-up the formula runs after the file is read.
  SoundVolume = 3;
  // Step 3 means 88 where the default step means 100, so a formula run before the file is read
  // would be caught.
  f.SaveConfig();
  TForm1& g = Start();
  for (const std::string& e : Effects()) EXPECT_EQ(g.Sound3D.SoundList.Find(e)->Volume, 88) << e;
}

TEST_F(MainForm, KeyDownHoldsAndKeyUpLatches) {
  const int G = 'G', F1 = 112;
  TForm1& f = Start();
  // KeyDown is the state of a held key, KeyStates a latch set on release. Repeated presses leave
  // the first at 1 and do not touch the second.
  for (int i = 0; i < 3; ++i) app->KeyDown(G);  // the system's key repeat
  EXPECT_EQ(KeyDown[G], 1);
  EXPECT_EQ(KeyStates[G], 0);
  app->Step(3);
  EXPECT_EQ(KeyDown[G], 1) << "a held key stays down";

  app->KeyUp(G);
  EXPECT_EQ(KeyDown[G], 0);
  EXPECT_EQ(KeyStates[G], 1);
  app->Step(5);
  EXPECT_EQ(KeyStates[G], 1) << "the logo consumes no latch";

  // A release without a press still sets the latch, and the held state stays 0.
  app->KeyUp(F1);  // pressed in another window
  EXPECT_EQ(KeyStates[F1], 1);
  EXPECT_EQ(KeyDown[F1], 0);

  uint16_t wide = 300;  // no entry: nothing beyond the 256 keys is touched
  f.FormKeyDown(wide);
  f.FormKeyUp(wide);

  // Consuming reports the latch and clears it in one go, so a second call for the same release
  // gets false.
  EXPECT_TRUE(f.ConsumeKey(G));
  EXPECT_EQ(KeyStates[G], 0);
  EXPECT_FALSE(f.ConsumeKey(G)) << "a latch is taken once";
  EXPECT_EQ(KeyStates[F1], 1) << "the other latches stay";

  // The latch of F1 is still set at this point, so the zeros below prove that showing the screen
  // cleared it.
  f.HideScreen(CurrentScreen);
  f.ShowScreen(ScreenMainMenu);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(KeyStates[k], 0) << "a set-up clears every latch, key " << k;

  app->KeyUp(G);
  app->KeyUp(F1);
  f.ClearKeyStates();
  for (int k = 0; k < 256; ++k) ASSERT_EQ(KeyStates[k], 0) << k;
}

TEST_F(MainForm, NumbersWithoutAScreenChangeNothing) {
  TForm1& f = Start();
  // Lets the logo run for a while, then notes the tick, sprite and sound counts that must not
  // move.
  app->Step(40);
  const int ticks = ScreenTicks, sprites = f.OmegaSprite1.Count();
  const size_t sounds = SoundLog().size();
  // The numbers from 128 up fall back on empty ones once the high bit is dropped: 136 becomes 8,
  // 200 becomes 72 and 255 becomes 127.
  for (int n : {8, 13, 15, 23, 24, 100, 127, 0x80 | 8, 200, 255}) {
    SCOPED_TRACE(n);
    // Repainted in every pass, so that a single drawn frame would show at the pixel tested below.
    f.OmegaScreen1.Clear(RGBA(255, 0, 255, 255));
    f.ProcessFrame(uint8_t(n));
    f.ShowScreen(uint8_t(n));
    f.HideScreen(uint8_t(n));
    EXPECT_EQ(CurrentScreen, ScreenLogo);
    EXPECT_EQ(ScreenTicks, ticks);
    EXPECT_EQ(f.OmegaSprite1.Count(), sprites);
    EXPECT_EQ(SoundLog().size(), sounds);
    EXPECT_EQ(Pixel(5, 5), 0xFF00FFu) << "nothing drawn";
  }
  f.HideScreen(ScreenShare);
  f.HideScreen(0x80 | ScreenShare);
  EXPECT_EQ(CurrentScreen, ScreenLogo) << "hiding a screen that is not shown changes nothing";

  // Only the low seven bits choose the screen.
  f.ProcessFrame(0x80 | ScreenLogo);
  // With the high bit dropped this is the logo again, and its frame counts one tick.
  EXPECT_EQ(ScreenTicks, ticks + 1);

  // The timer runs whatever number is current, an empty one included.
  CurrentScreen = 8;
  // Three timer steps on an empty number add no tick and do not change the number. Once the logo
  // is current again, the next step counts as usual.
  app->Step(3);
  EXPECT_EQ(CurrentScreen, 8);
  EXPECT_EQ(ScreenTicks, ticks + 1);
  CurrentScreen = ScreenLogo;
  app->Step();
  EXPECT_EQ(ScreenTicks, ticks + 2);
}

TEST_F(MainForm, ShutdownReleasesTheMusicInItsOrderAndThenPlaysNothing) {
  TForm1& f = Start();
  app->Step(3);
  // Drops the start-up entries, so the comparison covers the shutdown alone.
  SoundLog().clear();
  f.FormDestroy();
  // The reverse of the order in the music list. Each module is played once more right before it is
  // unloaded, and the log must show the pairs in exactly this sequence.
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"music:losemusic", "unload:losemusic",
                                                  "music:gamemusic", "unload:gamemusic",
                                                  "music:menumusic", "unload:menumusic"}));
  EXPECT_TRUE(f.Sound3D.Destroying());
  SoundLog().clear();
  // Three ways to make a sound, through the form and straight through the module; all must be
  // silent once the sound system is being destroyed.
  f.PlaySound("coin");
  f.PlayMusic("menumusic");
  f.Sound3D.ModList.Find("menumusic")->Play();
  EXPECT_TRUE(SoundLog().empty());
  for (int i = 0; i < f.Sound3D.ModList.Count(); ++i)
    EXPECT_FALSE(f.Sound3D.ModList.Items(i)->Playing()) << f.Sound3D.ModList.Items(i)->Name;
}

TEST_F(MainForm, ClosingTheWindowReleasesOnlyTheMusic) {
  TForm1& f = Start();
  app->Step(5);
  // Passed by reference: the query could refuse the closing by setting it to false.
  bool canClose = true;
  f.FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  // Cleared after the query, so what follows is the work of Finish, the same six entries as in a
  // direct FormDestroy.
  SoundLog().clear();
  app->Finish();
  EXPECT_EQ(SoundLog(), (std::vector<std::string>{"music:losemusic", "unload:losemusic",
                                                  "music:gamemusic", "unload:gamemusic",
                                                  "music:menumusic", "unload:menumusic"}));
}

TEST_F(MainForm, ClosingWritesNoSettings) {
  TForm1& f = Start();
  // Writes a file to compare with. The extra text, the music switch and the score table are then
  // changed in memory, and closing must leave the bytes as they are.
  f.SaveConfig();
  const std::string saved = FileBytes("Config.cfg");
  ExtraText = "12345";
  MusicOn = false;
  f.InsertHighScore(Rus("Новый"), 5000);
  app->Finish();
  EXPECT_EQ(FileBytes("Config.cfg"), saved);
}

TEST_F(MainForm, MenuMusicStartsAndWithMusicOffStopsAtOnce) {
  for (bool music : {true, false}) {
    SCOPED_TRACE(music);
    // The first start exists to write the setting; the second reads it and is the one under test.
    TForm1& f = Start();
    MusicOn = music;
    f.SaveConfig();
    TForm1& g = Start();
    ASSERT_EQ(MusicOn, music);
    const std::vector<std::string>& log = SoundLog();
    ASSERT_GE(log.size(), music ? 1u : 2u);
    // The menu music is started whatever the setting says. With music off it is stopped right
    // after, so the log holds exactly a start and a stop.
    EXPECT_EQ(log[0], "music:menumusic");
    if (music) {
      EXPECT_EQ(std::count(log.begin(), log.end(), "stop:menumusic"), 0);
    } else {
      EXPECT_EQ(log[1], "stop:menumusic") << "stopped in the same handler";
      EXPECT_EQ(log.size(), 2u) << "and nothing else sounds at start-up";
    }
    EXPECT_EQ(g.Sound3D.ModList.Find("menumusic")->Playing(), music);
    EXPECT_EQ(CurrentScreen, ScreenLogo);
  }
}

TEST_F(MainForm, OneMusicModuleAtATimeAndOnlyWithMusicOn) {
  TForm1& f = Start();
  SoundLog().clear();
  // Starting a module ends the one that was playing.
  f.PlayMusic("gamemusic");
  EXPECT_FALSE(f.Sound3D.ModList.Find("menumusic")->Playing());
  EXPECT_TRUE(f.Sound3D.ModList.Find("gamemusic")->Playing());
  ASSERT_FALSE(SoundLog().empty());
  EXPECT_EQ(SoundLog().back(), "music:gamemusic");

  // With music off the call still stops the running module but does not start the new one, so the
  // last entry is a stop and not a start.
  MusicOn = false;
  f.PlayMusic("losemusic");
  for (int i = 0; i < f.Sound3D.ModList.Count(); ++i)
    EXPECT_FALSE(f.Sound3D.ModList.Items(i)->Playing()) << f.Sound3D.ModList.Items(i)->Name;
  EXPECT_EQ(SoundLog().back(), "stop:gamemusic");
}

// ---- insertion into the local table ----

class HighScoreInsertion : public ::testing::Test {
 protected:
  // The form is created directly, without the application driver, since the insertion works on the
  // table alone. The table then holds 1000 down to 100.
  void SetUp() override {
    ResetUnitState();
    form = std::make_unique<TForm1>();
    form->ResetHighScores();
  }
  std::unique_ptr<TForm1> form;
};

TEST_F(HighScoreInsertion, EntersAboveTheFirstRowNotHigherAndShiftsTheRest) {
  // A score enters at the first row whose own score is not higher. 750 passes 1000, 900 and 800
  // and takes row 4 from 700; 600 takes row 5 from the equal 600 there. Scores are kept as text,
  // and text that is not a plain whole number counts as 0.
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> scores;  // rows changed before
    int score;
    int place;  // 0: does not enter
  } cases[] = {
      {"1000 at the top", {}, 1000, 1},
      {"5000 at the top", {}, 5000, 1},
      {"999 at row 2", {}, 999, 2},
      {"100 at the bottom", {}, 100, 10},
      {"101 at the bottom", {}, 101, 10},
      {"99 stays out", {}, 99, 0},
      {"0 stays out", {}, 0, 0},
      {"750 at row 4", {}, 750, 4},
      {"650 at row 5", {}, 650, 5},
      {"601 at row 5", {}, 601, 5},
      {"600 above the row of 600", {}, 600, 5},
      {"equal to three rows", {{3, "900"}, {4, "900"}}, 900, 2},
      {"a row that is no number counts as 0", {{3, "abc"}}, 50, 3},
      {"a number with junk counts as 0", {{2, "12x"}}, 0, 2},
      {"an exponent counts as 0", {{4, "1e3"}}, 0, 4},
      {"an empty score counts as 0", {{5, ""}}, 0, 5},
      {"below every row", {}, -1, 0},
      {"below 0 never reaches a row that is no number", {{4, "abc"}}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->ResetHighScores();
    // Names of their own, so that a row moved down shows.
    for (int i = 1; i <= 10; ++i) HighScores[i].Name = "N" + std::to_string(i);
    for (const auto& [row, score] : c.scores) HighScores[row].Score = score;
    // Copied after the rows were changed, so a case that does not enter expects exactly this table
    // back.
    std::array<THighScoreRow, 11> expected = HighScores;
    if (c.place) {
      // From the bottom up, so that a row is copied down before it is overwritten. For place 4,
      // row 10 takes row 9 and so on until row 5 takes row 4; the old row 10 is lost. Ranks stay
      // with their rows.
      for (int j = 10; j > c.place; --j) {
        expected[j].Name = expected[j - 1].Name;
        expected[j].Score = expected[j - 1].Score;
      }
      expected[c.place].Name = Rus("Новичок");
      expected[c.place].Score = std::to_string(c.score);
    }
    // The return value says whether the score entered, which the caller could not tell from the
    // table alone when names and scores repeat.
    EXPECT_EQ(form->InsertHighScore(Rus("Новичок"), c.score), c.place != 0);
    for (int i = 1; i <= 10; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(HighScores[i].Rank, std::to_string(i)) << "ranks never move";
      EXPECT_EQ(HighScores[i].Name, expected[i].Name);
      EXPECT_EQ(HighScores[i].Score, expected[i].Score);
    }
  }
}

TEST_F(HighScoreInsertion, TopEntryPushesTheLastRowOut) {
  // A name of its own in the top row, so that its move to row 2 can be told from the equal default
  // names.
  HighScores[1].Name = Rus("Первый");
  EXPECT_TRUE(form->InsertHighScore(Rus("Чемпион"), 1000));
  EXPECT_EQ(HighScores[1].Name, Rus("Чемпион"));
  EXPECT_EQ(HighScores[2].Name, Rus("Первый"));
  EXPECT_EQ(HighScores[2].Score, "1000");
  EXPECT_EQ(HighScores[10].Score, "200") << "the old 100 dropped out";
}

}  // namespace
