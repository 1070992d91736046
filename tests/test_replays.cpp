// Recorded levels played back through the real form: every replay under
// tests/replays must reach the same state in every frame. With
// KV_RERECORD_REPLAYS=1 the replays are played again and rewritten instead
// (docs/replays.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

#include "app/unit_zq.h"
#include "engine/omega_screen.h"
#include "tests/support/harness.h"
#include "tests/support/replay.h"

namespace {
namespace fs = std::filesystem;
// These are the same key numbers that the keys lines of a replay file use, as in +39.
constexpr int kRight = 39, kUp = 38;

// Points into the source tree, so that re-recorded files replace the kept ones.
fs::path ReplayDir() { return fs::path(KV_SOURCE_DIR) / "tests" / "replays"; }
// Only the exact value 1 switches to rewriting; an unset variable or a 0 plays back.
bool Rerecording() {
  const char* v = std::getenv("KV_RERECORD_REPLAYS");
  return v && std::string(v) == "1";
}

// Runs while the tests are being registered, so a missing folder must give an empty list and not
// an exception. Directory order is unspecified, hence the sort.
std::vector<std::string> ReplayFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ReplayDir(), ec))
    if (e.path().extension() == ".replay") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

// Every replay gets its own headless environment, so no game state passes from one to the next.
class Replays : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { env_ = std::make_unique<THeadlessEnv>(); }
  void TearDown() override { env_.reset(); }
  std::unique_ptr<THeadlessEnv> env_;
};

TEST_P(Replays, PlayBackReachesTheRecordedStateInEveryFrame) {
  const fs::path file = ReplayDir() / GetParam();
  TReplay r;
  std::string error;
  ASSERT_TRUE(LoadReplayFile(file.string(), r, &error)) << error;
  // Replays of the samples do not need the shipped data and run without it.
  if (r.data == "run" && !fs::exists(fs::path(KV_RUN_DIR) / "Data" / "data2.oil"))
    GTEST_SKIP() << "the shipped game data is not built";
  const std::string levelFile =
      (fs::path(KV_RUN_DIR) / "Data" / ("data" + std::to_string(r.level) + ".vdata")).string();
  // A replay with a level hash holds keys found for one exact level file. If that file differs the
  // keys prove nothing, so the test is skipped. This comes before the re-recording below, which
  // therefore leaves such a replay untouched.
  if (r.data == "run" && !r.levelHash.empty() && r.levelHash != FileHash(levelFile))
    GTEST_SKIP() << "level " << r.level << " changed since these keys were found; the level "
                 << "player's test searches it again (docs/levels.md)";
  PrepareReplayData(r, KV_RUN_DIR);
  // The hashes watch the game's state alone; the blits would only cost time.
  struct TNoDrawing {
    TNoDrawing() { TOmegaScreen::SkipDrawing = true; }
    // The flag is static and outlives this test. Resetting it in a destructor also covers the
    // early return and a failed assertion, so later tests draw again.
    ~TNoDrawing() { TOmegaScreen::SkipDrawing = false; }
  } noDrawing;
  if (Rerecording()) {
    SaveReplayFile(file.string(), Rerecord(r));
    return;
  }
  // An empty string means that every frame matched; otherwise the text tells where the states
  // parted.
  EXPECT_EQ(PlayBack(r), "") << "after a deliberate change of the game, re-record: docs/replays.md";
  // A level player's solution ends on the level-complete screen.
  if (!r.levelHash.empty()) {
    // rfind with position 0 tests for a prefix. The blank after the number keeps a screen 1 from
    // matching a screen 12.
    EXPECT_EQ(r.endState.rfind("screen " + std::to_string(ScreenLevelComplete) + " ", 0), 0u)
        << r.endState;
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, Replays, ::testing::ValuesIn(ReplayFiles()),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores. Two files
                           // that differ only in other characters, such as a-b and a_b, would get
                           // the same name, which GoogleTest does not accept.
                           std::string name = fs::path(info.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
// Lets the program pass when the folder holds no replays.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replays);

class ReplayRecording : public HeadlessTest {
 protected:
  // The corridor sample: Right held until the three crystals are taken.
  TReplay RecordCorridor(int frames) {
    TReplay r;
    r.data = "sample:corridor";
    PrepareReplayData(r, KV_RUN_DIR);
    TReplayRecorder rec(r.data, 1, 1, 4242);
    rec.KeyDown(kRight);
    rec.Frame(frames);
    // The recorder is gone when this method returns, so what the tests check is copied out first.
    collected_ = rec.Form().BonusCollected;
    screen_ = CurrentScreen;
    return rec.Result();
  }
  int collected_ = 0;
  uint8_t screen_ = 0;
};

TEST_F(ReplayRecording, TheCorridorSampleFinishesItsLevelAndIsKeptInTheRepository) {
  const TReplay r = RecordCorridor(420);
  EXPECT_EQ(collected_, 3);
  EXPECT_EQ(screen_, ScreenLevelComplete);
  // Its kept copy is played back with the other replays above.
  if (Rerecording()) SaveReplayFile((ReplayDir() / "sample_corridor.replay").string(), r);
}

TEST_F(ReplayRecording, FileFormRoundTripsAndPlayBackMatches) {
  // Sixty frames are enough here, as the level need not be finished.
  const TReplay r = RecordCorridor(60);
  TReplay back;
  std::string error;
  ASSERT_TRUE(ParseReplay(FormatReplay(r), back, &error)) << error;
  EXPECT_EQ(FormatReplay(back), FormatReplay(r));
  EXPECT_EQ(back.hashes.size(), 60u);
  // Plays the parsed copy, which shows that the text form keeps all that playback needs.
  EXPECT_EQ(PlayBack(back), "");
}

TEST_F(ReplayRecording, ADivergenceNamesTheFirstFrameWhereTheStateParted) {
  TReplay r = RecordCorridor(200);
  // Up pressed in frame 120 of the playback only.
  TReplay changed = r;
  // Keys must stay in frame order. Appending is right because the only recorded key, Right, goes
  // down before the first frame.
  changed.keys.push_back({120, true, kUp});
  const std::string report = PlayBack(changed);
  EXPECT_NE(report.find("frame 120 "), std::string::npos) << report;
  EXPECT_NE(report.find("diver "), std::string::npos) << report;
  // A kept hash that no longer matches is found in its own frame.
  TReplay stale = r;
  // Flipping one bit is certain to give a different hash. Frames count from 0, so the last of 200
  // is 199.
  stale.hashes.back() ^= 1;
  EXPECT_NE(PlayBack(stale).find("frame 199 "), std::string::npos);
}

TEST_F(ReplayRecording, DataComesFromTheRunFolderOrASampleAndNothingElse) {
  // A run folder holding the three files a shipped level needs.
  for (const char* f : {"run/Data/data1.oil", "run/Data/data2.oil", "run/Data/data4.vdata"})
    WriteTextFile(f, f);
  // The files are copied into the current folder, so the test moves to an empty one from which
  // ../run leads to the source.
  fs::create_directories("here");
  fs::current_path("here");
  TReplay r;
  r.level = 4;
  PrepareReplayData(r, "../run");
  for (const char* f : {"Data/data1.oil", "Data/data2.oil", "Data/data4.vdata"})
    EXPECT_TRUE(fs::exists(f)) << f;
  // Only data4.vdata was written, so level 5 has no file.
  r.level = 5;
  EXPECT_THROW(PrepareReplayData(r, "../run"), std::runtime_error) << "no such level";
  r.data = "sample:nowhere";
  EXPECT_THROW(PrepareReplayData(r, "../run"), std::runtime_error);
  r.data = "elsewhere";
  EXPECT_THROW(PrepareReplayData(r, "../run"), std::runtime_error);
  fs::current_path("..");
}

TEST(ReplayFile, DamagedFilesAreRefusedWithTheirLine) {
  const std::string good =
      "kvreplay 1\ndata run\nlevel 1\nprogress 1\nseed 1\nlevelhash 00c0ffee\nframes 1\nhashes 0 0000abcd\nend x\n";
  TReplay r;
  std::string error;
  // The undamaged text has to pass first, so that the refusals below can be put down to the
  // damage.
  ASSERT_TRUE(ParseReplay(good, r, &error)) << error;
  EXPECT_EQ(r.hashes, std::vector<uint32_t>{0xabcd});
  EXPECT_EQ(r.levelHash, "00c0ffee");
  EXPECT_EQ(FormatReplay(r), good);
  struct Case {
    std::string text, why;
  };
  // Each text breaks one rule: two frames with a single hash, a key without its sign, a key
  // earlier than the one before it, or hashes that start at frame 4 instead of 0.
  for (const Case& c : std::vector<Case>{
           {"", "empty"},
           {"kvreplay 2\n", "version"},
           {"kvreplay 1\nframes 2\nhashes 0 00000001\n", "every frame"},
           {"kvreplay 1\nkeys 3 +300\n", "bad key"},
           {"kvreplay 1\nkeys 3 39\n", "bad key"},
           {"kvreplay 1\nkeys 3 +39\nkeys 1 -39\n", "out of order"},
           {"kvreplay 1\nhashes 4 00000001\n", "out of order"},
           {"kvreplay 1\nhashes 0 xyz\n", "bad hash"},
           {"kvreplay 1\nlevel many\n", "number"},
           {"kvreplay 1\nwhat 1\n", "unknown"},
           {"kvreplay 1\nlevelhash abc\n", "level hash"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(ParseReplay(c.text, r, &error));
    // Only a fragment of the message is compared, so the wording around it may change.
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}
}  // namespace
