#include "engine/timer.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

TFramePacer::TFramePacer(int maxFps) : periodUs_(0) { SetMaxFps(maxFps); }

void TFramePacer::SetMaxFps(int fps) {
  if (fps <= 0) fps = 1;
  if (fps == fps_ && periodUs_ != 0) return;
  fps_ = fps;
  periodUs_ = (1000000 + fps - 1) / fps;
  next_ = -1;
}

// Whole microseconds rounded up, so that the rate never lands above the cap
// and the frames of a second still come out exact.
int64_t TFramePacer::DeadlineAfter(int64_t frames) const {
  return anchor_ + (frames * 1000000 + fps_ - 1) / fps_;
}

bool TFramePacer::Due(int64_t nowUs) {
  if (next_ >= 0 && nowUs < next_) return false;
  // Fixed deadlines keep the average exact; after a stall start afresh
  // instead of catching up with a burst of frames.
  if (next_ < 0 || nowUs - next_ >= periodUs_) {
    anchor_ = nowUs;
    booked_ = 0;
  }
  ++booked_;
  next_ = DeadlineAfter(booked_);
  return true;
}

int64_t TFramePacer::Remaining(int64_t nowUs) const {
  if (next_ < 0 || nowUs >= next_) return 0;
  return next_ - nowUs;
}

// ---- clocks ----

namespace {
class TSystemClock : public TTimerClock {
 public:
  int64_t NowUs() override {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
  }

  void SleepUntil(int64_t untilUs) override {
    // The default timer slack (50 us) would add to every wake-up of the
    // frame loop; this thread asks for exact ones.
    thread_local bool exact = false;
    if (!exact) {
      prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
      exact = true;
    }
    timespec t{time_t(untilUs / 1000000), long(untilUs % 1000000) * 1000};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
  }

  void SpinPause() override {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
};
}  // namespace

TTimerClock& SystemTimerClock() {
  static TSystemClock clock;
  return clock;
}

void TSimulatedClock::SleepUntil(int64_t untilUs) {
  if (untilUs <= Now) return;
  SleptUs += untilUs + OversleepUs - Now;
  Now = untilUs + OversleepUs;
}

void TSimulatedClock::SpinPause() {
  Now += SpinStepUs;
  SpunUs += SpinStepUs;
}

// ---- the timer ----

void TOmegaTimer::Idle() {
  if (!Enabled) return;
  pacer_.SetMaxFps(MaxFPS);
  TTimerClock& clock = clock_ ? *clock_ : SystemTimerClock();
  int64_t now = clock.NowUs();
  const int64_t deadline = now + pacer_.Remaining(now);
  lead_ = deadline - now;
  // Sleep to shortly before the deadline, then spin the rest: a sleep alone
  // wakes too late, a spin alone burns the core.
  const int64_t wake = deadline - SpinMarginUs();
  if (wake > now) {
    clock.SleepUntil(wake);
    now = clock.NowUs();
    // A running mean, so that one hiccup of the system moves it little.
    const int64_t late = std::clamp(now - wake, int64_t(0), kMaxWakeLateUs);
    wakeLateUs_ += (late - wakeLateUs_) / 8;
  }
  while (!pacer_.Due(now)) {
    clock.SpinPause();
    now = clock.NowUs();
  }
  lateness_ = std::max(int64_t(0), now - deadline);
  TickNow();
}

void TOmegaTimer::TickNow() {
  if (OnTimer) OnTimer(this);
}
