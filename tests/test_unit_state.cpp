// The unit's variables: one reset brings back every start value, and the
// digest shows each of them on its own line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/unit_zq.h"
#include "engine/cp1251.h"

namespace {
// Checks ResetUnitState and UnitStateDigest against each other. The digest of a freshly reset unit
// is the baseline; variables of several kinds are then changed, looked up in a new digest, and
// reset again. Comparing the whole text at the end covers every variable the digest shows, not
// just those named here.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Compares whole lines, so "Level=3" is not found in "Level=30".
bool HasLine(const std::string& digest, const std::string& line) {
  for (const std::string& l : Lines(digest))
    if (l == line) return true;
  return false;
}
}  // namespace

TEST(UnitState, ResetBringsBackEveryStartValueAndTheDigestShowsThem) {
  // The variables are global, so an earlier test may have left them changed.
  ResetUnitState();
  const std::string fresh = UnitStateDigest();
  for (const char* line : {"CurrentScreen=1", "Level=3", "SoundVolume=6", "MusicOn=true",
                           "KeyDown=", "PlayerName=", "CursorSprite=null"})
    EXPECT_TRUE(HasLine(fresh, line)) << line << "\n" << fresh;

  CurrentScreen = ScreenOptions;
  KeyDown[13] = 1;
  // Key arrays are shown as the indexes that are set, here 27,38.
  KeyStates[27] = 1;
  KeyStates[38] = 1;
  // The line break and the backslash must come out escaped, or the name would spill onto a second
  // line.
  PlayerName = Rus("Игрок\nдва\\");
  HighScores[1] = {"1", Rus("Ёж"), "500"};
  FishRecs[2].Speed = 0.1;
  Score = 120;
  const std::string changed = UnitStateDigest();
  for (const char* line : {"CurrentScreen=4", "KeyDown=13", "KeyStates=27,38", "Score=120",
                           "PlayerName=Игрок\\nдва\\\\"})
    EXPECT_TRUE(HasLine(changed, line)) << line << "\n" << changed;
  EXPECT_NE(changed.find("HighScores=1|Ёж|500;"), std::string::npos) << changed;
  // Seventeen significant digits show 0.1 as 0.10000000000000001, enough to tell any two doubles
  // apart.
  EXPECT_NE(changed.find(";0,0,0,0.10000000000000001,0"), std::string::npos) << changed;
  EXPECT_EQ(Lines(changed).size(), Lines(fresh).size()) << "a line break leaked out of a value";

  ResetUnitState();
  EXPECT_EQ(UnitStateDigest(), fresh);
}
