// "Config.cfg": what a save writes and what the next start-up reads back,
// damaged files and saves that fail half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/codec.h"
#include "app/unit_zq.h"
#include "engine/cp1251.h"
#include "engine/forms.h"
#include "engine/types.h"
#include "tests/support/form_fixture.h"

namespace {
namespace fs = std::filesystem;

// Fill unit of a line of the file (1-based); 0 for the two Boolean lines.
size_t FillUnit(size_t line) { return line <= 2 ? 0 : (line <= 25 ? (line == 3 ? 10 : 5) : 10); }

// Pads to the next multiple of unit: "6" with unit 10 gets nine signs, "12345" with unit 5 gets
// none. The test of unit first keeps a unit of 0 from dividing by zero, and an empty string stays
// empty because 0 is already a multiple.
std::string Filled(std::string v, size_t unit) {
  while (unit && v.size() % unit) v += '%';
  return v;
}

// Values in file order, unfilled and CP1251, encoded the way the game writes.
std::vector<std::string> Encode(const std::vector<std::string>& values) {
  std::vector<std::string> lines;
  // FillUnit counts lines from 1 while i counts from 0, hence i + 1. An empty value is written as
  // an empty line and not encoded.
  for (size_t i = 0; i < values.size(); ++i)
    lines.push_back(values[i].empty() ? "" : EncodeText(Filled(values[i], FillUnit(i + 1))));
  return lines;
}

// Takes the lines as they are, without encoding them, so a test can swap in a damaged line after
// Encode. The last line gets its CR LF too.
void WriteConfig(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  WriteTextFile("Config.cfg", text);
}

// A complete file: windowed, music on, volume 3, profiles "Игрок0".. with
// progress 2, 3, ...; the current one is the last.
std::vector<std::string> StandardValues(int profiles = 2) {
  std::vector<std::string> v = {"false", "false", "3", Rus("Опции"), Rus("Строка пять")};
  for (int i = 1; i <= 10; ++i) {
    v.push_back(Rus("Рекорд") + std::to_string(i));
    // Row 1 gets 4600 and row 10 gets 1000, none of them equal to the default score of the same
    // row.
    v.push_back(std::to_string(5000 - 400 * i));
  }
  v.push_back(std::to_string(profiles));
  v.push_back(std::to_string(profiles > 0 ? profiles - 1 : 0));
  for (int i = 0; i < profiles; ++i) {
    v.push_back(Rus("Игрок") + std::to_string(i));
    v.push_back(std::to_string(2 + i));
  }
  return v;
}

// A file that does not exist gives an empty string and no failure, so comparing before and after
// also works where there was no file at first.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The file's lines without their CRLF; fails the test on a bare line feed.
std::vector<std::string> FileLines() {
  const std::string text = FileBytes("Config.cfg");
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // After the loop start stands just behind the last CR LF, so any bytes left over are a line
  // without its end. An absent or empty file passes with no lines.
  EXPECT_EQ(start, text.size()) << "the last line must end with CR LF";
  for (const std::string& l : lines)
    EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << "a line end inside a line";
  return lines;
}

// Keeps the fill and the leading code 0, for tests that check the exact form of a line;
// SavedValues strips both.
std::vector<std::string> DecodedLines() {
  std::vector<std::string> out;
  for (const std::string& l : FileLines()) out.push_back(DecodeText(l));
  return out;
}

// The tests below count on every Start() beginning with an empty InfoDialogLog and with the
// globals at their start values: several loops expect exactly one message, or a default value, on
// each pass.
class ConfigFile : public FormStartTest {
 protected:
  // Takes one loaded sound as the sample for what the volume setting was turned into. The tests
  // expect 83 for setting 2, 88 for 3 and 100 for 6. The sound has to be in the list, as the
  // result of Find is used at once.
  int EffectVolume() { return Form().Sound3D.SoundList.Find("coin")->Volume; }
};

TEST_F(ConfigFile, FirstSaveWithOneProfileWritesTwentyNineLines) {
  TForm1& f = Start();
  ASSERT_FALSE(fs::exists("Config.cfg"));
  f.ProfileCount = 1;
  f.CurrentProfile = 0;
  f.Profiles[0] = TProfile{Rus("Вася"), 1};
  PlayerName = Rus("Вася");
  f.SaveConfig();

  // Five characters are 40 bits and fill eight 5-bit symbols exactly, so "false" comes back as it
  // was. "true" is 32 bits and needs seven symbols, 35 bits, and comes back with a zero byte in
  // front. The explicit length 5 is needed because a plain literal would end at that zero.
  std::vector<std::string> expected = {"false", std::string("\0true", 5), "6%%%%%%%%%", "",
                                       Rus("Вася%")};
  for (int i = 1; i <= 10; ++i) {
    expected.push_back(Rus("Ксюр%"));
    // The default scores run from 1000 in row 1 to 100 in row 10, filled to five characters:
    // "1000%" and "100%%".
    expected.push_back(Filled(std::to_string(1100 - 100 * i), 5));
  }
  for (const char* v : {"1%%%%%%%%%", "0%%%%%%%%%"}) expected.push_back(v);
  expected.push_back(Rus("Вася%%%%%%"));
  expected.push_back("1%%%%%%%%%");
  const std::vector<std::string> lines = FileLines();
  EXPECT_EQ(lines.size(), 29u);
  EXPECT_EQ(DecodedLines(), expected);
  EXPECT_EQ(lines[3], "") << "an empty options text is an empty line";
  // An empty line passes as well, since it has no character outside the alphabet.
  for (const std::string& l : lines) EXPECT_EQ(l.find_first_not_of(Alphabet), std::string::npos);
  EXPECT_FALSE(fs::exists("Config.cfg.tmp"));
  EXPECT_TRUE(InfoDialogLog().empty());
}

TEST_F(ConfigFile, FirstStartWritesTheFileOnceANameIsGiven) {
  TForm1& f = Start();
  // These frames carry the start-up past the logo. With no file there is no profile, so the screen
  // that asks for a name comes next.
  app->Step(370);
  ASSERT_EQ(CurrentScreen, ScreenEnterName);
  EXPECT_FALSE(fs::exists("Config.cfg")) << "nothing is written before the name";
  app->Type("Вася");
  app->Press(vk::Return);
  app->Step();
  ASSERT_EQ(CurrentScreen, ScreenMainMenu);
  EXPECT_EQ(f.ProfileCount, 1);
  const std::vector<std::string> lines = DecodedLines();
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(lines[0], "false");
  EXPECT_EQ(lines[1], std::string("\0true", 5));
  EXPECT_EQ(lines[2], "6%%%%%%%%%");
  EXPECT_EQ(lines[25], "1%%%%%%%%%");
  EXPECT_EQ(lines[26], "0%%%%%%%%%");
  EXPECT_EQ(lines[27], Rus("Вася%%%%%%"));
  EXPECT_EQ(lines[28], "1%%%%%%%%%");
}

TEST_F(ConfigFile, EveryValueSurvivesASaveAndTheNextStart) {
  TForm1& f = Start();
  // Full screen, music and volume start as off, on and 6. Each is set to something else here, so a
  // value that the save or the reading skipped would show up as its start value.
  FullScreenWanted = FullScreenApplied = true;
  MusicOn = false;
  SoundVolume = 2;
  // A percent sign inside the text survives because only those at the end are dropped. These seven
  // characters are filled to ten, and the reading stops removing at the "x".
  ExtraText = Rus("Ёж 50%x");
  // The names mix lengths, Latin letters, spaces and signs. The letters Ё and ё matter most: in
  // CP1251 they lie apart from the unbroken run of А to я.
  const char* names[] = {"Я", "Юля", "Щукин", "Эй-ты!", "Ёлка ёлка", "Жжжжжжжжжж",
                         "A b", "ъ", "Ы1", "Шахматистка"};
  for (int i = 1; i <= 10; ++i) {
    HighScores[i].Name = Rus(names[i - 1]);
    HighScores[i].Score = std::to_string(99999 - 7 * i * i);
  }
  f.ProfileCount = 3;
  f.Profiles[0] = TProfile{Rus("Аня"), 3};
  // Longer than one fill unit of ten, so it is filled to twenty and has to be read back whole.
  f.Profiles[1] = TProfile{Rus("Бориславович"), 10};  // twelve characters
  f.Profiles[2] = TProfile{Rus("Ё"), 1};
  f.CurrentProfile = 1;
  PlayerName = f.Profiles[1].Name;
  f.SaveConfig();
  const std::string saved = FileBytes("Config.cfg");

  TForm1& g = Start();
  EXPECT_TRUE(InfoDialogLog().empty());
  EXPECT_TRUE(FullScreenWanted);
  EXPECT_TRUE(FullScreenApplied);
  EXPECT_TRUE(g.OmegaScreen1.FullScreen);
  EXPECT_FALSE(MusicOn);
  EXPECT_EQ(SoundVolume, 2);
  EXPECT_EQ(EffectVolume(), 83);
  EXPECT_EQ(ExtraText, Rus("Ёж 50%x"));
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    // The rank is not in the file, which has only a name and a score for each row; it has to match
    // the row number after the start-up.
    EXPECT_EQ(HighScores[i].Rank, std::to_string(i));
    EXPECT_EQ(HighScores[i].Name, Rus(names[i - 1]));
    EXPECT_EQ(HighScores[i].Score, std::to_string(99999 - 7 * i * i));
  }
  ASSERT_EQ(g.ProfileCount, 3);
  EXPECT_EQ(g.Profiles[0].Name, Rus("Аня"));
  EXPECT_EQ(g.Profiles[0].Progress, 3);
  EXPECT_EQ(g.Profiles[1].Name, Rus("Бориславович"));
  EXPECT_EQ(g.Profiles[2].Name, Rus("Ё"));
  EXPECT_EQ(g.Profiles[2].Progress, 1);
  EXPECT_EQ(g.CurrentProfile, 1);
  EXPECT_EQ(PlayerName, Rus("Бориславович"));
  EXPECT_EQ(g.CurrentProgress, 10);

  g.SaveConfig();
  EXPECT_EQ(FileBytes("Config.cfg"), saved) << "reading and saving again changes nothing";
}

TEST_F(ConfigFile, PercentFillIsAddedOnSaveAndDroppedOnRead) {
  TForm1& f = Start();
  ExtraText = "50%";
  HighScores[2].Name = "%%";
  HighScores[3].Name = "12345";  // a multiple of five gets no fill
  HighScores[1].Score = "";
  f.ProfileCount = 1;
  f.Profiles[0] = TProfile{"%", 4};
  f.SaveConfig();

  const std::vector<std::string> raw = FileLines();
  // Both forms are needed: raw shows how many symbols a line takes, lines shows what they decode
  // to. Index 6 is the score of row 1, index 7 the name of row 2, index 9 the name of row 3 and
  // index 27 the first profile's name.
  const std::vector<std::string> lines = DecodedLines();
  ASSERT_EQ(lines.size(), 29u);
  EXPECT_EQ(raw[0].size(), 8u) << "the Booleans have no fill";
  EXPECT_EQ(raw[1].size(), 7u);
  EXPECT_EQ(raw[2].size(), 16u) << "volume 6 is ten characters: 80 bits";
  EXPECT_EQ(raw[3].size(), 8u);
  EXPECT_EQ(raw[6], "") << "an empty score is an empty line";
  EXPECT_EQ(lines[2], "6%%%%%%%%%");
  EXPECT_EQ(lines[3], "50%%%");
  EXPECT_EQ(lines[7], "%%%%%");
  EXPECT_EQ(lines[9], "12345");
  EXPECT_EQ(lines[27], "%%%%%%%%%%");
  EXPECT_EQ(lines[28], "4%%%%%%%%%");

  TForm1& g = Start();
  // A percent sign typed at the end cannot be told from fill. "50%" was saved as "50%%%" and loses
  // all three.
  EXPECT_EQ(ExtraText, "50");
  EXPECT_EQ(HighScores[2].Name, Rus("Ксюр")) << "a name of fill only reads as empty: default kept";
  EXPECT_EQ(HighScores[3].Name, "12345");
  EXPECT_EQ(HighScores[1].Score, "1000") << "an empty line keeps the default";
  ASSERT_EQ(g.ProfileCount, 1);
  // Unlike a high-score name, a profile name made of fill only does not fall back on a default:
  // the profile still counts and its name is empty.
  EXPECT_EQ(g.Profiles[0].Name, "");
  EXPECT_EQ(g.Profiles[0].Progress, 4);
  EXPECT_EQ(PlayerName, "");
}

// ReadConfig on a bare form, without the rest of the start-up: line 5 is the
// player until the current profile replaces it, and the screen switches at once.
TEST_F(ConfigFile, TheReaderAloneTakesLineFiveAndSwitchesTheScreen) {
  struct Case {
    std::string line5, player;
  } cases[] = {{Rus("Строка пять"), Rus("Строка пять")}, {"%", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Cp1251ToUtf8(c.line5));
    std::vector<std::string> v = StandardValues();
    v[0] = "true";
    v[4] = c.line5;
    WriteConfig(Encode(v));
    // The form of the fixture goes first, then the globals are put back, so that what is checked
    // afterwards comes from the bare form's own reading.
    app.reset();
    ResetUnitState();
    InfoDialogLog().clear();
    auto bare = std::make_unique<TForm1>();
    TForm1& f = *bare;
    // ReadConfig leaves a row's value alone where its line is empty, so the default table has to
    // be in place before the reading.
    f.ResetHighScores();
    f.ReadConfig();
    EXPECT_TRUE(InfoDialogLog().empty());
    EXPECT_EQ(PlayerName, c.player);
    EXPECT_TRUE(FullScreenWanted);
    EXPECT_TRUE(FullScreenApplied);
    EXPECT_TRUE(f.OmegaScreen1.FullScreen) << "switched by the reader itself";
    EXPECT_EQ(f.ProfileCount, 2);
  }
}

TEST_F(ConfigFile, EmptyHighScoreLinesKeepTheDefaultRow) {
  std::vector<std::string> v = StandardValues();
  v[7] = "";   // row 2 name
  v[10] = "";  // row 3 score
  WriteConfig(Encode(v));
  Start();
  EXPECT_TRUE(InfoDialogLog().empty());
  // Name and score fall back separately. Row 2 has the default name beside the file's 5000 - 800 =
  // 4200, and row 3 has the file's name beside the default 1100 - 300 = 800.
  EXPECT_EQ(HighScores[2].Name, Rus("Ксюр"));
  EXPECT_EQ(HighScores[2].Score, "4200");
  EXPECT_EQ(HighScores[3].Name, Rus("Рекорд3"));
  EXPECT_EQ(HighScores[3].Score, "800");
}

// Only the exact word "false" switches a setting off; anything else, an empty line included,
// switches it on. This also copes with "true" decoding to a zero byte and four letters, which
// would not equal "true".
TEST_F(ConfigFile, FirstTwoLinesAreReadAgainstTheWordFalse) {
  struct Case {
    const char* line1;
    const char* line2;
    bool fullScreen, music;
  } cases[] = {
      {"", "", true, true},  // empty lines: full screen, music on
      {"false", "false", false, false},
      {"true", "true", true, true},
      {"False", "FALSE", true, true},
      {"falsefalse", "falsefalse", true, true},
      {"false%%%%%", "false%%%%%", true, true},  // these two lines are never unfilled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line1) + " / " + c.line2);
    std::vector<std::string> lines = Encode(StandardValues());
    lines[0] = EncodeText(c.line1);
    lines[1] = EncodeText(c.line2);
    WriteConfig(lines);
    TForm1& f = Start();
    EXPECT_EQ(FullScreenWanted, c.fullScreen);
    EXPECT_EQ(FullScreenApplied, c.fullScreen);
    EXPECT_EQ(f.OmegaScreen1.FullScreen, c.fullScreen);
    EXPECT_EQ(MusicOn, c.music);
    EXPECT_EQ(f.ProfileCount, 2) << "the rest of the file is still read";
    EXPECT_TRUE(InfoDialogLog().empty());
  }
}

TEST_F(ConfigFile, FileCutShortStopsTheReadingAndStartUpGoesOn) {
  struct Case {
    int lines;           // lines kept of a file with four profiles
    int volume;
    const char* extra;
    const char* row1;    // high-score row 1 name
    const char* row9;
    int profiles, current;
    const char* player;
  } cases[] = {
      {2, 6, "", "Ксюр", "Ксюр", 0, 0, ""},
      {21, 3, "Опции", "Рекорд1", "Ксюр", 0, 0, ""},
      {26, 3, "Опции", "Рекорд1", "Рекорд9", 0, 0, ""},
      // A profile whose name stands in the file is kept, with progress 1.
      {30, 3, "Опции", "Рекорд1", "Рекорд9", 2, 0, "Игрок0"},
      {29, 3, "Опции", "Рекорд1", "Рекорд9", 1, 0, "Игрок0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cut after line " + std::to_string(c.lines));
    std::vector<std::string> lines = Encode(StandardValues(4));
    // Full screen starts as off, so this value shows that the lines before the cut were put to
    // use.
    lines[0] = EncodeText("true");
    lines.resize(size_t(c.lines));
    WriteConfig(lines);
    TForm1& f = Start();

    ASSERT_EQ(InfoDialogLog().size(), 1u) << "the fault is shown once";
    EXPECT_NE(InfoDialogLog()[0].find("\"Config.cfg\" ends after line " + std::to_string(c.lines)),
              std::string::npos)
        << InfoDialogLog()[0];
    EXPECT_TRUE(FullScreenWanted) << "lines before the fault are in force";
    EXPECT_FALSE(MusicOn);
    EXPECT_EQ(SoundVolume, c.volume);
    EXPECT_EQ(ExtraText, Rus(c.extra));
    EXPECT_EQ(HighScores[1].Name, Rus(c.row1));
    EXPECT_EQ(HighScores[9].Name, Rus(c.row9));
    EXPECT_EQ(f.ProfileCount, c.profiles);
    EXPECT_EQ(f.CurrentProfile, c.current);
    for (int i = c.profiles; i < 10; ++i)
      EXPECT_EQ(f.Profiles[size_t(i)].Name, "") << "slot " << i << " holds no half-read profile";
    if (c.profiles > 0) {
      EXPECT_GE(f.Profiles[size_t(c.profiles - 1)].Progress, 1);
    }
    EXPECT_EQ(PlayerName, Rus(c.player));
    // The steps after the reading ran: sound, volumes; the logo waits for the box.
    EXPECT_TRUE(f.Sound3D.Initialized());
    EXPECT_EQ(EffectVolume(), c.volume == 6 ? 100 : 88);
    EXPECT_EQ(CurrentScreen, ScreenLogo);
    EXPECT_TRUE(f.OmegaTimer1.Enabled);
  }
}

TEST_F(ConfigFile, LinesAfterTheLastExpectedAreIgnoredAndDroppedByTheNextSave) {
  std::vector<std::string> lines = Encode(StandardValues(2));
  lines.push_back(EncodeText(Filled(Rus("Игрок9"), 10)));
  lines.push_back(EncodeText(Filled("7", 10)));
  lines.push_back("garbage that is no code at all");
  lines.push_back(EncodeText(Filled("x", 10)));
  lines.push_back("");
  WriteConfig(lines);
  TForm1& f = Start();
  EXPECT_TRUE(InfoDialogLog().empty()) << "the bad number is never read";
  EXPECT_EQ(f.ProfileCount, 2);
  EXPECT_EQ(f.Profiles[2].Name, "");
  EXPECT_EQ(PlayerName, Rus("Игрок1"));
  f.SaveConfig();
  EXPECT_EQ(FileLines().size(), 31u);
}

// Volume is held to 0..6, the count to 0..10 and progress to 1..10, each going to the nearer
// limit. The current profile differs: outside 0..count - 1 it becomes 0. It is judged against the
// limited count, so with eleven profiles the current index 10 is out of range.
TEST_F(ConfigFile, NumbersOutsideTheirLimitsAreClamped) {
  struct Case {
    const char* what;
    int profilesInFile;
    std::vector<std::pair<int, std::string>> lines;  // 1-based line, value
    int volume, profiles, current, progress0;
  } cases[] = {
      {"volume above 6", 2, {{3, "9"}}, 6, 2, 1, 2},
      {"volume 7", 2, {{3, "7"}}, 6, 2, 1, 2},
      {"volume below 0", 2, {{3, "-3"}}, 0, 2, 1, 2},
      {"volume -1", 2, {{3, "-1"}}, 0, 2, 1, 2},
      {"fifteen profiles", 12, {{26, "15"}, {27, "9"}}, 3, 10, 9, 2},
      {"eleven profiles, current the eleventh", 11, {{26, "11"}}, 3, 10, 0, 2},
      {"negative count", 0, {{26, "-1"}}, 3, 0, 0, 1},
      {"negative count before a profile", 1, {{26, "-2"}}, 3, 0, 0, 1},
      {"progress 0", 2, {{29, "0"}}, 3, 2, 1, 1},
      {"progress 11", 2, {{29, "11"}}, 3, 2, 1, 10},
      {"progress negative", 2, {{29, "-5"}}, 3, 2, 1, 1},
      {"current past the count", 2, {{27, "5"}}, 3, 2, 0, 2},
      {"current equal to the count", 2, {{27, "2"}}, 3, 2, 0, 2},
      {"current negative", 2, {{27, "-1"}}, 3, 2, 0, 2},
      {"current far out", 2, {{27, "2147483647"}}, 3, 2, 0, 2},
      {"current without profiles", 0, {{27, "3"}}, 3, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> v = StandardValues(c.profilesInFile);
    // The value is replaced before Encode, so it gets the normal fill and is a well-formed line
    // with a number out of range.
    for (const auto& [line, value] : c.lines) v[size_t(line - 1)] = value;
    WriteConfig(Encode(v));
    TForm1& f = Start();
    EXPECT_TRUE(InfoDialogLog().empty());
    EXPECT_EQ(SoundVolume, c.volume);
    EXPECT_EQ(f.ProfileCount, c.profiles);
    EXPECT_EQ(f.CurrentProfile, c.current);
    EXPECT_EQ(f.Profiles[0].Progress, c.progress0);
    // Holds without profiles too: the current index is then 0, and the unused slot 0 has progress
    // 1.
    EXPECT_EQ(f.CurrentProgress, f.Profiles[size_t(f.CurrentProfile)].Progress);
    if (c.profiles == 10) {
      EXPECT_EQ(f.Profiles[9].Name, Rus("Игрок9"));
    }
    // What the writer makes of it is a file within the limits again.
    f.SaveConfig();
    EXPECT_EQ(FileLines().size(), size_t(27 + 2 * c.profiles));
  }
}

TEST_F(ConfigFile, FailedSaveKeepsTheOldFileAndShowsTheError) {
  WriteConfig(Encode(StandardValues()));
  const std::string old = FileBytes("Config.cfg");
  TForm1& f = Start();
  // A directory where the new file would be made: root cannot write there either.
  fs::create_directories("Config.cfg.tmp/in-the-way");
  ExtraText = Rus("Новое");
  f.SaveConfig();
  EXPECT_EQ(InfoDialogLog().size(), 1u);
  ASSERT_FALSE(InfoDialogLog().empty());
  EXPECT_NE(InfoDialogLog()[0].find("Config.cfg"), std::string::npos) << InfoDialogLog()[0];
  EXPECT_EQ(FileBytes("Config.cfg"), old);
  EXPECT_TRUE(fs::is_directory("Config.cfg.tmp/in-the-way")) << "nothing of the user's is removed";

  // With the obstacle gone the same form can save again. The log still has one entry afterwards,
  // so the second save added no message.
  fs::remove_all("Config.cfg.tmp");
  f.SaveConfig();
  EXPECT_EQ(InfoDialogLog().size(), 1u);
  EXPECT_EQ(DecodedLines()[3], Rus("Новое"));
  EXPECT_FALSE(fs::exists("Config.cfg.tmp"));
}

// Lowers the process's file-size limit, so that a write stops part-way.
class FileSizeLimit {
 public:
  // The signal has to be ignored before the limit drops, since SIGXFSZ ends the process by
  // default; ignored, it leaves the write to fail with an error. Only the soft limit is lowered,
  // because a process without privileges could not raise the hard one again.
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  // Undone in the reverse order, so the signal is still ignored until the old limit is back.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

TEST_F(ConfigFile, SaveCutOffHalfWayLeavesTheOldFileWhole) {
  for (const bool oldFile : {true, false}) {
    SCOPED_TRACE(oldFile ? "an old file" : "the first save");
    fs::remove_all("Config.cfg");
    fs::remove_all("Config.cfg.tmp");
    if (oldFile) WriteConfig(Encode(StandardValues()));
    const std::string old = FileBytes("Config.cfg");
    TForm1& f = Start();
    f.ProfileCount = 5;
    ExtraText = Rus("новое");
    {
      // The limit holds for every file the process writes, so its scope covers the save and
      // nothing else. The high-score lines alone need at least 200 bytes, so 64 cannot hold the
      // file.
      FileSizeLimit limit(64);
      f.SaveConfig();
    }
    EXPECT_EQ(InfoDialogLog().size(), 1u) << "the error is shown";
    EXPECT_EQ(fs::exists("Config.cfg"), oldFile);
    // On the pass without an old file both sides are empty strings; the check for existence above
    // tells that case apart.
    EXPECT_EQ(FileBytes("Config.cfg"), old) << "the old file is untouched";
    EXPECT_FALSE(fs::exists("Config.cfg.tmp")) << "no half-written file is left behind";

    f.SaveConfig();
    EXPECT_EQ(FileLines().size(), 37u) << "the next save that can write goes through";
  }
}


// ---- Damaged files: a damaged line loses only itself ----

// What a save wrote, one value per line: lines 1 and 2 without the code 0
// that a four-letter word comes back behind, the others without their fill.
std::vector<std::string> SavedValues(const std::string& path = "Config.cfg") {
  std::vector<std::string> out;
  const std::string text = FileBytes(path);
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string v = DecodeText(text.substr(start, end - start));
    if (out.size() < 2 && !v.empty() && v[0] == '\0') v.erase(0, 1);
    if (out.size() >= 2)
      while (!v.empty() && v.back() == '%') v.pop_back();
    out.push_back(v);
  }
  return out;
}

// What each line of a file holds when nothing was read: the start values.
std::string StartValue(size_t line) {
  if (line == 1) return "false";
  if (line == 2) return "true";
  if (line == 3) return "6";
  if (line == 4 || line == 5) return "";
  if (line <= 25) return line % 2 == 0 ? Rus("Ксюр") : std::to_string(1100 - 100 * ((line - 4) / 2));
  if (line == 27) return "0";
  return line % 2 == 0 ? "" : "1";  // a profile's name, its progress
}

bool HasControlBytes(const std::string& s) {
  // The byte is taken as unsigned, since as a signed char a CP1251 letter would be negative and
  // count as a control byte. Line feeds are allowed in a message.
  for (unsigned char c : s)
    if (c < 0x20 && c != '\n') return true;
  return false;
}

TEST_F(ConfigFile, DamagedLineKeepsItsStartValueAndEveryOtherValueThroughASave) {
  constexpr int kProfiles = 3;
  std::vector<std::string> values = StandardValues(kProfiles);
  values[0] = "true";  // start values differ from the file's on every line
  const std::vector<std::string> good = Encode(values);
  // Damage as a file meets it: foreign bytes on any line, and on a number
  // line symbols that decode to no number.
  struct Damage {
    const char* what;
    bool numbersOnly;
    std::string line;
    std::string shown;  // what the message quotes
  } kinds[] = {
      {"foreign bytes", false, "7#\x01\x02\xFF zz", "7#??\xFF zz"},
      {"no number", true, EncodeText(Filled("4x", 10)), "4x"},
  };
  // Volume, count, current profile and the progress of the three profiles. Score lines are left
  // out because scores are kept as text.
  const std::vector<size_t> numberLines = {3, 26, 27, 29, 31, 33};
  for (const Damage& kind : kinds) {
    for (size_t n = 1; n <= good.size(); ++n) {
      const bool numberLine =
          std::find(numberLines.begin(), numberLines.end(), n) != numberLines.end();
      if (kind.numbersOnly && !numberLine) continue;
      SCOPED_TRACE(std::string(kind.what) + " on line " + std::to_string(n));
      fs::remove("Config.cfg.bad");
      // On the first line an older copy is already there, so the save has to replace it; on the
      // other lines it has to make a new one.
      if (n == 1) WriteTextFile("Config.cfg.bad", "an older copy");
      std::vector<std::string> lines = good;
      lines[n - 1] = kind.line;
      WriteConfig(lines);
      const std::string damaged = FileBytes("Config.cfg");
      TForm1& f = Start();

      ASSERT_EQ(InfoDialogLog().size(), 1u) << "one message for the file";
      const std::string& message = InfoDialogLog()[0];
      EXPECT_NE(message.find("\"Config.cfg\", line " + std::to_string(n) + ": expected "),
                std::string::npos)
          << message;
      EXPECT_NE(message.find("found \"" + kind.shown + "\""), std::string::npos) << message;
      EXPECT_FALSE(HasControlBytes(message));
      EXPECT_EQ(f.ProfileCount, kProfiles) << "every profile is still read";

      f.SaveConfig();
      std::vector<std::string> expected = values;
      expected[n - 1] = StartValue(n);
      // Line 5 always comes from the current profile; a damaged current
      // profile is the first one.
      const size_t current = n == 27 ? 0 : kProfiles - 1;
      expected[4] = n == 28 + 2 * current ? "" : values[27 + 2 * current];
      expected[26] = std::to_string(current);
      expected[25] = std::to_string(kProfiles);
      EXPECT_EQ(SavedValues(), expected);
      EXPECT_EQ(FileBytes("Config.cfg.bad"), damaged) << "the damaged file is kept beside it";

      // Only the first save after the damaged read keeps a copy.
      WriteTextFile("Config.cfg.bad", "moved on");
      f.SaveConfig();
      EXPECT_EQ(FileBytes("Config.cfg.bad"), "moved on");
      EXPECT_EQ(InfoDialogLog().size(), 1u);
    }
  }
}

TEST_F(ConfigFile, SeveralDamagedLinesGiveOneMessage) {
  std::vector<std::string> lines = Encode(StandardValues(2));
  lines[2] = "?";
  lines[12] = "\t";
  lines[27] = "a very long damaged line that goes on and on and on";
  WriteConfig(lines);
  TForm1& f = Start();
  ASSERT_EQ(InfoDialogLog().size(), 1u);
  EXPECT_NE(InfoDialogLog()[0].find("line 3:"), std::string::npos) << InfoDialogLog()[0];
  EXPECT_NE(InfoDialogLog()[0].find("2 more damaged lines"), std::string::npos);
  EXPECT_EQ(f.ProfileCount, 2);
  EXPECT_EQ(f.Profiles[0].Name, "");
  EXPECT_EQ(f.Profiles[1].Name, Rus("Игрок1"));
  EXPECT_EQ(SoundVolume, 6);

  // A file the game wrote itself is read without a word and keeps no copy.
  f.SaveConfig();
  fs::remove("Config.cfg.bad");
  Start().SaveConfig();
  EXPECT_TRUE(InfoDialogLog().empty());
  EXPECT_FALSE(fs::exists("Config.cfg.bad"));
}

TEST_F(ConfigFile, FileOverOneMebibyteIsDamagedAndNotReadWhole) {
  // Padding after the last expected line: ignored up to the limit itself.
  std::string text;
  for (const std::string& l : Encode(StandardValues(2))) text += l + "\r\n";
  const size_t limit = size_t(1) << 20;
  // Exactly 1048576 bytes are still read; one byte more is refused. Growing the file pads it with
  // zero bytes.
  for (const size_t size : {limit, limit + 1, size_t(100) << 20}) {
    SCOPED_TRACE(size);
    fs::remove("Config.cfg.bad");
    WriteTextFile("Config.cfg", text);
    fs::resize_file("Config.cfg", size);  // sparse: costs no disk
    TForm1& f = Start();
    if (size == limit) {
      EXPECT_TRUE(InfoDialogLog().empty());
      EXPECT_EQ(f.ProfileCount, 2);
      continue;
    }
    ASSERT_EQ(InfoDialogLog().size(), 1u);
    EXPECT_NE(InfoDialogLog()[0].find("\"Config.cfg\" is larger than 1 MiB"), std::string::npos);
    EXPECT_EQ(f.ProfileCount, 0);
    EXPECT_EQ(SoundVolume, 6);
    f.SaveConfig();
    // The copy has the full size, so the refused file is kept whole and not cut at the limit. The
    // new file has 27 lines because no profile was read.
    EXPECT_EQ(fs::file_size("Config.cfg.bad"), size);
    EXPECT_EQ(FileLines().size(), 27u);
  }
}

TEST_F(ConfigFile, FailedSaveRemovesOnlyTheTemporaryFileItMade) {
  WriteConfig(Encode(StandardValues()));
  const std::string old = FileBytes("Config.cfg");
  WriteTextFile("elsewhere.txt", "the player's own file");
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<bool()> stillThere;
  } cases[] = {
      {"an empty folder", [] { fs::create_directory("Config.cfg.tmp"); },
       [] { return fs::is_directory("Config.cfg.tmp"); }},
      {"a link to another file", [] { fs::create_symlink("elsewhere.txt", "Config.cfg.tmp"); },
       [] {
         return fs::is_symlink("Config.cfg.tmp") &&
                FileBytes("elsewhere.txt") == "the player's own file";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("Config.cfg.tmp");
    // The obstacle is made before Start(), so the start-up has to leave it alone as well as the
    // save. Clearing the name first removes only the link of an earlier pass and not the file it
    // points to.
    c.make();
    TForm1& f = Start();
    f.SaveConfig();
    EXPECT_EQ(InfoDialogLog().size(), 1u) << "the failure is shown";
    EXPECT_EQ(FileBytes("Config.cfg"), old);
    EXPECT_TRUE(c.stillThere());
  }
}

}  // namespace
