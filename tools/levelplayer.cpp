// The level player: searches, through the real game code run headless and
// seeded, for keys that collect every bonus of a shipped level without
// losing the game, and keeps them as a replay (docs/replays.md).
//
//   levelplayer [--run DIR] [--replays DIR] [--changed] [--jobs N] [LEVEL...]
//
// With --changed a level whose replay was found on the same level file
// (its `levelhash`) is kept as it is, a level whose file changed is searched
// again, and a level without a replay is only named.
// The exit status is 1 when any level could not be finished.
//
// The search is a depth-first search over key segments. A segment holds one
// of nine key choices (left, right or neither, with up, down or neither) for
// a few frames. The game cannot be copied in memory, so each tried segment
// runs in a forked copy of the whole process: the parent keeps the state
// before the segment and tries the next choice when the copy comes back
// beaten (bitten more often than allowed, stuck, out of frames). Choices are
// tried nearest first by a distance field over the diver's positions toward
// the bonuses not yet taken; a table shared by all copies drops a state seen
// before (the same bonuses left, about the same place, about the same time).
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/unit_zq.h"
#include "engine/omega_screen.h"
#include "game/fish.h"
#include "game/player.h"
#include "tests/support/harness.h"
#include "tests/support/replay.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 27;
constexpr int kSegment = 12;        // frames per key choice (fewer beside a wall)
constexpr int kLookAhead = 48;      // the most frames the fish are watched ahead of a choice
constexpr int kMaxFrames = 12000;   // a route longer than this is a failure
constexpr int kGrid = 4;            // pixels per distance-field cell
constexpr int kMinX = -9, kMaxX = 709, kMinY = -9, kMaxY = 439;   // the diver's limits
constexpr int kCols = (kMaxX - kMinX) / kGrid + 1, kRows = (kMaxY - kMinY) / kGrid + 1;
constexpr uint16_t kFar = 60000;
// The level pose's body on the sprite (the diver's hit quad, rounded out).
constexpr int kBodyL = 15, kBodyR = 87, kBodyT = 41, kBodyB = 85;

uint32_t LevelSeed(int level) { return 7001u + uint32_t(level) * 31u; }
int LevelProgress(int level) { return (level + 2) / 3; }
std::string LevelFile(const std::string& runDir, int level) {
  return (fs::path(runDir) / "Data" / ("data" + std::to_string(level) + ".vdata")).string();
}
std::string ReplayName(int level) {
  char name[32];
  std::snprintf(name, sizeof name, "level%02d.replay", level);
  return name;
}

struct TRect {
  double l, t, r, b;
  bool Overlaps(const TRect& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};
TRect SpriteRect(const TSprite& s) { return {s.X, s.Y, s.X + s.Width, s.Y + s.Height}; }
TRect BodyAt(double x, double y) { return {x + kBodyL, y + kBodyT, x + kBodyR, y + kBodyB}; }

// What all the forked copies share: the seen states and the tallies.
struct TShared {
  static constexpr size_t kSlots = size_t(1) << 21;
  uint64_t seen[kSlots];
  long nodes;
  int frames, bites;
  int mostTaken, mostTakenFrame;   // the deepest a beaten attempt got
  // Where each fish will be after each frame: fish swim their paths
  // whatever the diver does, so one run tells it for every copy.
  int fishCount;
  TRect fish[kMaxFrames + kLookAhead + 1][kMaxFish];
  bool Visit(uint64_t key) {   // false when seen before
    key |= 1;
    for (size_t i = size_t(key * 0x9e3779b97f4a7c15ull >> 43) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
      if (seen[i] == key) return false;
      if (seen[i] == 0) {
        seen[i] = key;
        return true;
      }
    }
  }
};

class TSolver {
 public:
  TSolver(int level, const std::string& runDir, const std::string& outFile, TShared* shared)
      : level_(level), outFile_(outFile), shared_(shared),
        rec_("run", level, LevelProgress(level), LevelSeed(level)) {
    levelHash_ = FileHash(LevelFile(runDir, level));
    const TForm1& form = rec_.Form();
    for (int i = 0; i < form.OmegaSprite1.Count(); ++i) {
      const TSprite* s = form.OmegaSprite1.Items(i);
      if (s && s->Name == "block") walls_.push_back(SpriteRect(*s));
      if (s && s->Name == "bonus") bonuses_.push_back(s);
    }
    for (size_t b = 0; b < bonuses_.size(); ++b) fields_.push_back(Field(SpriteRect(*bonuses_[b])));
    PredictFish();
  }

  // In a copy without bonuses and bites, so the level runs as long as needed.
  void PredictFish() {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      TForm1& form = rec_.Form();
      form.FishBiteEnabled = false;
      for (int i = 0; i < form.OmegaSprite1.Count(); ++i)
        if (TSprite* s = form.OmegaSprite1.Items(i); s && s->Name == "bonus") s->Dead();
      for (int f = 0; f <= kMaxFrames + kLookAhead; ++f) {
        rec_.Frame();
        int n = 0;
        for (int i = 0; i < form.OmegaSprite1.Count() && n < kMaxFish; ++i) {
          const auto* fish = dynamic_cast<const TFish*>(form.OmegaSprite1.Items(i));
          if (!fish || fish->IsDead()) continue;
          TRect box{1e9, 1e9, -1e9, -1e9};
          for (const TQuadPoint& q : fish->HitQuad)
            box = {std::min(box.l, q.X), std::min(box.t, q.Y), std::max(box.r, q.X), std::max(box.b, q.Y)};
          shared_->fish[f][n++] = box;
        }
        shared_->fishCount = n;
      }
      _exit(0);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
  }

  // The first frame ahead (1..kLookAhead) where the diver holding the choice
  // would touch a fish, kLookAhead + 1 when it would not; margin widens the
  // body, reach lifts its top (the rising poses' quad reaches the head).
  int Danger(int frame, double x, double y, int h, int v, double margin, double reach) const {
    const double vy = v < 0 ? -1 : v > 0 ? 1 : 0.5;
    for (int t = 1; t <= lookAhead_; ++t) {
      const double px = std::clamp(x + h * t, double(kMinX), double(kMaxX));
      const double py = std::clamp(y + vy * t, double(kMinY), double(kMaxY));
      const TRect body{px + kBodyL - margin, py + kBodyT - margin - reach, px + kBodyR + margin,
                       py + kBodyB + margin};
      const int f = std::min(frame + t - 1, kMaxFrames + kLookAhead);
      for (int n = 0; n < shared_->fishCount; ++n)
        if (body.Overlaps(shared_->fish[f][n])) return t;
    }
    return lookAhead_ + 1;
  }

  // One attempt with a bite allowance and a budget of segments tried.
  bool Solve(int allowedBites, int maxFrames, int lookAhead, bool wary, long budget) {
    allowed_ = allowedBites;
    wary_ = wary;
    lookAhead_ = lookAhead;
    maxFrames_ = maxFrames;
    budget_ = budget;
    std::memset(shared_->seen, 0, sizeof shared_->seen);
    shared_->nodes = 0;
    shared_->mostTaken = shared_->mostTakenFrame = 0;
    return Node(0, 0, 0);
  }
  long Nodes() const { return shared_->nodes; }
  int Total() const { return int(bonuses_.size()); }

 private:
  static int Col(double x) { return std::clamp(int((x - kMinX) / kGrid + 0.5), 0, kCols - 1); }
  static int Row(double y) { return std::clamp(int((y - kMinY) / kGrid + 0.5), 0, kRows - 1); }
  bool Free(int c, int r) const {
    const TRect body = BodyAt(kMinX + c * kGrid, kMinY + r * kGrid);
    for (const TRect& w : walls_)
      if (body.Overlaps(w)) return false;
    return true;
  }

  // Frames from each diver position to touching the bonus, over free cells
  // (a step moves both ways at once, as the diver swims a pixel a frame).
  std::vector<uint16_t> Field(const TRect& bonus) const {
    std::vector<uint16_t> d(size_t(kCols * kRows), kFar);
    std::vector<char> open(d.size());
    std::deque<int> queue;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        open[size_t(r * kCols + c)] = Free(c, r);
        if (open[size_t(r * kCols + c)] && BodyAt(kMinX + c * kGrid, kMinY + r * kGrid).Overlaps(bonus)) {
          d[size_t(r * kCols + c)] = 0;
          queue.push_back(r * kCols + c);
        }
      }
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      const int c = at % kCols, r = at / kCols;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int nc = c + dc, nr = r + dr;
          if (nc < 0 || nr < 0 || nc >= kCols || nr >= kRows) continue;
          const size_t n = size_t(nr * kCols + nc);
          if (!open[n] || d[n] != kFar) continue;
          d[n] = uint16_t(d[size_t(at)] + kGrid);
          queue.push_back(int(n));
        }
    }
    return d;
  }

  uint32_t Left() const {   // bonuses still lying, one bit each
    uint32_t mask = 0;
    const TForm1& form = rec_.Form();
    for (int i = 0; i < form.OmegaSprite1.Count(); ++i) {
      const TSprite* s = form.OmegaSprite1.Items(i);
      if (!s || s->IsDead()) continue;
      for (size_t b = 0; b < bonuses_.size(); ++b)
        if (bonuses_[b] == s) mask |= 1u << b;
    }
    return mask;
  }

  // Distance to the nearest bonus left; a position the field does not know
  // (pressed into a wall) takes its best neighbour's, a little worse.
  int Value(double x, double y, uint32_t left) const {
    int best = kFar;
    const int c0 = Col(x), r0 = Row(y);
    for (int ring = 0; ring <= 3 && best == kFar; ++ring)
      for (int r = r0 - ring; r <= r0 + ring; ++r)
        for (int c = c0 - ring; c <= c0 + ring; ++c) {
          if (c < 0 || r < 0 || c >= kCols || r >= kRows) continue;
          for (size_t b = 0; b < fields_.size(); ++b)
            if (left & (1u << b))
              best = std::min(best, fields_[b][size_t(r * kCols + c)] + ring * kGrid * 2);
        }
    return best;
  }

  void Hold(int h, int v) {
    auto set = [&](int key, bool want, bool& held) {
      if (want == held) return;
      want ? rec_.KeyDown(key) : rec_.KeyUp(key);
      held = want;
    };
    set(divekeys::Left, h < 0, left_);
    set(divekeys::Right, h > 0, right_);
    set(divekeys::Up, v < 0, up_);
    set(divekeys::Down, v > 0, down_);
  }

  // In a forked copy: one segment, counting bites. False when beaten.
  bool RunSegment(int length, int& frame, int& bites) {
    for (int i = 0; i < length; ++i) {
      const TPlayer* p = rec_.Form().Player;
      const bool heart = p && p->HasHeart, dying = rec_.Form().PlayerDying;
      rec_.Frame();
      ++frame;
      p = rec_.Form().Player;
      if (!p) return false;
      if ((heart && !p->HasHeart) || (!dying && rec_.Form().PlayerDying)) ++bites;
      if (bites > allowed_ || rec_.Form().GameOver || frame >= maxFrames_) return false;
      if (rec_.Form().BonusCollected == rec_.Form().BonusTotal) break;
    }
    return true;
  }

  bool Finish(int frame, int bites) {
    // The frame after the last bonus opens the level-complete screen.
    for (int i = 0; i < 5 && CurrentScreen != ScreenLevelComplete; ++i) {
      rec_.Frame();
      ++frame;
    }
    if (CurrentScreen != ScreenLevelComplete) return false;
    TReplay r = rec_.Result();
    r.levelHash = levelHash_;
    SaveReplayFile(outFile_, r);
    shared_->frames = frame;
    shared_->bites = bites;
    return true;
  }

  bool Node(int frame, int bites, int lastChoice) {
    if (rec_.Form().BonusCollected == rec_.Form().BonusTotal) return Finish(frame, bites);
    if (++shared_->nodes > budget_) return false;
    if (rec_.Form().BonusCollected > shared_->mostTaken) {
      shared_->mostTaken = rec_.Form().BonusCollected;
      shared_->mostTakenFrame = frame;
    }
    const TPlayer* p = rec_.Form().Player;
    const uint32_t left = Left();
    const bool dying = rec_.Form().PlayerDying;
    // While the diver floats up after a lost life, keys do nothing: one choice.
    const uint64_t key = (uint64_t(left) << 40) ^ (uint64_t(Col(p->X) / 2) << 28) ^
                         (uint64_t(Row(p->Y) / 2) << 16) ^ (uint64_t(frame / 24) << 1) ^
                         (uint64_t(bites) << 58);
    if (!dying && !shared_->Visit(key)) return false;

    struct TChoice {
      int h, v, length, value, danger;
    };
    std::vector<TChoice> choices;
    for (int v = -1; v <= 1; ++v)
      for (int h = -1; h <= 1; ++h) {
        // The longest hold that ends in open water; beside a wall a short
        // one lines the diver up with a gap.
        TChoice c{h, v, kSegment, 0, 0};
        bool open = false;
        for (int length : {kSegment, 8, 4}) {
          const double x = p->X + h * length;
          const double y = p->Y + (v < 0 ? -length : v > 0 ? length : length / 2.0);
          if (Free(Col(x), Row(y))) {
            c.length = length;
            open = true;
            break;
          }
        }
        const double x = p->X + h * c.length;
        const double y = p->Y + (v < 0 ? -c.length : v > 0 ? c.length : c.length / 2.0);
        c.value = Value(x, y, left) + (open ? 0 : 2 * kSegment);
        c.danger = Danger(frame, p->X, p->Y, h, v, 4, v < 0 ? 30 : 0);
        // A bite within the hold itself, by the true body: not worth a copy.
        if (allowed_ == 0 && !dying && Danger(frame, p->X, p->Y, h, v, -2, 0) <= c.length) continue;
        choices.push_back(c);
      }
    // Nearest first, a fish coming within the look-ahead counting as a
    // detour the sooner it comes; between equals, keep the keys held.
    // Warily, any choice no fish reaches comes before every other.
    auto cost = [&](const TChoice& c) {
      if (c.danger > lookAhead_) return c.value;
      return wary_ ? kFar + (lookAhead_ + 1 - c.danger) : c.value + (lookAhead_ + 1 - c.danger) * 8;
    };
    std::stable_sort(choices.begin(), choices.end(), [&](const TChoice& a, const TChoice& b) {
      if (cost(a) != cost(b)) return cost(a) < cost(b);
      return (a.h * 3 + a.v == lastChoice) > (b.h * 3 + b.v == lastChoice);
    });
    if (dying && choices.size() > 1) choices.erase(choices.begin() + 1, choices.end());

    // A copy costs more than the frames it runs: a choice no fish reaches
    // is taken in this process, and only every few segments, or where a fish
    // comes near, a copy keeps the state to come back to.
    if (!choices.empty() && choices[0].danger > lookAhead_ && ++sinceCopy_ % 6 != 0) {
      const TChoice& c = choices[0];
      Hold(c.h, c.v);
      int f = frame, b = bites;
      return RunSegment(c.length, f, b) && Node(f, b, c.h * 3 + c.v);
    }
    for (const TChoice& c : choices) {
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid < 0) return false;
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);   // a stopped search leaves no copies behind
        Hold(c.h, c.v);
        int f = frame, b = bites;
        const bool ok = RunSegment(c.length, f, b) && Node(f, b, c.h * 3 + c.v);
        _exit(ok ? 0 : 1);
      }
      int status = 0;
      if (waitpid(pid, &status, 0) != pid) return false;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      if (shared_->nodes > budget_) return false;
    }
    return false;
  }

  int level_;
  std::string outFile_, levelHash_;
  TShared* shared_;
  TReplayRecorder rec_;
  std::vector<TRect> walls_;
  std::vector<const TSprite*> bonuses_;
  std::vector<std::vector<uint16_t>> fields_;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  int allowed_ = 0;
  long budget_ = 0;
  int sinceCopy_ = 0;
  int maxFrames_ = kMaxFrames;
  int lookAhead_ = 24;
  bool wary_ = false;
};

// Searches one level in this process; prints its row. True when finished.
bool SolveLevel(int level, const std::string& runDir, const std::string& outFile) {
  auto* shared = static_cast<TShared*>(mmap(nullptr, sizeof(TShared), PROT_READ | PROT_WRITE,
                                            MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (shared == MAP_FAILED) return false;
  bool ok = false;
  long nodes = 0;
  try {
    THeadlessEnv env(LevelSeed(level));
    TReplay where;
    where.level = level;
    PrepareReplayData(where, runDir);
    TOmegaScreen::SkipDrawing = true;   // the search needs the state, not the pictures
    TSolver solver(level, runDir, outFile, shared);
    // No bite and a short route first; then other ways of weighing the
    // fish (a short look is bolder, a long or wary one sees traps), letting
    // the heart go, then a life (never the last).
    struct TTry {
      int bites, frames, lookAhead;
      bool wary;
    };
    const TTry tries[] = {{0, 5000, 24, false}, {1, kMaxFrames, 40, true},  {1, kMaxFrames, 24, false},
                          {0, kMaxFrames, 48, false}, {2, kMaxFrames, 40, true}, {3, kMaxFrames, 36, false}};
    for (const TTry& t : tries) {
      if (ok) break;
      const int allowed = t.bites;
      ok = solver.Solve(t.bites, t.frames, t.lookAhead, t.wary, 8000);
      nodes += solver.Nodes();
      if (!ok)
        std::fprintf(stderr, "levelplayer: level %d, %d bite(s) allowed: at most %d of %d bonuses (frame %d)\n",
                     level, allowed, shared->mostTaken, solver.Total(), shared->mostTakenFrame);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levelplayer: level %d: %s\n", level, e.what());
  }
  if (ok)
    std::printf("| %d | %d | %d | %ld |\n", level, shared->frames, shared->bites, nodes);
  else
    std::printf("| %d | not finished | - | %ld |\n", level, nodes);
  std::fflush(stdout);
  munmap(shared, sizeof(TShared));
  return ok;
}

// A kept replay still stands when it was found on this very level file.
bool ReplayCurrent(const std::string& replayFile, const std::string& levelFile) {
  TReplay r;
  std::string error;
  return LoadReplayFile(replayFile, r, &error) && !r.levelHash.empty() &&
         r.levelHash == FileHash(levelFile);
}

int Usage() {
  std::fprintf(stderr,
               "usage: levelplayer [--run DIR] [--replays DIR] [--changed] [--jobs N] [LEVEL...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string runDir = KV_RUN_DIR, replayDir = std::string(KV_SOURCE_DIR) + "/tests/replays";
  bool changedOnly = false;
  int jobs = 1;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--run" || a == "--replays" || a == "--jobs") && i + 1 < argc) {
      const std::string v = argv[++i];
      if (a == "--run") runDir = v;
      else if (a == "--replays") replayDir = v;
      else jobs = std::max(1, std::atoi(v.c_str()));
    } else if (a == "--changed") {
      changedOnly = true;
    } else {
      const int n = std::atoi(a.c_str());
      if (n < 1 || n > kLevels) return Usage();
      levels.push_back(n);
    }
  }
  runDir = fs::absolute(runDir).string();   // the search runs in a temporary folder
  replayDir = fs::absolute(replayDir).string();
  if (levels.empty())
    for (int n = 1; n <= kLevels; ++n) levels.push_back(n);

  std::vector<int> todo;
  for (int n : levels) {
    const std::string replay = (fs::path(replayDir) / ReplayName(n)).string();
    if (!fs::exists(LevelFile(runDir, n))) {
      std::fprintf(stderr, "levelplayer: no %s (build the levels first)\n", LevelFile(runDir, n).c_str());
      return 1;
    }
    if (changedOnly && !fs::exists(replay)) {
      // Never finished yet: the full search (scripts/solve-levels.sh) owes it.
      std::printf("levelplayer: level %d has no replay yet\n", n);
      continue;
    }
    if (changedOnly && ReplayCurrent(replay, LevelFile(runDir, n))) continue;
    todo.push_back(n);
  }
  if (todo.empty()) {
    std::printf("levelplayer: every replay was found on the current level files\n");
    return 0;
  }
  std::printf("| level | frames | bites | segments tried |\n|---|---|---|---|\n");
  std::fflush(stdout);
  // Levels in parallel, each in its own process (the game is one per process).
  int failed = 0, running = 0;
  size_t next = 0;
  while (next < todo.size() || running > 0) {
    if (next < todo.size() && running < jobs) {
      const int n = todo[next++];
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        _exit(SolveLevel(n, runDir, (fs::path(replayDir) / ReplayName(n)).string()) ? 0 : 1);
      }
      if (pid < 0) return 1;
      ++running;
      continue;
    }
    int status = 0;
    if (wait(&status) < 0) break;
    --running;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  if (failed) std::fprintf(stderr, "levelplayer: %d level(s) not finished\n", failed);
  return failed ? 1 : 0;
}
