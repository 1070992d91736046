// Replays: one played level kept as its start seed and the key events of
// every frame, played back through the real form frame for frame. After
// every frame the game state (level, score, lives, bonuses, the diver's and
// every fish's position, the screen) is hashed; a playback whose hash
// differs names the first frame where the state parted.
//
// File form (text, '#' starts a comment line):
//   kvreplay 1
//   data run | data sample:<name>   where the level and pictures come from
//   level 1
//   progress 1                      the profile's stage when the level starts
//   seed 12345                      Random's seed just before the play set-up
//   levelhash 0a1b2c3d              optional: the level file it was found on
//   frames 900                      frames played
//   keys 0 +39                      before frame 0: Right goes down
//   keys 420 -39 +38                before frame 420: Right up, Up down
//   hashes 0 1a2b3c4d ...           one hash per frame from frame 0, 8 a line
//   end level 1 score 30 ...        the readable state after the last frame
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TForm1;

struct TReplayKey {
  int frame = 0;   // applied before this frame runs
  bool down = true;
  int key = 0;     // virtual-key code
};

struct TReplay {
  std::string data = "run";
  int level = 1;
  int progress = 1;
  uint32_t seed = 1;
  std::string levelHash;  // empty when not recorded
  int frames = 0;
  std::vector<TReplayKey> keys;
  std::vector<uint32_t> hashes;  // after each frame
  std::string endState;
};

std::string FormatReplay(const TReplay& r);
// False with a reason on anything it cannot read.
bool ParseReplay(const std::string& text, TReplay& r, std::string* error);
bool LoadReplayFile(const std::string& path, TReplay& r, std::string* error);
void SaveReplayFile(const std::string& path, const TReplay& r);  // throws

// The state a replay watches, readable, and its hash (FNV-1a, 32 bits).
std::string GameStateText(const TForm1& form);
uint32_t StateHash(const std::string& text);
// The hash of a file's bytes as 8 hex digits; empty when it cannot be read.
std::string FileHash(const std::string& path);

// Writes into the current folder what the replay's data names: "run" copies
// the menu pack, the game pack and the level file from runDir; a sample
// writes its hand-built level and a small fixed game pack. Throws when a
// file is missing.
void PrepareReplayData(const TReplay& r, const std::string& runDir);
// "Data\data2.oil" of the samples: the game's pictures in fixed sizes.
void WriteSampleGamePack();
// The names of the hand-built sample levels.
std::vector<std::string> SampleLevelNames();

// Runs a level in the current folder (data prepared) and records it.
class TReplayRecorder {
 public:
  // Starts the real form, skips the menus and sets up the play screen.
  TReplayRecorder(const std::string& data, int level, int progress, uint32_t seed);
  ~TReplayRecorder();
  void KeyDown(int key);
  void KeyUp(int key);
  void Frame(int n = 1);   // this frame's keys, then the frame, then the hash
  TForm1& Form() const { return *form_; }
  const TReplay& Result();

 private:
  TForm1* form_ = nullptr;
  TReplay replay_;
};

// Plays r back in the current folder (data prepared). Empty when every
// frame matched; otherwise the first frame where the state parted and the
// state the game reached there.
std::string PlayBack(const TReplay& r);
// The same keys played again, with fresh hashes and end state (re-recording
// after a deliberate change of the game).
TReplay Rerecord(const TReplay& r);
