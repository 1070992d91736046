// The level player: searches, through the real game code run headless and
// seeded, for keys that collect every bonus of a shipped level without
// losing the game, and keeps them as a replay (docs/replays.md).
//
//   levelplayer [--run DIR] [--replays DIR] [--changed] [--jobs N] [LEVEL...]
//
// With --changed a level whose replay was found on the same level file
// (its `levelhash`) is kept as it is; a level whose file changed, or that
// has no replay, is searched.
// The exit status is 1 when any level could not be finished.
//
// The search plans the route in legs from bonus to bonus over the diver's
// position and the frame count, with the fish where their recorded paths
// put them, and tests each leg in a forked copy of the real game
// (TSolver below).
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/unit_zq.h"
#include "engine/omega_screen.h"
#include "game/fish.h"
#include "game/player.h"
#include "game/quad_cull.h"
#include "game/quad_geometry.h"
#include "tests/support/harness.h"
#include "tests/support/replay.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLevels = 27;
constexpr int kStep = 4;              // frames a key choice is held in the plan
constexpr int kMaxFrames = 12000;     // a route longer than this is a failure
constexpr int kLegFrames = 2400;      // how far ahead one leg is planned
constexpr size_t kLegNodes = 8000000; // and with how many positions at most
constexpr int kAlternatives = 6;      // bonuses tried as the next one, nearest in time first
constexpr int kLaterArrival = 400;   // frames after the first arrival the others may come
constexpr int kIdleLimit = 380;       // a diver left alone this long starts to dance
constexpr int kPoses = 6;             // the swimming poses (the dance is never planned)
constexpr int kMinX = -9, kMaxX = 709, kMinY2 = -19, kMaxY2 = 879;   // the limits, y in half pixels
constexpr int kCellX = 4, kCellY = 4; // positions a leg tells apart, per facing
constexpr int kKeyCols = (kMaxX - kMinX) / kCellX + 1, kKeyRows = (kMaxY2 - kMinY2) / (2 * kCellY) + 1;
constexpr int kPhases = 2 * kCellY + 1;   // half-pixel heights told apart in tight places
constexpr int kMaxWalls = 2048;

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

struct TBox {
  double l, t, r, b;
  bool Overlaps(const TBox& o) const { return l <= o.r && o.l <= r && t <= o.b && o.t <= b; }
};
struct TQuad {
  TQuadPoint p[4];
  TBox box;
};
TQuad MakeQuad(const TQuadPoint (&q)[4]) {
  TQuad out;
  out.box = {1e9, 1e9, -1e9, -1e9};
  for (int k = 0; k < 4; ++k) {
    out.p[k] = q[k];
    out.box = {std::min(out.box.l, q[k].X), std::min(out.box.t, q[k].Y), std::max(out.box.r, q[k].X),
               std::max(out.box.b, q[k].Y)};
  }
  return out;
}
TQuad SpriteQuad(const TSprite& s) {
  TQuadPoint q[4];
  RectQuad(s.X, s.Y, s.Width, s.Height, q);
  return MakeQuad(q);
}

// The pose the player code gives the diver for held keys (h: -1 left,
// +1 right; v: -1 up, +1 down) after the pose it had.
int PoseFor(int h, int v, int before) {
  if (v != 0) {
    const int right = v < 0 ? 2 : 4;
    return h > 0 ? right : h < 0 ? right + 1 : PoseFacesRight(before) ? right : right + 1;
  }
  return h > 0 ? 1 : h < 0 ? 0 : before;
}

// A step's keys: nine choices held all its frames (left, right or neither,
// with up, down or neither), then, for a corridor too low for a whole step
// of rising, up or down for its first half only.
constexpr int kChoices = 15;
int ChoiceH(int choice) { return choice % 3 - 1; }
int ChoiceV(int choice, int frame) {
  if (choice < 9) return choice / 3 - 1;
  return frame < kStep / 2 ? (choice < 12 ? -1 : 1) : 0;
}

// One frame of the diver's own step, as the player code makes it.
void StepDiver(int h, int v, double& x, double& y) {
  if (h < 0 && x - 1 > -10) x -= 1;
  if (h > 0 && x + 1 < 710) x += 1;
  const double d = -0.5 + (v < 0 ? 1.5 : v > 0 ? -0.5 : 0.0);
  const double ny = y - d;
  if (ny > -10 && ny < 440) y = ny;
}

// What all the forked copies share: the seen states and the tallies.
struct TShared {
  static constexpr size_t kSlots = size_t(1) << 20;
  uint64_t seen[kSlots];
  long legs, mismatches;
  int frames, bites;
  int mostTaken, mostTakenFrame;   // the furthest a beaten attempt got
  uint32_t mostLeft;               // and the bonuses it left
  float mostX, mostY;              // and where the diver was
  // Where each fish is after each frame: fish swim their paths whatever
  // the diver does, so one run tells it for every copy.
  int fishCount;
  TQuad fish[kMaxFrames + 2][kMaxFish];
  bool Visit(uint64_t key) {   // false when seen before
    key |= 1;
    for (size_t i = size_t(key * 0x9e3779b97f4a7c15ull >> 44) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
      if (seen[i] == key) return false;
      if (seen[i] == 0) {
        seen[i] = key;
        return true;
      }
    }
  }
};

// The search plans in legs. A leg is a breadth-first search over the
// diver's position, pose and frame, a key choice held kStep frames at a
// time, with the diver's own step, the walls, the bonuses and the fish of
// the recorded paths tested as the game tests them (the hit quads); it
// stops at the first arrival at each bonus still lying. The nearest few
// are then tried in turn, each in a forked copy of the real game that
// plays the leg, checks that the diver went where the plan said without a
// bite, and plans the next leg from there. A table shared by all copies
// drops a state seen before (the same bonuses left, about the same place
// and time), so two orders of the same bonuses are not searched twice.
class TSolver {
 public:
  TSolver(int level, const std::string& runDir, const std::string& outFile, TShared* shared)
      : outFile_(outFile), shared_(shared), rec_("run", level, LevelProgress(level), LevelSeed(level)) {
    levelHash_ = FileHash(LevelFile(runDir, level));
    const TForm1& form = rec_.Form();
    for (int i = 0; i < form.OmegaSprite1.Count(); ++i) {
      const TSprite* s = form.OmegaSprite1.Items(i);
      if (s && s->Name == "block" && walls_.size() < size_t(kMaxWalls)) walls_.push_back(SpriteQuad(*s));
      if (s && s->Name == "bonus" && bonuses_.size() < 32) bonuses_.push_back(SpriteQuad(*s));
    }
    for (int p = 0; p < kPoses; ++p) {
      TQuadPoint q[4];
      for (int k = 0; k < 4; ++k) q[k] = kPoseTable[p].Corners[k];
      poseQuads_[p] = MakeQuad(q);
    }
    // Shared by all copies: what one copy worked out of the walls holds for all.
    freeSize_ = size_t(kPoses) * (kMaxX - kMinX + 1) * (kMaxY2 - kMinY2 + 1);
    void* map = mmap(nullptr, freeSize_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::runtime_error("no memory for the wall map");
    free_ = static_cast<uint8_t*>(map);
    PredictFish();
    reach_ = poseQuads_[0].box;
    for (const TQuad& q : poseQuads_)
      reach_ = {std::min(reach_.l, q.box.l), std::min(reach_.t, q.box.t), std::max(reach_.r, q.box.r),
                std::max(reach_.b, q.box.b)};
    for (int f = 1; f <= kMaxFrames + 1; ++f)
      for (int n = 0; n < shared_->fishCount; ++n) {
        const TBox& a = shared_->fish[f - 1][n].box;
        const TBox& b = shared_->fish[f][n].box;
        fishStep_ = std::max({fishStep_, std::abs(a.l - b.l), std::abs(a.t - b.t), std::abs(a.r - b.r),
                              std::abs(a.b - b.b)});
      }
  }

  bool Solve(long budget) {
    budget_ = budget;
    std::memset(shared_->seen, 0, sizeof shared_->seen);
    shared_->legs = shared_->mismatches = 0;
    shared_->mostTaken = shared_->mostTakenFrame = 0;
    return Leg(0);
  }
  ~TSolver() { munmap(free_, freeSize_); }
  TSolver(const TSolver&) = delete;
  TSolver& operator=(const TSolver&) = delete;
  long Legs() const { return shared_->legs; }
  long Mismatches() const { return shared_->mismatches; }
  int Total() const { return int(bonuses_.size()); }
  // The bonuses the furthest attempt left, as cells of the level's map.
  std::string LeftCells() const {
    std::string out;
    for (size_t b = 0; b < bonuses_.size(); ++b)
      if (shared_->mostLeft & (1u << b)) {
        const TBox& box = bonuses_[b].box;
        out += " (" + std::to_string(int(box.l) / 40) + "," + std::to_string(int(box.t) / 40) + ")";
      }
    return out;
  }

 private:
  struct TNode {
    float x, y;
    int parent;
    uint16_t idle;
    uint8_t pose, choice;
  };
  struct TArrival {
    int node;
  };

  // In a copy without bonuses and bites, so the level runs as long as needed.
  void PredictFish() {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      TForm1& form = rec_.Form();
      form.FishBiteEnabled = false;
      for (int i = 0; i < form.OmegaSprite1.Count(); ++i)
        if (TSprite* s = form.OmegaSprite1.Items(i); s && s->Name == "bonus") s->Dead();
      for (int f = 0; f <= kMaxFrames + 1; ++f) {
        if (f > 0) rec_.Frame();
        int n = 0;
        for (int i = 0; i < form.OmegaSprite1.Count() && n < kMaxFish; ++i) {
          const auto* fish = dynamic_cast<const TFish*>(form.OmegaSprite1.Items(i));
          if (fish && !fish->IsDead()) shared_->fish[f][n++] = MakeQuad(fish->HitQuad);
        }
        shared_->fishCount = n;
      }
      _exit(0);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
  }

  static TQuad At(const TQuad& q, double x, double y) {
    TQuad out = q;
    for (auto& p : out.p) p = {p.X + x, p.Y + y};
    out.box = {q.box.l + x, q.box.t + y, q.box.r + x, q.box.b + y};
    return out;
  }
  static bool Touch(const TQuad& a, const TQuad& b) { return a.box.Overlaps(b.box) && QuadsOverlapFast(a.p, b.p); }

  // No wall touches the diver in this pose here (worked out once per place).
  bool Free(int pose, double x, double y) {
    const int xi = int(x) - kMinX, yi = int(y * 2) - kMinY2;
    if (xi < 0 || yi < 0 || xi > kMaxX - kMinX || yi > kMaxY2 - kMinY2) return false;
    uint8_t& known = free_[(size_t(pose) * (kMaxX - kMinX + 1) + size_t(xi)) * (kMaxY2 - kMinY2 + 1) + size_t(yi)];
    if (known == 0) {
      const TQuad body = At(poseQuads_[pose], x, y);
      known = 1;
      for (const TQuad& w : walls_)
        if (Touch(body, w)) {
          known = 2;
          break;
        }
    }
    return known == 1;
  }
  // A fish of `near` touches the diver in this pose here, after frame f or the next.
  bool Bitten(int pose, double x, double y, int f, uint32_t near) const {
    if (!near) return false;
    const TQuad body = At(poseQuads_[pose], x, y);
    for (int g = f; g <= f + 1; ++g) {
      const int at = std::min(g, kMaxFrames + 1);
      for (int n = 0; n < shared_->fishCount; ++n)
        if ((near & (1u << n)) && Touch(body, shared_->fish[at][n])) return true;
    }
    return false;
  }
  // The fish that may come within reach of a diver here during one step.
  uint32_t Near(double x, double y, int f) const {
    const double pad = kStep + (kStep + 2) * fishStep_ + 1;
    const TBox reach{x + reach_.l - pad, y + reach_.t - pad, x + reach_.r + pad, y + reach_.b + pad};
    uint32_t near = 0;
    const int at = std::min(f, kMaxFrames + 1);
    for (int n = 0; n < shared_->fishCount; ++n)
      if (reach.Overlaps(shared_->fish[at][n].box)) near |= 1u << n;
    return near;
  }

  // Bonuses still lying, one bit each. Known by their place, which never
  // changes: a collected bonus's sprite is freed, and a new sprite (its
  // stars) may be made at the same address.
  uint32_t Left() const {
    uint32_t mask = 0;
    const TForm1& form = rec_.Form();
    for (int i = 0; i < form.OmegaSprite1.Count(); ++i) {
      const TSprite* s = form.OmegaSprite1.Items(i);
      if (!s || s->IsDead() || s->Name != "bonus") continue;
      for (size_t b = 0; b < bonuses_.size(); ++b)
        if (bonuses_[b].box.l == s->X && bonuses_[b].box.t == s->Y) mask |= 1u << b;
    }
    return mask;
  }

  // The first arrival at each bonus left, from the diver as it is after
  // `frame` frames; the nodes of the search stay in nodes_ for the keys.
  std::vector<TArrival> Plan(int frame, uint32_t left) {
    const TPlayer* p = rec_.Form().Player;
    nodes_.clear();
    nodes_.push_back({p->X, p->Y, -1, uint16_t(std::min(p->IdleCount, 60000)), uint8_t(p->Pose < kPoses ? p->Pose : 1), 4});
    std::vector<TArrival> arrivals;
    std::vector<uint32_t> stamp(size_t(2) * kKeyCols * kKeyRows * kPhases, 0);
    uint32_t reached = 0;
    size_t from = 0, to = 1;
    const int layers = std::min(kLegFrames, kMaxFrames - frame) / kStep;
    int last = layers;   // a while past the first arrival, the others are too far to be next
    for (int layer = 1; layer <= last && from < to && (left & ~reached) != 0 &&
                        arrivals.size() < size_t(kAlternatives);
         ++layer) {
      const int f0 = frame + (layer - 1) * kStep;
      for (size_t i = from; i < to && nodes_.size() < kLegNodes; ++i) {
        const TNode n = nodes_[i];
        const uint32_t near = Near(n.x, n.y, f0);
        for (int choice = 0; choice < kChoices; ++choice) {
          const int h = ChoiceH(choice);
          int pose = n.pose, idle = n.idle;
          double x = n.x, y = n.y;
          bool ok = true;
          uint32_t touched = 0;
          for (int j = 0; j < kStep && ok; ++j) {
            const int v = ChoiceV(choice, j);
            idle = h == 0 && v == 0 ? idle + 1 : 0;
            const int next = PoseFor(h, v, pose);
            if (j == 0 || next != pose) ok = Free(next, x, y) && !Bitten(next, x, y, f0 + j, near);
            pose = next;
            StepDiver(h, v, x, y);
            ok = ok && idle < kIdleLimit && Free(pose, x, y) && !Bitten(pose, x, y, f0 + j + 1, near);
            if (!ok) break;
            const TQuad body = At(poseQuads_[pose], x, y);
            for (size_t b = 0; b < bonuses_.size(); ++b)
              if ((left & (1u << b)) && Touch(body, bonuses_[b])) touched |= 1u << b;
          }
          if (!ok) continue;
          if (touched) {
            // An arrival ends its branch: the next leg starts there.
            if ((touched & ~reached) == 0) continue;
            reached |= touched;
            nodes_.push_back({float(x), float(y), int(i), uint16_t(idle), uint8_t(pose), uint8_t(choice)});
            arrivals.push_back({int(nodes_.size() - 1)});
            if (arrivals.size() == 1) last = std::min(layers, layer + kLaterArrival / kStep);
            continue;
          }
          // Where a rising diver does not fit (a corridor two cells high),
          // the half pixels count: only some heights let it rise there.
          const int y2 = int(y * 2) - kMinY2;
          const size_t phase = Free(2, x, y) && Free(3, x, y) ? 0 : 1 + size_t(y2 % (2 * kCellY));
          const size_t key =
              ((size_t(PoseFacesRight(pose)) * kKeyCols + size_t((int(x) - kMinX) / kCellX)) * kKeyRows +
               size_t(y2 / (2 * kCellY))) * kPhases + phase;
          if (stamp[key] == uint32_t(layer)) continue;
          stamp[key] = uint32_t(layer);
          nodes_.push_back({float(x), float(y), int(i), uint16_t(idle), uint8_t(pose), uint8_t(choice)});
        }
      }
      from = to;
      to = nodes_.size();
      if (std::getenv("KV_SOLVE_TRACE") && (layer % 25 == 0 || from == to))
        std::fprintf(stderr, "plan from frame %d: layer %d, %zu positions, %zu arrivals\n", frame, layer, to - from,
                     arrivals.size());
    }
    return arrivals;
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

  bool Finish(int frame) {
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
    shared_->bites = 0;
    return true;
  }

  // In a forked copy: the planned keys up to the arrival, checked step by
  // step against the plan. False when the game went another way.
  bool PlayLeg(int arrival, int& frame) {
    std::vector<int> path;
    for (int i = arrival; i > 0; i = nodes_[size_t(i)].parent) path.push_back(i);
    std::reverse(path.begin(), path.end());
    for (int i : path) {
      const TNode& n = nodes_[size_t(i)];
      for (int j = 0; j < kStep; ++j) {
        Hold(ChoiceH(n.choice), ChoiceV(n.choice, j));
        rec_.Frame();
        ++frame;
        const TForm1& form = rec_.Form();
        if (!form.Player || !form.Player->HasHeart || form.PlayerDying || form.GameOver) return false;
        if (form.BonusCollected == form.BonusTotal) return true;
      }
      const TPlayer* p = rec_.Form().Player;
      if (p->X != n.x || p->Y != n.y) {
        ++shared_->mismatches;
        return false;
      }
    }
    return true;
  }

  bool Leg(int frame) {
    const TForm1& form = rec_.Form();
    if (form.BonusCollected == form.BonusTotal) return Finish(frame);
    if (form.BonusCollected > shared_->mostTaken || shared_->legs == 0) {
      shared_->mostTaken = form.BonusCollected;
      shared_->mostTakenFrame = frame;
      shared_->mostLeft = Left();
      shared_->mostX = form.Player->X;
      shared_->mostY = form.Player->Y;
    }
    if (++shared_->legs > budget_) return false;
    const uint32_t left = Left();
    const TPlayer* p = form.Player;
    const uint64_t key = (uint64_t(left) << 32) ^ (uint64_t((int(p->X) + 10) / 8) << 20) ^
                         (uint64_t((int(p->Y) + 10) / 8) << 8) ^ (uint64_t(frame / 32) << 40);
    if (!shared_->Visit(key)) return false;
    const std::vector<TArrival> arrivals = Plan(frame, left);
    for (size_t a = 0; a < arrivals.size() && a < size_t(kAlternatives); ++a) {
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid < 0) return false;
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);   // a stopped search leaves no copies behind
        int f = frame;
        const bool ok = PlayLeg(arrivals[a].node, f) && Leg(f);
        _exit(ok ? 0 : 1);
      }
      int status = 0;
      if (waitpid(pid, &status, 0) != pid) return false;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      if (shared_->legs > budget_) return false;
    }
    return false;
  }

  std::string outFile_, levelHash_;
  TShared* shared_;
  TReplayRecorder rec_;
  std::vector<TQuad> walls_, bonuses_;
  TQuad poseQuads_[kPoses];
  TBox reach_{};          // every pose's box, round the diver's position
  double fishStep_ = 0;   // the furthest a fish's box moves in a frame
  uint8_t* free_ = nullptr;   // per pose and place: 0 not worked out, 1 free, 2 against a wall
  size_t freeSize_ = 0;
  std::vector<TNode> nodes_;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  long budget_ = 0;
};

// Searches one level in this process; prints its row. True when finished.
bool SolveLevel(int level, const std::string& runDir, const std::string& outFile) {
  auto* shared = static_cast<TShared*>(mmap(nullptr, sizeof(TShared), PROT_READ | PROT_WRITE,
                                            MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (shared == MAP_FAILED) return false;
  bool ok = false;
  long legs = 0;
  try {
    THeadlessEnv env(LevelSeed(level));
    TReplay where;
    where.level = level;
    PrepareReplayData(where, runDir);
    TOmegaScreen::SkipDrawing = true;   // the search needs the state, not the pictures
    TSolver solver(level, runDir, outFile, shared);
    ok = solver.Solve(4000);
    legs = solver.Legs();
    if (solver.Mismatches() > 0)
      std::fprintf(stderr, "levelplayer: level %d: the game left the plan %ld time(s)\n", level,
                   solver.Mismatches());
    if (!ok)
      std::fprintf(stderr,
                   "levelplayer: level %d: at most %d of %d bonuses (frame %d, the diver's sprite at %.0f,%.0f;"
                   " left, as column,row:%s)\n",
                   level, shared->mostTaken, solver.Total(), shared->mostTakenFrame, shared->mostX, shared->mostY,
                   solver.LeftCells().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levelplayer: level %d: %s\n", level, e.what());
  }
  if (ok)
    std::printf("| %d | %d | %d | %ld |\n", level, shared->frames, shared->bites, legs);
  else
    std::printf("| %d | not finished | - | %ld |\n", level, legs);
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
  std::error_code made;
  fs::create_directories(replayDir, made);
  if (made) {
    std::fprintf(stderr, "levelplayer: cannot make %s: %s\n", replayDir.c_str(), made.message().c_str());
    return 1;
  }

  std::vector<int> todo;
  for (int n : levels) {
    const std::string replay = (fs::path(replayDir) / ReplayName(n)).string();
    if (!fs::exists(LevelFile(runDir, n))) {
      std::fprintf(stderr, "levelplayer: no %s (build the levels first)\n", LevelFile(runDir, n).c_str());
      return 1;
    }
    if (changedOnly && ReplayCurrent(replay, LevelFile(runDir, n))) continue;
    todo.push_back(n);
  }
  if (todo.empty()) {
    std::printf("levelplayer: every replay was found on the current level files\n");
    return 0;
  }
  std::printf("| level | frames | bites | legs tried |\n|---|---|---|---|\n");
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
