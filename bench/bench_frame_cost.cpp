// What a frame of a real screen costs: the real form runs the screen through
// its own loop (events, the frame timer's wait, the frame) at the 120 cap,
// and in the same run a bare SDL loop draws the same frame's pictures at the
// same cap on the same window, in the game's order (events, the wait, the
// frame up to its present). Rounds of each alternate; medians of rounds.
// The bare loop's own wake-ups and intervals are reported beside the game's,
// and late frames of the game are told apart: its own frame ran past the
// deadline, or the wait woke late.
// Goals: CPU per frame <= 1.3 x the bare loop's; frames start within 0.5 ms
// of their deadlines; peak memory within 20 MB of the bare loop's plus the
// decoded pictures; on every shipped level 120 frames a second with the
// 99th percentile of the frame interval under 9.5 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/unit_zq.h"
#include "bench/bench_game.h"
#include "bench/registry.h"

namespace {

constexpr int kRounds = 5;
// Fewer for each level, so that all of them run in a few minutes; one round
// of each side going first.
constexpr int kLevelRounds = 2;
constexpr int64_t kPeriodNs = 1'000'000'000 / 120;

int FramesPerRound() {
  const char* v = std::getenv("KV_BENCH_FRAMES");
  const int n = v ? std::atoi(v) : 0;
  return n > 0 ? n : 240;
}

struct TRound {
  double processMs = 0, threadMs = 0, fps = 0;
};

// Intervals are from the end of one frame (its present) to the end of the
// next: what the player sees.
template <class F>
TRound Measure(int frames, F&& frame, std::vector<double>* intervalsMs = nullptr) {
  frame();  // the first one starts at once: the timed ones each wait their turn
  const TCpuTime c0 = CpuNow();
  const double w0 = WallNow();
  double last = w0;
  for (int i = 0; i < frames; ++i) {
    frame();
    const double now = WallNow();
    if (intervalsMs) intervalsMs->push_back((now - last) * 1000);
    last = now;
  }
  const TCpuTime c1 = CpuNow();
  const double w1 = last;
  return TRound{(c1.process - c0.process) * 1000 / frames, (c1.thread - c0.thread) * 1000 / frames,
                frames / (w1 - w0)};
}

constexpr double kLateUs = 500;  // the goal: frames start within this of their deadline

// A bare loop's wait: an absolute-time sleep to the next deadline. How late
// each wake came is kept, to set beside the game's lateness: it is what the
// machine does to a sleep.
struct TBareClock {
  timespec next{};
  std::vector<double>* lateUs = nullptr;
  TBareClock() { clock_gettime(CLOCK_MONOTONIC, &next); }
  void Wait() {
    next.tv_nsec += kPeriodNs;
    while (next.tv_nsec >= 1'000'000'000) {
      next.tv_nsec -= 1'000'000'000;
      ++next.tv_sec;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Behind by a whole frame: start afresh rather than race.
    if (now.tv_sec > next.tv_sec + 1) next = now;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    if (!lateUs) return;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double late = double(now.tv_sec - next.tv_sec) * 1e6 + double(now.tv_nsec - next.tv_nsec) / 1e3;
    lateUs->push_back(std::max(0.0, late));
  }
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void FrameCost(benchmark::State& state, const TBenchScreen* s) {
  std::string why;
  if (!EnterScreen(*s, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  TForm1& f = *BenchForm();
  SDL_Renderer* r = f.OmegaScreen1.Renderer();
  std::vector<double> lateUs, bareLateUs;
  // Late frames whose wait began after the deadline: the frame before (the
  // game's own work, its events and its present) ran past it.
  int overruns = 0;
  auto engineFrame = [&] {
    Application.PumpEvents();
    f.OmegaTimer1.Idle();
    lateUs.push_back(double(f.OmegaTimer1.LastLatenessUs()));
    if (lateUs.back() > kLateUs && f.OmegaTimer1.LastLeadUs() <= 0) ++overruns;
  };
  const int frames = FramesPerRound();
  Measure(120, engineFrame);  // the timer learns the machine
  lateUs.clear();
  overruns = 0;
  const std::vector<TDrawLogEntry> draws = RecordFrame();
  TBareDraws bare(r, draws);
  TBareClock bareClock;
  // In the game's order: events, the wait, then the frame up to its present,
  // so that both sides' intervals run from present to present (a wait last
  // would end every interval on a deadline and hide how long presents take).
  auto bareFrame = [&] {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    bareClock.Wait();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    bare.Draw();
    SDL_RenderPresent(r);
  };
  std::vector<double> ep, et, bp, bt, efps, bfps, eInterval, bInterval;
  int round = 0;
  for (auto _ : state) {
    TRound e, b;
    if (round++ % 2 == 0) {
      e = Measure(frames, engineFrame, &eInterval);
      bareClock = TBareClock();
      bareClock.lateUs = &bareLateUs;
      b = Measure(frames, bareFrame, &bInterval);
    } else {
      bareClock = TBareClock();
      bareClock.lateUs = &bareLateUs;
      b = Measure(frames, bareFrame, &bInterval);
      e = Measure(frames, engineFrame, &eInterval);
    }
    ep.push_back(e.processMs), et.push_back(e.threadMs), efps.push_back(e.fps);
    bp.push_back(b.processMs), bt.push_back(b.threadMs), bfps.push_back(b.fps);
    state.SetIterationTime(e.processMs / 1000 * frames);
  }
  const double mep = Median(ep), mbp = Median(bp), met = Median(et), mbt = Median(bt);
  state.counters["cpu_ms_engine"] = mep;
  state.counters["cpu_ms_bare"] = mbp;
  state.counters["cpu_ratio"] = mbp > 0 ? mep / mbp : 0;
  state.counters["main_ms_engine"] = met;
  state.counters["main_ms_bare"] = mbt;
  state.counters["main_ratio"] = mbt > 0 ? met / mbt : 0;
  state.counters["fps_engine"] = Median(efps);
  state.counters["fps_bare"] = Median(bfps);
  state.counters["late_p50_us"] = Percentile(lateUs, 0.5);
  state.counters["late_p90_us"] = Percentile(lateUs, 0.9);
  state.counters["late_p99_us"] = Percentile(lateUs, 0.99);
  state.counters["late_p99_us_bare"] = Percentile(bareLateUs, 0.99);
  state.counters["late_overruns"] = overruns;
  state.counters["interval_p50_ms"] = Percentile(eInterval, 0.5);
  state.counters["interval_p99_ms"] = Percentile(eInterval, 0.99);
  state.counters["interval_p99_ms_bare"] = Percentile(bInterval, 0.99);
  state.counters["draws"] = double(draws.size());
  if (s->level == 0 && CurrentScreen != s->screen)
    state.SkipWithError("the screen was left during the rounds");
  if (s->level != 0 && (CurrentScreen != ScreenGamePlay || Level != s->level))
    state.SkipWithError("the level ended during the rounds");
  // Two fresh processes each: once for the menus and once for the play
  // screen, as the game's pictures are the same on every level.
  if (s->level > 1) return;
  const TPeakMemory m = MeasurePeakMemory(*s);
  state.counters["peak_mb_game"] = m.gameMb;
  state.counters["peak_mb_bare"] = m.bareMb;
  state.counters["pictures_mb"] = m.picturesMb;
  if (m.gameMb >= 0 && m.bareMb >= 0 && m.picturesMb >= 0)
    state.counters["peak_mb_over"] = m.gameMb - m.bareMb - m.picturesMb;
}

}  // namespace

void RegisterFrameCostBenchmark(const TBenchScreen& s) {
  benchmark::RegisterBenchmark((std::string("FrameCost/") + s.name).c_str(), FrameCost, &s)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(s.level ? kLevelRounds : kRounds);
}
