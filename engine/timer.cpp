#include "engine/timer.h"

#include <SDL.h>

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

namespace {
int64_t NowUs() {
  static const uint64_t freq = SDL_GetPerformanceFrequency();
  uint64_t c = SDL_GetPerformanceCounter();
  return int64_t(c / freq * 1000000 + (c % freq) * 1000000 / freq);
}
}  // namespace

void TOmegaTimer::Idle() {
  if (!Enabled) return;
  pacer_.SetMaxFps(MaxFPS);
  int64_t now = NowUs();
  int64_t rest = pacer_.Remaining(now);
  // SDL_Delay oversleeps by up to a millisecond; the last stretch is spun.
  if (rest > 1500) SDL_Delay(Uint32((rest - 1000) / 1000));
  while (!pacer_.Due(NowUs())) {
  }
  TickNow();
}

void TOmegaTimer::TickNow() {
  if (OnTimer) OnTimer(this);
}
