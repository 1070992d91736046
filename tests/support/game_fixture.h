// Game scenario fixture: a fresh folder with the menu pack, a small game
// pack of plain coloured tiles (every picture of assets/art/game_pictures.tsv
// at its listed tile size) and tiny hand-built level files, and the real main
// form taken straight to the play screen of a level.
//
//   class DiverTest : public GameWorldTest {};
//   TEST_F(DiverTest, SwimsRight) {
//     TTinyLevel level;                     // one empty cell, diver at (300, 200)
//     WriteTinyLevel(1, level);
//     StartLevel(1);                        // set-up of the play screen
//     Hold(vk::Right);
//     Frames(10);
//     EXPECT_EQ(Diver().X, ...);
//   }
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/unit_zq.h"
#include "game/level_file.h"
#include "tests/support/harness.h"
#include "tests/support/menu_fixture.h"

class TPlayer;

// The tile size of a picture of the game pack; {0, 0} for a name it lacks.
TFixtureSize GameTileSize(const std::string& name);
// Writes "Data/data2.oil" under dir; pictures named in leaveOut are left out.
void WriteGameFixturePack(const std::string& dir = ".",
                          const std::vector<std::string>& leaveOut = {});

// A tiny level. Layers: 0 tiles, 1 decoration, 2 bonuses.
struct TTinyCell {
  int layer = 0, x = 0, y = 0, code = 0;
};
struct TTinyLevel {
  int xMax = 0, yMax = 0, cellW = 40, cellH = 40, startX = 300, startY = 200;
  std::vector<TTinyCell> cells;
  std::vector<TFishRec> fish;
  // Adds a bonus far below the diver's reach (under the panel), so that the
  // level does not end at its first frame. Grows yMax as needed.
  bool keepOpen = true;
  TLevelMap Map() const;
  std::string Bytes() const;
};
// "Data\data<level>.vdata" under the current directory.
void WriteTinyLevel(int level, const TTinyLevel& tiny);
// A fish record; points are waypoint centres.
TFishRec MakeFish(int kind, int startX, int startY, double speed,
                  const std::vector<std::pair<int, int>>& points = {});

class GameWorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads the game pack and sets up the play screen of the level, as a new
  // game would after its intro: Lives 3, Score 0.
  void StartLevel(int level);
  // Frames of the running screen (ProcessFrame).
  void Frames(int n = 1);
  // Runs frames until cond holds; false when the budget ran out first.
  bool StepUntil(const std::function<bool()>& cond, int budget);
  void Hold(int vk);      // key goes down (and stays)
  void Release(int vk);   // key goes up: held flag off, release latch on
  void Press(int vk) { Hold(vk); Release(vk); }
  TPlayer& Diver() const;
  int SpritesNamed(const std::string& name) const;
  std::vector<TSprite*> SpritesOf(const std::string& name) const;
  std::vector<std::string> Sounds() const;
  void ForgetSounds();

  TForm1* form = nullptr;

 private:
  std::unique_ptr<THeadlessEnv> env_;
};
