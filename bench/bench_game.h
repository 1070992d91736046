// What the benchmarks share: the real main form running in a folder of its
// own with the run folder's data, the screens worth costing, a frame's draw
// list replayed with bare SDL calls, and CPU time, memory and medians.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/image_list.h"

class TForm1;

// A screen of the real game, and how to reach it from the main menu.
struct TBenchScreen {
  std::string name;
  uint8_t screen;                     // the screen to cost
  std::function<void(TForm1&)> enter; // from the main menu
  int level = 0;                      // the shipped level played, for the play screen
};
// The levels shipped in the run folder: "Data\data1.vdata" onwards.
inline constexpr int kShippedLevels = 27;
// Menu screens first; then the play screen on every shipped level, in
// order: the form leaves the game through its own exit before the next.
// A screen this build cannot reach is reported, not run.
const std::vector<TBenchScreen>& BenchScreens();

// The one form of the run, made at the first call. Null when it cannot be.
TForm1* BenchForm();
// Brings the form to the screen; false (with the reason) when it cannot.
bool EnterScreen(const TBenchScreen& s, std::string* why);
// One frame of the current screen, drawn now; its draws are returned.
std::vector<TDrawLogEntry> RecordFrame();

// The draws as a bare SDL loop makes them: textures of its own, and the
// very SDL calls the engine made (the same texture state set at the same
// draws, the same copy call), every argument worked out beforehand, no
// checks. Each texture starts in the state the list leaves it in, so that
// replaying the list again and again sets what the engine sets.
class TBareDraws {
 public:
  TBareDraws(SDL_Renderer* r, const std::vector<TDrawLogEntry>& draws);
  ~TBareDraws();
  TBareDraws(const TBareDraws&) = delete;
  TBareDraws& operator=(const TBareDraws&) = delete;
  void Draw() const;
  size_t Count() const { return commands_.size(); }

 private:
  struct TCommand {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_FPoint centre{};
    double angle = 0;
    int flip = 0;
    TRGBA color = OpaqueWhite;
    int blend = 0;
    uint8_t stateSet = 0;  // TDrawLogEntry::kSet* bits
    bool wholeTexture = false;
  };
  SDL_Renderer* renderer_ = nullptr;
  std::vector<TCommand> commands_;
  std::vector<SDL_Texture*> owned_;
};
// The same draws made through the engine's own drawing calls, from a list
// as compact as the bare one, so that neither side pays for a fatter list.
class TEngineDraws {
 public:
  explicit TEngineDraws(const std::vector<TDrawLogEntry>& draws);
  void Draw() const;

 private:
  struct TCall {
    TImageListItem* item = nullptr;
    TOmegaFont* font = nullptr;
    const std::string* text = nullptr;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, angle = 0, originX = 0.5f, originY = 0.5f;
    TRGBA color = OpaqueWhite;
    int pattern = 0;
    TBlendMode blend = TBlendMode::Normal;
    bool mirrorX = false, mirrorY = false;
  };
  std::vector<TCall> calls_;
  std::vector<std::string> texts_;
};
// Decoded bytes of every picture the form has loaded.
double PicturesMb(TForm1& f);

// CPU seconds of the process (all threads) and of the calling thread.
struct TCpuTime {
  double process = 0, thread = 0;
};
TCpuTime CpuNow();
double WallNow();   // seconds, monotonic
double PeakRssMb(); // the process's peak resident size so far
double Median(std::vector<double> v);

// Peak resident size of a fresh process of this program that runs a screen
// for a few seconds, once as the game and once as a bare SDL loop holding
// the same pictures as textures; with the decoded size of the game's
// pictures. Negative where a run failed.
struct TPeakMemory {
  double gameMb = -1, bareMb = -1, picturesMb = -1;
};
TPeakMemory MeasurePeakMemory(const TBenchScreen& s);
// main hands over to this when the first argument is kPeakMemoryFlag:
//   kv_bench --peak-memory game|bare SCREEN
inline constexpr const char* kPeakMemoryFlag = "--peak-memory";
int PeakMemoryMain(int argc, char** argv);
